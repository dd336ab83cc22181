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

#include "theme/measurement_view.h"
#include "theme/message_windows.h"
#include "theme/side_title_bar.h"
#include "theme/tab_button.h"
#include "theme/text_scroll_view.h"
#include "theme/text_view.h"
#include "theme/theme_manager.h"

namespace ludmark {

namespace {

// A window-coloured page to place a control on.
std::unique_ptr<QWidget> page(int w, int h) {
    auto p = std::make_unique<QWidget>();
    p->resize(w, h);
    applyWindowBackground(*p);
    return p;
}

QImage grab(QWidget& w) {
    w.ensurePolished();
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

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
            if (bottom && top) {
                for (int disabled = 0; disabled < 2; ++disabled) {
                    if (disabled && !s.disabledAlphaKey) break;
                    const double x = kSwatchX + disabled * (kSwatchW + kSwatchGap);
                    const QRectF r(x, y, kSwatchW, kSwatchH);
                    canvas.save();
                    if (disabled) canvas.setAlpha(tm.floatValueForKey(s.disabledAlphaKey, s.section));
                    canvas.fillLinearGradient(Path::rect(r), r.bottomLeft(), *bottom, r.topLeft(), *top);
                    canvas.restore();
                }
            }
            ++row;
        }
    }
};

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
            QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &move);
        }
        add(out,
            QStringLiteral("sidetitlebar-%1").arg(inside ? QStringLiteral("hover") : QStringLiteral("plain")),
            *p);
    }
}

void windows(std::vector<GalleryImage>& out) {
    MessageBox message;
    message.Title()->setText(QStringLiteral("Alert"));
    message.Message()->setText(QStringLiteral("ITF requires an even number of digits altogether"));
    message.adjustSize();
    add(out, QStringLiteral("message-alert"), message);
    message.setButtons({QStringLiteral("Replace"), QStringLiteral("Cancel")});
    message.adjustSize();
    add(out, QStringLiteral("message-twobuttons"), message);

    AskerBox2 asker;
    asker.Title()->setText(QStringLiteral("Question"));
    asker.Question()->setText(QStringLiteral("Name this custom code type"));
    asker.FirstHalf()->setText(QStringLiteral("Name"));
    asker.SecondHalf()->setText(QStringLiteral(".def"));
    asker.Answer()->setText(QStringLiteral("Carton"));
    asker.adjustSize();
    add(out, QStringLiteral("question-sheet"), asker);
}

void tabButton(std::vector<GalleryImage>& out) {
    auto p = page(60, 50);
    auto* button = new TidewellTabButtonCell(p.get());
    button->setGeometry(10, 10, 40, 30);
    QPixmap icon(24, 24);
    icon.fill(Qt::transparent);
    {
        QPainter ip(&icon);
        ip.setRenderHint(QPainter::Antialiasing);
        ip.setBrush(QColor(0x4C, 0x86, 0xD9));
        ip.setPen(Qt::NoPen);
        ip.drawEllipse(QRectF(4, 4, 16, 16));
    }
    button->setIcon(QIcon(icon));
    button->ensureImageView();
    add(out, QStringLiteral("tabbutton-plain"), *p);
}

void diagonals(std::vector<GalleryImage>& out) {
    for (int w : {60, 3}) {
        auto p = page(w + 20, 60);
        auto* cell = new Diagonals(p.get());
        cell->setGeometry(10, 10, w, 40);
        add(out, QStringLiteral("diagonals-w%1").arg(w), *p);
    }
}

}  // namespace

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

std::vector<GalleryImage> renderGallery() {
    std::vector<GalleryImage> out;
    textFields(out);
    measurements(out);
    sideBar(out);
    windows(out);
    tabButton(out);
    diagonals(out);
    SwatchPage swatches;
    swatches.resize(kSwatchX + 2 * kSwatchW + kSwatchGap + 10,
                    kSwatchTop * 2 + static_cast<int>(swatchSections().size()) * kSwatchStep);
    applyWindowBackground(swatches);
    add(out, QStringLiteral("swatches-bodies"), swatches);
    return out;
}

}  // namespace ludmark
