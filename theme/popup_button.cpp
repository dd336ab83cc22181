/*
 * Draws a combo box from theme values and works out from text measurements whether its title fits,
 * wraps or is cut. On each paint the widget copies its enabled state and current item into the
 * cell; the cell then reloads the theme and draws the bezel with its arrow, the title, and last
 * the pressed overlay. Those copies are only as fresh as the last paint. A text of the widget's
 * own hides the chosen item's title without changing the choice, and the tool tip follows
 * whichever of the two was set last.
 */
#include "theme/popup_button.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace ludmark {

namespace {

constexpr const char* kPopUp = "PopUpButton";

}  // namespace

// --- The cell ----------------------------------------------------------------------

TDWPopUpButtonCell::TDWPopUpButtonCell() {
    loadThemeProperties();
}

void TDWPopUpButtonCell::loadThemeProperties() {
    const ThemeManager& tm = ThemeManager::sharedManager();
    PopUpThemeValues& v = values_;
    v.TDWPopUpButtonBottomColor = tm.themeColorNamed("001:Bottom Colour", kPopUp);
    v.TDWPopUpButtonTopColor = tm.themeColorNamed("002:Top Colour", kPopUp);
    v.TDWPopUpButtonHighlightColor = tm.themeColorNamed("003:Hilight Colour", kPopUp);
    v.textSize = tm.floatValueForKey("007:Text Size", kPopUp);
    // Uses v.textSize, so the size has to be read first.
    v.TDWTextFont = themeTextFont(tm, v.textSize);
    v.TDWPopUpButtonTextColor = tm.themeColorNamed("008:Text Colour", kPopUp);
    v.TDWPopUpButtonTextShadowOffset = tm.sizeValueForKey("010:Text Shadow Offset", kPopUp);
    v.TDWPopUpButtonTextShadowBlurRadius = tm.floatValueForKey("011:Text Shadow Blur Radius", kPopUp);
    v.TDWPopUpButtonTextShadowColor = tm.themeColorNamed("009:Text Shadow Colour", kPopUp);
    v.TDWPopUpButtonDisabledAlpha = tm.floatValueForKey("017:Disabled Alpha", kPopUp);
    v.TDWPopUpButtonCornerRadius = tm.floatValueForKey("006:Corner Radius", kPopUp);
    v.TDWPopUpButtonDropShadowColor = tm.themeColorNamed("012:Drop Shadow Colour", kPopUp);
    v.TDWPopUpButtonDropShadowBlurRadius = tm.floatValueForKey("014:Drop Shadow Blur Radius", kPopUp);
    v.TDWPopUpButtonDropShadowOffset = tm.sizeValueForKey("013:Drop Shadow Offset", kPopUp);
    v.TDWPopUpButtonBorderColor = tm.themeColorNamed("005:Border Colour", kPopUp);
    v.TDWPopUpButtonHighlightOverlayColor = tm.themeColorNamed("004:Hilight Overlay Colour", kPopUp);
    v.TDWPopUpButtonArrowsColor = tm.themeColorNamed("015:Arrows Colour", kPopUp);
}

// Returns a reference to one of the cell's own strings, so the next setter call can change what
// the caller holds.
const QString& TDWPopUpButtonCell::shownTitle() const {
    return textValue_.isEmpty() ? selectedTitle_ : textValue_;
}

QFont TDWPopUpButtonCell::titleFont() const {
    if (invertText_) return ThemeManager::themeFont(std::nullopt, values_.textSize, true);
    // A theme naming no installed font: the system font at the theme's size.
    return values_.TDWTextFont ? *values_.TDWTextFont
                               : ThemeManager::themeFont(std::nullopt, values_.textSize);
}

// Reloading here means a changed theme shows at the next paint, and that anything written through
// values() is overwritten before it is drawn.
void TDWPopUpButtonCell::drawWithFrame(Canvas& canvas, const QRectF& frame, double viewWidth) {
    loadThemeProperties();
    canvas.save();
    if (!enabled_) canvas.setAlpha(values_.TDWPopUpButtonDisabledAlpha);
    if (bordered_) drawBezelWithFrame(canvas, frame);
    drawTitle(canvas, frame, viewWidth);
    // Painted after the title so that the overlay tints text and arrow as well as the bezel. It
    // needs the path that drawBezelWithFrame stored.
    if (bezelPath_ && highlighted_)
        fillIfAny(canvas, *bezelPath_, values_.TDWPopUpButtonHighlightOverlayColor);
    canvas.restore();
}

