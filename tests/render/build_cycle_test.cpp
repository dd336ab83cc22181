// The build and preview cycle: the temporary PDF, what a build restores and
// the preview refresh.
#include "render/build_cycle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "matrix/datamatrix.h"
#include "platform/controls.h"
#include "platform/folders.h"
#include "platform/prompter.h"
#include "render/export.h"
#include "render/geometry.h"
#include "render/output_setup.h"
#include "render/pdf_writer.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/render/pdf_check.h"
#include "tests/support/fake_window.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

class BuildCycle : public test::RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        useWindow_.emplace(test::servicesWith(&Services::outputWindow, &window_));
        test::designEan13Item("501234567890");
        ds.showDia = 0;
    }
    void TearDown() override {
        useWindow_.reset();
        RenderFixture::TearDown();
    }
    fs::path preview() const { return platform::supportFolder() / ".tlsyng.xpf"; }
    test::FakeWindow window_;
    std::optional<ScopedServices> useWindow_;
};

TEST_F(BuildCycle, PreviewBuildShowsThePdfThenRemovesIt) {
    ds.tool = 1;
    ds.ill = 2048;
    ds.BW = 3;
    ds.itRect[0] = 10;
    ds.itRect[1] = 20;
    fs::create_directories(platform::supportFolder());
    EXPECT_EQ(createBarcodeImage(preview().c_str(), 0, 2, 1115, 1), 0);
    EXPECT_EQ(window_.applied, 1);
    ASSERT_EQ(window_.images.size(), 1u);
    EXPECT_TRUE(window_.imageExisted[0]);
    EXPECT_FALSE(fs::exists(preview()));  // removed once shown
    EXPECT_EQ(ds.BW, 0);
    EXPECT_EQ(ds.tool, 1);
    EXPECT_EQ(ds.ill, 2048);
    const SymbolBoxes b = measureSymbolBoxes(designSymbol());
    EXPECT_EQ(ds.itRect[3], 20 + b.point.width());
    EXPECT_EQ(ds.itRect[2], 10 + b.point.height());
    EXPECT_STREQ(ds.chMainCode2, ds.chMainCode);
    EXPECT_STREQ(ds.chMainCode3, ds.chMainCode);
}

TEST_F(BuildCycle, WithoutPreviewTheTemporaryPdfStaysAndIsValid) {
    ds.showDia = 1;
    fs::create_directories(platform::supportFolder());
    EXPECT_EQ(createBarcodeImage(preview().c_str(), 0, 2, 1115, 1), 0);
    EXPECT_EQ(window_.applied, 0);
    ASSERT_TRUE(fs::exists(preview()));
    const std::string pdf = test::slurpFile(preview());
    EXPECT_EQ(pdf.substr(0, 8), "%PDF-1.3");
    EXPECT_TRUE(pdfFrameProblems(pdf).empty());
    const fs::path copy = dataHome() / "check" / "p.pdf";
    fs::create_directories(copy.parent_path());
    fs::copy_file(preview(), copy);
    const auto check = test::checkPdfFile(copy);
    EXPECT_EQ(check.qpdfStatus, 0) << check.qpdfOutput;
    EXPECT_EQ(check.renderErrors, "");
    EXPECT_EQ(test::decode(test::withMargin(check.image, 40), ZXing::BarcodeFormat::EAN13).text,
              "5012345678900");
}

TEST_F(BuildCycle, RefusedDataWritesAndShowsNothing) {
    platform::ScriptedPrompter p;
    ScopedServices use(test::servicesWith(&Services::prompter, &p));
    ds.chMainCode[0] = 0;
    ds.len1 = 0;
    ds.tool = 4;
    ds.ill = 95;
    ds.itRect[2] = ds.itRect[3] = 7;
    EXPECT_EQ(createBarcodeImage(preview().c_str(), 0, 2, 1115, 1), 1);
    EXPECT_FALSE(fs::exists(preview()));
    EXPECT_EQ(ds.tool, 4);
    EXPECT_EQ(ds.ill, 95);
    EXPECT_EQ(ds.itRect[3], 7);
    EXPECT_EQ(window_.applied, 0);
}

