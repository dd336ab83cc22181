// The main window's panes as a user works them: pages and titles, the code
// type from the menu, typing into the fields, the colour hints, the runs of
// the serial and import pages, and the state mirror that brings the panes
// back into line with the design.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "app/generate.h"
#include "app/numeric_filter.h"
#include "app/services.h"
#include "platform/controls.h"
#include "production/import_run.h"
#include "production/production_state.h"
#include "production/settings_file.h"
#include "render/build_cycle.h"
#include "shell/output_window.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "symbology/core/label_store.h"
#include "tests/windows/windows_fixture.h"
#include "theme/text_view.h"
#include "theme/theme_manager.h"
#include "windows/layout_table.h"
#include "windows/pane_mirror.h"

namespace ludmark::windows::test {
namespace {

namespace fs = std::filesystem;

// The output window as the build sees it, recording what it is shown.
class RecordingOutput final : public ::ludmark::OutputWindow {
   public:
    bool isVisible() const override { return !images.empty(); }
    void apply(const OutputLayout& layout) override { titles.push_back(layout.title); }
    void showImage(const std::string& pdfPath) override { images.push_back(pdfPath); }
    std::vector<std::string> titles, images;
};

class Panes : public WindowsFixture {
   protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        StartUpSteps().installMenus(delegate().mainMenu());  // the barcode-type menu
        Services withRecorder = installedServices();
        withRecorder.outputWindow = &output_;
        recorder_.emplace(withRecorder);
        layout().showWindows();
    }
    void TearDown() override {
        recorder_.reset();
        WindowsFixture::TearDown();
    }
    MainView& view() { return *layout().mainWindow().mainView(); }
    EntryView& entry() { return *view().entry(); }
    std::string text(const TDWTextScrollView* f) { return f->stringValue().toStdString(); }
    std::string field(std::int32_t item) {
        char buffer[256] = {};
        TEGetText(buffer, 255, item);
        return buffer;
    }
    std::string title(std::int32_t item) {
        char buffer[256] = {};
        TEGetPopup(buffer, sizeof buffer, item);
        return buffer;
    }
    void typeInto(TDWTextScrollView* f, const char* keys) {
        f->textView()->setFocus();
        QTest::keyClicks(f->textView(), QString::fromUtf8(keys));
    }
    fs::path exportFolder() {
        const fs::path out = dataHome() / "out";
        fs::create_directories(out);
        ds.tool = 2, ds.ill = 95, ds.outToFile = 1, ds.purePost = 0;
        ds.fileDia = 3;
        copyText(ds.globFolS, out.string() + "/");
        return out;
    }
    static std::set<std::string> filesIn(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }

