// The main window's whole flow as a user works it, over the real windows
// started the way the application starts them: a code type from the type
// menu, the data typed into the code field, Return, the preview read back,
// a new size typed, Export, then a serial run and an import run.
//
// A second flow types numbers into the size and colour fields while the
// preview is open, key by key through the keyboard focus as a person types.
//
// It runs offscreen with the other tests, and on a real X server as the smoke
// run of scripts/test.sh (QT_QPA_PLATFORM=xcb, --gtest_filter=MainFlow.*).
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMenu>
#include <QProgressBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/units.h"
#include "tests/support/cli_run.h"
#include "tests/support/files.h"
#include "tests/support/raster_scan.h"
#include "tests/support/text_marks.h"
#include "tests/windows/preview_reading.h"
#include "tests/windows/windows_fixture.h"
#include "theme/button_cell.h"
#include "theme/measurement_view.h"
#include "theme/message_windows.h"
#include "theme/qt_prompter.h"
#include "theme/text_field.h"
#include "theme/text_field_cell.h"
#include "theme/text_view.h"
#include "theme/theme_manager.h"
#include "verify/verifier_log.h"
#include "windows/app_settings.h"
#include "windows/menus.h"
#include "windows/progress_gauge.h"
#include "windows/verification_window.h"

namespace ludmark::windows::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

std::set<std::string> newFiles(const std::set<std::string>& before, const std::set<std::string>& after) {
    std::set<std::string> added;
    for (const std::string& name : after)
        if (!before.contains(name)) added.insert(name);
    return added;
}

// The actions leading from `menu` to `item`: the submenus' own actions, then the item.
bool pathTo(QMenu* menu, QAction* item, std::vector<QAction*>& path) {
    for (QAction* a : menu->actions()) {
        if (a == item) {
            path.push_back(a);
            return true;
        }
        if (a->menu()) {
            path.push_back(a);
            if (pathTo(a->menu(), item, path)) return true;
            path.pop_back();
        }
    }
    return false;
}

// A click on `opener` opens `root` (the code-type pop-up its type menu, the
// main window's menu button the main menu); the submenus that lead to `item`
// are highlighted and opened with the Right key, the item taken with Return.
// False when the menu did not open or the item was not reached.
bool chooseFromMenu(QWidget* opener, QMenu* root, QAction* item) {
    std::vector<QAction*> path;
    if (!opener || !root || !item || !pathTo(root, item, path)) return false;
    std::size_t level = 0;
    bool reached = false;
    bool finished = false;
    std::function<void()> step = [&] {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!open || !open->actions().contains(path[level])) {
            if (open) open->close();
            finished = true;
            return;
        }
        open->setActiveAction(path[level]);
        if (level + 1 < path.size()) {
            QTest::keyClick(open, Qt::Key_Right);
            ++level;
            QTimer::singleShot(0, open, step);
        } else {
            reached = true;
            QTest::keyClick(open, Qt::Key_Return);  // returns once the item's action has run
            finished = true;
        }
    };
    // A menu that never took the keys is closed, so the click returns.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        while (QWidget* open = QApplication::activePopupWidget()) open->close();
        finished = true;
    });
    watchdog.start(5000);
    QTimer::singleShot(0, opener, step);
    QTest::mouseClick(opener, Qt::LeftButton);
    // The type menu runs inside the click; the main menu opens and the click returns.
    if (!QTest::qWaitFor([&] { return finished; }, 10000)) return false;
    return reached && QApplication::activePopupWidget() == nullptr;
}

bool chooseFromTypeMenu(CodeTypePopUp* popup, QAction* item) {
    return chooseFromMenu(popup, popup->menu(), item);
}

// The centre of segment `index` of a segmented control, found as a click finds it.
QPoint segmentPoint(const TDWSegmentedControl* control, int index) {
    const int y = control->height() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < control->width(); ++x) {
        if (control->segmentAt(QPointF(x, y)) != index) continue;
        if (first < 0) first = x;
        last = x;
    }
    return QPoint((first + last) / 2, y);
}

class MainFlow : public WindowsFixture {
   protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        // Started as the application starts: reset, menus, the saved settings.
        StartUpSteps steps;
        delegate().awakeFromNib(steps);
        layout().showWindows();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout().mainWindow()));
        // The export folder, as the preferences set it.
        out_ = dataHome() / "out";
        fs::create_directories(out_);
        ds.fileDia = 3;
        copyText(ds.globFolS, out_.string() + "/");
    }

    MainView& view() { return *layout().mainWindow().mainView(); }
    // The item chosen from the main menu, opened by the menu button as a person opens it.
    bool chooseFromMainMenu(QAction* item) {
        return chooseFromMenu(layout().mainWindow().menuButton(), layout().mainWindow().mainMenu(), item);
    }
    // The action titled `title` in the main menu's column `column`.
    QAction* inColumn(std::size_t column, const QString& title) {
        QMenu* menu = delegate().menus().columnMenu(column);
        if (!menu) return nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == title) return a;
        return nullptr;
    }
    EntryView& entry() { return *view().entry(); }
    OutputWindow& output() { return layout().outputWindow(); }

    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // A click into an entry field, then the keys typed.
    void clickAndType(TDWTextScrollView* field, const QString& keys) {
        QTest::mouseClick(field->textView()->viewport(), Qt::LeftButton);
        QApplication::processEvents();  // the click selects the field's text a moment later
        QTest::keyClicks(field->textView(), keys);
    }
    void clickSegment(TDWSegmentedControl* control, int index) {
        QTest::mouseClick(control, Qt::LeftButton, {}, segmentPoint(control, index));
    }

    // The EPS file rendered by Ghostscript and read back.
    ludmark::test::Decoded readEps(const fs::path& file,
                                   ZXing::BarcodeFormat format = ZXing::BarcodeFormat::EAN13) {
        std::string errors;
        const ludmark::test::GrayImage page =
            ludmark::test::rasterizeEps(ludmark::test::slurpFile(file), 300, errors);
        if (page.width == 0) return {false, {}, {}, {}, {}, "Ghostscript drew nothing: " + errors};
        return ludmark::test::decode(onPaper(page), format);
    }

    // A click into a field as a person clicks: the window it lands in becomes
    // the active one first, as the window system makes it.
    void clickInto(TDWTextScrollView* field) {
        QWidget* window = field->window();
        if (!window->isActiveWindow()) {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        }
        QTest::mouseClick(field->textView()->viewport(), Qt::LeftButton);
    }
    // Keys as a person types them: each goes to whatever holds the keyboard
    // focus at that moment (never straight to a chosen widget), and what the
    // key sets off, the window system's answers included, is handled before
    // the next key.
    void typeThroughFocus(const QString& keys) {
        for (const QChar c : keys) {
            settle();
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << "nothing holds the keyboard before '" << c.toLatin1() << "'";
            QTest::keyClick(focus, c.toLatin1());
        }
        settle();
    }
    // Every event queued, and a round trip to the window system (a real X
    // server answers a focus change after the request), then those events.
    static void settle() {
        QApplication::processEvents();
        QGuiApplication::sync();
        QApplication::processEvents();
    }
    // EAN-13 from the type menu, its data typed into the code field and Return
    // pressed, as a person makes a code: the preview opens.
    void generateEan13WithThePreviewOpen() {
        ASSERT_TRUE(chooseFromTypeMenu(entry().BarcodeTypePopup(), delegate().menus().actionForTag(23801)));
        clickInto(entry().CodeField());
        typeThroughFocus(QStringLiteral("501234567890"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return output().isVisible(); }, 10000));
        settle();  // whatever the window system does with the new window, before the next click
    }
    // The preview once it has been built again after `before` (generously bounded).
    QImage rebuiltPreview(qint64 before) {
        const bool rebuilt = QTest::qWaitFor(
            [&] {
                const QImage now = output().OutputImageView()->image();
                return !now.isNull() && now.cacheKey() != before;
            },
            10000);
        EXPECT_TRUE(rebuilt) << "the preview was not built again";
        return output().OutputImageView()->image();
    }
    qint64 previewKey() { return output().OutputImageView()->image().cacheKey(); }
    // The data page's line after a write to path failed because a folder
    // stands there: the file and why, each whole or cut in its middle, and
    // the whole path and reason in the tool tip.
    static void expectNotWritten(TDWLabel* status, const fs::path& path) {
        EXPECT_EQ(status->toolTip().toStdString(), "Not written: " + path.string() + " (Is a directory)");
        const QStringList lines = status->text().split(QLatin1Char('\r'));
        ASSERT_EQ(lines.size(), 2) << status->text().toStdString();
        const QString name = QString::fromStdString(path.filename().string());
        const QString lead = QStringLiteral("Not written: ");
        EXPECT_TRUE(lines[0] == lead + name ||
                    (lines[0].startsWith(lead) && lines[0].contains(QChar(0x2026)) &&
                     name.startsWith(lines[0].mid(lead.size()).section(QChar(0x2026), 0, 0))))
            << lines[0].toStdString();
        EXPECT_EQ(lines[1], QStringLiteral("Is a directory"));
        const QFontMetrics metrics(status->font());
        for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), status->width());
    }

    // The item titled `title` anywhere in `menu` (the type menu's own items).
    static QAction* titledItem(QMenu* menu, const QString& title) {
        for (QAction* a : menu->actions()) {
            if (a->text() == title && !a->menu()) return a;
            if (a->menu())
                if (QAction* found = titledItem(a->menu(), title)) return found;
        }
        return nullptr;
    }
    // A field emptied with the keys a person uses, then the keys typed.
    void retype(TDWTextScrollView* field, const QString& keys) {
        clickInto(field);
        settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        for (int n = field->textView()->stringValue().size(); n > 0; --n)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        typeThroughFocus(keys);
    }
    // What the prompter showed from `from` on, the texts alone.
    std::vector<std::string> saidSince(std::size_t from) const {
        std::vector<std::string> said;
        for (std::size_t i = from; i < prompter_.shown().size(); ++i)
            said.push_back(prompter_.shown()[i].text);
        return said;
    }

    fs::path out_;
};

// What the progress window showed of a run while the run worked: the window
// system's exposures of the window, and each text and bar value painted.
class GaugeWitness : public QObject {
   public:
    explicit GaugeWitness(ProgressGauge& gauge) : gauge_(gauge) { qApp->installEventFilter(this); }
    ~GaugeWitness() override { qApp->removeEventFilter(this); }

    int exposures = 0;
    std::vector<QString> texts;  // each text line painted but the empty one, once per change
    std::vector<int> values;     // each bar value painted, once per change

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched == gauge_.windowHandle() &&
            gauge_.windowHandle()->isExposed())
            ++exposures;
        if (event->type() == QEvent::Paint) {
            if (watched == gauge_.progressAsText() && !gauge_.progressAsText()->text().isEmpty() &&
                (texts.empty() || texts.back() != gauge_.progressAsText()->text()))
                texts.push_back(gauge_.progressAsText()->text());
            if (watched == gauge_.ProgressBar() &&
                (values.empty() || values.back() != gauge_.ProgressBar()->value()))
                values.push_back(gauge_.ProgressBar()->value());
        }
        return false;
    }

   private:
    ProgressGauge& gauge_;
};

// One channel of the preview, as a scanner's light of that colour sees it.
ludmark::test::GrayImage channelOf(const QImage& image, int channel) {
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage one(rgb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb px = rgb.pixel(x, y);
            const int v = channel == 0 ? qRed(px) : channel == 1 ? qGreen(px) : qBlue(px);
            one.setPixel(x, y, qRgb(v, v, v));
        }
    return grayOf(one);
}

// The darkest pixel of the image (the bars' ink where the bars are widest).
QColor darkestPixel(const QImage& image) {
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QColor darkest = Qt::white;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = QColor::fromRgb(rgb.pixel(x, y));
            if (c.lightness() < darkest.lightness()) darkest = c;
        }
    return darkest;
}

