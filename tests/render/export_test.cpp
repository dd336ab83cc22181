// Export dispatch: which kinds write which files, the text kinds' bytes, the
// messages, and files that are whole or absent.
#include "render/export.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "render/pdf_writer.h"
#include "render/render_state.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/glyph_string.h"
#include "symbology/core/label_store.h"
#include "tests/render/pdf_check.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"
#include "tests/support/test_symbol.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;
using platform::ScriptedPrompter;

// Stands in for the export services and records what the exporter hands over, so a test can check
// the clipboard bytes and the path, kind and dpi of a raster without drawing one. Both calls
// report success, so tests that use it see the exporter's path after a good result.
struct FakeServices : ExportServices {
    std::vector<std::string> clipboard;
    struct Raster {
        std::string path;
        int kind, dpi;
    };
    std::vector<Raster> rasters;
    bool sendImageToFile(const char* path, std::int32_t kind, std::int32_t dpi) override {
        rasters.push_back({path, kind, dpi});
        // A real file is left at the path, so files() lists raster exports under the names the
        // exporter chose.
        std::ofstream(path) << "raster";
        return true;
    }
    bool TECopy2(std::string_view bytes) override {
        clipboard.emplace_back(bytes);
        return true;
    }
};

class ExportTest : public test::RenderFixture {
   protected:
    // The base SetUp comes first because the output folder is made under dataHome(). With fileDia
    // 3, files go to the folder in globFolS without a panel, and sameFile 0 makes the first code
    // of a text run start a new file.
    void SetUp() override {
        RenderFixture::SetUp();
        out_ = dataHome() / "out";
        fs::create_directories(out_);
        ds.fileDia = 3;
        copyText(ds.globFolS, out_.string());
        ds.showDia = 0;
        ds.outToFile = 1;
        ds.title[0] = 0;
        copyText(ds.TeF, "T");
        ds.appID = 1;
        rs.sameFile = 0;
        useServices_.emplace(test::servicesWith(&Services::exportServices, &services_));
    }
    // The services are put back before the base TearDown, not when the members are destroyed,
    // which comes later. Call number 0 disarms a write failure a test may have left set, so it
    // cannot reach the next test.
    void TearDown() override {
        useServices_.reset();
        failExportWritesOnCall(0);
        RenderFixture::TearDown();
    }
    // Puts glyph text straight into the symbol without building a code, and names the file through
    // the title. The text and its ending zero must fit chNum, since no size is checked here. An
    // export sets cu_len back to 0, so call this again before each export that needs text.
    void setGlyphs(std::string_view g, std::string_view name = "CODE") {
        std::memcpy(gSymbol.chNum, g.data(), g.size());
        gSymbol.chNum[g.size()] = 0;
        gSymbol.cu_len = static_cast<std::int64_t>(g.size());
        copyText(ds.title, name);
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out_)) names.push_back(e.path().filename().string());
        // A directory iterator gives entries in no set order, so the names are sorted before tests
        // compare them with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Returns the texts of messages in the order shown and leaves out panels, so an empty result
    // does not mean that nothing was asked.
    std::vector<std::string> messages(const ScriptedPrompter& p) const {
        std::vector<std::string> texts;
        for (const auto& s : p.shown())
            if (s.kind == ScriptedPrompter::Kind::Message) texts.push_back(s.text);
        return texts;
    }
    fs::path out_;
    FakeServices services_;
    std::optional<ScopedServices> useServices_;
};

