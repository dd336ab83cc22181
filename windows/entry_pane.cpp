/*
 * Builds the data-entry page and answers its controls. Most handlers change the design in ds,
 * directly or through ProcessMenu, then refresh the dependent items with setItemDataSelItems and
 * the preview with doUpdate, in that order. The status line under the controls reports where an
 * export went: FailedWrites stands in for the prompter during a run and remembers a file that
 * could not be created, and showWrittenOnDataPage passes the outcome to the page.
 */
#include "windows/entry_pane.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/utf8.h"
#include "production/option_menus.h"
#include "render/build_cycle.h"
#include "render/eps_headers.h"
#include "shell/file_message.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "windows/app_delegate.h"
#include "windows/layout_table.h"
#include "windows/main_window.h"
#include "windows/pane_mirror.h"
#include "windows/window_kit.h"

namespace ludmark::windows {

namespace {

constexpr std::string_view kPane = "EntryView";
constexpr std::int32_t kHeightField = 255004;

void showHeight() {
    const std::string text = heightFieldText();
    TESetText(text.c_str(), static_cast<std::int64_t>(text.size()), kHeightField);
}

// Whether the current code type can be set as a line of its digits.
bool hasNumbersOnlyForm() {
    // The test is made on the design itself, so the height is swapped for the length of one call
    // and put back before anything is redrawn. A return added between the two assignments would
    // leave the design at the numbers-only height.
    const double kept = ds.Hei;
    ds.Hei = kNumbersOnlyHeight;
    const bool textLine = isTextLineSymbol();
    ds.Hei = kept;
    return textLine;
}

}  // namespace

void setNumbersOnly(std::int32_t on, double barsHeight) {
    if (on != 0) {
        ds.Hei = kNumbersOnlyHeight;
    } else {
        defaults();
        // A type that keeps the user's size (Telepen) keeps the line of
        // digits too: its bars come back at the height they had.
        if (std::trunc(ds.Hei) == 0) ds.Hei = ds.cuHei = barsHeight > 0 ? barsHeight : DesignState{}.Hei;
    }
    showHeight();
    setItemDataSelItems(0);
    doUpdate();
}

EntryView::EntryView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EntryScreen"));
    // Adapts a handler that wants only the tag to the pop-up's callback of tag and title. The
    // method pointer and the view are captured by value, because the callback runs long after this
    // constructor has returned.
    auto popupAction = [](void (EntryView::*f)(std::int32_t), EntryView* v) {
        return [f, v](int tag, const QString&) { (v->*f)(tag); };
    };

    NumbersOnly_ = new ImageButton(this);
    placeControl(NumbersOnly_, kPane, "NumbersOnly");
    NumbersOnly_->setImageNamed(QStringLiteral("Icon"));
    QObject::connect(NumbersOnly_, &QAbstractButton::clicked, this, [this] { clickedNumbersOnly(); });

    BarcodeTypePopup_ = panePopUp<CodeTypePopUp>(this, kPane, "BarcodeTypePopup", {}, nullptr);
    // This callback gets no tag, so it only refreshes the items and the preview.
    BarcodeTypePopup_->setChosen([] {
        setItemDataSelItems(40);
        doUpdate();
    });
    BarcodeTypePopup_->paneSlot().registerAs(100);

    CodeLabel_ = paneLabel(this, kPane, "CodeLabel", QStringLiteral("Code"));
    CodeField_ = paneField(this, kPane, "CodeField", 255002);
    AddOnLabel_ = paneLabel(this, kPane, "AddOnLabel", QStringLiteral("Add On"));
    // The row's captions ("Error Correction" the longest) in a smaller size.
    QFont small = AddOnLabel_->font();
    // setAddOnCaption measures its captions in this font, and the status line uses the same one.
    small.setPointSizeF(8.5);
    AddOnLabel_->setFont(small);
    AddOnField_ = paneField(this, kPane, "AddOnField", 255001);
    TwoDSizePopup_ = panePopUp(this, kPane, "TwoDSizePopup", {{"Auto", 0}},
                               [this](int, const QString& title) { TwoDSizePopupChanged(title); });
    // While it is hidden, setAddOnCaption leaves the label at its layout width.
    TwoDSizePopup_->hide();

