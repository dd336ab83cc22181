/*
 * Lets the core read and write a widget's text as UTF-8, and notes which registry accepted the
 * control so that removal goes back to that same one.
 */
#include "theme/control_slot.h"

namespace ludmark {

QString fromUtf8View(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string TitledControl::text() const {
    // The QPointer turns null when the widget is destroyed, and the getter is then left uncalled.
    return widget_ ? get_().toStdString() : std::string();
}

void TitledControl::setText(std::string_view utf8) {
    if (widget_) set_(fromUtf8View(utf8));
}

bool TitledControl::enabled() const {
    return widget_ && widget_->isEnabled();
}

void TitledControl::setEnabled(bool on) {
    if (widget_) widget_->setEnabled(on);
}

bool ControlSlot::registerAs(platform::DialogItemNumber number) {
    unregister();
    // A refused number leaves the slot unregistered, since the earlier registration is already
    // gone.
    if (!platform::controls().add(number, control_)) return false;
    registry_ = &platform::controls();
    return true;
}

void ControlSlot::registerAs(platform::Pane pane, std::string_view outlet) {
    unregister();
    platform::controls().add(pane, outlet, control_);
    registry_ = &platform::controls();
}

void ControlSlot::unregister() {
    // Only from the registry in use: one that was replaced may be gone.
    if (registry_ && registry_ == &platform::controls()) registry_->remove(control_);
    registry_ = nullptr;
}

}  // namespace ludmark
