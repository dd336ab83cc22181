#include "windows/pane_mirror.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "production/menu_model.h"
#include "production/option_menus.h"
#include "shell/string_table.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "shell/utilities.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "theme/theme_manager.h"
#include "windows/app_delegate.h"
#include "windows/main_view.h"

namespace ludmark::windows {

namespace {

constexpr std::int32_t kStrings = 138;  // labels and units of the panes

MainView* mainView() {
    AppDelegate* d = AppDelegate::shared();
    MainWindow* w = d ? d->MainWin() : nullptr;
    return w ? w->mainView() : nullptr;
}

// Calls f with the pane of outlet `pane` of the main window, when there is one.
template <class Pane, class F>
void withPane(Pane* (MainWindow::*outlet)() const, F&& f) {
    AppDelegate* d = AppDelegate::shared();
    MainWindow* w = d ? d->MainWin() : nullptr;
    if (!w) return;
    if (Pane* p = (w->*outlet)()) f(*p);
}

void show(std::int32_t item, const std::string& text) {
    TESetText(text.c_str(), static_cast<std::int64_t>(text.size()), item);
}

void showTitle(std::int32_t item, const std::string& title) {
    TESetPopup(title.c_str(), static_cast<std::int64_t>(title.size()), item);
}

std::string percentText(std::int32_t value) {
    unsigned char p[kPStringSize] = {};
    NumToStringNew(value, p);
    return std::string(pstrView(p));
}

// The unit titles and toggles of the data page.
void heightUnitTitle() {
    std::string unit = "mm";
    if (ds.hMode & 1) unit = "%";
    if (ds.hMode & 2) unit = "inch";  // the later test wins
    showTitle(104, unit);
}

void widthToggleTitle() {
    BuildStringItemButton(1031, kStrings, (ds.lMode & 2) ? 45 : 46);
}

void widthUnitTitle() {
    showTitle(103, (ds.spec & 2) ? "inch" : (ds.lMode & 1) ? "mm" : "%");
}

void heightToggleTitle() {
    BuildStringItemButton(1041, kStrings, (ds.lMode & 4) ? 47 : 48);
}

void widthAndHeight() {
    // The field holds the wanted length only when the width is a length;
    // otherwise the magnification, as the numeric filter reads it.
    show(255003, widthFieldText());
    widthToggleTitle();
    widthUnitTitle();
    show(255004, heightFieldText());
    heightToggleTitle();
    heightUnitTitle();
}

void optionsBoxes(OptionsView& o) {
    setChecked(o.HGaugesCheck(), ds.Hgauge != 0);
    setChecked(o.CutsCheck(), ds.cutMarks == 1);
    setChecked(o.MarginsCheck(), ds.non_light == 1);
    setChecked(o.ParallelCheck(), ds.para == 1 && ds.end_bars == 0);
    setChecked(o.EndBarsCheck(), ds.para == 0 && ds.end_bars == 1);
    setChecked(o.TopBarCheck(), ds.para == 1 && ds.end_bars == 1);
    setChecked(o.DrawAboveTextCheck(), ds.AboveHu == 1);
    setChecked(o.DrawLineCheck(), ds.line != 0);
    const int segment = ds.HgaugeJ == 1 ? 0 : ds.HgaugeJ == 0 ? 1 : ds.HgaugeJ == 2 ? 2 : -1;
    if (segment >= 0) o.HGaugesSeg()->setSelectedSegment(segment);
}

void textBoxes(TextView& t) {
    setChecked(t.DrawnCheck(), ds.non_drawn == 0);
    setChecked(t.ShowTextCheck(), ds.human == 1);
    setChecked(t.FlushCheck(), ds.flushBars == 0);
    setChecked(t.StyledTextCheck(), ds.textAsFont == 1);
    showAutoTextSize();
    setChecked(t.BoldCheck(), (ds.TEface & 1) != 0);
    setChecked(t.CondenseSpacingCheck(), ds.strip_extra == 1);
    setChecked(t.TrackCheck(), ds.strip_extra == 2);
    setChecked(t.TextAboveCheck(), ds.attTop == 1);
}

QColor deviceCmyk(std::int32_t c, std::int32_t m, std::int32_t y, std::int32_t k) {
    // The fields take percentages from 0 to 100; the well shows any other
    // value a script set within them.
    auto f = [](std::int32_t v) { return std::clamp(v, 0, 100) / 100.0f; };
    return QColor::fromCmykF(f(c), f(m), f(y), f(k), 1.0f);
}

}  // namespace

// --- The full mirror -----------------------------------------------------------

PaneMirror::PaneMirror() = default;

PaneMirror::~PaneMirror() = default;

void PaneMirror::screenLoadDefaults(std::int64_t mode) {
    SetCodeLen();
    doCheckBoxes();
    paneSetColourBox(0);
    paneSetColourItems(0);
    paneSetColourBox(1);
    paneSetColourItems(1);
    show(255005, formatInt(ds.BWidthRed));
    doShowDialogs();  // back to the value it had
    if (ds.len1 > 0) show(255002, std::string(textOf(ds.chMainCode)));
    if (mode == 0) GetCodeActualText();
    SetMenuItemCheck(kMenuPreferences, 3, static_cast<std::int32_t>(kBarcodeMenuColumn),
                     ds.appID != 0 ? 1 : 0);
    SetMenuItemCheck(kMenuPreferences, 6, static_cast<std::int32_t>(kBarcodeMenuColumn),
                     ds.fileTyp == 0 ? 1 : 0);
    doLineSize(ds.line);
    if (ds.len2 > 0) show(255001, std::string(textOf(ds.chAddCode)));
    widthAndHeight();
}

void doCheckBoxes() {
    doShowDialogs();
    withPane(&MainWindow::OptionsScreen,
             [](OptionsView& o) { setChecked(o.TransparentCheck(), ds.transpar_ent == 1); });
    withPane(&MainWindow::ColourScreen,
             [](ColourView& c) { setChecked(c.TransparentCheck(), ds.transpar_ent == 1); });
    SetMainScreenText();
    withPane(&MainWindow::TextScreen, textBoxes);
    show(255030, ds.customTeSize == 0 ? std::string("auto") : formatInt(ds.customTeSize));
    showTitle(107, std::string(pstrView(ds.fontBelow)));
    showTitle(108, ds.TEjust == -1 ? "Right" : ds.TEjust == 0 ? "Left" : "Center");
    show(255033, formatFixed(std::fabs(ds.gBaseAdjust), 2));  // its sign is the pop-up's
    showTitle(110, ds.gBaseAdjust < 0 ? "-" : "+");
    show(255035, formatFixed(ds.gTrackAdjust, 2));
    withPane(&MainWindow::OptionsScreen, optionsBoxes);
    show(255313, formatInt(ds.insetAmount));
    show(255032, formatInt(ds.grip));
    show(255314, formatInt(ds.extraMargin));
    show(255315, formatInt(ds.extrablocks));
    withPane(&MainWindow::LinesScreen,
             [](LinesView& l) { setChecked(l.OverprintCheck(), ds.overPrint == 1); });
}

std::string exportKindTitle(std::int32_t tool, std::int32_t ill, std::int32_t purePost,
                            std::int32_t outToFile) {
    switch (tool) {
        case 0:
            return "Pict";
        case 1:
            if (outToFile == 0) return "Text To Clipboard (ASCII)";
            return ill == GlyphTextEncoding::kMacRoman ? "Text To File (ASCII)"
                                                       : "Text To File (Unicode Big Endian)";
        case 2:
        case 3:
            if (purePost == 1) return "Pure PS";
            if (purePost == 2) return "PJL";
            switch (ill) {
                case 2:
                    return "Type 3";
                case 25:
                    return "ILYT";
                case 88:
                    return "Ill 88 eps";
                case 93:
                    return "Ill 3 eps";
                case 95:
                    return "Mac EPS Illustrator";
                case 1115:
                    return "Adobe PDF File";
                default:
                    return "Ill 1 eps";
            }
        case 4:
            return "Tiff To File";
        case 5:
        case 6:
            return "BMP To File";
        case 7:
            return "Text To Single File (ASCII)";
        case 8:
            return "Adobe PDF File";
        case 10:
            return "Png To File";
        case 11:
            return "Gif To File";
        default:
            return {};  // no kind of that number: the title stays
    }
}

void SetMainScreenText() {
    const std::string title = exportKindTitle(ds.tool, ds.ill, ds.purePost, ds.outToFile);
    if (!title.empty()) showTitle(101, title);
    heightUnitTitle();
    BuildStringItemPopup(1021, kStrings, 49);
    widthToggleTitle();
    widthUnitTitle();
    heightToggleTitle();
}

void PaneMirror::TESet2DPopup(std::int32_t mode) {
    withPane(&MainWindow::EntryScreen, [mode](EntryView& e) {
        static const std::vector<std::string> kSizes = {"Auto",  "10X10", "12X12", "14X14", "16X16", "18X18",
                                                        "20X20", "22X22", "24X24", "26X26", "32X32", "36X36",
                                                        "40X40", "44X44", "48X48", "52X52", "64X64", "72X72",
                                                        "8X18",  "8X32",  "12X26", "12X36", "16X36", "16X48"};
        static const std::vector<std::string> kLevels = {"L", "M", "Q", "H"};
        const bool popUp = mode == 1 || mode == 2 || mode == 3;
        if (popUp) e.TwoDSizePopup()->paneControl().setItems(menuWithArray(mode == 1 ? kSizes : kLevels));
        e.TwoDSizePopup()->setVisible(popUp);
        e.AddOnField()->setVisible(!popUp);
        const char* caption = mode == 1   ? "Size"
                              : popUp     ? "Error Correction"
                              : mode == 4 ? "Columns"
                                          : "Add On";
        e.setAddOnCaption(QString::fromUtf8(caption));
    });
}

void PaneMirror::tabSelect(std::int32_t n) {
    if (MainView* v = mainView()) v->selectTab(n);
}

// --- The small setters -----------------------------------------------------------

void showAutoTextSize() {
    withPane(&MainWindow::TextScreen,
             [](TextView& t) { setChecked(t.AutoSizeCheck(), ds.customTeSize == 0); });
}

void doShowDialogs() {
    ds.showDia = ds.showDia == 0 ? 1 : 0;
    const bool on = ds.showDia == 0;
    withPane(&MainWindow::EntryScreen, [on](EntryView& p) { setChecked(p.DialogsCheck(), on); });
    withPane(&MainWindow::SerialScreen, [on](SerialCodesView& p) { setChecked(p.DialogsCheck(), on); });
    withPane(&MainWindow::ImportScreen, [on](ImportCodesView& p) { setChecked(p.DialogsCheck(), on); });
}

void doTransparent() {
    ds.transpar_ent = ds.transpar_ent == 0 ? 1 : 0;
    const bool on = ds.transpar_ent == 1;
    withPane(&MainWindow::OptionsScreen, [on](OptionsView& p) { setChecked(p.TransparentCheck(), on); });
    withPane(&MainWindow::ColourScreen, [on](ColourView& p) { setChecked(p.TransparentCheck(), on); });
}

void doLineFormat() {}

void BuildStringItem(std::int32_t item, std::int32_t list, std::int32_t index) {
    show(item, std::string(en_indstr(list, static_cast<std::int16_t>(index))));
}

void BuildStringItemPopup(std::int32_t item, std::int32_t list, std::int32_t index) {
    showTitle(item, std::string(en_indstr(list, static_cast<std::int16_t>(index))));
}

void BuildStringItemButton(std::int32_t item, std::int32_t list, std::int32_t index) {
    const std::string title(en_indstr(list, static_cast<std::int16_t>(index)));
    TESetButton(title.c_str(), static_cast<std::int64_t>(title.size()), item);
}

// --- The colour pages --------------------------------------------------------------

std::int32_t paneSetColourItems(std::int32_t which) {
    if (which == 0) {
        withPane(&MainWindow::LinesScreen, [](LinesView& v) {
            if (v.ColourPopup())
                showColourInUse(*v.ColourPopup(), ds.customColour == 1, std::string(pstrView(ds.customCol)));
        });
    } else {
        withPane(&MainWindow::ColourScreen, [](ColourView& v) {
            if (v.ColourPopup())
                showColourInUse(*v.ColourPopup(), ds.customColour2 == 1,
                                std::string(pstrView(ds.customCol2)));
        });
    }
    if (which == 0) {
        show(229, ds.customColour == 1 ? std::string(pstrView(ds.customCol)) : std::string("CMYK Colour"));
        show(255220, percentText(ds.black2));
        show(255223, percentText(ds.yellow2));
        show(255227, percentText(ds.cyan2));
        show(255225, percentText(ds.magenta2));
    } else {
        show(230, ds.customColour2 == 1 ? std::string(pstrView(ds.customCol2)) : std::string("CMYK Colour"));
        show(255221, percentText(ds.black22));
        show(255224, percentText(ds.yellow22));
        show(255228, percentText(ds.cyan22));
        show(255226, percentText(ds.magenta22));
    }
    return 0;
}

bool barsReadable(std::int32_t cyan, std::int32_t black) {
    return std::max(cyan, black) >= 60;
}

QColor hintColour(bool readable, std::optional<QColor> background) {
    if (!readable) return QColor(255, 0, 0);
    const QColor b = background.value_or(QColor(0, 0, 0));
    const int brightness = (299 * b.red() + 587 * b.green() + 114 * b.blue()) / 1000;
    return brightness >= 125 ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

std::optional<QColor> hintBackground() {
    const ThemeManager& tm = ThemeManager::sharedManager();
    if (auto c = tm.themeColorNamed("Background", "Window")) return c;
    return tm.themeColorNamed("001:Background Colour", "Window");
}

void paneSetColourBox(std::int32_t which) {
    if (which != 0) {
        withPane(&MainWindow::ColourScreen, [](ColourView& c) {
            c.colourWell()->setColor(deviceCmyk(ds.cyan22, ds.magenta22, ds.yellow22, ds.black22));
        });
        return;
    }
    withPane(&MainWindow::LinesScreen, [](LinesView& l) {
        l.colourWell()->setColor(deviceCmyk(ds.cyan2, ds.magenta2, ds.yellow2, ds.black2));
    });
    const bool readable = barsReadable(ds.cyan2, ds.black2);
    BuildStringItem(401, kStrings, readable ? 60 : 61);
    BuildStringItem(400, kStrings, readable ? 62 : 63);
    const QColor colour = hintColour(readable, hintBackground());
    withPane(&MainWindow::LinesScreen, [&colour](LinesView& l) {
        l.CyanLineVerifierLabel()->setTextColor(colour);
        l.KeyLineVerifierLabel()->setTextColor(colour);
    });
}

}  // namespace ludmark::windows