    // The export kinds (menu 133), titled as the state mirror names them.
    ExportToPopup_ = panePopUp(this, kPane, "ExportToPopup",
                               {{"Mac EPS Illustrator", 13301},
                                {"Pure PS", 13309},
                                {"PJL", 13310},
                                {"Adobe PDF File", 13311},
                                {"Tiff To File", 13307},
                                {"Png To File", 13320},
                                {"Gif To File", 13321},
                                {"BMP To File", 13318},
                                {"Text To File (ASCII)", 13312},
                                {"Text To File (Unicode Big Endian)", 13303},
                                {"Text To Clipboard (ASCII)", 13302}},
                               popupAction(&EntryView::FileTypePopup, this));
    ExportToPopup_->paneSlot().registerAs(101);

    DialogsCheck_ = paneCheck(this, kPane, "DialogsCheck", QStringLiteral("Show Dialogs"),
                              [this] { DialogsCheckboxClicked(); });

    WidthToggle_ = paneButton(this, kPane, "WidthToggle", QStringLiteral("Full Width"),
                              [this] { LengthButtonPressed(); });
    // LengthButtonPressed names the button by this number when it sets the caption, so the two
    // must stay alike; the same holds for 1041 and HeightButtonPressed.
    WidthToggle_->slot().registerAs(1031);
    WidthField_ = paneField(this, kPane, "WidthField", 255003);
    // Menu 251: the units, then the magnifications.
    WidthPopup_ = panePopUp(this, kPane, "WidthPopup",
                            {{"%", 25101},
                             {"mm", 25102},
                             {"Inches", 25103},
                             {"82%", 25105},
                             {"90%", 25106},
                             {"100%", 25107},
                             {"110%", 25108},
                             {"120%", 25109},
                             {"135%", 25110},
                             {"150%", 25111},
                             {"165%", 25112},
                             {"185%", 25113},
                             {"200%", 25114}},
                            [this](int tag, const QString& title) { SizePopup(tag, title); });
    WidthPopup_->paneSlot().registerAs(103);

    HeightToggle_ = paneButton(this, kPane, "HeightToggle", QStringLiteral("Full Height"),
                               [this] { HeightButtonPressed(); });
    HeightToggle_->slot().registerAs(1041);
    HeightField_ = paneField(this, kPane, "HeightField", kHeightField);
    HeightPopup_ = panePopUp(this, kPane, "HeightPopup", {{"%", 25201}, {"mm", 25202}, {"inches", 25203}},
                             [this](int tag, const QString& title) { HeightPopup(tag, title); });
    HeightPopup_->paneSlot().registerAs(104);

    // Menu 140: the reduction's sign, then its presets in micrometres.
    BWRPopup_ = panePopUp(this, kPane, "BWRPopup",
                          {{"-", 14001},
                           {"+", 14002},
                           {"20", 14007},
                           {"40", 14004},
                           {"50", 14005},
                           {"60", 14008},
                           {"80", 14006}},
                          popupAction(&EntryView::BWRPopup, this));
    BWRPopup_->paneSlot().registerAs(102);
    BWRPopup_->showTitle(QStringLiteral("BWR"));
    BWRField_ = paneField(this, kPane, "BWRField", 255005);
    BWRLabel_ = paneLabel(this, kPane, "BWRLabel", QStringLiteral("\u00B5m"));

    // Where an export of this page went: with Show Dialogs off, Generate
    // writes at once, with no preview and no message.
    StatusLine_ = paneLabel(this, kPane, "StatusLine", {});
    StatusLine_->setFont(small);
    StatusLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    GenerateButton_ = paneButton(this, kPane, "GenerateButton", QStringLiteral("Generate"), [this] {
        // Looked up at each press, so the callback may be set after construction; until then the
        // button does nothing.
        if (generate_) generate_();
    });
    GenerateButton_->setKeyEquivalent(QStringLiteral("\r"));
}

