// The option text of the types that read one as a choice: every choice is
// taken, anything else is refused with the choices named.
#include "dispatch/option_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "symbology/core/code_types.h"

namespace ludmark {
namespace {

// Runs a table of types through both entry points: an accepted text must get an empty string,
// meaning no refusal, from optionTextRefusal and addOnRefusal alike, while a refused text is put
// to addOnRefusal alone. The checks after the table cover texts that are not read as a choice and
// the shortening of a long quoted text.
TEST(OptionText, EveryChoiceIsTakenAndAnythingElseRefusedWithTheChoices) {
    using C = CodeType;
    struct Row {
        int line;
        std::int32_t code, variation;
        std::vector<std::string> taken, refused;
        std::string choices;  // a part of the refusal
    };
    // Refused texts sit close to accepted ones to pin the edges: L40 passes but M41 and M0 do not,
    // M5 passes but M05 does not, and M passes but m does not. The blank in " 8" is deliberate, as
    // the stacked DataBar still takes it.
    const std::vector<Row> rows = {
        {__LINE__,
         C::kCode39,
         0,
         {"2", "2.0", "2.2", "2.5", "3", "3.0"},
         {"xyz", "2.7", "12", "25", "3.5"},
         "the wide-to-narrow ratio 2, 2.2, 2.5 or 3"},
        {__LINE__,
         C::kSickPharmacode,
         0,
         {"1", "8", "15"},
         {"0", "16", "junk", "8 bars"},
         "a whole number from 1 to 15"},
        {__LINE__,
         C::kTelepen,
         0,
         {"2", "4", "5", "6", "7"},
         {"junk", "1", "3", "55", "A"},
         "the mode 2 (numeric A), 4 or 5 (numeric B)"},
        {__LINE__,
         C::kDataMatrix,
         0,
         {"10X10", "12 x 12", "144X144", "16x48", "Auto", "8X18"},
         {"junk", "11X11", "30X30", "10X"},
         "10X10 to 26X26 (even)"},
        {__LINE__,
         C::kQrCode,
         0,
         {"L", "M", "Q", "H", "M5", "H10", "M12", "L40"},
         {"zz", "m", "X3", "M0", "M41", "M05", "M1x"},
         "level L, M, Q or H"},
        {__LINE__,
         C::kDataBar,
         DataBarVariation::kExpandedStacked,
         {"2", "4", "22", " 8"},
         {"3", "24", "0", "x"},
         "an even number from 2 to 22"},
        {__LINE__, C::kDataBar, DataBarVariation::kCoupon, {"8", "10", "12"}, {"y"}, "the DataBar coupon"},
    };
    // EXPECT checks do not stop the test, so every row runs; the traces give a failure its row's
    // source line and text.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const std::string& t : r.taken) {
            SCOPED_TRACE(t);
            EXPECT_EQ(optionTextRefusal(r.code, r.variation, t), "");
            EXPECT_EQ(addOnRefusal(r.code, r.variation, t), "");
        }
        // rfind with position 0 can match only at the start, so the refusal must open with the
        // quoted text, such as "2.7" for Code 39; the choices may stand anywhere in it.
        for (const std::string& t : r.refused) {
            SCOPED_TRACE(t);
            const std::string told = addOnRefusal(r.code, r.variation, t);
            EXPECT_EQ(told.rfind("\"" + t + "\" is no option of ", 0), 0u) << told;
            EXPECT_NE(told.find(r.choices), std::string::npos) << told;
        }
    }
    // Free texts and add-on digits stay the business of their types.
    EXPECT_EQ(optionTextRefusal(C::kPlusCode, 0, "any header"), "");
    // The variation decides too, not the code alone: kDataBar refuses "x" when expanded stacked,
    // yet leaves this text alone here.
    EXPECT_EQ(optionTextRefusal(C::kDataBar, DataBarVariation::kOmnidirectional, "(10)ABC"), "");
    // A long text is named by its start.
    EXPECT_EQ(optionTextRefusal(C::kTelepen, 0, std::string(100, 'j'))
                  .rfind("\"" + std::string(24, 'j') + "...\"", 0),
              0u);
}

}  // namespace
}  // namespace ludmark
