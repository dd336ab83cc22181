// The window layouts of the application, as data: each window's size and the
// rectangle of each control it makes, in points from the top-left corner of
// the window's content area.  The windows are built in code from these rows.
#pragma once

#include <QRect>
#include <QSize>
#include <array>
#include <string_view>

namespace ludmark::windows {

struct LayoutRect {
    int left, top, width, height;
    constexpr QRect rect() const { return QRect(left, top, width, height); }
};

struct WindowSpec {
    std::string_view window;
    int width, height;
};

struct ControlPlace {
    std::string_view window;
    std::string_view control;
    LayoutRect rect;
};

// The main window is a palette of 215 x 381 points; collapsed, only its side
// title bar of 22 points shows.
inline constexpr int kMainWidth = 215;
inline constexpr int kMainHeight = 381;
inline constexpr int kCollapsedWidth = 22;

// clang-format off
inline constexpr auto kWindows = std::to_array<WindowSpec>({
    {"MainWindow", kMainWidth, kMainHeight},
    {"WebViewWindow", 620, 560},
    {"SplashWindow", 380, 230},
    {"ProgressGauge", 360, 92},
    {"VerificationWindow", 520, 440},
});

inline constexpr auto kControls = std::to_array<ControlPlace>({
    // The side title bar down the left edge; the panes fill the rest.
    {"MainWindow", "titleBar", {0, 0, kCollapsedWidth, kMainHeight}},
    {"MainWindow", "menuButton", {4, 46, 14, 14}},
    {"MainWindow", "paneArea", {kCollapsedWidth, 0, kMainWidth - kCollapsedWidth, kMainHeight}},

    {"WebViewWindow", "titleBar", {16, 10, 588, 22}},
    {"WebViewWindow", "webView", {12, 38, 596, 470}},
    {"WebViewWindow", "textField", {14, 522, 300, 22}},
    {"WebViewWindow", "closeButton", {520, 520, 86, 26}},

    {"SplashWindow", "NameLabel", {24, 132, 332, 40}},
    {"SplashWindow", "VersionLabel", {24, 176, 332, 20}},

    {"ProgressGauge", "ProgressLabel", {20, 14, 320, 20}},
    {"ProgressGauge", "ProgressBar", {20, 46, 320, 20}},
    {"ProgressGauge", "progressAsText", {20, 46, 320, 20}},

    {"VerificationWindow", "titleBar", {16, 10, 488, 22}},
    {"VerificationWindow", "tabs", {160, 40, 200, 24}},
    {"VerificationWindow", "page", {12, 74, 496, 314}},
    {"VerificationWindow", "closeButton", {422, 402, 86, 26}},
});
// clang-format on

// The size of a window of the table; (0, 0) for a name it lacks.
constexpr QSize windowSize(std::string_view window) {
    for (const WindowSpec& w : kWindows)
        if (w.window == window) return QSize(w.width, w.height);
    return QSize(0, 0);
}

// The rectangle of a control of the table; an empty one for a name it lacks.
constexpr QRect controlRect(std::string_view window, std::string_view control) {
    for (const ControlPlace& c : kControls)
        if (c.window == window && c.control == control) return c.rect.rect();
    return QRect();
}

}  // namespace ludmark::windows
