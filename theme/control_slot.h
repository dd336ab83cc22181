// How a themed control is reached by its dialog item number: an adapter that
// shows the widget to the core as a platform::Control, and a slot that
// registers it with the control registry in use and takes it out again when
// the widget goes.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

#include "platform/controls.h"

namespace ludmark {

// A control whose text is its title (buttons, check boxes, labels): text and
// title read and write the same string; it has no selection.
class TitledControl final : public platform::Control {
   public:
    TitledControl(QWidget& widget, std::function<QString()> get, std::function<void(const QString&)> set)
        : widget_(&widget), get_(std::move(get)), set_(std::move(set)) {}
    std::string text() const override;
    void setText(std::string_view utf8) override;
    std::string title() const override { return text(); }
    void setTitle(std::string_view utf8) override { setText(utf8); }
    platform::TextRange selection() const override { return {}; }
    void setSelection(platform::TextRange) override {}
    void replaceSelection(std::string_view) override {}
    bool enabled() const override;
    void setEnabled(bool on) override;

   private:
    QPointer<QWidget> widget_;
    std::function<QString()> get_;
    std::function<void(const QString&)> set_;
};

// Registers one control (not owned) and removes it again on unregister or
// destruction, from the registry it was added to while that one is in use.
class ControlSlot {
   public:
    explicit ControlSlot(platform::Control& control) : control_(control) {}
    ~ControlSlot() { unregister(); }
    ControlSlot(const ControlSlot&) = delete;
    ControlSlot& operator=(const ControlSlot&) = delete;

    // Under the outlet a number stands for; false for a number the table lacks.
    bool registerAs(platform::DialogItemNumber number);
    void registerAs(platform::Pane pane, std::string_view outlet);
    void unregister();

   private:
    platform::Control& control_;
    platform::ControlRegistry* registry_ = nullptr;
};

QString fromUtf8View(std::string_view utf8);

}  // namespace ludmark
