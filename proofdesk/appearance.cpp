/*
 * Derives dark mode from the palette's window colour: of lightness 0 to 255, 127 is dark, 128
 * light.
 */
#include "proofdesk/appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace proofdesk {

bool SystemAppearance::isDarkMode() const {
    return fillColor().lightness() < 128;
}

QColor SystemAppearance::fillColor() const {
    return QGuiApplication::palette().color(QPalette::Window);
}

}  // namespace proofdesk
