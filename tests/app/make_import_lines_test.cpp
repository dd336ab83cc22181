// `ludmark make --import` run as a program over record files written here: a
// line is one record whatever its field count, in every layout; a run whose
// files cannot be made says so once; the progress counts the records the
// file holds; a refusal of the design is told once and ends the run; each
// record is made as a run of it alone makes it.  The codes are read back
// (Ghostscript, then zxing-cpp).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/files.h"
#include "tests/support/render_fixture.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

// What a run printed, stderr taken apart.
struct ImportRun {
    int status = -1;
    std::vector<std::string> paths;     // stdout, one path a line
    std::vector<std::string> progress;  // the progress lines
    std::vector<std::string> messages;  // every other line
    std::string err;
};

class MakeImport : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "ludmark-import-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        fs::create_directories(dir_ / "out");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << bytes;
    }

    ImportRun make(std::vector<std::string> args) {
        args.insert(args.begin(), {"make", "--reset"});
        const test::CliRun run = test::runLudmark(dir_, args);
        ImportRun r;
        r.status = run.status;
        r.err = run.err;
        std::istringstream out(run.out);
        for (std::string line; std::getline(out, line);) r.paths.push_back(line);
        std::istringstream err(run.err);
        for (std::string line; std::getline(err, line);) {
            // Every line on stderr is one message, progress too.
            EXPECT_TRUE(line.starts_with("Alert: ")) << line;
            (line.starts_with("Alert: Importing codes: ") ? r.progress : r.messages).push_back(line);
        }
        return r;
    }

    std::string decoded(const std::string& path) {
        const test::RenderResult read = test::renderAndDecode(test::slurpFile(dir_ / path), "import");
        EXPECT_TRUE(read.rendered) << read.stderrText;
        return read.decoded;
    }

    fs::path dir_;
};

// n fields "L<line>F<field>" joined by sep; with quotes, field 2 holds a
// separator inside its quotes.
std::string recordLine(int line, int n, char sep, bool quotes) {
    std::string text;
    for (int i = 1; i <= n; ++i) {
        if (i > 1) text += sep;
        const std::string field = "L" + std::to_string(line) + "F" + std::to_string(i);
        text += i == 2 && quotes ? "\"" + field + sep + "x\"" : field;
    }
    return text;
}

