// The coupon form: typing limits with a beep, Create enabled only when the
// required fields are complete, and Create (reached from a click into the
// code field of the coupon code type) filling the main window's fields and
// generating the code; Cancel changes nothing.
#include "windows/coupon_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <string>

#include "app/generate.h"
#include "platform/controls.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "tests/support/fake_field.h"
#include "tests/windows/windows_fixture.h"
#include "theme/button_cell.h"
#include "theme/popup_button.h"
#include "theme/text_field.h"
#include "theme/theme_manager.h"
#include "theme/theme_values.h"

namespace ludmark::windows {
namespace {

class Beeps final : public platform::SystemServices {
   public:
    void beep() override { ++count; }
    int count = 0;
};

class CouponWindowTest : public test::WindowsFixture {
   protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        beeps_ = std::make_unique<test::ScopedSystemServices>(beepCounter_);
        ds.code = 37;
        ds.variation1 = 7;
        GetCodeText();
        ds.showDia = 0;
        ds.background = 0;
        for (auto n : {255001u, 255002u}) {
            if (platform::Control* real = platform::controls().field(n)) {
                fields_[n == 255002u] = real;
            } else {
                layout().services().controls().add(n, fakes_[n == 255002u]);
                fields_[n == 255002u] = &fakes_[n == 255002u];
            }
        }
        code()->setText("unchanged");
    }
    void TearDown() override {
        for (auto& f : fakes_) layout().services().controls().remove(f);
        beeps_.reset();
        WindowsFixture::TearDown();
    }
    CouponCodeWindow& form() { return layout().couponWindow(); }
    platform::Control* code() { return fields_[1]; }
    platform::Control* addOn() { return fields_[0]; }
    void type(std::uint32_t item, const char* text) { form().field(item)->setText(QString::fromUtf8(text)); }
    void fillRequired() {
        type(256002, "0614141");
        type(256003, "123456");
        type(256004, "75");
        type(256005, "1");
        type(256007, "123");
    }

    Beeps beepCounter_;
    std::unique_ptr<test::ScopedSystemServices> beeps_;
    ludmark::test::FakeField fakes_[2];
    platform::Control* fields_[2] = {};
};

TEST_F(CouponWindowTest, TypingIsCutToTheLimitWithABeep) {
    type(256003, "1234567");
    EXPECT_EQ(form().field(256003)->text(), QStringLiteral("123456"));
    EXPECT_EQ(beepCounter_.count, 1);
    type(256019, "123456789012345");  // the serial number's limit exactly
    EXPECT_EQ(beepCounter_.count, 1);
}

TEST_F(CouponWindowTest, CreateIsEnabledOnlyWithTheRequiredFields) {
    EXPECT_EQ(form().field(256001)->text(), QStringLiteral("8110"));
    EXPECT_FALSE(form().CreateCodeButtonControl()->isEnabled());
    fillRequired();
    EXPECT_TRUE(form().CreateCodeButtonControl()->isEnabled());
    type(256004, "7");  // a save value needs two digits here
    EXPECT_FALSE(form().CreateCodeButtonControl()->isEnabled());
    // Every pop-up item stands for the digit it begins with; placeholders come first.
    for (std::uint32_t item : {256008u, 256010u, 256014u, 256021u, 256022u, 256023u, 256024u}) {
        const QStringList items = couponMenuItems(item);
        ASSERT_GE(items.size(), 2);
        EXPECT_TRUE(items[0].startsWith(QStringLiteral("Choose"))) << item;
        for (int i = 1; i < items.size(); ++i) EXPECT_TRUE(items[i][0].isDigit()) << item;
    }
}

// A click into the code field of the coupon type opens the form; Create puts
// the data into the code field and the segments into the add-on field, and
// generates the code.
TEST_F(CouponWindowTest, CreateFromTheCodeFieldGeneratesTheCoupon) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = form().isVisible();
        fillRequired();
        form().CreateCodeButtonControl()->click();
    });
    EXPECT_TRUE(entryFieldClicked(255002));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(form().isVisible());
    // 8110, length digit 1 and the 7-digit prefix, the offer code, length digit
    // 2 and the save value, length digit 1 and the requirement, code 0, family.
    EXPECT_EQ(code()->text(), "811010614141123456275110123");
    EXPECT_EQ(addOn()->text(), "8");
    ASSERT_FALSE(prompter_.shown().empty());
    EXPECT_EQ(prompter_.shown().front().text,
              "Required sections complete. Any part completed optional sections will not be encoded");
    EXPECT_TRUE(layout().outputWindow().isVisible());
}

TEST_F(CouponWindowTest, CancelChangesNothing) {
    QTimer::singleShot(0, [&] {
        fillRequired();
        form().CancelButtonControl()->click();
    });
    EXPECT_EQ(form().loadCouponCodeWindow(), 0);
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(code()->text(), "unchanged");
    EXPECT_FALSE(layout().outputWindow().isVisible());
}

