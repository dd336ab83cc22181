// Every caption of every window shows whole with the installed fonts: each
// label's lines (or, for a label that wraps, each word and all its lines),
// each check box's title and every item of every pop-up fit the control as it
// draws them, in both built-in themes.  Measured with QFontMetrics against the
// control's size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "production/screen_mirror.h"
#include "tests/windows/windows_fixture.h"
#include "theme/canvas.h"
#include "theme/checkbox_cell.h"
#include "theme/popup_button.h"
#include "theme/text_field_cell.h"
#include "theme/theme_manager.h"
#include "windows/coupon_window.h"
#include "windows/main_view.h"
#include "windows/main_window.h"
#include "windows/menus.h"
#include "windows/pane_kit.h"
#include "windows/pane_mirror.h"
#include "windows/verification_window.h"

namespace ludmark::windows::test {
namespace {

// What does not fit, one line per control.
std::vector<std::string> clipped(QWidget& root) {
    std::vector<std::string> found;
    auto name = [](const QWidget* w, const QString& text) {
        return (w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                          : w->objectName().toStdString()) +
               " \"" + text.toStdString() + "\"";
    };
    for (QLabel* label : root.findChildren<QLabel*>()) {
        const QString text = label->text();
        if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text)) continue;
        const QFontMetricsF fm(label->font());
        const double room = label->width() - 4;  // the text keeps two units from each side
        const QStringList lines =
            QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n'));
        if (label->wordWrap()) {
            for (const QString& word :
                 text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (fm.horizontalAdvance(word) > room)
                    found.push_back(name(label, text) + " word \"" + word.toStdString() + "\"");
            const double height =
                fm.boundingRect(QRectF(0, 0, room, 1e6), Qt::TextWordWrap, QString(text).replace('\r', '\n'))
                    .height();
            if (height > label->height() + 1) found.push_back(name(label, text) + " lines too tall");
        } else {
            for (const QString& line : lines)
                if (fm.horizontalAdvance(line) > room)
                    found.push_back(name(label, text) + " (" + std::to_string(fm.horizontalAdvance(line)) +
                                    " in " + std::to_string(room) + ")");
        }
    }
    for (TDWCheckBox* box : root.findChildren<TDWCheckBox*>()) {
        const QString text = box->text();
        if (text.isEmpty()) continue;
        const QFontMetricsF fm(box->cell().titleFont());
        const double offset = ThemeManager::sharedManager().floatValueForKey("009:Text Offset", "CheckBox");
        if (20 + offset + fm.horizontalAdvance(text) > box->width()) found.push_back(name(box, text));
    }
    return found;
}

// The title a pop-up draws for what it shows now, when it is not whole:
// what it drew instead, and how wide the whole one is against its room.
std::optional<std::string> cutPopUpTitle(TDWPopUpButton& popup) {
    popup.cell().setSelectedTitle(popup.currentText());
    const QString whole = popup.stringValue();
    if (whole.isEmpty()) return std::nullopt;
    RecordingCanvas canvas;
    popup.cell().drawWithFrame(canvas, QRectF(popup.rect()), popup.width());
    for (const RecordingCanvas::Op& op : canvas.drawOps()) {
        if (op.kind != RecordingCanvas::OpKind::Text) continue;
        const QFontMetricsF metrics(op.font);
        const double advance = metrics.horizontalAdvance(whole);
        // Whole, inside its own rectangle, and clear of the arrow at the right-hand end.
        const double arrow = std::trunc(popup.width() - 14.0);
        if (op.text == whole && advance <= op.rect.width() + 0.5 && op.rect.x() + advance <= arrow)
            return std::nullopt;
        // Or wrapped at its words onto lines that each fit, all inside the control.
        if (op.text == whole && op.wrap && op.rect.right() <= arrow && op.rect.top() >= 0 &&
            op.rect.bottom() <= popup.height()) {
            const QRectF lines =
                metrics.boundingRect(QRectF(0, 0, op.rect.width(), 1e6), Qt::TextWordWrap, whole);
            if (lines.width() <= op.rect.width() + 0.5 && lines.height() <= op.rect.height() + 0.5)
                return std::nullopt;
        }
        return "\"" + whole.toStdString() + "\" drawn as \"" + op.text.toStdString() + "\" (" +
               std::to_string(advance) + " wide, room " + std::to_string(op.rect.width()) + ")";
    }
    return "\"" + whole.toStdString() + "\" not drawn";
}

// The menu's items that choose something (no submenus, no separators), depth first.
void leafActions(QMenu* menu, std::vector<QAction*>& out) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        if (a->menu())
            leafActions(a->menu(), out);
        else
            out.push_back(a);
    }
}

