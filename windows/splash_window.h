// The splash window: the application's name and version on a borderless,
// floating window in the middle of the screen, shown at start and by "About
// Ludmark"; a click anywhere closes it.
#pragma once

#include <QString>
#include <QWidget>

#include "theme/theme_manager.h"

class QTimer;

namespace ludmark {
class TDWLabel;
}

namespace ludmark::windows {

// "Version: " and the application's version.
QString versionText();

class SplashWindow final : public QWidget, public Themeable {
   public:
    explicit SplashWindow(QWidget* parent = nullptr);

    TDWLabel* VersionLabel() const { return versionLabel_; }
    // Centred, in front; closes by itself after closeAfterMs milliseconds when above 0.
    void showSplash(int closeAfterMs = 0);
    void loadThemeProperties() override;

   protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

   private:
    QTimer* closeTimer_;
    TDWLabel* nameLabel_;
    TDWLabel* versionLabel_;
};

}  // namespace ludmark::windows
