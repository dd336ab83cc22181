// Exports that `ludmark make` wrote, then damaged as a file can be damaged,
// and `ludmark verify` run on them as a user runs it: a symbol cut short, or
// cut and given its end pattern again, never passes with other data than the
// whole symbol's, however long its data; an options line whose data builds no
// such symbol, or cannot be held, is not recognised; a PASS prints nothing on
// stderr; a bar corner that is no number of the file's format, or a
// bar that is no rectangle, fails naming the bar, where Ghostscript (poppler
// for a PDF) stops on the file too; valid number forms still pass and print.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "production/script_names.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "test_paths.h"
#include "tests/support/cli_export_fixture.h"
#include "tests/support/files.h"
#include "tests/support/verify_fixture.h"
#include "verify/eps_paths.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

constexpr std::string_view kPass = "Within readable specification - PASS";
constexpr std::string_view kNotRecognised = "Code is not recognised\nPaths are not a barcode";

class DamagedExports : public test::CliExportFixture {
   protected:
    // Ghostscript's exit status on the file (PDF errors stop it too) and
    // what it said.
    std::pair<int, std::string> ghostscript(const std::string& file) {
        const fs::path said = dataHome() / "gs.txt";
        const std::string cmd = "gs -q -dNOPAUSE -dBATCH -dSAFER -dPDFSTOPONERROR -sDEVICE=nullpage " +
                                test::shellQuote(file) + " >" + test::shellQuote(said.string()) + " 2>&1";
        const int rc = std::system(cmd.c_str());
        return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, test::slurpFile(said)};
    }
    // What poppler says, rendering the PDF file.
    std::string poppler(const std::string& file) {
        const fs::path said = dataHome() / "poppler.txt";
        const std::string cmd = "pdftoppm -r 20 -png " + test::shellQuote(file) + " " +
                                test::shellQuote((dataHome() / "page").string()) + " >" +
                                test::shellQuote(said.string()) + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return test::slurpFile(said);
    }
};

// The bars kept of a symbol cut after `kept` bars, and then, when endBars is
// not 0, its last endBars bars put back after them at the distance they
// stood from the bar before them.
std::vector<test::BarRect> cutWithEnd(const std::vector<test::BarRect>& rects, std::size_t kept,
                                      std::size_t endBars) {
    std::vector<test::BarRect> cut(rects.begin(), rects.begin() + static_cast<std::ptrdiff_t>(kept));
    if (endBars == 0 || kept + endBars >= rects.size() || kept == 0) return cut;
    const std::size_t first = rects.size() - endBars;
    const double shift = cut.back().x1 - rects[first - 1].x1;
    for (std::size_t k = first; k < rects.size(); ++k) {
        test::BarRect r = rects[k];
        r.x0 += shift;
        r.x1 += shift;
        cut.push_back(r);
    }
    return cut;
}

bool isPdf(std::string_view bytes) {
    return bytes.starts_with("%PDF");
}

// The document with these bars; a PDF's in its line operator "l".
std::string withBars(const std::string& bytes, const std::vector<test::BarRect>& rects) {
    std::string doc = test::withBarRects(bytes, rects);
    if (!isPdf(bytes)) return doc;
    const std::size_t begin = doc.find("%%Barcode: Barcode\r");
    const std::size_t end = doc.find("%%Barcode: End Data\r", begin);
    for (std::size_t at = doc.find(" L\r", begin); at < end; at = doc.find(" L\r", at)) doc[at + 1] = 'l';
    return doc;
}

// A PDF export whose content stream was edited, with its stream length and
// cross-reference offsets made true again, so that a reader meets the edit
// and nothing else.
std::string pdfOffsetsMadeTrue(std::string doc, std::ptrdiff_t grown) {
    const std::size_t lengthObject = doc.rfind("\r5 0 obj\r") + 9;
    const std::size_t lengthEnd = doc.find('\r', lengthObject);
    const long long length = std::stoll(doc.substr(lengthObject, lengthEnd - lengthObject)) + grown;
    doc.replace(lengthObject, lengthEnd - lengthObject, std::to_string(length));
    const std::size_t xref = doc.rfind("\rxref\r") + 1;
    std::size_t entry = doc.find('\r', doc.find('\r', xref) + 1) + 1;  // the free entry
    for (int object = 1; object <= 5; ++object) {
        entry = doc.find('\r', entry) + 1;
        const std::size_t at = doc.find("\r" + std::to_string(object) + " 0 obj\r") + 1;
        std::string offset = std::to_string(at);
        offset.insert(0, 10 - offset.size(), '0');
        doc.replace(entry, 10, offset);
    }
    const std::size_t start = doc.rfind("startxref\r") + 10;
    doc.replace(start, doc.find('\r', start) - start, std::to_string(xref));
    return doc;
}

