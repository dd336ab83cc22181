// The add-on of an EAN, UPC or book number at the sizes a user may ask for:
// every accepted size builds a symbol that zxing-cpp reads whole, main
// symbol and add-on along one line, or is refused naming the height it
// lacks.  From about 240 % an ISSN's add-on once stood wholly under its main
// bars (its digits grow with the size while the height stays): the main
// symbol read, the add-on never did, and nothing was refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/make_handler.h"
#include "platform/prompter.h"
#include "tests/render/pdf_check.h"
#include "tests/support/barcode_image.h"
#include "tests/support/raster_scan.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

class AddOnSize : public RenderFixture {
   protected:
    // One make event as the command line sends it: the PDF written, or
    // nothing (lastMessage_ then says why).
    std::optional<std::string> make(const std::string& name, const std::string& data, int size,
                                    const std::string& height = "", const std::string& bwr = "") {
        ResetBarcodeDefaults();
        RunReport report;
        report.writePreview = false;
        MakeRecord record{{"type", name},
                          {"pnam", data},
                          {"Psiz", std::to_string(size)},
                          {"bSav", "pdf"},
                          {"bTat", out_.string()}};
        if (!height.empty()) record.push_back({"bHEI", height});
        if (!bwr.empty()) record.push_back({"bBwr", bwr});
        const std::size_t shownBefore = prompter_.shown().size();
        handleMakeEvent(MakeEvent{{record}}, &report);
        lastMessage_.clear();
        for (std::size_t i = shownBefore; i < prompter_.shown().size(); ++i)
            lastMessage_ += prompter_.shown()[i].text;
        if (report.refused != 0) {
            EXPECT_TRUE(report.written.empty());
            EXPECT_FALSE(lastMessage_.empty());
            return std::nullopt;
        }
        EXPECT_EQ(report.written.size(), 1u);
        if (report.written.size() != 1) return std::nullopt;
        std::string doc = slurpFile(report.written[0]);
        fs::remove(report.written[0]);
        return doc;
    }

    // What zxing-cpp reads of the page: only a main symbol read together
    // with its add-on counts ("<main> <add-on>").
    static std::string readWhole(const std::string& pdf) {
        std::string errors;
        // About 2400 pixels across the page, as the size sweep reads.
        double pageWidth = 0.0;
        if (const auto at = pdf.find("/MediaBox [0 0 "); at != std::string::npos)
            pageWidth = std::strtod(pdf.c_str() + at + 15, nullptr);
        if (pageWidth <= 0.0) return {};
        const int dpi = std::clamp(static_cast<int>(2400.0 * 72.0 / pageWidth), 30, 6000);
        const GrayImage img = rasterizePdf(pdf, dpi, errors);
        EXPECT_EQ(errors, "");
        DecodeOptions o;
        o.eanAddOnRequired = true;
        return decode(withMargin(img, 60),
                      ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::UPCA | ZXing::BarcodeFormat::UPCE,
                      o)
            .text;
    }

    void SetUp() override {
        RenderFixture::SetUp();
        out_ = dataHome() / "addon";
        fs::create_directories(out_);
    }

    platform::ScriptedPrompter prompter_;
    ScopedServices usePrompter_{servicesWith(&Services::prompter, &prompter_)};
    fs::path out_;
    std::string lastMessage_;
};

TEST_F(AddOnSize, EveryAcceptedSizeReadsWithItsAddOn) {
    struct Row {
        const char* name;
        const char* data;
        const char* main;  // as zxing-cpp reads it
    };
    const Row rows[] = {
        {"EAN 13", "501234567890", "5012345678900"},  {"UPC A", "01234567890", "012345678905"},
        {"UPC E", "01200000345", "01234505"},         {"ISBN-13", "9780306406157", "9780306406157"},
        {"ISBN -OCRA", "030640615", "9780306406157"}, {"ISSN -OCRA", "107962303", "9771079623032"},
        {"ISSN -OCRB", "107962303", "9771079623032"}, {"ISSN Text Below Addon", "107962303", "9771079623032"},
    };
    int read = 0, refused = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (const char* addOn : {"12", "12345"}) {
            SCOPED_TRACE(addOn);
            for (const int size : {30, 100, 230, 284, 300}) {
                SCOPED_TRACE(size);
                const auto doc = make(r.name, std::string(r.data) + "|" + addOn, size);
                if (!doc) {
                    EXPECT_TRUE(lastMessage_.starts_with("The add-on cannot be read: at " +
                                                         std::to_string(size) + " % ") ||
                                lastMessage_.starts_with("The bars have no height"))
                        << lastMessage_;
                    ++refused;
                    continue;
                }
                EXPECT_EQ(readWhole(*doc), std::string(r.main) + " " + addOn);
                ++read;
            }
        }
    }
    EXPECT_GT(read, 50);
    EXPECT_GT(refused, 0);
}

TEST_F(AddOnSize, TheRefusalNamesTheHeightThatHoldsTheAddOn) {
    EXPECT_FALSE(make("ISSN -OCRA", "107962303|00", 284).has_value());
    EXPECT_EQ(
        lastMessage_,
        "The add-on cannot be read: at 284 % its digits leave its bars 0 mm beside the main bars, and "
        "a reader needs 0.86 mm (the narrowest bar) to cross both. Raise the height to at least 32.47 mm "
        "(a negative height counts the bars alone) or lower the size to at most 229 %.");
    EXPECT_TRUE(fs::is_empty(out_));
    // The start height is 26.26 mm: 32.47 mm holds the add-on, 32.46 does
    // not; nor does 230 % at the start height, where 229 % does.
    EXPECT_FALSE(make("ISSN -OCRA", "107962303|00", 284, "32.46").has_value());
    const auto raised = make("ISSN -OCRA", "107962303|00", 284, "32.47");
    ASSERT_TRUE(raised.has_value()) << lastMessage_;
    EXPECT_EQ(readWhole(*raised), "9771079623032 00");
    EXPECT_FALSE(make("ISSN -OCRA", "107962303|00", 230).has_value());
    const auto lowered = make("ISSN -OCRA", "107962303|00", 229);
    ASSERT_TRUE(lowered.has_value()) << lastMessage_;
    EXPECT_EQ(readWhole(*lowered), "9771079623032 00");
    // Bars alone: the height given is the main bars', the add-on's less its
    // digits, and the height named is the bars' own.
    EXPECT_FALSE(make("EAN 13", "501234567890|12345", 300, "-10").has_value());
    EXPECT_EQ(lastMessage_,
              "The add-on cannot be read: at 300 % its digits leave its bars 0 mm beside the main bars, and "
              "a reader needs 0.91 mm (the narrowest bar) to cross both. Raise the bars' own height to at "
              "least 11.49 mm (a negative height) or lower the size to at most 269 %.");
    EXPECT_FALSE(make("EAN 13", "501234567890|12345", 300, "-11.48").has_value());
    const auto alone = make("EAN 13", "501234567890|12345", 300, "-11.49");
    ASSERT_TRUE(alone.has_value()) << lastMessage_;
    EXPECT_EQ(readWhole(*alone), "5012345678900 12345");
}

}  // namespace
}  // namespace ludmark::test
