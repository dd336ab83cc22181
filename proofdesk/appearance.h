// The system's light or dark appearance, as the window's background follows it.
#pragma once

#include <QColor>

namespace proofdesk {

class Appearance {
   public:
    virtual ~Appearance() = default;
    virtual bool isDarkMode() const = 0;
    // The system's fill colour for window backgrounds.
    virtual QColor fillColor() const = 0;
};

// Reads the application palette: dark mode when the window colour is dark.
class SystemAppearance : public Appearance {
   public:
    bool isDarkMode() const override;
    QColor fillColor() const override;
};

}  // namespace proofdesk
