// A fixture for the theme tests: a theme manager made in a test environment
// (the built-in themes of the source tree, a user-defaults file of its own in
// a temporary folder, alerts recorded instead of shown), with Dark current.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "source_paths.h"
#include "theme/canvas.h"
#include "theme/theme_manager.h"

namespace ludmark {

// Paths and shadows in failure messages.
inline void PrintTo(const Path& path, std::ostream* os) {
    *os << (path.evenOdd() ? "even-odd{" : "{");
    for (const PathElement& e : path.elements()) {
        switch (e.kind) {
            case PathElement::Kind::Rect:
            case PathElement::Kind::RoundedRect:
                *os << (e.kind == PathElement::Kind::Rect ? " rect(" : " rounded(") << e.rect.x() << ", "
                    << e.rect.y() << ", " << e.rect.width() << ", " << e.rect.height();
                if (e.kind == PathElement::Kind::RoundedRect) *os << "; " << e.rx << ", " << e.ry;
                *os << ")";
                break;
            case PathElement::Kind::MoveTo:
            case PathElement::Kind::LineTo:
                *os << (e.kind == PathElement::Kind::MoveTo ? " M" : " L") << "(" << e.point.x() << ", "
                    << e.point.y() << ")";
                break;
            case PathElement::Kind::Close:
                *os << " Z";
                break;
        }
    }
    *os << " }";
}

inline void PrintTo(const Shadow& s, std::ostream* os) {
    *os << "shadow(" << s.colour.name(QColor::HexArgb).toStdString() << ", " << s.offset.width() << ","
        << s.offset.height() << ", blur " << s.blur << ")";
}

}  // namespace ludmark

namespace ludmark::test {

class ThemeFixture : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ThemeManager::resetShared(environment());
    }

    ThemeEnvironment environment() {
        ThemeEnvironment env;
        env.themeFolders = {std::filesystem::path(LUDMARK_THEMES_DIR)};
        env.settingsFile = settingsFile();
        env.showAlert = [this](const ThemeAlert& alert) { alerts_.push_back(alert); };
        return env;
    }

    std::filesystem::path settingsFile() const { return folder() / "ludmark.conf"; }
    std::filesystem::path folder() const { return std::filesystem::path(dir_.path().toStdString()); }
    ThemeManager& manager() { return ThemeManager::sharedManager(); }

    // The colour a theme key holds, as the theme file writes it (test side).
    static QColor hex(const char* rrggbb) { return QColor(QString("#") + rrggbb); }

    // Changes one value of the current theme (nothing else changes).
    void setKey(const char* section, const char* key, ThemeValue value) {
        ThemeStyles styles = manager().styles();
        styles[section][key] = std::move(value);
        manager().setStyles(std::move(styles));
    }
    void removeKey(const char* section, const char* key) {
        ThemeStyles styles = manager().styles();
        styles[section].erase(key);
        manager().setStyles(std::move(styles));
    }

    QTemporaryDir dir_;
    std::vector<ThemeAlert> alerts_;
};

// Titles measured as 10 units a character and 14 high, so geometry is exact.
inline QSizeF tenPerCharacter(const QString& text, const QFont&) {
    return QSizeF(10.0 * static_cast<double>(text.size()), text.isEmpty() ? 0 : 14);
}

// Per-channel comparison with a tolerance.
inline ::testing::AssertionResult near(QRgb got, QColor want, int tolerance = 3) {
    const int d = std::max({std::abs(qRed(got) - want.red()), std::abs(qGreen(got) - want.green()),
                            std::abs(qBlue(got) - want.blue())});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << QColor(got).name().toStdString() << " is not near "
                                         << want.name().toStdString() << " (off by " << d << ")";
}

// a over b (alpha of a), channel by channel.
inline QColor over(QColor a, QColor b) {
    const double t = a.alphaF();
    return QColor::fromRgbF(static_cast<float>(a.redF() * t + b.redF() * (1 - t)),
                            static_cast<float>(a.greenF() * t + b.greenF() * (1 - t)),
                            static_cast<float>(a.blueF() * t + b.blueF() * (1 - t)));
}

}  // namespace ludmark::test
