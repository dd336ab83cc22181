// The make event handler: what it saves and restores around a run, and what
// it leaves changed.
#include "app/make_handler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/prompter.h"
#include "production/import_run.h"
#include "production/script_names.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "tests/support/design_fixture.h"
#include "tests/support/service_helpers.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

class MakeHandler : public test::DesignFixture {
   protected:
    void SetUp() override {
        DesignFixture::SetUp();
        out_ = dataHome() / "out";
        fs::create_directories(out_);
    }
    RunReport make(MakeRecord record) {
        record.push_back({"bTat", out_.string()});
        RunReport report;
        handleMakeEvent(MakeEvent{{std::move(record)}}, &report);
        return report;
    }
    fs::path out_;
    platform::ScriptedPrompter prompter_;
    ScopedServices usePrompter_{test::servicesWith(&Services::prompter, &prompter_)};
};

TEST_F(MakeHandler, MakesTheCodeThenRestoresTheDesign) {
    ds.Siz = 87.5;
    ds.Hei = 21.37;
    ds.cuHei = 21.37;
    ds.line = 2.25;
    ds.cyan2 = 40, ds.magenta2 = 30, ds.yellow2 = 20, ds.black2 = 10;
    ds.tool = 1, ds.ill = 0, ds.outToFile = 0, ds.fileDia = 0, ds.showDia = 0;
    ds.code = 5;
    ds.variation1 = 1;
    ds.lMode = 2;
    // A custom code type's name can be longer than the classic 39 bytes.
    const std::string longName(120, 'N');
    copyText(ds.TeF, longName);
    pstrSet(ds.fontAbove, "OCRB");

    const RunReport r = make({{"type", "EAN 13"},
                              {"pnam", "5012345678900"},
                              {"bSav", "eps"},
                              {"Psiz", "150"},
                              {"COLR", "0 0 0 100"}});
    ASSERT_EQ(r.written.size(), 1u);
    // gglen 12 cuts the data before the build.
    EXPECT_EQ(fs::path(r.written[0]).filename(), "EAN-13-501234567890.EPS");

    EXPECT_DOUBLE_EQ(ds.Siz, 87.5);
    EXPECT_DOUBLE_EQ(ds.Hei, 21.37);
    EXPECT_DOUBLE_EQ(ds.cuHei, 21.37);
    EXPECT_DOUBLE_EQ(ds.line, 2.25);
    EXPECT_EQ(ds.cyan2, 40);
    EXPECT_EQ(ds.black2, 10);
    EXPECT_EQ(ds.tool, 1);
    EXPECT_EQ(ds.ill, 0);
    EXPECT_EQ(ds.outToFile, 0);
    EXPECT_EQ(ds.fileDia, 0);
    EXPECT_EQ(ds.showDia, 0);
    EXPECT_EQ(ds.code, 5);
    EXPECT_EQ(ds.variation1, 1);
    EXPECT_EQ(ds.lMode, 2);
    EXPECT_EQ(textOf(ds.TeF), longName);
    EXPECT_EQ(pstrView(ds.fontAbove), "OCRB");
    // What the event leaves: the code data, the text font, background 0.
    EXPECT_STREQ(ds.chMainCode2, "501234567890");
    EXPECT_EQ(pstrView(ds.fontBelow), pstrView(ds.barFont));
    EXPECT_EQ(ds.background, 0);
}

// An event without an add-on keeps the one of the design before it (the
// EAN-13 after it takes it), but a type that reads no add-on neither carries
// it nor is refused for it; an add-on the event itself gives such a type is
// refused, and nothing is written.
TEST_F(MakeHandler, AnAddOnIsRefusedOnlyWhereTheEventGivesItToATypeThatReadsNone) {
    ASSERT_EQ(make({{"type", "EAN 13"}, {"pnam", "501234567890|12"}, {"bSav", "eps"}}).written.size(), 1u);
    EXPECT_EQ(make({{"type", "Code 128"}, {"pnam", "ABC"}, {"bSav", "eps"}}).written.size(), 1u);
    EXPECT_TRUE(prompter_.shown().empty());

    const RunReport refused = make({{"type", "Code 128"}, {"pnam", "ABC"}, {"padd", "12"}, {"bSav", "eps"}});
    EXPECT_TRUE(refused.written.empty());
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(
        prompter_.shown()[0].text,
        "Code 128 takes no add-on or option text, so \"12\" would be lost; a '|' of the data is written "
        "\\|.");
}