    RecordingOutput output_;
    std::optional<ScopedServices> recorder_;
};

TEST_F(Panes, PagesSetTheTitleAndThePageInUse) {
    struct Row {
        int line;
        int subTab, tab;
        const char* title;
        int background;
    } rows[] = {
        {__LINE__, 1, 0, "Serial Barcodes", 1}, {__LINE__, 2, 0, "Import Barcodes", 2},
        {__LINE__, 0, 1, "Barcode Options", 3}, {__LINE__, 0, 2, "Background Colour", 4},
        {__LINE__, 0, 3, "Barcode Colour", 4},  {__LINE__, 0, 4, "Text Options", 5},
        {__LINE__, 0, 7, "Barcode Data", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        view().BarcodeOptionsTabs()->setSelectedSegment(r.subTab);
        view().selectTab(r.tab);
        EXPECT_EQ(view().TitleLabel()->text().toStdString(), r.title);
        EXPECT_EQ(ds.background, r.background);
        EXPECT_EQ(view().selectedtab(), r.tab);
    }
    // A sub-tab names its page but leaves the page in use to the main tabs and Generate.
    view().BarcodeOptionsTabs()->setSelectedSegment(0);
    view().selectTab(1);
    view().InspectorTabChanged(2);
    EXPECT_EQ(view().TitleLabel()->text(), QStringLiteral("Import Barcodes"));
    EXPECT_EQ(view().InspectorTabs()->currentWidget(), view().import());
    EXPECT_EQ(ds.background, 3);
    // The main mirror's tabSelect goes the same way.
    tabSelect(3);
    EXPECT_EQ(view().MainTabs()->currentWidget(), view().lines());
}

TEST_F(Panes, FoldingShowsTheSideBarTabsAndKeepsTheCorner) {
    MainWindow& main = layout().mainWindow();
    main.move(300, 200);
    view().collapseWindow();
    EXPECT_EQ(main.geometry(), QRect(300, 200, kCollapsedWidth, kMainHeight));
    EXPECT_FALSE(view().SidebarTabs()->isHidden());
    EXPECT_TRUE(view().MainTabsSegmentedControl()->isHidden());
    view().unCollapseWindow();
    EXPECT_EQ(main.geometry(), QRect(300, 200, kMainWidth, kMainHeight));
    EXPECT_TRUE(view().SidebarTabs()->isHidden());
    // The side title bar folds through the tab host.
    main.titleBar()->clickReleased(2);
    EXPECT_TRUE(main.isCollapsed());
    EXPECT_FALSE(view().SidebarTabs()->isHidden());
}

TEST_F(Panes, ThePlainThemeFillsThePaneArea) {
    ThemeManager::sharedManager().setTheme("Light");
    const QImage shot = layout().mainWindow().grab().toImage();
    const std::optional<QColor> expected =
        ThemeManager::sharedManager().themeColorNamed("001:Background Colour", "Window");
    ASSERT_TRUE(expected);
    // A spot of the pane area no control covers (between the pop-ups and the export row).
    EXPECT_EQ(shot.pixelColor(kCollapsedWidth + 2, 200).rgb(), expected->rgb());
}

// The user's way to a preview: EAN 13 from the type menu, the data typed in
// the code field, Return.
TEST_F(Panes, ChooseTypeTypeDataPressReturn) {
    ds.showDia = 0;
    ds.code = CodeType::kCode39;
    QMenu* menu = entry().BarcodeTypePopup()->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, delegate().menus().barcodeMenu());
    entry().BarcodeTypePopup()->choose(delegate().menus().actionForTag(23801));
    EXPECT_EQ(ds.code, CodeType::kEan13);
    // The pop-up shows the code type by the title of the item chosen; the
    // design keeps the core's display name for it.
    EXPECT_STREQ(ds.TeF, "EAN-UCC 13");
    EXPECT_EQ(entry().BarcodeTypePopup()->shownTitle(), QStringLiteral("EAN-13"));

    typeInto(entry().CodeField(), "501234567890");  // the code type's filter takes each key
    QTest::keyClick(entry().CodeField()->textView(), Qt::Key_Return);
    EXPECT_STREQ(ds.chMainCode, "501234567890");
    EXPECT_EQ(ds.len1, 12);
    EXPECT_GT(designSymbol().cu_len, 0);  // a symbol was built
    ASSERT_EQ(output_.images.size(), 1u);
    ASSERT_EQ(output_.titles.size(), 1u);
    EXPECT_NE(output_.titles[0].find("501234567890"), std::string::npos) << output_.titles[0];
}

TEST_F(Panes, TypingTheWidthMovesTheSize) {
    TDWTextScrollView* width = entry().WidthField();
    width->setStringValue(QString());
    struct Step {
        const char* key;
        double siz;
    } steps[] = {{"1", 10}, {"5", 15}, {"0", 150}, {"7", 150}};
    std::string height = text(entry().HeightField());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        typeInto(width, s.key);
        EXPECT_DOUBLE_EQ(ds.Siz, s.siz);
        if (s.siz != 150 || std::string(s.key) == "0") {
            EXPECT_NE(text(entry().HeightField()), height);  // the height follows each key
            height = text(entry().HeightField());
        }
    }
    EXPECT_EQ(text(width), "150");  // the fourth digit was refused
    // Backspace: the design follows the shorter text.
    QTest::keyClick(width->textView(), Qt::Key_Backspace);
    EXPECT_EQ(text(width), "15");
    EXPECT_DOUBLE_EQ(ds.Siz, 15);
}

bool hasPixelOf(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) return true;
    return false;
}

TEST_F(Panes, TooLightBarsAreToldInRed) {
    view().selectTab(3);
    LinesView& lines = *view().lines();
    lines.CyanField()->setStringValue(QString());
    lines.BlackField()->setStringValue(QString());
    typeInto(lines.CyanField(), "59");
    typeInto(lines.BlackField(), "59");
    EXPECT_EQ(ds.cyan2, 59);
    EXPECT_EQ(ds.black2, 59);
    EXPECT_EQ(lines.CyanLineVerifierLabel()->text(), QStringLiteral("Cyan Line too light"));
    EXPECT_EQ(lines.KeyLineVerifierLabel()->text(), QStringLiteral("Key Line too light"));
    EXPECT_TRUE(hasPixelOf(lines.CyanLineVerifierLabel()->grab().toImage(), qRgb(255, 0, 0)));
    EXPECT_TRUE(hasPixelOf(lines.KeyLineVerifierLabel()->grab().toImage(), qRgb(255, 0, 0)));
    // One more point of black carries the contrast.
    lines.BlackField()->setStringValue(QString());
    typeInto(lines.BlackField(), "60");
    EXPECT_EQ(lines.KeyLineVerifierLabel()->text(), QStringLiteral("  Key Line is OK"));
    EXPECT_FALSE(hasPixelOf(lines.KeyLineVerifierLabel()->grab().toImage(), qRgb(255, 0, 0)));
}