// The export with the number in `column` (0: x, 1: y) of corner `corner` (0
// the "m" line) of bar `bar` (from 0) written as `token`.
std::string withCornerNumber(const std::string& bytes, std::size_t bar, std::size_t corner,
                             std::size_t column, const std::string& token) {
    std::size_t at = bytes.find("%%Barcode: Barcode\r");
    for (std::size_t k = 0; k <= bar * 6 + corner; ++k) at = bytes.find('\r', at) + 1;
    if (column == 1) at = bytes.find(' ', at) + 1;
    const std::size_t end = bytes.find(' ', at);
    std::string doc = bytes;
    doc.replace(at, end - at, token);
    if (!isPdf(bytes)) return doc;
    return pdfOffsetsMadeTrue(
        doc, static_cast<std::ptrdiff_t>(token.size()) - static_cast<std::ptrdiff_t>(end - at));
}

// The line of text after "Code reads ", or "".
std::string dataLine(const std::string& report) {
    const std::size_t at = report.find("Code reads ");
    if (at == std::string::npos) return {};
    const std::size_t from = at + 11;
    return report.substr(from, report.find('\n', from) - from);
}

// In-process exports through the make event, verified as the command does.
class CutSweep : public test::PromptedDesignFixture {
   protected:
    std::string verifyBytes(const std::string& bytes) {
        const fs::path file = dataHome() / "edited.eps";
        std::ofstream(file, std::ios::binary) << bytes;
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        extractPathsFromEPS(file.string().c_str());
        return test::readVerifierLog();
    }
};

// The text after "Code reads " up to the line's end, or "".
std::string readLine(const std::string& report) {
    const std::size_t at = report.find("Code reads ");
    if (at == std::string::npos) return {};
    const std::size_t from = at + 11;
    return report.substr(from, report.find('\r', from) - from);
}

// A few data, one of which every code-type name takes.
constexpr const char* kSweepData[] = {"501234567890",
                                      "030640615",
                                      "9783589525485",
                                      "979054762007",
                                      "A74965771",
                                      "A",
                                      "01234567890",
                                      "1234567",
                                      "0123456789012",
                                      "123456",
                                      "12345",
                                      "12345678901234567",
                                      "(01)08576968204733(10)IT",
                                      "A40156B",
                                      "PZN-3221567",
                                      "PZN-32215674",
                                      "CODE39",
                                      "1234",
                                      "12",
                                      "LU8W2QX"};

// Every code-type name, exported with the first of a few data that its type
// takes, cut after every one of its bars, alone and with its last one to five
// bars (the end patterns of every linear symbology read here) put back after
// the cut: none passes with other data than the whole symbol's; a type whose
// whole export the verifier does not read never passes at all.
TEST_F(CutSweep, EveryCodeTypeNameCutAnywherePassesOnlyWithItsWholeData) {
    std::size_t names = 0, exported = 0, read = 0, cuts = 0;
    for (const ScriptCodeType& row : scriptCodeTypes()) {
        for (const char* name : row.names) {
            if (name == nullptr) continue;
            ++names;
            std::string file, typed;
            for (const char* d : kSweepData) {
                file = test::exportCode(dataHome() / "out", name, d, test::vectorDialects()[3]);
                typed = d;
                if (!file.empty()) break;
            }
            if (file.empty()) {
                ADD_FAILURE() << name << ": none of the data exported";
                continue;
            }
            ++exported;
            const std::string eps = test::slurpFile(file);
            fs::remove(file);
            const std::vector<test::BarRect> rects = test::barRects(eps);
            SCOPED_TRACE(std::string(name) + " \"" + typed + "\", " + std::to_string(rects.size()) + " bars");
            const std::string whole = verifyBytes(eps);
            const bool passes = whole.find(kPass) != std::string::npos;
            if (passes) ++read;
            const std::string wholeLine = readLine(whole);
            for (std::size_t kept = 1; kept < rects.size(); ++kept) {
                for (std::size_t endBars = 0; endBars <= 5; ++endBars) {
                    if (endBars > 0 && kept + endBars >= rects.size()) break;
                    ++cuts;
                    const std::string report =
                        verifyBytes(test::withBarRects(eps, cutWithEnd(rects, kept, endBars)));
                    if (report.find(kPass) == std::string::npos) continue;
                    EXPECT_TRUE(passes && readLine(report) == wholeLine)
                        << kept << " bars and " << endBars << " end bars pass, reading \"" << readLine(report)
                        << "\" where the whole reads \"" << wholeLine << "\"";
                }
            }
        }
    }
    RecordProperty("names", static_cast<int>(names));
    RecordProperty("exported", static_cast<int>(exported));
    RecordProperty("read", static_cast<int>(read));
    RecordProperty("cuts", static_cast<int>(cuts));
    std::cout << names << " names, " << exported << " exported, " << read << " pass whole, " << cuts
              << " cuts\n";
}

