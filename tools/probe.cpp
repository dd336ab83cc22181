// ludmark_probe: a test tool.  Sets design variables from KEY=VALUE arguments,
// runs one build and prints the glyph string: its bytes, the signed widths of
// each row's bars and spaces (micrometres at 100 %), and the text line.
//
//   ludmark_probe code=0 data=400638133393 [var=N] [add=TEXT] [Siz=..] [Hei=..]
//                 [ratio=N] [nCheck=N] [human=N] [variation=N] [defaults=1] [module=UM]
//                 [rows=all]
//
// defaults=1 applies the code type's presets (as choosing it from the menu
// does) once code and var are set; every other argument then overrides them.
// module=UM (default 330) is the module width the module rows are read with.
// rows=all prints every row (by default the first three and the text line,
// since a linear symbol's further rows repeat its first).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dispatch/dispatcher.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"

using namespace ludmark;

namespace {

bool setInt(std::string_view value, std::int32_t& out) {
    long long v = 0;
    if (!parseInt(value, v)) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

bool apply(std::string_view key, std::string_view value) {
    if (key == "code") return setInt(value, ds.code);
    if (key == "var") return setInt(value, ds.variation1);
    if (key == "variation") return setInt(value, ds.variation);
    if (key == "ratio") return setInt(value, ds.ratio);
    if (key == "nCheck") return setInt(value, ds.nCheck);
    if (key == "human") return setInt(value, ds.human);
    if (key == "Siz") return parseDouble(value, ds.Siz);
    if (key == "Hei") return parseDouble(value, ds.Hei);
    if (key == "data") {
        copyText(ds.chMainCode, value);
        copyText(ds.chMainCode2, value);
        ds.len1 = ds.len11 = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
        return true;
    }
    if (key == "add") {
        copyText(ds.chAddCode, value);
        copyText(ds.chAddCode2, value);
        ds.len2 = ds.len22 = static_cast<std::int64_t>(textOf(ds.chAddCode).size());
        return true;
    }
    return false;
}

std::int32_t gModule = 330;
bool gAllRows = false;

void printModules(const std::vector<long>& runs) {
    std::printf("  modules: ");
    for (long run : runs) {
        const long n = (std::labs(run) + gModule / 2) / gModule;
        for (long k = 0; k < n; ++k) std::putchar(run > 0 ? '1' : '0');
    }
    std::printf("\n");
}

void printRow(const unsigned char* row, std::size_t n) {
    std::printf("  bytes:");
    for (std::size_t i = 0; i < n; ++i) std::printf(" %u", row[i]);
    std::printf("\n  runs:");
    std::vector<long> runs;
    long run = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int w = charToWidth(row[i]);
        if (w == 111) continue;
        if (run != 0 && (run > 0) != (w > 0)) {
            runs.push_back(run);
            run = 0;
        }
        run += w;
    }
    if (run != 0) runs.push_back(run);
    for (long r : runs) std::printf(" %ld", r);
    std::printf("\n");
    printModules(runs);
}

}  // namespace

int main(int argc, char** argv) {
    ResetBarcodeDefaults();
    bool presets = false;
    // Pass 0 takes code and var (and defaults=1), pass 1 everything else, so
    // that the presets land between the two whatever the argument order.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i < argc; ++i) {
            const std::string_view arg = argv[i];
            const auto eq = arg.find('=');
            const std::string_view key = eq == std::string_view::npos ? arg : arg.substr(0, eq);
            const bool first = key == "code" || key == "var" || key == "defaults";
            if (first != (pass == 0)) continue;
            bool ok = eq != std::string_view::npos;
            if (ok && key == "defaults") {
                presets = arg.substr(eq + 1) == "1";
            } else if (ok && key == "rows") {
                gAllRows = arg.substr(eq + 1) == "all";
                ok = gAllRows;
            } else if (ok && key == "module") {
                std::int32_t m = 0;
                ok = setInt(arg.substr(eq + 1), m) && m > 0;
                if (ok) gModule = m;
            } else if (ok) {
                ok = apply(key, arg.substr(eq + 1));
            }
            if (!ok) {
                std::fprintf(stderr, "ludmark_probe: cannot use '%s'\n", argv[i]);
                return 2;
            }
        }
        if (pass == 0 && presets) GetCodeText();
    }
    ds.BW = 0;
    const auto symbol = std::make_unique<GlyphSymbol>();
    const int result = LUDmark(*symbol);
    std::printf("result %d  cu_len %lld  code %d  variation %d  Siz %s  Hei %s\n", result,
                static_cast<long long>(symbol->cu_len), ds.code, ds.variation1, formatGeneral(ds.Siz).c_str(),
                formatGeneral(ds.Hei).c_str());
    std::size_t start = 0, rowNo = 0;
    const auto* g = symbol->chNum;
    const std::size_t len = symbol->glyphs().size();
    for (std::size_t i = 0; i <= len; ++i) {
        if (i == len || g[i] == 13) {
            if (i > start || i < len) {
                std::printf("row %zu (%zu bytes)\n", ++rowNo, i - start);
                printRow(g + start, i - start);
            }
            start = i + 1;
            if (!gAllRows && rowNo >= 3 && i < len) {  // the copies repeat the first row
                std::size_t rest = len - start;
                const void* lastCr = nullptr;
                for (std::size_t k = len; k > start; --k)
                    if (g[k - 1] == 13) {
                        lastCr = g + k - 1;
                        break;
                    }
                if (lastCr) {
                    start = static_cast<std::size_t>(static_cast<const unsigned char*>(lastCr) - g) + 1;
                    rest = len - start;
                    std::printf("...\ntext line (%zu bytes): ", rest);
                    for (std::size_t k = start; k < len; ++k)
                        std::putchar(g[k] >= 32 && g[k] < 127 ? g[k] : '.');
                    std::printf("\n");
                }
                break;
            }
        }
    }
    return result;
}