TEST_F(MainFlow, PreviewResizeExportThenSerialAndImportRuns) {
    // EAN 13 from the type menu the pop-up opens.
    QAction* ean13 = delegate().menus().actionForTag(23801);
    ASSERT_NE(ean13, nullptr);
    ASSERT_TRUE(chooseFromTypeMenu(entry().BarcodeTypePopup(), ean13));
    EXPECT_EQ(ds.code, CodeType::kEan13);
    EXPECT_EQ(entry().BarcodeTypePopup()->shownTitle(), QStringLiteral("EAN-13"));  // the item's own title

    // The data typed, Return: the preview shows what a scanner reads.
    clickAndType(entry().CodeField(), QStringLiteral("501234567890"));
    QTest::keyClick(entry().CodeField()->textView(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(output().isVisible());
    const QImage first = output().OutputImageView()->image();
    ASSERT_FALSE(first.isNull());
    const ludmark::test::Decoded shown = ludmark::test::decode(grayOf(first), ZXing::BarcodeFormat::EAN13);
    ASSERT_TRUE(shown.ok) << shown.error;
    EXPECT_EQ(shown.text, "5012345678900");
    EXPECT_TRUE(prompter_.shown().empty());

    // 150 % typed over the width: the preview is built again, half as wide again.
    clickAndType(entry().WidthField(), QStringLiteral("150"));
    QApplication::processEvents();
    EXPECT_EQ(entry().WidthField()->stringValue(), QStringLiteral("150"));
    EXPECT_DOUBLE_EQ(ds.Siz, 150.0);
    ASSERT_TRUE(output().isVisible());
    const QImage wider = output().OutputImageView()->image();
    EXPECT_GT(wider.width(), first.width() * 1.4);
    EXPECT_TRUE(ludmark::test::decode(grayOf(wider), ZXing::BarcodeFormat::EAN13).ok);

    // Export writes the file in the export kind shown and closes the preview.
    EXPECT_EQ(entry().ExportToPopup()->shownTitle(), QStringLiteral("Mac EPS Illustrator"));
    click(output().exportcode());
    EXPECT_FALSE(output().isVisible());
    const std::set<std::string> exported = filesIn(out_);
    ASSERT_EQ(exported.size(), 1u);
    const std::string name = *exported.begin();
    EXPECT_TRUE(name.ends_with("501234567890.EPS")) << name;
    const ludmark::test::Decoded filed = readEps(out_ / name);
    ASSERT_TRUE(filed.ok) << filed.error;
    EXPECT_EQ(filed.text, "5012345678900");

    // The serial page: three codes, each exported, the preview gone at the end.
    clickSegment(view().BarcodeOptionsTabs(), 1);
    EXPECT_EQ(view().InspectorTabs()->currentWidget(), view().serial());
    SerialCodesView& serial = *view().serial();
    clickAndType(serial.PrefixField(), QStringLiteral("5012345678"));
    clickAndType(serial.StartField(), QStringLiteral("01"));
    clickAndType(serial.EndField(), QStringLiteral("03"));
    clickAndType(serial.StepField(), QStringLiteral("1"));
    clickAndType(serial.DataLengthField(), QStringLiteral("12"));
    std::set<std::string> before = filesIn(out_);
    click(serial.GenerateSerials());
    const std::set<std::string> serials = newFiles(before, filesIn(out_));
    ASSERT_EQ(serials.size(), 3u);
    const char* codes[] = {"501234567801", "501234567802", "501234567803"};
    auto it = serials.begin();
    for (const char* code : codes) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(it->ends_with(std::string(code) + ".EPS")) << *it;
        const ludmark::test::Decoded read = readEps(out_ / *it);
        EXPECT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.text.substr(0, 12), code);
        ++it;
    }
    EXPECT_FALSE(output().isVisible());

    // The import page: the file chosen by a click into its field, one code per record.
    const fs::path records = dataHome() / "records.csv";
    std::ofstream(records, std::ios::binary)
        << "501234567890,first\r\n400638133393,second\r\n978014300723,third\r\n";
    clickSegment(view().BarcodeOptionsTabs(), 2);
    EXPECT_EQ(view().InspectorTabs()->currentWidget(), view().import());
    ImportCodesView& import = *view().import();
    prompter_.answer(records.string());
    QTest::mouseClick(import.FileNameField()->textView()->viewport(), Qt::LeftButton);
    // The field names the file chosen.
    EXPECT_EQ(import.FileNameField()->stringValue(), QStringLiteral("records.csv"));
    clickAndType(import.ItemsField(), QStringLiteral("<<1>>"));
    clickAndType(import.StartAtField(), QStringLiteral("1"));
    clickAndType(import.DataLengthField(), QStringLiteral("12"));
    clickAndType(import.ItemForNameField(), QStringLiteral("2"));
    clickAndType(import.GetHowManyField(), QStringLiteral("10"));
    before = filesIn(out_);
    click(import.GenerateImport());
    EXPECT_EQ(newFiles(before, filesIn(out_)),
              (std::set<std::string>{"first.EPS", "second.EPS", "third.EPS"}));
    const ludmark::test::Decoded second = readEps(out_ / "second.EPS");
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(second.text, "4006381333931");
    EXPECT_FALSE(output().isVisible());
    // Nothing was said along the way but the question for the import file.
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].kind, platform::ScriptedPrompter::Kind::OpenPanel);

    // A spreadsheet's "Unicode text" (UTF-16LE with its mark) is read as the command line reads it.
    const fs::path unicode = dataHome() / "unicode.txt";
    std::ofstream(unicode, std::ios::binary)
        << "\xFF\xFE" + ludmark::test::utf16le("501234567891,fourth\r\n400638133394,fifth\r\n");
    prompter_.answer(unicode.string());
    QTest::mouseClick(import.FileNameField()->textView()->viewport(), Qt::LeftButton);
    EXPECT_EQ(import.FileNameField()->stringValue(), QStringLiteral("unicode.txt"));
    before = filesIn(out_);
    click(import.GenerateImport());
    EXPECT_EQ(newFiles(before, filesIn(out_)), (std::set<std::string>{"fourth.EPS", "fifth.EPS"}));
    const ludmark::test::Decoded fifth = readEps(out_ / "fifth.EPS");
    ASSERT_TRUE(fifth.ok) << fifth.error;
    EXPECT_EQ(fifth.text.substr(0, 12), "400638133394");
    ASSERT_EQ(prompter_.shown().size(), 2u);
    EXPECT_EQ(prompter_.shown()[1].kind, platform::ScriptedPrompter::Kind::OpenPanel);
}

// With Show Dialogs off, a run shows the progress window while it works, in
// front and drawn, its text or bar moving code by code; the window is gone
// when the run ends.  On a real X server the window must be mapped and
// exposed during the run, not after it.
TEST_F(MainFlow, ARunShowsItsProgressWhileItWorks) {
    ASSERT_TRUE(chooseFromTypeMenu(entry().BarcodeTypePopup(), delegate().menus().actionForTag(23801)));
    clickSegment(view().BarcodeOptionsTabs(), 1);
    SerialCodesView& serial = *view().serial();
    ASSERT_TRUE(serial.DialogsCheck()->isChecked());
    click(serial.DialogsCheck());
    ASSERT_EQ(ds.showDia, 1);
    for (const auto& [field, keys] : {std::pair{serial.PrefixField(), "501234567"},
                                      {serial.StartField(), "001"},
                                      {serial.EndField(), "040"},
                                      {serial.StepField(), "1"},
                                      {serial.DataLengthField(), "12"}}) {
        clickInto(field);
        typeThroughFocus(QString::fromLatin1(keys));
    }
    ProgressGauge& gauge = layout().gauge();
    {
        GaugeWitness witness(gauge);
        const std::set<std::string> before = filesIn(out_);
        click(serial.GenerateSerials());
        EXPECT_EQ(newFiles(before, filesIn(out_)).size(), 40u);
        EXPECT_GE(witness.exposures, 1) << "the progress window never reached the screen during the run";
        EXPECT_EQ(gauge.ProgressLabel()->text(), QStringLiteral("Making Serial codes"));
        // Drawn code by code, from the first to the last.
        ASSERT_EQ(witness.texts.size(), 40u);
        EXPECT_EQ(witness.texts.front().left(12), QStringLiteral("501234567001"));
        EXPECT_EQ(witness.texts[19].left(12), QStringLiteral("501234567020"));
        EXPECT_EQ(witness.texts.back().left(12), QStringLiteral("501234567040"));
        EXPECT_FALSE(gauge.isVisible());
    }

    // The import run moves a bar record by record.
    const fs::path records = dataHome() / "records.csv";
    std::ofstream(records, std::ios::binary)
        << "501234567890,first\r\n400638133393,second\r\n978014300723,third\r\n";
    clickSegment(view().BarcodeOptionsTabs(), 2);
    ImportCodesView& import = *view().import();
    EXPECT_FALSE(import.DialogsCheck()->isChecked());  // the pages share the setting
    prompter_.answer(records.string());
    clickInto(import.FileNameField());
    settle();
    for (const auto& [field, keys] : {std::pair{import.ItemsField(), "<<1>>"},
                                      {import.StartAtField(), "1"},
                                      {import.DataLengthField(), "12"},
                                      {import.ItemForNameField(), "2"},
                                      {import.GetHowManyField(), "10"}}) {
        clickInto(field);
        typeThroughFocus(QString::fromLatin1(keys));
    }
    GaugeWitness witness(gauge);
    click(import.GenerateImport());
    EXPECT_GE(witness.exposures, 1) << "the progress window never reached the screen during the run";
    EXPECT_EQ(gauge.ProgressLabel()->text(), QStringLiteral("Importing codes"));
    EXPECT_GE(witness.values.size(), 3u);
    EXPECT_TRUE(std::is_sorted(witness.values.begin(), witness.values.end()));
    EXPECT_FALSE(gauge.isVisible());
}

// The import page as a person first fills it: Items typed as a bare field
// number, a file whose records the code type refuses in part.  Each refused
// record is told by its file and line, the encoder's refusals too, then one
// count; the rest are made.  Items emptied is asked for with its form.
TEST_F(MainFlow, AnImportTellsTheLineOfEachRecordItRefusesAndItsCount) {
    ASSERT_TRUE(chooseFromTypeMenu(entry().BarcodeTypePopup(), delegate().menus().actionForTag(23801)));
    const fs::path records = dataHome() / "codes8.csv";
    std::ofstream(records, std::ios::binary)
        << "501234567890,first\n400638133393,second\n5012345678901,third\n12,fourth\n,fifth\n"
           "978014300723,sixth\n";
    clickSegment(view().BarcodeOptionsTabs(), 2);
    ASSERT_EQ(view().InspectorTabs()->currentWidget(), view().import());
    ImportCodesView& import = *view().import();
    EXPECT_TRUE(import.ItemsField()->toolTip().contains(QStringLiteral("<<1>>")));
    prompter_.answer(records.string());
    clickInto(import.FileNameField());
    settle();
    EXPECT_EQ(import.FileNameField()->stringValue(), QStringLiteral("codes8.csv"));
    const std::pair<TDWTextScrollView*, const char*> typed[] = {
        {import.ItemsField(), "1"},       {import.StartAtField(), "1"},     {import.DataLengthField(), "12"},
        {import.ItemForNameField(), "2"}, {import.GetHowManyField(), "10"},
    };
    for (const auto& [field, keys] : typed) {
        clickInto(field);
        typeThroughFocus(QString::fromLatin1(keys));
        EXPECT_EQ(field->stringValue(), QString::fromLatin1(keys));
    }
    const std::size_t asked = prompter_.shown().size();
    std::set<std::string> before = filesIn(out_);
    click(import.GenerateImport());
    EXPECT_EQ(newFiles(before, filesIn(out_)),
              (std::set<std::string>{"first.EPS", "second.EPS", "sixth.EPS"}));
    const ludmark::test::Decoded sixth = readEps(out_ / "sixth.EPS");
    ASSERT_TRUE(sixth.ok) << sixth.error;
    EXPECT_EQ(sixth.text, "9780143007234");
    std::vector<std::string> told;
    for (std::size_t i = asked; i < prompter_.shown().size(); ++i) told.push_back(prompter_.shown()[i].text);
    EXPECT_EQ(told,
              (std::vector<std::string>{
                  "codes8.csv line 3: The check digit of the EAN-UCC 13 code 5012345678901 is wrong: it "
                  "should be 0.",
                  "codes8.csv line 4: EAN-UCC 13 takes 12 digits, or 13 with the check digit, not 2.",
                  "codes8.csv line 5: Field 1, the code data, is empty.",
                  "codes8.csv: 3 codes made, 3 records refused.",
              }));

    // Items emptied: Generate asks for it, showing the form it takes, and makes nothing.
    settle();  // what the run's end set off in the window system, before the next click
    clickInto(import.ItemsField());
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_Backspace}) {
        settle();
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    settle();
    ASSERT_EQ(import.ItemsField()->stringValue(), QString());
    const std::size_t shown = prompter_.shown().size();
    before = filesIn(out_);
    click(import.GenerateImport());
    EXPECT_EQ(filesIn(out_), before);
    ASSERT_EQ(prompter_.shown().size(), shown + 1);
    EXPECT_EQ(prompter_.shown().back().text,
              "Please set Items to a template such as <<1>> (field 1 of each record).");
}