void TDWPopUpButtonCell::drawBezelWithFrame(Canvas& canvas, const QRectF& frame) {
    const PopUpThemeValues& v = values_;
    BezelValues bezel;
    bezel.bottom = v.TDWPopUpButtonBottomColor;
    bezel.top = v.TDWPopUpButtonTopColor;
    bezel.border = v.TDWPopUpButtonBorderColor;
    bezel.highlight = v.TDWPopUpButtonHighlightColor;
    bezel.cornerRadius = v.TDWPopUpButtonCornerRadius;
    bezel.dropShadow = {v.TDWPopUpButtonDropShadowColor, v.TDWPopUpButtonDropShadowOffset,
                        v.TDWPopUpButtonDropShadowBlurRadius};
    bezelPath_ = drawButtonBezel(canvas, frame, bezel);
    drawPopupArrows(canvas, frame);
}

void TDWPopUpButtonCell::drawPopupArrows(Canvas& canvas, const QRectF& frame) {
    // For a control 100 wide and 24 high, a is 86 and mid is 12: the triangle runs from x 86 to 94
    // and from y 10 down to its tip at 14. Truncating keeps the arrow on whole units when the
    // width is fractional.
    const double a = std::trunc(frame.width() - 14.0);
    const double mid = frame.height() / 2;
    Path arrow;
    arrow.moveTo({a + 8, mid - 2}).lineTo({a + 4, mid + 2}).lineTo({a, mid - 2}).close();
    fillIfAny(canvas, arrow, values_.TDWPopUpButtonArrowsColor);
}

QRectF TDWPopUpButtonCell::drawTitle(Canvas& canvas, const QRectF& r, double viewWidth) {
    return drawButtonTitle(canvas, shownTitle(), r, viewWidth);
}

// With viewWidth 122 the room is 100. A title 150 wide and 16 high that wraps to 32 gives 32 in a
// frame at least 34 high, and 0 in a lower one, which sends drawButtonTitle to cutting it.
double TDWPopUpButtonCell::titleWrap(const QString& s, const QRectF& r, double viewWidth) const {
    if (invertText_) return 0;
    const QFont font = titleFont();
    const QSizeF size = measure_(s, font);
    const double room = std::max(0.0, viewWidth - 22.0);
    if (!(size.width() > room && room > 0)) return 0;
    // The 1e6 is only a height too large to limit the wrapping.
    const double height =
        QFontMetricsF(font).boundingRect(QRectF(0, 0, room, 1e6), Qt::TextWordWrap, s).height();
    // A single long word has no place to break, so its height stays that of one line and the
    // result is 0.
    return height > size.height() && height <= r.height() - 2 ? height : 0;
}

// Repeats the tests drawButtonTitle acts on, so the two must change together. The pill is excluded
// because its text is drawn at full width. With no room at all, a title of any width counts as
// cut.
bool TDWPopUpButtonCell::titleIsCut(const QString& s, const QRectF& r, double viewWidth) const {
    if (invertText_ || s.isEmpty()) return false;
    return measure_(s, titleFont()).width() > std::max(0.0, viewWidth - 22.0) &&
           titleWrap(s, r, viewWidth) == 0;
}