TEST_F(ExportTest, PdfExportIsValidAndReadable) {
    // The twelve digits get their check digit from the build: 5+1+3+5+7+9 is 30, three times
    // 0+2+4+6+8+0 is 60, and the sum of 90 needs a check digit of 0. The decoder must therefore
    // read 5012345678900.
    test::designEan13Item("501234567890");
    ds.tool = 2;
    ds.ill = 1115;
    copyText(ds.title, "EAN-13-5012345678900");
    outer2(gSymbol);
    ASSERT_EQ(files(), std::vector<std::string>{"EAN-13-5012345678900.PDF"});
    EXPECT_EQ(lastExportedPath(), (out_ / "EAN-13-5012345678900.PDF").string());
    EXPECT_EQ(gSymbol.cu_len, 0);
    const fs::path pdf = out_ / "EAN-13-5012345678900.PDF";
    const std::string bytes = test::slurpFile(pdf);
    EXPECT_TRUE(pdfFrameProblems(bytes).empty()) << ::testing::PrintToString(pdfFrameProblems(bytes));
    const fs::path copy = dataHome() / "check" / "x.pdf";
    fs::create_directories(copy.parent_path());
    fs::copy_file(pdf, copy);
    const auto check = test::checkPdfFile(copy);
    EXPECT_EQ(check.qpdfStatus, 0) << check.qpdfOutput;
    EXPECT_EQ(check.renderErrors, "");
    // The margin gives the decoder the light space it needs on both sides of the bars.
    const auto got = test::decode(test::withMargin(check.image, 40), ZXing::BarcodeFormat::EAN13);
    EXPECT_EQ(got.text, "5012345678900") << got.error;
}

// The scripted "pdf" kind writes a PDF and keeps it; the kind stays 8.
TEST_F(ExportTest, ScriptedPdfKindKeepsAPdf) {
    test::designEan13Item("501234567890");
    ds.tool = 8;
    // This ill value gives a PostScript file with tool 2, so here the PDF comes from the tool.
    // Both values must be unchanged after the export, or the next one would start from other
    // settings.
    ds.ill = 95;
    copyText(ds.title, "S");
    ds.showDia = 1;
    outer2(gSymbol);
    ASSERT_EQ(files(), std::vector<std::string>{"S.PDF"});
    EXPECT_EQ(test::slurpFile(out_ / "S.PDF").substr(0, 8), "%PDF-1.3");
    EXPECT_EQ(ds.tool, 8);
    EXPECT_EQ(ds.ill, 95);
}

TEST_F(ExportTest, PlainPostScriptGoesUnderEps) {
    test::designEan13Item("501234567890");
    ds.tool = 2;
    ds.ill = 95;
    ds.purePost = 1;
    copyText(ds.title, "P");
    outer2(gSymbol);
    ASSERT_EQ(files(), std::vector<std::string>{"P.EPS"});
    EXPECT_EQ(test::slurpFile(out_ / "P.EPS").substr(0, 2), "%!");
}

// The first row passes its bytes through unchanged. With human 4 the text ends after its first
// return, which is kept. In the UTF-16BE row the mark FE FF comes first, A and B take two bytes
// each, the return becomes a return and a line feed in four, and two zero bytes end the text:
// 2+2+4+2+2 is 12. That length is given to std::string because the zero bytes would otherwise end
// the literal early.
TEST_F(ExportTest, GlyphTextFiles) {
    struct Row {
        const char* name;
        std::string glyphs;
        int human, ill;
        std::string bytes;
    } rows[] = {
        {"macroman", "AB\rC\xA5", 1, 0, "AB\rC\xA5"},
        {"oneline", "ABC\rDEF", 4, 0, "ABC\r"},
        {"UTF-16BE", "A\rB", 1, 2048, std::string("\xFE\xFF\0A\0\r\0\n\0B\0\0", 12)},
    };
    ds.tool = 1;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ds.human = r.human;
        ds.ill = r.ill;
        setGlyphs(r.glyphs, r.name);
        outer2(gSymbol);
        EXPECT_EQ(test::slurpFile(out_ / (std::string(r.name) + ".TXT")), r.bytes);
        EXPECT_EQ(gSymbol.cu_len, 0);
    }
}

// Larger than the glyph buffer once converted: written whole, never cut.
TEST_F(ExportTest, LargeUnicodeTextIsNotCut) {
    ds.tool = 1;
    ds.ill = 2048;
    // This is the longest text that still leaves room for the ending zero in the glyph buffer.
    // Returns are used because each grows from one byte to four.
    const std::string big(kGlyphCapacity - 1, '\r');
    setGlyphs(big, "big");
    outer2(gSymbol);
    // Two bytes of mark, four for each return, and two zero bytes at the end.
    EXPECT_EQ(fs::file_size(out_ / "big.TXT"), 2 + 4 * big.size() + 2);
}