// Switches between bars and the line of digits, judged by the whole part of the present height. At
// 25.4 `on` is 25, so 25.4 is kept in barsHeight_ and the digits come on; at the next click `on`
// is 0 and setNumbersOnly gets the 25.4 back. The picture follows the height the design ends with,
// not `on`.
void EntryView::clickedNumbersOnly() {
    const auto on = static_cast<std::int32_t>(std::trunc(ds.Hei));
    // A 2-D symbol, the postal bands and DataBar are always drawn: such a
    // type keeps its height rather than take one Generate would refuse.
    if (on != 0 && !hasNumbersOnlyForm()) {
        showText(std::string(textOf(ds.TeF)) + " has no numbers-only form: its symbol is always drawn.");
        return;
    }
    // Kept only while there are bars; storing it on the way back would overwrite the remembered
    // height with that of the digits.
    if (on != 0) barsHeight_ = ds.Hei;
    setNumbersOnly(on, barsHeight_);
    // The numbers picture while the next click brings the bars back.
    NumbersOnly_->setImageNamed(std::trunc(ds.Hei) == 0 ? QStringLiteral("Ser") : QStringLiteral("Icon"));
}

void EntryView::LengthButtonPressed() {
    // Flips one bit and leaves the other modes alone: lMode 6 becomes 4 and the caption is string
    // 46, and the next press gives 6 and string 45. The caption is chosen after the flip, so it
    // shows the new state.
    ds.lMode ^= 2;
    setItemDataSelItems(40);
    BuildStringItemButton(1031, 138, (ds.lMode & 2) ? 45 : 46);
    doUpdate();
}

void EntryView::HeightButtonPressed() {
    // Flipped before showHeight, so the field's text is made under the new mode. From lMode 2 the
    // result is 6 and the caption string 47.
    ds.lMode ^= 4;
    showHeight();
    ds.cuHei = ds.Hei;
    setItemDataSelItems(40);
    BuildStringItemButton(1041, 138, (ds.lMode & 4) ? 47 : 48);
    doUpdate();
}

void EntryView::TwoDSizePopupChanged(const QString& title) {
    // "Auto" empties the field, which leaves the design an add-on text of length 0; any other
    // title is stored as the text itself.
    AddOnField_->setStringValue(title == QStringLiteral("Auto") ? QString() : title);
    const std::string text = AddOnField_->stringValue().toStdString();
    copyText(ds.chAddCode, text);  // at most 255 bytes, never inside a character
    // Counted from the stored copy rather than the title, since copyText may have cut it; both
    // lengths must match the bytes really held.
    ds.len2 = ds.len22 = static_cast<std::int64_t>(std::strlen(ds.chAddCode));
    setItemDataSelItems(4);
    doUpdate();
}

void EntryView::CodeTypePopup(std::int32_t tag) {
    ProcessMenu(tag);
    setItemDataSelItems(40);
    doUpdate();
}

void EntryView::FileTypePopup(std::int32_t tag) {
    ProcessMenu(tag);  // the export command refreshes what it needs
}

void EntryView::SizePopup(std::int32_t tag, const QString& title) {
    ProcessMenu(tag);
    // The closed pop-up shows the unit, not the item picked: "120%" and the other magnifications
    // show "%", and "Inches" shows an inch mark.
    QString shown = QStringLiteral("%");
    if (title == QStringLiteral("mm"))
        shown = title;
    else if (title == QStringLiteral("Inches"))
        shown = QStringLiteral("\"");
    WidthPopup_->showTitle(shown);
    setItemDataSelItems(40);
    doUpdate();
}

void EntryView::HeightPopup(std::int32_t tag, const QString& title) {
    ProcessMenu(tag);
    // This menu spells "inches" in lower case, unlike the width menu, and the comparison minds the
    // case.
    HeightPopup_->showTitle(title == QStringLiteral("inches") ? QStringLiteral("\"") : title);
    setItemDataSelItems(40);
    doUpdate();
}

