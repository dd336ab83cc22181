// Theme files (property lists, XML or binary) through the theme manager: the
// input is a user's theme file, loaded as the user loads one, then restored as
// the saved choice the way the application does at start-up, every value
// looked up, and every themed control drawn with it.
//
// What must hold, beyond "no crash":
//  - the manager holds what the file's bytes say (read from the file and
//    restored from the saved choice alike);
//  - a look-up never gives a number that is not finite, nor a colour Qt
//    cannot use;
//  - every control draws a picture and asks for a size of its layout that
//    is not negative (for one input in 16).
#include <QApplication>
#include <QColor>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_support.h"
#include "theme/button_cell.h"
#include "theme/checkbox_cell.h"
#include "theme/gallery.h"
#include "theme/popup_button.h"
#include "theme/segmented_control.h"
#include "theme/text_field.h"
#include "theme/theme_manager.h"
#include "theme/theme_values.h"

using namespace ludmark;

namespace {

ThemeEnvironment gEnv;

// Qt's warnings about odd values (a font size of 0 ...) are ordinary
// outcomes here; a fatal message still ends the run.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) fuzz::fail("Qt stopped", text.toStdString());
}

// Equal, with a not-a-number equal to itself (a file may hold one).
bool sameValue(const ThemeValue& a, const ThemeValue& b) {
    const auto* x = std::get_if<double>(&a);
    const auto* y = std::get_if<double>(&b);
    if (x && y && std::isnan(*x) && std::isnan(*y)) return true;
    return a == b;
}

bool sameStyles(const ThemeStyles& a, const ThemeStyles& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& s, const auto& t) {
        return s.first == t.first && std::equal(s.second.begin(), s.second.end(), t.second.begin(),
                                                t.second.end(), [](const auto& u, const auto& v) {
                                                    return u.first == v.first &&
                                                           sameValue(u.second, v.second);
                                                });
    });
}

void checkLookUps(const ThemeManager& manager) {
    for (const auto& [control, keys] : manager.styles()) {
        for (const auto& [key, value] : keys) {
            const float f = manager.floatValueForKey(key, control);
            if (!std::isfinite(f)) fuzz::fail("a float look-up is not finite", control + " / " + key);
            const ThemeSize size = manager.sizeValueForKey(key, control);
            if (!std::isfinite(size.width) || !std::isfinite(size.height))
                fuzz::fail("a size look-up is not finite", control + " / " + key);
            const std::optional<QColor> colour = manager.themeColorNamed(key, control);
            if (colour && !colour->isValid())
                fuzz::fail("a colour look-up Qt cannot use", control + " / " + key);
            // A font value as the controls take it, with every size.
            if (key.find("Font") != std::string::npos)
                (void)ThemeManager::themeFont(manager.stringValueForKey(key, control), f);
        }
    }
}

// The size each control asks its layout for: its text and the theme's margins.
void checkSizeHints() {
    TDWButton button(QStringLiteral("Button"));
    TDWPopUpButton popUp;
    popUp.addItem(QStringLiteral("Item"));
    TDWSegmentedControl segmented;
    segmented.setSegmentCount(2);
    segmented.setLabel(0, QStringLiteral("One"));
    TDWCheckBox check(QStringLiteral("Check"));
    TdwTextField field;
    QWidget* controls[] = {&button, &popUp, &segmented, &check, &field};
    for (QWidget* control : controls) {
        if (auto* themed = dynamic_cast<Themeable*>(control)) themed->loadThemeProperties();
        const QSize size = control->sizeHint();
        if (size.width() < 0 || size.height() < 0)
            fuzz::fail("a control asks for a negative size", control->metaObject()->className());
    }
}

}  // namespace

namespace {
// Whether the input is refused for its structure, and the alerts it brought.
bool gRefused = false;
int gAlerts = 0;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initProcess(argc, argv);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("QT_SCALE_FACTOR", "1", 1);
    qInstallMessageHandler(quietMessages);
    static int qtArgc = 1;
    static char qtName[] = "fuzz_theme";
    static char* qtArgv[] = {qtName, nullptr};
    // Never destroyed: at exit Qt's own globals may already be gone.
    static QApplication* app = new QApplication(qtArgc, qtArgv);
    (void)app;
    std::setlocale(LC_NUMERIC, "C");

    // The built-in themes and their images; the user defaults in the private folder.
    gEnv = defaultThemeEnvironment();
    gEnv.settingsFile = fuzz::folders().data / "ludmark.conf";
    // Only a file refused for its structure (too deep, too large) is told, once.
    gEnv.showAlert = [](const ThemeAlert& alert) {
        if (!gRefused) fuzz::fail("an alert for a theme file that is there", alert.message);
        if (++gAlerts > 1) fuzz::fail("a refused theme file was told more than once", alert.message);
    };
    ThemeManager::resetShared(gEnv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::resetForInput();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::writeInputFile("input.LMKTheme", bytes);
    gAlerts = 0;
    gRefused = readThemeFileChecked(path).refused();
    if (gRefused) {
        // Refused when chosen: told once; the theme and the saved choice stay.
        ThemeManager& before = ThemeManager::resetShared(gEnv);
        const ThemeStyles kept = before.styles();
        const std::optional<std::string> keptChoice = before.savedChoice();
        before.LoadThemeFromURL(path);
        if (gAlerts != 1) fuzz::fail("a refused theme file was not told");
        if (!sameStyles(ThemeManager::sharedManager().styles(), kept))
            fuzz::fail("a refused theme file changed the theme");
        if (ThemeManager::sharedManager().savedChoice() != keptChoice)
            fuzz::fail("a refused theme file was kept as the choice");
        return 0;
    }
    const ThemeStyles expected = parseTheme(bytes);

    // Loaded by the user, then restored as the saved choice.
    ThemeManager::resetShared(gEnv).LoadThemeFromURL(path);
    if (!sameStyles(ThemeManager::sharedManager().styles(), expected))
        fuzz::fail("the theme loaded is not the file's");
    if (ThemeManager::sharedManager().savedChoice() != path)
        fuzz::fail("the theme file loaded was not saved");
    ThemeManager& manager = ThemeManager::resetShared(gEnv);
    if (!sameStyles(manager.styles(), expected)) fuzz::fail("the theme restored is not the file's");

    checkLookUps(manager);
    // Drawing every control takes some hundred times as long as the rest, so
    // one input in 16 (the same ones on every run) is drawn.
    if (std::hash<std::string_view>{}(bytes) % 16 != 0) return 0;
    checkSizeHints();
    for (const GalleryImage& shot : renderGallery())
        if (shot.image.isNull()) fuzz::fail("a control drew nothing", shot.name.toStdString());
    return 0;
}
