// Every number field of the main window's panes as a user leaves it: a value
// with the most decimals the field shows, typed key by key, comes back after
// the quit and the next start as the field showed it, and the export made
// after the start is the export made before it, byte for byte.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "production/settings_file.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/support/files.h"
#include "tests/windows/windows_fixture.h"
#include "theme/text_view.h"
#include "windows/menus.h"

namespace ludmark::windows::test {
namespace {

namespace fs = std::filesystem;

// The export without its creation date, the one line a second export may change.
std::string withoutDate(const std::string& eps) {
    std::istringstream in(eps);
    std::string line, out;
    while (std::getline(in, line, '\r'))
        if (!line.starts_with("%%CreationDate:")) out += line + '\r';
    return out;
}

// The first line where two exports differ, both ways; "" when they do not.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string l, m;
    while (true) {
        const bool more = static_cast<bool>(std::getline(x, l, '\r'));
        const bool moreToo = static_cast<bool>(std::getline(y, m, '\r'));
        if (!more && !moreToo) return {};
        if (more != moreToo || l != m) return "\"" + l + "\" against \"" + m + "\"";
    }
}

class SavedValues : public WindowsFixture {
   protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        StartUpSteps().installMenus(delegate().mainMenu());
        layout().showWindows();
        // Tab moves the keyboard focus only in the active window.
        layout().mainWindow().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&layout().mainWindow()));
        out_ = dataHome() / "out";
    }
    MainView& view() { return *layout().mainWindow().mainView(); }
    EntryView& entry() { return *view().entry(); }

    // The field of dialog item `tag`, wherever its pane is.
    TDWTextScrollView* fieldOf(std::int32_t tag) {
        // (The field has no meta-object of its own for findChildren to tell it by.)
        for (QWidget* w : layout().mainWindow().findChildren<QWidget*>())
            if (auto* f = dynamic_cast<TDWTextScrollView*>(w); f && f->textView()->FieldTag() == tag)
                return f;
        return nullptr;
    }
    // EAN 13 of 501234567890 (or Code 11 of 123456, a type without a standard
    // height), exported at once by Generate as EPS into out_.
    void freshDesign(bool code11 = false) {
        std::error_code ec;
        fs::remove_all(out_, ec);
        fs::create_directories(out_);
        fs::remove(settingsFilePath(), ec);
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        startUpSettings(false);
        showPage(0, 0);
        if (code11) {
            ds.code = 19;
            ds.variation1 = 0;
            GetCodeText();
            typeInto(entry().CodeField(), "123456");
        } else {
            entry().BarcodeTypePopup()->choose(delegate().menus().actionForTag(23801));
            typeInto(entry().CodeField(), "501234567890");
        }
        ds.tool = 2, ds.ill = 95, ds.outToFile = 1, ds.purePost = 0;
        ds.showDia = 1;
        exportIntoTheFolder();
    }
    // Every file into out_, unasked: a preference of the program, not of the design.
    void exportIntoTheFolder() {
        ds.fileDia = 3;
        copyText(ds.globFolS, out_.string() + "/");
    }
    void showPage(int subTab, int tab) {
        view().BarcodeOptionsTabs()->setSelectedSegment(subTab);
        view().selectTab(tab);
    }
    // A click into the field (its text selected), then the keys.
    void typeInto(TDWTextScrollView* f, const char* keys) {
        QTest::mouseClick(f->textView()->viewport(), Qt::LeftButton);
        QApplication::processEvents();  // the click selects the text a moment later
        QTest::keyClicks(f->textView(), QString::fromUtf8(keys));
    }
    // Generate from the data page: the one file it writes.
    std::string generate() {
        showPage(0, 0);
        QTest::mouseClick(entry().GenerateButton(), Qt::LeftButton);
        std::set<fs::path> files;
        for (const auto& e : fs::directory_iterator(out_)) files.insert(e.path());
        EXPECT_EQ(files.size(), 1u);
        if (files.size() != 1) return {};
        const std::string bytes = ludmark::test::slurpFile(*files.begin());
        fs::remove(*files.begin());
        return bytes;
    }
    // The quit and the next start, as the application does them.
    void restart() {
        ASSERT_TRUE(saveDefaultSettings());
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        startUpSettings(false);
        exportIntoTheFolder();
    }
    std::string textOf(std::int32_t tag) { return fieldOf(tag)->stringValue().toStdString(); }
    // The unit pop-up beside the width and height fields, the sign pop-up beside the baseline.
    PanePopUp* popupOf(std::int32_t tag) {
        if (tag == 255003) return entry().WidthPopup();
        if (tag == 255004) return entry().HeightPopup();
        return view().text()->BaselinePopup();
    }

    fs::path out_;
};