void EntryView::BWRPopup(std::int32_t tag) {
    ProcessMenu(tag);
    BWRPopup_->showTitle(QStringLiteral("BWR"));  // a menu of commands: its title stays
    setItemDataSelItems(40);
    doUpdate();
}

void EntryView::DialogsCheckboxClicked() {
    doShowDialogs();
}

namespace {

// The folder of an absolute path as the status line shows it: the home
// folder as "~", invisible characters made visible.
QString shownFolder(const QFileInfo& file) {
    QString folder = QDir::toNativeSeparators(file.absolutePath());
    const QString home = QDir::homePath();
    // The slash is part of the test so that a sibling folder is not cut: with home /home/u,
    // /home/u/labels becomes ~/labels while /home/user2 stays whole.
    if (folder == home || folder.startsWith(home + QLatin1Char('/')))
        folder = QStringLiteral("~") + folder.mid(home.size());
    return qs(platform::visibleText(folder.toStdString()));
}

}  // namespace

void EntryView::showWritten(const std::string& path) {
    // An empty path clears the line together with its tool tip, so no old path is left behind.
    if (path.empty()) {
        StatusLine_->setText({});
        StatusLine_->setToolTip({});
        return;
    }
    const QFileInfo file(QString::fromStdString(path));
    const QString name = qs(platform::visibleText(file.fileName().toStdString()));
    const QString folder = shownFolder(file);
    // Each line within the label, its name or folder cut in the middle where it is longer.
    const QFontMetrics metrics(StatusLine_->font());
    const int width = StatusLine_->width() - 4;
    const auto line = [&](const QString& lead, const QString& text) {
        // Only the name or folder is shortened, never the lead: in a label 204 wide the text has
        // 200, and a lead of 40 leaves 160 for the rest.
        return lead + metrics.elidedText(text, Qt::ElideMiddle, width - metrics.horizontalAdvance(lead));
    };
    StatusLine_->setText(line(QStringLiteral("Wrote "), name) + QLatin1Char('\r') +
                         line(QStringLiteral("in "), folder));
    StatusLine_->setToolTip(qs(platform::visibleText(file.absoluteFilePath().toStdString())));
}

void EntryView::showNotWritten(const std::string& path, const std::string& reason) {
    const QFileInfo file(QString::fromStdString(path));
    const QString name = qs(platform::visibleText(file.fileName().toStdString()));
    const QString why = reason.empty() ? QStringLiteral("The file could not be made.") : qs(reason);
    // The name cut in its middle, the reason at its end, where either is longer than the line.
    const QFontMetrics metrics(StatusLine_->font());
    const int width = StatusLine_->width() - 4;
    const QString lead = QStringLiteral("Not written: ");
    // The second line has no lead, so the reason gets the full width. Cutting the name in the
    // middle keeps its extension in sight.
    StatusLine_->setText(lead +
                         metrics.elidedText(name, Qt::ElideMiddle, width - metrics.horizontalAdvance(lead)) +
                         QLatin1Char('\r') + metrics.elidedText(why, Qt::ElideRight, width));
    // The tool tip holds the whole path and the whole reason.
    QString tip = lead + qs(platform::visibleText(file.absoluteFilePath().toStdString()));
    // The general sentence that stands in for a missing reason is shown on the line only; the tool
    // tip adds a reason only when one was given.
    if (!reason.empty()) tip += QStringLiteral(" (") + qs(reason) + QLatin1Char(')');
    StatusLine_->setToolTip(tip);
}

// Puts itself in place of the prompter for as long as it lives, with the other services unchanged.
// The base takes the prompter in use before the swap, so messages still reach it. The prefix is
// message 33 made with empty parts, which is what a failure's text must begin with. Such objects
// must end in the reverse order of their making, since each destructor puts back the services it
// found.
FailedWrites::FailedWrites()
    : ForwardingPrompter(platform::prompter()),
      previous_(platform::platformServices()),
      prefix_(fileMessageText(33, "", "")) {
    platform::PlatformServices services = previous_;
    services.prompter = this;
    platform::installPlatformServices(services);
}