// With Show Dialogs unticked, Return in the code field writes the file at
// once, with no preview and no message: into the folder the preferences
// name, else into the folder asked for at the first such export (asked
// once), replacing a file of the same name.  The data page says under Show
// Dialogs which file it wrote and where (the whole path in its tool tip),
// each line within the page; a file that cannot be written is told and the
// line says nothing.  Export from the preview says so too.
TEST_F(MainFlow, WithShowDialogsOffReturnWritesAtOnceAndSaysWhere) {
    ASSERT_TRUE(chooseFromTypeMenu(entry().BarcodeTypePopup(), delegate().menus().actionForTag(23801)));
    ASSERT_TRUE(entry().DialogsCheck()->isChecked());
    click(entry().DialogsCheck());
    ASSERT_EQ(ds.showDia, 1);
    clickInto(entry().CodeField());
    typeThroughFocus(QStringLiteral("501234567890"));
    const fs::path asked = dataHome() / "asked";
    fs::create_directories(asked);
    TDWLabel* status = entry().StatusLine();
    std::string name;  // the file's name, once written
    struct Row {
        int line;
        const char* what;
        std::function<void()> before;
        fs::path folder;
        bool panel;    // the folder is asked for
        bool written;  // else: told and not written
    } rows[] = {
        {__LINE__, "the folder the preferences name", [] {}, out_, false, true},
        {__LINE__, "the same again: the file replaced", [] {}, out_, false, true},
        {__LINE__, "no folder named: asked once",
         [&] {
             ds.fileDia = 0;
             ds.gfoldername[0] = 0;
             prompter_.answer(asked.string());
         },
         asked, true, true},
        {__LINE__, "again: not asked", [] {}, asked, false, true},
        {__LINE__, "a folder standing at the file's name",
         [&] {
             fs::remove(asked / name);
             fs::create_directories(asked / name / "in");
         },
         asked, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "line " << r.line << ": " << r.what);
        r.before();
        const std::size_t told = prompter_.shown().size();
        const std::set<std::string> before = filesIn(r.folder);
        struct stat old = {};
        const bool existed = !name.empty() && ::stat((r.folder / name).c_str(), &old) == 0;
        clickInto(entry().CodeField());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        EXPECT_FALSE(output().isVisible());
        const std::size_t panels = r.panel ? 1 : 0;
        if (!r.written) {
            ASSERT_EQ(prompter_.shown().size(), told + 1);
            EXPECT_EQ(prompter_.shown().back().text,
                      "Error creating file: " + (r.folder / name).string() + " (Is a directory)");
            ASSERT_NO_FATAL_FAILURE(expectNotWritten(status, fs::absolute(r.folder / name)));
            continue;
        }
        EXPECT_EQ(prompter_.shown().size(), told + panels);  // no message, the folder asked at most once
        const std::set<std::string> added = newFiles(before, filesIn(r.folder));
        if (name.empty()) {
            ASSERT_EQ(added.size(), 1u);
            name = *added.begin();
        }
        EXPECT_TRUE(added.empty() || added == std::set<std::string>{name});
        EXPECT_EQ(filesIn(r.folder).count(name), 1u);
        struct stat now = {};
        ASSERT_EQ(::stat((r.folder / name).c_str(), &now), 0);
        if (existed) {
            EXPECT_NE(now.st_ino, old.st_ino) << "not written anew";
        }
        const ludmark::test::Decoded read = readEps(r.folder / name);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.text, "5012345678900");
        // Two lines: the file, then its folder, each whole within the page
        // unless cut in its middle; the tool tip holds the whole path.
        EXPECT_EQ(status->toolTip().toStdString(), fs::absolute(r.folder / name).string());
        const QStringList lines = status->text().split(QLatin1Char('\r'));
        ASSERT_EQ(lines.size(), 2) << status->text().toStdString();
        QString folder = QString::fromStdString(fs::absolute(r.folder).string());
        if (folder.startsWith(QDir::homePath() + QLatin1Char('/')))
            folder = QStringLiteral("~") + folder.mid(QDir::homePath().size());
        // lead and whole, or lead and whole's two ends about an ellipsis.
        const auto shows = [](const QString& line, const QString& lead, const QString& whole) {
            if (line == lead + whole) return true;
            const qsizetype cut = line.indexOf(QChar(0x2026));
            if (!line.startsWith(lead) || cut < 0) return false;
            const QString head = line.mid(lead.size(), cut - lead.size()), tail = line.mid(cut + 1);
            return head.size() + tail.size() < whole.size() && whole.startsWith(head) && whole.endsWith(tail);
        };
        EXPECT_TRUE(shows(lines[0], QStringLiteral("Wrote "), QString::fromStdString(name)))
            << lines[0].toStdString();
        EXPECT_TRUE(shows(lines[1], QStringLiteral("in "), folder)) << lines[1].toStdString();
        const QFontMetrics metrics(status->font());
        for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), status->width());
    }

    // Show Dialogs ticked: Return shows the preview, and its Export says
    // where it wrote, or that it did not write, by the same rule.
    fs::remove_all(asked / name);
    click(entry().DialogsCheck());
    ASSERT_EQ(ds.showDia, 0);
    ds.fileDia = 3;
    clickInto(entry().CodeField());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return output().isVisible(); }, 10000));
    settle();
    ASSERT_NO_FATAL_FAILURE(expectNotWritten(status, fs::absolute(asked / name)));  // the last write's
    click(output().exportcode());
    settle();
    EXPECT_EQ(status->toolTip().toStdString(), fs::absolute(out_ / name).string());
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Wrote "))) << status->text().toStdString();
    fs::remove(out_ / name);
    fs::create_directories(out_ / name / "in");
    const std::size_t told = prompter_.shown().size();
    click(output().exportcode());
    settle();
    ASSERT_EQ(prompter_.shown().size(), told + 1);
    ASSERT_NO_FATAL_FAILURE(expectNotWritten(status, fs::absolute(out_ / name)));
    // Written again: the line says so again.
    fs::remove_all(out_ / name);
    click(output().exportcode());
    settle();
    EXPECT_EQ(status->toolTip().toStdString(), fs::absolute(out_ / name).string());
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Wrote "))) << status->text().toStdString();
}

// A serial or an import run whose files cannot all be written counts the
// codes it made by the files written, and says how many were not: each
// told after the files that were ("Error creating file: ..."), then one
// count.  A folder stands at the name of one code of each run.
TEST_F(MainFlow, ARunCountsTheCodesMadeByTheFilesItWrote) {
    ASSERT_TRUE(chooseFromTypeMenu(entry().BarcodeTypePopup(), delegate().menus().actionForTag(23801)));
    clickSegment(view().BarcodeOptionsTabs(), 1);
    SerialCodesView& serial = *view().serial();
    click(serial.DialogsCheck());
    ASSERT_EQ(ds.showDia, 1);
    for (const auto& [field, keys] : {std::pair{serial.PrefixField(), "501234567"},
                                      {serial.StartField(), "001"},
                                      {serial.EndField(), "004"},
                                      {serial.StepField(), "1"},
                                      {serial.DataLengthField(), "12"}}) {
        clickInto(field);
        typeThroughFocus(QString::fromLatin1(keys));
    }
    // The run's names, then the run again with a folder at its second.
    click(serial.GenerateSerials());
    settle();
    const std::set<std::string> names = filesIn(out_);
    ASSERT_EQ(names.size(), 4u);
    const std::string taken = *std::next(names.begin());
    for (const std::string& n : names) fs::remove(out_ / n);
    fs::create_directories(out_ / taken);
    std::size_t told = prompter_.shown().size();
    click(serial.GenerateSerials());
    settle();
    EXPECT_EQ(filesIn(out_).size(), 4u);  // three files and the folder
    std::vector<std::string> said;
    for (std::size_t i = told; i < prompter_.shown().size(); ++i) said.push_back(prompter_.shown()[i].text);
    EXPECT_EQ(said, (std::vector<std::string>{
                        "Error creating file: " + (out_ / taken).string() + " (Is a directory)",
                        "The serial run: 3 codes made, 1 not written."}));

    // Show Dialogs ticked and no folder preferred: a save panel for each
    // code; the second cancelled, the third given a folder that is not
    // there.  The count names the two files written.
    click(serial.DialogsCheck());
    ASSERT_EQ(ds.showDia, 0);
    ds.fileDia = 0;
    const fs::path asked = dataHome() / "asked";
    fs::create_directories(asked);
    prompter_.answer((asked / "one.EPS").string());
    prompter_.cancel();
    prompter_.answer((asked / "missing" / "three.EPS").string());
    prompter_.answer((asked / "four.EPS").string());
    told = prompter_.shown().size();
    click(serial.GenerateSerials());
    settle();
    EXPECT_EQ(prompter_.repliesLeft(), 0u);
    EXPECT_EQ(filesIn(asked), (std::set<std::string>{"four.EPS", "one.EPS"}));
    said.clear();
    for (std::size_t i = told; i < prompter_.shown().size(); ++i)
        if (prompter_.shown()[i].kind == platform::ScriptedPrompter::Kind::Message)
            said.push_back(prompter_.shown()[i].text);
    EXPECT_EQ(said,
              (std::vector<std::string>{"Error creating file: " + (asked / "missing" / "three.EPS").string() +
                                            " (No such file or directory)",
                                        "The serial run: 2 codes made, 1 not written, 1 cancelled."}));
    click(serial.DialogsCheck());
    ASSERT_EQ(ds.showDia, 1);
    ds.fileDia = 3;

    const fs::path records = dataHome() / "sum.csv";
    std::ofstream(records, std::ios::binary)
        << "501234567890,first\n400638133393,second\n5012345678901,third\n978014300723,fourth\n";
    fs::create_directories(out_ / "second.EPS");
    clickSegment(view().BarcodeOptionsTabs(), 2);
    ImportCodesView& import = *view().import();
    prompter_.answer(records.string());
    clickInto(import.FileNameField());
    settle();
    for (const auto& [field, keys] : {std::pair{import.ItemsField(), "<<1>>"},
                                      {import.StartAtField(), "1"},
                                      {import.DataLengthField(), "12"},
                                      {import.ItemForNameField(), "2"},
                                      {import.GetHowManyField(), "10"}}) {
        clickInto(field);
        typeThroughFocus(QString::fromLatin1(keys));
    }
    told = prompter_.shown().size();
    const std::set<std::string> before = filesIn(out_);
    click(import.GenerateImport());
    settle();
    EXPECT_EQ(newFiles(before, filesIn(out_)), (std::set<std::string>{"first.EPS", "fourth.EPS"}));
    said.clear();
    for (std::size_t i = told; i < prompter_.shown().size(); ++i) said.push_back(prompter_.shown()[i].text);
    EXPECT_EQ(said,
              (std::vector<std::string>{
                  "sum.csv line 3: The check digit of the EAN-UCC 13 code 5012345678901 is wrong: it should "
                  "be 0.",
                  "Error creating file: " + (out_ / "second.EPS").string() + " (Is a directory)",
                  "sum.csv: 2 codes made, 1 not written, 1 record refused."}));
}

// With the preview open, numbers typed key by key into Full Width, Height and
// Cyan arrive whole: the preview is rebuilt after every key and never takes
// the keyboard from the field.
TEST_F(MainFlow, NumbersTypedWithThePreviewOpenArriveWhole) {
    ASSERT_NO_FATAL_FAILURE(generateEan13WithThePreviewOpen());
    QImage preview = output().OutputImageView()->image();
    ASSERT_FALSE(preview.isNull());
    const int firstWidth = preview.width();
    const int firstHeight = preview.height();

    // Full Width 300 %: every digit lands, the preview is three times as wide and reads.
    qint64 before = previewKey();
    clickInto(entry().WidthField());
    typeThroughFocus(QStringLiteral("300"));
    EXPECT_EQ(QApplication::focusWidget(), entry().WidthField()->textView());
    EXPECT_EQ(entry().WidthField()->stringValue(), QStringLiteral("300"));
    EXPECT_DOUBLE_EQ(ds.Siz, 300.0);
    preview = rebuiltPreview(before);
    ASSERT_TRUE(output().isVisible());
    EXPECT_GT(preview.width(), firstWidth * 2.8);
    ludmark::test::Decoded read = ludmark::test::decode(grayOf(preview), ZXing::BarcodeFormat::EAN13);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text, "5012345678900");

    // Height 55 mm, two keys.
    before = previewKey();
    const int wideHeight = preview.height();
    clickInto(entry().HeightField());
    typeThroughFocus(QStringLiteral("55"));
    EXPECT_EQ(QApplication::focusWidget(), entry().HeightField()->textView());
    EXPECT_EQ(entry().HeightField()->stringValue(), QStringLiteral("55"));
    EXPECT_DOUBLE_EQ(ds.Hei, 55.0);
    preview = rebuiltPreview(before);
    EXPECT_NE(preview.height(), wideHeight);
    EXPECT_NE(preview.height(), firstHeight);
    read = ludmark::test::decode(grayOf(preview), ZXing::BarcodeFormat::EAN13);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text, "5012345678900");

    // The bars' ink: Cyan 100 %, then Black 0 %, on the barcode colour page.
    QTest::mouseClick(view().MainTabsSegmentedControl(), Qt::LeftButton, {},
                      segmentPoint(view().MainTabsSegmentedControl(), 3));
    ASSERT_EQ(view().MainTabs()->currentWidget(), view().lines());
    LinesView& lines = *view().lines();
    clickInto(lines.CyanField());
    typeThroughFocus(QStringLiteral("100"));
    EXPECT_EQ(QApplication::focusWidget(), lines.CyanField()->textView());
    EXPECT_EQ(lines.CyanField()->stringValue(), QStringLiteral("100"));
    EXPECT_EQ(ds.cyan2, 100);
    before = previewKey();
    clickInto(lines.BlackField());
    typeThroughFocus(QStringLiteral("0"));
    EXPECT_EQ(lines.BlackField()->stringValue(), QStringLiteral("0"));
    preview = rebuiltPreview(before);
    ASSERT_TRUE(output().isVisible());
    // Cyan bars: no red, full green and blue; a red-light scanner reads them.
    const QColor ink = darkestPixel(preview);
    EXPECT_LT(ink.red(), 60) << ink.name().toStdString();
    EXPECT_GT(ink.green(), 150) << ink.name().toStdString();
    EXPECT_GT(ink.blue(), 200) << ink.name().toStdString();
    read = ludmark::test::decode(channelOf(preview, 0), ZXing::BarcodeFormat::EAN13);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text, "5012345678900");
    EXPECT_TRUE(prompter_.shown().empty())
        << prompter_.shown().front().title << " / " << prompter_.shown().front().text;
}

