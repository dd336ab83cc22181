// The name the preview's Export offers in its save panel is the name
// `ludmark make` gives the same type and data: one code, one name, however it
// is made.  The windows here are the real ones (offscreen): the data set in
// the code field, Return, Export; make is the command-line program.
//
// With LUDMARK_EXPORT_NAME_SWEEP=1 the test compares every code-type name
// (each with the datum it builds at its defaults, that datum with a character
// beyond ASCII, and words with a blank) with Show Text on and off, and prints
// the counts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "production/script_names.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "tests/support/cli_run.h"
#include "tests/support/every_type.h"
#include "tests/windows/windows_fixture.h"
#include "theme/text_field.h"
#include "theme/text_view.h"
#include "windows/entry_pane.h"
#include "windows/main_view.h"
#include "windows/main_window.h"
#include "windows/output_window.h"

namespace ludmark::windows::test {
namespace {

namespace fs = std::filesystem;

struct Naming {
    std::string type, data;
    bool showText = true;
};

// What one road gave: the file name, or why there is none.
struct Named {
    bool made = false;
    std::string name;  // the name, or what was said instead
};

class ExportName : public StartedWindowsFixture {
   protected:
    void SetUp() override {
        StartedWindowsFixture::SetUp();
        layout().showWindows();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout().mainWindow()));
    }

    EntryView& entry() { return *layout().mainWindow().mainView()->entry(); }
    OutputWindow& output() { return layout().outputWindow(); }

    // The name the Export of the preview offers: the design of the type at
    // its defaults, the data in the code field, Return (Show Dialogs on: the
    // preview opens), then Export; the save panel is cancelled.
    Named offered(const Naming& n) {
        if (output().isVisible()) output().close();
        ResetBarcodeDefaults();
        parseCodeType(n.type);
        ds.human = n.showText ? 1 : 0;
        // What make sets before its options: no text size by hand, no
        // margins, the bar font for the text.
        ds.customTeSize = 0;
        ds.lMode = 0;
        ds.insetAmount = 0;
        ds.extraMargin = 0;
        std::memcpy(ds.fontBelow, ds.barFont, sizeof ds.fontBelow);
        ds.background = 0;
        ds.showDia = 0;
        ds.fileDia = 0;
        ds.outToFile = 1;
        ds.tool = 2;
        ds.ill = 95;
        TESetText(n.data.c_str(), static_cast<std::int64_t>(n.data.size()), 255002);
        TESetText("", 0, 255001);
        const std::size_t told = prompter_.shown().size();
        QTest::keyClick(entry().CodeField()->textView(), Qt::Key_Return);
        QApplication::processEvents();
        if (!output().isVisible()) {
            std::string said;
            for (std::size_t i = told; i < prompter_.shown().size(); ++i) said += prompter_.shown()[i].text;
            return {false, said};
        }
        // Export twice, the first file written: the second offers what the first did.
        std::vector<std::string> names;
        for (int i = 0; i < 2 && output().isVisible(); ++i) {
            const std::size_t asked = prompter_.shown().size();
            if (i == 0)
                prompter_.answer((dataHome() / "first.EPS").string());
            else
                prompter_.cancel();
            QTest::mouseClick(output().exportcode(), Qt::LeftButton);
            QApplication::processEvents();
            for (std::size_t k = asked; k < prompter_.shown().size(); ++k) {
                const auto& shown = prompter_.shown()[k];
                if (shown.kind == platform::ScriptedPrompter::Kind::SavePanel && !shown.more.empty())
                    names.push_back(shown.more[0]);
            }
        }
        if (names.empty()) return {false, "no save panel"};
        for (const std::string& again : names)
            if (again != names[0]) return {false, "offered " + names[0] + ", then " + again};
        return {true, names[0]};
    }

    // The name `ludmark make` gives the same type and data (EPS, working folder).
    Named made(const Naming& n) {
        const fs::path folder = dataHome() / "make";
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::create_directories(folder);
        std::vector<std::string> args = {"make",   "--reset", "--type", n.type,
                                         "--data", n.data,    "--save", "eps"};
        if (!n.showText) args.insert(args.end(), {"--options", "noHumans"});
        const ludmark::test::CliRun run = ludmark::test::runLudmark(folder, args);
        if (run.status != 0) return {false, run.err};
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".EPS") names.push_back(e.path().filename().string());
        if (names.size() != 1) return {false, std::to_string(names.size()) + " files"};
        return {true, names[0]};
    }
};