// The line width typed is the one the design keeps: after the quit and a
// new start both Line Width fields show it as typed, and the design strokes it.
TEST_F(Panes, TheLineWidthTypedComesBackAfterARestart) {
    LinesView& lines = *view().lines();
    for (const char* typed : {"1.5", "0.25", "2.07", "4"}) {
        SCOPED_TRACE(typed);
        view().selectTab(3);  // a start shows the first page again
        // The field's text as the user leaves it, taken as an edit is.
        lines.LineField()->setStringValue(QString::fromUtf8(typed));
        numericFieldEdited(255050);
        const double width = std::stod(typed);
        EXPECT_DOUBLE_EQ(ds.line, width);
        ASSERT_TRUE(saveDefaultSettings());  // the quit
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        startUpSettings(false);  // the next start
        EXPECT_DOUBLE_EQ(ds.line, width);
        EXPECT_DOUBLE_EQ(ds.gline, width);
        const std::string shown = formatFixed(width, 2);
        EXPECT_EQ(field(255050), shown);
        EXPECT_EQ(field(255031), shown);
    }
    EXPECT_TRUE(prompter_.shown().empty());
}

TEST(ColourHints, ReadableAndTheirColours) {
    struct Row {
        int cyan, black;
        bool readable;
    } rows[] = {{0, 60, true}, {59, 59, false}, {100, 0, true}, {60, 61, true}, {0, 0, false}};
    for (const Row& r : rows)
        EXPECT_EQ(barsReadable(r.cyan, r.black), r.readable) << r.cyan << "/" << r.black;
    EXPECT_EQ(hintColour(false, QColor(Qt::white)), QColor(255, 0, 0));
    EXPECT_EQ(hintColour(true, QColor(0xEC, 0xEC, 0xEC)), QColor(0, 0, 0));
    EXPECT_EQ(hintColour(true, QColor(0x2D, 0x2D, 0x30)), QColor(255, 255, 255));
    EXPECT_EQ(hintColour(true, QColor(125, 125, 125)), QColor(0, 0, 0));
    EXPECT_EQ(hintColour(true, QColor(124, 124, 124)), QColor(255, 255, 255));
}

// A theme without the "Background" key: the hints go by the window background colour.
TEST_F(Panes, HintsWithoutABackgroundKeyUseTheWindowColour) {
    const fs::path theme = dataHome() / "NoBackground.LMKTheme";
    std::ofstream(theme) << R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>Window</key><dict><key>001:Background Colour</key><string>F0F0F0</string>
<key>004:Background Style</key><string>Plain</string></dict>
</dict></plist>
)";
    ThemeManager::sharedManager().LoadThemeFromURL(theme.string());
    ASSERT_TRUE(hintBackground());
    EXPECT_EQ(hintBackground()->rgb(), QColor(0xF0, 0xF0, 0xF0).rgb());
    ds.cyan2 = 100, ds.black2 = 0;
    paneSetColourBox(0);
    EXPECT_EQ(view().lines()->CyanLineVerifierLabel()->textColor(), QColor(0, 0, 0));
    ThemeManager::sharedManager().setTheme("Dark");
    paneSetColourBox(0);
    EXPECT_EQ(view().lines()->CyanLineVerifierLabel()->textColor(), QColor(255, 255, 255));
}

TEST_F(Panes, TheSerialPageMakesItsRun) {
    const fs::path out = exportFolder();
    entry().BarcodeTypePopup()->choose(delegate().menus().actionForTag(23801));  // EAN-13
    ds.showDia = 1;  // exported at once, no preview
    view().BarcodeOptionsTabs()->setSelectedSegment(0);
    view().selectTab(0);  // the single-code page was the last selected
    SerialCodesView& serial = *view().serial();
    serial.PrefixField()->setStringValue(QStringLiteral("5012345678"));
    serial.StartField()->setStringValue(QStringLiteral("01"));
    serial.EndField()->setStringValue(QStringLiteral("03"));
    serial.StepField()->setStringValue(QStringLiteral("1"));
    serial.DataLengthField()->setStringValue(QStringLiteral("12"));
    QTest::mouseClick(serial.GenerateSerials(), Qt::LeftButton);
    EXPECT_EQ(ds.background, 1);
    // Named after the code type and the code.
    const std::set<std::string> files = filesIn(out);
    ASSERT_EQ(files.size(), 3u);
    auto it = files.begin();
    for (const char* code : {"501234567801.EPS", "501234567802.EPS", "501234567803.EPS"}) {
        EXPECT_TRUE(it->ends_with(code)) << *it;
        ++it;
    }
}

TEST_F(Panes, TheImportPageMakesOneCodePerRecord) {
    const fs::path out = exportFolder();
    ds.showDia = 1;
    const fs::path records = dataHome() / "records.csv";
    std::ofstream(records, std::ios::binary)
        << "501234567890,first\r\n400638133393,second\r\n978014300723,third\r\n";
    copyText(ps.impoFile, records.string());
    ImportCodesView& import = *view().import();
    import.FileNameField()->setStringValue(QStringLiteral("Set"));
    import.ItemsField()->setStringValue(QStringLiteral("<<1>>"));
    import.StartAtField()->setStringValue(QStringLiteral("1"));
    import.DataLengthField()->setStringValue(QStringLiteral("12"));
    import.ItemForNameField()->setStringValue(QStringLiteral("2"));
    import.GetHowManyField()->setStringValue(QStringLiteral("10"));
    QTest::mouseClick(import.GenerateImport(), Qt::LeftButton);
    ps.impoFile[0] = 0;
    EXPECT_EQ(ds.background, 2);
    EXPECT_EQ(filesIn(out), (std::set<std::string>{"first.EPS", "second.EPS", "third.EPS"}));
}

