// The main window's controls, in the order the window makes them (a later control
// lies above an earlier one). Rectangles are in points from the top-left corner of
// the window's content area, whatever the control's parent; the window turns them
// into parent positions. The whole window layout is built from these tables.
#pragma once

#include <QRgb>
#include <array>
#include <string_view>

namespace proofdesk {

enum class ControlKind {
    PagePanel,
    Frame,
    PushButton,
    PopupMenu,
    Label,
    ListBox,
    TabPanel,
    TextArea,
    Segmented
};
enum class TextAlign { Left, Centre, Right };

struct ControlFont {
    std::string_view family;  // "System": the system font; "" for controls without text
    int size;                 // points; 0 is the family's standard size
    bool bold;
};

struct ControlRect {
    int left, top, width, height;
};

struct ControlSpec {
    std::string_view name;
    int index;  // element of a control array; -1 for a plain control
    ControlKind kind;
    std::string_view parent;  // "Window1", "PagePanel1", "TabPanel1" or a frame
    int page;                 // page of PagePanel1 or tab of TabPanel1 the control sits on; -1 otherwise
    ControlRect rect;
    int tab;                // focus order among the controls of the same parent
    std::string_view text;  // caption, title, first row or label text
    ControlFont font;
    TextAlign align;
    bool multiLine;
    bool enabled;
};

inline constexpr ControlFont kNoFont{"", 0, false};
inline constexpr ControlFont kSystem{"System", 0, false};
inline constexpr ControlFont kArial12{"Arial", 12, false};
inline constexpr ControlFont kCourier{"Courier", 0, false};

// Three paragraphs with an empty line between each pair (CR CR).
inline constexpr std::string_view kInstallerText =
    "Depending on which version of Acrobat or Illustrator you have any plugins need installing in different "
    "places.\r\rThis is why we have created this installer for you.\r\rSimply choose your version of your "
    "Adobe "
    "product below and click Install, you will need to restart your Adobe application to see the plugin.";

using K = ControlKind;
using A = TextAlign;

// clang-format off
inline constexpr auto kControls = std::to_array<ControlSpec>({
    {"PagePanel1", -1, K::PagePanel, "Window1", -1, {20, 56, 928, 552}, 1, "", kNoFont, A::Left, false, true},
    {"Canvas3", -1, K::Frame, "PagePanel1", 0, {57, 95, 871, 461}, 4, "Verifier Installation", kNoFont, A::Left, false, true},
    {"PushButton1", -1, K::PushButton, "Canvas3", -1, {359, 471, 249, 20}, 0, "Install Now", kSystem, A::Centre, false, true},
    {"PopupMenu1", -1, K::PopupMenu, "Canvas3", -1, {359, 398, 249, 20}, 1, "Choose Your Adobe Product", kSystem, A::Left, false, true},
    {"Label1", -1, K::Label, "Canvas3", -1, {123, 223, 705, 132}, 2, kInstallerText, {"Arial", 14, false}, A::Centre, true, true},
    {"Label2", -1, K::Label, "Canvas3", -1, {272, 154, 422, 43}, 3, "Verifier Plugin Installation", {"Arial", 24, true}, A::Centre, false, false},
    {"Canvas2", -1, K::Frame, "PagePanel1", 1, {40, 76, 897, 520}, 2, "Verification Results", kNoFont, A::Left, false, true},
    {"Label3", -1, K::Label, "Canvas2", -1, {60, 108, 866, 35}, 0, "Double Click on a result to see the full report", {"Arial", 18, false}, A::Centre, false, true},
    {"Canvas1", -1, K::Frame, "PagePanel1", 2, {52, 101, 876, 436}, 20, "Barcode Verification Results", kNoFont, A::Left, false, true},
    {"Listbox1", -1, K::ListBox, "PagePanel1", 1, {52, 151, 876, 429}, 0, "", kSystem, A::Left, false, true},
    {"Label4", -1, K::Label, "PagePanel1", 2, {217, 69, 533, 20}, 0, "Stored Verification Results", {"Arial", 18, false}, A::Centre, false, true},
    {"PushButton2", -1, K::PushButton, "PagePanel1", 2, {827, 556, 80, 20}, 1, "Close", kSystem, A::Centre, false, true},
    {"TabPanel1", -1, K::TabPanel, "PagePanel1", 2, {464, 128, 443, 401}, 2, "", kSystem, A::Left, false, true},
    {"TextArea1", -1, K::TextArea, "TabPanel1", 0, {501, 177, 386, 332}, 0, "", kCourier, A::Left, true, true},
    {"TextArea2", -1, K::TextArea, "TabPanel1", 1, {484, 177, 403, 332}, 0, "", kCourier, A::Left, true, true},
    // The result page's captions (Label5) and values (Label6), line by line.
    {"Label5", 0, K::Label, "PagePanel1", 2, {70, 211, 100, 20}, 3, "Code Type", kArial12, A::Right, false, true},
    {"Label6", 0, K::Label, "PagePanel1", 2, {185, 211, 201, 20}, 4, "Code Type", kArial12, A::Left, false, true},
    {"Label5", 1, K::Label, "PagePanel1", 2, {70, 235, 100, 20}, 5, "Code Reads", kArial12, A::Right, false, true},
    {"Label6", 1, K::Label, "PagePanel1", 2, {185, 235, 201, 20}, 6, "Code Type", kArial12, A::Left, false, true},
    {"Label5", 2, K::Label, "PagePanel1", 2, {70, 260, 100, 20}, 7, "Symbol Length", kArial12, A::Right, false, true},
    {"Label6", 2, K::Label, "PagePanel1", 2, {185, 260, 201, 20}, 8, "Code Type", kArial12, A::Left, false, true},
    {"Label5", 3, K::Label, "PagePanel1", 2, {70, 284, 100, 20}, 9, "Scale", kArial12, A::Right, false, true},
    {"Label6", 3, K::Label, "PagePanel1", 2, {185, 284, 201, 20}, 10, "Code Type", kArial12, A::Left, false, true},
    {"Label5", 4, K::Label, "PagePanel1", 2, {70, 307, 100, 20}, 11, "BWR", kArial12, A::Right, false, true},
    {"Label6", 4, K::Label, "PagePanel1", 2, {185, 307, 201, 20}, 12, "Code Type", kArial12, A::Left, false, true},
    {"Label5", 5, K::Label, "PagePanel1", 2, {70, 331, 100, 20}, 13, "Bar Deviance", kArial12, A::Right, false, true},
    {"Label6", 5, K::Label, "PagePanel1", 2, {185, 331, 201, 20}, 14, "Code Type", kArial12, A::Left, false, true},
    {"Label6", 6, K::Label, "PagePanel1", 2, {82, 363, 322, 20}, 15, "Code Type", kArial12, A::Centre, false, true},
    {"Label5", 6, K::Label, "PagePanel1", 2, {70, 164, 100, 20}, 16, "Document", kArial12, A::Right, false, true},
    {"Label6", 7, K::Label, "PagePanel1", 2, {185, 164, 201, 49}, 17, "Code Type", kArial12, A::Left, true, true},
    {"Label5", 7, K::Label, "PagePanel1", 2, {70, 395, 100, 20}, 18, "Grade", kArial12, A::Right, false, true},
    {"Label6", 8, K::Label, "PagePanel1", 2, {185, 395, 201, 20}, 19, "Code Type", kArial12, A::Left, false, true},
    {"MainTabs", -1, K::Segmented, "Window1", -1, {20, 20, 921, 24}, 0, "", kSystem, A::Centre, false, true},
});
// clang-format on

struct FrameSpec {
    std::string_view name;
    QRgb colour;
    int linesize;
};

inline constexpr std::array<FrameSpec, 3> kFrames = {{
    {"Canvas3", 0xFF225684, 3},
    {"Canvas2", 0xFF3F0165, 3},
    {"Canvas1", 0xFF82A343, 3},
}};

struct SegmentSpec {
    std::string_view title;
    int width;
    bool selected;
};

inline constexpr std::array<SegmentSpec, 2> kMainTabsSegments = {{
    {"Installation", 460, true},
    {"Verification Results", 460, false},
}};

inline constexpr std::array<std::string_view, 2> kTabPanel1Tabs = {"Measurements", "Deviances"};

// Listbox1: headings and column widths.
inline constexpr std::array<std::string_view, 4> kListHeadings = {"Date - Time", "Document", "Read Value",
                                                                  "Grade"};
inline constexpr std::array<int, 4> kListColumnWidths = {200, 325, 300, 50};
inline constexpr int kListRowHeight = 25;

inline constexpr int kWindowWidth = 968;
inline constexpr int kWindowHeight = 628;
inline constexpr std::string_view kWindowTitle = "Quenlow Verification Storage";

// The rectangle of a plain control, for the positions of its children.
constexpr ControlRect controlRect(std::string_view name) {
    for (const ControlSpec& c : kControls) {
        if (c.name == name && c.index < 0) return c.rect;
    }
    return {0, 0, 0, 0};
}

}  // namespace proofdesk
