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
// The pages below the title and the main tabs, and the data page's sub-pages
// below its own tabs.
inline constexpr int kPageTop = 54;
inline constexpr int kPageHeight = kMainHeight - kPageTop;
inline constexpr int kInspectorTop = 26;
inline constexpr int kInspectorHeight = kPageHeight - kInspectorTop;

// clang-format off
inline constexpr auto kWindows = std::to_array<WindowSpec>({
    {"MainWindow", kMainWidth, kMainHeight},
    {"WebViewWindow", 620, 560},
    {"SplashWindow", 380, 230},
    {"ProgressGauge", 360, 92},
    {"VerificationWindow", 520, 440},
    {"CouponCodeWindow", 440, 560},
    // The main window's tab host fills its pane area; its pages hold the panes.
    {"MainView", kMainWidth - kCollapsedWidth, kMainHeight},
    {"MainPage", kMainWidth - kCollapsedWidth, kPageHeight},
    {"InspectorPage", kMainWidth - kCollapsedWidth, kInspectorHeight},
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
    // Inside the verify page.
    {"VerificationWindow", "hint", {12, 12, 472, 120}},
    {"VerificationWindow", "verifyButton", {130, 150, 110, 28}},
    {"VerificationWindow", "saveButton", {256, 150, 110, 28}},

    {"CouponCodeWindow", "titleBar", {16, 10, 408, 22}},
    {"CouponCodeWindow", "ScrollerView", {8, 40, 424, 468}},
    {"CouponCodeWindow", "CancelButton", {240, 522, 90, 26}},
    {"CouponCodeWindow", "CreateCodeButton", {338, 522, 90, 26}},

    // The tab host: the page title, the main tabs, the pages; the side bar's
    // tab buttons sit in the side title bar below its menu button.
    {"MainView", "TitleLabel", {6, 6, 181, 18}},
    {"MainView", "MainTabsSegmentedControl", {4, 27, 185, 23}},
    {"MainView", "MainTabs", {0, kPageTop, kMainWidth - kCollapsedWidth, kPageHeight}},
    {"MainView", "SidebarTabs", {2, 70, 18, 150}},
    {"MainView", "BarcodeOptionsTabs", {4, 0, 185, 22}},
    {"MainView", "InspectorTabs", {0, kInspectorTop, kMainWidth - kCollapsedWidth, kInspectorHeight}},

    // The data page (single code).  Rows of 26 points; captions left of their fields.
    // The code type's pop-up takes the page's whole width: the longest type
    // names ("Code 39 Ameritech MOD 10") need it.
    {"EntryView", "BarcodeTypePopup", {1, 2, 191, 22}},
    {"EntryView", "CodeLabel", {4, 28, 52, 22}},
    {"EntryView", "CodeField", {58, 28, 129, 22}},
    {"EntryView", "AddOnLabel", {4, 54, 52, 22}},
    {"EntryView", "AddOnField", {58, 54, 129, 22}},
    {"EntryView", "TwoDSizePopup", {58, 54, 129, 22}},
    // Two lines high: "Text To File (Unicode Big Endian)" wraps, whole.
    {"EntryView", "ExportToPopup", {6, 80, 181, 34}},
    // The unit pop-ups show "Inches" and "100%" whole.
    {"EntryView", "WidthToggle", {6, 120, 72, 22}},
    {"EntryView", "WidthField", {80, 120, 48, 22}},
    {"EntryView", "WidthPopup", {130, 120, 61, 22}},
    {"EntryView", "HeightToggle", {6, 146, 72, 22}},
    {"EntryView", "HeightField", {80, 146, 48, 22}},
    {"EntryView", "HeightPopup", {130, 146, 61, 22}},
    {"EntryView", "BWRPopup", {6, 172, 72, 22}},
    {"EntryView", "BWRField", {80, 172, 48, 22}},
    {"EntryView", "BWRLabel", {130, 172, 57, 22}},
    {"EntryView", "NumbersOnly", {6, 202, 26, 22}},
    {"EntryView", "DialogsCheck", {40, 203, 147, 20}},
    {"EntryView", "StatusLine", {6, 226, 181, 32}},
    {"EntryView", "GenerateButton", {6, 262, 181, 26}},

    {"SerialCodesView", "PrefixLabel", {4, 2, 60, 22}},
    {"SerialCodesView", "PrefixField", {66, 2, 121, 22}},
    {"SerialCodesView", "StartLabel", {4, 27, 60, 22}},
    {"SerialCodesView", "StartField", {66, 27, 121, 22}},
    {"SerialCodesView", "SuffixLabel", {4, 52, 60, 22}},
    {"SerialCodesView", "SuffixField", {66, 52, 121, 22}},
    {"SerialCodesView", "EndLabel", {4, 77, 60, 22}},
    {"SerialCodesView", "EndField", {66, 77, 121, 22}},
    {"SerialCodesView", "StepLabel", {4, 102, 60, 22}},
    {"SerialCodesView", "StepField", {66, 102, 50, 22}},
    {"SerialCodesView", "DataLengthLabel", {4, 127, 60, 22}},
    {"SerialCodesView", "DataLengthField", {66, 127, 50, 22}},
    {"SerialCodesView", "TypeLabel", {4, 152, 60, 22}},
    {"SerialCodesView", "TypePopup", {66, 152, 121, 22}},
    {"SerialCodesView", "RepeatLabel", {4, 177, 60, 22}},
    {"SerialCodesView", "RepeatField", {66, 177, 50, 22}},
    {"SerialCodesView", "RepeatimesLabel", {118, 177, 69, 22}},
    {"SerialCodesView", "DialogsCheck", {6, 206, 181, 20}},
    {"SerialCodesView", "GenerateSerials", {6, 262, 181, 26}},

    // The two pop-ups take the page's width ("Semicolon Separated", "Text
    // From Second File"): the format's caption stands above its pop-up.
    {"ImportCodesView", "FormatLabel", {4, 2, 60, 16}},
    {"ImportCodesView", "FormatPopup", {6, 18, 181, 22}},
    {"ImportCodesView", "FileNameLabel", {4, 44, 60, 22}},
    {"ImportCodesView", "FileNameField", {66, 44, 121, 22}},
    {"ImportCodesView", "ReadableFromPopup", {6, 69, 181, 22}},
    {"ImportCodesView", "ItemsLabel", {4, 94, 60, 22}},
    {"ImportCodesView", "ItemsField", {66, 94, 121, 22}},
    // The short number fields at the right edge: "Name From" and "How Many" take more than 60 points.
    {"ImportCodesView", "StartAtLabel", {4, 119, 129, 22}},
    {"ImportCodesView", "StartAtField", {137, 119, 50, 22}},
    {"ImportCodesView", "DataLengthLabel", {4, 144, 129, 22}},
    {"ImportCodesView", "DataLengthField", {137, 144, 50, 22}},
    {"ImportCodesView", "ItemForNameLabel", {4, 169, 129, 22}},
    {"ImportCodesView", "ItemForNameField", {137, 169, 50, 22}},
    {"ImportCodesView", "GetHowManyLabel", {4, 194, 129, 22}},
    {"ImportCodesView", "GetHowManyField", {137, 194, 50, 22}},
    {"ImportCodesView", "DialogsCheck", {6, 222, 181, 20}},
    {"ImportCodesView", "GenerateImport", {6, 262, 181, 26}},

    {"OptionsView", "HGaugesCheck", {6, 4, 84, 20}},
    {"OptionsView", "HGaugesSeg", {92, 3, 95, 22}},
    {"OptionsView", "MarginsCheck", {6, 28, 181, 20}},
    {"OptionsView", "CutsCheck", {6, 50, 84, 20}},
    {"OptionsView", "TransparentCheck", {92, 50, 95, 20}},
    {"OptionsView", "NegGripLabel", {4, 74, 88, 22}},
    {"OptionsView", "NegGripField", {94, 74, 44, 22}},
    {"OptionsView", "NegGripMicronsLabel", {140, 74, 47, 22}},
    {"OptionsView", "DrawLineCheck", {6, 100, 181, 20}},
    {"OptionsView", "WidthLabel", {4, 122, 88, 22}},
    {"OptionsView", "WidthField", {94, 122, 44, 22}},
    {"OptionsView", "WidthPopup", {140, 122, 47, 22}},
    {"OptionsView", "ParallelCheck", {6, 148, 84, 20}},
    {"OptionsView", "EndBarsCheck", {92, 148, 95, 20}},
    {"OptionsView", "TopBarCheck", {6, 170, 84, 20}},
    {"OptionsView", "DrawAboveTextCheck", {92, 170, 95, 20}},
    {"OptionsView", "InsetLabel", {4, 196, 88, 22}},
    {"OptionsView", "InsetField", {94, 196, 44, 22}},
    {"OptionsView", "InsetPtsLabel", {140, 196, 47, 22}},
    {"OptionsView", "ExtraMarginLabel", {4, 222, 88, 22}},
    {"OptionsView", "ExtraMarginField", {94, 222, 44, 22}},
    {"OptionsView", "ExtraBlocksLabel", {4, 248, 88, 22}},
    {"OptionsView", "ExtraBlocksField", {94, 248, 44, 22}},

    // The two colour pages share their upper rows: the colour choice, its
    // name, the four percentages with the well beside them.
    {"ColourView", "ColourPopup", {6, 4, 181, 22}},
    {"ColourView", "ColourLabel", {4, 30, 183, 20}},
    {"ColourView", "CyanLabel", {4, 54, 64, 22}},
    {"ColourView", "CyanField", {70, 54, 44, 22}},
    {"ColourView", "CyanPercentLabel", {116, 54, 20, 22}},
    {"ColourView", "MagentaLabel", {4, 79, 64, 22}},
    {"ColourView", "MagentaField", {70, 79, 44, 22}},
    {"ColourView", "MagentaPercentLabel", {116, 79, 20, 22}},
    {"ColourView", "YellowLabel", {4, 104, 64, 22}},
    {"ColourView", "YellowField", {70, 104, 44, 22}},
    {"ColourView", "YellowPercentLabel", {116, 104, 20, 22}},
    {"ColourView", "BlackLabel", {4, 129, 64, 22}},
    {"ColourView", "BlackField", {70, 129, 44, 22}},
    {"ColourView", "BlackPercentLabel", {116, 129, 20, 22}},
    {"ColourView", "ColourWell", {142, 56, 45, 93}},
    {"ColourView", "TransparentCheck", {6, 160, 181, 20}},

    {"LinesView", "ColourPopup", {6, 4, 181, 22}},
    {"LinesView", "ColourLabel", {4, 30, 183, 20}},
    {"LinesView", "CyanLabel", {4, 54, 64, 22}},
    {"LinesView", "CyanField", {70, 54, 44, 22}},
    {"LinesView", "CyanPercentLabel", {116, 54, 20, 22}},
    {"LinesView", "MagentaLabel", {4, 79, 64, 22}},
    {"LinesView", "MagentaField", {70, 79, 44, 22}},
    {"LinesView", "MagentaPercentLabel", {116, 79, 20, 22}},
    {"LinesView", "YellowLabel", {4, 104, 64, 22}},
    {"LinesView", "YellowField", {70, 104, 44, 22}},
    {"LinesView", "YellowPercentLabel", {116, 104, 20, 22}},
    {"LinesView", "BlackLabel", {4, 129, 64, 22}},
    {"LinesView", "BlackField", {70, 129, 44, 22}},
    {"LinesView", "BlackPercentLabel", {116, 129, 20, 22}},
    {"LinesView", "ColourWell", {142, 56, 45, 93}},
    {"LinesView", "LineLabel", {4, 156, 76, 22}},
    {"LinesView", "LineField", {82, 156, 46, 22}},
    {"LinesView", "LinePopup", {128, 156, 59, 22}},
    {"LinesView", "OverprintCheck", {6, 182, 181, 20}},
    {"LinesView", "ColourVerifierLabel", {4, 208, 183, 18}},
    {"LinesView", "CyanLineVerifierLabel", {4, 226, 183, 18}},
    {"LinesView", "KeyLineVerifierLabel", {4, 244, 183, 18}},
    {"LinesView", "ForReliableReadingLabel", {4, 262, 183, 18}},

    {"TextView", "ShowTextCheck", {6, 4, 88, 20}},
    {"TextView", "StyledTextCheck", {96, 4, 91, 20}},
    {"TextView", "FontPopup", {6, 28, 181, 22}},
    {"TextView", "SizeLabel", {4, 54, 34, 22}},
    {"TextView", "SizeField", {40, 54, 44, 22}},
    {"TextView", "SizePopup", {86, 54, 46, 22}},
    {"TextView", "AutoSizeCheck", {134, 55, 53, 20}},
    {"TextView", "BoldCheck", {6, 80, 60, 20}},
    {"TextView", "AlignPopup", {68, 79, 119, 22}},
    {"TextView", "CondenseSpacingCheck", {6, 104, 88, 20}},
    {"TextView", "FlushCheck", {96, 104, 91, 20}},
    {"TextView", "DrawnCheck", {6, 126, 88, 20}},
    {"TextView", "TextAboveCheck", {96, 126, 91, 20}},
    {"TextView", "BaselineLabel", {4, 150, 60, 22}},
    {"TextView", "BaselineField", {66, 150, 56, 22}},
    {"TextView", "BaselinePopup", {124, 150, 40, 22}},
    {"TextView", "TrackCheck", {6, 177, 58, 20}},
    {"TextView", "TrackField", {66, 176, 56, 22}},
    {"TextView", "TrackLabel", {124, 176, 63, 22}},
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
