// Build times of the largest matrix symbols: QR Code version 40 (all eight
// masks scored) and Data Matrix 144 x 144.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"

namespace {

using namespace ludmark;

// Digits at even places and letters at odd ones, so no two digits stand together: mixedText(8) is
// "0b2d4f6h".
std::string mixedText(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(i % 2 ? 'a' + i % 26 : '0' + i % 10);
    return s;
}

// The symbol is allocated once, outside the timed loop, and reused; the writer and the result are
// made afresh for each build.
void runQr(benchmark::State& state, const std::string& data, int level) {
    const auto symbol = std::make_unique<GlyphSymbol>();
    for (auto _ : state) {
        GlyphWriter out(*symbol, glyphDesignOf(ds));
        BuildResult result;
        const int rc = QRencodeData(out, result, reinterpret_cast<const unsigned char*>(data.data()),
                                    static_cast<std::int64_t>(data.size()), level, 40, 1, -1);
        if (rc != 0) state.SkipWithError("QR build refused");
        // Keeps the compiler from dropping the build as work whose result is unused.
        benchmark::DoNotOptimize(symbol->chNum[0]);
    }
    // Counts input bytes, not pads: the short text adds 27 per build against 2900 for the full
    // one, so compare the two by time and not by rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

// Version 40-L filled with 2900 bytes of byte-mode data.
void BM_QrVersion40Bytes(benchmark::State& state) {
    runQr(state, mixedText(2900), 0);
}
BENCHMARK(BM_QrVersion40Bytes);

// Version 40-H with a short text: mostly pads, the same matrix work.
void BM_QrVersion40ShortText(benchmark::State& state) {
    runQr(state, "https://example.com/ludmark", 3);
}
BENCHMARK(BM_QrVersion40ShortText);

void BM_DataMatrix144(benchmark::State& state) {
    // In ASCII encodation each of these characters takes one codeword, since only adjacent digits
    // share one: 1558 characters make 1558 codewords.
    const std::string data = mixedText(1558);
    const auto symbol = std::make_unique<GlyphSymbol>();
    for (auto _ : state) {
        // The size request is set again before each build; 7 is the length of "144X144".
        copyText(ds.chAddCode, "144X144");
        ds.len2 = 7;
        // The encoder takes a writable buffer, so each build gets a fresh copy. The copying is
        // part of the measured time.
        std::string text = data;
        GlyphWriter out(*symbol, glyphDesignOf(ds));
        BuildResult result;
        if (doDataMatrixCode(out, result, text.data(), static_cast<std::int64_t>(text.size())) != 0)
            state.SkipWithError("Data Matrix build refused");
        benchmark::DoNotOptimize(symbol->chNum[0]);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_DataMatrix144);

}  // namespace
