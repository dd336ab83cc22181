// The wait for a refusal with the limits it names: the slowest refusals the
// page sweeps found (a height refusal whose way out is a text size set by
// hand with the height, or a larger size with the height; a text size set by
// hand that stands clear at no size), each a `ludmark make` run in this
// process as the command line runs it.  Goal: a fraction of a second each.
// The inks of the characters laid out are kept from one run to the next, as
// they are in the windows; the first repetition is a run of its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"

namespace {

using namespace ludmark;

// A support folder and an export folder of their own.
const std::string& benchFolder() {
    static const std::string folder = [] {
        std::string templ = (std::filesystem::temp_directory_path() / "ludmark-bench-XXXXXX").string();
        if (::mkdtemp(templ.data())) ::setenv("XDG_DATA_HOME", templ.c_str(), 1);
        return templ;
    }();
    return folder;
}

void runRefusal(benchmark::State& state, std::vector<std::string> args) {
    args.insert(args.begin(), "--reset");
    args.insert(args.end(), {"--folder", benchFolder()});
    for (auto _ : state) {
        std::ostringstream out, err;
        const int status = runMake(args, out, err);
        if (status != 1 || err.str().find("Alert:") == std::string::npos)
            state.SkipWithError("the design was not refused");
    }
}

// "... Raise the size to at least 272 % and the height to at least 44.71 mm."
void BM_RefusalIsbnThirteenTenNoSuchFont(benchmark::State& state) {
    runRefusal(state, {"--type", "ISBN-13-10", "--data", "030640615|77", "--options",
                       "box,Font=NoSuchFont,FSize=26", "--size", "12.9", "--save", "pdf", "--height", "9.0"});
}
BENCHMARK(BM_RefusalIsbnThirteenTenNoSuchFont)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(3);

void BM_RefusalIsbnThirteenTenHeader(benchmark::State& state) {
    runRefusal(state,
               {"--type", "ISBN-13-10", "--data", "030640615", "--options", "box,Font=DejaVu Sans,FSize=13",
                "--size", "17.1", "--height", "12.9", "--header", "Lot 42 / top", "--save", "pdf"});
}
BENCHMARK(BM_RefusalIsbnThirteenTenHeader)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(3);

void BM_RefusalIsbnThirteenTenOcrb(benchmark::State& state) {
    runRefusal(state,
               {"--type", "ISBN-13-10", "--data", "079514963|87", "--size", "19", "--height", "4.4",
                "--header", "Batch 7/15 x", "--save", "eps", "--options", "thinParallels,Font=OCRB,FSize=9"});
}
BENCHMARK(BM_RefusalIsbnThirteenTenOcrb)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(3);

void BM_RefusalZeranaCourier(benchmark::State& state) {
    runRefusal(state,
               {"--type", "Zerana", "--data", "508541639540|33777", "--size", "12", "--height", "6",
                "--header", "Batch 7/15 x", "--save", "pdf", "--options", "thinBox,Font=Courier,FSize=22"});
}
BENCHMARK(BM_RefusalZeranaCourier)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(3);

// A text size set by hand whose characters touch: no text size under it
// builds, and the ways with a larger size are searched.
void BM_RefusalHalfordsTextSize(benchmark::State& state) {
    runRefusal(state, {"--type", "Halfords", "--data", "79244|09", "--size", "10.38", "--header", "HEAD 7",
                       "--save", "eps", "--options", "HGauges,Font=Courier,FSize=36"});
}
BENCHMARK(BM_RefusalHalfordsTextSize)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(3);

void BM_RefusalDataBarLimitedTextSize(benchmark::State& state) {
    runRefusal(state, {"--type", "DataBar Limited", "--data", "0414436120406|(21)X7", "--size", "14",
                       "--height", "75", "--header", "Lot 42 / top", "--save", "pdf", "--options",
                       "HGauges,Font=NoSuchFont,FSize=39"});
}
BENCHMARK(BM_RefusalDataBarLimitedTextSize)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