// A change the build refuses, made with the preview open as a person makes
// it: a number typed key by key says nothing while it is typed (a half-typed
// value is no value), and is told as Generate tells it once the field is
// left; the preview, which showed an earlier design, closes, and nothing is
// exported.  Typed and not left, Export tells it and writes nothing.  Each
// design shown in the preview again is the one Export writes.
TEST_F(MainFlow, AChangeTheBuildRefusesIsToldAndNeverExported) {
    ASSERT_NO_FATAL_FAILURE(generateEan13WithThePreviewOpen());
    const auto tab = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    };
    const auto told = [&](std::size_t i) {
        return i < prompter_.shown().size() ? prompter_.shown()[i].text : std::string();
    };

    // Opts: Cut Marks, Box, Line Width 1.5.
    clickSegment(view().MainTabsSegmentedControl(), 1);
    ASSERT_EQ(view().MainTabs()->currentWidget(), view().options());
    OptionsView& options = *view().options();
    click(options.CutsCheck());
    click(options.DrawLineCheck());
    clickInto(options.WidthField());
    typeThroughFocus(QStringLiteral("1.5"));
    tab();
    EXPECT_DOUBLE_EQ(ds.line, 1.5);
    ASSERT_TRUE(output().isVisible());
    ASSERT_TRUE(prompter_.shown().empty()) << told(0);

    // Text: Auto off (10 points), Size 14, Tab.
    clickSegment(view().MainTabsSegmentedControl(), 4);
    ASSERT_EQ(view().MainTabs()->currentWidget(), view().text());
    TextView& text = *view().text();
    click(text.AutoSizeCheck());
    EXPECT_EQ(ds.customTeSize, 10);
    ASSERT_TRUE(prompter_.shown().empty()) << told(0);
    clickInto(text.SizeField());
    typeThroughFocus(QStringLiteral("14"));
    EXPECT_EQ(ds.customTeSize, 14);
    EXPECT_TRUE(prompter_.shown().empty()) << told(0);  // still being typed
    EXPECT_TRUE(output().isVisible());
    tab();
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_NE(told(0).find("so the text size can be at most 11 points"), std::string::npos) << told(0);
    EXPECT_FALSE(output().isVisible());
    EXPECT_TRUE(filesIn(out_).empty());

    // Generate says the same, and shows and writes nothing.
    const auto generateFromTheDataPage = [&] {
        clickSegment(view().MainTabsSegmentedControl(), 0);
        ASSERT_EQ(ds.background, 0);  // the Barcode Data page
        click(entry().GenerateButton());
        settle();
    };
    ASSERT_NO_FATAL_FAILURE(generateFromTheDataPage());
    ASSERT_EQ(prompter_.shown().size(), 2u);
    EXPECT_EQ(told(1), told(0));
    EXPECT_FALSE(output().isVisible());
    EXPECT_TRUE(filesIn(out_).empty());

    // 11 points is taken: Return in the field finishes it without a word, and
    // Generate shows the preview again.
    clickSegment(view().MainTabsSegmentedControl(), 4);
    clickInto(text.SizeField());
    typeThroughFocus(QStringLiteral("11"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(prompter_.shown().size(), 2u) << told(2);
    ASSERT_NO_FATAL_FAILURE(generateFromTheDataPage());
    ASSERT_TRUE(QTest::qWaitFor([&] { return output().isVisible(); }, 10000));
    settle();
    EXPECT_EQ(prompter_.shown().size(), 2u) << told(2);

    // Without the box and the cut marks 12 points is one too many at 100 %
    // (its digits, each under its modules, would touch).  Typed and Export
    // clicked before the field is left: told, nothing written.
    clickSegment(view().MainTabsSegmentedControl(), 4);
    clickInto(text.SizeField());
    typeThroughFocus(QStringLiteral("9"));
    tab();
    clickSegment(view().MainTabsSegmentedControl(), 1);
    click(options.DrawLineCheck());
    click(options.CutsCheck());
    EXPECT_EQ(ds.line, 0.0);
    EXPECT_EQ(ds.cutMarks, 0);
    ASSERT_TRUE(output().isVisible());
    EXPECT_EQ(prompter_.shown().size(), 2u) << told(2);
    clickSegment(view().MainTabsSegmentedControl(), 4);
    clickInto(text.SizeField());
    typeThroughFocus(QStringLiteral("12"));
    EXPECT_EQ(prompter_.shown().size(), 2u) << told(2);
    click(output().exportcode());
    settle();
    ASSERT_EQ(prompter_.shown().size(), 3u);
    EXPECT_NE(told(2).find("so the text size can be at most 11 points"), std::string::npos) << told(2);
    EXPECT_FALSE(output().isVisible());
    EXPECT_TRUE(filesIn(out_).empty());

    // 11 points, Generate, Export: the file is the design the preview showed.
    clickSegment(view().MainTabsSegmentedControl(), 4);
    clickInto(text.SizeField());
    typeThroughFocus(QStringLiteral("11"));
    tab();
    ASSERT_NO_FATAL_FAILURE(generateFromTheDataPage());
    ASSERT_TRUE(QTest::qWaitFor([&] { return output().isVisible(); }, 10000));
    settle();
    const QImage shown = output().OutputImageView()->image();
    click(output().exportcode());
    settle();
    EXPECT_EQ(prompter_.shown().size(), 3u) << told(3);
    const std::set<std::string> exported = filesIn(out_);
    ASSERT_EQ(exported.size(), 1u);
    const ludmark::test::Decoded filed = readEps(out_ / *exported.begin());
    ASSERT_TRUE(filed.ok) << filed.error;
    EXPECT_EQ(filed.text, "5012345678900");
    EXPECT_TRUE(ludmark::test::decode(grayOf(shown), ZXing::BarcodeFormat::EAN13).ok);
}

// The Text page as the issue set it: a box, DejaVu Sans Mono Bold, Bold, a
// size of 14.  Its digits, kept each under its modules, would touch one
// another: Generate tells it, naming the largest size at which they stand
// clear, and writes nothing; that size typed, the export's text stands on no
// mark and no two of its glyphs share a pixel.
TEST_F(MainFlow, ATextSizeSetOnTheTextPageIsCheckedInItsFont) {
    ASSERT_NO_FATAL_FAILURE(generateEan13WithThePreviewOpen());
    const auto tab = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    };
    const auto told = [&](std::size_t i) {
        return i < prompter_.shown().size() ? prompter_.shown()[i].text : std::string();
    };
    const auto generateFromTheDataPage = [&] {
        clickSegment(view().MainTabsSegmentedControl(), 0);
        ASSERT_EQ(ds.background, 0);
        click(entry().GenerateButton());
        settle();
    };

    // Opts: Box.
    clickSegment(view().MainTabsSegmentedControl(), 1);
    ASSERT_EQ(view().MainTabs()->currentWidget(), view().options());
    click(view().options()->DrawLineCheck());
    ASSERT_NE(ds.line, 0.0);

    // Text: the font picked from its list, Bold, Auto off, Size 14.
    clickSegment(view().MainTabsSegmentedControl(), 4);
    ASSERT_EQ(view().MainTabs()->currentWidget(), view().text());
    TextView& text = *view().text();
    PanePopUp* fonts = text.FontPopup();
    const int mono = fonts->findText(QStringLiteral("DejaVuSansMono-Bold"));
    ASSERT_GE(mono, 0) << "DejaVu Sans Mono Bold is not installed";
    click(fonts);
    settle();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the list did not open";
    const auto press = [&](Qt::Key key) {
        QWidget* open = QApplication::activePopupWidget();
        ASSERT_NE(open, nullptr);
        QTest::keyClick(open->focusWidget() ? open->focusWidget() : open, key);
        settle();
    };
    press(Qt::Key_Home);
    for (int i = 0; i < mono; ++i) press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_EQ(std::string(pstrView(ds.fontBelow)), "DejaVuSansMono-Bold");
    click(text.BoldCheck());
    EXPECT_EQ(ds.TEface & 1, 1);
    click(text.AutoSizeCheck());
    clickInto(text.SizeField());
    typeThroughFocus(QStringLiteral("14"));
    tab();
    ASSERT_EQ(ds.customTeSize, 14);
    ASSERT_EQ(prompter_.shown().size(), 1u);
    const std::string refusal = told(0);
    EXPECT_TRUE(
        refusal.starts_with("The text does not stand clear at a text size of 14 points in "
                            "DejaVuSansMono-Bold: its characters would touch one another, so the text "
                            "size can be at most "))
        << refusal;
    EXPECT_FALSE(output().isVisible());

    // Generate says the same, and shows and writes nothing.
    ASSERT_NO_FATAL_FAILURE(generateFromTheDataPage());
    ASSERT_EQ(prompter_.shown().size(), 2u);
    EXPECT_EQ(told(1), refusal);
    EXPECT_FALSE(output().isVisible());
    EXPECT_TRUE(filesIn(out_).empty());

    // The size it names, typed and Return: Generate shows the preview, and
    // Export writes it (as PDF, the preferences' kind) with its text clear.
    const std::size_t at = refusal.find("can be at most ");
    ASSERT_NE(at, std::string::npos);
    const int named = std::atoi(refusal.c_str() + at + std::strlen("can be at most "));
    ASSERT_GT(named, 0);
    ASSERT_LT(named, 14);
    clickSegment(view().MainTabsSegmentedControl(), 4);
    clickInto(text.SizeField());
    typeThroughFocus(QString::number(named));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(ds.customTeSize, named);
    EXPECT_EQ(prompter_.shown().size(), 2u) << told(2);
    ASSERT_NO_FATAL_FAILURE(generateFromTheDataPage());
    ASSERT_TRUE(QTest::qWaitFor([&] { return output().isVisible(); }, 10000)) << told(2);
    settle();
    ds.ill = VectorDialect::kPdf;
    click(output().exportcode());
    settle();
    EXPECT_EQ(prompter_.shown().size(), 2u) << told(2);
    const std::set<std::string> exported = filesIn(out_);
    ASSERT_EQ(exported.size(), 1u);
    const fs::path file = out_ / *exported.begin();
    const fs::path work = dataHome() / "split";
    fs::create_directories(work);
    const std::optional<ludmark::test::TextOnMarks> marks = ludmark::test::textOnMarks(file, work);
    ASSERT_TRUE(marks) << file;
    EXPECT_GT(marks->text, 500);
    EXPECT_EQ(marks->onMarks, 0) << marks->onMarks << " of " << marks->text << " text pixels on marks";
    const std::optional<ludmark::test::GlyphsApart> glyphs = ludmark::test::glyphsApart(file, work);
    ASSERT_TRUE(glyphs) << file;
    EXPECT_GE(glyphs->glyphs, 13);
    EXPECT_EQ(glyphs->shared, 0) << glyphs->shared << " pixels inked by two glyphs";
}

// The display options (menu 134) sit in the type menu's "Display" submenu:
// chosen from the code-type pop-up with the preview open, the measurements go
// and come back, and the custom code type is asked for by name.
TEST_F(MainFlow, TheDisplayOptionsAreOnTheTypeMenu) {
    ASSERT_NO_FATAL_FAILURE(generateEan13WithThePreviewOpen());
    ASSERT_EQ(ds.showSpecs, 1);
    const int measured = output().OutputImageView()->x();
    EXPECT_GT(measured, 0);  // room for the height measure beside the image

    QAction* measurements = delegate().menus().actionForTag(13406);
    ASSERT_NE(measurements, nullptr);
    ASSERT_TRUE(chooseFromTypeMenu(entry().BarcodeTypePopup(), measurements));
    EXPECT_EQ(ds.showSpecs, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return output().OutputImageView()->x() == 0; }, 10000));
    ASSERT_TRUE(chooseFromTypeMenu(entry().BarcodeTypePopup(), measurements));
    EXPECT_EQ(ds.showSpecs, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return output().OutputImageView()->x() == measured; }, 10000));

    QAction* save = delegate().menus().actionForTag(13409);
    ASSERT_NE(save, nullptr);
    prompter_.cancel();
    ASSERT_TRUE(chooseFromTypeMenu(entry().BarcodeTypePopup(), save));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompter_.shown().empty(); }, 10000));
    EXPECT_EQ(prompter_.shown().back().kind, platform::ScriptedPrompter::Kind::Question);
    EXPECT_EQ(prompter_.shown().back().title, "Name this custom code type");
}

// The window's own picture over the image view, against the image view
// drawn alone: the same pixels when nothing else is drawn over the symbol.
bool nothingOverThePicture(QWidget& window, QWidget& picture) {
    const QImage whole = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage alone = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return whole.copy(QRect(picture.mapTo(&window, QPoint(0, 0)), picture.size())) == alone;
}

// The measurements hidden from the main menu (Barcodes, Display) as a person
// hides them: they go at once, with no Generate, and the width dimension is
// not drawn across the bars; shown again, they come back beside the picture.
TEST_F(MainFlow, HiddenMeasurementsGoAtOnceAndNeverCoverTheBars) {
    ASSERT_NO_FATAL_FAILURE(generateEan13WithThePreviewOpen());
    QAction* measurements = delegate().menus().actionForTag(13406);
    ASSERT_NE(measurements, nullptr);
    const std::vector<TDWMeasurementView*> dimensions = {output().topmeas(), output().leftmeas(),
                                                         output().rightmeas()};
    auto shown = [&] {
        int n = 0;
        for (TDWMeasurementView* m : dimensions) n += m->isVisible() ? 1 : 0;
        return n;
    };
    ClickImage& picture = *output().OutputImageView();
    EXPECT_EQ(shown(), 3);
    EXPECT_TRUE(nothingOverThePicture(output(), picture));

    ASSERT_TRUE(chooseFromMainMenu(measurements));
    settle();
    EXPECT_EQ(ds.showSpecs, 0);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(picture.x(), 0);
    EXPECT_TRUE(nothingOverThePicture(output(), picture));
    EXPECT_TRUE(ludmark::test::decode(grayOf(picture.image()), ZXing::BarcodeFormat::EAN13).ok);

    ASSERT_TRUE(chooseFromMainMenu(measurements));
    settle();
    EXPECT_EQ(ds.showSpecs, 1);
    EXPECT_EQ(shown(), 3);
    EXPECT_GT(picture.x(), 0);
    for (TDWMeasurementView* m : dimensions) EXPECT_FALSE(m->geometry().intersects(picture.geometry()));
    EXPECT_TRUE(nothingOverThePicture(output(), picture));
}