TEST_F(ExportTest, ClipboardAndMessages) {
    ScriptedPrompter p;
    ScopedServices use(test::servicesWith(&Services::prompter, &p));
    ds.tool = 1;
    ds.outToFile = 0;
    ds.showDia = 1;
    setGlyphs("XY");
    outer2(gSymbol);
    ASSERT_EQ(services_.clipboard.size(), 1u);
    EXPECT_EQ(services_.clipboard[0], "XY");
    EXPECT_TRUE(messages(p).empty());

    // With showDia 0 the same copy is announced; with 1 it was silent. The glyphs are set again
    // because the export before used them up.
    ds.showDia = 0;
    setGlyphs("XY");
    outer2(gSymbol);
    EXPECT_EQ(messages(p), std::vector<std::string>{"Text Code in clipboard Go to destination and paste"});

    for (int tool : {0, 2, 3}) {
        SCOPED_TRACE(tool);
        ds.tool = tool;
        setGlyphs("XY");
        outer2(gSymbol);
        // The prompter keeps the messages of earlier passes, so the last one is compared.
        EXPECT_EQ(messages(p).back(), "METAFILE code in clipboard Go to destination and paste");
    }
    EXPECT_TRUE(files().empty());
}

TEST_F(ExportTest, RasterKindsAndOutToFile) {
    ds.outToFile = 0;
    ds.tool = 4;
    setGlyphs("XY", "R");
    outer2(gSymbol);
    ASSERT_EQ(services_.rasters.size(), 1u);
    EXPECT_EQ(services_.rasters[0].path, (out_ / "R.TIF").string());
    EXPECT_EQ(services_.rasters[0].kind, 0);
    EXPECT_EQ(services_.rasters[0].dpi, 1200);
    ds.tool = 10;
    outer2(gSymbol);
    EXPECT_EQ(services_.rasters.size(), 1u);  // PNG needs a file output
    ds.outToFile = 1;
    struct Row {
        int tool, kind, dpi;
    } rows[] = {{5, 2, 72}, {6, 2, 300}, {10, 1, 600}, {11, 3, 600}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tool);
        ds.tool = r.tool;
        outer2(gSymbol);
        EXPECT_EQ(services_.rasters.back().kind, r.kind);
        EXPECT_EQ(services_.rasters.back().dpi, r.dpi);
    }
    // Five exports reached the service but four names remain: tools 5 and 6 both pass kind 2 and
    // differ in dpi, so they share a file.
    EXPECT_EQ(files(), (std::vector<std::string>{"R.BMP", "R.GIF", "R.PNG", "R.TIF"}));
}

// The raster writer builds the code again; data it refuses leaves no file.
TEST_F(ExportTest, RasterOfARefusedBuildLeavesNoFile) {
    ScriptedPrompter p;
    ScopedServices use(test::servicesWith([&](Services& s) {
        // Without the fake service the export goes to the program's own raster writer, which is
        // what this test needs.
        s.exportServices = nullptr;
        s.prompter = &p;
    }));
    ds.tool = 10;
    // These glyphs do not help the raster writer, which builds from the design's data, and none
    // was set.
    setGlyphs("XY", "R");
    outer2(gSymbol);
    EXPECT_TRUE(files().empty());
    // The build says why it made nothing (the design holds no data); the
    // file is named, with no system reason, as the build, not the file, failed.
    EXPECT_EQ(messages(p), (std::vector<std::string>{"There is no data to encode",
                                                     "Error creating file: " + (out_ / "R.PNG").string()}));
}