// Generate on a page with empty fields says so once, in one sentence that
// names every empty field as the page labels it, and makes nothing.
TEST_F(Panes, EmptyFieldsAreNamedAsThePagesLabelThem) {
    const fs::path out = exportFolder();
    ds.showDia = 1;
    entry().BarcodeTypePopup()->choose(delegate().menus().actionForTag(23801));  // EAN-13
    const auto label = [](QWidget* page, const char* name) {
        const auto* l = page->findChild<TDWLabel*>(QString::fromLatin1(name));
        return l ? l->text().toStdString() : std::string("(no ") + name + ")";
    };
    const auto messages = [this](std::size_t from) {
        std::vector<std::string> texts;
        for (std::size_t i = from; i < prompter_.shown().size(); ++i)
            texts.push_back(prompter_.shown()[i].text);
        return texts;
    };

    SerialCodesView& serial = *view().serial();
    EXPECT_EQ(label(&serial, "StartLabel"), "Start");
    EXPECT_EQ(label(&serial, "EndLabel"), "End");
    EXPECT_EQ(label(&serial, "StepLabel"), "Step");
    for (TDWTextScrollView* f : {serial.StartField(), serial.EndField(), serial.StepField()})
        f->setStringValue(QString());
    serial.DataLengthField()->setStringValue(QStringLiteral("12"));
    std::size_t before = prompter_.shown().size();
    QTest::mouseClick(serial.GenerateSerials(), Qt::LeftButton);
    EXPECT_EQ(messages(before), std::vector<std::string>{"Please fill in the Start, End and Step fields."});

    ImportCodesView& import = *view().import();
    EXPECT_EQ(label(&import, "ItemsLabel"), "Items");
    EXPECT_EQ(label(&import, "StartAtLabel"), "Start At");
    EXPECT_EQ(label(&import, "DataLengthLabel"), "Length");
    EXPECT_EQ(label(&import, "ItemForNameLabel"), "Name From");
    EXPECT_EQ(label(&import, "GetHowManyLabel"), "How Many");
    const fs::path records = dataHome() / "records.csv";
    std::ofstream(records, std::ios::binary) << "501234567890,first\r\n";
    copyText(ps.impoFile, records.string());
    import.FileNameField()->setStringValue(QStringLiteral("records.csv"));
    for (TDWTextScrollView* f : {import.ItemsField(), import.StartAtField(), import.DataLengthField(),
                                 import.ItemForNameField(), import.GetHowManyField()})
        f->setStringValue(QString());
    before = prompter_.shown().size();
    QTest::mouseClick(import.GenerateImport(), Qt::LeftButton);
    ps.impoFile[0] = 0;
    EXPECT_EQ(
        messages(before),
        std::vector<std::string>{
            "Please fill in the Items, Start At, Length, Name From and How Many fields: Items takes a "
            "template such as <<1>> (field 1 of each record), and 0 in Name From names each file by its "
            "code."});
    EXPECT_TRUE(filesIn(out).empty());
}

TEST_F(Panes, TheShowDialogsBoxesGoTogether) {
    ds.showDia = 0;
    screenLoadDefaults(1);
    EXPECT_EQ(ds.showDia, 0);
    EXPECT_TRUE(entry().DialogsCheck()->isChecked());
    QTest::mouseClick(view().serial()->DialogsCheck(), Qt::LeftButton);
    EXPECT_EQ(ds.showDia, 1);
    for (TDWCheckBox* box :
         {entry().DialogsCheck(), view().serial()->DialogsCheck(), view().import()->DialogsCheck()})
        EXPECT_FALSE(box->isChecked());
    screenLoadDefaults(1);
    EXPECT_EQ(ds.showDia, 1);
    EXPECT_FALSE(view().import()->DialogsCheck()->isChecked());
}

