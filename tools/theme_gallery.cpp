// ludmark_gallery: a test tool.  Writes a PNG of every themed control in each
// of its states, for each built-in theme (or the themes named), into FOLDER:
//
//   ludmark_gallery FOLDER [THEME...]        (default: Dark Light)
//
// Files are named THEME-CONTROL-STATE.png; THEME-sheet.png shows them all
// together at twice the size.  Runs without a display (the
// offscreen platform) unless QT_QPA_PLATFORM says otherwise.  The user's own
// theme choice is not touched.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "theme/gallery.h"
#include "theme/theme_manager.h"

namespace {

// Every picture of one theme in one image, twice the size, each under its name.
QImage sheetOf(const std::vector<ludmark::GalleryImage>& shots) {
    constexpr int kScale = 2, kGap = 24;
    int w = 0, h = 0;
    for (const auto& s : shots) {
        w = std::max(w, s.image.width() * kScale);
        h += s.image.height() * kScale + kGap;
    }
    QImage sheet(w + 2 * kGap, h + kGap, QImage::Format_ARGB32);
    sheet.fill(QColor(128, 128, 128));
    QPainter p(&sheet);
    int y = kGap;
    for (const auto& s : shots) {
        p.setPen(Qt::black);
        p.drawText(kGap, y - 6, s.name);
        p.drawImage(QRect(kGap, y, s.image.width() * kScale, s.image.height() * kScale), s.image);
        y += s.image.height() * kScale + kGap;
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ludmark_gallery FOLDER [THEME...]\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "ludmark_gallery: cannot make the folder %s\n", argv[1]);
        return 2;
    }
    std::vector<std::string> themes;
    for (int i = 2; i < argc; ++i) themes.emplace_back(argv[i]);
    if (themes.empty()) themes = {"Dark", "Light"};

    QTemporaryDir settings;
    ludmark::ThemeEnvironment env = ludmark::defaultThemeEnvironment();
    env.settingsFile = (settings.path() + QStringLiteral("/ludmark.conf")).toStdString();
    ludmark::ThemeManager& manager = ludmark::ThemeManager::resetShared(env);

    int written = 0;
    for (const std::string& theme : themes) {
        manager.setTheme(theme);
        if (manager.styles().empty()) {
            std::fprintf(stderr, "ludmark_gallery: no built-in theme \"%s\"\n", theme.c_str());
            return 1;
        }
        const std::vector<ludmark::GalleryImage> shots = ludmark::renderGallery();
        const QString sheetFile = QDir(folder).filePath(QString::fromStdString(theme) + "-sheet.png");
        if (!sheetOf(shots).save(sheetFile, "PNG")) {
            std::fprintf(stderr, "ludmark_gallery: cannot write %s\n", sheetFile.toLocal8Bit().constData());
            return 2;
        }
        for (const ludmark::GalleryImage& shot : shots) {
            const QString file =
                QDir(folder).filePath(QString::fromStdString(theme) + '-' + shot.name + ".png");
            if (!shot.image.save(file, "PNG")) {
                std::fprintf(stderr, "ludmark_gallery: cannot write %s\n", file.toLocal8Bit().constData());
                return 2;
            }
            std::printf("%s\n", file.toLocal8Bit().constData());
            ++written;
        }
    }
    return written > 0 ? 0 : 1;
}