// No data builds nothing in any type name: the digit types once padded it
// to a code of zeros, and the data that is only separators they drop (a
// blank, a hyphen) or only an add-on is none either.  Every refusal says so,
// and nothing is written.
TEST_F(MakeHandler, NoDataIsRefusedInEveryTypeName) {
    int names = 0, digitNames = 0;
    for (const ScriptCodeType& row : scriptCodeTypes()) {
        for (const char* name : row.names) {
            if (name == nullptr) continue;
            ++names;
            if (row.gglen > 0) ++digitNames;
            std::vector<std::string> data = {""};
            if (row.gglen > 0) data.insert(data.end(), {"|", "|12"});
            // A pharmacode is a number: a blank or hyphen is no separator of its.
            if (row.gglen > 0 && !isOneOf(row.code, {CodeType::kSickPharmacode, CodeType::kLaetusPharmacode}))
                data.insert(data.end(), {" ", "-", " - "});
            for (const std::string& d : data) {
                SCOPED_TRACE(std::string(name) + " [" + d + "]");
                prompter_ = platform::ScriptedPrompter{};
                const RunReport r = make({{"type", name}, {"pnam", d}, {"bSav", "pdf"}});
                EXPECT_TRUE(r.written.empty());
                EXPECT_EQ(r.refused, 1);
                ASSERT_EQ(prompter_.shown().size(), 1u);
                EXPECT_EQ(prompter_.shown()[0].text, "There is no data to encode");
            }
        }
    }
    // GS1 data holds no blanks: blanks alone in a GS1 128 form are no data
    // (the GTIN and SSCC forms built a number of zeros).
    for (const char* name : {"GS1 128", "GS1 14 As GS1 128", "SSCC 14", "SSCC 18 As GS1 128"}) {
        SCOPED_TRACE(name);
        prompter_ = platform::ScriptedPrompter{};
        EXPECT_TRUE(make({{"type", name}, {"pnam", "  "}, {"bSav", "pdf"}}).written.empty());
        ASSERT_EQ(prompter_.shown().size(), 1u);
        EXPECT_EQ(prompter_.shown()[0].text, "There is no data to encode");
    }
    EXPECT_TRUE(fs::is_empty(out_));
    EXPECT_GT(names, 110);
    EXPECT_GT(digitNames, 45);
}

// An add-on is 2 or 5 digits: any other length was once left out of the
// symbol unseen (the file named with the data and a bare '-').
TEST_F(MakeHandler, AnAddOnOfAnotherLengthIsRefusedNamingWhatAnAddOnTakes) {
    struct Row {
        const char* type;
        const char* data;
    } types[] = {{"EAN 13", "501234567890"},
                 {"UPC A", "01234567890"},
                 {"ISBN-13", "9780306406157"},
                 {"UPC E", "01200000345"},
                 {"ISSN -OCRB", "107962303"}};
    for (const Row& t : types) {
        for (const std::string addOn : {"1", "123", "1234", "123456"}) {
            SCOPED_TRACE(std::string(t.type) + "|" + addOn);
            prompter_ = platform::ScriptedPrompter{};
            const RunReport r =
                make({{"type", t.type}, {"pnam", std::string(t.data) + "|" + addOn}, {"bSav", "eps"}});
            EXPECT_TRUE(r.written.empty());
            EXPECT_EQ(r.refused, 1);
            ASSERT_EQ(prompter_.shown().size(), 1u);
            EXPECT_EQ(prompter_.shown()[0].text, "The add-on takes 2 or 5 digits, not \"" + addOn + "\" (" +
                                                     std::to_string(addOn.size()) +
                                                     (addOn.size() == 1 ? " character)." : " characters)."));
        }
        // Letters are no add-on's characters, at any length: named first.
        for (const std::string addOn : {"ABC", "ABCDE"}) {
            prompter_ = platform::ScriptedPrompter{};
            EXPECT_TRUE(make({{"type", t.type}, {"pnam", std::string(t.data) + "|" + addOn}, {"bSav", "eps"}})
                            .written.empty());
            ASSERT_EQ(prompter_.shown().size(), 1u);
            EXPECT_EQ(prompter_.shown()[0].text,
                      std::string(t.type) + " add-ons take digits only: \"A\" is not one.");
        }
        EXPECT_TRUE(fs::is_empty(out_));
        for (const std::string addOn : {"12", "12345"}) {
            const RunReport r =
                make({{"type", t.type}, {"pnam", std::string(t.data) + "|" + addOn}, {"bSav", "eps"}});
            ASSERT_EQ(r.written.size(), 1u);
            fs::remove(r.written[0]);
        }
    }
}