// Numbers only, clicked with the preview open, then Return typed in the code
// field: the code is made as one line of its digits with nothing told, and
// the preview's dimensions are the exported file's; clicked again, the bars
// come back and read.
TEST_F(MainFlow, NumbersOnlyMakesALineOfDigitsThatGenerateTakes) {
    ASSERT_NO_FATAL_FAILURE(generateEan13WithThePreviewOpen());
    click(entry().NumbersOnly());
    settle();
    EXPECT_EQ(entry().HeightField()->stringValue(), QStringLiteral("0.50"));
    clickInto(entry().CodeField());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(prompter_.shown().empty()) << prompter_.shown().back().text;
    ASSERT_TRUE(output().isVisible());
    EXPECT_FALSE(output().rightmeas()->isVisible());  // no bars, no bar height
    const QString width = output().topmeas()->Text();
    const std::set<std::string> before = filesIn(out_);
    click(output().exportcode());
    const std::set<std::string> added = newFiles(before, filesIn(out_));
    ASSERT_EQ(added.size(), 1u);
    const std::string eps = ludmark::test::slurpFile(out_ / *added.begin());
    const std::size_t box = eps.find("%%BoundingBox: 0 0 ");
    ASSERT_NE(box, std::string::npos);
    double pageWidth = 0;
    ASSERT_TRUE(
        parseDouble(std::string_view(eps).substr(box + 19, eps.find(' ', box + 19) - box - 19), pageWidth));
    EXPECT_EQ(width, QString::number(pageWidth / kPointsPerMm, 'f', 1) + QStringLiteral("mm"));

    click(entry().NumbersOnly());
    settle();
    EXPECT_EQ(entry().HeightField()->stringValue(), QStringLiteral("26.26"));
    clickInto(entry().CodeField());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(output().isVisible());
    const ludmark::test::Decoded read =
        ludmark::test::decode(grayOf(output().OutputImageView()->image()), ZXing::BarcodeFormat::EAN13);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text, "5012345678900");
}

// The text font chosen from its list as a person chooses it, with the keys:
// the open list holds every name whole, and the longest name, cut on the
// pop-up, shows whole in its tool tip.
TEST_F(MainFlow, EveryFontNameReadsWholeInTheListAndTheToolTip) {
    clickSegment(view().MainTabsSegmentedControl(), 4);
    ASSERT_EQ(view().MainTabs()->currentWidget(), view().text());
    PanePopUp* fonts = view().text()->FontPopup();
    ASSERT_GT(fonts->count(), 1);
    int longest = 0;
    for (int i = 0; i < fonts->count(); ++i)
        if (fonts->itemText(i).size() > fonts->itemText(longest).size()) longest = i;
    const QString name = fonts->itemText(longest);

    click(fonts);
    settle();
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr) << "the list did not open";
    const QFontMetrics metrics(fonts->view()->font());
    for (int i = 0; i < fonts->count(); ++i) {
        SCOPED_TRACE(fonts->itemText(i).toStdString());
        EXPECT_GE(fonts->view()->viewport()->width(), metrics.horizontalAdvance(fonts->itemText(i)));
        EXPECT_EQ(fonts->itemData(i, Qt::ToolTipRole).toString(), fonts->itemText(i));
    }
    // Keys go to the open list, as the window system sends them.
    auto press = [&](Qt::Key key) {
        QWidget* open = QApplication::activePopupWidget();
        ASSERT_NE(open, nullptr);
        QTest::keyClick(open->focusWidget() ? open->focusWidget() : open, key);
        settle();
    };
    press(Qt::Key_Home);
    for (int i = 0; i < longest; ++i) press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QString::fromUtf8(pstrView(ds.fontBelow)), name);
    EXPECT_EQ(fonts->shownTitle(), name);
    if (fonts->titleIsCut())
        EXPECT_EQ(fonts->toolTipShown(), name);
    else
        EXPECT_TRUE(fonts->toolTipShown().isEmpty() || fonts->toolTipShown() == name);
}

// The CMYK presets (menu 237) are the last items of the bars' colour pop-up:
// "Process Cyan" clicked there makes the bars cyan at once.
TEST_F(MainFlow, TheInkPresetsAreOnTheBarColourPopUp) {
    ASSERT_NO_FATAL_FAILURE(generateEan13WithThePreviewOpen());
    QTest::mouseClick(view().MainTabsSegmentedControl(), Qt::LeftButton, {},
                      segmentPoint(view().MainTabsSegmentedControl(), 3));
    LinesView& lines = *view().lines();
    PanePopUp* popup = lines.ColourPopup();
    const int cyan = popup->findText(QStringLiteral("Process Cyan"));
    ASSERT_GE(cyan, 0);

    // A click opens the list; the item is taken with the keys, as a person does.
    const qint64 before = previewKey();
    QTest::mouseClick(popup, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->view()->isVisible(); }, 5000));
    popup->view()->setCurrentIndex(popup->model()->index(cyan, 0));
    QTest::keyClick(popup->view(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->view()->isVisible(); }, 5000));

    EXPECT_EQ(ds.cyan2, 100);
    EXPECT_EQ(ds.black2, 0);
    EXPECT_EQ(lines.CyanField()->stringValue(), QStringLiteral("100"));
    EXPECT_EQ(lines.BlackField()->stringValue(), QStringLiteral("0"));
    const QImage preview = rebuiltPreview(before);
    const QColor ink = darkestPixel(preview);
    EXPECT_LT(ink.red(), 60) << ink.name().toStdString();
    EXPECT_GT(ink.blue(), 200) << ink.name().toStdString();
}

// The prompter as the core sees it, noting the pointer each time the user is asked.
class CursorWitness final : public platform::Prompter {
   public:
    explicit CursorWitness(platform::Prompter& inner) : inner_(inner) {}
    std::vector<int> shapes;  // -1: no override cursor

    void showMessage(std::string_view title, std::string_view text) override {
        note();
        inner_.showMessage(title, text);
    }
    int askAlert(std::string_view m, std::string_view i, std::string_view b1, std::string_view b2) override {
        note();
        return inner_.askAlert(m, i, b1, b2);
    }
    platform::QuestionResult askQuestion(const platform::Question& q) override {
        note();
        return inner_.askQuestion(q);
    }
    bool askQuestionLater(const platform::Question& q,
                          std::function<void(const platform::QuestionResult&)> done) override {
        note();
        return inner_.askQuestionLater(q, std::move(done));
    }
    std::string chooseOpenPath(std::string_view prompt, bool folders) override {
        note();
        return inner_.chooseOpenPath(prompt, folders);
    }
    std::string chooseSavePath(std::string_view prompt, std::string_view name) override {
        note();
        return inner_.chooseSavePath(prompt, name);
    }

   private:
    void note() {
        const QCursor* c = QGuiApplication::overrideCursor();
        shapes.push_back(c ? c->shape() : -1);
    }
    platform::Prompter& inner_;
};

// Export shows the busy cursor while it works (seen when the user is asked
// for the file in the middle of it), and the normal pointer again when done.
TEST_F(MainFlow, ExportShowsTheBusyCursorWhileItWorks) {
    ASSERT_NO_FATAL_FAILURE(generateEan13WithThePreviewOpen());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    CursorWitness witness(prompter_);
    ScopedServices use(ludmark::test::servicesWith(&Services::prompter, &witness));
    ds.fileDia = 0;  // every export asks where
    const fs::path file = out_ / "asked.eps";
    prompter_.answer(file.string());
    click(output().exportcode());
    ASSERT_FALSE(witness.shapes.empty()) << "the export asked for no file";
    EXPECT_EQ(witness.shapes.front(), Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(filesIn(out_).empty());
}

// Help's web pages and mail with no program to take them: the user is told
// what was to open, that no program for it was found, and where it is.
TEST_F(MainFlow, HelpLinksWithNoProgramForThemAreTold) {
    delegate().setUrlOpener([this](const QUrl& url) {
        opened_.push_back(url);
        return false;
    });
    struct Case {
        std::int32_t tag;
        const char* told;
    };
    const Case cases[] = {{kSupportPageTag, "No web browser was found"},
                          {kHomePageTag, "No web browser was found"},
                          {kSupportMailTag, "No mail program was found"},
                          {kSalesMailTag, "No mail program was found"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::size_t before = prompter_.shown().size();
        ASSERT_TRUE(chooseFromMainMenu(delegate().menus().actionForTag(c.tag)));
        ASSERT_EQ(prompter_.shown().size(), before + 1);
        const std::string& text = prompter_.shown().back().text;
        EXPECT_NE(text.find(c.told), std::string::npos) << text;
        EXPECT_NE(text.find(opened_.back().toString(QUrl::RemoveScheme).toStdString()), std::string::npos)
            << text;
    }
    EXPECT_EQ(opened_.size(), 4u);
}

// Barcodes > Preferences ticks the export destination in use, one at most,
// and the Theme menu the theme in use.
TEST_F(MainFlow, PreferencesAndThemeMenusTickTheCurrentChoice) {
    MenuPresenter& menus = delegate().menus();
    const auto ticked = [&] {
        std::vector<std::int32_t> on;
        for (const std::int32_t tag : {kBarcodesFolderTag, kDefaultBarcodeTag, kChosenFolderTag}) {
            QAction* a = menus.actionForTag(tag);
            if (a && a->isCheckable() && a->isChecked()) on.push_back(tag);
        }
        return on;
    };
    using Tags = std::vector<std::int32_t>;
    // The chosen folder of the fixture is switched off, then each place chosen in turn.
    ASSERT_TRUE(chooseFromMainMenu(menus.actionForTag(kChosenFolderTag)));
    EXPECT_EQ(ds.fileDia, 0);
    EXPECT_EQ(ticked(), Tags{});
    ASSERT_TRUE(chooseFromMainMenu(menus.actionForTag(kBarcodesFolderTag)));
    EXPECT_EQ(ds.fileDia, 1);
    EXPECT_EQ(ticked(), Tags{kBarcodesFolderTag});
    ASSERT_TRUE(chooseFromMainMenu(menus.actionForTag(kBarcodesFolderTag)));
    EXPECT_EQ(ticked(), Tags{});
    ASSERT_TRUE(chooseFromMainMenu(menus.actionForTag(kDefaultBarcodeTag)));
    EXPECT_EQ(ticked(), Tags{kDefaultBarcodeTag});
    ASSERT_TRUE(chooseFromMainMenu(menus.actionForTag(kDefaultBarcodeTag)));
    prompter_.answer(out_.string());
    ASSERT_TRUE(chooseFromMainMenu(menus.actionForTag(kChosenFolderTag)));
    EXPECT_EQ(ds.fileDia, 3);
    EXPECT_EQ(ticked(), Tags{kChosenFolderTag});
    // The folder panel cancelled: no folder, no tick.
    ASSERT_TRUE(chooseFromMainMenu(menus.actionForTag(kChosenFolderTag)));
    prompter_.cancel();
    ASSERT_TRUE(chooseFromMainMenu(menus.actionForTag(kChosenFolderTag)));
    EXPECT_EQ(ds.fileDia, 0);
    EXPECT_EQ(ticked(), Tags{});

    // The theme: the one chosen is ticked, and only it.
    const auto themeTicks = [&] {
        QStringList on;
        for (QAction* a : menus.columnMenu(kThemeMenuColumn)->actions())
            if (a->isChecked()) on << a->text();
        return on;
    };
    EXPECT_EQ(themeTicks(), QStringList{QStringLiteral("Dark")});
    ASSERT_TRUE(chooseFromMainMenu(inColumn(kThemeMenuColumn, QStringLiteral("Light"))));
    EXPECT_EQ(themeTicks(), QStringList{QStringLiteral("Light")});
    ASSERT_TRUE(chooseFromMainMenu(inColumn(kThemeMenuColumn, QStringLiteral("Dark"))));
    EXPECT_EQ(themeTicks(), QStringList{QStringLiteral("Dark")});
}

// The coupon form chosen from the type menu: a letter and a digit typed into
// it (only the digit lands), then Escape closes it as Cancel does, and the
// main window is as it was.  Before it, a text field of another window was
// typed into and left (as a closed question's is): it filters nothing here.
TEST_F(MainFlow, EscapeClosesTheCouponFormAsCancelDoes) {
    QWidget question;
    auto* answer = new TdwTextField(&question);
    question.show();
    question.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&question));
    answer->setFocus();
    QTest::keyClick(answer, 'x');
    EXPECT_EQ(answer->text(), QStringLiteral("x"));
    question.hide();

    CouponCodeWindow& form = layout().couponWindow();
    QString typed;
    bool escaped = false;
    bool forced = false;
    QElapsedTimer sinceEscape;
    QTimer keys;
    keys.setInterval(20);
    QObject::connect(&keys, &QTimer::timeout, [&] {
        if (!form.isVisible()) return;
        if (escaped) {
            // Escape did nothing: Cancel ends the form so the test can say so.
            if (sinceEscape.elapsed() > 5000) {
                forced = true;
                form.CancelButton();
            }
            return;
        }
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != &form) return;
        QTest::keyClick(focus, 'a');
        QTest::keyClick(QApplication::focusWidget(), '0');
        typed = form.field(256002)->text();
        escaped = true;
        sinceEscape.start();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    keys.start();
    ASSERT_TRUE(chooseFromTypeMenu(entry().BarcodeTypePopup(), delegate().menus().actionForTag(24908)));
    keys.stop();
    EXPECT_TRUE(escaped) << "the form never held the keyboard";
    EXPECT_EQ(typed, QStringLiteral("0"));
    EXPECT_FALSE(forced) << "Escape left the form open";
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(entry().CodeField()->stringValue(), QString());
    // The closed form's digits-only field no longer filters the keys of other windows.
    EXPECT_EQ(TdwTextField::eventMonitor(), nullptr);
}

// An alert the theme manager raises (the program's own message window), read
// and answered with Return as a person answers it; the call that raises it
// follows at once.
struct AlertAnswer {
    bool seen = false;
    QString text;
};

void answerTheNextAlert(AlertAnswer& answer) {
    QTimer::singleShot(0, qApp, [&answer] {
        auto* box = dynamic_cast<MessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        answer.seen = true;
        answer.text = box->Title()->text() + QLatin1Char('\n') + box->Message()->text();
        box->activateWindow();
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, Qt::Key_Return);
    });
}