// The writer builds the symbol again from the label item.  When that build is
// refused (its message is shown), a page without its barcode is not written:
// no file, and no second message about the file.
TEST_F(ExportTest, ADocumentWhoseBarcodeCannotBeRebuiltIsNotKept) {
    // Both document forms are tried, PDF and PostScript. The braces around 95 give it the same
    // type as kPdf, which a braced list in a range loop needs.
    for (const std::int32_t ill : {VectorDialect::kPdf, std::int32_t{95}}) {
        SCOPED_TRACE(ill);
        ScriptedPrompter p;
        ScopedServices use(test::servicesWith(&Services::prompter, &p));
        test::designEan13Item("501234567890");
        // The symbol was built from good data and still holds its glyphs. Only the data is then
        // shortened to two digits, so the refusal comes from the writer's own build and not from
        // the first one.
        copyText(ds.chMainCode, "12");
        ds.len1 = 2;
        setItemData(0, 2);
        ds.tool = ExportKind::kVector;
        ds.ill = ill;
        copyText(ds.title, "REFUSED");
        outer2(gSymbol);
        EXPECT_TRUE(files().empty());
        EXPECT_EQ(messages(p),
                  std::vector<std::string>{"EAN 13 takes 12 digits, or 13 with the check digit, not 2."});
    }
}

TEST_F(ExportTest, PcKindBecomesKindTwoForLargeItems) {
    test::designEan13Item("501234567890");
    for (int right : {700, 600}) {
        SCOPED_TRACE(right);
        // The kind is set again on each pass because the pass with 700 leaves it at 2.
        ds.tool = 3;
        ds.ill = 95;
        ds.itRect[0] = ds.itRect[1] = 0;
        ds.itRect[2] = 80;
        ds.itRect[3] = static_cast<std::int16_t>(right);
        copyText(ds.title, "PC" + std::to_string(right));
        // Calling this step alone shows that the change of kind happens here: 700 turns 3 into 2,
        // while 600 leaves it at 3.
        SetUpFiles(gSymbol, 0);
        EXPECT_EQ(ds.tool, right == 700 ? 2 : 3);
    }
}

// The first export starts the file and the later ones add to it, each code followed by a return.
// Three codes of five characters thus give 18 bytes.
TEST_F(ExportTest, SingleTextFileForARun) {
    ds.tool = 7;
    ds.background = 1;
    ds.Hei = 26.26;
    for (const char* code : {"A1\rB1", "A2\rB2", "A3\rB3"}) {
        setGlyphs(code, "run");
        outer2(gSymbol);
    }
    EXPECT_EQ(files(), std::vector<std::string>{"run"});
    EXPECT_EQ(lastExportedPath(), (out_ / "run").string());
    EXPECT_EQ(test::slurpFile(out_ / "run"), "A1\rB1\rA2\rB2\rA3\rB3\r");

    // A new run starts a new file; codes below 5 mm keep only letters and digits.
    rs.sameFile = 0;
    ds.Hei = 4.0;
    // In the first code the bytes C1 and C2, the return, the hyphen and the blank are dropped,
    // which leaves 12A and the closing return. The second likewise becomes 34B.
    for (const char* code : {"\xC1\xC2\r1-2 A", "\xC1\r3/4 B"}) {
        setGlyphs(code, "low");
        outer2(gSymbol);
    }
    EXPECT_EQ(test::slurpFile(out_ / "low"), "12A\r34B\r");
}

// A code that cannot be added to the run's text file is told, naming the file
// and why, and the file keeps the lines it had.
TEST_F(ExportTest, ARunsTextFileThatCannotBeWrittenIsTold) {
    ScriptedPrompter p;
    ScopedServices use(test::servicesWith(&Services::prompter, &p));
    ds.tool = 7;
    ds.background = 1;
    ds.Hei = 26.26;
    setGlyphs("A1", "run");
    outer2(gSymbol);
    ASSERT_EQ(lastExportedPath(), (out_ / "run").string());
    // The file is gone when the next code comes.
    fs::remove(out_ / "run");
    setGlyphs("A2", "run");
    outer2(gSymbol);
    EXPECT_EQ(lastExportedPath(), "");
    EXPECT_EQ(messages(p), std::vector<std::string>{"Error creating file: " + (out_ / "run").string() +
                                                    " (No such file or directory)"});
    // A failed write leaves the lines there were.
    std::ofstream(out_ / "run", std::ios::binary) << "A1\r";
    // The next write fails as if the disk were full. The file was put back by hand just before, so
    // its one line shows whether the old content survives.
    failExportWritesOnCall(1);
    setGlyphs("A3", "run");
    outer2(gSymbol);
    EXPECT_EQ(messages(p).size(), 2u);
    EXPECT_EQ(messages(p).back(),
              "Error creating file: " + (out_ / "run").string() + " (No space left on device)");
    EXPECT_EQ(test::slurpFile(out_ / "run"), "A1\r");
}