// Show Text on, a 2-D code keeps the blank and the characters beyond ASCII
// of its data; off, every name turns them into '-'.  Both roads alike.
TEST_F(ExportName, TheExportPanelOffersTheNameMakeGives) {
    struct Row {
        int line;
        Naming naming;
        const char* name;  // what both give
    } rows[] = {
        {__LINE__, {"QRCode", "hello world"}, "QRCode-hello world.EPS"},
        {__LINE__, {"QRCode", "caf\xC3\xA9"}, "QRCode-caf\xC3\xA9.EPS"},
        {__LINE__, {"QRCode", "hello world", false}, "QRCode-hello-world.EPS"},
        {__LINE__, {"QRCode", "caf\xC3\xA9", false}, "QRCode-caf--.EPS"},
        {__LINE__, {"DataMatrix", "hello world"}, "DataMatrix-hello world.EPS"},
        {__LINE__, {"DataMatrix", "caf\xC3\xA9"}, "DataMatrix-caf\xC3\xA9.EPS"},
        {__LINE__, {"Aztec", "a:b#c/d"}, "Aztec-a-b-c-d.EPS"},
        // Named by the data typed, without the check digit the build adds.
        {__LINE__, {"EAN 13", "501234567890"}, "EAN-13-501234567890.EPS"},
        {__LINE__, {"Code 128", "AB c/d"}, "Code-128-AB-c-d.EPS"},
        {__LINE__, {"Code 128", "caf\xC3\xA9"}, "Code-128-caf--.EPS"},
        {__LINE__, {"Databar 14", "0501234567890"}, "Databar-14-05012345678900.EPS"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "line " << r.line << ": " << r.naming.type << " " << r.naming.data
                                        << (r.naming.showText ? " (text)" : " (no text)"));
        const Named panel = offered(r.naming);
        const Named make = made(r.naming);
        ASSERT_TRUE(panel.made) << panel.name;
        ASSERT_TRUE(make.made) << make.name;
        EXPECT_EQ(panel.name, r.name);
        EXPECT_EQ(make.name, r.name);
    }
}

// Every code-type name, on demand (it runs the command line some 700 times).
TEST_F(ExportName, EveryTypeOffersTheNameMakeGives) {
    if (std::getenv("LUDMARK_EXPORT_NAME_SWEEP") == nullptr)
        GTEST_SKIP() << "LUDMARK_EXPORT_NAME_SWEEP=1 runs it";
    int compared = 0, same = 0, refusedByBoth = 0, refusedByOne = 0;
    for (const ludmark::test::TypeDatum& t : ludmark::test::kEveryType) {
        for (const std::string& data :
             {std::string(t.data), std::string(t.data) + "\xC3\xA9", std::string("Ab 12 cd")}) {
            for (const bool showText : {true, false}) {
                const Naming n{t.name, data, showText};
                SCOPED_TRACE(testing::Message()
                             << t.name << " " << data << (showText ? " (text)" : " (no text)"));
                const Named panel = offered(n);
                const Named make = made(n);
                if (!panel.made && !make.made) {
                    ++refusedByBoth;
                    continue;
                }
                if (panel.made != make.made) {
                    ++refusedByOne;
                    ADD_FAILURE() << "panel " << (panel.made ? "offers " : "refused: ") << panel.name
                                  << "; make " << (make.made ? "gives " : "refused: ") << make.name;
                    continue;
                }
                ++compared;
                if (panel.name == make.name)
                    ++same;
                else
                    ADD_FAILURE() << "panel offers " << panel.name << ", make gives " << make.name;
            }
        }
    }
    std::printf("export names: %d compared, %d the same; %d refused by both, %d by one road only\n", compared,
                same, refusedByBoth, refusedByOne);
}

}  // namespace
}  // namespace ludmark::windows::test