class Captions : public StartedWindowsFixture {
   protected:
    void expectWhole(QWidget& window, const char* what) {
        for (const std::string& c : clipped(window)) ADD_FAILURE() << what << ": " << c << " is cut";
    }
};

TEST_F(Captions, EveryWindowShowsItsCaptionsWhole) {
    for (const char* theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        ThemeManager::sharedManager().setTheme(theme);
        MainWindow& main = layout().mainWindow();
        // The add-on caption in each of its forms (add-on, 2D size, error correction, columns).
        for (int mode : {0, 1, 2, 4}) {
            screenMirror().TESet2DPopup(mode);
            expectWhole(main, "main window");
        }
        CouponCodeWindow& coupon = layout().couponWindow();
        coupon.ensurePolished();
        expectWhole(coupon, "coupon window");
        expectWhole(layout().verificationWindow(), "verification window");
        expectWhole(layout().outputWindow(), "output window");
        expectWhole(layout().splashWindow(), "splash window");
    }
}

}  // namespace
}  // namespace ludmark::windows::test

namespace ludmark::windows::test {
namespace {

// Every item of every pop-up of the main window and the coupon form, chosen in
// turn, and every
// code type chosen from the type menu shows its title whole at the default
// font size (the font pop-up's items are the fonts installed, named by their
// makers).
TEST_F(Captions, EveryPopUpShowsEachOfItsItemsWhole) {
    for (const char* theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        ThemeManager::sharedManager().setTheme(theme);
        // The coupon form's pop-ups too, as the form lays them out when shown.
        CouponCodeWindow& coupon = layout().couponWindow();
        coupon.show();
        QApplication::processEvents();
        QList<TDWPopUpButton*> popups = layout().mainWindow().findChildren<TDWPopUpButton*>();
        ASSERT_GT(popups.size(), 10);
        const QList<TDWPopUpButton*> couponPopups = coupon.findChildren<TDWPopUpButton*>();
        ASSERT_GE(couponPopups.size(), 5);
        popups += couponPopups;
        int walked = 0;
        for (TDWPopUpButton* popup : popups) {
            const std::string name = popup->objectName().toStdString();
            // The installed fonts by their own names, which may be of any length.
            if (name == "FontPopup") continue;
            if (auto* types = dynamic_cast<CodeTypePopUp*>(popup)) {
                std::vector<QAction*> actions;
                if (types->menu()) leafActions(types->menu(), actions);
                for (QAction* action : actions) {
                    // A type chosen with a form of its own (the coupon's): the form is closed.
                    QTimer::singleShot(0, qApp, [] {
                        if (QWidget* form = QApplication::activeModalWidget()) form->close();
                    });
                    types->choose(action);
                    QApplication::processEvents();
                    ++walked;
                    if (const auto cut = cutPopUpTitle(*popup)) ADD_FAILURE() << name << ": " << *cut;
                }
                continue;
            }
            // Each item as the chosen one; then a title shown in place (the width unit) as it stands.
            const QString shownAlone = popup->cell().TDWTextValue();
            const int current = popup->currentIndex();
            popup->setStringValue(QString());
            for (int i = 0; i < popup->count(); ++i) {
                popup->setCurrentIndex(i);
                ++walked;
                if (const auto cut = cutPopUpTitle(*popup)) ADD_FAILURE() << name << ": " << *cut;
            }
            popup->setCurrentIndex(current);
            popup->setStringValue(shownAlone);
            if (const auto cut = cutPopUpTitle(*popup)) ADD_FAILURE() << name << ": " << *cut;
        }
        coupon.hide();
        EXPECT_GT(walked, 100);
    }
}

}  // namespace
}  // namespace ludmark::windows::test