// A bar-width reduction as wide as the narrowest bar leaves hairlines (and a
// gain as wide as the narrowest space runs the bars together): refused,
// naming the largest the symbol takes at its size, which builds.
TEST_F(MakeHandler, ABarWidthReductionThatLeavesNoBarIsRefusedNamingTheLargest) {
    struct Row {
        const char* type;
        const char* data;
        const char* size;
        int largest;  // reduction; the gain's limit is -largestGain
        int largestGain;
    } rows[] = {
        // EAN-13 bars and spaces of one module are 330 micrometres, less 30 in
        // some digits; Code 128's module is 660.
        {"EAN 13", "501234567890", "100", 299, 299}, {"EAN 13", "501234567890", "50", 149, 149},
        {"EAN 13", "501234567890", "200", 599, 599}, {"UPC A", "01234567890", "100", 299, 329},
        {"Code 128", "Ab-1234xyz", "100", 659, 659}, {"QRCode", "HELLO", "50", 499, 499},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " at " + r.size);
        const auto run = [&](int bwr) {
            prompter_ = platform::ScriptedPrompter{};
            const RunReport report = make({{"type", r.type},
                                           {"pnam", r.data},
                                           {"Psiz", r.size},
                                           {"bBwr", std::to_string(bwr)},
                                           {"bSav", "eps"}});
            for (const std::string& f : report.written) fs::remove(f);
            return report.written.size() == 1;
        };
        EXPECT_TRUE(run(r.largest)) << (prompter_.shown().empty() ? "" : prompter_.shown()[0].text);
        EXPECT_TRUE(run(-r.largestGain)) << (prompter_.shown().empty() ? "" : prompter_.shown()[0].text);
        EXPECT_FALSE(run(r.largest + 1));
        ASSERT_EQ(prompter_.shown().size(), 1u);
        EXPECT_NE(prompter_.shown()[0].text.find("leaves no bar: at " + std::string(r.size) +
                                                 " % the narrowest bar is "),
                  std::string::npos)
            << prompter_.shown()[0].text;
        EXPECT_TRUE(prompter_.shown()[0].text.ends_with("so the reduction can be at most " +
                                                        std::to_string(r.largest) + " micrometres."))
            << prompter_.shown()[0].text;
        if (r.largestGain + 1 <= 999) {
            EXPECT_FALSE(run(-r.largestGain - 1));
            ASSERT_EQ(prompter_.shown().size(), 1u);
            EXPECT_TRUE(prompter_.shown()[0].text.ends_with("so the reduction can be no less than -" +
                                                            std::to_string(r.largestGain) + " micrometres."))
                << prompter_.shown()[0].text;
        }
    }
    EXPECT_EQ(prompter_.shown().size(), 1u);
    prompter_ = platform::ScriptedPrompter{};
    EXPECT_FALSE([&] {
        return make({{"type", "EAN 13"}, {"pnam", "501234567890"}, {"bBwr", "330"}, {"bSav", "eps"}})
                   .written.size() == 1;
    }());
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].text,
              "A bar-width reduction of 330 micrometres leaves no bar: at 100 % the narrowest bar is 300 "
              "micrometres wide, so the reduction can be at most 299 micrometres.");
    EXPECT_TRUE(fs::is_empty(out_));
}

