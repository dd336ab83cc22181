// The GS1 DataBar coupon form: a modal window of 24 fields and pop-ups, by
// item numbers 256001..256024, over the coupon logic of
// production/coupon_form.h.  Typing is cut to each field's limit (with a
// beep) and Create is enabled only when the required fields are complete;
// Create assembles the data, puts it into the code field and generates the
// code (it ends in Generate), Cancel (or Escape) leaves the design and the
// main window as they were, the code type chosen from a menu included, and
// the form as it was opened: the next opening holds no cancelled typing.
// Escape while a pop-up's list is open closes that list only.
#pragma once

#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

#include "theme/message_windows.h"

class QScrollArea;

namespace ludmark {
class TDWButton;
class TDWPopUpButton;
class TdwTextField;
}  // namespace ludmark

namespace ludmark::windows {

// The items of a coupon pop-up, each title beginning with the digit it
// stands for (the placeholder first where there is one).
QStringList couponMenuItems(std::uint32_t item);

class CouponCodeWindow final : public ThemedPanel {
   public:
    explicit CouponCodeWindow(QWidget* parent = nullptr);
    ~CouponCodeWindow() override;
    CouponCodeWindow(const CouponCodeWindow&) = delete;
    CouponCodeWindow& operator=(const CouponCodeWindow&) = delete;

    // Front, scrolled to the top, the company prefix to type into; modal
    // until Create succeeds or Cancel is pressed.  Returns 1 when a code was made.
    int loadCouponCodeWindow();
    void loadThemeProperties() override;

    // A text field's text changed: the limit, then the Create button's state.
    void controlTextDidChange(std::uint32_t item);
    // Create: the alert, the data, and when it is accepted Generate and the end of the run.
    void CreateCodeButton();
    void CancelButton();

    // The text field or pop-up of an item (nullptr for one the form lacks).
    TdwTextField* field(std::uint32_t item) const;
    TDWPopUpButton* popup(std::uint32_t item) const;
    TDWButton* CreateCodeButtonControl() const { return create_; }
    TDWButton* CancelButtonControl() const { return cancel_; }
    QScrollArea* ScrollerView() const { return scroller_; }

    // Every way out (Create, Cancel, Escape) ends here: a coupon type chosen
    // from a menu is made only by Create.
    void done(int result) override;

   protected:
    // Watches the pop-ups' lists open and close.
    bool eventFilter(QObject* watched, QEvent* event) override;

   private:
    void updateCreateButton();
    // Escape: an open pop-up list closes; otherwise the form is cancelled.
    void escapePressed();

    static constexpr std::size_t kItems = 24;
    // The form's content as it was opened, put back when it closes without a code.
    struct Content {
        std::array<QString, kItems> texts;
        std::array<int, kItems> chosen{};
    };
    Content content() const;
    void restore(const Content& content);

    std::array<TdwTextField*, kItems> fields_{};
    std::array<TDWPopUpButton*, kItems> popups_{};
    QScrollArea* scroller_;
    TDWButton* create_;
    TDWButton* cancel_;
    std::optional<Content> opened_;
    bool listOpen_ = false;
    bool listClosing_ = false;
};

}  // namespace ludmark::windows
