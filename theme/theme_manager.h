// The current theme and its look-ups.  One ThemeManager exists per process
// (sharedManager); it restores the user's choice (the user default "Theme")
// when it is made, switches themes, makes every window and view re-read the
// theme, and answers the typed look-ups every themed control draws with.
//
// "res://Name" names a built-in theme (resources/themes/Name.LMKTheme); any
// other text is the path of a user's theme file.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "theme/theme_values.h"

class QWidget;

namespace ludmark {

// Every themed window, view and control: re-reads the theme values it draws with.
class Themeable {
   public:
    virtual ~Themeable() = default;
    virtual void loadThemeProperties() = 0;
};

// The alert the manager shows when a theme file has gone or is refused.
struct ThemeAlert {
    std::string message;
    std::string informative;
    std::string style;  // "warning"
    std::vector<std::string> buttons;
};

// What the manager needs of the system; tests replace any of it.
struct ThemeEnvironment {
    // Folders searched, in order, for "Name.LMKTheme" and the theme images.
    std::vector<std::filesystem::path> themeFolders;
    // The INI file that holds the user default "Theme".
    std::filesystem::path settingsFile;
    // Shows an alert and returns when it is dismissed.
    std::function<void(const ThemeAlert&)> showAlert;
};

// The resources' "themes" folders, the user defaults file
// ($XDG_CONFIG_HOME, default ~/.config, + "/Tidewell-Group/ludmark.conf") and
// the alert in the program's own message window (application-modal).
ThemeEnvironment defaultThemeEnvironment();
std::filesystem::path userDefaultsFile();

// Whether the user defaults file may be opened: it is absent (saving makes
// it) or a regular file.  A pipe, a device or a folder standing in its place
// is neither read nor written: opening a pipe waits for a writer for ever.
bool userDefaultsUsable(const std::filesystem::path& file);

inline constexpr std::string_view kThemeDefaultKey = "Theme";
inline constexpr std::string_view kDefaultThemeChoice = "res://Dark";
inline constexpr std::string_view kThemeFileType = "LMKTheme";

class ThemeManager {
   public:
    // The one manager, made (and the saved theme restored) on the first call.
    static ThemeManager& sharedManager();
    // Replaces the shared manager by one made in env (tests; the application
    // may call it once before the first window to choose its environment).
    static ThemeManager& resetShared(ThemeEnvironment env);

    // Restores the saved theme: "res://Dark" when nothing (or "") is saved.
    // A saved file path with no file behind it, a file refused (see
    // readThemeFileChecked), or "res://" with a name that is no built-in
    // theme (never a path out of the themes folder) shows one alert, resets
    // the saved value to "res://Dark" (written at once) and loads Dark.  User
    // defaults that are not a regular file show one alert and are left alone:
    // Dark, nothing saved.  A missing Dark is told too; the theme is then
    // empty.  The alerts are shown by sharedManager and resetShared, once the
    // new manager is the shared one.
    explicit ThemeManager(ThemeEnvironment env);

    // Makes the built-in theme `name` current, refreshes every window and saves
    // "res://" + name.  A name that is not a single file name, or names no
    // built-in theme, gives the empty theme (every look-up then finds nothing).
    void setTheme(std::string_view name);
    // Makes the theme file at path current, refreshes, and saves the path.  A
    // file refused (not a regular file, unreadable, too large, too deep, not a
    // theme) shows one alert and changes nothing.
    void LoadThemeFromURL(const std::filesystem::path& path);

    // Every top-level window (hidden ones too), then each one's views, depth
    // first, parent before children: loadThemeProperties where answered, then a redraw.
    void refreshWindows();
    // The view and every view below it, as above.
    static void refreshViews(QWidget* view);

    // The typed look-ups; a missing control type or key gives nothing, 0 or (0, 0).
    std::optional<std::string> stringValueForKey(std::string_view key, std::string_view control) const;
    float floatValueForKey(std::string_view key, std::string_view control) const;
    ThemeSize sizeValueForKey(std::string_view key, std::string_view control) const;
    // "SystemHilightColour" / "SystemHilightedTextColour" are the palette's
    // selection colours; other text is read as hexadecimal.  Non-text: none.
    std::optional<QColor> themeColorNamed(std::string_view key, std::string_view control) const;
    // The font a "002:Text Font" value names at size points: "System" (and an
    // absent or unknown name) is the system font; bold when asked.
    static QFont themeFont(const std::optional<std::string>& name, double size, bool systemBold = false);

    // The image a background value names: "res://name" a theme image of the
    // resources, anything else a file path.  Null when it cannot be loaded.
    QImage imageNamed(std::string_view value) const;
    // The shared window-background rule: "001:Background Colour" of "Window",
    // or, with "004:Background Style" "Textured", a pattern of
    // "005:Background Image" (the colour again when the image cannot load).
    std::optional<QBrush> windowBackground() const;

    const ThemeStyles& styles() const { return styles_; }
    void setStyles(ThemeStyles styles) { styles_ = std::move(styles); }
    const ThemeEnvironment& environment() const { return env_; }

    // The saved choice, as the user defaults hold it now (nothing when absent).
    std::optional<std::string> savedChoice() const;

   private:
    const ThemeValue* find(std::string_view key, std::string_view control) const;
    std::optional<std::filesystem::path> themeResource(std::string_view name) const;
    // Makes the saved choice current; false (and an alert kept for
    // showPendingAlerts) when it names no theme that can be read.
    bool restore(std::string_view choice);
    // The alerts of the constructor, shown once the manager is the shared one
    // (the alert window itself asks the shared manager for its look).
    void showPendingAlerts();
    void save(const std::string& choice) const;

    ThemeEnvironment env_;
    ThemeStyles styles_;
    std::vector<ThemeAlert> pending_;
};

// The shared window-background rule applied to a window: its background is
// the theme's brush (the platform's own when the theme has none).
void applyWindowBackground(QWidget& window);

// wanted as it stands when it stands out from background by minRatio (see
// contrastRatio); otherwise mixed toward black or white as far as it must.
QColor readableOn(const QColor& wanted, const QColor& background, double minRatio);

// Links over background: the platform's link colour, readable as text is (4.5:1).
QColor themeLinkColour(const QColor& background);

// A scroll bar's colours over its groove: the handle is the groove's colour
// taken toward black or white just far enough to stand out from it by 3:1,
// and further (4.5:1) while pointed at or dragged.
struct ScrollBarColours {
    QColor groove;
    QColor handle;
    QColor activeHandle;
};
ScrollBarColours themeScrollBarColours(const QColor& groove);
// The style sheet that draws scroll bars so (the platform's style shades its
// handle from the window colour: near-white on white in a light theme).
QString themeScrollBarStyle(const QColor& groove);

// A theme name that can only name a file inside the themes folder.
bool isPlainThemeName(std::string_view name);

}  // namespace ludmark
