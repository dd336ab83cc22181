#include "production/menu_dispatch.h"

#include <array>

#include "production/coupon_form.h"
#include "production/custom_codes.h"
#include "production/option_menus.h"
#include "production/screen_mirror.h"
#include "production/script_names.h"
#include "render/build_cycle.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"

namespace ludmark {

namespace {

constexpr std::int32_t K = kKeep;  // a column the row leaves as it is

// One further setting of a row, applied in the row's order.
enum class Op : std::uint8_t {
    End,
    Ratio,
    NCheck,
    ChSpace,
    Gglen,
    AttTop,
    Line,  // line and gline
    AboveHu,
    Human,
    AddOnArea,  // TESet2DPopup
    Variation,  // the shoe-label sub-variant, not variation1
    Inset,
    SmallFirstChar,
    ExtraText,  // drawExtraText
    HaTex,
    TextSize,  // customTeSize
    NonLight,
    FontAboveDefFont,  // fontAbove = defFont as it is when the row runs
    FontAboveOcra,
    Defaults,          // defaults() with the values set so far
    DefaultsHallmark,  // defaults() while code is 18 (ITF NC Hallmark), then code 4
    Coupon,            // the GS1 DataBar coupon: its presets, then the form in place of the closing steps
};
struct Step {
    Op op = Op::End;
    std::int32_t value = 0;
};

// flushBars / strip_extra / customTeSize.
struct Text {
    std::int32_t flush = K, strip = K, size = K;
};
constexpr Text kNoText{};
constexpr Text kText100{1, 0, 0};

struct Row {
    std::int32_t item;
    std::int32_t code;
    std::int32_t variation1;
    std::int32_t nonLight;
    Text text;
    std::array<Step, 6> steps = {};
};

// Shorthands of the steps.
constexpr Step ratio(std::int32_t v) {
    return {Op::Ratio, v};
}
constexpr Step nCheck(std::int32_t v) {
    return {Op::NCheck, v};
}
constexpr Step chSpace(std::int32_t v) {
    return {Op::ChSpace, v};
}
constexpr Step gglen(std::int32_t v) {
    return {Op::Gglen, v};
}
constexpr Step human(std::int32_t v) {
    return {Op::Human, v};
}
constexpr Step area(std::int32_t v) {
    return {Op::AddOnArea, v};
}
constexpr Step variation(std::int32_t v) {
    return {Op::Variation, v};
}
constexpr Step smallFirst(std::int32_t v) {
    return {Op::SmallFirstChar, v};
}
constexpr Step kFontAboveDef{Op::FontAboveDefFont};
constexpr Step kFontAboveOcra{Op::FontAboveOcra};
constexpr Step kDefaults{Op::Defaults};
constexpr Step kDefaultsHallmark{Op::DefaultsHallmark};
constexpr Step kCoupon{Op::Coupon};
constexpr Step kInset0{Op::Inset, 0};
constexpr Step kAttTop{Op::AttTop, 1};

// Retail, ITF, GS1-128 and the national EAN forms.
constexpr Row kMenu238[] = {
    {1, 0, 0, 1, kText100},                                                                  // EAN-13
    {2, 3, 0, 1, kText100},                                                                  // EAN-8
    {3, 4, 15, 0, kNoText, {ratio(5), nCheck(0), chSpace(0)}},                               // ITF-14
    {4, 7, 0, K, kNoText},                                                                   // GS1-128
    {5, 10, 0, 0, kText100},                                                                 // UPC-A
    {6, 11, 0, 0, kText100},                                                                 // UPC-E
    {7, 9, K, K, kNoText},                                                                   // small EAN
    {8, 14, K, 0, kNoText, {ratio(5), kFontAboveDef, chSpace(0), gglen(6)}},                 // ITF-6
    {9, 4, 0, 0, kNoText, {ratio(5), chSpace(0), nCheck(1), kDefaultsHallmark, gglen(14)}},  // ITF, Hallmark
                                                                                             // size
    {10, 4, 0, 0, kNoText, {ratio(5), nCheck(0), chSpace(0), gglen(13)}},   // ITF with check digit
    {11, 4, 5, 0, kNoText, {ratio(5), nCheck(0), chSpace(1), gglen(13)}},   // ITF 3551
    {12, 4, 5, K, kNoText, {ratio(5), nCheck(0), chSpace(1)}},              // ITF 3551
    {13, 23, 0, 0, kNoText, {ratio(5), nCheck(0), chSpace(0), gglen(15)}},  // DUN 16
    {14, 10, 1, 0, kText100},                                               // UPC-A variant 1
    {15, 24, 0, K, kNoText, {ratio(5), nCheck(1), chSpace(0)}},             // ITF Ethel Austin
    {16, 3, 1, 0, kText100},                                                // WHS 6
    {17, 4, 12, K, kNoText, {ratio(5), nCheck(0), chSpace(0), kAttTop}},    // ITF, text above
    {18, 0, 4, 1, kText100},                                                // WPC 13
    {19, 3, 5, 1, kText100},                                                // WPC 8
    {20, 0, 5, 1, kText100},                                                // JAN 13
    {21, 3, 6, 1, kText100},                                                // JAN 8
    {22, 11, 1, 0, kText100},                                               // UPC-E variant 1
    {23, 4, 10, K, kNoText, {ratio(5), nCheck(0), chSpace(1)}},             // EAN-14 as ITF
    {24, 7, 10, K, kNoText},                                                // EAN-14 as GS1-128
    {25, 7, 11, K, kNoText},                                                // SSCC 14
    {26, 7, 12, K, kNoText},                                                // SSCC 18
    {27, 7, 14, K, kNoText},                                                // GS1-128 coupon
    {28, 4, 11, 0, kNoText, {ratio(5), nCheck(0), chSpace(1), {Op::Line, 14}, {Op::AboveHu, 1}}},  // SCC 14
    {29, 4, 13, 0, kNoText, {ratio(5), nCheck(0), chSpace(1)}},  // ITF 12551
};

// Code 39, Code 128, Codabar, ITF ratios, 2 of 5.
constexpr Row kMenu239[] = {
    {1, 6, 0, K, kNoText, {nCheck(1)}},                                   // Code 39
    {2, 5, 0, K, kNoText},                                                // Code 128
    {3, 8, 0, K, kNoText, {nCheck(1)}},                                   // Codabar
    {4, 5, 1, K, kNoText},                                                // Code 128 variant 1
    {5, 4, 0, K, kNoText, {ratio(5), nCheck(1), kDefaults, chSpace(0)}},  // ITF, no check digit
    {6, 21, 0, K, kNoText},                                               // 2 of 5 A
    {7, 4, 0, K, kNoText, {ratio(0), nCheck(1), kDefaults, chSpace(0)}},  // ITF 2:1
    {8, 4, 0, K, kNoText, {ratio(2), nCheck(1), kDefaults, chSpace(0)}},  // ITF 2.2:1
    {9, 4, 0, K, kNoText, {ratio(3), nCheck(1), kDefaults, chSpace(0)}},  // ITF 3:1
    {10, 6, 1, K, kNoText, {nCheck(1)}},                                  // Code 39 variant 1
    {11, 6, 1, K, kNoText, {nCheck(0)}},
    {12, 6, 0, K, kNoText, {nCheck(0)}},                        // Code 39 with check
    {13, 4, 3, K, kNoText, {ratio(5), nCheck(0), chSpace(0)}},  // ITF Space
    {14, 4, 3, K, kNoText, {ratio(0), nCheck(0), chSpace(0)}},
    {15, 4, 3, K, kNoText, {ratio(2), nCheck(0), chSpace(0)}},
    {16, 4, 3, K, kNoText, {ratio(3), nCheck(0), chSpace(0)}},
    {17, 4, 4, K, kNoText, {ratio(5), nCheck(0), chSpace(0)}},  // ITF Check
    {18, 21, 1, K, kNoText},                                    // 2 of 5 B
    {19, 21, 2, K, kNoText},                                    // 2 of 5 Matrix
    {20, 5, 5, K, kNoText},                                     // Code 128 A
    {21, 6, 10, K, kNoText, {nCheck(1)}},                       // Full ASCII Code 39
    {22, 6, 10, K, kNoText, {nCheck(0)}},
    {23, 5, 8, K, kNoText},   // Code 128 B
    {24, 5, 25, K, kNoText},  // Code 128 variant 25
};

// Books, serials, music and press codes (every row: text 1/0/0 unless given).
constexpr Row kMenu240[] = {
    {1, 1, 3, 1, kText100, {kFontAboveDef}},      // ISBN-13
    {2, 1, 3, 1, kText100, {kFontAboveOcra}},     // ISBN-13, OCR-A header
    {3, 2, 0, 1, kText100, {kFontAboveDef}},      // ISSN
    {4, 2, 0, 1, kText100, {kFontAboveOcra}},     // ISSN, OCR-A header
    {5, 10, 0, K, kText100},                      // UPC-A
    {6, 1, 0, 1, kText100, {kFontAboveDef}},      // ISBN (10 digits)
    {7, 1, 1, 1, kText100},                       // ISBN, OCR-B type K
    {8, 1, 2, 1, kText100},                       // ISMN
    {9, 2, 1, 1, kText100, {kFontAboveDef}},      // ISSN without text
    {10, 5, 13, 0, {1, 0, 10}, {kFontAboveDef}},  // SICI / SISAC
    {11, 1, 3, 1, kText100, {kFontAboveDef}},     // ISBN-13
    {12, 2, 255, 1, kText100, {kFontAboveDef}},   // ISSN, add-on text below
    {13, 0, 256, 0, kText100},                    // EAN press code 414
    {14, 0, 257, 0, kText100},                    // EAN press code 419
    {15, 1, 4, 1, kText100, {kFontAboveDef}},     // ISBN-13-10
    {16, 1, 5, 1, kText100, {kFontAboveOcra}},    // ISBN-13, OCR-A
};

// Pharmaceutical, industrial and health codes.
constexpr Row kMenu241[] = {
    {1, 12, K, K, kNoText},                          // SICK
    {2, 17, 0, 0, kNoText},                          // Laetus pharmacode
    {3, 28, K, K, kNoText, {nCheck(0)}},             // Code 93
    {4, 28, K, K, kNoText, {nCheck(1)}},             // Code 93 without check
    {5, 17, 0, 0, kNoText, {human(0)}},              // Laetus, no text
    {6, 6, 3, 0, {K, K, 8}, {ratio(5), nCheck(1)}},  // Code 32
    {7, 6, 4, 0, kNoText, {nCheck(1)}},              // PZN7
    {8, 6, 5, 0, kNoText, {nCheck(0)}},              // HIBC Code 39
    {9, 35, 1, K, {K, K, 12}, {nCheck(0)}},          // Belgian MSI
    {10, 6, 6, 0, {K, K, 10}, {nCheck(0)}},          // Dutch pharmaceutical
    {11, 6, 7, 0, {K, K, 10}, {nCheck(1)}},          // Portuguese pharmaceutical
    {12, 5, 4, K, kNoText},                          // APEX mod 23
    {13, 6, 8, K, kNoText},                          // ACT 39
    {14, 17, 1, 0, kNoText, {human(0)}},             // Laetus mini
    {15, 10, 3, 0, kNoText, {human(1)}},             // NDC UPC 5-3-2
    {16, 10, 4, 0, kNoText, {human(1)}},             // NDC UPC 4-4-2
    {17, 17, 2, 0, kNoText},                         // Laetus bar input
    {18, 10, 5, 0, kNoText, {human(1)}},             // NDC UPC 5-5
    {19, 10, 6, 0, kNoText, {human(1)}},             // NDC UPC 5-5 alternative
    {20, 6, 14, 0, kNoText, {nCheck(1)}},            // PZN8
    {21, 6, 15, 0, kNoText, {nCheck(1)}},            // CIP7
    {22, 38, 3, 0, {1, 0, 7}, {human(0), area(1)}},  // CIP13 Data Matrix
    {23, 5, 14, K, kNoText},                         // CIP13
};

// Clothing and shoe labels, M&S forms.
constexpr Row kMenu242[] = {
    {1, 13, K, K, kNoText},                  // M&S BEL
    {2, 15, K, K, kNoText, {variation(1)}},  // M&S shoe
    {3, 15, K, K, kNoText, {variation(0)}},
    {4, 16, 0, K, kText100, {kInset0}},      // MS 7A
    {5, 16, 1, K, kText100, {kInset0}},      // MS 7B
    {6, 16, 3, K, kText100, {kInset0}},      // MS 7C
    {7, 13, K, K, kNoText},                  // M&S BEL
    {8, 15, K, K, kNoText, {variation(3)}},  // M&S top and bottom
    {9, 15, K, K, kNoText, {variation(2)}},
    {10, 16, 4, K, kText100, {kInset0}},  // MS 7B variant 4
    {11, 5, 2, K, kNoText},               // M&S BOC long
    {12, 5, 3, K, kNoText},               // M&S BOC short
    {13, 5, 2, K, kNoText},
    {14, 16, 5, K, kText100, {kInset0}},  // MS 8A
    {15, 16, 6, K, kText100, {kInset0}},  // MS 8B
    {16, 16, 7, K, kText100, {kInset0}},  // MS 8C
};

// Library and check-digit forms: Code 11, Plessey, MSI, Telepen, Codabar, Code 39.
constexpr std::array<Step, 6> kTelepenTop = {nCheck(0), Step{Op::NonLight, 0}, Step{Op::TextSize, 12},
                                             kAttTop};
constexpr Row kMenu243[] = {
    {1, 19, K, K, kNoText},               // Code 11
    {2, 20, 0, K, kNoText, {nCheck(1)}},  // Plessey
    {3, 20, 0, K, kNoText, {nCheck(0)}},
    {4, 35, 0, K, kNoText, {nCheck(1)}},  // MSI
    {5, 35, 0, K, kNoText, {nCheck(0)}},
    {6, 8, 0, K, kNoText, {nCheck(0)}},     // Codabar Dynix
    {7, 6, 2, K, kNoText, {nCheck(1)}},     // Code 39 Dynix
    {8, 36, 0, K, kNoText, {nCheck(0)}},    // Telepen
    {9, 36, 2, K, kNoText, {nCheck(0)}},    // Telepen Dynix
    {10, 36, 3, K, kNoText, {nCheck(0)}},   // Telepen Limerick
    {11, 20, 1, K, kNoText, {nCheck(0)}},   // Plessey variant 1
    {12, 6, 9, K, kNoText, {nCheck(1)}},    // Code 39 ALICE
    {13, 6, 11, K, kNoText, {nCheck(1)}},   // Code 39 RSA CARL
    {14, 6, 12, K, kNoText, {nCheck(1)}},   // Code 39 Ameritech mod 10
    {15, 8, 2, K, kNoText, {nCheck(0)}},    // Codabar Ameritech mod 10
    {16, 6, 13, K, kNoText, {nCheck(1)}},   // Code 39 MSI mod 10
    {17, 8, 3, K, kNoText, {nCheck(0)}},    // Codabar MSI mod 10
    {18, 35, 2, K, kNoText, {nCheck(0)}},   // MSI 10-10
    {19, 36, 16, K, kNoText, kTelepenTop},  // Telepen, text above
    {20, 36, 14, K, kNoText, kTelepenTop},
    {21, 36, 12, K, kNoText, kTelepenTop},
    {22, 36, 15, K, kNoText, kTelepenTop},
    {23, 36, 12, K, kNoText, kTelepenTop},
};

constexpr Row kMenu244[] = {
    {1, 6, K, K, kNoText},  // Code 39 in its current variant
};

// Retailers' forms of EAN/UPC, ITF and GS1-128.
constexpr Row kMenu245[] = {
    {1, 25, K, K, kNoText},                                         // MC
    {2, 26, K, 0, kText100},                                        // Plus code
    {3, 0, K, 0, kText100},                                         // EAN-13 in its current variant
    {4, 3, K, 0, kText100},                                         // EAN-8 in its current variant
    {5, 29, K, K, kNoText},                                         // IKEA
    {6, 0, 1, K, kText100},                                         // Littlewoods
    {7, 3, 2, 0, kText100},                                         // Wickes 8
    {8, 0, 2, 0, {0, 1, 15}},                                       // Zerana 13
    {9, 4, 2, 0, {K, K, 10}, {ratio(5), nCheck(1), chSpace(0)}},    // Next
    {10, 3, 3, 1, kText100},                                        // Woolworth 8
    {11, 3, 4, 1, kText100},                                        // ASDA 8
    {12, 0, 3, 0, {0, 1, 0}},                                       // Debenhams
    {13, 10, 2, 0, kText100},                                       // GAP
    {14, 0, 6, 1, kText100},                                        // Halfords
    {15, 8, 1, K, kNoText, {nCheck(1)}},                            // Codabar film
    {16, 0, 7, 1, kText100, {smallFirst(0)}},                       // Coty 5
    {17, 0, 8, 1, kText100, {smallFirst(0)}},                       // Coty 6
    {18, 0, 10, 1, kText100, {smallFirst(0)}},                      // Coty 6-2
    {19, 0, 9, 0, {0, 1, 15}, {smallFirst(0)}},                     // CADW
    {20, 0, 10, 1, kText100, {smallFirst(1)}},                      // Coty 6-2, small first digit
    {21, 0, 0, 1, kText100, {smallFirst(1)}},                       // EAN-13, small first digit
    {22, 0, 11, 1, kText100, {{Op::ExtraText, 1}}},                 // EAN-13, text above
    {23, 5, 7, 0, kNoText},                                         // JC Penney
    {24, 7, 1, K, kNoText},                                         // GS1-128 variant 1
    {25, 4, 7, K, kNoText, {ratio(5), nCheck(0), chSpace(0)}},      // Accessorize 10
    {26, 4, 8, K, kNoText, {ratio(5), nCheck(0), chSpace(0)}},      // Accessorize 12
    {27, 3, 8, 0, {0, 0, 0}},                                       // Primark 7
    {28, 7, 15, K, kNoText},                                        // Comet EAN-128
    {29, 4, 16, 0, {K, K, 10}, {ratio(5), nCheck(1), chSpace(0)}},  // Next 9
    {30, 0, 13, 0, kText100},                                       // Philip Morris 13
};

// Postal codes (every row: non_light 0).
constexpr Row kMenu246[] = {
    {1, 30, 0, 0, kNoText},  // Royal Mail 4-state
    {2, 31, K, 0, kNoText},  // POSTNET
    {3, 32, K, 0, kNoText},  // FIM
    {4, 30, 1, 0, kNoText},  // KIX
};

// Peacocks.
constexpr Row kMenu248[] = {
    {1, 3, 7, 0, kText100},                                                       // Peacocks EAN-8
    {2, 4, 6, K, kNoText, {ratio(5), chSpace(0), nCheck(1), kDefaultsHallmark}},  // Peacocks ITF
    {3, 0, 12, 0, kText100},                                                      // Peacocks EAN-13
    {4, 4, 9, K, kNoText, {ratio(5), chSpace(0), nCheck(1), kDefaultsHallmark}},  // Peacocks new ITF
};

// GS1 DataBar (code 37; human is 1 before the row).
constexpr Text kDataBarText{1, 0, 9};
constexpr Row kMenu249[] = {
    {1, 37, 0, 0, kDataBarText},                       // DataBar-14
    {2, 37, 1, 0, kDataBarText},                       // DataBar-14 truncated
    {3, 37, 4, 0, kDataBarText},                       // DataBar Limited
    {4, 37, 5, 0, kDataBarText},                       // DataBar Expanded
    {5, 37, 2, 0, kDataBarText, {human(0)}},           // DataBar-14 stacked
    {6, 37, 3, 0, kDataBarText, {human(0)}},           // DataBar-14 stacked omnidirectional
    {7, 37, 6, 0, kDataBarText, {human(0)}},           // DataBar Expanded stacked
    {8, 37, 7, 0, kDataBarText, {human(1), kCoupon}},  // DataBar coupon
    {9, 37, 7, 0, kDataBarText, {human(1), kCoupon}},
};

// Two-dimensional and stacked codes (human is 0 before the row; non_light 0).
constexpr Row kMenu250[] = {
    {1, 38, 0, 0, kText100, {area(1)}},   // Data Matrix
    {2, K, K, 0, kNoText},                // the current type
    {3, 40, 0, 0, kText100, {area(2)}},   // QR Code
    {4, 41, 0, 0, {1, 0, K}},             // MicroPDF417
    {5, 42, 1, 0, {1, 0, K}},             // PDF417 variant 1
    {6, 42, 0, 0, {1, 0, K}},             // PDF417
    {7, 42, 2, 0, {1, 0, K}},             // PDF417 truncated
    {8, 43, 0, 0, kText100},              // Aztec
    {9, 43, 2, 0, kText100},              // Aztec rune
    {10, 44, 0, 0, kText100},             // Code One
    {11, 45, 0, 0, kText100, {area(3)}},  // Micro QR
};

// The first rows of the short menus 253 and 254.
constexpr Row kShortMenuRows[] = {
    {1, 0, 0, 1, kText100},  // EAN-13
    {2, 0, 0, 1, kText100},
    {3, 3, 0, 1, kText100},  // EAN-8
    {4, 3, 0, 1, kText100},
    {5, 10, 0, 0, kText100},  // UPC-A
    {6, 10, 0, 0, kText100},
    {7, 4, 10, K, kNoText, {ratio(5), nCheck(0), chSpace(1)}},  // EAN-14 as ITF
    {8, 4, 10, K, kNoText, {ratio(5), nCheck(0), chSpace(1)}},
    {9, 7, 10, K, kNoText},  // EAN-14 as GS1-128
    {10, 7, 10, K, kNoText},
};
constexpr Row kMenu253[] = {
    {11, 38, 2, 0, {1, 0, 7}, {human(0), area(1)}},  // GS1 Data Matrix
};
constexpr Row kMenu254[] = {
    {11, 7, 0, K, kNoText},                             // GS1-128
    {12, 38, 2, 0, kText100, {human(0), area(1)}},      // GS1 Data Matrix
    {14, 37, 0, 0, kDataBarText},                       // DataBar-14
    {15, 37, 1, 0, kDataBarText},                       // DataBar-14 truncated
    {16, 37, 4, 0, kDataBarText},                       // DataBar Limited
    {17, 37, 5, 0, kDataBarText},                       // DataBar Expanded
    {18, 37, 2, 0, kDataBarText, {human(0)}},           // DataBar-14 stacked
    {19, 37, 3, 0, kDataBarText, {human(0)}},           // DataBar-14 stacked omnidirectional
    {20, 37, 6, 0, kDataBarText, {human(0), area(4)}},  // DataBar Expanded stacked
    {21, 37, 7, 0, {1, 0, 10}, {human(1), kCoupon}},    // DataBar coupon
    {22, 38, 2, 0, kText100, {human(1), area(1)}},      // GS1 Data Matrix with text
    {23, 43, 1, 0, kText100, {human(0)}},               // GS1 Aztec
    {24, 40, 1, 0, kText100, {human(0), area(2)}},      // GS1 QR Code
    {25, 0, 0, 1, kText100, {{Op::HaTex, 2}}},          // EAN-13, text above asked for
};

struct SymbologyMenu {
    std::int32_t id;
    std::span<const Row> rows;
    std::span<const Row> more;     // further rows (the short menus)
    std::int32_t humanBefore = K;  // human set before the row
};

const SymbologyMenu kSymbologyMenus[] = {
    {238, kMenu238, {}},
    {239, kMenu239, {}},
    {240, kMenu240, {}},
    {241, kMenu241, {}},
    {242, kMenu242, {}},
    {243, kMenu243, {}},
    {244, kMenu244, {}},
    {245, kMenu245, {}},
    {246, kMenu246, {}},
    {248, kMenu248, {}},
    {249, kMenu249, {}, 1},
    {250, kMenu250, {}, 0},
    {253, kShortMenuRows, kMenu253},
    {254, kShortMenuRows, kMenu254},
};
constexpr std::int32_t kSymbologyMenuIds[] = {238, 239, 240, 241, 242, 243, 244,
                                              245, 246, 248, 249, 250, 253, 254};

constexpr std::int32_t kMenuSecondImport = 150;
constexpr std::int32_t kMenuCustomCodes = 151;
constexpr std::int32_t kMenuLabelsOnly = 143;

const SymbologyMenu* findMenu(std::int32_t id) {
    for (const SymbologyMenu& m : kSymbologyMenus)
        if (m.id == id) return &m;
    return nullptr;
}

const Row* findRow(const SymbologyMenu& menu, std::int32_t item) {
    for (const std::span<const Row> rows : {menu.rows, menu.more})
        for (const Row& row : rows)
            if (row.item == item) return &row;
    return nullptr;
}

void set(std::int32_t& var, std::int32_t value) {
    if (value != K) var = value;
}

bool opensCouponForm(const Row& row) {
    for (const Step& step : row.steps)
        if (step.op == Op::Coupon) return true;
    return false;
}

// Applies the row's settings.
void applyRow(const Row& row) {
    set(ds.code, row.code);
    set(ds.variation1, row.variation1);
    set(ds.non_light, row.nonLight);
    set(ds.flushBars, row.text.flush);
    set(ds.strip_extra, row.text.strip);
    set(ds.customTeSize, row.text.size);
    for (const Step& step : row.steps) {
        const std::int32_t v = step.value;
        switch (step.op) {
            case Op::End:
                return;
            case Op::Ratio:
                ds.ratio = v;
                break;
            case Op::NCheck:
                ds.nCheck = v;
                break;
            case Op::ChSpace:
                ds.chSpace = v;
                break;
            case Op::Gglen:
                ds.gglen = v;
                break;
            case Op::AttTop:
                ds.attTop = v;
                break;
            case Op::Line:
                ds.line = ds.gline = v;
                break;
            case Op::AboveHu:
                ds.AboveHu = v;
                break;
            case Op::Human:
                ds.human = v;
                break;
            case Op::AddOnArea:
                TESet2DPopup(v);
                break;
            case Op::Variation:
                ds.variation = v;
                break;
            case Op::Inset:
                ds.insetAmount = v;
                break;
            case Op::SmallFirstChar:
                ds.smallFirstChar = v;
                break;
            case Op::ExtraText:
                ds.drawExtraText = v;
                break;
            case Op::HaTex:
                ds.HaTex = v;
                break;
            case Op::TextSize:
                ds.customTeSize = v;
                break;
            case Op::NonLight:
                ds.non_light = v;
                break;
            case Op::FontAboveDefFont:
                pstrSet(ds.fontAbove, pstrView(ds.defFont));
                break;
            case Op::FontAboveOcra:
                pstrSet(ds.fontAbove, "OCRA");
                break;
            case Op::Defaults:
                defaults();
                break;
            case Op::DefaultsHallmark:
                ds.code = CodeType::kItfHallmark;
                defaults();
                ds.code = CodeType::kItf;
                break;
            case Op::Coupon:
                // The type's presets and the columns in place of the add-on;
                // the form makes the code.
                GetCodeText();
                TESet2DPopup(4);
                break;
        }
    }
}

// The common resets: the previous type's bearer line, length mode, height
// unit, header text and fixed length never carry over.
void resetForNewType(const SymbologyMenu& menu) {
    ds.ratio = -1;
    ds.line = 0.0;
    copeWithCutMarks();
    ds.smallFirstChar = 0;
    ds.drawExtraText = 0;
    ds.human = 1;
    ds.HaTex = 0;
    ds.customTeSize = 0;
    ds.spec = 0;
    ds.hMode = 0;
    ds.lMode = 0;
    TESet2DPopup(-1);
    ds.gglen = 0;
    set(ds.human, menu.humanBefore);
}

bool cancelled = false;  // the last doMenu changed nothing at the user's word

// A coupon row opens the form over the design as it is; its change of type is
// made by the form's Create, and a cancelled form leaves everything as it was.
void chooseCouponType(const SymbologyMenu& menu, const Row& row) {
    holdCouponTypeChange([&menu, &row] {
        resetForNewType(menu);
        applyRow(row);
    });
    buildActions().DataBarCouponDialog();
    switch (couponTypeChange()) {
        case CouponTypeChange::Held:  // no form to show (no windows): the type at once
            makeCouponTypeChange();
            break;
        case CouponTypeChange::Dropped:
            cancelled = true;
            break;
        default:
            break;
    }
}

void runSymbologyCommand(const SymbologyMenu& menu, std::int32_t item) {
    const Row* row = findRow(menu, item);
    if (row != nullptr && opensCouponForm(*row)) {
        chooseCouponType(menu, *row);
        return;
    }
    resetForNewType(menu);
    if (row != nullptr) applyRow(*row);
    if (item < 1) return;

    pstrSet(ds.defFont, pstrView(ds.barFont));
    const std::int32_t chosen = ds.code;
    GetCodeText();
    setItemDataSelItems(4);
    // A type built as another (ITF ICELAND as ITF) keeps the name it was chosen by
    // for the titles and file names: the window is shown without naming the
    // type again.
    screenLoadDefaults(ds.code == chosen ? 0 : 1);
    HideOutput();
    TESetText("", 0, kItemCodeField);
    TESetText("", 0, kItemAddOnField);
    // The design loses the add-on with its field: the next preview must not
    // build (or refuse) the new type with text no longer shown.
    ds.chAddCode[0] = ds.chAddCode2[0] = 0;
    ds.len2 = ds.len22 = 0;
}

}  // namespace

std::int32_t doMenu(std::int32_t item, std::int32_t menuId) {
    cancelled = false;
    if (doOptionMenu(item, menuId)) return 0;
    switch (menuId) {
        case kMenuSecondImport:
            ds.sepImp = item == 1 ? 0 : 1;
            setItemDataSelItems(0);
            return 0;
        case kMenuCustomCodes:
            if (item == 1) {
                SaveCustomCode();
            } else {
                ds.smallFirstChar = 0;
                GetCustMenuItem(kMenuCustomCodes, item, 0);
            }
            return 0;
        case kMenuLabelsOnly:
            Message(2);  // "Only available for labels": label mode is never on
            return 0;
        default:
            break;
    }
    // 152, 153, 156 (marks, fields, direction) and 138, 139, 141, 145, 146,
    // 155, 163 act only in label mode: nothing here.
    if (const SymbologyMenu* menu = findMenu(menuId)) runSymbologyCommand(*menu, item);
    return 0;
}

std::int32_t doMenuTag(std::int32_t tag) {
    return doMenu(tag % 100, tag / 100);
}

bool menuCommandCancelled() {
    return cancelled;
}

bool menuTagHasCommand(std::int32_t tag) {
    const std::int32_t item = tag % 100;
    const std::int32_t menuId = tag / 100;
    if (item < 1) return false;
    if (optionMenuItemActs(item, menuId)) return true;
    switch (menuId) {
        case kMenuSecondImport:
            return item <= 2;
        case kMenuCustomCodes:
            return item != 2;
        case kMenuLabelsOnly:
            return true;
        default:
            break;
    }
    const SymbologyMenu* menu = findMenu(menuId);
    return menu != nullptr && findRow(*menu, item) != nullptr;
}

std::span<const std::int32_t> symbologyMenuIds() {
    return kSymbologyMenuIds;
}

std::vector<std::int32_t> symbologyMenuTags() {
    std::vector<std::int32_t> tags;
    for (const SymbologyMenu& menu : kSymbologyMenus)
        for (const std::span<const Row> rows : {menu.rows, menu.more})
            for (const Row& row : rows) tags.push_back(menu.id * 100 + row.item);
    return tags;
}

}  // namespace ludmark