TEST_F(Panes, TheMirrorShowsTheDesign) {
    ds.human = 4;
    ds.TEjust = 3;
    ds.gBaseAdjust = -1.5;
    ds.gTrackAdjust = 0.25;
    ds.para = 1, ds.end_bars = 1;
    ds.customTeSize = 0;
    ds.textAsFont = 1;
    ds.non_drawn = 1;
    ds.insetAmount = 17;
    ds.tool = 1, ds.outToFile = 0, ds.ill = 2048;
    ds.lMode = 2 | 4, ds.spec = 2, ds.Siz = 254, ds.cLength = 254, ds.hMode = 2, ds.Hei = 25.4;
    screenLoadDefaults(1);
    TextView& t = *view().text();
    OptionsView& o = *view().options();
    EXPECT_FALSE(t.ShowTextCheck()->isChecked());
    EXPECT_TRUE(t.StyledTextCheck()->isChecked());
    EXPECT_FALSE(t.DrawnCheck()->isChecked());
    EXPECT_TRUE(t.AutoSizeCheck()->isChecked());
    EXPECT_EQ(field(255030), "auto");
    EXPECT_EQ(title(108), "Center");
    EXPECT_EQ(field(255033), "1.50");  // the field is read with the pop-up's sign
    EXPECT_EQ(title(110), "-");
    EXPECT_EQ(field(255035), "0.25");
    EXPECT_TRUE(o.TopBarCheck()->isChecked());
    EXPECT_FALSE(o.ParallelCheck()->isChecked());
    EXPECT_FALSE(o.EndBarsCheck()->isChecked());
    EXPECT_EQ(field(255313), "17");
    EXPECT_EQ(title(101), "Text To Clipboard (ASCII)");
    EXPECT_EQ(title(1021), "BWR");
    EXPECT_EQ(entry().WidthToggle()->text(), QStringLiteral("Bars Only"));
    EXPECT_EQ(entry().HeightToggle()->text(), QStringLiteral("Bars Only"));
    EXPECT_EQ(title(103), "inch");
    EXPECT_EQ(title(104), "inch");
    EXPECT_EQ(field(255003), "10.00");  // the width (254 mm) in inches, whatever came before
    EXPECT_EQ(field(255004), "1.00");

    ds.para = 0, ds.end_bars = 0, ds.lMode = 0, ds.spec = 0, ds.hMode = 0;
    screenLoadDefaults(1);
    EXPECT_FALSE(o.TopBarCheck()->isChecked());
    EXPECT_EQ(entry().HeightToggle()->text(), QStringLiteral("Full Height"));
    EXPECT_EQ(title(103), "%");
    EXPECT_EQ(title(104), "mm");
}

