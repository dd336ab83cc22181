/*
 * Keeps the styles of one current theme and serves them as text, numbers, sizes, colours, fonts,
 * images and brushes. The constructor reads the saved choice, loads it or falls back to the
 * default, and queues its alerts until the manager is held as the shared one. Later switches
 * replace the styles first, then walk the widgets so that they read the new values, then save the
 * choice. Look-ups all end in the same two-level search, by control type and then by key. The free
 * functions at the end build on this and on the contrast arithmetic of the theme values to paint
 * windows, links and scroll bars.
 */
#include "theme/theme_manager.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QSettings>
#include <QWidget>
#include <cstdlib>
#include <system_error>

#include "platform/resources.h"
#include "theme/canvas.h"
#include "theme/message_windows.h"

namespace ludmark {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kResPrefix = "res://";

// The one place that owns the manager. It is empty until sharedManager or resetShared fills it,
// and handing out the pointer itself lets both of them replace what it holds.
std::unique_ptr<ThemeManager>& shared() {
    static std::unique_ptr<ThemeManager> manager;
    return manager;
}

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// In the program's own message window, as every other message of the
// windows: its title is a line of the window (never a title bar that the
// window manager cuts short), plain text, wrapped where it must be.
void showThemedAlert(const ThemeAlert& alert) {
    MessageBox box;
    box.Title()->setText(qs(alert.message));
    box.Message()->setText(withLineFeeds(qs(alert.informative)));
    QStringList buttons;
    for (const std::string& title : alert.buttons) buttons << qs(title);
    box.setButtons(buttons);
    box.loadMessageWindow();
}

bool startsWithRes(std::string_view value) {
    return value.size() >= kResPrefix.size() && value.substr(0, kResPrefix.size()) == kResPrefix;
}

// The alert for a theme file refused; `then` says what happens instead.
ThemeAlert refusedThemeAlert(const fs::path& path, ThemeRefusal why, std::string_view then) {
    std::string what;
    // None has no words of its own and shares those of NotATheme; the callers here ask refused()
    // before they build the alert.
    switch (why) {
        case ThemeRefusal::NotAFile:
            what = "is not a file that a theme can be read from";
            break;
        case ThemeRefusal::Unreadable:
            what = "cannot be read";
            break;
        case ThemeRefusal::TooLarge:
            what = "holds far more than a theme can";
            break;
        case ThemeRefusal::TooDeep:
            what = "is nested far deeper than a theme can be";
            break;
        case ThemeRefusal::NotATheme:
        case ThemeRefusal::None:
            what = "is not a theme";
            break;
    }
    return {"Error Loading Theme",
            "The theme file \"" + path.string() + "\" " + what + ".\r" + std::string(then),
            "warning",
            {"Ok"}};
}

}  // namespace

// The name is joined to a folder, so it must stay a single path component: "../x" fails on the
// slash, while "my.theme" passes. A NUL is refused because the system calls would end the path
// there and open another name than the one checked.
bool isPlainThemeName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

fs::path userDefaultsFile() {
    fs::path base;
    // Only an absolute XDG_CONFIG_HOME is taken. A relative value such as "conf" would depend on
    // the folder the program was started from, so it is passed over for HOME, as an unset or empty
    // one is.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".config";
    } else {
        base = fs::temp_directory_path();
    }
    return base / "Tidewell-Group" / "ludmark.conf";
}

bool userDefaultsUsable(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Tested before the error code, because a missing file may set the code too, and absence is a
    // usable state. The status follows links, so a link to a regular file is usable as well.
    if (status.type() == fs::file_type::not_found) return true;
    return !ec && status.type() == fs::file_type::regular;
}

ThemeEnvironment defaultThemeEnvironment() {
    ThemeEnvironment env;
    // The order of the folders is kept, as it decides which of two files of the same name is found
    // first.
    for (const fs::path& folder : platform::resourceFolders()) env.themeFolders.push_back(folder / "themes");
    env.settingsFile = userDefaultsFile();
    env.showAlert = showThemedAlert;
    return env;
}

ThemeManager& ThemeManager::sharedManager() {
    std::unique_ptr<ThemeManager>& m = shared();
    if (!m) {
        // The holder must be filled before the alerts are shown. An alert window asking for the
        // shared manager then gets this one; with the holder still empty, that call would begin to
        // build a second manager and show its alerts in turn.
        m = std::make_unique<ThemeManager>(defaultThemeEnvironment());
        m->showPendingAlerts();
    }
    return *m;
}

ThemeManager& ThemeManager::resetShared(ThemeEnvironment env) {
    std::unique_ptr<ThemeManager>& m = shared();
    // The old manager is gone before the new one is built, so references from earlier calls of
    // sharedManager or resetShared must not be used after this.
    m.reset();
    m = std::make_unique<ThemeManager>(std::move(env));
    m->showPendingAlerts();
    return *m;
}