// The first export leaves cu_len at 0. The second still makes its file, but with no bytes in it.
TEST_F(ExportTest, SecondExportWithoutBuildIsEmpty) {
    ds.tool = 1;
    setGlyphs("XY", "twice");
    outer2(gSymbol);
    copyText(ds.title, "twice2");
    outer2(gSymbol);
    EXPECT_EQ(fs::file_size(out_ / "twice.TXT"), 2u);
    EXPECT_EQ(fs::file_size(out_ / "twice2.TXT"), 0u);
}

TEST_F(ExportTest, CancelledPanelWritesNothingQuietly) {
    ScriptedPrompter p;
    ScopedServices use(test::servicesWith(&Services::prompter, &p));
    // With fileDia 0 the place is asked for in a panel, and the cancel must be queued before the
    // export asks.
    ds.fileDia = 0;
    ds.tool = 1;
    setGlyphs("XY");
    p.cancel();
    outer2(gSymbol);
    EXPECT_TRUE(messages(p).empty());
    EXPECT_TRUE(files().empty());
}

TEST_F(ExportTest, FileThatCannotBeMadeGivesMessage33) {
    ScriptedPrompter p;
    ScopedServices use(test::servicesWith(&Services::prompter, &p));
    // Neither folder exists, and the export reports that instead of making them.
    copyText(ds.globFolS, (out_ / "missing" / "deeper").string());
    ds.tool = 1;
    setGlyphs("XY");
    outer2(gSymbol);
    // The message names the file and says why it could not be made.
    EXPECT_EQ(messages(p), std::vector<std::string>{
                               "Error creating file: " + (out_ / "missing" / "deeper" / "CODE.TXT").string() +
                               " (No such file or directory)"});
    ds.fileDia = 0;
    ds.outToFile = 3;  // no destination at all
    setGlyphs("XY");
    outer2(gSymbol);
    EXPECT_EQ(messages(p).size(), 2u);
}

// A write that fails leaves the old file whole and no part of the new one.
TEST_F(ExportTest, FailedWriteLeavesNoHalfFile) {
    test::designEan13Item("501234567890");
    ds.tool = 2;
    ds.ill = 1115;
    copyText(ds.title, "whole");
    outer2(gSymbol);
    const std::string first = test::slurpFile(out_ / "whole.PDF");
    ASSERT_FALSE(first.empty());

    ScriptedPrompter p;
    ScopedServices use(test::servicesWith(&Services::prompter, &p));
    // The fifth write fails, so part of the new document has already gone out when the error
    // comes.
    failExportWritesOnCall(5);
    // Other digits give other bytes, so the comparison with the first file would notice a
    // replacement.
    test::designEan13Item("400638133393");
    ds.tool = 2;
    ds.ill = 1115;
    copyText(ds.title, "whole");
    outer2(gSymbol);
    EXPECT_EQ(messages(p), std::vector<std::string>{"Error creating file: " + (out_ / "whole.PDF").string() +
                                                    " (No space left on device)"});
    EXPECT_EQ(lastExportedPath(), "");
    // The list also shows that no temporary or partial file stays beside the old one.
    EXPECT_EQ(files(), std::vector<std::string>{"whole.PDF"});
    EXPECT_EQ(test::slurpFile(out_ / "whole.PDF"), first);

    copyText(ds.title, "fresh");
    ds.tool = 1;
    setGlyphs("XY", "fresh");
    // Here there is no earlier file under the name, so a failed write must leave none at all.
    failExportWritesOnCall(1);
    outer2(gSymbol);
    EXPECT_EQ(files(), std::vector<std::string>{"whole.PDF"});
}

}  // namespace
}  // namespace ludmark
