/*
 * Builds the lines page and the colour page and handles their commands; makeRows supplies the
 * colour rows common to both, with different menu and item numbers for bars and background. The
 * handlers run a menu command by its tag or change the design state, and also call
 * setItemDataSelItems. The title of a colour pop-up takes a path of its own: a choice is only
 * noted as a property when it is made, and showColourInUse decides later whether it becomes the
 * title.
 */
#include "windows/colour_panes.h"

#include <QPainter>

#include "production/option_menus.h"
#include "render/build_cycle.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "theme/canvas.h"
#include "windows/app_delegate.h"
#include "windows/pane_mirror.h"

namespace ludmark::windows {

namespace {

// The colour choices of menus 234 (background) and 235 (bars): process
// colour, then the colour libraries.
constexpr int kProcessItem = 12;
// The position gives the tag, so a library moved here changes its command: PANTONE C, the first,
// is 23401 for the background and 23501 for the bars. The loop in makeRows counts to 11 and has to
// match the length.
constexpr const char* kLibraries[] = {"PANTONE C",   "PANTONE U",    "PANTONE CP",       "PANTONE UP",
                                      "PANTONE XGC", "Focoltone ID", "Focoltone Swatch", "TOYO88 CF",
                                      "TOYO91 PCF",  "TRUMATCH",     "Spot Colour"};

// The items of the CMYK preset menu (237), 1 to 4.
constexpr const char* kInkPresets[] = {"Process Black", "Process Cyan", "Process Magenta", "Process Yellow"};

// The rows of the four percentages, numbered for the bars or the background.
struct InkRow {
    // The stem of the control names, as in CyanLabel, CyanField and CyanPercentLabel; caption is
    // the text shown.
    const char* name;
    const char* caption;
    std::int32_t barItem, backgroundItem;
};
// In the same order as the fields array in makeRows, which is paired with it by index; a row moved
// here alone would put one ink's item number on another ink's field.
constexpr InkRow kInks[] = {{"Cyan", "Cyan", 255227, 255228},
                            {"Magenta", "Magenta", 255225, 255226},
                            {"Yellow", "Yellow", 255223, 255224},
                            {"Black", "Black", 255220, 255221}};

constexpr const char* kProcessTitle = "CMYK Colour";
// Properties kept on the pop-up itself, so the bars and the background remember separately: the
// item last picked, the title last shown and the spot colour that title belongs to.
constexpr const char* kChosenTitle = "ludmarkChosenTitle";
constexpr const char* kTakenTitle = "ludmarkTakenTitle";
constexpr const char* kTakenSpot = "ludmarkTakenSpot";

// The pop-up is made with an empty action because the action has to hold the pop-up's own pointer.
// It captures that pointer and not r, which is a local returned by value.
CmykRows makeRows(QWidget* pane, std::string_view name, std::int32_t menuId, bool bars,
                  std::function<void(int tag)> chosen) {
    CmykRows r;
    r.ColourPopup = panePopUp(pane, name, "ColourPopup", {{kProcessTitle, menuId * 100 + kProcessItem}}, {});
    // The item chosen is noted: it names the spot colour only once one is taken.
    r.ColourPopup->setAction(
        [popup = r.ColourPopup, chosen = std::move(chosen)](int tag, const QString& title) {
            // Noted before the command runs, so the title is already there if the command leads to
            // showColourInUse.
            popup->setProperty(kChosenTitle, title);
            chosen(tag);
        });
    // Process colour was added first but has place 12, so the order on screen is 12, then 1 to 11.
    for (int i = 0; i < 11; ++i)
        r.ColourPopup->addItem(QString::fromUtf8(kLibraries[i]), menuId * 100 + i + 1);
    r.ColourPopup->paneSlot().registerAs(bars ? 112 : 111);
    r.ColourLabel = paneLabel(pane, name, "ColourLabel", QStringLiteral("CMYK Colour"));
    r.ColourLabel->slot().registerAs(bars ? 229 : 230);
    TDWTextScrollView** fields[] = {&r.CyanField, &r.MagentaField, &r.YellowField, &r.BlackField};
    for (int i = 0; i < 4; ++i) {
        const InkRow& ink = kInks[i];
        const std::string n(ink.name);
        paneLabel(pane, name, n + "Label", QString::fromUtf8(ink.caption));
        *fields[i] = paneField(pane, name, n + "Field", bars ? ink.barItem : ink.backgroundItem);
        paneLabel(pane, name, n + "PercentLabel", QStringLiteral("%"));
    }
    r.Well = new ColourWell(pane);
    placeControl(r.Well, name, "ColourWell");
    return r;
}

}  // namespace

// A pick counts as taken when the spot colour's name has changed or the pop-up showed no spot
// colour before. With PANTONE C shown, picking TRUMATCH and cancelling leaves the name as it was,
// so PANTONE C stays; had the name changed, TRUMATCH would show. A new spot colour with no item
// picked reads "Library Colour".
void showColourInUse(PanePopUp& popup, bool spotOn, const std::string& spot) {
    const QString chosen = popup.property(kChosenTitle).toString();
    QString title = popup.property(kTakenTitle).toString();
    const QString spotName = QString::fromStdString(spot);
    if (!spotOn) {
        title = QString::fromUtf8(kProcessTitle);
    } else if (spotName != popup.property(kTakenSpot).toString() || title.isEmpty() ||
               title == QString::fromUtf8(kProcessTitle)) {
        // A spot colour taken now: from the item just chosen, when one was.
        title = chosen.isEmpty() ? QStringLiteral("Library Colour") : chosen;
    }
    // The pick is used up whatever the outcome; otherwise a cancelled one could lend its title to
    // a spot colour set later in another way.
    popup.setProperty(kChosenTitle, QString());
    popup.setProperty(kTakenTitle, title);
    popup.setProperty(kTakenSpot, spotOn ? spotName : QString());
    popup.showTitle(title);
}

void ColourWell::setColor(const QColor& colour) {
    colour_ = colour;
    update();
}

void ColourWell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QPainterCanvas canvas(p);
    // Half a pixel in on each side puts the 1-pixel outline on whole pixels: on a well 40 wide it
    // runs along 0.5 and 39.5 and covers columns 0 and 39.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    canvas.fill(Path::roundedRect(r, 3, 3), QColor(0xFA, 0xFA, 0xFA));
    canvas.fill(Path::roundedRect(r.adjusted(3, 3, -3, -3), 2, 2), colour_);
    canvas.stroke(Path::roundedRect(r, 3, 3), QColor(0x70, 0x70, 0x70), 1);
}

