// The build and preview cycle: the temporary PDF, what a build restores, the
// preview refresh and Generate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/folders.h"
#include "platform/prompter.h"
#include "render/build_cycle.h"
#include "render/export.h"
#include "render/geometry.h"
#include "render/output_setup.h"
#include "render/pdf_writer.h"
#include "symbology/core/design_state.h"
#include "shell/text_buffer.h"
#include "tests/render/pdf_check.h"
#include "tests/support/fake_field.h"
#include "tests/support/render_fixture.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

struct FakeWindow : OutputWindow {
    bool visible = false;
    int applied = 0, closed = 0;
    std::vector<std::string> images;
    std::vector<bool> imageExisted;
    bool isVisible() const override { return visible; }
    void close() override {
        visible = false;
        ++closed;
    }
    void apply(const OutputLayout&) override {
        visible = true;
        ++applied;
    }
    void showImage(const std::string& path) override {
        images.push_back(path);
        imageExisted.push_back(fs::exists(path));
    }
};

class BuildCycle : public test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        setOutputWindow(&window_);
        test::designEan13Item("501234567890");
        ds.showDia = 0;
    }
    void TearDown() override {
        setOutputWindow(nullptr);
        RenderFixture::TearDown();
    }
    fs::path preview() const { return platform::supportFolder() / ".tlsyng.xpf"; }
    FakeWindow window_;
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
    const SymbolBoxes b = measureSymbolBoxes();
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
    EXPECT_EQ(test::decode(test::withMargin(check.image, 40), ZXing::BarcodeFormat::EAN13).text, "5012345678900");
}

TEST_F(BuildCycle, RefusedDataWritesAndShowsNothing) {
    platform::ScriptedPrompter p;
    platform::ScopedPrompter use(p);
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

class Generate : public BuildCycle {
protected:
    void SetUp() override {
        BuildCycle::SetUp();
        scoped_ = std::make_unique<platform::ScopedControls>(registry_);
        for (auto n : {255002u, 255001u, 255010u, 255011u, 255012u}) registry_.add(n, fields_[n]);
        fields_[255002].setText("501234567890");
        fields_[255010].setText("1");
        fields_[255011].setText("9");
        fields_[255012].setText("1");
        out_ = dataHome() / "out";
        fs::create_directories(out_);
        ds.fileDia = 3;
        copyText(ds.globFolS, out_.string());
        ds.tool = 2;
        ds.ill = 1115;
        ds.appID = 0;
        ds.title[0] = 0;
        copyText(ds.TeF, "EAN 13");
    }
    void TearDown() override {
        scoped_.reset();
        BuildCycle::TearDown();
    }
    platform::ControlRegistry registry_;
    std::unique_ptr<platform::ScopedControls> scoped_;
    std::map<unsigned, test::FakeField> fields_;
    fs::path out_;
};

TEST_F(Generate, DataPageBuildsPreviewsAndEmptiesTheSerialFields) {
    ds.background = 0;
    doOKButton();
    EXPECT_EQ(window_.applied, 1);
    EXPECT_EQ(fields_[255010].text(), "");
    EXPECT_EQ(fields_[255011].text(), "");
    EXPECT_EQ(fields_[255012].text(), "");
    EXPECT_EQ(fields_[255002].text(), "501234567890");
    EXPECT_EQ(ds.proMode, 0);
    ASSERT_NE(ds.labelParts[0], nullptr);
    EXPECT_STREQ(ds.title, "EAN 13-501234567890");
}

TEST_F(Generate, WithoutPreviewTheCodeIsExportedAtOnce) {
    ds.background = 0;
    ds.showDia = 1;
    doOKButton();
    EXPECT_EQ(window_.applied, 0);
    EXPECT_TRUE(fs::exists(preview()));  // left until the next preview
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out_)) names.push_back(e.path().filename().string());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].substr(names[0].size() - 4), ".PDF");
    EXPECT_EQ(test::slurpFile(out_ / names[0]).substr(0, 8), "%PDF-1.3");
}

TEST_F(Generate, SerialPageEmptiesTheCodeFieldAndStartsANewTextFile) {
    ds.background = 1;
    sameFile = 1;
    doOKButton();
    EXPECT_EQ(fields_[255002].text(), "");
    EXPECT_EQ(fields_[255010].text(), "1");
    EXPECT_EQ(sameFile, 0);
    EXPECT_EQ(ds.proMode, 1);
}

TEST_F(Generate, EanTextAboveAsksForTheHeader) {
    platform::ScriptedPrompter p;
    platform::ScopedPrompter use(p);
    ds.background = 0;
    ds.code = 0;
    ds.variation1 = 11;
    copyText(ds.chHeadCode, "OLD");
    p.answer("NEW");
    doOKButton();
    ASSERT_FALSE(p.shown().empty());
    EXPECT_EQ(p.shown()[0].kind, platform::ScriptedPrompter::Kind::Question);
    EXPECT_EQ(p.shown()[0].title, "Enter text for above?");
    EXPECT_EQ(p.shown()[0].text, "OLD");
}

TEST_F(Generate, EntryFieldEvents) {
    struct Actions : BuildActions {
        int imports = 0, coupons = 0, runs = 0;
        void GetImportFilename() override { ++imports; }
        void DataBarCouponDialog() override { ++coupons; }
        std::int32_t ProcessBarcodes() override {
            ++runs;
            return 0;
        }
    } actions;
    setBuildActions(&actions);
    EXPECT_TRUE(entryFieldClicked(255021));
    ds.code = 37;
    ds.variation1 = 7;
    EXPECT_TRUE(entryFieldClicked(255002));
    ds.variation1 = 1;
    EXPECT_FALSE(entryFieldClicked(255002));
    EXPECT_FALSE(entryFieldKey('a'));
    EXPECT_TRUE(entryFieldKey(13));
    setBuildActions(nullptr);
    EXPECT_EQ(actions.imports, 1);
    EXPECT_EQ(actions.coupons, 1);
    EXPECT_EQ(actions.runs, 1);
}

}  // namespace
}  // namespace ludmark