// Two lines of 1, 19, 20, 25 or 300 fields, with each line end and a last
// line without one: two codes, from field 1 of each line, and past 19 fields
// one message naming the first such line and what was left out.
TEST_F(MakeImport, ALineOfAnyFieldCountIsOneRecordInEveryLayout) {
    struct Row {
        int line;
        const char* layout;
        char sep;
        bool quotes;  // the layout reads quoted fields
        int fields;
        const char* end;
        const char* message;  // "" for none
    } rows[] = {
        {__LINE__, "commas", ',', false, 1, "\r\n", ""},
        {__LINE__, "commas", ',', false, 19, "\n", ""},
        {__LINE__, "commas", ',', false, 20, "\r",
         "The line holds 20 fields; a record takes fields 1 to 19, so field 20 was left out (and the fields "
         "past 19 of 1 more line)."},
        {__LINE__, "commas", ',', false, 25, "\r\n",
         "The line holds 25 fields; a record takes fields 1 to 19, so fields 20 to 25 were left out (and the "
         "fields past 19 of 1 more line)."},
        {__LINE__, "basic", ',', false, 300, "\n",
         "The line holds 300 fields; a record takes fields 1 to 19, so fields 20 to 300 were left out (and "
         "the fields past 19 of 1 more line)."},
        {__LINE__, "basic", ',', false, 19, "\r", ""},
        {__LINE__, "quoted", ',', true, 19, "\r\n", ""},
        {__LINE__, "quoted", ',', true, 20, "\n",
         "The line holds 20 fields; a record takes fields 1 to 19, so field 20 was left out (and the fields "
         "past 19 of 1 more line)."},
        {__LINE__, "quoted", ',', true, 25, "\r",
         "The line holds 25 fields; a record takes fields 1 to 19, so fields 20 to 25 were left out (and the "
         "fields past 19 of 1 more line)."},
        {__LINE__, "tabs", '\t', true, 1, "\n", ""},
        {__LINE__, "tabs", '\t', true, 25, "\r\n",
         "The line holds 25 fields; a record takes fields 1 to 19, so fields 20 to 25 were left out (and the "
         "fields past 19 of 1 more line)."},
        {__LINE__, "merge", ';', true, 19, "\r", ""},
        {__LINE__, "merge", ';', true, 300, "\r\n",
         "The line holds 300 fields; a record takes fields 1 to 19, so fields 20 to 300 were left out (and "
         "the fields past 19 of 1 more line)."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        fs::remove_all(dir_ / "out");
        fs::create_directories(dir_ / "out");
        write("in.txt",
              recordLine(1, r.fields, r.sep, r.quotes) + r.end + recordLine(2, r.fields, r.sep, r.quotes));
        const ImportRun run =
            make({"--type", "Code 128", "--import", std::string(r.layout) + ",in.txt,0,1,1,0,999",
                  "--template", "<<1>>", "--save", "eps", "--folder", "out"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.paths, (std::vector<std::string>{"out/Code-128-L1F1.EPS", "out/Code-128-L2F1.EPS"}));
        const std::vector<std::string> expected =
            *r.message ? std::vector<std::string>{"Alert: in.txt line 1: " + std::string(r.message)}
                       : std::vector<std::string>{};
        EXPECT_EQ(run.messages, expected) << run.err;
        if (r.fields > 19 && run.paths.size() == 2) {
            EXPECT_EQ(decoded(run.paths[0]), "L1F1");
            EXPECT_EQ(decoded(run.paths[1]), "L2F1");
        }
    }
}

// The template takes any of the 19 fields of a long line, once per line; a
// field past them is refused before a record is read, since no record ever
// holds it.
TEST_F(MakeImport, TheTemplateTakesFieldsOfTheLineAndNoneBeyondNineteen) {
    write("in.csv", recordLine(1, 25, ',', false) + "\n");
    struct Row {
        int line;
        const char* templ;
        int status;
        std::vector<std::string> paths;
        std::vector<std::string> messages;
    } rows[] = {
        {__LINE__,
         "<<19>>",
         0,
         {"out/Code-128-L1F19.EPS"},
         {"Alert: in.csv line 1: The line holds 25 fields; a "
          "record takes fields 1 to 19, so fields 20 to 25 were "
          "left out."}},
        {__LINE__,
         "<<20>>",
         1,
         {},
         {"Alert: The template refers to field 20, but a record holds fields 1 to 19."}},
        {__LINE__,
         "<<1>>-<<25>>",
         1,
         {},
         {"Alert: The template refers to field 25, but a record holds fields 1 "
          "to 19."}},
        {__LINE__,
         "20",
         1,
         {},
         {"Alert: The template refers to field 20, but a record holds fields 1 to 19."}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const ImportRun run = make({"--type", "Code 128", "--import", "commas,in.csv,0,1,1,0,999",
                                    "--template", r.templ, "--save", "eps", "--folder", "out"});
        EXPECT_EQ(run.status, r.status) << run.err;
        EXPECT_EQ(run.paths, r.paths);
        EXPECT_EQ(run.messages, r.messages) << run.err;
    }
    EXPECT_EQ(decoded("out/Code-128-L1F19.EPS"), "L1F19");
}

// A field count of exactly 19 loses nothing, and empty fields past the 19th
// (a spreadsheet's empty columns) are no loss either: no message.
TEST_F(MakeImport, EmptyColumnsPastTheNineteenthAreNoLoss) {
    write("in.csv", recordLine(1, 19, ',', false) + ",,,\r\n" + recordLine(2, 19, ',', false) + ",\r\n");
    const ImportRun run = make({"--type", "Code 128", "--import", "quoted,in.csv,0,1,1,0,999", "--template",
                                "<<19>>", "--save", "eps", "--folder", "out"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.paths, (std::vector<std::string>{"out/Code-128-L1F19.EPS", "out/Code-128-L2F19.EPS"}));
    EXPECT_TRUE(run.messages.empty()) << run.err;
}

// Files that cannot be made are told once, the first with its reason and
// how many codes were not written, after the files that were; on one thread
// and on the writer threads alike.  Folders stand where three of the files
// would go.
TEST_F(MakeImport, FilesThatCannotBeMadeAreToldOnceWithTheirCount) {
    std::string records;
    for (int i = 1; i <= 300; ++i) records += "CODE" + std::to_string(i) + "\n";
    write("in.csv", records);
    for (const char* writers : {"0", "3"}) {
        SCOPED_TRACE(writers);
        fs::remove_all(dir_ / "out");
        for (const char* taken : {"CODE2.EPS", "CODE5.EPS", "CODE300.EPS"})
            fs::create_directories(dir_ / "out" / taken);
        ::setenv("LUDMARK_EXPORT_WRITERS", writers, 1);
        const ImportRun run = make({"--type", "Code 128", "--import", "commas,in.csv,0,1,1,1,999",
                                    "--template", "<<1>>", "--save", "eps", "--folder", "out"});
        ::unsetenv("LUDMARK_EXPORT_WRITERS");
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(run.paths.size(), 297u);
        EXPECT_EQ(run.messages, (std::vector<std::string>{"Alert: Error creating file: out/CODE2.EPS (Is a "
                                                          "directory); 3 codes were not written."}))
            << run.err;
        ASSERT_FALSE(run.messages.empty());
        EXPECT_TRUE(run.err.ends_with(run.messages.back() + "\n")) << run.err;
    }
}

// After a run that refused a record, its count of codes made counts the
// files written, and says how many were not: on one thread and on the
// writer threads alike.  Folders stand where some files would go; the last
// record holds a character Code 128 cannot carry.
TEST_F(MakeImport, TheCountOfCodesMadeCountsTheFilesWritten) {
    write("sum.csv", "SUM-C1\nSUM-C2\nSUM-C3\nSUM-\xF0\x9F\x98\x80\n");
    const std::string refused =
        "Alert: sum.csv line 4: Code 128 cannot encode the character \"\xF0\x9F\x98\x80\" at place 5: it "
        "carries the characters of ISO 8859-1 only.";
    struct Row {
        int line;
        std::vector<std::string> taken;  // names a folder stands at
        int status;
        std::vector<std::string> paths;
        std::vector<std::string> messages;
    } rows[] = {
        {__LINE__,
         {},
         1,
         {"out/Code-128-SUM-C1.EPS", "out/Code-128-SUM-C2.EPS", "out/Code-128-SUM-C3.EPS"},
         {refused, "Alert: sum.csv: 3 codes made, 1 record refused."}},
        {__LINE__,
         {"Code-128-SUM-C3.EPS"},
         2,
         {"out/Code-128-SUM-C1.EPS", "out/Code-128-SUM-C2.EPS"},
         {refused, "Alert: Error creating file: out/Code-128-SUM-C3.EPS (Is a directory)",
          "Alert: sum.csv: 2 codes made, 1 not written, 1 record refused."}},
        {__LINE__,
         {"Code-128-SUM-C1.EPS", "Code-128-SUM-C3.EPS"},
         2,
         {"out/Code-128-SUM-C2.EPS"},
         {refused,
          "Alert: Error creating file: out/Code-128-SUM-C1.EPS (Is a directory); 2 codes were not written.",
          "Alert: sum.csv: 1 code made, 2 not written, 1 record refused."}},
        {__LINE__,
         {"Code-128-SUM-C1.EPS", "Code-128-SUM-C2.EPS", "Code-128-SUM-C3.EPS"},
         2,
         {},
         {refused,
          "Alert: Error creating file: out/Code-128-SUM-C1.EPS (Is a directory); 3 codes were not written.",
          "Alert: sum.csv: no code made, 3 not written, 1 record refused."}},
    };
    for (const Row& r : rows) {
        for (const char* writers : {"0", "3"}) {
            SCOPED_TRACE(std::to_string(r.line) + " writers " + writers);
            fs::remove_all(dir_ / "out");
            fs::create_directories(dir_ / "out");
            for (const std::string& taken : r.taken) fs::create_directories(dir_ / "out" / taken);
            ::setenv("LUDMARK_EXPORT_WRITERS", writers, 1);
            const ImportRun run = make({"--type", "Code 128", "--import", "commas,sum.csv,0,1,1,0,4",
                                        "--template", "<<1>>", "--save", "eps", "--folder", "out"});
            ::unsetenv("LUDMARK_EXPORT_WRITERS");
            EXPECT_EQ(run.status, r.status) << run.err;
            EXPECT_EQ(run.paths, r.paths);
            EXPECT_EQ(run.messages, r.messages) << run.err;
            // What stands in the folder is what was printed, besides the folders.
            std::vector<std::string> files;
            for (const auto& entry : fs::directory_iterator(dir_ / "out"))
                if (entry.is_regular_file()) files.push_back("out/" + entry.path().filename().string());
            std::sort(files.begin(), files.end());
            EXPECT_EQ(files, r.paths);
        }
    }
}

// A folder that takes no files at all: one message for the whole run (as
// root, the folder is there to write to and each file fails; otherwise the
// folder is refused before any code is made), never one a record.
TEST_F(MakeImport, AFolderThatTakesNoFilesIsToldOnce) {
    std::string records;
    for (int i = 1; i <= 300; ++i) records += "CODE" + std::to_string(i) + "\n";
    write("in.csv", records);
    const ImportRun run = make({"--type", "Code 128", "--import", "commas,in.csv,0,1,1,0,999", "--template",
                                "<<1>>", "--save", "eps", "--folder", "/proc"});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_TRUE(run.paths.empty());
    ASSERT_EQ(run.messages.size(), 1u) << run.err;
    if (::geteuid() == 0) {
        EXPECT_EQ(run.messages[0],
                  "Alert: Error creating file: /proc/Code-128-CODE1.EPS (No such file or directory); 300 "
                  "codes were "
                  "not written.");
    } else {
        EXPECT_TRUE(run.messages[0].starts_with("Alert: The folder /proc cannot be written (--folder)"))
            << run.messages[0];
    }
}

// The progress counts the records the run reads: the lines of the file from
// the start line on, at most the count asked for; it ends at its total.
TEST_F(MakeImport, TheProgressCountsTheRecordsOfTheFile) {
    std::string records;
    for (int i = 1; i <= 300; ++i) records += "C" + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
    write("crlf.csv", records);
    write("noend.csv", "A\nB\nC");
    write("blank.csv", "A\n\nB\n\n");
    struct Row {
        int line;
        const char* import;
        std::string first, last;  // the first and last progress lines
        std::size_t codes;
    } rows[] = {
        {__LINE__, "commas,crlf.csv,0,1,1,0,999999999", "1/300", "300/300", 300},
        {__LINE__, "commas,crlf.csv,0,1,1,0,5", "1/5", "5/5", 5},
        {__LINE__, "commas,crlf.csv,0,1,299,0,999999999", "1/2", "2/2", 2},
        {__LINE__, "commas,crlf.csv,0,1,0,0,3", "1/3", "3/3", 3},
        {__LINE__, "commas,noend.csv,0,1,1,0,999999999", "1/3", "3/3", 3},
        {__LINE__, "commas,blank.csv,0,1,1,0,999999999", "1/4", "4/4", 2},  // blank lines make no code
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        fs::remove_all(dir_ / "out");
        fs::create_directories(dir_ / "out");
        const ImportRun run = make({"--type", "Code 128", "--import", r.import, "--template", "<<1>>",
                                    "--save", "eps", "--folder", "out"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.paths.size(), r.codes);
        ASSERT_FALSE(run.progress.empty()) << run.err;
        EXPECT_EQ(run.progress.front(), "Alert: Importing codes: " + r.first + ".");
        EXPECT_EQ(run.progress.back(), "Alert: Importing codes: " + r.last + ".");
    }
}

// A design refused whatever the data (a text size its box cannot hold, a
// height the text leaves no bars, a reduction far wider than the narrowest
// bar) is told in one line, as the same design and the first record's data
// made alone tell it, and the run ends: exit 1, no file, no progress line,
// no count, for 5 records as for 2,000.  A record's own refusal among good
// ones keeps its line, the count and the progress.
TEST_F(MakeImport, ARefusalOfTheDesignIsToldOnceAndEndsTheRun) {
    std::string many, manyWords;
    for (int i = 0; i < 2000; ++i) {
        many += "50123456" + std::to_string(1000 + i) + "\n";
        manyWords += "CODE" + std::to_string(i) + "\n";
    }
    write("five.csv", "501234567890\n400638133393\n978014300723\n501234567891\n501234567892\n");
    write("many.csv", many);
    write("words.csv", manyWords);
    struct Row {
        int line;
        const char* type;
        const char* file;
        const char* first;  // its first record
        std::vector<std::string> design;
    } rows[] = {
        {__LINE__, "EAN 13", "five.csv", "501234567890", {"--options", "box,FSize=14"}},
        {__LINE__, "EAN 13", "many.csv", "501234561000", {"--options", "box,FSize=14"}},
        {__LINE__, "EAN 13", "five.csv", "501234567890", {"--height", "3"}},
        {__LINE__, "EAN 13", "many.csv", "501234561000", {"--size", "50", "--bwr", "999"}},
        {__LINE__, "Code 128", "words.csv", "CODE0", {"--height", "3"}},
        {__LINE__, "Code 128", "words.csv", "CODE0", {"--bwr", "999"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        fs::remove_all(dir_ / "out");
        fs::create_directories(dir_ / "out");
        std::vector<std::string> alone = {"--type", r.type, "--data",   r.first,
                                          "--save", "eps",  "--folder", "out"};
        alone.insert(alone.end(), r.design.begin(), r.design.end());
        const ImportRun generate = make(alone);
        EXPECT_EQ(generate.status, 1);
        ASSERT_EQ(generate.messages.size(), 1u) << generate.err;

        std::vector<std::string> args = {
            "--type",     r.type,  "--import", std::string("commas,") + r.file + ",0,1,1,0,9999",
            "--template", "<<1>>", "--save",   "eps",
            "--folder",   "out"};
        args.insert(args.end(), r.design.begin(), r.design.end());
        const ImportRun run = make(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.messages, generate.messages) << run.err;
        EXPECT_TRUE(run.progress.empty()) << run.err;
        EXPECT_TRUE(run.paths.empty());
        EXPECT_TRUE(fs::is_empty(dir_ / "out"));
    }

    // A record's own refusal: its line, the rest made, the count, the progress.
    fs::remove_all(dir_ / "out");
    fs::create_directories(dir_ / "out");
    write("own.csv", "501234567890\n400638133393\n5012345678901\n978014300723\n501234567891\n");
    const ImportRun own = make({"--type", "EAN 13", "--import", "commas,own.csv,0,1,1,0,99", "--template",
                                "<<1>>", "--save", "eps", "--folder", "out"});
    EXPECT_EQ(own.status, 1);
    EXPECT_EQ(own.paths.size(), 4u);
    EXPECT_EQ(own.messages,
              (std::vector<std::string>{
                  "Alert: own.csv line 3: The check digit of the EAN 13 code 5012345678901 is wrong: it "
                  "should be 0.",
                  "Alert: own.csv: 4 codes made, 1 record refused."}));
    EXPECT_EQ(own.progress.size(), 5u);
}

// Bars too short for the narrowest bar of some records only are those
// records' refusal, not the design's: a pharmacode's bars are its number's,
// all narrow or all wide, so at 9 mm 131070's wide bars are too short while
// 7's and 3's narrow ones are not.  Each refusal keeps its line; the others
// are made.
TEST_F(MakeImport, BarsTooShortForSomeRecordsAreThoseRecordsRefusal) {
    write("pharma.csv", "7\n131070\n3\n");
    const ImportRun run = make({"--type", "Laetus", "--import", "commas,pharma.csv,0,1,1,0,99", "--template",
                                "<<1>>", "--height", "9", "--save", "eps", "--folder", "out"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.paths, (std::vector<std::string>{"out/Laetus-7.EPS", "out/Laetus-3.EPS"}));
    EXPECT_EQ(
        run.messages,
        (std::vector<std::string>{
            "Alert: pharma.csv line 2: The bars are too short to read: at 100 % the text takes 7.06 mm "
            "of the 9 mm height, leaving them 1.94 mm; they need 3.01 mm (the narrowest bar). Raise the "
            "height to at least 10.06 mm (a negative height counts the bars alone) or lower the size to at "
            "most 89 %.",
            "Alert: pharma.csv: 2 codes made, 1 record refused."}));
    EXPECT_EQ(run.progress.size(), 3u);
}

// Each record of a run is built as its file shows it: refused or made, and
// made to the byte, as a run of that record alone (a record's text was once
// checked against the last record's line, or none).
TEST_F(MakeImport, EachRecordIsBuiltAsARunOfItAlone) {
    const std::vector<std::string> records = {"1234567890123", "5012345678900", "15012345678907"};
    // The files of a run, by name, without the date each carries; the
    // messages about records without their line.
    struct Outcome {
        std::map<std::string, std::string> files;
        std::vector<std::string> told;
    };
    const auto runOf = [&](const std::vector<std::string>& lines, const char* textSize) {
        fs::remove_all(dir_ / "out");
        fs::create_directories(dir_ / "out");
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\n";
        write("in.csv", bytes);
        const ImportRun run =
            make({"--type", "ITF 14", "--import", "commas,in.csv,0,1,1,0,99", "--template", "<<1>>",
                  "--options", std::string("FSize=") + textSize, "--save", "eps", "--folder", "out"});
        Outcome o;
        for (const std::string& p : run.paths) {
            std::string eps = test::slurpFile(dir_ / p);
            const std::size_t date = eps.find("%%CreationDate:");
            if (date != std::string::npos) eps.erase(date, eps.find('\r', date) - date);
            o.files[p] = eps;
        }
        for (const std::string& m : run.messages)
            if (m.starts_with("Alert: in.csv line ")) o.told.push_back(m.substr(m.find(':', 20)));
        return o;
    };
    for (const char* textSize : {"40", "30", "20"}) {
        SCOPED_TRACE(textSize);
        const Outcome all = runOf(records, textSize);
        Outcome alone;
        for (const std::string& r : records) {
            const Outcome one = runOf({r}, textSize);
            alone.files.insert(one.files.begin(), one.files.end());
            alone.told.insert(alone.told.end(), one.told.begin(), one.told.end());
        }
        EXPECT_EQ(all.told, alone.told);
        EXPECT_EQ(all.files.size(), alone.files.size());
        EXPECT_TRUE(all.files == alone.files);
    }
}

}  // namespace
}  // namespace ludmark
