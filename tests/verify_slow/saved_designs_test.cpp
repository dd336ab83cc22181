// A verification depends on the file alone: a hundred of our exports, of
// every symbology the verifier reads (and a few it does not), at the sizes
// and bar-width reductions a user chooses, give the same report, the same
// messages and the same exit status through `ludmark verify` whatever design
// is saved, and every one the verifier reads passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "production/settings_file.h"
#include "symbology/core/design_state.h"
#include "tests/support/cli_run.h"
#include "tests/support/design_fixture.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

class SavedDesigns : public test::DesignFixture {
   protected:
    CliRun run(const std::vector<std::string>& args) { return test::runLudmark(dataHome(), args); }
};

struct Made {
    std::string type, data;
    bool read = true;  // a symbology the verifier reads (and so passes)
};

// The symbols, each exported at four pairs of size and reduction.
const std::vector<Made>& symbols() {
    static const std::vector<Made> kSymbols = {
        {"EAN 13", "568306457471"},
        {"EAN 13", "501234567890|12345"},
        {"Debenhams", "501234567890|12"},
        {"Halfords", "12345"},
        {"UPC A", "01234567890"},
        {"UPC A Old Style", "78787878787|12"},
        {"UPC E", "04210000526|12345"},
        {"EAN 8", "9638507"},
        {"Small EAN", "1278127"},
        {"WH Smith 6 digit", "12345"},
        {"ISBN -OCRB", "030640615|51299"},
        {"ISMN", "979012345678"},
        {"ISSN -OCRB", "1234567|05"},
        {"ITF 14", "1234567890123"},
        {"DUN 16", "123456789012345"},
        {"ITF", "123456789"},
        {"Code 39", "CODE-39 $/+%."},
        {"Code 128", "hello World 0123"},
        {"GS1 128", "(00)395011010013000013"},
        {"Codabar", "1234567890123"},
        {"M&S Shoe", "1234567890"},
        {"IKEA", "12345678901234"},
        {"Code 93", "CODE93", false},
        {"QRCode", "Hello", false},
        {"Databar 14", "0123456789012", false},
    };
    return kSymbols;
}

struct SizeAndReduction {
    const char *size, *bwr;
};
constexpr SizeAndReduction kSettings[] = {{"80", "150"}, {"100", "0"}, {"150", "250"}, {"200", "20"}};

// The designs saved before the runs; the first saves none.
struct Saved {
    const char* name;
    std::int32_t code, variation, reduction;
    double size, height;
    const char *data, *addOn;
    std::int32_t human, ratio, nCheck, flushBars, textSize, endBars;
};
constexpr Saved kDesigns[] = {
    {"none saved", -1, 0, 0, 100.0, 26.26, "", "", 1, 5, 0, 1, 0, 0},
    {"EAN 13, 80 %, reduction 200 um", 0, 0, 200, 80.0, 20.0, "501234567890", "", 1, 5, 0, 1, 0, 0},
    {"Code 128 set A, 150 %, reduction 250 um, no text", 5, 5, 250, 150.0, 40.0, "SAVED", "", 0, 5, 0, 0, 0,
     0},
    {"UPC E with an add-on, 120 %, reduction -20 um, text of 15 points", 11, 0, -20, 120.0, 30.0,
     "04210000526", "98765", 1, 5, 0, 1, 15, 0},
    {"ITF 3:1 without check digit, end bars, reduction 100 um", 4, 0, 100, 60.0, 10.0, "1234", "", 1, 3, 1, 0,
     0, 1},
};

TEST_F(SavedDesigns, AHundredExportsReadAlikeUnderFiveDesigns) {
    const fs::path folder = dataHome() / "out";
    fs::create_directories(folder);
    struct File {
        std::string path, what;
        bool read;
    };
    std::vector<File> files;
    for (const Made& m : symbols()) {
        for (const SizeAndReduction& s : kSettings) {
            // A folder for each setting: the file names tell only type and data.
            const fs::path into = folder / (std::string(s.size) + "-" + s.bwr);
            fs::create_directories(into);
            const CliRun r = run({"make", "--reset", "--type", m.type, "--data", m.data, "--size", s.size,
                                  "--bwr", s.bwr, "--save", "eps", "--folder", into.string()});
            const std::string what = m.type + " \"" + m.data + "\" at " + s.size + " %, reduction " + s.bwr;
            ASSERT_EQ(r.status, 0) << what << ": " << r.err;
            files.push_back({r.out.substr(0, r.out.find('\n')), what, m.read});
        }
    }
    ASSERT_EQ(files.size(), 100u);

    std::vector<CliRun> first;
    std::map<std::string, int> passes;
    for (const Saved& d : kDesigns) {
        fs::remove(settingsFilePath());
        if (d.code >= 0) {
            resetDesignStateToStartValues();
            ResetBarcodeDefaults();
            ds.code = d.code;
            ds.variation1 = d.variation;
            ds.BWidthRed = d.reduction;
            ds.Siz = d.size;
            ds.Hei = d.height;
            ds.human = d.human;
            ds.ratio = d.ratio;
            ds.nCheck = d.nCheck;
            ds.flushBars = d.flushBars;
            ds.customTeSize = d.textSize;
            ds.end_bars = d.endBars;
            test::setMainData(d.data);
            test::setAddOnData(d.addOn);
            ASSERT_TRUE(saveDefaultSettings()) << d.name;
        }
        for (std::size_t k = 0; k < files.size(); ++k) {
            SCOPED_TRACE(files[k].what + ", saved design: " + d.name);
            const CliRun r = run({"verify", files[k].path});
            if (r.status == 0) ++passes[d.name];
            if (first.size() < files.size()) {
                first.push_back(r);
                if (files[k].read) {
                    EXPECT_EQ(r.status, 0) << r.out << r.err;
                }
                continue;
            }
            EXPECT_EQ(r.status, first[k].status);
            EXPECT_EQ(r.out, first[k].out);
            EXPECT_EQ(r.err, first[k].err);
        }
    }
    for (const auto& [name, count] : passes)
        std::cout << "[ PASSES   ] " << count << " of 100 with " << name << "\n";
}

}  // namespace
}  // namespace ludmark