LinesView::LinesView(QWidget* parent) : QWidget(parent) {
    constexpr std::string_view kPane = "LinesView";
    setObjectName(QStringLiteral("LinesScreen"));
    rows_ = makeRows(this, kPane, 235, true, [this](int tag) { LineColourPopup(tag); });
    // The process-ink presets (menu 237): one ink at 100 %, the others 0.
    for (int i = 0; i < 4; ++i)
        rows_.ColourPopup->addItem(QString::fromUtf8(kInkPresets[i]), kMenuCmykPresets * 100 + i + 1);
    paneLabel(this, kPane, "LineLabel", QStringLiteral("Line Width"));
    LineField_ = paneField(this, kPane, "LineField", 255050);
    LinePopup_ = panePopUp(this, kPane, "LinePopup",
                           {{"1", 14701},
                            {"2", 14702},
                            {"3", 14703},
                            {"4", 14704},
                            {"6", 14705},
                            {"8", 14706},
                            {"14", 14707},
                            {"255", 14708}},
                           [this](int tag, const QString&) { LineSizePopup(tag); });
    LinePopup_->paneSlot().registerAs(106);
    LinePopup_->showTitle(QStringLiteral("pts"));
    OverprintCheck_ = paneCheck(this, kPane, "OverprintCheck", QStringLiteral("Overprint"),
                                [this] { OverprintCheckbox(); });
    paneLabel(this, kPane, "ColourVerifierLabel", QStringLiteral("Colour Verifier"));
    CyanLineVerifierLabel_ = paneLabel(this, kPane, "CyanLineVerifierLabel", QString());
    CyanLineVerifierLabel_->slot().registerAs(401);
    KeyLineVerifierLabel_ = paneLabel(this, kPane, "KeyLineVerifierLabel", QString());
    KeyLineVerifierLabel_->slot().registerAs(400);
    paneLabel(this, kPane, "ForReliableReadingLabel", QStringLiteral("For Reliable Reading"));
    // 401 and 400 are the numbers the two labels were registered under just above, so these calls
    // come after the registering.
    BuildStringItem(401, 138, 60);
    BuildStringItem(400, 138, 62);
}

// Both labels take one colour, worked out from the bars' cyan2 and black2 and the current hint
// background. It is not kept, so it has to be worked out again when any of these change.
void LinesView::loadThemeProperties() {
    const QColor colour = hintColour(barsReadable(ds.cyan2, ds.black2), hintBackground());
    CyanLineVerifierLabel_->setTextColor(colour);
    KeyLineVerifierLabel_->setTextColor(colour);
}

void LinesView::LineColourPopup(std::int32_t tag) {
    setItemDataSelItems(40);
    ProcessMenu(tag);  // the colour command refreshes the preview
}

void LinesView::LineSizePopup(std::int32_t tag) {
    setItemDataSelItems(40);
    ProcessMenu(tag);
    // The pop-up shows the unit and not the choice, so the constructor's title is put back after
    // the command.
    LinePopup_->showTitle(QStringLiteral("pts"));
}

// Flips the stored flag without reading the check box: 0 becomes 1, any other value becomes 0.
// doUpdate comes after the flag has its new value.
void LinesView::OverprintCheckbox() {
    ds.overPrint = ds.overPrint == 0 ? 1 : 0;
    setItemDataSelItems(40);
    doUpdate();
}

ColourView::ColourView(QWidget* parent) : QWidget(parent) {
    constexpr std::string_view kPane = "ColourView";
    setObjectName(QStringLiteral("ColourScreen"));
    rows_ = makeRows(this, kPane, 234, false, [this](int tag) { BackGroundColourPopup(tag); });
    TransparentCheck_ = paneCheck(this, kPane, "TransparentCheck", QStringLiteral("Transparent Background"),
                                  [this] { TransparentCheckbox(); });
}

void ColourView::TransparentCheckbox() {
    doTransparent();
    setItemDataSelItems(40);
    doUpdate();
}

// Runs the command before setItemDataSelItems, while LineColourPopup calls the two the other way
// round.
void ColourView::BackGroundColourPopup(std::int32_t tag) {
    ProcessMenu(tag);
    setItemDataSelItems(40);
}

}  // namespace ludmark::windows