// The windows' road: a warning of the build (a Data Matrix size given up) is
// told once by the preview, whose file the writer builds the code into
// again, and once by the Export that builds it anew and writes it.
TEST_F(BuildCycle, AWarningIsToldOnceByThePreviewAndOnceByItsExport) {
    platform::ScriptedPrompter p;
    ScopedServices use(test::servicesWith(&Services::prompter, &p));
    const auto told = [&p] {
        int n = 0;
        for (const auto& shown : p.shown()) n += shown.text == kDataMatrixTooSmall ? 1 : 0;
        return n;
    };
    test::setBarDesign(CodeType::kDataMatrix, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    test::setAddOnData("10X10");
    copyText(ds.TeF, "DataMatrix");
    addNewCode();
    setItemData(0, 2);
    fs::create_directories(platform::supportFolder());
    EXPECT_EQ(createBarcodeImage(preview().c_str(), 0, 2, 1115, 1), 0);
    EXPECT_EQ(window_.images.size(), 1u);
    EXPECT_EQ(told(), 1);
    // Export: the design as its fields hold it, built again and written.
    getItemData(0);
    EXPECT_EQ(createBarcodeImage(nullptr, 0, 2, 1115, 0), 0);
    EXPECT_NE(test::writeDocument().find("%%EOF"), std::string::npos);
    EXPECT_EQ(told(), 2);
    EXPECT_EQ(p.shown().size(), 2u);
}

TEST_F(BuildCycle, BuildGoesOnWhenTheFileCannotBeMade) {
    const std::string path = (dataHome() / "no" / "such" / "folder" / "x.pdf").string();
    EXPECT_EQ(createBarcodeImage(path.c_str(), 0, 2, 1115, 1), 0);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(window_.applied, 1);  // the window still opens, without an image file
}

TEST_F(BuildCycle, RefreshOnlyWhileThePreviewIsUp) {
    window_.visible = false;
    doUpdate();
    EXPECT_TRUE(window_.images.empty());
    EXPECT_FALSE(fs::exists(preview()));

    window_.visible = true;
    // The field was retyped but not generated: the refresh shows the old code
    // with the new settings.
    const std::string generated = ds.chMainCode;
    ds.Siz = 150;
    doUpdate();
    ASSERT_EQ(window_.images.size(), 1u);
    EXPECT_EQ(window_.images[0], preview().string());
    EXPECT_EQ(std::string(ds.chMainCode), generated);
    EXPECT_FALSE(fs::exists(preview()));

    HideOutput();
    EXPECT_EQ(window_.closed, 1);
    HideOutput();
    EXPECT_EQ(window_.closed, 1);
}

// A value typed key by key passes through values the symbol cannot be built
// at (the "5" of "55" mm at 300 %): the preview keeps its last picture and no
// message takes the keys that follow; the finished value rebuilds it.  The
// same refusal set off by a menu, Generate or Export is told.
TEST_F(BuildCycle, AnUnfinishedTypedValueIsRefusedWithoutAMessage) {
    platform::ScriptedPrompter p;
    ScopedServices use(test::servicesWith(&Services::prompter, &p));
    window_.visible = true;
    const std::string generated = ds.chMainCode;
    ds.Siz = 300;
    ds.Hei = ds.cuHei = 5;
    setItemDataSelItems(2);
    doUpdateWhileTyping();
    EXPECT_TRUE(window_.images.empty());
    EXPECT_TRUE(p.shown().empty());
    EXPECT_EQ(std::string(ds.chMainCode), generated);

    ds.Hei = ds.cuHei = 55;
    setItemDataSelItems(2);
    doUpdateWhileTyping();
    EXPECT_EQ(window_.images.size(), 1u);
    EXPECT_TRUE(p.shown().empty());

    ds.Hei = ds.cuHei = 5;
    setItemDataSelItems(2);
    doUpdate();
    EXPECT_EQ(window_.images.size(), 1u);
    ASSERT_EQ(p.shown().size(), 1u);
    EXPECT_EQ(p.shown()[0].text.rfind("The bars have no height: at 300 %", 0), 0u) << p.shown()[0].text;
    EXPECT_EQ(std::string(ds.chMainCode), generated);
}

TEST_F(BuildCycle, SupportFolderHelpers) {
    char buf[1024];
    getappsupportfolderf(buf, "com.Tidewell-Group.ludmark");
    EXPECT_EQ(std::string(buf), (dataHome() / "com.Tidewell-Group.ludmark").string());
    EXPECT_FALSE(fs::exists(buf));  // creates nothing
    EXPECT_EQ(CreateDirectory(buf), 0);
    EXPECT_EQ(CreateDirectory(buf), 0);  // present is fine
    EXPECT_TRUE(fs::is_directory(buf));
    const std::string file = (dataHome() / "plain").string();
    std::ofstream(file) << "x";
    EXPECT_EQ(CreateDirectory((file + "/sub").c_str()), 1);
}

// A limit search ends within its bound of trials, and one that runs out
// finds no limit (the refusal then says its search stopped): a text size
// that builds only at a point is found with trials to spare, and not where
// the bound ends the search first.  An inner bound counts against the
// outer one; where none lives, trials are not counted against any.
TEST(LimitSearch, StopsAtItsTrialBoundAndFindsNone) {
    int calls = 0;
    const auto onlyOnePoint = [&](std::int32_t size) {
        ++calls;
        return size == 1;
    };
    {
        const LimitTrials trials;
        EXPECT_EQ(largestTextSizeBelow(200, onlyOnePoint), 1);
        EXPECT_FALSE(LimitTrials::spent());
        EXPECT_EQ(LimitTrials::taken(), calls);
    }
    for (const std::int64_t bound : {1, 5, 20}) {
        SCOPED_TRACE(bound);
        calls = 0;
        const LimitTrials trials(bound);
        EXPECT_EQ(largestTextSizeBelow(200, onlyOnePoint), 0);
        EXPECT_EQ(calls, bound);
        EXPECT_TRUE(LimitTrials::spent());
        EXPECT_EQ(LimitTrials::taken(), bound);
        // Every search after it finds none at once.
        calls = 0;
        EXPECT_EQ(largestTextSizeBelow(2, onlyOnePoint), 0);
        EXPECT_EQ(calls, 0);
    }
    {
        const LimitTrials outer(3);
        const LimitTrials inner(1000);
        calls = 0;
        EXPECT_EQ(largestTextSizeBelow(200, onlyOnePoint), 0);
        EXPECT_EQ(calls, 3);
    }
    EXPECT_FALSE(LimitTrials::spent());
    EXPECT_TRUE(LimitTrials::take());
}

}  // namespace
}  // namespace ludmark