// The form scrolls: in both themes its scroll handle stands out from its
// groove by 3:1 (in Light it was near-white on white).
TEST_F(CouponWindowTest, TheScrollHandleStandsOutInBothThemes) {
    for (const char* theme : {"Light", "Dark"}) {  // ends in the default theme, as the other tests expect
        SCOPED_TRACE(theme);
        ThemeManager::sharedManager().setTheme(theme);
        QColor handle, groove;
        QTimer::singleShot(0, [&] {
            auto* scroller = form().findChild<QScrollArea*>(QStringLiteral("ScrollerView"));
            if (scroller && scroller->verticalScrollBar()->isVisible()) {
                QScrollBar& bar = *scroller->verticalScrollBar();
                bar.setValue(0);
                const QImage shot = bar.grab().toImage();
                handle = shot.pixelColor(shot.width() / 2, 12);
                groove = shot.pixelColor(shot.width() / 2, shot.height() - 3);
            }
            form().CancelButtonControl()->click();
        });
        form().loadCouponCodeWindow();
        ASSERT_TRUE(handle.isValid()) << "the form shows no scroll bar";
        const auto rgba = [](QColor c) {
            return Rgba{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                        static_cast<std::uint8_t>(c.blue()), 255};
        };
        EXPECT_GE(contrastRatio(rgba(handle), rgba(groove)), kControlContrast)
            << handle.name().toStdString() << " on " << groove.name().toStdString();
    }
}

// What holds the keyboard, as the window system sends it keys: an open
// list (a pop-up window), else the focus widget.
QWidget* keyboardHolder() {
    QApplication::processEvents();
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// Keys as a person types them: each to whatever holds the keyboard then.
bool typeThroughFocus(const QString& keys) {
    for (const QChar c : keys) {
        QWidget* holder = keyboardHolder();
        if (!holder) return false;
        QTest::keyClick(holder, c.toLatin1());
    }
    return true;
}

bool pressThroughFocus(Qt::Key key) {
    QWidget* holder = keyboardHolder();
    if (!holder) return false;
    QTest::keyClick(holder, key);
    QApplication::processEvents();
    return true;
}

// Escape while a pop-up's list is open closes the list and leaves the form
// open; Escape again cancels the form.  The next opening holds none of the
// cancelled typing, while what a Create was given stays for the next coupon.
TEST_F(CouponWindowTest, EscapeClosesAnOpenListFirstAndCancelledTypingIsDropped) {
    bool typed = false, listOpened = false, listClosed = false, formStayed = false;
    QTimer::singleShot(0, [&] {
        // The company prefix holds the keyboard when the form opens.
        typed = typeThroughFocus(QStringLiteral("012345012345"));
        TDWPopUpButton* rules = form().popup(256008);
        form().ScrollerView()->ensureWidgetVisible(rules);
        QTest::mouseClick(rules, Qt::LeftButton);
        listOpened = QApplication::activePopupWidget() != nullptr;
        if (!pressThroughFocus(Qt::Key_Escape)) return;
        listClosed = QApplication::activePopupWidget() == nullptr;
        formStayed = form().isVisible();
        if (formStayed) pressThroughFocus(Qt::Key_Escape);  // now the form
    });
    EXPECT_EQ(form().loadCouponCodeWindow(), 0);
    EXPECT_TRUE(typed);
    EXPECT_TRUE(listOpened);
    EXPECT_TRUE(listClosed);
    EXPECT_TRUE(formStayed) << "Escape in the list closed the whole form";
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(code()->text(), "unchanged");

    // Opened again: the form as it was before the cancelled typing; a choice
    // made in a list and cancelled is gone too.
    QString prefix;
    int rulesChosen = -1;
    bool createEnabled = true;
    QTimer::singleShot(0, [&] {
        prefix = form().field(256002)->text();
        createEnabled = form().CreateCodeButtonControl()->isEnabled();
        form().popup(256008)->setCurrentIndex(2);
        fillRequired();
        form().CancelButtonControl()->click();
    });
    EXPECT_EQ(form().loadCouponCodeWindow(), 0);
    EXPECT_EQ(prefix, QString());
    EXPECT_FALSE(createEnabled);
    QTimer::singleShot(0, [&] {
        prefix = form().field(256002)->text();
        rulesChosen = form().popup(256008)->currentIndex();
        fillRequired();
        form().CreateCodeButtonControl()->click();
    });
    EXPECT_EQ(form().loadCouponCodeWindow(), 1);
    EXPECT_EQ(prefix, QString());
    EXPECT_EQ(rulesChosen, 0);

    // After a Create the form keeps what made the code.
    QTimer::singleShot(0, [&] {
        prefix = form().field(256002)->text();
        form().CancelButtonControl()->click();
    });
    EXPECT_EQ(form().loadCouponCodeWindow(), 0);
    EXPECT_EQ(prefix, QStringLiteral("0614141"));
}

}  // namespace
}  // namespace ludmark::windows