// The user defaults file as the windows' tests hold it: kept aside for the
// test and put back after it.
class KeptSettings {
   public:
    KeptSettings() : path_(userDefaultsFile()) {
        fs::create_directories(path_.parent_path());
        std::error_code ec;
        if (fs::is_regular_file(path_, ec)) bytes_ = ludmark::test::slurpFile(path_);
        fs::remove_all(path_, ec);
    }
    ~KeptSettings() {
        std::error_code ec;
        fs::remove_all(path_, ec);
        if (bytes_) std::ofstream(path_, std::ios::binary) << *bytes_;
    }
    const fs::path& path() const { return path_; }

   private:
    fs::path path_;
    std::optional<std::string> bytes_;
};

// A pipe in place of the windows' settings file once stopped the start for
// ever, before any window.  Now the start tells it once, the windows work,
// a theme chosen from the menu is taken, and the pipe is left as it was.
TEST_F(MainFlow, APipeInPlaceOfTheSettingsFileIsToldAndLeftAlone) {
    const KeptSettings kept;
    ASSERT_EQ(::mkfifo(kept.path().c_str(), 0600), 0);
    AlertAnswer alert;
    answerTheNextAlert(alert);
    ThemeManager::resetShared(defaultThemeEnvironment());  // as the first window made reads its theme
    EXPECT_TRUE(alert.seen);
    EXPECT_NE(alert.text.indexOf(QStringLiteral("is not a regular file")), -1) << alert.text.toStdString();
    ThemeManager::sharedManager().refreshWindows();

    // The Help menu's links and the save panel's folder take their defaults.
    EXPECT_EQ(linkSettings().supportPage, QString::fromUtf8(kDefaultSupportPage));
    EXPECT_EQ(QtPrompter::saveStart("report.txt"), QStringLiteral("report.txt"));
    // Light from the Theme menu: the window turns light, and nothing is written.
    QAction* light = nullptr;
    for (QAction* a : delegate().menus().topMenu()->findChildren<QAction*>())
        if (a->text() == QStringLiteral("Light") && a->data().toInt() == kThemeItemTag) light = a;
    ASSERT_NE(light, nullptr);
    light->trigger();
    settle();
    const QImage window = layout().mainWindow().grab().toImage();
    EXPECT_EQ(QColor(window.pixel(window.width() - 3, window.height() - 3)), QColor(0xEC, 0xEC, 0xEC));
    EXPECT_EQ(fs::status(kept.path()).type(), fs::file_type::fifo);

    // Gone again: the next start is a quiet one, and the choice is kept.
    fs::remove(kept.path());
    ThemeManager::sharedManager().setTheme("Dark");
    EXPECT_EQ(ThemeManager::resetShared(defaultThemeEnvironment()).savedChoice(), "res://Dark");
}

// A theme file that is no theme (random bytes, empty, a pipe, a folder, 100
// MB) was taken silently: fields and pop-ups lost their frames and the bad
// file stayed chosen.  Now each is told, and the theme and the choice stay;
// saved from before, it is told once at the start and Dark comes instead.
TEST_F(MainFlow, AThemeFileThatIsNoThemeIsToldAndTheThemeStays) {
    const KeptSettings kept;
    ThemeManager::resetShared(defaultThemeEnvironment()).setTheme("Light");
    ThemeManager::sharedManager().refreshWindows();
    const QImage before = layout().mainWindow().grab().toImage();
    std::string random(4096, '\0');
    std::uint32_t x = 2463534242u;  // the same bytes every run
    for (char& c : random) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xFF);
    }
    struct Bad {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Bad files[] = {
        {"random.LMKTheme", [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << random; }},
        {"empty.LMKTheme", [](const fs::path& p) { std::ofstream(p, std::ios::binary).flush(); }},
        {"pipe.LMKTheme", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"folder.LMKTheme", [](const fs::path& p) { fs::create_directory(p); }},
        {"huge.LMKTheme",
         [](const fs::path& p) {
             std::ofstream(p, std::ios::binary).put('<');
             fs::resize_file(p, 100u << 20);  // sparse
         }},
    };
    QAction* custom = nullptr;
    for (QAction* a : delegate().menus().topMenu()->findChildren<QAction*>())
        if (a->text() == QString::fromUtf8(kCustomThemeTitle) && a->data().toInt() == kThemeItemTag)
            custom = a;
    ASSERT_NE(custom, nullptr);
    for (const Bad& bad : files) {
        SCOPED_TRACE(bad.name);
        const fs::path path = dataHome() / bad.name;
        bad.make(path);
        delegate().setThemeFileChooser([path] { return QString::fromStdString(path.string()); });
        AlertAnswer alert;
        answerTheNextAlert(alert);
        custom->trigger();
        settle();
        EXPECT_TRUE(alert.seen);
        EXPECT_NE(alert.text.indexOf(QString::fromStdString(path.string())), -1) << alert.text.toStdString();
        EXPECT_NE(alert.text.indexOf(QStringLiteral("The current theme stays.")), -1);
        // Every field and pop-up as it was, frames and all.
        EXPECT_TRUE(layout().mainWindow().grab().toImage() == before);
        EXPECT_EQ(ThemeManager::sharedManager().savedChoice(), "res://Light");
    }

    // Saved as the choice by an older run: the next start tells it and loads Dark.
    const fs::path saved = dataHome() / "random.LMKTheme";
    QSettings(QString::fromStdString(kept.path().string()), QSettings::IniFormat)
        .setValue("Theme", QString::fromStdString(saved.string()));
    AlertAnswer alert;
    answerTheNextAlert(alert);
    ThemeManager& restarted = ThemeManager::resetShared(defaultThemeEnvironment());
    EXPECT_TRUE(alert.seen);
    EXPECT_NE(alert.text.indexOf(QStringLiteral("Default theme will be loaded instead.")), -1);
    EXPECT_EQ(restarted.stringValueForKey("001:Background Colour", "Window"), "2D2D30");
    EXPECT_EQ(restarted.savedChoice(), "res://Dark");
}

// The coupon form opened over an EAN-13 with its preview open, from the
// type pop-up and from the main menu, digits typed into it, then closed
// without a code by Cancel or by Escape: the design, the main window (the type
// shown, the fields, the add-on caption) and the preview are as they were.
TEST_F(MainFlow, ACancelledCouponFormLeavesTheDesignAndThePreview) {
    ASSERT_NO_FATAL_FAILURE(generateEan13WithThePreviewOpen());
    CouponCodeWindow& form = layout().couponWindow();
    CodeTypePopUp* popup = entry().BarcodeTypePopup();
    QAction* coupon = delegate().menus().actionForTag(24908);
    ASSERT_NE(coupon, nullptr);
    // The main window as the core reads it: the code and add-on fields, the
    // type and text-font pop-ups.
    auto shownItems = [] {
        std::vector<std::string> shown;
        for (const platform::DialogItemNumber item : {255002, 255001, 100, 107}) {
            const platform::Control* control = platform::controls().field(item);
            shown.push_back(control ? control->title() + "|" + control->text() : "(none)");
        }
        return shown;
    };
    struct Way {
        const char* name;
        bool fromPopUp;
        bool escape;
    } const ways[] = {
        {"type pop-up, Cancel", true, false},
        {"main menu, Escape", false, true},
        {"type pop-up, Escape", true, true},
        {"main menu, Cancel", false, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const auto design = std::make_unique<DesignState>(ds);
        const std::vector<std::string> items = shownItems();
        const QString type = popup->shownTitle();
        const QString caption = entry().AddOnLabel()->text();
        const QString title = output().topLabel()->text();
        const QImage picture = output().OutputImageView()->image();
        ASSERT_FALSE(picture.isNull());

        bool typed = false;
        bool forced = false;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!form.isVisible()) return;
            if (typed) {
                forced = true;  // the way out did nothing: end the form so the test can say so
                form.CancelButton();
                return;
            }
            QWidget* focus = QApplication::focusWidget();
            if (!focus || focus->window() != &form) return;
            QTest::keyClicks(focus, QStringLiteral("0614141"));
            typed = true;
            if (way.escape)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                click(form.CancelButtonControl());
            closer.setInterval(5000);
        });
        closer.start();
        const bool chosen = way.fromPopUp ? chooseFromTypeMenu(popup, coupon) : chooseFromMainMenu(coupon);
        closer.stop();
        ASSERT_TRUE(chosen);
        ASSERT_TRUE(typed) << "the form never held the keyboard";
        EXPECT_FALSE(forced) << "the form stayed open";
        settle();
        EXPECT_FALSE(form.isVisible());

        EXPECT_EQ(ds.code, CodeType::kEan13);
        EXPECT_EQ(textOf(ds.TeF), textOf(design->TeF));
        EXPECT_EQ(textOf(ds.chMainCode), "501234567890");
        EXPECT_EQ(std::memcmp(&ds, design.get(), sizeof(DesignState)), 0) << "the design changed";
        EXPECT_EQ(shownItems(), items);
        EXPECT_EQ(popup->shownTitle(), type);
        EXPECT_EQ(entry().AddOnLabel()->text(), caption);
        ASSERT_TRUE(output().isVisible());
        EXPECT_EQ(output().topLabel()->text(), title);
        EXPECT_TRUE(output().OutputImageView()->image() == picture) << "the preview changed";
    }
    // The EAN-13 is still the one Return makes.
    clickInto(entry().CodeField());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    const ludmark::test::Decoded shown =
        ludmark::test::decode(grayOf(output().OutputImageView()->image()), ZXing::BarcodeFormat::EAN13);
    ASSERT_TRUE(shown.ok) << shown.error;
    EXPECT_EQ(shown.text, "5012345678900");
}

// DUN 16 from the type menu is built as ITF and named by its own name: on the
// pop-up, in the preview's title and in the exported file's name.  Its field
// takes its sixteen digits (the check digit typed) and no more, and the
// build takes what the field took.  A restart brings DUN 16 back.
TEST_F(MainFlow, DunSixteenIsNamedByItsOwnName) {
    ASSERT_TRUE(chooseFromTypeMenu(entry().BarcodeTypePopup(), delegate().menus().actionForTag(23813)));
    EXPECT_EQ(ds.code, CodeType::kDun16);
    EXPECT_EQ(entry().BarcodeTypePopup()->shownTitle(), QStringLiteral("DUN 16"));
    clickInto(entry().CodeField());
    typeThroughFocus(QStringLiteral("50123456789012367"));
    EXPECT_EQ(entry().CodeField()->stringValue(), QStringLiteral("5012345678901236"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return output().isVisible(); }, 10000));
    EXPECT_TRUE(prompter_.shown().empty()) << prompter_.shown().front().text;
    EXPECT_TRUE(output().topLabel()->toolTip().startsWith(QStringLiteral("DUN 16-")))
        << output().topLabel()->toolTip().toStdString();
    EXPECT_EQ(entry().BarcodeTypePopup()->shownTitle(), QStringLiteral("DUN 16"));

    click(output().exportcode());
    const std::set<std::string> exported = filesIn(out_);
    ASSERT_EQ(exported.size(), 1u);
    const std::string name = *exported.begin();
    EXPECT_TRUE(name.starts_with("DUN-16-")) << name;  // not "ITF-UCC-"
    EXPECT_TRUE(name.ends_with(".EPS")) << name;
    std::string errors;
    const ludmark::test::GrayImage page =
        ludmark::test::rasterizeEps(ludmark::test::slurpFile(out_ / name), 300, errors);
    ASSERT_GT(page.width, 0) << errors;
    const ludmark::test::Decoded read = ludmark::test::decode(onPaper(page), ZXing::BarcodeFormat::ITF);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text, "5012345678901236");

    // Quit and start again: DUN 16, and its data, as they were.
    output().hide();
    delegate().applicationWillTerminate();
    resetDesignStateToStartValues();
    StartUpSteps steps;
    delegate().awakeFromNib(steps);
    EXPECT_EQ(ds.code, CodeType::kDun16);
    EXPECT_EQ(entry().BarcodeTypePopup()->shownTitle(), QStringLiteral("DUN 16"));
    EXPECT_EQ(entry().CodeField()->stringValue(), QStringLiteral("5012345678901236"));
    clickInto(entry().CodeField());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return output().isVisible(); }, 10000));
    EXPECT_TRUE(prompter_.shown().empty()) << prompter_.shown().front().text;
    EXPECT_TRUE(output().topLabel()->toolTip().startsWith(QStringLiteral("DUN 16-")))
        << output().topLabel()->toolTip().toStdString();
}

// The program's own message windows, counted as the core opens them and
// answered with Return, as a person answers each, while it lives.
class AnsweredAlerts final : public platform::Prompter {
   public:
    explicit AnsweredAlerts(QWidget* mainWindow) : shown_(mainWindow) {
        answer_.setInterval(10);
        QObject::connect(&answer_, &QTimer::timeout, [] {
            auto* box = dynamic_cast<MessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, Qt::Key_Return);
        });
        answer_.start();
    }
    std::vector<std::string> texts;  // each message window opened, its text

    void showMessage(std::string_view title, std::string_view text) override {
        texts.emplace_back(text);
        shown_.showMessage(title, text);
    }
    int askAlert(std::string_view m, std::string_view i, std::string_view b1, std::string_view b2) override {
        return shown_.askAlert(m, i, b1, b2);
    }
    platform::QuestionResult askQuestion(const platform::Question& q) override {
        return shown_.askQuestion(q);
    }
    bool askQuestionLater(const platform::Question& q,
                          std::function<void(const platform::QuestionResult&)> done) override {
        return shown_.askQuestionLater(q, std::move(done));
    }
    std::string chooseOpenPath(std::string_view prompt, bool folders) override {
        return shown_.chooseOpenPath(prompt, folders);
    }
    std::string chooseSavePath(std::string_view prompt, std::string_view name) override {
        return shown_.chooseSavePath(prompt, name);
    }

   private:
    QtPrompter shown_;
    QTimer answer_;
};