ThemeManager::ThemeManager(ThemeEnvironment env) : env_(std::move(env)) {
    if (!userDefaultsUsable(env_.settingsFile))
        pending_.push_back(
            {"Error Reading Settings",
             "The settings file \"" + env_.settingsFile.string() +
                 "\" is not a regular file.\rIt is left as it is; the settings are neither read "
                 "from it nor saved to it.",
             "warning",
             {"Ok"}});
    std::string choice(kDefaultThemeChoice);
    // An absent key, an unusable settings file and a saved empty text all leave the default choice
    // in place.
    if (std::optional<std::string> saved = savedChoice(); saved && !saved->empty()) choice = *saved;
    // When the default itself has failed there is nothing left to fall back on; going on would try
    // it again and queue the same alert twice.
    if (restore(choice) || choice == kDefaultThemeChoice) return;
    // A choice that cannot be restored is forgotten at once (a start ended
    // while its alert is up must not meet it again) and the default stands in.
    save(std::string(kDefaultThemeChoice));
    restore(kDefaultThemeChoice);
}

// Replaces styles_ only after a successful read, so a failure leaves them as they were, which in
// the constructor means empty. Failures are queued in pending_ and not shown, since the manager is
// not yet the shared one while this runs.
bool ThemeManager::restore(std::string_view choice) {
    const bool isDefault = choice == kDefaultThemeChoice;
    const std::string_view then = isDefault ? std::string_view("The windows are drawn without a theme.")
                                            : std::string_view("Default theme will be loaded instead.");
    if (startsWithRes(choice)) {
        const std::string_view name = choice.substr(kResPrefix.size());
        const std::optional<fs::path> path = themeResource(name);
        if (!path) {
            pending_.push_back({"Error Loading Theme",
                                isDefault ? "The built-in theme \"" + std::string(name) +
                                                "\" is missing from the resources folder (set "
                                                "LUDMARK_RESOURCES to the folder that holds it).\r" +
                                                std::string(then)
                                          : "There is no built-in theme named \"" + std::string(name) +
                                                "\".\r" + std::string(then),
                                "warning",
                                {"Ok"}});
            return false;
        }
        ThemeFileRead read = readThemeFileChecked(*path);
        if (read.refused()) {
            pending_.push_back(refusedThemeAlert(*path, read.refusal, then));
            return false;
        }
        styles_ = std::move(read.styles);
        return true;
    }
    const fs::path path{std::string(choice)};
    std::error_code ec;
    // A path that cannot be examined counts as gone, because exists answers false on an error. A
    // folder does exist, so it passes here and is refused by the read below as not a file.
    if (!fs::exists(path, ec)) {
        pending_.push_back({"Error Loading Theme",
                            "Your custom theme File has been moved, renamed or deleted.\r"
                            "Default theme will be loaded instead.",
                            "warning",
                            {"Ok"}});
        return false;
    }
    // A file that cannot be a theme is never restored again: a start with it
    // would fail the same way each time.
    ThemeFileRead read = readThemeFileChecked(path);
    if (read.refused()) {
        pending_.push_back(refusedThemeAlert(path, read.refusal, then));
        return false;
    }
    styles_ = std::move(read.styles);
    return true;
}

void ThemeManager::showPendingAlerts() {
    std::vector<ThemeAlert> alerts;
    // The queue is emptied before the first alert goes up, so each one is shown at most once and
    // nothing done while an alert is open can disturb the loop. Without a showAlert function they
    // are dropped.
    alerts.swap(pending_);
    if (!env_.showAlert) return;
    for (const ThemeAlert& alert : alerts) env_.showAlert(alert);
}