TEST_F(SavedValues, EveryNumberFieldComesBackAndExportsTheSamePage) {
    struct Row {
        int line;
        int tab;               // the page the field is on
        int unitTag;           // a unit (or sign) chosen first from the field's pop-up (0: none)
        std::int32_t tag;      // the field
        const char* keys;      // typed into it, then Tab
        const char* shown;     // the field once left (nullptr: as typed)
        const char* restored;  // the field after the restart (nullptr: the number shown before)
        std::int32_t alsoTag;  // a field it sets in turn, the same after the restart (0: none)
        const char* also;      // what that field shows
        bool code11 = false;   // Code 11, whose height keeps its proportion to the size
    } rows[] = {
        {__LINE__, 0, 0, 255003, "80", nullptr, nullptr, 255004, "21.008"},  // width in %; 21.008 mm high
        {__LINE__, 0, 0, 255003, "80.57", nullptr, nullptr, 255004, "21.158"},
        {__LINE__, 0, 0, 255003, "11", "10.00", nullptr, 255004, "2.626"},            // taken as 10 %
        {__LINE__, 0, 0, 255003, "80.57", nullptr, nullptr, 255004, "12.085", true},  // 15 mm at 100 %
        {__LINE__, 0, 25102, 255003, "40.5", "40.00", nullptr, 0, nullptr},           // whole millimetres
        {__LINE__, 0, 25103, 255003, "1.57", "1.54", nullptr, 0, nullptr},            // whole millimetres
        {__LINE__, 0, 0, 255004, "21.57", nullptr, nullptr, 0, nullptr},              // height in mm
        {__LINE__, 0, 25201, 255004, "85.55", nullptr, "22.465", 0, nullptr},  // % of 26.26 mm; mm again
        {__LINE__, 0, 25203, 255004, "0.87", nullptr, "22.098", 0, nullptr},   // inches; mm again
        {__LINE__, 0, 0, 255005, "-12", nullptr, nullptr, 0, nullptr},         // bar-width reduction
        {__LINE__, 0, 0, 255005, "12.5", "12", nullptr, 0, nullptr},
        {__LINE__, 1, 0, 255031, "1.57", nullptr, nullptr, 255050, "1.57"},  // box line width
        {__LINE__, 1, 0, 255032, "-7", nullptr, nullptr, 0, nullptr},        // grip
        {__LINE__, 1, 0, 255313, "7", nullptr, nullptr, 0, nullptr},         // inset
        {__LINE__, 1, 0, 255314, "12", nullptr, nullptr, 0, nullptr},        // extra margin
        {__LINE__, 1, 0, 255314, "70", "50", nullptr, 0, nullptr},
        {__LINE__, 1, 0, 255315, "3", nullptr, nullptr, 0, nullptr},   // quiet blocks
        {__LINE__, 2, 0, 255221, "37", nullptr, nullptr, 0, nullptr},  // background black
        {__LINE__, 2, 0, 255224, "21", nullptr, nullptr, 0, nullptr},  // background yellow
        {__LINE__, 2, 0, 255226, "13", nullptr, nullptr, 0, nullptr},  // background magenta
        {__LINE__, 2, 0, 255228, "9", nullptr, nullptr, 0, nullptr},   // background cyan
        {__LINE__, 3, 0, 255220, "93", nullptr, nullptr, 0, nullptr},  // bar black
        {__LINE__, 3, 0, 255220, "150", "100", nullptr, 0, nullptr},
        {__LINE__, 3, 0, 255223, "11", nullptr, nullptr, 0, nullptr},        // bar yellow
        {__LINE__, 3, 0, 255225, "17", nullptr, nullptr, 0, nullptr},        // bar magenta
        {__LINE__, 3, 0, 255227, "41", nullptr, nullptr, 0, nullptr},        // bar cyan
        {__LINE__, 3, 0, 255050, "2.07", nullptr, nullptr, 255031, "2.07"},  // line width, colour page
        {__LINE__, 4, 0, 255030, "9", nullptr, nullptr, 0, nullptr},         // text size
        {__LINE__, 4, 0, 255030, "8.5", "8", nullptr, 0, nullptr},
        {__LINE__, 4, 0, 255033, "1.37", nullptr, nullptr, 0, nullptr},      // baseline
        {__LINE__, 4, 15402, 255033, "1.37", nullptr, nullptr, 0, nullptr},  // below the base line
        {__LINE__, 4, 0, 255033, "-1.37", "1.37", nullptr, 0, nullptr},      // below: the pop-up says so
        {__LINE__, 4, 0, 255035, "0.73", nullptr, nullptr, 0, nullptr},      // tracking
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        freshDesign(r.code11);
        showPage(0, r.tab);
        TDWTextScrollView* field = fieldOf(r.tag);
        ASSERT_NE(field, nullptr);
        if (r.unitTag != 0) {
            ASSERT_TRUE(popupOf(r.tag)->chooseTag(r.unitTag));
        }
        typeInto(field, r.keys);
        QTest::keyClick(field->textView(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_NE(QApplication::focusWidget(), field->textView()) << "Tab did not leave the field";
        const std::string shown = textOf(r.tag);
        EXPECT_EQ(shown, r.shown ? r.shown : r.keys);
        if (r.tag == 255033) {
            EXPECT_EQ(popupOf(r.tag)->shownTitle().toStdString(), ds.gBaseAdjust < 0 ? "-" : "+");
        }
        const std::string alsoShown = r.alsoTag ? textOf(r.alsoTag) : "";
        if (r.also) {
            EXPECT_EQ(alsoShown, r.also);
        }
        const std::string before = generate();
        ASSERT_FALSE(before.empty());

        restart();
        if (r.restored) {
            EXPECT_EQ(textOf(r.tag), r.restored);
        } else {
            double a = 0, b = 0;
            ASSERT_TRUE(parseDouble(shown, a)) << shown;
            ASSERT_TRUE(parseDouble(textOf(r.tag), b)) << textOf(r.tag);
            EXPECT_EQ(a, b) << shown << " came back as " << textOf(r.tag);
        }
        if (r.alsoTag) {
            EXPECT_EQ(textOf(r.alsoTag), alsoShown);
        }
        const std::string after = generate();
        EXPECT_EQ(firstDifference(withoutDate(after), withoutDate(before)), "");
    }
    EXPECT_TRUE(prompter_.shown().empty()) << prompter_.shown().front().text;
}

}  // namespace
}  // namespace ludmark::windows::test
