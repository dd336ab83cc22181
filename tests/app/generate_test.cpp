// Generate: the Generate button and Return in an entry field read the page
// into the design, make the label item and run the batch.
#include "app/generate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/folders.h"
#include "platform/prompter.h"
#include "render/build_cycle.h"
#include "render/export.h"
#include "render/render_state.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "tests/support/fake_field.h"
#include "tests/support/fake_window.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"
#include "tests/support/verify_fixture.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

class Generate : public test::RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        services_.emplace(test::servicesWith([this](Services& s) {
            s.outputWindow = &window_;
            s.controls = &registry_;
        }));
        test::designEan13Item("501234567890");
        ds.showDia = 0;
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
        services_.reset();
        RenderFixture::TearDown();
    }
    fs::path preview() const { return platform::supportFolder() / ".tlsyng.xpf"; }
    test::FakeWindow window_;
    platform::ControlRegistry registry_;
    std::map<unsigned, test::FakeField> fields_;
    std::optional<ScopedServices> services_;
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
    rs.sameFile = 1;
    doOKButton();
    EXPECT_EQ(fields_[255002].text(), "");
    EXPECT_EQ(fields_[255010].text(), "1");
    EXPECT_EQ(rs.sameFile, 0);
    EXPECT_EQ(ds.proMode, 1);
}

TEST_F(Generate, EanTextAboveAsksForTheHeader) {
    platform::ScriptedPrompter p;
    ScopedServices use(test::servicesWith(&Services::prompter, &p));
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
    std::optional<ScopedServices> use(test::servicesWith(&Services::buildActions, &actions));
    EXPECT_TRUE(entryFieldClicked(255021));
    ds.code = 37;
    ds.variation1 = 7;
    EXPECT_TRUE(entryFieldClicked(255002));
    ds.variation1 = 1;
    EXPECT_FALSE(entryFieldClicked(255002));
    EXPECT_FALSE(entryFieldKey('a'));
    EXPECT_TRUE(entryFieldKey(13));
    use.reset();
    EXPECT_EQ(actions.imports, 1);
    EXPECT_EQ(actions.coupons, 1);
    EXPECT_EQ(actions.runs, 1);
}

}  // namespace
}  // namespace ludmark