QRectF TDWPopUpButtonCell::drawButtonTitle(Canvas& canvas, const QString& s, const QRectF& r,
                                           double viewWidth) {
    const PopUpThemeValues& v = values_;
    const QFont font = titleFont();
    const QSizeF size = measure_(s, font);
    const double V = viewWidth;
    const double y = r.y() + r.height() * 0.5 - size.height() / 2;
    // With V 120 and a title 40 wide, x is (120 - 14 - 40) / 2 = 33. A title 110 wide would give
    // -2, so x becomes 5 and the width is capped at 98, ending at 103, short of the arrow at 106.
    QRectF title(std::max(5.0, (V - 14.0 - size.width()) / 2), y, size.width(), size.height());
    // A control narrower than 22 leaves no room at all, never a negative width.
    title.setWidth(std::min(title.width(), std::max(0.0, V - 22.0)));

    canvas.save();
    QString shown = s;
    QColor colour = v.TDWPopUpButtonTextColor.value_or(QColor(Qt::black));
    TextStyle style{font, colour, Qt::AlignLeft | Qt::AlignTop};
    const double room = std::max(0.0, V - 22.0);
    const double wrappedHeight = titleWrap(s, r, V);
    const bool wrapped = wrappedHeight > 0;
    if (wrapped) {
        title = QRectF(5, r.y() + r.height() * 0.5 - wrappedHeight / 2, room, wrappedHeight);
        style.align = Qt::AlignHCenter | Qt::AlignTop;
        style.wrap = true;
    } else if (invertText_) {
        // The pill is 100 wide whatever the title, centred on the frame: in a frame 200 wide it
        // spans 50 to 150. Its colours are fixed and replace the theme's text colour.
        title = QRectF(r.x() + r.width() * 0.5 - size.width() / 2, y, size.width(), size.height());
        canvas.fill(Path::roundedRect(QRectF(r.x() + r.width() * 0.5 - 50, y, 100, size.height()), 3, 3),
                    Qt::black);
        colour = QColor(255, 255, 0);
    } else {
        shown = elideTail(s, font, title.width(), measure_);
    }
    // The shadow belongs to the text alone.
    setShadowIfAny(canvas, {v.TDWPopUpButtonTextShadowColor, v.TDWPopUpButtonTextShadowOffset,
                            v.TDWPopUpButtonTextShadowBlurRadius});
    style.colour = colour;
    // A wrapped title keeps its unrounded rectangle, so it is laid out in the same width that
    // titleWrap measured.
    if (!shown.isEmpty()) canvas.drawText(wrapped ? title : integralRect(title), shown, style);
    canvas.restore();
    return title;
}

// --- The core's view ------------------------------------------------------------------

std::string PopUpControl::text() const {
    return popup_.stringValue().toStdString();
}

void PopUpControl::setText(std::string_view utf8) {
    popup_.setStringValue(fromUtf8View(utf8));
}

std::string PopUpControl::title() const {
    return popup_.title().toStdString();
}

void PopUpControl::setTitle(std::string_view utf8) {
    popup_.setTitle(fromUtf8View(utf8));
}

// Items set this way have no tag, so selectedTag gives 0 for them.
void PopUpControl::setItems(std::span<const std::string> titles) {
    QStringList list;
    for (const std::string& t : titles) list << QString::fromStdString(t);
    popup_.setItems(list);
}

bool PopUpControl::enabled() const {
    return popup_.isEnabled();
}

void PopUpControl::setEnabled(bool on) {
    popup_.setEnabled(on);
}

// --- The widget ------------------------------------------------------------------------

TDWPopUpButton::TDWPopUpButton(QWidget* parent) : QComboBox(parent) {
    // Rounded corners and the shadow leave parts of the rectangle unpainted, so Qt has to prepare
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A tool tip that named the item chosen before is no longer true.
    QObject::connect(this, &QComboBox::currentIndexChanged, this, [this] {
        // While a text of its own is shown, the tool tip belongs to that text and not to the item,
        // so it stays.
        if (cell_.TDWTextValue().isEmpty()) setToolTip(QString());
    });
}

// Asks for stringValue rather than the cell's shownTitle, whose item title is refreshed only when
// painting.
bool TDWPopUpButton::titleIsCut() const {
    return cell_.titleIsCut(stringValue(), QRectF(rect()), width());
}

QString TDWPopUpButton::toolTipShown() const {
    if (!toolTip().isEmpty()) return toolTip();
    return titleIsCut() ? stringValue() : QString();
}