// The data as Generate takes it from the window: the separators the type
// drops go before the checks, and a hyphen of GS1 data stays.
TEST_F(MakeHandler, TheDataLosesTheSeparatorsTheWindowsDrop) {
    struct Row {
        const char* type;
        const char* data;
        const char* file;
    } rows[] = {
        {"EAN 13", "5012-3456 7890", "EAN-13-501234567890.EPS"},
        {"Telepen", "Tel-12x", "Telepen-Tel-12x.EPS"},
        {"Telepen", "12 34-56|2", "Telepen-123456.EPS"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data);
        const RunReport report = make({{"type", r.type}, {"pnam", r.data}, {"bSav", "eps"}});
        ASSERT_EQ(report.written.size(), 1u);
        EXPECT_EQ(fs::path(report.written[0]).filename(), r.file);
    }
    EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(MakeHandler, TheImportSettingsServeOneEventOnly) {
    const fs::path list = dataHome() / "list.csv";
    { std::ofstream(list, std::ios::binary) << "501234567890,one\r400638133393,two\r"; }
    pstrSet({reinterpret_cast<unsigned char*>(ds.serPos), kTextSize}, "<<1>>");
    RunReport r =
        make({{"type", "EAN 13"}, {"bImp", "commas," + list.string() + ",12,0,1,2,2"}, {"bSav", "eps"}});
    EXPECT_EQ(r.written.size(), 2u);
    EXPECT_EQ(ps.externalImport.countPlusOne, 0);
    EXPECT_EQ(ds.background, 2);

    // The next event without 'bImp' makes its one code.
    r = make({{"type", "EAN 13"}, {"pnam", "400638133393"}, {"bSav", "eps"}});
    ASSERT_EQ(r.written.size(), 1u);
    EXPECT_EQ(fs::path(r.written[0]).filename(), "EAN-13-400638133393.EPS");
}

TEST_F(MakeHandler, TheFontOptionBecomesTheTextFont) {
    make({{"type", "Code 128"}, {"pnam", "ABC"}, {"bOpt", "Font=Courier"}, {"bSav", "eps"}});
    EXPECT_EQ(pstrView(ds.fontBelow), "Courier");
    EXPECT_EQ(ds.textAsFont, 0);  // restored
}

// The event itself reads any number (only the command line holds them to
// ranges), and a damaged settings record can hold any value too: whatever
// reaches the drawing, it makes a file that Ghostscript reads without an
// error, or no file and a message.  Under UBSan an overflow fails the test.
TEST_F(MakeHandler, ExtremeDesignValuesNeverOverflowTheDrawing) {
    struct Row {
        int line;
        const char *key, *value;
    } rows[] = {
        {__LINE__, "bOpt", "Inset=2147483647"},
        {__LINE__, "bOpt", "Inset=-2147483648"},
        {__LINE__, "bOpt", "ExMarg=99999999999"},
        {__LINE__, "bOpt", "ExMarg=-99999999999"},
        {__LINE__, "bOpt", "FSize=2147483647"},
        {__LINE__, "bOpt", "FSize=-2147483648"},
        {__LINE__, "bOpt", "Line=1e300"},
        {__LINE__, "bOpt", "Line=-1e300"},
        {__LINE__, "bOpt", "Baseline=1e308"},
        {__LINE__, "bOpt", "Baseline=-1e308"},
        {__LINE__, "Psiz", "1e300"},
        {__LINE__, "Psiz", "-1e300"},
        {__LINE__, "bBwr", "2147483647"},
        {__LINE__, "bBwr", "-2147483648"},
        {__LINE__, "bHEI", "1e-300"},
    };
    // A linear type as EPS and a matrix type as PDF: the two drawing roads.
    const char* const kinds[][3] = {{"EAN 13", "501234567890", "eps"}, {"QRCode", "LUDMARK", "pdf"}};
    for (const Row& r : rows) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(testing::Message() << "line " << r.line << " " << kind[0]);
            fs::remove_all(out_);
            fs::create_directories(out_);
            const RunReport report =
                make({{"type", kind[0]}, {"pnam", kind[1]}, {"bSav", kind[2]}, {r.key, r.value}});
            if (report.written.empty()) {
                EXPECT_FALSE(prompter_.shown().empty());
                continue;
            }
            ASSERT_EQ(report.written.size(), 1u);
            const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage '" +
                                    report.written[0] + "' >/dev/null 2>&1 </dev/null";
            EXPECT_EQ(std::system(cmd.c_str()), 0) << report.written[0];
        }
    }
    // No temporary file stays in the support folder.
    for (const auto& e : fs::recursive_directory_iterator(dataHome()))
        EXPECT_EQ(e.path().filename().string().find(".part-"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace ludmark