// The design of a box, a Line Width of 1.5 and a text size of 14 set by hand,
// which the build refuses for its text whatever the data: Generate Serials
// for 3 codes and for 1,000, and an import of 5 records, open one message
// window each, the refusal as Generate tells it, and nothing is written; the
// progress window closes, the preview is closed as Generate leaves it after
// a refusal.
TEST_F(MainFlow, ARunOfADesignTheBuildRefusesOpensOneMessageWindow) {
    ASSERT_NO_FATAL_FAILURE(generateEan13WithThePreviewOpen());
    const auto tab = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    };
    clickSegment(view().MainTabsSegmentedControl(), 1);
    OptionsView& options = *view().options();
    click(options.DrawLineCheck());
    clickInto(options.WidthField());
    typeThroughFocus(QStringLiteral("1.5"));
    tab();
    clickSegment(view().MainTabsSegmentedControl(), 4);
    TextView& text = *view().text();
    click(text.AutoSizeCheck());
    clickInto(text.SizeField());
    typeThroughFocus(QStringLiteral("14"));
    tab();
    ASSERT_EQ(ds.customTeSize, 14);  // held after the alert
    ASSERT_EQ(prompter_.shown().size(), 1u);
    const std::string refusal = prompter_.shown()[0].text;
    ASSERT_TRUE(refusal.starts_with("The text does not stand clear at a text size of 14 points in "))
        << refusal;

    clickSegment(view().MainTabsSegmentedControl(), 0);
    clickSegment(view().BarcodeOptionsTabs(), 1);
    SerialCodesView& serial = *view().serial();
    struct Row {
        const char* name;
        const char *prefix, *start, *end;
        bool dialogs;  // Show Dialogs: a preview of each code, else the progress window
    } rows[] = {
        {"3 codes, with the dialogs", "5012345678", "01", "03", true},
        {"1,000 codes, with the progress window", "501234567", "000", "999", false},
    };
    ProgressGauge& gauge = layout().gauge();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        if (serial.DialogsCheck()->isChecked() != r.dialogs) click(serial.DialogsCheck());
        ASSERT_EQ(ds.showDia, r.dialogs ? 0 : 1);
        for (const auto& [field, keys] : {std::pair{serial.PrefixField(), r.prefix},
                                          {serial.StartField(), r.start},
                                          {serial.EndField(), r.end},
                                          {serial.StepField(), "1"},
                                          {serial.DataLengthField(), "12"}}) {
            clickInto(field);
            typeThroughFocus(QString::fromLatin1(keys));
        }
        AnsweredAlerts alerts(&layout().mainWindow());
        {
            ScopedServices use(ludmark::test::servicesWith(&Services::prompter, &alerts));
            GaugeWitness witness(gauge);
            click(serial.GenerateSerials());
            settle();
            EXPECT_LE(witness.texts.size(), 1u);  // the first code's, at the most
        }
        EXPECT_EQ(alerts.texts, std::vector<std::string>{refusal});
        EXPECT_TRUE(filesIn(out_).empty());
        EXPECT_FALSE(gauge.isVisible());
        EXPECT_FALSE(output().isVisible());
    }

    // The import page alike: five records, one message window, no record named.
    const fs::path records = dataHome() / "records.csv";
    std::ofstream(records, std::ios::binary)
        << "501234567890\r\n400638133393\r\n978014300723\r\n501234567891\r\n501234567892\r\n";
    clickSegment(view().BarcodeOptionsTabs(), 2);
    ImportCodesView& import = *view().import();
    prompter_.answer(records.string());
    clickInto(import.FileNameField());
    settle();
    for (const auto& [field, keys] : {std::pair{import.ItemsField(), "<<1>>"},
                                      {import.StartAtField(), "1"},
                                      {import.DataLengthField(), "12"},
                                      {import.ItemForNameField(), "0"},
                                      {import.GetHowManyField(), "10"}}) {
        clickInto(field);
        typeThroughFocus(QString::fromLatin1(keys));
    }
    AnsweredAlerts alerts(&layout().mainWindow());
    {
        ScopedServices use(ludmark::test::servicesWith(&Services::prompter, &alerts));
        click(import.GenerateImport());
        settle();
    }
    EXPECT_EQ(alerts.texts, std::vector<std::string>{refusal});
    EXPECT_TRUE(filesIn(out_).empty());
    EXPECT_FALSE(gauge.isVisible());
}

// The size set in % and mm and the unit switched back and forth, as a
// person does it with the preview open: after every step the Full Height
// field shows the height the design holds, the one Export writes.
TEST_F(MainFlow, TheFullHeightFieldShowsTheHeightTheDesignHolds) {
    ASSERT_NO_FATAL_FAILURE(generateEan13WithThePreviewOpen());
    const auto tab = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    };
    // A unit chosen from the width's pop-up with the keys, as a person does.
    PanePopUp* units = entry().WidthPopup();
    const auto unit = [&](const QString& title) {
        const int index = units->findText(title);
        ASSERT_GE(index, 0);
        QTest::mouseClick(units, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return units->view()->isVisible(); }, 5000));
        units->view()->setCurrentIndex(units->model()->index(index, 0));
        QTest::keyClick(units->view(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !units->view()->isVisible(); }, 5000));
        settle();
    };
    // The height the file exported now is drawn with, as its options line names it.
    const auto exported = [&] {
        if (!output().isVisible()) {
            click(entry().GenerateButton());
            settle();
        }
        const std::set<std::string> before = filesIn(out_);
        click(output().exportcode());
        settle();
        const std::set<std::string> added = newFiles(before, filesIn(out_));
        EXPECT_EQ(added.size(), 1u);
        if (added.empty()) return std::string();
        const std::string eps = ludmark::test::slurpFile(out_ / *added.begin());
        fs::remove(out_ / *added.begin());
        const std::size_t at = eps.find("height:\"");
        return at == std::string::npos ? std::string() : eps.substr(at + 8, eps.find('"', at + 8) - at - 8);
    };
    struct Step {
        int line;
        std::function<void()> act;
        const char* width;
        const char* height;
        const char* written;  // the height the export writes
    } steps[] = {
        {__LINE__,
         [&] {
             clickInto(entry().WidthField());
             typeThroughFocus(QStringLiteral("80"));
             tab();
         },
         "80", "21.008", "21.008000"},
        {__LINE__, [&] { unit(QStringLiteral("mm")); }, "80", "21.008", "21.008000"},  // 80 mm long
        {__LINE__,
         [&] {
             clickInto(entry().WidthField());
             typeThroughFocus(QStringLiteral("40.5"));
             tab();
         },
         "40.00", "21.008", "21.008000"},
        {__LINE__,
         [&] {
             click(entry().GenerateButton());
             settle();
         },
         "40.00", "21.008", "21.008000"},
        // % works EAN-13's height out at the 105 % that 40 mm gave.
        {__LINE__, [&] { unit(QStringLiteral("%")); }, "105.00", "27.573", "27.573000"},
        {__LINE__, [&] { unit(QStringLiteral("mm")); }, "40", "21.008", "21.008000"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        s.act();
        EXPECT_EQ(entry().WidthField()->stringValue().toStdString(), s.width);
        EXPECT_EQ(entry().HeightField()->stringValue().toStdString(), s.height);
        EXPECT_EQ(exported(), s.written);
        EXPECT_EQ(entry().HeightField()->stringValue().toStdString(), s.height);
    }
    EXPECT_TRUE(prompter_.shown().empty()) << prompter_.shown().front().text;
}

// The Text page's Auto box says what the design holds at every change, as a
// person makes them with the preview open: ticked exactly while the text size
// is automatic (customTeSize 0).  A size typed and left, the box clicked
// either way, a field emptied, a size from the pts pop-up, a custom code type
// and a code type chosen from the type menu, a restart in between, and a make
// event on the command line (which runs on a design of its own and leaves the
// saved one).
TEST_F(MainFlow, TheAutoBoxShowsWhetherTheTextSizeIsAutomatic) {
    ASSERT_NO_FATAL_FAILURE(generateEan13WithThePreviewOpen());
    TextView& text = *view().text();
    const auto textPage = [&] {
        clickSegment(view().MainTabsSegmentedControl(), 4);
        ASSERT_EQ(view().MainTabs()->currentWidget(), view().text());
    };
    const auto typeSize = [&](const char* keys, Qt::Key end) {
        clickInto(text.SizeField());
        settle();
        typeThroughFocus(QString::fromLatin1(keys));
        QTest::keyClick(QApplication::focusWidget(), end);
        settle();
    };
    const auto restart = [&] {
        output().hide();
        delegate().applicationWillTerminate();
        resetDesignStateToStartValues();
        StartUpSteps steps;
        delegate().awakeFromNib(steps);
        ds.fileDia = 3;
        copyText(ds.globFolS, out_.string() + "/");
        settle();
    };
    // The item titled `title` anywhere in the type menu.
    const std::function<QAction*(QMenu*, const QString&)> titled = [&](QMenu* menu,
                                                                       const QString& title) -> QAction* {
        for (QAction* a : menu->actions()) {
            if (a->text() == title && !a->menu()) return a;
            if (a->menu())
                if (QAction* found = titled(a->menu(), title)) return found;
        }
        return nullptr;
    };
    const auto fromTypeMenu = [&](QAction* item) {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(chooseFromTypeMenu(entry().BarcodeTypePopup(), item));
        settle();
    };
    const auto pointsPopUp = [&](const QString& size) {
        PanePopUp* sizes = text.SizePopup();
        const int index = sizes->findText(size);
        ASSERT_GE(index, 0);
        QTest::mouseClick(sizes, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sizes->view()->isVisible(); }, 5000));
        sizes->view()->setCurrentIndex(sizes->model()->index(index, 0));
        QTest::keyClick(sizes->view(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sizes->view()->isVisible(); }, 5000));
        settle();
    };
    struct Step {
        int line;
        const char* what;
        std::function<void()> act;
        std::int32_t size;  // customTeSize after it
        bool ticked;        // the Auto box
        const char* field;  // the Size field
    } steps[] = {
        {__LINE__, "the start", [] {}, 0, true, "auto"},
        {__LINE__, "9 typed, Tab", [&] { typeSize("9", Qt::Key_Tab); }, 9, false, "9"},
        {__LINE__, "the box clicked", [&] { click(text.AutoSizeCheck()); }, 0, true, "auto"},
        {__LINE__, "the box clicked again", [&] { click(text.AutoSizeCheck()); }, 10, false, "10"},
        {__LINE__, "a restart", restart, 10, false, "10"},
        {__LINE__, "12 typed, Return", [&] { typeSize("12", Qt::Key_Return); }, 12, false, "12"},
        {__LINE__, "the field emptied, Tab",
         [&] {
             clickInto(text.SizeField());
             settle();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             settle();
         },
         0, true, ""},  // an empty field is the automatic size
        {__LINE__, "0 typed, Tab", [&] { typeSize("0", Qt::Key_Tab); }, 0, true, "0"},
        {__LINE__, "8 from the pts pop-up", [&] { pointsPopUp(QStringLiteral("8")); }, 8, false, "8"},
        {__LINE__, "a restart", restart, 8, false, "8"},
        {__LINE__, "saved as the custom code type \"Eight points\"",
         [&] {
             prompter_.answer("Eight points");
             fromTypeMenu(delegate().menus().actionForTag(13409));
         },
         8, false, "8"},
        {__LINE__, "the box clicked", [&] { click(text.AutoSizeCheck()); }, 0, true, "auto"},
        {__LINE__, "a restart", restart, 0, true, "auto"},
        {__LINE__, "the custom code type chosen",
         [&] { fromTypeMenu(titled(delegate().menus().barcodeMenu(), QStringLiteral("Eight points"))); }, 8,
         false, "8"},
        {__LINE__, "Code 128 chosen (its own size: automatic)",
         [&] { fromTypeMenu(titled(delegate().menus().barcodeMenu(), QStringLiteral("Code 128"))); }, 0, true,
         "auto"},
        {__LINE__, "9 typed, Tab", [&] { typeSize("9", Qt::Key_Tab); }, 9, false, "9"},
        {__LINE__, "a make event of FSize=11, then a restart",
         [&] {
             output().hide();
             delegate().applicationWillTerminate();
             const ludmark::test::CliRun made = ludmark::test::runLudmark(
                 dataHome(), {"make", "--type", "EAN 13", "--data", "501234567890", "--options", "FSize=11",
                              "--save", "eps", "--folder", out_.string()});
             EXPECT_EQ(made.status, 0) << made.err;
             restart();
         },
         9, false, "9"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "line " << s.line << ": " << s.what);
        textPage();
        s.act();
        textPage();
        EXPECT_EQ(ds.customTeSize, s.size);
        EXPECT_EQ(text.AutoSizeCheck()->isChecked(), s.ticked);
        EXPECT_EQ(text.SizeField()->stringValue().toStdString(), s.field);
    }
    EXPECT_TRUE(prompter_.shown().empty() ||
                prompter_.shown().back().kind == platform::ScriptedPrompter::Kind::Question)
        << prompter_.shown().back().text;
}