// Every code-type name exported as the windows export it (the label item
// exported again after Generate, its options line naming the type by the
// name the type menu shows, which for some types names no form: "UPC E" for
// the eight-digit form too) passes as the command line's export does, with
// the same data line: the verifier finds the form whose build reads as the
// symbol.
TEST_F(CutSweep, EveryCodeTypeNameAsTheWindowsWriteItPassesAsTheCommandLinesDoes) {
    std::size_t names = 0, passes = 0;
    for (const ScriptCodeType& row : scriptCodeTypes()) {
        for (const char* name : row.names) {
            if (name == nullptr) continue;
            std::string direct, typed;
            for (const char* d : kSweepData) {
                direct = test::exportCode(dataHome() / "out", name, d, test::vectorDialects()[3]);
                typed = d;
                if (!direct.empty()) break;
            }
            if (direct.empty()) continue;
            ++names;
            SCOPED_TRACE(std::string(name) + " \"" + typed + "\"");
            const std::string fromCommand = verifyBytes(test::slurpFile(direct));
            if (fromCommand.find(kPass) == std::string::npos) continue;
            ++passes;
            const std::string file =
                test::exportCode(dataHome() / "out", name, typed, test::vectorDialects()[3], [] {});
            ASSERT_FALSE(file.empty());
            const std::string fromWindows = verifyBytes(test::slurpFile(file));
            EXPECT_NE(fromWindows.find(kPass), std::string::npos) << fromWindows.substr(0, 200);
            EXPECT_EQ(readLine(fromWindows), readLine(fromCommand));
        }
    }
    std::cout << names << " names, " << passes << " pass from the command line\n";
}