TEST(ExportKindTitles, ByToolAndDialect) {
    struct Row {
        int tool, ill, purePost, outToFile;
        const char* title;
    } rows[] = {
        {0, 0, 0, 0, "Pict"},
        {1, 2048, 0, 0, "Text To Clipboard (ASCII)"},
        {1, 0, 0, 1, "Text To File (ASCII)"},
        {1, 2048, 0, 2, "Text To File (Unicode Big Endian)"},
        {2, 95, 1, 1, "Pure PS"},
        {3, 95, 2, 1, "PJL"},
        {2, 2, 0, 1, "Type 3"},
        {2, 25, 0, 1, "ILYT"},
        {2, 88, 0, 1, "Ill 88 eps"},
        {2, 93, 0, 1, "Ill 3 eps"},
        {2, 95, 0, 1, "Mac EPS Illustrator"},
        {3, 1115, 0, 1, "Adobe PDF File"},
        {2, 11, 0, 1, "Ill 1 eps"},
        {4, 0, 0, 1, "Tiff To File"},
        {5, 0, 0, 1, "BMP To File"},
        {6, 0, 0, 1, "BMP To File"},
        {7, 0, 0, 1, "Text To Single File (ASCII)"},
        {8, 0, 0, 1, "Adobe PDF File"},
        {10, 0, 0, 1, "Png To File"},
        {11, 0, 0, 1, "Gif To File"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(exportKindTitle(r.tool, r.ill, r.purePost, r.outToFile), r.title) << r.tool << "/" << r.ill;
}

TEST_F(Panes, TheAddOnAreaByCodeType) {
    struct Row {
        int mode;
        const char* caption;
        bool popUp;
        int items;
        const char* first;
    } rows[] = {{1, "Size", true, 24, "Auto"},
                {2, "Error Correction", true, 4, "L"},
                {3, "Error Correction", true, 4, "L"},
                {4, "Columns", false, 0, ""},
                {-1, "Add On", false, 0, ""}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        TESet2DPopup(r.mode);
        EXPECT_EQ(entry().AddOnLabel()->text().toStdString(), r.caption);
        EXPECT_EQ(!entry().TwoDSizePopup()->isHidden(), r.popUp);
        EXPECT_EQ(entry().AddOnField()->isHidden(), r.popUp);
        if (r.popUp) {
            EXPECT_EQ(entry().TwoDSizePopup()->count(), r.items);
            EXPECT_EQ(entry().TwoDSizePopup()->itemText(0).toStdString(), r.first);
        }
    }
    // "Auto" leaves the add-on empty; a size is the add-on text.
    TESet2DPopup(1);
    entry().TwoDSizePopupChanged(QStringLiteral("16X48"));
    EXPECT_STREQ(ds.chAddCode, "16X48");
    EXPECT_EQ(ds.len2, 5);
    entry().TwoDSizePopupChanged(QStringLiteral("Auto"));
    EXPECT_STREQ(ds.chAddCode, "");
    EXPECT_EQ(ds.len2, 0);
    EXPECT_EQ(ds.len22, 0);
}

TEST_F(Panes, EntryPaneToggles) {
    // Numbers only: a height of a millimetre or more becomes the line of
    // digits' height, less brings the defaults back.
    ds.Hei = 22.5;
    entry().clickedNumbersOnly();
    EXPECT_EQ(ds.Hei, kNumbersOnlyHeight);
    EXPECT_EQ(entry().NumbersOnly()->imageName(), QStringLiteral("Ser"));
    ds.Hei = 0.5;
    ds.hMode = 2;
    entry().clickedNumbersOnly();
    EXPECT_DOUBLE_EQ(ds.Hei, 26.26);                 // EAN-13's default height
    EXPECT_EQ(text(entry().HeightField()), "1.03");  // shown in inches
    EXPECT_EQ(entry().NumbersOnly()->imageName(), QStringLiteral("Icon"));

    ds.lMode = 0;
    entry().HeightButtonPressed();
    EXPECT_EQ(ds.lMode, 4);
    EXPECT_EQ(entry().HeightToggle()->text(), QStringLiteral("Bars Only"));
    entry().HeightButtonPressed();
    EXPECT_EQ(entry().HeightToggle()->text(), QStringLiteral("Full Height"));
    entry().LengthButtonPressed();
    EXPECT_EQ(entry().WidthToggle()->text(), QStringLiteral("Bars Only"));

    // The inch unit shows the inch mark; the mirror calls it "inch".
    entry().WidthPopup()->chooseTag(25103);
    EXPECT_EQ(entry().WidthPopup()->shownTitle(), QStringLiteral("\""));
    EXPECT_EQ(ds.spec & 2, 2);
    screenLoadDefaults(1);
    EXPECT_EQ(title(103), "inch");
}

// Numbers only, for every code type of the type menu, clicked as a person
// clicks it: it sets a height Generate takes (the code as one line of its
// digits, no bars), or it tells that the type has no such form and keeps the
// height; clicked again, the bars come back.  It once set 0, which Generate
// refused for every type.
TEST_F(Panes, NumbersOnlyLeavesAHeightGenerateTakesForEveryType) {
    ds.showDia = 0;
    view().selectTab(0);
    std::vector<QAction*> types;
    for (QAction* group : entry().BarcodeTypePopup()->menu()->actions()) {
        if (!group->menu()) continue;
        const int id =
            group->menu()->actions().isEmpty() ? 0 : group->menu()->actions()[0]->data().toInt() / 100;
        if (id == 151 || id == 134 || id == 236) continue;  // custom types, display, preferences
        for (QAction* a : group->menu()->actions())
            if (!a->isSeparator() && !a->menu() && a->data().toInt() != 24908)
                types.push_back(a);  // not the coupon form
    }
    ASSERT_GT(types.size(), 50u);
    // Data to try, in order: the first a type takes at its own height is used.
    std::vector<std::string> candidates = {"501234567890",  "Ab-1234xyz",  "(01)09501101530003", "BX11LT1A",
                                           "9780306406157", "PZN-1234567", "0501234567890",      "A1234B"};
    for (std::size_t n = 1; n <= 20; ++n) {
        std::string digits;
        while (digits.size() < n) digits += static_cast<char>('1' + digits.size() % 9);
        candidates.push_back(digits);
    }
    platform::Control* code = platform::controls().field(255002);
    ASSERT_NE(code, nullptr);
    // Generate, as the button does: true when a code was shown and nothing told.
    auto generates = [&] {
        const std::size_t told = prompter_.shown().size(), shown = output_.images.size();
        doOKButton();
        return prompter_.shown().size() == told && output_.images.size() == shown + 1;
    };
    auto lastTold = [&] { return prompter_.shown().empty() ? std::string() : prompter_.shown().back().text; };
    int lines = 0, kept = 0;
    std::vector<std::string> unbuilt;
    for (QAction* type : types) {
        const std::string name = type->text().toStdString();
        SCOPED_TRACE(name);
        entry().BarcodeTypePopup()->choose(type);
        bool built = false;
        for (const std::string& data : candidates) {
            code->setText(data);
            if ((built = generates())) break;
        }
        if (!built) {
            unbuilt.push_back(name);
            continue;
        }
        const double height = ds.Hei;
        const std::size_t told = prompter_.shown().size();
        QTest::mouseClick(entry().NumbersOnly(), Qt::LeftButton);
        if (prompter_.shown().size() > told) {
            ++kept;
            EXPECT_NE(lastTold().find("has no numbers-only form"), std::string::npos) << lastTold();
            EXPECT_EQ(ds.Hei, height);
            EXPECT_EQ(entry().NumbersOnly()->imageName(), QStringLiteral("Icon"));
            EXPECT_TRUE(generates()) << lastTold();
            continue;
        }
        ++lines;
        EXPECT_EQ(ds.Hei, kNumbersOnlyHeight);
        EXPECT_EQ(text(entry().HeightField()), "0.50");
        EXPECT_EQ(entry().NumbersOnly()->imageName(), QStringLiteral("Ser"));
        EXPECT_TRUE(generates()) << lastTold();
        QTest::mouseClick(entry().NumbersOnly(), Qt::LeftButton);
        EXPECT_GE(ds.Hei, 1.0);  // the type's own height again
        EXPECT_EQ(entry().NumbersOnly()->imageName(), QStringLiteral("Icon"));
        EXPECT_TRUE(generates()) << lastTold();
    }
    // Most types were tried each way (a few take only data none of the candidates is).
    EXPECT_GT(lines, 100);
    EXPECT_GT(kept, 15);
    EXPECT_LT(unbuilt.size(), types.size() / 10) << ::testing::PrintToString(unbuilt);
}

TEST_F(Panes, OptionsPaneBoxes) {
    OptionsView& o = *view().options();
    ds.insetAmount = 23, ds.cutMarks = 0;
    o.clickCuts();
    EXPECT_EQ(ds.insetAmount, 33);
    o.clickCuts();
    EXPECT_EQ(ds.insetAmount, 3);

    ds.line = 0;
    o.clickLine();
    EXPECT_DOUBLE_EQ(ds.line, 13.606302);
    EXPECT_EQ(field(255031), "13.61");
    EXPECT_EQ(field(255050), "13.61");
    o.clickLine();
    EXPECT_DOUBLE_EQ(ds.gline, 0);

    // The bearer styles exclude each other.
    QTest::mouseClick(o.TopBarCheck(), Qt::LeftButton);
    EXPECT_EQ(ds.para, 1);
    EXPECT_EQ(ds.end_bars, 1);
    QTest::mouseClick(o.ParallelCheck(), Qt::LeftButton);
    EXPECT_EQ(ds.para, 1);
    EXPECT_EQ(ds.end_bars, 0);
    EXPECT_FALSE(o.TopBarCheck()->isChecked());

    ds.Hgauge = 5;  // as a script may leave it
    o.clickHGauges();
    EXPECT_EQ(ds.Hgauge, 0);
    o.clickHGauges();
    EXPECT_EQ(ds.Hgauge, 2);
    const int positions[] = {1, 0, 2};
    for (int segment = 0; segment < 3; ++segment) {
        o.clickHPosition(segment);
        EXPECT_EQ(ds.HgaugeJ, positions[segment]);
    }
}

TEST_F(Panes, TextPaneFontsAndBoxes) {
    TextView& t = *view().text();
    ASSERT_GT(t.FontPopup()->count(), 1);
    EXPECT_EQ(t.FontPopup()->itemText(0), QStringLiteral("LudmarkAB"));
    t.FontPopup(QStringLiteral("NimbusSans-Regular"));
    EXPECT_EQ(ds.textAsFont, 1);
    EXPECT_EQ(pstrView(ds.fontBelow), "NimbusSans-Regular");
    EXPECT_TRUE(t.StyledTextCheck()->isChecked());
    t.FontPopup(QStringLiteral("ludmarkab"));
    EXPECT_EQ(ds.textAsFont, 1);
    t.FontPopup(QStringLiteral("LudmarkAB"));
    EXPECT_EQ(ds.textAsFont, 0);
    EXPECT_FALSE(t.StyledTextCheck()->isChecked());
    // The font-text box shows and flips textAsFont.
    QTest::mouseClick(t.StyledTextCheck(), Qt::LeftButton);
    EXPECT_EQ(ds.textAsFont, 1);
    EXPECT_TRUE(t.StyledTextCheck()->isChecked());

    // The automatic size at 80 % gives 8 points, and back.
    ds.Siz = 80, ds.customTeSize = 0;
    QTest::mouseClick(t.AutoSizeCheck(), Qt::LeftButton);
    EXPECT_EQ(ds.customTeSize, 8);
    EXPECT_EQ(field(255030), "8");
    EXPECT_FALSE(t.AutoSizeCheck()->isChecked());
    QTest::mouseClick(t.AutoSizeCheck(), Qt::LeftButton);
    EXPECT_EQ(ds.customTeSize, 0);
    EXPECT_EQ(field(255030), "auto");

    // The drawn-bars box only shows non_drawn.
    for (std::int32_t nonDrawn : {0, 1}) {
        ds.non_drawn = nonDrawn;
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(t.DrawnCheck(), Qt::LeftButton);
            EXPECT_EQ(t.DrawnCheck()->isChecked(), nonDrawn == 0);
            EXPECT_EQ(ds.non_drawn, nonDrawn);
        }
    }

    ds.gBaseAdjust = 1.5;
    t.BaselinePopup(QStringLiteral("-"));
    EXPECT_DOUBLE_EQ(ds.gBaseAdjust, -1.5);
    t.BaselinePopup(QStringLiteral("+"));
    EXPECT_DOUBLE_EQ(ds.gBaseAdjust, 1.5);

    ds.strip_extra = 2;
    t.CondenseSpacingCheckbox();
    EXPECT_EQ(ds.strip_extra, 0);
    EXPECT_FALSE(t.TrackCheck()->isChecked());

    ds.human = 4;
    t.ShowTextCheckbox();
    EXPECT_EQ(ds.human, 5);
    EXPECT_FALSE(t.ShowTextCheck()->isChecked());
}

TEST_F(Panes, LibraryColourNamesAndProcessColour) {
    ds.customColour = 1;
    pstrSet(ds.customCol, "PANTONE Reflex Blue C");
    ds.cyan2 = 100;
    setColourItems(0);
    EXPECT_EQ(view().lines()->ColourLabel()->text(), QStringLiteral("PANTONE Reflex Blue C"));
    EXPECT_EQ(field(255227), "100");
    // A spot colour set by no pop-up choice; the background's pop-up is not the bars'.
    EXPECT_EQ(view().lines()->ColourPopup()->shownTitle(), QStringLiteral("Library Colour"));
    EXPECT_EQ(view().colour()->ColourPopup()->shownTitle(), QStringLiteral("CMYK Colour"));
    ds.customColour = 0;
    setColourItems(0);
    EXPECT_EQ(view().lines()->ColourLabel()->text(), QStringLiteral("CMYK Colour"));
    EXPECT_EQ(view().lines()->ColourPopup()->shownTitle(), QStringLiteral("CMYK Colour"));
}

// Every caption and box title of every page fits its place, in each theme: no clipped text.
TEST_F(Panes, CaptionsAndBoxTitlesFitTheirPlaces) {
    for (const char* theme : {"Dark", "Light"}) {
        ThemeManager::sharedManager().setTheme(theme);
        for (QWidget* page : {static_cast<QWidget*>(view().entry()), static_cast<QWidget*>(view().serial()),
                              static_cast<QWidget*>(view().import()), static_cast<QWidget*>(view().options()),
                              static_cast<QWidget*>(view().colour()), static_cast<QWidget*>(view().lines()),
                              static_cast<QWidget*>(view().text())}) {
            // A box's title starts past the box; its size hint keeps 4 units spare at the end.
            for (TDWCheckBox* box : page->findChildren<TDWCheckBox*>())
                EXPECT_LE(box->sizeHint().width(), box->width() + 4)
                    << theme << " " << page->objectName().toStdString() << " " << box->text().toStdString();
            for (TDWLabel* label : page->findChildren<TDWLabel*>()) {
                if (label->wordWrap() || label->text().isEmpty()) continue;
                const int needed = label->fontMetrics().horizontalAdvance(label->text());
                EXPECT_LE(needed, label->width() - 4)  // a caption keeps two units from either side
                    << theme << " " << page->objectName().toStdString() << " " << label->text().toStdString()
                    << ": " << needed;
            }
        }
    }
}

// Every item of the type menu shows its own title on the code-type pop-up,
// also where the core gives several items one name, and keeps it while the
// core names the same type; a type the core changes to by itself shows the
// core's name again.  Named again, every type keeps its name (DUN 16, built
// as ITF, is named DUN 16 still).
TEST_F(Panes, EveryTypeMenuItemShowsItsOwnTitleOnThePopUp) {
    CodeTypePopUp* popup = entry().BarcodeTypePopup();
    int walked = 0;
    QStringList renamed;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            const int tag = a->data().toInt();
            if (a->isSeparator()) continue;
            if (a->menu()) {
                if (tag != 15100 && tag != 13400 && tag != 23600)
                    walk(a->menu());  // not Custom, Display, Preferences
                continue;
            }
            if (tag == 24908) continue;  // the coupon form is modal: its own tests choose it
            const QString title = a->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
            SCOPED_TRACE(title.toStdString());
            popup->choose(a);
            EXPECT_EQ(popup->shownTitle(), title);
            const std::string chosenName(textOf(ds.TeF));
            GetCodeActualText();  // the core names the type again, as a loaded design does
            if (textOf(ds.TeF) != chosenName) {
                renamed << title;
                EXPECT_EQ(popup->shownTitle(), QString::fromUtf8(ds.TeF));
            } else {
                EXPECT_EQ(popup->shownTitle(), title);
            }
            ++walked;
        }
    };
    walk(popup->menu());
    EXPECT_GT(walked, 150);
    EXPECT_TRUE(renamed.isEmpty()) << renamed.join(QStringLiteral(", ")).toStdString();

    // ITF-14, then the core switches to ITF without a check digit by itself
    // (a loaded design): the core's name, not the item's.
    popup->choose(delegate().menus().actionForTag(23803));
    EXPECT_EQ(popup->shownTitle(), QStringLiteral("ITF-14 (GS1 14)"));
    ds.variation1 = 0;
    ds.nCheck = 1;
    GetCodeActualText();
    EXPECT_EQ(popup->shownTitle(), QString::fromUtf8(ds.TeF));
    EXPECT_EQ(popup->shownTitle(), QStringLiteral("ITF NC"));
}

}  // namespace
}  // namespace ludmark::windows::test
