// The windows will run under the user's locale, and German writes "10,5".
// Every number the exports write (sizes, coordinates, colours, the options
// comment) must come out as in the C locale: the files are byte for byte the
// same.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/make_handler.h"
#include "production/make_event.h"
#include "tests/support/files.h"
#include "tests/support/render_fixture.h"
#include "tests/support/scoped_locale.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

class ExportUnderTheUsersLocale : public test::RenderFixture {
   protected:
    // Makes every code of the table in every kind into folder; file name -> bytes.
    std::map<std::string, std::string> exportAll(const fs::path& folder) {
        struct Code {
            const char* type;
            const char* data;
            const char* options;
        };
        // Fractions everywhere a number is written: magnification, height,
        // bar-width reduction, colour, line and text sizes, a font's outlines.
        const Code codes[] = {
            {"EAN 13", "501234567890|12", "box,Line=0.75,Baseline=1.5"},
            {"Code 128", "Locale 10,5 / 10.5", "Font=Helvetica,FSize=11,ExMarg=3"},
            {"QRCode", "https://example.com/10.5", "Inset=2"},
            {"DataMatrix", "10.5 mm", "def"},
            {"DataBar 14 Stacked", "0501234567890", "def"},
        };
        const char* const kinds[] = {"eps", "eps1.1", "ps", "pjl", "pdf", "textfile"};
        std::map<std::string, std::string> files;  // kind/code/name -> bytes
        for (const char* kind : kinds) {
            for (const Code& c : codes) {
                // A folder each: kinds share extensions, and names may repeat.
                const fs::path into = folder / kind / c.type;
                fs::create_directories(into);
                RunReport report;
                handleMakeEvent(MakeEvent{{{{"type", c.type},
                                            {"pnam", c.data},
                                            {"Psiz", "97.5"},
                                            {"bHEI", "21.37"},
                                            {"bBwr", "-13"},
                                            {"COLR", "12 34 56 7"},
                                            {"bOpt", c.options},
                                            {"bSav", kind},
                                            {"bTat", into.string()}}}},
                                &report);
                EXPECT_EQ(report.written.size(), 1u) << c.type << " " << kind;
                for (const auto& e : fs::directory_iterator(into))
                    files[fs::relative(e.path(), folder).string()] = test::slurpFile(e.path());
            }
        }
        return files;
    }
};

TEST_F(ExportUnderTheUsersLocale, FilesAreTheBytesOfTheCLocale) {
    const auto plain = exportAll(dataHome() / "C");
    ASSERT_EQ(plain.size(), 30u);
    std::map<std::string, std::string> comma;
    {
        test::ScopedLocale german(test::kCommaLocale);
        if (!german.ok())
            GTEST_SKIP() << test::kCommaLocale << " is not installed (scripts/setup.sh makes it)";
        ASSERT_EQ(std::to_string(10.5).substr(0, 4), "10,5");  // the locale is in force
        comma = exportAll(dataHome() / "de");
    }
    ASSERT_EQ(comma.size(), plain.size());
    for (const auto& [name, bytes] : plain) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(comma.count(name));
        EXPECT_TRUE(comma.at(name) == bytes) << "the file differs under " << test::kCommaLocale;
    }
}

}  // namespace
}  // namespace ludmark
