// Every caption of every window shows whole with the installed fonts: each
// label's lines (or, for a label that wraps, each word and all its lines)
// and each check box's title fit the control as it draws them, in both
// built-in themes.  Measured with QFontMetrics against the control's size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QRegularExpression>
#include <string>
#include <vector>

#include "production/screen_mirror.h"
#include "tests/windows/windows_fixture.h"
#include "theme/checkbox_cell.h"
#include "theme/text_field_cell.h"
#include "theme/theme_manager.h"
#include "windows/coupon_window.h"
#include "windows/main_view.h"
#include "windows/main_window.h"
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
