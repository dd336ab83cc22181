/*
 * Copies the design into the window's fields and check marks, and passes window requests on to the
 * mirror or answer actions in use. The free functions look up the installed ScreenMirror at each
 * call and fall back to the headless one, so a call has a target even when none is installed. The
 * default screenLoadDefaults mostly reads the design, but its line size step also writes it.
 */
#include "production/screen_mirror.h"

#include <string>

#include "production/answer_sheet.h"
#include "production/menu_model.h"
#include "production/option_menus.h"
#include "production/services.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"

namespace ludmark {

namespace {

constexpr std::int32_t kItemSize = 255003;
constexpr std::int32_t kItemHeight = 255004;
constexpr std::int32_t kItemReduction = 255005;
constexpr std::int32_t kItemLineOptions = 255031;
constexpr std::int32_t kItemLineLines = 255050;

ScreenMirror headless;

void showField(std::int32_t item, const std::string& text) {
    TESetText(text.c_str(), static_cast<std::int64_t>(text.size()), item);
}

}  // namespace

void ScreenMirror::screenLoadDefaults(std::int64_t mode) {
    SetCodeLen();
    showField(kItemReduction, formatInt(ds.BWidthRed));
    // Empty data leaves the field's present text alone; the add-on field below follows the same
    // rule.
    if (ds.len1 > 0) showField(kItemCodeField, std::string(textOf(ds.chMainCode)));
    if (mode == 0) GetCodeActualText();
    SetMenuItemCheck(kMenuPreferences, 3, static_cast<std::int32_t>(kBarcodeMenuColumn),
                     ds.appID != 0 ? 1 : 0);
    // This mark is inverted: fileTyp 0 sets it, whereas item 3 is marked when appID is nonzero.
    SetMenuItemCheck(kMenuPreferences, 6, static_cast<std::int32_t>(kBarcodeMenuColumn),
                     ds.fileTyp == 0 ? 1 : 0);
    doLineSize(ds.line);
    if (ds.len2 > 0) showField(kItemAddOnField, std::string(textOf(ds.chAddCode)));
    showField(kItemSize, widthFieldText());
    showField(kItemHeight, heightFieldText());
}

ScreenMirror& screenMirror() {
    ScreenMirror* installed = productionServices().screenMirror;
    return installed ? *installed : headless;
}

void screenLoadDefaults(std::int64_t mode) {
    screenMirror().screenLoadDefaults(mode);
}

void TESet2DPopup(std::int32_t mode) {
    screenMirror().TESet2DPopup(mode);
}

void tabSelect(std::int32_t n) {
    screenMirror().tabSelect(n);
}

void setColourBox(std::int32_t which) {
    answerActions().setColourBox(which);
}

void setColourItems(std::int32_t which) {
    answerActions().setColourItems(which);
}

void doLineSize(double size) {
    ds.line = ds.gline = size;
    const std::string text = formatFixed(ds.line, 2);
    showField(kItemLineOptions, text);
    showField(kItemLineLines, text);
    setItemDataSelItems(12);
}

// A result of 0 means a DataBar variation other than the coupon, while -1 means a type without a
// case here.
std::int32_t addOnAreaMode(std::int32_t code, std::int32_t variation1) {
    switch (code) {
        case CodeType::kDataMatrix:
            return 1;  // the size pop-up
        case CodeType::kQrCode:
            return 2;  // the error-correction level
        case CodeType::kMicroQr:
            return 3;
        case CodeType::kDataBar:  // the columns, for the coupon form only
            return variation1 == DataBarVariation::kCoupon ? 4 : 0;
        default:
            return -1;
    }
}

}  // namespace ludmark