// Data whose bytes the options line writes as '-' (control bytes, bytes
// beyond ASCII, a UTF-8 character as one '-' a byte), cut after every bar,
// alone and with its last one to five bars put back: the whole passes, no cut
// passes, and a cut is read only when it reads the whole data.  A Code 128 NC
// of "AB" and two tabs cut after its first tab and given its stop again is a
// whole symbol of "AB" and one tab, which a '-' standing for one or two bytes
// once let be read as the file's symbol.
TEST_F(CutSweep, DataWrittenAsDashesCutAnywherePassesOnlyWhole) {
    const struct {
        const char* type;
        std::string data;
        std::string whole;  // the whole symbol's data line
    } rows[] = {
        {"Code 128 NC", "AB\t\t", "AB\\x09\\x09"},
        {"Code 128 NC", "\t\t\t\t", "\\x09\\x09\\x09\\x09"},
        {"Code 128 NC", "x\xc3\xa9\xc3\xa9", "x\xc3\xa9\xc3\xa9"},
        {"Code 128", "AB\t\x1b\r-", "AB\\x09\\x1B\\x0D-"},
        {"Code 128",
         "\x80\xff\xc3\xa9"
         "A",
         "\\x80\xc3\xbf\xc3\xa9"
         "A"},
        {"Code 39 Full Ascii", "A\t\r\x1b", "A$I$M%A"},
        {"Code 39 Full Ascii", "\t\t", "$I$I"},
    };
    std::size_t cuts = 0;
    for (const auto& r : rows) {
        const std::string file =
            test::exportCode(dataHome() / "out", r.type, r.data, test::vectorDialects()[3]);
        ASSERT_FALSE(file.empty()) << r.type << " " << r.whole;
        const std::string eps = test::slurpFile(file);
        fs::remove(file);
        const std::vector<test::BarRect> rects = test::barRects(eps);
        SCOPED_TRACE(std::string(r.type) + " \"" + r.whole + "\", " + std::to_string(rects.size()) + " bars");
        const std::string whole = verifyBytes(eps);
        EXPECT_NE(whole.find(kPass), std::string::npos) << whole;
        EXPECT_EQ(readLine(whole), r.whole);
        for (std::size_t kept = 1; kept < rects.size(); ++kept) {
            for (std::size_t endBars = 0; endBars <= 5; ++endBars) {
                if (endBars > 0 && kept + endBars >= rects.size()) break;
                ++cuts;
                const std::string report =
                    verifyBytes(test::withBarRects(eps, cutWithEnd(rects, kept, endBars)));
                EXPECT_EQ(report.find(kPass), std::string::npos)
                    << kept << " bars and " << endBars << " end bars pass, reading \"" << readLine(report)
                    << "\"";
                if (report.find("Code reads ") != std::string::npos) {
                    EXPECT_EQ(readLine(report), r.whole) << kept << " bars and " << endBars << " end bars";
                }
            }
        }
    }
    RecordProperty("cuts", static_cast<int>(cuts));
}

// Characters drawn from `alphabet` that look random, the same on every run.
std::string longData(std::size_t n, std::string_view alphabet, std::uint32_t seed) {
    std::mt19937 draw(seed);
    std::string out;
    for (std::size_t k = 0; k < n; ++k) out += alphabet[draw() % alphabet.size()];
    return out;
}