FailedWrites::~FailedWrites() {
    platform::installPlatformServices(previous_);
}

// Watches the messages on their way through: one that begins with the prefix is taken apart and
// remembered, and every message is then passed on unchanged. A later failure replaces an earlier
// one.
void FailedWrites::showMessage(std::string_view title, std::string_view text) {
    if (text.starts_with(prefix_)) {
        // "Error creating file: PATH (REASON)", or the path alone when the
        // system gave no reason.
        std::string_view rest = text.substr(prefix_.size());
        failed_ = true;
        // Cleared first, so that a failure without a reason does not keep the one before it.
        reason_.clear();
        // The last " (" is taken, so brackets earlier in the path stay in it: "/tmp/a (1).png
        // (Disk full)" gives the path "/tmp/a (1).png" and the reason "Disk full".
        if (const std::size_t open = rest.rfind(" (");
            open != std::string_view::npos && rest.ends_with(')')) {
            // The three characters taken off are the space and the two brackets: in "p (ab)" the
            // size is 6 and open is 1, so two characters are read from index 3. The reason must be
            // copied before rest is shortened, because open and the size refer to the longer text.
            reason_ = std::string(rest.substr(open + 2, rest.size() - open - 3));
            rest = rest.substr(0, open);
        }
        // Copied into a string, because the view refers to the caller's text.
        path_ = std::string(rest);
    }
    inner().showMessage(title, text);
}

// Does nothing while the delegate, the window or the page does not exist. A written path wins over
// a remembered failure, and with neither the line keeps what it showed.
void showWrittenOnDataPage(const std::string& written, const FailedWrites& failed) {
    AppDelegate* delegate = AppDelegate::shared();
    MainWindow* window = delegate != nullptr ? delegate->MainWin() : nullptr;
    EntryView* entry = window != nullptr ? window->EntryScreen() : nullptr;
    if (entry == nullptr) return;
    if (!written.empty())
        entry->showWritten(written);
    else if (failed.any())
        entry->showNotWritten(failed.path(), failed.reason());
}

void EntryView::setAddOnCaption(const QString& caption) {
    constexpr std::string_view kPane = "EntryView";
    // Both rectangles come from the layout, not from the controls as they now stand, so repeated
    // calls do not add up and a shorter caption gives the pop-up its width back.
    const QRect label = controlRect(kPane, "AddOnLabel");
    const QRect popup = controlRect(kPane, "TwoDSizePopup");
    AddOnLabel_->setText(caption);
    // The label's text keeps two units from each side.
    const int needed =
        static_cast<int>(std::ceil(QFontMetricsF(AddOnLabel_->font()).horizontalAdvance(caption))) + 4;
    // The label borrows what it lacks from the pop-up, at most half of it. With a label of 70 and
    // a pop-up of 60, a need of 90 moves 20 units, and a need of 120 lacks 50 but gets 30.
    // isVisibleTo asks about the pop-up within this page, so the answer holds even while the page
    // itself is not on screen.
    const int extra =
        TwoDSizePopup_->isVisibleTo(this) ? std::clamp(needed - label.width(), 0, popup.width() / 2) : 0;
    // The layout's controls keep fixed sizes.
    const QRect wider = label.adjusted(0, 0, extra, 0);
    // Only the left edge moves, by as much as the label grew, so the gap between the two and the
    // pop-up's right edge stay as laid out.
    const QRect narrower = popup.adjusted(extra, 0, 0, 0);
    AddOnLabel_->setFixedSize(wider.size());
    AddOnLabel_->move(wider.topLeft());
    TwoDSizePopup_->setFixedSize(narrower.size());
    TwoDSizePopup_->move(narrower.topLeft());
}

}  // namespace ludmark::windows
