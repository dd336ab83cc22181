// Whether the windows have a display to open, decided before Qt starts (Qt
// itself ends the process with a signal when it has none).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "windows/application.h"

namespace ludmark::windows::test {
namespace {

// Checks missingDisplay with made-up arguments and environments, so the result does not depend on
// the machine running the test. Each row passes its arguments and a lookup function over its own
// map, then expects either an empty string, meaning the windows can open, or a message holding a
// given part.
TEST(DisplayCheck, ThePlatformQtWouldUseNeedsItsDisplay) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        const char* missing;  // a part of the message, or nullptr when the windows can open
    };
    const Row rows[] = {
        {"X11 display", {}, {{"DISPLAY", ":0"}}, nullptr},
        {"Wayland display", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, nullptr},
        {"nothing", {}, {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"empty values count as unset", {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, "neither DISPLAY"},
        {"offscreen needs none", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, nullptr},
        {"vnc needs none", {}, {{"QT_QPA_PLATFORM", "vnc:size=800x600"}}, nullptr},
        {"xcb without DISPLAY", {}, {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}}, "needs DISPLAY"},
        {"xcb with options", {}, {{"QT_QPA_PLATFORM", "xcb:nomitshm"}, {"DISPLAY", ":1"}}, nullptr},
        {"wayland without its display",
         {},
         {{"QT_QPA_PLATFORM", "wayland-egl"}, {"DISPLAY", ":0"}},
         "needs WAYLAND_DISPLAY"},
        {"a list: one that can start is enough",
         {},
         {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}},
         nullptr},
        {"a list of which none can start", {}, {{"QT_QPA_PLATFORM", "xcb;wayland"}}, "needs DISPLAY"},
        {"the -platform argument before the variable",
         {"-platform", "offscreen"},
         {{"QT_QPA_PLATFORM", "xcb"}},
         nullptr},
        {"--platform too", {"--platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}}, "needs DISPLAY"},
        {"the -display argument names an X11 display", {"-display", ":3"}, {}, nullptr},
        {"-platform without a name is not one", {"-platform"}, {}, "neither DISPLAY"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Answers as getenv does: nullptr for a name that is not in the map, but a pointer to an
        // empty string for one set to nothing. The row on empty values needs that difference. The
        // returned pointers stay valid because the map belongs to the constant row and outlives
        // the call.
        const std::string said = missingDisplay(row.args, [&](const char* name) -> const char* {
            const auto found = row.env.find(name);
            return found == row.env.end() ? nullptr : found->second.c_str();
        });
        if (!row.missing) {
            EXPECT_EQ(said, "");
        } else {
            // A refusal must carry both the general sentence and the row's own reason, so a
            // message about the wrong display variable fails here.
            EXPECT_NE(said.find("The windows need a display"), std::string::npos) << said;
            EXPECT_NE(said.find(row.missing), std::string::npos) << said;
        }
    }
}

}  // namespace
}  // namespace ludmark::windows::test