// The data and the Code 39 modulo 43 check character after it (ISO/IEC 16388).
std::string withCode39Check(const std::string& data) {
    constexpr std::string_view kValues = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    std::size_t sum = 0;
    for (const char c : data) sum += kValues.find(c);
    return data + kValues[sum % 43];
}

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kCapitalsAndDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// An export cut short and given its end pattern again, as a user damages
// one: each reads fewer characters than the whole symbol (the Next reads
// 009968211487 where the whole reads 00996821148757, as many digits as the
// typed data, or a Code 128 its whole data without the symbol check every
// export carries) and is not recognised; the whole export passes with its data,
// and neither prints anything on stderr.  Long data is no exception: one to
// five ITF digit pairs or Code 39 characters (five bars each) taken away
// before the stop, at 300 characters, and the longest data each of ITF NC,
// Code 39 NC and Code 128 takes, whose whole symbols pass too.
TEST_F(DamagedExports, ACutWithItsEndPatternPutBackIsNotRecognised) {
    struct Row {
        std::string type, data;
        std::size_t removed, endBars;  // the last bars taken away, the end pattern's bars put back
        std::string whole;             // the whole symbol's data line
        std::string size = "100";
    };
    std::vector<Row> rows = {
        {"Next", "996821148757", 5, 2, "00996821148757"},
        {"Next", "996821148757", 10, 2, "00996821148757"},
        {"ITF", "5652755828235", 5, 2, "56527558282355"},
        {"ITF NC", "994474605474", 5, 2, "994474605474"},
        {"ITF 14", "9262193081614", 5, 2, "92621930816144"},
        {"Accessorize", "4110561670", 5, 2, "411056167003"},
        {"Code 39 NC", "3PY34UG7B8YDJ1OHF", 10, 5, "3PY34UG7B8YDJ1OHF6"},
        {"Code 39", "CODE39", 10, 5, "CODE39"},
        {"Code 128 NC", "Hi*EGK%r", 6, 4, "Hi*EGK%r"},
        // The symbol check and the stop taken away, the stop put back: every
        // character left reads as data, the whole data, with no symbol check.
        {"Code 128", "ABCDEF", 7, 4, "ABCDEF"},
        {"M&S T&B", "6281110253", 7, 4, "6281110253"},
        {"Codabar", "40156", 8, 4, "A401562B"},
    };
    const std::string itf = longData(300, kDigits, 1);
    const std::string code39 = longData(300, kCapitalsAndDigits, 2);
    for (std::size_t k = 1; k <= 5; ++k) {
        rows.push_back({"ITF NC", itf, 5 * k + 2, 2, itf});
        rows.push_back({"Code 39 NC", code39, 5 * k + 5, 5, withCode39Check(code39)});
    }
    const std::string longestItf = longData(1418, kDigits, 3);
    const std::string longestCode39 = longData(635, kCapitalsAndDigits, 4);
    const std::string longestCode128 = longData(252, kDigits, 5);
    const std::string longestCode128Nc = longData(253, kCapitalsAndDigits, 6);
    // Their longest rows are wider than a page at 100 %: made at the
    // largest whole size a page holds, near it.
    rows.push_back({"ITF NC", longestItf, 7, 2, longestItf, "40"});
    rows.push_back({"Code 39 NC", longestCode39, 10, 5, withCode39Check(longestCode39), "45"});
    rows.push_back({"Code 128", longestCode128, 7, 4, longestCode128});
    rows.push_back({"Code 128 NC", longestCode128Nc, 7, 4, longestCode128Nc});
    for (const Row& r : rows) {
        for (const char* kind : {"eps", "pdf"}) {
            SCOPED_TRACE(r.type + " " + r.data.substr(0, 20) + " (" + std::to_string(r.data.size()) +
                         " characters) less " + std::to_string(r.removed) + " bars as " + kind);
            const std::string file = madeFile(r.type, r.data, r.size, kind);
            ASSERT_FALSE(file.empty());
            const CliRun whole = run({"verify", "--reset", file});
            EXPECT_EQ(whole.status, 0) << whole.out;
            EXPECT_EQ(dataLine(whole.out), r.whole) << whole.out;
            EXPECT_EQ(whole.err, "");
            const std::string bytes = test::slurpFile(file);
            const std::vector<test::BarRect> rects = test::barRects(bytes);
            ASSERT_GT(rects.size(), r.removed + r.endBars);
            const std::string cut =
                write(std::string("cut.") + kind,
                      withBars(bytes, cutWithEnd(rects, rects.size() - r.removed, r.endBars)));
            const CliRun v = run({"verify", "--reset", cut});
            EXPECT_EQ(v.status, 1) << v.out;
            // Below half size a cut row's first bars are too narrow to be
            // taken for a symbology at all: no barcode either way.
            EXPECT_TRUE(v.out.starts_with(kNotRecognised) ||
                        (r.size != "100" && v.out.starts_with("Paths are not a barcode")))
                << v.out;
            EXPECT_EQ(v.err, "");
            fs::remove(file);
        }
    }
}

// The export with the first `from` of its options line replaced by `to`; a
// PDF's cross-reference offsets made true again.
std::string withOptionsEdit(const std::string& bytes, const std::string& from, const std::string& to) {
    const std::size_t line = bytes.find("%%Options: {");
    const std::size_t at = bytes.find(from, line);
    if (line == std::string::npos || at == std::string::npos || at > bytes.find('\r', line)) return {};
    std::string doc = bytes;
    doc.replace(at, from.size(), to);
    return isPdf(bytes) ? pdfOffsetsMadeTrue(doc, 0) : doc;
}