// "Dark" becomes "Dark.LMKTheme", and the first folder holding a regular file of that name wins. A
// folder that is missing or cannot be searched is skipped, as the error code keeps the test from
// throwing.
std::optional<fs::path> ThemeManager::themeResource(std::string_view name) const {
    if (!isPlainThemeName(name)) return std::nullopt;
    const std::string file = std::string(name) + "." + std::string(kThemeFileType);
    for (const fs::path& folder : env_.themeFolders) {
        std::error_code ec;
        const fs::path candidate = folder / file;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> ThemeManager::savedChoice() const {
    if (!userDefaultsUsable(env_.settingsFile)) return std::nullopt;
    const QSettings settings(QString::fromStdString(env_.settingsFile.string()), QSettings::IniFormat);
    const QString key = qs(kThemeDefaultKey);
    if (!settings.contains(key)) return std::nullopt;
    return settings.value(key).toString().toStdString();
}

void ThemeManager::save(const std::string& choice) const {
    // With an unusable settings file the choice lasts only as long as this manager.
    if (!userDefaultsUsable(env_.settingsFile)) return;
    QSettings settings(QString::fromStdString(env_.settingsFile.string()), QSettings::IniFormat);
    settings.setValue(qs(kThemeDefaultKey), QString::fromStdString(choice));
    // Writes the value out now, without waiting for the settings object to go.
    settings.sync();
}

void ThemeManager::setTheme(std::string_view name) {
    const auto path = themeResource(name);
    // A missing file and a refused one both end as empty styles, with no alert; LoadThemeFromURL,
    // in contrast, keeps the old theme and tells the user. The styles must be in place before the
    // refresh, which makes the views read them.
    styles_ = path ? readThemeFile(*path) : ThemeStyles{};
    refreshWindows();
    save(std::string(kResPrefix) + std::string(name));
}

void ThemeManager::LoadThemeFromURL(const fs::path& path) {
    ThemeFileRead read = readThemeFileChecked(path);
    if (read.refused()) {
        // Neither shown nor saved: the current theme and the saved choice stay.
        if (env_.showAlert) env_.showAlert(refusedThemeAlert(path, read.refusal, "The current theme stays."));
        return;
    }
    styles_ = std::move(read.styles);
    refreshWindows();
    save(path.string());
}

void ThemeManager::refreshWindows() {
    // Without an application object there are no widgets to refresh, so a theme can still be set
    // and saved.
    if (!qApp) return;
    for (QWidget* window : QApplication::topLevelWidgets()) refreshViews(window);
}

void ThemeManager::refreshViews(QWidget* view) {
    if (!view) return;
    // Themeable is no QObject, so the cast has to be a dynamic_cast; plain widgets fail it and are
    // only redrawn.
    if (auto* themed = dynamic_cast<Themeable*>(view)) themed->loadThemeProperties();
    // Only schedules the painting, so the views below have read their new values by the time it
    // happens.
    view->update();
    // This is the live list of children. A view may change its own children in
    // loadThemeProperties, which has already run, but a child must not add or remove siblings in
    // its own, as that would upset this loop.
    for (QObject* child : view->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Child windows are reached as windows of their own.
        if (w && !w->isWindow()) refreshViews(w);
    }
}

// The pointer leads into styles_ and is good only until the theme is next replaced, so the callers
// turn it into a value at once. Null stands for a missing control type and for a missing key
// alike.
const ThemeValue* ThemeManager::find(std::string_view key, std::string_view control) const {
    const auto section = styles_.find(control);
    if (section == styles_.end()) return nullptr;
    const auto value = section->second.find(key);
    return value == section->second.end() ? nullptr : &value->second;
}

std::optional<std::string> ThemeManager::stringValueForKey(std::string_view key,
                                                           std::string_view control) const {
    return themeString(find(key, control));
}

// A missing value and a stored 0 look the same to the caller. Booleans give 1 or 0, and text is
// read as a number, or 0 when it is none.
float ThemeManager::floatValueForKey(std::string_view key, std::string_view control) const {
    return themeFloat(find(key, control));
}

// The text "4,6" gives (4, 6), and anything after a second comma is ignored. A single number,
// stored as text or as a number, gives a second part of 0.
ThemeSize ThemeManager::sizeValueForKey(std::string_view key, std::string_view control) const {
    return themeSize(find(key, control));
}

std::optional<QColor> ThemeManager::themeColorNamed(std::string_view key, std::string_view control) const {
    const std::optional<std::string> text = stringValueForKey(key, control);
    if (!text) return std::nullopt;
    if (*text == "SystemHilightColour") return QApplication::palette().color(QPalette::Highlight);
    if (*text == "SystemHilightedTextColour") return QApplication::palette().color(QPalette::HighlightedText);
    // Eight digits carry the alpha first: "#80FF0000" is red at alpha 128. A text whose length
    // without "#" is not 3, 4, 6 or 8 gives no colour.
    const std::optional<Rgba> c = colorWithHexString(*text);
    if (!c) return std::nullopt;
    return QColor(c->r, c->g, c->b, c->a);
}

QFont ThemeManager::themeFont(const std::optional<std::string>& name, double size, bool systemBold) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Stays true when the named family is not installed, so the fallback font is still made bold
    // when asked.
    bool system = true;
    if (name && *name != "System") {
        const QString family = QString::fromStdString(*name);
        if (QFontDatabase::hasFamily(family)) {
            font = QFont(family);
            system = false;
        }
    }
    // Theme sizes are points of 1/72 inch drawn one to a pixel, as the
    // layouts' own units are.
    if (size > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    if (system && systemBold) font.setBold(true);
    return font;
}

QImage ThemeManager::imageNamed(std::string_view value) const {
    if (startsWithRes(value)) {
        const std::string_view name = value.substr(kResPrefix.size());
        if (!isPlainThemeName(name)) return {};
        // The empty ending comes first, so a name that already carries its extension is found as
        // written. Each folder is tried with all the endings before the next one, so "wood.tif" in
        // the first folder wins over "wood.png" in the second.
        static constexpr std::string_view kExtensions[] = {"",     ".png", ".jpg",  ".jpeg",
                                                           ".gif", ".bmp", ".tiff", ".tif"};
        for (const fs::path& folder : env_.themeFolders) {
            for (std::string_view ext : kExtensions) {
                std::error_code ec;
                const fs::path candidate = folder / (std::string(name) + std::string(ext));
                if (!fs::is_regular_file(candidate, ec)) continue;
                QImage image(QString::fromStdString(candidate.string()));
                // A file that exists but does not decode is passed over, and the search goes on.
                if (!image.isNull()) return image;
            }
        }
        return {};
    }
    if (value.empty()) return {};
    return QImage(qs(value));
}

std::optional<QBrush> ThemeManager::windowBackground() const {
    const std::optional<QColor> colour = themeColorNamed("001:Background Colour", "Window");
    // An absent style never equals "Textured", so it falls through to the plain colour, as a
    // texture without a usable image does.
    if (stringValueForKey("004:Background Style", "Window") == std::optional<std::string>("Textured")) {
        const std::optional<std::string> image = stringValueForKey("005:Background Image", "Window");
        if (image) {
            const QImage tile = imageNamed(*image);
            if (!tile.isNull()) return QBrush(tile);
        }
    }
    if (colour) return QBrush(*colour);
    return std::nullopt;
}

void applyWindowBackground(QWidget& window) {
    QPalette palette = window.palette();
    const std::optional<QBrush> brush = ThemeManager::sharedManager().windowBackground();
    // Falls back to the application's brush and not to the window's own, because the palette
    // copied above may still hold the brush of the theme before.
    palette.setBrush(QPalette::Window, brush ? *brush : QApplication::palette().brush(QPalette::Window));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

namespace {

Rgba rgba(const QColor& c) {
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue()), static_cast<std::uint8_t>(c.alpha())};
}

QColor qcolor(Rgba c) {
    return QColor(c.r, c.g, c.b, c.a);
}

}  // namespace

// A translucent colour is first laid over the background, so the contrast is measured on what the
// eye would see: white at alpha 128 on black counts as grey 128. The result is opaque, and the
// background is taken as opaque too. When no mixture reaches minRatio, the result is plain black
// or white.
QColor readableOn(const QColor& wanted, const QColor& background, double minRatio) {
    const Rgba below = rgba(background);
    return qcolor(readableOn(over(rgba(wanted), below), below, minRatio));
}

QColor themeLinkColour(const QColor& background) {
    // The platform's link colour is a blue made for white pages.
    return readableOn(QGuiApplication::palette().color(QPalette::Link), background, kTextContrast);
}

ScrollBarColours themeScrollBarColours(const QColor& groove) {
    // Starting from the groove's own colour gives a ratio of 1:1, so the colour moves in steps
    // toward whichever of black and white contrasts more. On a white groove the first grey to
    // reach 3:1 is 147.
    const QColor handle = readableOn(groove, groove, kControlContrast);
    // Starts from the handle, and the direction depends on the groove alone, so the active colour
    // lies further along the same way: on white, grey 147 darkens to 117 for 4.5:1.
    return {groove, handle, readableOn(handle, groove, kTextContrast)};
}

QString themeScrollBarStyle(const QColor& groove) {
    // In the sheet below, the 12px bar less a 2px margin on either side leaves a handle 8px thick,
    // so the 4px radius rounds its ends fully. The zero-sized add-line and sub-line take away the
    // arrow buttons. Colours are written as #rrggbb, so an alpha in the groove is dropped.
    const ScrollBarColours c = themeScrollBarColours(groove);
    return QStringLiteral(
               "QScrollBar:vertical { background: %1; width: 12px; margin: 0px; border: none; }"
               "QScrollBar:horizontal { background: %1; height: 12px; margin: 0px; border: none; }"
               "QScrollBar::handle:vertical { background: %2; min-height: 24px; border-radius: 4px; "
               "margin: 2px; }"
               "QScrollBar::handle:horizontal { background: %2; min-width: 24px; border-radius: 4px; "
               "margin: 2px; }"
               "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %3; }"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; "
               "background: none; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(c.groove.name(), c.handle.name(), c.activeHandle.name());
}

}  // namespace ludmark
