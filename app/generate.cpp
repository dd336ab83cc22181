/*
 * Turns the texts of the entry fields into a built barcode. The Return key and an accepted coupon
 * both end in doOKButton, which blanks some fields according to ds.background, has getTextData
 * load the rest into the shared design state, then adds the code and runs ProcessBarcodes.
 * ds.background selects the source of the data, so it must be set before either function runs.
 */
#include "app/generate.h"

#include <cstring>
#include <memory>

#include "platform/prompter.h"
#include "production/answer_sheet.h"
#include "production/coupon_form.h"
#include "render/build_cycle.h"
#include "render/export.h"
#include "render/render_state.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"

namespace ludmark {

namespace {

// The fields read by Generate hold at most this many bytes each.
constexpr std::int32_t kFieldMax = 2540;

}  // namespace

void getTextData() {
    // One byte more than a field may give, for the NUL.
    auto code = std::make_unique<char[]>(kFieldMax + 1);
    auto addOn = std::make_unique<char[]>(kFieldMax + 1);
    code[0] = addOn[0] = 0;
    GetWindowText(255002, code.get(), kFieldMax);
    GetWindowText(255001, addOn.get(), kFieldMax);
    Gettw(code.get(), static_cast<std::int64_t>(std::strlen(code.get())), addOn.get(),
          static_cast<std::int64_t>(std::strlen(addOn.get())));
    BuildActions& actions = buildActions();
    switch (ds.background) {
        case 0:
            ds.serPos[0] = 0;
            ds.proMode = 0;
            break;
        case 1: {
            actions.GetAnyField(255016, ds.chPrefix, sizeof ds.chPrefix);
            actions.GetAnyField(255017, ds.chSuffix, sizeof ds.chSuffix);
            // GetSerialText is also handed ds.serPos as its last argument, so the start text goes
            // in as a copy that writes to ds.serPos cannot disturb.
            char start[kTextSize];
            std::memcpy(start, ds.serPos, sizeof start);
            ds.len1 = actions.GetSerialText(start, ds.serEnd, ds.incAmount, ds.serPos);
            ds.proMode = 1;
            break;
        }
        case 2:
            ds.proMode = 2;
            ds.len1 = actions.GetImportText(ds.serPos);
            break;
        case 5:
            ds.serPos[0] = 0;
            ds.proMode = 3;
            break;
        // Other values leave ds.serPos, ds.proMode and ds.len1 as they were.
        default:
            break;
    }
}

std::int32_t doOKButton() {
    if (ds.background == 0) {
        if (ds.code == CodeType::kEan13 && ds.variation1 == Ean13Variation::kTextAbove) {
            LibAnswerS("Enter text for above?", ds.chHeadCode, "", "", 1000, 0);
            ds.len3 = static_cast<std::int64_t>(std::strlen(ds.chHeadCode));
        }
        TESetText("", 0, 255010);
        TESetText("", 0, 255011);
        TESetText("", 0, 255012);
    }
    // This must come before getTextData, which reads the same field as the code text.
    if (ds.background == 1) TESetText("", 0, 255002);
    if (ds.background != 0) rs.sameFile = 0;
    getTextData();
    // The length getTextData left is carried across addNewCode, so ds.len1 and ds.len11 both hold
    // it when ProcessBarcodes runs, whatever addNewCode does to them.
    const std::int64_t keep = ds.len1;
    addNewCode();
    ds.len11 = keep;
    ds.len1 = keep;
    setItemDataSelItems(2);
    buildActions().ProcessBarcodes();
    return 0;
}

bool entryFieldClicked(std::int32_t item) {
    if (item == 255021) {
        buildActions().GetImportFilename();
        return true;
    }
    if (item == 255002 && ds.code == CodeType::kDataBar && ds.variation1 == DataBarVariation::kCoupon) {
        buildActions().DataBarCouponDialog();
        return true;
    }
    return false;
}

bool entryFieldKey(int key) {
    if (key != 13) return false;
    doOKButton();
    return true;
}

bool CreateCodeButton() {
    const CouponCreation c = couponCreate(readCouponFields());
    // Notices are shown for accepted coupons too; a refused one returns before the type or the
    // fields change.
    for (const CouponNotice& n : c.notices) platform::prompter().showMessage(n.title, n.text);
    if (!c.accepted) return false;
    makeCouponTypeChange();  // a coupon type chosen from a menu takes effect now
    // The coupon goes through the ordinary fields because getTextData reads its input from there:
    // data as the code text, segments as the add-on.
    TESetText(c.data.c_str(), static_cast<std::int64_t>(c.data.size()), 255002);
    TESetText(c.segments.c_str(), static_cast<std::int64_t>(c.segments.size()), 255001);
    doOKButton();
    return true;
}

}  // namespace ludmark
