// A document declares in its header the custom colours it paints, and only
// those: a name without a plate of its own ("All", "None", an empty name),
// which the prologs paint in its process values, is declared by none, so a
// separating RIP makes no empty plate for it.  Exported by the command line
// in every PostScript export word.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/files.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

// The names of the header's %%DocumentCustomColors and %%CMYKCustomColor
// lines; the second set gathers the latter.
struct Declared {
    std::set<std::string> document, cmyk;
};

Declared declaredColours(const std::string& doc) {
    Declared d;
    static const std::regex document(R"(%%DocumentCustomColors: \(([^)\r]*)\))");
    static const std::regex cmyk(R"(%%CMYKCustomColor: [^(\r]*\(([^)\r]*)\))");
    for (auto it = std::sregex_iterator(doc.begin(), doc.end(), document); it != std::sregex_iterator(); ++it)
        d.document.insert((*it)[1]);
    for (auto it = std::sregex_iterator(doc.begin(), doc.end(), cmyk); it != std::sregex_iterator(); ++it)
        d.cmyk.insert((*it)[1]);
    return d;
}

// The names the drawing paints as plates of their own: "c m y k (name) tint
// x" and "... X" with a name the prologs separate (not empty, "All" or
// "None").
std::set<std::string> paintedPlates(const std::string& doc) {
    std::set<std::string> names;
    static const std::regex op(R"(\(([^)\r]*)\) \S+ [xX]\r)");
    for (auto it = std::sregex_iterator(doc.begin(), doc.end(), op); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        if (!name.empty() && name != "All" && name != "None") names.insert(name);
    }
    return names;
}

TEST(CustomColourHeader, DeclaresOnlyTheCustomColoursPainted) {
    const fs::path root = fs::temp_directory_path() / ("ludmark-custom-colour-" + std::to_string(::getpid()));
    struct Row {
        const char* colour;
        bool plate;  // a plate of its own
    };
    const Row rows[] = {
        {"All:0 100 100 0", false},
        {"None:0 100 100 0", false},
        {":0 100 100 0", false},
        {"Gold Ink:0 100 100 0", true},
        // Only the whole name is one without a plate.
        {"Allround:0 100 100 0", true},
    };
    int run = 0;
    bool anyDeclared = false;
    for (const Row& r : rows)
        for (const char* save : {"eps", "eps1.1", "eps3", "eps5", "eps88", "epsPC", "eps88PC", "ps", "pjl"}) {
            SCOPED_TRACE(std::string(r.colour) + " --save " + save);
            const fs::path folder = root / std::to_string(++run);
            fs::create_directories(folder);
            const CliRun made =
                runLudmark(folder, {"make", "--reset", "--type", "EAN 13", "--data", "501234567890",
                                    "--colour", r.colour, "--save", save, "--folder", folder.string()});
            ASSERT_EQ(made.status, 0) << made.err;
            const std::string doc = slurpFile(made.out.substr(0, made.out.find('\n')));
            ASSERT_FALSE(doc.empty());
            const Declared declared = declaredColours(doc);
            const std::set<std::string> painted = paintedPlates(doc);
            EXPECT_EQ(declared.document, painted);
            EXPECT_EQ(declared.cmyk, painted);
            if (!r.plate) {
                EXPECT_TRUE(declared.document.empty());
            }
            anyDeclared = anyDeclared || !declared.document.empty();
        }
    // The dialects with custom colours declare the named ones.
    EXPECT_TRUE(anyDeclared);
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
}  // namespace ludmark::test
