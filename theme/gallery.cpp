/*
 * Draws sample widgets in chosen states and collects each picture under a name. The usual path is
 * to make a coloured page, put a control on it, set its state, grab the page into the list and let
 * the page go. The message and question windows are grabbed themselves, without a page. The check
 * boxes depend on order, because they change the shared theme for a while and put it back
 * afterwards. A last page paints the theme's gradients directly. Being widgets, they all need a
 * running QApplication.
 */
#include "theme/gallery.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTextCursor>
#include <QWidget>
#include <memory>

#include "theme/button_cell.h"
#include "theme/checkbox_cell.h"
#include "theme/measurement_view.h"
#include "theme/message_windows.h"
#include "theme/popup_button.h"
#include "theme/segmented_control.h"
#include "theme/side_title_bar.h"
#include "theme/tab_button.h"
#include "theme/text_field.h"
#include "theme/text_scroll_view.h"
#include "theme/text_view.h"
#include "theme/theme_manager.h"

namespace ludmark {

namespace {

// A window-coloured page to place a control on.
std::unique_ptr<QWidget> page(int w, int h) {
    // The page has no parent and belongs to the caller. Controls made with it as parent are
    // deleted along with it, which is why the functions below never delete the controls they
    // create with new.
    auto p = std::make_unique<QWidget>();
    p->resize(w, h);
    applyWindowBackground(*p);
    return p;
}

// Renders the widget and its children without showing them on screen. Polishing comes first so
// that a widget that was never shown has its final style and font. The conversion gives every
// picture the same pixel format.
QImage grab(QWidget& w) {
    w.ensurePolished();
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Paints one row for each swatch section: its name, its body gradient, and the gradient again at
// the section's disabled alpha where it has one. Colours are read from the theme at paint time, so
// the page shows the styles in force when it is grabbed.
class SwatchPage final : public QWidget {
   protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QPainterCanvas canvas(painter);
        const ThemeManager& tm = ThemeManager::sharedManager();
        const QColor label = tm.themeColorNamed("003:Title Colour", "Window").value_or(Qt::black);
        int row = 0;
        for (const SwatchSection& s : swatchSections()) {
            const double y = kSwatchTop + row * kSwatchStep;
            canvas.drawText(QRectF(8, y, kSwatchX - 12, kSwatchH), QString::fromUtf8(s.section),
                            {font(), label, Qt::AlignLeft | Qt::AlignVCenter});
            const auto bottom = tm.themeColorNamed(s.bottomKey, s.section);
            const auto top = tm.themeColorNamed(s.topKey, s.section);
            // Both ends of the gradient are needed. A section lacking either colour shows just its
            // name.
            if (bottom && top) {
                for (int disabled = 0; disabled < 2; ++disabled) {
                    // A null key means the section has no disabled alpha, so the row ends after
                    // its first swatch, as for "Default Button".
                    if (disabled && !s.disabledAlphaKey) break;
                    const double x = kSwatchX + disabled * (kSwatchW + kSwatchGap);
                    const QRectF r(x, y, kSwatchW, kSwatchH);
                    // The saved state keeps the alpha to this one swatch; without the restore, the
                    // next rows would be drawn faded too.
                    canvas.save();
                    if (disabled) canvas.setAlpha(tm.floatValueForKey(s.disabledAlphaKey, s.section));
                    // Qt's y axis points down, so bottomLeft is the lower edge on screen and takes
                    // the bottom colour.
                    canvas.fillLinearGradient(Path::rect(r), r.bottomLeft(), *bottom, r.topLeft(), *top);
                    canvas.restore();
                }
            }
            // Counted even when no swatch was drawn, so that rows keep their places and the page
            // height, worked out from the number of sections, still fits.
            ++row;
        }
    }
};

// The picture is taken at once, so the caller may change or destroy the widget as soon as this
// returns.
void add(std::vector<GalleryImage>& out, const QString& name, QWidget& w) {
    out.push_back({name, grab(w)});
}

void textFields(std::vector<GalleryImage>& out) {
    struct State {
        const char* name;
        const char* text;
        bool select;
        bool enabled;
    };
    for (const State& s :
         {State{"empty", "", false, true}, State{"text", "4006381333931", false, true},
          State{"selected", "4006381333931", true, true}, State{"disabled", "4006381333931", false, false}}) {
        auto p = page(240, 40);
        auto* field = new TDWTextScrollView(p.get());
        field->setGeometry(10, 9, 220, 22);
        field->setSingleLineMode(true);
        field->setFieldType(kFieldRouted);
        field->awakeFromNib();
        field->setStringValue(QString::fromUtf8(s.text));
        // Selecting comes after the text is set, since it is that text which is to be shown
        // selected.
        if (s.select) field->selectAll();
        field->setEnabled(s.enabled);
        add(out, QStringLiteral("textfield-%1").arg(QString::fromUtf8(s.name)), *p);
    }
}

void measurements(std::vector<GalleryImage>& out) {
    struct State {
        const char* name;
        int w, h;
        const char* text;
    };
    for (const State& s : {State{"horizontal", 200, 20, "37.29mm"}, State{"vertical", 40, 120, "25.93\rmm"},
                           State{"square", 50, 50, "1.5\rin"}}) {
        // Leaves 10 units around the view on each side: the 200 x 20 sample gets a page of 220 x
        // 40.
        auto p = page(s.w + 20, s.h + 20);
        auto* view = new TDWMeasurementView(p.get());
        view->setGeometry(10, 10, s.w, s.h);
        view->setStringValue(QString::fromUtf8(s.text));
        add(out, QStringLiteral("measurement-%1").arg(QString::fromUtf8(s.name)), *p);
    }
}

void sideBar(std::vector<GalleryImage>& out) {
    for (bool inside : {false, true}) {
        auto p = page(60, 381);
        auto* bar = new TidewellSideTitleBar(p.get());
        bar->setGeometry(0, 0, 22, 381);
        bar->addWindowButtons();
        if (inside) {
            // Stands in for a real pointer: the point (10, 10) lies inside the 22 x 381 bar, and
            // no mouse button is held.
            QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            // sendEvent delivers the event before it returns and doesn't take ownership, so the
            // event can live on the stack and the bar has handled it by the time of the grab.
            QCoreApplication::sendEvent(bar, &move);
        }
        add(out,
            QStringLiteral("sidetitlebar-%1").arg(inside ? QStringLiteral("hover") : QStringLiteral("plain")),
            *p);
    }
}

void windows(std::vector<GalleryImage>& out) {
    // One window serves three pictures in turn. Each change of text or buttons is followed by
    // fitToText before the next grab, or the picture would keep the size fitted to the previous
    // contents.
    MessageBox message;
    message.Title()->setText(QStringLiteral("Alert"));
    message.Message()->setText(QStringLiteral("ITF requires an even number of digits altogether"));
    message.fitToText();
    add(out, QStringLiteral("message-alert"), message);
    message.setButtons({QStringLiteral("Replace"), QStringLiteral("Cancel")});
    message.fitToText();
    add(out, QStringLiteral("message-twobuttons"), message);
    message.setButtons({});
    // Long paths without spaces give the fitting few places to break a line, unlike the short
    // alert above.
    message.Message()->setText(QStringLiteral(
        "The settings file \"/home/someone-with-a-long-name/.local/share/com.Tidewell-Group.ludmark/"
        "ludmark6e.def\" cannot be read. It has been kept as \"/home/someone-with-a-long-name/"
        ".local/share/com.Tidewell-Group.ludmark/ludmark6e.def.unreadable\"; the settings start "
        "again from their defaults."));
    message.fitToText();
    add(out, QStringLiteral("message-longpaths"), message);

    AskerBox2 asker;
    asker.Title()->setText(QStringLiteral("Question"));
    asker.Question()->setText(QStringLiteral("Name this custom code type"));
    asker.FirstHalf()->setText(QStringLiteral("Name"));
    asker.SecondHalf()->setText(QStringLiteral(".def"));
    asker.Answer()->setText(QStringLiteral("Carton"));
    // Done after all the texts are in, because the size is worked out from the contents at the
    // time of the call.
    asker.adjustSize();
    add(out, QStringLiteral("question-sheet"), asker);
}

void tabButton(std::vector<GalleryImage>& out) {
    auto p = page(60, 50);
    auto* button = new TidewellTabButtonCell(p.get());
    button->setGeometry(10, 10, 40, 30);
    QPixmap icon(24, 24);
    // A new pixmap holds undefined pixels, so it is cleared before the circle is drawn.
    icon.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into an icon; a pixmap
        // shouldn't be copied while it is being painted on.
        QPainter ip(&icon);
        ip.setRenderHint(QPainter::Antialiasing);
        ip.setBrush(QColor(0x4C, 0x86, 0xD9));
        ip.setPen(Qt::NoPen);
        // Centred in the icon: (24 - 16) / 2 leaves 4 on each side.
        ip.drawEllipse(QRectF(4, 4, 16, 16));
    }
    button->setIcon(QIcon(icon));
    button->ensureImageView();
    add(out, QStringLiteral("tabbutton-plain"), *p);
}

void diagonals(std::vector<GalleryImage>& out) {
    // The same height at a wide and a very narrow width; the pages are 80 and 23 wide, and the
    // width goes into the picture's name.
    for (int w : {60, 3}) {
        auto p = page(w + 20, 60);
        auto* cell = new Diagonals(p.get());
        cell->setGeometry(10, 10, w, 40);
        add(out, QStringLiteral("diagonals-w%1").arg(w), *p);
    }
}

void pushButtons(std::vector<GalleryImage>& out) {
    struct State {
        const char* name;
        const char* title;
        bool isDefault, down, enabled;
    };
    for (const State& s :
         {State{"plain", "Export", false, false, true}, State{"plain-pressed", "Export", false, true, true},
          State{"plain-disabled", "Export", false, false, false},
          State{"default", "Generate", true, false, true},
          State{"default-pressed", "Generate", true, true, true},
          State{"default-disabled", "Generate", true, false, false}}) {
        auto p = page(kButtonPage.width(), kButtonPage.height());
        auto* b = new TDWButton(QString::fromUtf8(s.title), p.get());
        b->setGeometry(kButtonRect);
        // Apart from the title, Return as the key equivalent is all that sets the default samples
        // apart from the plain ones.
        if (s.isDefault) b->setKeyEquivalent(QStringLiteral("\r"));
        b->setDown(s.down);
        b->setEnabled(s.enabled);
        add(out, QStringLiteral("button-%1").arg(QString::fromUtf8(s.name)), *p);
    }
    auto p = page(kButtonPage.width(), 50);
    auto* gold = new TDWGoldButton(QStringLiteral("Install Now"), p.get());
    gold->setGeometry(10, 10, 120, 30);
    add(out, QStringLiteral("button-gold"), *p);
}

void popUps(std::vector<GalleryImage>& out) {
    struct State {
        const char* name;
        int width;
        const char* shown;  // a text of its own, else the chosen item
        bool pressed, enabled, invert;
    };
    for (const State& s :
         {State{"plain", 120, nullptr, false, true, false}, State{"pressed", 120, nullptr, true, true, false},
          State{"disabled", 120, nullptr, false, false, false},
          State{"longtitle", 120, "GS1 DataBar Expanded Stacked", false, true, false},
          State{"textvalue", 160, "Custom: Carton 12", false, true, false},
          State{"invert", 160, nullptr, false, true, true}}) {
        auto p = page(s.width + 20, 44);
        auto* popup = new TDWPopUpButton(p.get());
        popup->addItem(QStringLiteral("EAN-13"), 1401);
        popup->addItem(QStringLiteral("Code 128"), 1402);
        popup->setGeometry(10, 10, s.width, kButtonRect.height());
        // A null text must be skipped: fromUtf8 would turn it into an empty string, and that would
        // be set in place of the chosen item's text.
        if (s.shown) popup->setStringValue(QString::fromUtf8(s.shown));
        popup->setHighlighted(s.pressed);
        popup->setEnabled(s.enabled);
        popup->setInvertText(s.invert);
        add(out, QStringLiteral("popup-%1").arg(QString::fromUtf8(s.name)), *p);
    }
}

void segmented(std::vector<GalleryImage>& out) {
    struct State {
        const char* name;
        // Segment indices from 0 to 2, with -1 for none.
        int pressed, disabledSegment;
        bool enabled, border, image;
    };
    for (const State& s :
         {State{"plain", -1, -1, true, false, false}, State{"pressed", 2, -1, true, false, false},
          State{"segmentdisabled", -1, 2, true, false, false}, State{"disabled", -1, -1, false, false, false},
          State{"border", -1, -1, true, true, false}, State{"image", -1, -1, true, false, true}}) {
        auto p = page(kSegmentRect.width() + 20, kSegmentRect.height() + 20);
        auto* control = new TDWSegmentedControl(p.get());
        control->setGeometry(kSegmentRect);
        control->setSegmentCount(3);
        control->setLabel(0, QStringLiteral("Single"));
        control->setLabel(1, QStringLiteral("Serial"));
        control->setLabel(2, QStringLiteral("Import"));
        control->setSelectedSegment(1);
        // -1 names no segment and is kept from the control. In the "segmentdisabled" sample, index
        // 2 turns off "Import" while "Serial" stays selected.
        if (s.disabledSegment >= 0) control->setSegmentEnabled(s.disabledSegment, false);
        control->cell().setPressedSegment(s.pressed);
        control->setEnabled(s.enabled);
        control->setShowBorder(s.border);
        if (s.image) {
            QImage dot(12, 12, QImage::Format_ARGB32_Premultiplied);
            dot.fill(Qt::transparent);
            QPainter ip(&dot);
            ip.setRenderHint(QPainter::Antialiasing);
            ip.setBrush(QColor(0xE0, 0x60, 0x30));
            ip.setPen(Qt::NoPen);
            ip.drawEllipse(QRectF(1, 1, 10, 10));
            // The painter is still in scope here, so it is ended by hand before the image is
            // passed to the control.
            ip.end();
            control->setImage(0, dot);
        }
        add(out, QStringLiteral("segmented-%1").arg(QString::fromUtf8(s.name)), *p);
    }
}

void plainFields(std::vector<GalleryImage>& out) {
    struct State {
        const char* name;
        const char* text;
        bool enabled, numeric;
    };
    for (const State& s :
         {State{"plain", "Carton 12", true, false}, State{"empty", "", true, false},
          State{"numeric", "250", true, true}, State{"disabled", "Carton 12", false, false}}) {
        auto p = page(kFieldRect.width() + 20, kFieldRect.height() + 20);
        auto* field = new TdwTextField(p.get());
        field->setGeometry(kFieldRect);
        field->setNumeric(s.numeric);
        field->setText(QString::fromUtf8(s.text));
        field->setEnabled(s.enabled);
        add(out, QStringLiteral("plainfield-%1").arg(QString::fromUtf8(s.name)), *p);
    }
    // Labels use the same rectangle as the fields above, so the two sets of pictures can be
    // compared directly.
    for (bool enabled : {true, false}) {
        auto p = page(kFieldRect.width() + 20, kFieldRect.height() + 20);
        auto* label = new TDWLabel(QStringLiteral("Bar width reduction"), p.get());
        label->setGeometry(kFieldRect);
        label->setEnabled(enabled);
        add(out, enabled ? QStringLiteral("label-plain") : QStringLiteral("label-disabled"), *p);
    }
}

// Renders the check boxes of one style (the theme's own, patched for the picture).
void checkBoxesIn(std::vector<GalleryImage>& out, const char* style) {
    ThemeManager& tm = ThemeManager::sharedManager();
    // A full copy and not a reference, so it still holds the theme's own styles after the patched
    // ones are set.
    const ThemeStyles saved = tm.styles();
    ThemeStyles patched = saved;
    patched["CheckBox"]["001:Checkbox Style"] = std::string(style);
    // The patched styles must stay in force until the last grab below, because a cell reads the
    // theme again when it draws.
    tm.setStyles(patched);
    struct State {
        const char* name;
        Qt::CheckState check;
        bool down, enabled;
    };
    for (const State& s :
         {State{"off", Qt::Unchecked, false, true}, State{"on", Qt::Checked, false, true},
          State{"mixed", Qt::PartiallyChecked, false, true}, State{"pressed", Qt::Checked, true, true},
          State{"disabled", Qt::Checked, false, false}}) {
        auto p = page(kCheckRect.width() + 20, kCheckRect.height() + 20);
        auto* box = new TDWCheckBox(QStringLiteral("Human readable"), p.get());
        box->setGeometry(kCheckRect);
        // Only the mixed sample is given three states; the others remain plain two-state boxes.
        box->setTristate(s.check == Qt::PartiallyChecked);
        box->setCheckState(s.check);
        // Gives the held-down look without a click, so the box stays checked.
        box->setDown(s.down);
        box->setEnabled(s.enabled);
        // Style and state make up the name: "Fill" with "mixed" gives "checkbox-fill-mixed".
        add(out,
            QStringLiteral("checkbox-%1-%2")
                .arg(QString::fromUtf8(style).toLower(), QString::fromUtf8(s.name)),
            *p);
    }
    // Puts the theme back for whatever is drawn next, including the following style and the swatch
    // page.
    tm.setStyles(saved);
}

void checkBoxes(std::vector<GalleryImage>& out) {
    // Three styles with five states each make 15 pictures.
    for (const char* style : {"Check", "Fill", "Switch"}) checkBoxesIn(out, style);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. It drives both the rows painted and the height of the swatch page; a new entry needs no
// other change here. Key numbers differ between sections, so each entry spells out its own: the
// bottom colour is 002 for "CheckBox" but 001 for "PopUpButton".
const std::vector<SwatchSection>& swatchSections() {
    static const std::vector<SwatchSection> sections = {
        {"SegmentedControl", "002:Bottom Colour", "003:Top Colour", "028:Disabled Alpha"},
        {"CheckBox", "002:Bottom Colour", "003:Top Colour", "025:Disabled Alpha"},
        {"PopUpButton", "001:Bottom Colour", "002:Top Colour", "017:Disabled Alpha"},
        {"Button", "013:Bottom Colour", "014:Top Colour", "006:Disabled Alpha"},
        {"Default Button", "002:Bottom Colour", "001:Top Colour", nullptr},
    };
    return sections;
}

// Pictures come back in the order of these calls, and each call builds its widgets afresh.
std::vector<GalleryImage> renderGallery() {
    std::vector<GalleryImage> out;
    textFields(out);
    measurements(out);
    sideBar(out);
    windows(out);
    tabButton(out);
    diagonals(out);
    pushButtons(out);
    popUps(out);
    segmented(out);
    plainFields(out);
    checkBoxes(out);
    SwatchPage swatches;
    // The width reaches the right edge of the second swatch plus a margin of 10. The height is one
    // step for each section, with the top margin repeated below.
    swatches.resize(kSwatchX + 2 * kSwatchW + kSwatchGap + 10,
                    kSwatchTop * 2 + static_cast<int>(swatchSections().size()) * kSwatchStep);
    applyWindowBackground(swatches);
    add(out, QStringLiteral("swatches-bodies"), swatches);
    return out;
}

}  // namespace ludmark
