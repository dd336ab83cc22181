// A one-line themed text field that can be limited to digits, and a formatter
// that passes values through.
//
// While a TdwTextField is being edited, one key monitor of the whole
// application is installed (the process has at most one, `eventMonitor`): it
// judges every key typed in the field's own window, and lets the keys of every
// other window pass untouched.  For a Numeric field it lets digits, the
// arrows, Return, Tab and Delete through, and any key with exactly one of
// Ctrl, Shift, Alt or Meta held; any other key beeps and goes nowhere.  For
// any other field it lets everything through.  Ending an edit (Return) or
// leaving any TdwTextField removes the monitor; so do the closing of the
// field's window and the destruction of the field.  A field of another window
// starting an edit takes the monitor over.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <optional>

#include "theme/control_slot.h"
#include "theme/text_field_cell.h"

namespace ludmark {

class TdwTextField;

// The field as the core sees it: UTF-8 text and byte ranges.
class LineEditControl final : public platform::Control {
   public:
    explicit LineEditControl(QLineEdit& edit) : edit_(edit) {}
    std::string text() const override;
    void setText(std::string_view utf8) override;
    std::string title() const override { return text(); }
    void setTitle(std::string_view) override {}
    platform::TextRange selection() const override;
    void setSelection(platform::TextRange range) override;
    void replaceSelection(std::string_view utf8) override;
    bool enabled() const override { return edit_.isEnabled(); }
    void setEnabled(bool on) override { edit_.setEnabled(on); }

   private:
    QLineEdit& edit_;
};

class TdwTextField : public QLineEdit, public Themeable {
   public:
    explicit TdwTextField(QWidget* parent = nullptr);
    ~TdwTextField() override;
    TdwTextField(const TdwTextField&) = delete;
    TdwTextField& operator=(const TdwTextField&) = delete;

    // Digits only (a layout attribute).
    bool Numeric() const { return numeric_; }
    void setNumeric(bool on) { numeric_ = on; }

    // The text colour is the theme's "002:Text Colour" of "Text Field".
    void loadThemeProperties() override;
    TDWTextFieldCell& cell() { return cell_; }
    // One line of text with room around it (the text margins follow the size, not the other way).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The key monitor installed now (nullptr when none) and the field that installed it.
    static QObject* eventMonitor();
    static TdwTextField* eventMonitorField();

    platform::Control& control() { return control_; }
    ControlSlot& slot() { return slot_; }

   protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

   private:
    void becomeFirstResponder();
    void resignFirstResponder();
    void textDidEndEditing();
    void applyColours();
    void placeText();

    TDWTextFieldCell cell_{true};
    bool numeric_ = false;
    LineEditControl control_{*this};
    ControlSlot slot_{control_};
};

// Values pass through unchanged.  A partial edit is refused only when the text
// it types is exactly "a" (logged as "not valid").  No field of ours uses it.
class TdwTextFieldFormatter {
   public:
    // The object itself as text; nothing for nothing.
    std::optional<QString> stringForObjectValue(const std::optional<QString>& object) const { return object; }
    // Stores the text itself as the object; always succeeds.
    bool getObjectValue(QString* object, const QString& string, QString* error) const;
    // The typed text is the proposed string from the old selection start to the
    // new selection start (empty for a deletion).
    bool isPartialStringValid(const QString& proposed, int proposedSelectionStart, const QString& original,
                              int originalSelectionStart, QString* error) const;

    // Where "not valid" goes; the system log (a Qt warning) unless replaced.
    void setLog(std::function<void(const char*)> log) { log_ = std::move(log); }

   private:
    std::function<void(const char*)> log_;
};

}  // namespace ludmark
