/*
 * Runs the removal of the preview file inside the data folder of the design fixture: it must
 * delete that one file, leave its neighbours, make the support folder when it is absent, and
 * accept that there is nothing to delete.
 */
#include "shell/preview_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/folders.h"
#include "tests/support/design_fixture.h"

namespace ludmark {
namespace {

class PreviewFiles : public test::DesignFixture {};

TEST_F(PreviewFiles, RemoveTempFileDeletesThePreviewFile) {
    const auto folder = dataHome() / "com.Tidewell-Group.ludmark";
    std::filesystem::create_directories(folder);
    const auto file = folder / ".tlsyng.xpf";
    std::ofstream(file) << "preview";
    const auto other = folder / "Default";
    std::ofstream(other) << "settings";
    // Stops the test if the paths differ, since the checks below would then watch the wrong file.
    ASSERT_EQ(tempPreviewFile(), file);
    RemoveTempFile();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(other));  // nothing else goes
}

TEST_F(PreviewFiles, RemoveTempFileMakesTheSupportFolderAndToleratesNoFile) {
    const auto folder = dataHome() / "com.Tidewell-Group.ludmark";
    ASSERT_FALSE(std::filesystem::exists(folder));
    RemoveTempFile();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    RemoveTempFile();  // again, with nothing to delete
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
}  // namespace ludmark