bool TDWPopUpButton::event(QEvent* event) {
    // Without a tool tip of its own, a title cut at its end shows whole in one.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString shown = toolTipShown();
        // Hiding matters when the pointer comes from another widget whose tip is still up.
        if (shown.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), shown, this);
        return true;
    }
    return QComboBox::event(event);
}

TDWPopUpButton::~TDWPopUpButton() = default;

void TDWPopUpButton::setStringValue(const QString& text) {
    cell_.setTDWTextValue(text);
    update();
    // An empty text clears the tool tip too, after which toolTipShown falls back to a cut title.
    setToolTip(text);
}

QString TDWPopUpButton::stringValue() const {
    return cell_.TDWTextValue().isEmpty() ? currentText() : cell_.TDWTextValue();
}

// Leaves any text set by setStringValue in place, so the new choice may not be visible. An empty
// title keeps the chosen item and only clears the tool tip.
void TDWPopUpButton::setTitle(const QString& title) {
    if (!title.isEmpty()) {
        // Case counts: "Open" does not find "open", and a second item is added.
        int index = findText(title, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0) {
            QComboBox::addItem(title);
            index = count() - 1;
        }
        setCurrentIndex(index);
    }
    // Must follow setCurrentIndex, whose change signal clears the tool tip when no own text is
    // set.
    setToolTip(title);
    update();
}

void TDWPopUpButton::addItem(const QString& title, int tag) {
    QComboBox::addItem(title, QVariant(tag));
}

void TDWPopUpButton::setItems(const QStringList& titles) {
    clear();
    QComboBox::addItems(titles);
}

// With nothing chosen the data is an invalid QVariant and the result is 0, the same as for an item
// without a tag or one tagged 0.
int TDWPopUpButton::selectedTag() const {
    const QVariant data = currentData();
    return data.canConvert<int>() ? data.toInt() : 0;
}

// Takes the first item with the tag; when there is none, the choice stays as it was.
bool TDWPopUpButton::selectItemWithTag(int tag) {
    const int index = findData(QVariant(tag));
    if (index < 0) return false;
    setCurrentIndex(index);
    return true;
}

void TDWPopUpButton::setInvertText(bool on) {
    cell_.setInvertText(on);
    update();
}

void TDWPopUpButton::setHighlighted(bool on) {
    cell_.setHighlighted(on);
    update();
}

void TDWPopUpButton::loadThemeProperties() {
    cell_.loadThemeProperties();
    // Text size and shadow blur enter sizeHint, so layouts must ask for it again.
    updateGeometry();
}

// Measures every item as well as the shown text, so choosing another item does not change the
// width. A widest text of 60, a height of 16 and a blur of 2 give 100 by 26 before sizeHintLength;
// at that width the title has 78 to fit in.
QSize TDWPopUpButton::sizeHint() const {
    const QFont font = cell_.titleFont();
    double widest = cell_.textMeasure()(cell_.shownTitle(), font).width();
    double height = cell_.textMeasure()(QStringLiteral("Xg"), font).height();
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, cell_.textMeasure()(itemText(i), font).width());
    // A negative blur counts as none instead of lowering the control.
    const double blur = std::max(0.0f, cell_.values().TDWPopUpButtonDropShadowBlurRadius);
    // Room for the title left of the arrow, whose right end is 6 from the edge.
    return QSize(sizeHintLength(widest + 40), sizeHintLength(height + 8 + blur));
}

QSize TDWPopUpButton::minimumSizeHint() const {
    return QSize(40, sizeHint().height());
}

void TDWPopUpButton::showPopup() {
    // Set before the menu opens, so the queued repaint already draws the pressed look; hidePopup
    // takes it back.
    cell_.setHighlighted(true);
    update();
    QComboBox::showPopup();
}

void TDWPopUpButton::hidePopup() {
    QComboBox::hidePopup();
    cell_.setHighlighted(false);
    update();
}

void TDWPopUpButton::paintEvent(QPaintEvent*) {
    // The cell knows nothing of the widget, so both values must be handed over before it draws.
    cell_.setEnabled(isEnabled());
    cell_.setSelectedTitle(currentText());
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    cell_.drawWithFrame(canvas, QRectF(rect()), width());
}

}  // namespace ludmark