// An export whose options line names data that cannot be built, or cannot be
// held whole, is not recognised, as a cut one is: empty data, a '-' or dashes
// (which stand for bytes the symbol does not hold), other digits, far more
// data than any export holds, data with no end or none at all.  The data
// the symbol was built from, also typed with its check digit, passes.
TEST_F(DamagedExports, AnOptionsLineWhoseDataBuildsNoSuchSymbolIsNotRecognised) {
    // Longer than the design's data; longer than any options line.
    const std::string tooLong = longData(3000, kDigits, 7);
    const std::string farTooLong = longData(9000, kDigits, 8);
    const struct {
        const char *type, *data;
        std::string from, to;
        bool passes;
    } rows[] = {
        {"EAN 13", "501234567890", "data:\"501234567890\"", "data:\"\"", false},
        {"EAN 13", "501234567890", "data:\"501234567890\"", "data:\"-\"", false},
        {"EAN 13", "501234567890", "data:\"501234567890\"", "data:\"------------\"", false},
        {"EAN 13", "501234567890", "data:\"501234567890\"", "data:\"-------------\"", false},
        {"EAN 13", "501234567890", "data:\"501234567890\"", "data:\"501234567891\"", false},
        {"EAN 13", "501234567890", "data:\"501234567890\"", "data:\"" + tooLong + "\"", false},
        {"EAN 13", "501234567890", ",data:\"501234567890\"", "", false},
        {"EAN 13", "501234567890", "\",colour:\"", "\",color:\"", false},
        {"EAN 13", "501234567890", "data:\"501234567890\"", "data:\"501234567890\"", true},
        {"EAN 13", "501234567890", "data:\"501234567890\"", "data:\"5012345678900\"", true},
        {"ITF NC", "994474605474", "data:\"994474605474\"", "data:\"\"", false},
        {"ITF NC", "994474605474", "data:\"994474605474\"", "data:\"" + tooLong + "\"", false},
        {"ITF NC", "994474605474", "data:\"994474605474\"", "data:\"" + farTooLong + "\"", false},
        {"Code 39", "CODE39", "data:\"CODE39\"", "data:\"------\"", false},
        {"Code 128", "Hi*EGK%r", "data:\"Hi*EGK%r\"", "data:\"\"", false},
        {"Code 128", "Hi*EGK%r", "data:\"Hi*EGK%r\"", "data:\"--------\"", false},
        {"Code 128", "Hi*EGK%r", "data:\"Hi*EGK%r\"", "data:\"Hi*EGK%r\"", true},
        {"Codabar", "40156", "data:\"40156\"", "data:\"-\"", false},
    };
    for (const auto& r : rows) {
        for (const char* kind : {"eps", "pdf"}) {
            SCOPED_TRACE(std::string(r.type) + " " + r.data + " as " + kind + ", \"" + r.from.substr(0, 40) +
                         "\" edited to \"" + r.to.substr(0, 40) + "\"");
            const std::string file = madeFile(r.type, r.data, "100", kind);
            ASSERT_FALSE(file.empty());
            const std::string edited = withOptionsEdit(test::slurpFile(file), r.from, r.to);
            ASSERT_FALSE(edited.empty());
            const CliRun v = run({"verify", "--reset", write(std::string("edited.") + kind, edited)});
            EXPECT_EQ(v.err, "");
            if (r.passes) {
                EXPECT_EQ(v.status, 0) << v.out;
                EXPECT_NE(v.out.find(kPass), std::string::npos) << v.out;
            } else {
                EXPECT_EQ(v.status, 1) << v.out;
                EXPECT_TRUE(v.out.starts_with(kNotRecognised)) << v.out;
            }
            fs::remove(file);
        }
    }
}

// A symbol whose data the build refuses in the type the verifier rebuilds it
// as (a Code 128 symbol that starts with FNC1 reads as GS1-128, whose element
// strings hold no tab and no unpaired bracket) is measured against the
// characters as read, and its PASS prints nothing on stderr: the rebuild is
// the verifier's own, and tells the user nothing.
TEST_F(DamagedExports, APassPrintsNothingOnStderr) {
    const struct {
        const char *type, *data, *reads;
    } rows[] = {
        {"Code 128", "\\110A\tB", "10A\\x09B"},
        {"Code 128", "\\110A\\d009B", "10A\\x09B"},
        {"Code 128", "\\110(A", "10(A"},
        {"GS1 128", "(10)A9B", "10A9B"},
    };
    for (const auto& r : rows) {
        for (const char* kind : {"eps", "pdf"}) {
            SCOPED_TRACE(std::string(r.type) + " " + r.data + " as " + kind);
            const std::string file = madeFile(r.type, r.data, "100", kind);
            ASSERT_FALSE(file.empty());
            const CliRun v = run({"verify", "--reset", file});
            EXPECT_EQ(v.status, 0) << v.out;
            EXPECT_EQ(dataLine(v.out), r.reads) << v.out;
            EXPECT_EQ(v.err, "");
            fs::remove(file);
        }
    }
}

