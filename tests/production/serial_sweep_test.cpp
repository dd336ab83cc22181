// Serial runs of the windows' Serial page (the production code the windows
// run) with hostile prefixes, suffixes and add-on counters: every file name
// is free of the invisible characters a single export leaves out, and every
// message is well-formed UTF-8.
//
// tools/sweep_stderr.py drives the same runs over every code-type name: with
// LUDMARK_SERIAL_SWEEP=CASES (one case a line: name, label, prefix, suffix,
// start, finish, each as hexadecimal bytes, tab between them) the test runs
// those cases instead of its own and writes one line a case to
// LUDMARK_SERIAL_SWEEP_OUT (name, label, files written, messages shown,
// hexadecimal, the files and the messages joined by a blank).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/process_state.h"
#include "platform/controls.h"
#include "platform/prompter.h"
#include "platform/utf8.h"
#include "production/batch_run.h"
#include "production/script_names.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/support/fake_field.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;
using platform::Pane;

struct SerialCase {
    std::string name, label, prefix, suffix, start = "01", finish = "02";
};

struct SerialOutcome {
    std::vector<std::string> files, messages;
};

std::string hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string unhex(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out += static_cast<char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16));
    return out;
}

class SerialSweep : public test::RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        out_ = dataHome() / "out";
        registry_.add(Pane::SerialScreen, "DataLengthField", length_);
        registry_.add(Pane::SerialScreen, "StartField", start_);
        registry_.add(Pane::SerialScreen, "EndField", finish_);
        registry_.add(Pane::SerialScreen, "StepField", step_);
        registry_.add(Pane::SerialScreen, "PrefixField", prefix_);
        registry_.add(Pane::SerialScreen, "SuffixField", suffix_);
    }

    // One serial run from the built-in design of the type, exporting EPS
    // files into a fresh folder, as the windows' Generate hands it over.
    SerialOutcome run(const SerialCase& c) {
        std::error_code ec;
        fs::remove_all(out_, ec);
        fs::create_directories(out_);
        resetProcessState();
        ResetBarcodeDefaults();
        parseCodeType(c.name);
        ds.tool = 2, ds.ill = 95, ds.outToFile = 1, ds.purePost = 0;
        ds.showDia = 1;
        ds.fileDia = 3;
        copyText(ds.globFolS, out_.string() + "/");
        ds.background = 1;
        prefix_.setText(c.prefix);
        suffix_.setText(c.suffix);
        // The length the prefix, two digits and the suffix take, in characters.
        const auto characters = [](std::string_view text) {
            return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char b) {
                return (static_cast<unsigned char>(b) & 0xC0) != 0x80;
            }));
        };
        length_.setText(std::to_string(characters(c.prefix) + characters(c.suffix) + 2));
        start_.setText(c.start);
        finish_.setText(c.finish);
        step_.setText("1");
        const std::size_t told = prompter_.shown().size();
        addNewCode();
        setItemData(0, 4);
        RunReport report;
        processBarcodes(&report);
        SerialOutcome outcome;
        for (const auto& e : fs::directory_iterator(out_))
            outcome.files.push_back(e.path().filename().string());
        for (std::size_t i = told; i < prompter_.shown().size(); ++i)
            outcome.messages.push_back(prompter_.shown()[i].text);
        return outcome;
    }

    fs::path out_;
    platform::ScriptedPrompter prompter_;
    ScopedServices usePrompter_{test::servicesWith(&Services::prompter, &prompter_)};
    platform::ControlRegistry registry_;
    ScopedServices useControls_{test::servicesWith(&Services::controls, &registry_)};
    test::FakeField length_, start_, finish_, step_, prefix_, suffix_;
};

bool holdsFormatCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (platform::formatCharacterLength(text, i) > 0) return true;
    return false;
}

TEST_F(SerialSweep, NamesAndMessagesOfHostileSerialRuns) {
    if (const char* casesPath = std::getenv("LUDMARK_SERIAL_SWEEP")) {
        const char* outPath = std::getenv("LUDMARK_SERIAL_SWEEP_OUT");
        ASSERT_NE(outPath, nullptr) << "LUDMARK_SERIAL_SWEEP_OUT names the results file";
        std::ifstream cases(casesPath);
        std::ofstream results(outPath, std::ios::binary);
        for (std::string line; std::getline(cases, line);) {
            std::vector<std::string> f;
            std::istringstream parts(line);
            for (std::string part; std::getline(parts, part, '\t');) f.push_back(unhex(part));
            if (f.size() < 6) continue;
            const SerialOutcome o = run({f[0], f[1], f[2], f[3], f[4], f[5]});
            std::string files, messages;
            for (const auto& n : o.files) files += (files.empty() ? "" : " ") + hex(n);
            for (const auto& m : o.messages) messages += (messages.empty() ? "" : " ") + hex(m);
            results << hex(f[0]) << '\t' << hex(f[1]) << '\t' << files << '\t' << messages << '\n'
                    << std::flush;
        }
        return;
    }
    // Without a sweep: a few types and the characters that once stayed in the names.
    const std::vector<std::string> hostile = {
        "\u200b", "\u200c", "\u200d", "\u200e", "\u200f", "\u202a", "\u202b", "\u202c",     "\u202d",
        "\u202e", "\u2060", "\u2061", "\u2062", "\u2063", "\u2064", "\u2066", "\u2067",     "\u2068",
        "\u2069", "\ufeff", "\u2028", "\u2029", "\u061c", "\u0085", "\u009b", "\U0001F600",
    };
    for (const char* name : {"QRCode", "DataMatrix", "Aztec", "Code 128", "EAN 13"}) {
        // The names the same run makes without them: none is left as a dash either.
        const std::vector<std::string> plain = run({name, "", "A", "Z"}).files;
        for (const std::string& c : hostile) {
            SCOPED_TRACE(std::string(name) + " " + hex(c));
            const SerialOutcome o = run({name, "", "A" + c, c + "Z"});
            if (holdsFormatCharacter(c) && !o.files.empty()) {
                EXPECT_EQ(o.files, plain);
            }
            for (const auto& file : o.files) {
                EXPECT_FALSE(holdsFormatCharacter(file)) << file;
                EXPECT_TRUE(platform::isValidUtf8(file)) << file;
            }
            for (const auto& m : o.messages) EXPECT_TRUE(platform::isValidUtf8(m)) << m;
            // The 2-D types make both codes; the others refuse what they cannot carry.
            if (std::string_view(name) == "QRCode" || std::string_view(name) == "DataMatrix") {
                EXPECT_EQ(o.files.size(), 2u);
            }
        }
    }
}

}  // namespace
}  // namespace ludmark
