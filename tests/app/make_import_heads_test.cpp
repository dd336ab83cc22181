// One datum with a '|' part, made by `ludmark make --data` and by a one-record
// import (its template as <<1>> and as the field number alone), as EPS and
// as PDF: the same files but for the creation date, named alike and headed
// alike, the title and the options line naming the data a make of it builds
// again (a DataBar composite part with it; an add-on or option text apart),
// and `ludmark verify` passing both where the type is read by it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/files.h"
#include "tests/support/render_fixture.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

// The files a run wrote, by name, each without its creation date (the EPS
// comment line, the PDF's info entry).
using Files = std::map<std::string, std::string>;

std::string withoutDate(std::string bytes) {
    for (const std::string_view key : {"%%CreationDate:", "/CreationDate"}) {
        const std::size_t at = bytes.find(key);
        if (at == std::string::npos) continue;
        std::size_t end = bytes.find_first_of("\r\n", at);
        if (key.front() == '/') end = bytes.find(')', at) + 1;
        bytes.erase(at, end - at);
    }
    return bytes;
}

// The text of a header line "KEY..." up to its CR, or "(none)".
std::string headerValue(const std::string& bytes, const std::string& key, const std::string& until) {
    const std::size_t at = bytes.find(key);
    if (at == std::string::npos) return "(none)";
    const std::size_t from = at + key.size();
    return bytes.substr(from, bytes.find(until, from) - from);
}

class MakeImportHeads : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "ludmark-heads-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // `make --reset ARGS --folder F` into a fresh folder F: its files.
    Files run(std::vector<std::string> args, const std::string& folder) {
        fs::remove_all(dir_ / folder);
        fs::create_directories(dir_ / folder);
        args.insert(args.begin(), {"make", "--reset"});
        args.insert(args.end(), {"--folder", folder});
        const test::CliRun r = test::runLudmark(dir_, args);
        EXPECT_EQ(r.status, 0) << r.err;
        // Nothing told but a run's progress.
        std::istringstream err(r.err);
        for (std::string line; std::getline(err, line);)
            EXPECT_TRUE(line.starts_with("Alert: Importing codes: ")) << line;
        Files files;
        for (const auto& entry : fs::directory_iterator(dir_ / folder))
            files[entry.path().filename().string()] = withoutDate(test::slurpFile(entry.path()));
        return files;
    }

    // `ludmark verify FILE`: its exit status and whether it PASSes.
    bool passes(const std::string& path) {
        const test::CliRun r = test::runLudmark(dir_, {"verify", path});
        return r.status == 0 && r.out.find("PASS") != std::string::npos;
    }

    fs::path dir_;
};

struct HeadCase {
    const char* type;
    const char* data;   // as typed, its '|' part among it
    const char* named;  // what the title and the options line name
    bool verifiable;    // `ludmark verify` reads the type
    bool decodable;     // zxing-cpp reads the symbol (or its linear part)
};

TEST_F(MakeImportHeads, MakeAndAOneRecordImportWriteOneFileWithOneHead) {
    const HeadCase cases[] = {
        // A composite part is data of the symbol: named with it.
        {"Databar 14", "53080539723641|(02)41938864237485(21)X", "53080539723641|(02)41938864237485(21)X",
         false, true},
        {"DataBar Limited", "0501234567890|(21)A1", "0501234567890|(21)A1", false, false},
        {"DataBar Expanded", "(01)09501101020917(10)AB12|(21)X7", "(01)09501101020917(10)AB12|(21)X7", false,
         true},
        // An add-on is a symbol of its own, an option text no data: the data
        // alone is named, in the form a make of it is named by.
        {"EAN 13", "501234567890|12", "501234567890", true, true},
        {"UPC A", "01234567890|12345", "01234567890", true, true},
        {"ISBN-13", "978030640615|12345", "978030640615", true, true},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.data);
        std::ofstream(dir_ / "one.csv", std::ios::binary | std::ios::trunc) << c.data << "\n";
        for (const std::string save : {"eps", "pdf"}) {
            SCOPED_TRACE(save);
            const Files made = run({"--type", c.type, "--data", c.data, "--save", save}, "made");
            ASSERT_EQ(made.size(), 1u);
            const std::string& file = made.begin()->second;
            EXPECT_EQ(headerValue(file, "data:\"", "\",colour:"), c.named);
            if (save == "eps") {
                EXPECT_EQ(headerValue(file, "%%Title: ", "\r"), c.named);
            }
            for (const std::string templ : {"<<1>>", "1"}) {
                SCOPED_TRACE(templ);
                const Files imported = run({"--type", c.type, "--import", "commas,one.csv,0,1,1,0,1",
                                            "--template", templ, "--save", save},
                                           "imported");
                EXPECT_TRUE(imported == made) << "made " << made.begin()->first << ", imported "
                                              << (imported.empty() ? "nothing" : imported.begin()->first);
            }
            if (save == "eps") {
                // Read back as drawn, and, where verify reads the type,
                // rebuilt from the options line to the same bars.
                if (c.decodable) {
                    EXPECT_NE(test::renderAndDecode(file, "heads").decoded, "");
                }
                if (c.verifiable) {
                    EXPECT_TRUE(passes("made/" + made.begin()->first));
                    EXPECT_TRUE(passes("imported/" + made.begin()->first));
                }
            }
        }
    }
}

// A DataBar composite part typed after the data's '|' or given as the add-on
// text, to make or to an import run for its records: one file, whose head
// names the composite part with the data.
TEST_F(MakeImportHeads, ACompositePartIsNamedWithItsDataHoweverItIsGiven) {
    const std::string data = "(01)09501101020917(10)AB12", composite = "(21)X7";
    std::ofstream(dir_ / "whole.csv", std::ios::binary | std::ios::trunc) << data << "|" << composite << "\n";
    std::ofstream(dir_ / "data.csv", std::ios::binary | std::ios::trunc) << data << "\n";
    const std::vector<std::vector<std::string>> forms = {
        {"--data", data + "|" + composite},
        {"--data", data, "--addon", composite},
        {"--import", "commas,whole.csv,0,1,1,0,1", "--template", "<<1>>"},
        {"--import", "commas,data.csv,0,1,1,0,1", "--template", "<<1>>", "--addon", composite},
    };
    for (const std::string save : {"eps", "pdf"}) {
        SCOPED_TRACE(save);
        std::optional<Files> first;
        for (std::vector<std::string> form : forms) {
            SCOPED_TRACE(form[0] + " " + form[1]);
            form.insert(form.begin(), {"--type", "DataBar Expanded", "--save", save});
            const Files files = run(form, "out");
            ASSERT_EQ(files.size(), 1u);
            EXPECT_EQ(headerValue(files.begin()->second, "data:\"", "\",colour:"), data + "|" + composite);
            if (!first) first = files;
            EXPECT_TRUE(files == *first) << files.begin()->first;
        }
    }
}

}  // namespace
}  // namespace ludmark