// A corner of a bar written in a form the file's format does not take
// stops the file's reader (Ghostscript, poppler for a PDF), and verify fails naming the bar, the
// corner and the token, in every corner's x and y and in every format; a
// number of the format that moves the corner (a denormal read as 0, 26
// digits) makes the bar no rectangle, and verify names that bar.  Valid
// forms of the same value, and of a new height for the bar, pass and print.
TEST_F(DamagedExports, APathNumberTheFormatDoesNotTakeFailsWhereGhostscriptStops) {
    struct Row {
        std::string token;
        bool postScript, pdf;  // a number of the format
    } rows[] = {
        {"nan", false, false},  {"inf", false, false},   {"0x10", false, false},
        {"1..2", false, false}, {"1.2.3", false, false}, {"--5", false, false},
        {"1e39", false, false}, {"1e-320", true, false}, {"12345678901234567890123456", true, true},
        {"1e5", true, false},   {"16#FF", true, false},
    };
    std::size_t runs = 0;
    for (const char* kind : {"eps", "ps", "pjl", "pdf"}) {
        const std::string file = madeFile("Next", "996821148757", "100", kind);
        ASSERT_FALSE(file.empty());
        const std::string bytes = test::slurpFile(file);
        const bool pdf = isPdf(bytes);
        const std::string format = pdf ? "PDF" : "PostScript";
        for (const Row& r : rows) {
            const bool number = pdf ? r.pdf : r.postScript;
            for (std::size_t corner = 0; corner < 5; ++corner) {
                for (std::size_t column = 0; column < 2; ++column) {
                    SCOPED_TRACE(std::string(kind) + " bar 3 corner " + std::to_string(corner + 1) +
                                 " column " + std::to_string(column) + ": " + r.token);
                    const std::string damaged = write(std::string("damaged.") + kind,
                                                      withCornerNumber(bytes, 2, corner, column, r.token));
                    const CliRun v = run({"verify", "--reset", damaged});
                    ++runs;
                    EXPECT_EQ(v.status, 1) << v.out;
                    EXPECT_EQ(v.out.find(kPass), std::string::npos) << v.out;
                    const std::string where = number
                                                  ? "Bar 3 is not a rectangle\n"
                                                  : "Bar 3, corner " + std::to_string(corner + 1) + ": \"" +
                                                        r.token + "\" is not a " + format + " number\n";
                    EXPECT_EQ(v.out, where + "Paths are not a valid barcode (FAIL)\n");
                    // The file's readers stop on it where verify says:
                    // Ghostscript on PostScript; on PDF Ghostscript or
                    // poppler (Ghostscript reads past a PDF number with an
                    // exponent, poppler past "1..2").
                    if (corner == 1 && column == 1 && !number) {
                        const auto [status, said] = ghostscript(damaged);
                        if (pdf) {
                            const std::string popplerSaid = poppler(damaged);
                            EXPECT_TRUE(status != 0 || popplerSaid.find("Syntax Error") != std::string::npos)
                                << said << popplerSaid;
                        } else {
                            EXPECT_NE(status, 0) << said;
                        }
                    }
                }
            }
        }
        // Valid forms: the same x in other words, a new bottom for the bar.
        const struct {
            std::size_t corner, column;
            std::string token;
            bool postScriptOnly;
        } valid[] = {
            {2, 1, ".5", false}, {2, 1, "-0", false},   {2, 1, "1.", false},   {2, 1, "+3", false},
            {2, 1, "2e1", true}, {2, 1, "16#14", true}, {2, 1, "-.25", false},
        };
        for (const auto& f : valid) {
            if (pdf && f.postScriptOnly) continue;
            SCOPED_TRACE(std::string(kind) + " bottom " + f.token);
            const std::string edited =
                withCornerNumber(withCornerNumber(bytes, 2, 3, 1, f.token), 2, f.corner, f.column, f.token);
            const std::string damaged = write(std::string("valid.") + kind, edited);
            const CliRun v = run({"verify", "--reset", damaged});
            ++runs;
            EXPECT_EQ(v.status, 0) << v.out;
            EXPECT_EQ(dataLine(v.out), "00996821148757");
            const auto [status, said] = ghostscript(damaged);
            EXPECT_EQ(status, 0) << said;
            if (pdf) {
                EXPECT_EQ(poppler(damaged), "");
            }
        }
    }
    RecordProperty("runs", static_cast<int>(runs));
}

}  // namespace
}  // namespace ludmark