// The verification window opened from the main menu shows on its Results
// page the last report the verifier wrote, as the manual says: the report
// Verify made, again after a restart, and one `ludmark verify` wrote while the
// window was closed or while it stood open.  A report Verify cannot write
// (a folder at the log's name) is told, naming the log and why, and shown;
// the menu brings it forward again while the log stays as it was.  Its pages
// and buttons are clicked as a person clicks them.
TEST_F(MainFlow, TheVerificationWindowOpensWithTheLastReport) {
    ASSERT_NO_FATAL_FAILURE(generateEan13WithThePreviewOpen());
    click(output().exportcode());
    settle();
    const std::set<std::string> exported = filesIn(out_);
    ASSERT_EQ(exported.size(), 1u);
    const std::string ean = (out_ / *exported.begin()).string();
    const fs::path itfFolder = dataHome() / "itf";
    fs::create_directories(itfFolder);
    const ludmark::test::CliRun made = ludmark::test::runLudmark(
        dataHome(), {"make", "--reset", "--type", "ITF 14", "--data", "1501234567890", "--save", "eps",
                     "--folder", itfFolder.string()});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string itf = (itfFolder / "ITF-14-1501234567890.EPS").string();
    // The report as the command prints it, CR line ends as the window keeps them.
    const auto reportOf = [&](const std::string& file) {
        const ludmark::test::CliRun printed = ludmark::test::runLudmark(dataHome(), {"verify", file});
        EXPECT_EQ(printed.status, 0) << printed.err;
        std::string cr = printed.out;
        for (char& c : cr)
            if (c == '\n') c = '\r';
        return cr;
    };
    const std::string eanReport = reportOf(ean), itfReport = reportOf(itf);
    ASSERT_NE(eanReport, itfReport);
    ASSERT_TRUE(fs::remove(verifierLogPath()));  // no report yet

    const auto window = [&]() -> VerificationWindow& { return layout().verificationWindow(); };
    const auto openFromTheMenu = [&] {
        ASSERT_TRUE(chooseFromMainMenu(delegate().menus().actionForTag(kVerificationTag)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        settle();
    };
    // The Results segment clicked: what the page shows, CR line ends.
    const auto results = [&] {
        clickSegment(window().tabs(), kResultsTab);
        settle();
        EXPECT_EQ(window().selectedTab(), kResultsTab);
        QString shown = window().TestResults()->stringValue();
        shown.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        EXPECT_EQ(shown, window().shownReport());
        return shown.toStdString();
    };
    const auto closeWindow = [&] {
        click(window().closeButton());
        settle();
        EXPECT_FALSE(window().isVisible());
    };
    struct Step {
        int line;
        const char* what;
        std::function<void()> act;
        const std::string& shown;  // the Results page afterwards
    };
    const std::string nothing;
    const Step steps[] = {
        {__LINE__, "opened before any report", openFromTheMenu, nothing},
        {__LINE__, "Verify of the EAN-13 export",
         [&] {
             clickSegment(window().tabs(), kVerifyTab);
             prompter_.answer(ean);
             click(window().verifyButton());
             settle();
         },
         eanReport},
        {__LINE__, "closed, the application quit and started again, opened",
         [&] {
             closeWindow();
             output().hide();
             delegate().applicationWillTerminate();
             startAgain();
             resetDesignStateToStartValues();
             StartUpSteps start;
             delegate().awakeFromNib(start);
             layout().showWindows();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout().mainWindow()));
             EXPECT_TRUE(window().shownReport().isEmpty());  // new windows: nothing shown yet
             openFromTheMenu();
         },
         eanReport},
        {__LINE__, "closed, the ITF-14 export verified on the command line, opened",
         [&] {
             closeWindow();
             EXPECT_EQ(reportOf(itf), itfReport);
             openFromTheMenu();
         },
         itfReport},
        {__LINE__, "left open, the EAN-13 export verified on the command line, chosen again",
         [&] {
             EXPECT_EQ(reportOf(ean), eanReport);
             openFromTheMenu();
         },
         eanReport},
        {__LINE__, "a folder at the log's name, Verify of the ITF-14 export",
         [&] {
             ASSERT_TRUE(fs::remove(verifierLogPath()));
             fs::create_directories(fs::path(verifierLogPath()) / "inside");
             clickSegment(window().tabs(), kVerifyTab);
             prompter_.answer(itf);
             click(window().verifyButton());
             settle();
             ASSERT_FALSE(prompter_.shown().empty());
             EXPECT_EQ(prompter_.shown().back().text,
                       "The report could not be written: " + verifierLogPath() + " (Is a directory)");
         },
         itfReport},
        {__LINE__, "chosen again, the log as it was", openFromTheMenu, itfReport},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "line " << s.line << ": " << s.what);
        s.act();
        EXPECT_TRUE(window().isVisible());
        EXPECT_EQ(results(), s.shown);
    }
    // Nothing was told but the report that could not be written.
    for (const auto& told : prompter_.shown())
        EXPECT_TRUE(told.kind == platform::ScriptedPrompter::Kind::OpenPanel ||
                    told.text ==
                        "The report could not be written: " + verifierLogPath() + " (Is a directory)")
            << told.text;
    fs::remove_all(verifierLogPath());
}

// A window minimised and then chosen again from its menu item comes back:
// restored, in front and active, the verification window with the newest
// report, written since it was minimised.  On a real X server the window
// manager iconifies the window and maps it again.
TEST_F(MainFlow, AMinimisedWindowComesBackWhenItsMenuItemIsChosen) {
    // On an X server, a window is minimised by the window manager: without one there is nothing to test.
    if (QGuiApplication::platformName() == QStringLiteral("xcb") &&
        std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") != 0)
        GTEST_SKIP() << "no window manager runs on this X server";
    ASSERT_NO_FATAL_FAILURE(generateEan13WithThePreviewOpen());
    click(output().exportcode());
    settle();
    const std::set<std::string> exported = filesIn(out_);
    ASSERT_EQ(exported.size(), 1u);
    const std::string ean = (out_ / *exported.begin()).string();
    fs::remove(verifierLogPath());
    struct Case {
        const char* name;
        std::int32_t tag;
        QWidget* window;
        std::function<void()> whileMinimised;  // what happens before the item is chosen again
        std::function<void()> check;           // what the window shows afterwards
    };
    std::string report;
    VerificationWindow& verifier = layout().verificationWindow();
    const Case cases[] = {
        {"Verify a Barcode File, a newer report written meanwhile", kVerificationTag, &verifier,
         [&] {
             const ludmark::test::CliRun printed = ludmark::test::runLudmark(dataHome(), {"verify", ean});
             ASSERT_EQ(printed.status, 0) << printed.err;
             report = printed.out;
             for (char& c : report)
                 if (c == '\n') c = '\r';
         },
         [&] {
             ASSERT_FALSE(report.empty());
             EXPECT_EQ(verifier.shownReport().toStdString(), report);
         }},
        {"Ludmark Help", kHelpWindowTag, &layout().helpWindow(), [] {},
         [&] { EXPECT_EQ(layout().helpWindow().titleBar()->text(), QStringLiteral("Ludmark Help")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget& window = *c.window;
        ASSERT_TRUE(chooseFromMainMenu(delegate().menus().actionForTag(c.tag)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        window.showMinimized();
        // Minimised as the window system has it: on a real screen no longer
        // shown (the offscreen platform keeps every window exposed).
        const bool offscreen = QGuiApplication::platformName() == QStringLiteral("offscreen");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                settle();
                return window.isMinimized() && (offscreen || !window.windowHandle()->isExposed());
            },
            10000));
        ASSERT_NO_FATAL_FAILURE(c.whileMinimised());
        // The click on the menu button lands in the main window, which the
        // window system makes the active one first.
        layout().mainWindow().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&layout().mainWindow()));
        settle();
        ASSERT_TRUE(chooseFromMainMenu(delegate().menus().actionForTag(c.tag)));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                settle();
                return !window.isMinimized() && window.windowHandle()->isExposed() && window.isActiveWindow();
            },
            10000))
            << "minimised " << window.isMinimized() << ", exposed " << window.windowHandle()->isExposed()
            << ", active " << window.isActiveWindow();
        EXPECT_TRUE(window.isVisible());
        c.check();
        window.close();
        settle();
    }
    fs::remove(verifierLogPath());
}

// The Serial page makes the numbers typed or says, before the first file,
// which one does not fit: Length 8 leaves LOT- and -X two digits, so 150 is
// refused; at Length 9 the same fields make LOT-150-X to LOT-160-X, and in
// hexadecimal FE to 101 keep the zero in front.
TEST_F(MainFlow, ASerialRunMakesTheNumbersTypedOrRefusesBeforeItStarts) {
    ASSERT_TRUE(chooseFromTypeMenu(entry().BarcodeTypePopup(),
                                   titledItem(delegate().menus().barcodeMenu(), QStringLiteral("Code 128"))));
    settle();
    clickSegment(view().BarcodeOptionsTabs(), 1);
    ASSERT_EQ(view().InspectorTabs()->currentWidget(), view().serial());
    SerialCodesView& serial = *view().serial();
    click(serial.DialogsCheck());
    ASSERT_EQ(ds.showDia, 1);
    for (const auto& [field, keys] : {std::pair{serial.PrefixField(), "LOT-"},
                                      {serial.SuffixField(), "-X"},
                                      {serial.StartField(), "150"},
                                      {serial.EndField(), "160"},
                                      {serial.StepField(), "1"},
                                      {serial.DataLengthField(), "8"}}) {
        clickInto(field);
        typeThroughFocus(QString::fromLatin1(keys));
    }
    std::size_t told = prompter_.shown().size();
    click(serial.GenerateSerials());
    settle();
    EXPECT_TRUE(filesIn(out_).empty());
    EXPECT_EQ(saidSince(told),
              (std::vector<std::string>{"Start 150 has 3 digits; Length 8 leaves 2 between "
                                        "Prefix and Suffix. Please set Length to at least 9."}));

    retype(serial.DataLengthField(), QStringLiteral("9"));
    EXPECT_EQ(serial.DataLengthField()->textView()->stringValue(), QStringLiteral("9"));
    told = prompter_.shown().size();
    click(serial.GenerateSerials());
    settle();
    EXPECT_EQ(saidSince(told), std::vector<std::string>{});
    std::set<std::string> expected;
    for (int n = 150; n <= 160; ++n) expected.insert("Code-128LOT-" + std::to_string(n) + "-X.EPS");
    ASSERT_EQ(filesIn(out_), expected);
    for (const char* number : {"150", "155", "160"}) {
        SCOPED_TRACE(number);
        const std::string code = std::string("LOT-") + number + "-X";
        const ludmark::test::Decoded read =
            readEps(out_ / ("Code-128" + code + ".EPS"), ZXing::BarcodeFormat::Code128);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.text, code);
    }
    for (const std::string& n : expected) fs::remove(out_ / n);

    // Hexadecimal from the Type pop-up: End 102 does not fit Length 8 either.
    PanePopUp* type = serial.TypePopup();
    const int hexadecimal = type->findText(QStringLiteral("Hexadecimal"));
    ASSERT_GE(hexadecimal, 0);
    QTest::mouseClick(type, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return type->view()->isVisible(); }, 5000));
    type->view()->setCurrentIndex(type->model()->index(hexadecimal, 0));
    QTest::keyClick(type->view(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !type->view()->isVisible(); }, 5000));
    settle();
    ASSERT_EQ(ds.alpha, 2);
    retype(serial.StartField(), QStringLiteral("FE"));
    retype(serial.EndField(), QStringLiteral("102"));
    retype(serial.DataLengthField(), QStringLiteral("8"));
    told = prompter_.shown().size();
    click(serial.GenerateSerials());
    settle();
    EXPECT_TRUE(filesIn(out_).empty());
    EXPECT_EQ(saidSince(told),
              (std::vector<std::string>{"End 102 has 3 digits; Length 8 leaves 2 between "
                                        "Prefix and Suffix. Please set Length to at least 9."}));
    retype(serial.EndField(), QStringLiteral("101"));
    retype(serial.DataLengthField(), QStringLiteral("9"));
    click(serial.GenerateSerials());
    settle();
    EXPECT_EQ(filesIn(out_), (std::set<std::string>{"Code-128LOT-0FE-X.EPS", "Code-128LOT-0FF-X.EPS",
                                                    "Code-128LOT-100-X.EPS", "Code-128LOT-101-X.EPS"}));
}

// The preview's Export names the file as make names it: a QRCode with its
// text line ticked on the Text page, "hello world" typed, Return, Export.
TEST_F(MainFlow, ExportFromThePreviewNamesTheFileAsMakeDoes) {
    ASSERT_TRUE(chooseFromTypeMenu(entry().BarcodeTypePopup(),
                                   titledItem(delegate().menus().barcodeMenu(), QStringLiteral("QRCode"))));
    settle();
    clickSegment(view().MainTabsSegmentedControl(), 4);
    ASSERT_EQ(view().MainTabs()->currentWidget(), view().text());
    TDWCheckBox* showText = view().text()->ShowTextCheck();
    if (!showText->isChecked()) click(showText);
    settle();
    ASSERT_EQ(ds.human, 1);
    clickSegment(view().MainTabsSegmentedControl(), 0);
    for (const char* data : {"hello world", "abc 123"}) {
        SCOPED_TRACE(data);
        retype(entry().CodeField(), QString::fromLatin1(data));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return output().isVisible(); }, 10000));
        settle();
        const std::set<std::string> before = filesIn(out_);
        click(output().exportcode());
        settle();
        const std::set<std::string> exported = newFiles(before, filesIn(out_));
        // make's own name for the same data, from the command line.
        const fs::path folder = dataHome() / "make";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const ludmark::test::CliRun run =
            ludmark::test::runLudmark(folder, {"make", "--reset", "--type", "QRCode", "--data", data,
                                               "--folder", folder.string(), "--save", "eps"});
        ASSERT_EQ(run.status, 0) << run.err;
        std::set<std::string> made;
        for (const std::string& n : filesIn(folder))
            if (n.ends_with(".EPS")) made.insert(n);
        EXPECT_EQ(made, (std::set<std::string>{"QRCode-" + std::string(data) + ".EPS"}));
        EXPECT_EQ(exported, made);
    }
}

}  // namespace
}  // namespace ludmark::windows::test
