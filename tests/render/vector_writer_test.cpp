// The document frame of every dialect: first line, header order, prolog,
// page start and end, trailer, PJL job lines; byte-exact against golden files
// (prolog bytes shown as a placeholder, checked separately).
#include "render/vector_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "render/builtin_outlines.h"
#include "render/eps_headers.h"
#include "render/font_text.h"
#include "render/prologs.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/render/golden.h"
#include "tests/support/render_fixture.h"

namespace ludmark::test {
namespace {

// Adds nothing to the fixture. The tests steer the writer through the fields of the shared ds,
// chiefly ill for the dialect and purePost for the wrapping, and then search the returned document
// as one string.
class VectorWriter : public RenderFixture {};

// The search resumes one character after each hit, not after the whole needle, so overlapping
// matches count too: "aa" is found twice in "aaa".
std::size_t countOf(std::string_view hay, std::string_view needle) {
    std::size_t n = 0;
    for (std::size_t at = hay.find(needle); at != std::string_view::npos; at = hay.find(needle, at + 1)) ++n;
    return n;
}

// The document with each prolog resource's bytes replaced by a short marker,
// so the golden files show the frame and stay small.
std::string withPrologMarkers(std::string doc) {
    for (PrologResource r :
         {kPrologAI11, kPrologAI88, kPrologAI3, kPrologAI5a, kPrologAI5b, kPrologAI5c, kPrologType3}) {
        const std::string bytes(prologBytes(r));
        // The marker keeps the resource's id and byte count, so a golden file still fails when a
        // prolog changes its length or its place. A change of bytes at the same length does not
        // show here.
        const std::string marker =
            "<<TEXT" + std::to_string(r.id) + " " + std::to_string(bytes.size()) + " bytes>>";
        // The search goes on behind the inserted marker, so replaced text is not scanned again,
        // and a prolog that occurs more than once is replaced each time.
        for (std::size_t at = doc.find(bytes); at != std::string::npos;
             at = doc.find(bytes, at + marker.size()))
            doc.replace(at, bytes.size(), marker);
    }
    return doc;
}

// One golden frame. firstLine is really a prefix of the document: the PJL row holds three lines,
// and the PDF rows stop in the middle of one, at the opening brace.
struct FrameCase {
    int ill;
    // In the PostScript rows 0 gives the header with its EPSF part, 1 the header without it, and 2
    // the header without it behind the PJL job lines. The PDF rows start alike for 0 and 2.
    int purePost;
    const char* golden;
    std::string_view firstLine;
};
constexpr FrameCase kFrames[] = {
    {1, 0, "frame_ai11.eps", "%!PS-Adobe-2.0 EPSF-1.2\r"},
    {88, 0, "frame_ai88.eps", "%!PS-Adobe-2.0 EPSF-1.2\r"},
    {93, 0, "frame_ai3.eps", "%!PS-Adobe-3.0 EPSF-3.0\r"},
    {95, 0, "frame_ai5.eps", "%!PS-Adobe-3.0 EPSF-3.0\r"},
    {25, 0, "frame_ilyt.eps", "%!PS-Adobe-2.0 EPSF-1.2\r"},
    {2, 0, "frame_type3.ps", "%!PS-Adobe-2.0\r"},
    {1115, 0, "frame_pdf.pdf", "%PDF-1.3%%Options: {"},
    {95, 1, "frame_ai5_plain.ps", "%!PS-Adobe-3.0\r"},
    {88, 1, "frame_ai88_plain.ps", "%!PS-Adobe-2.0\r"},
    {1, 2, "frame_ai11_pjl.prn", "\x1b%-12345X@PJL JOB\r@PJL ENTER LANGUAGE = POSTSCRIPT \r%!PS-Adobe-2.0\r"},
    {1115, 2, "frame_pdf_pjl_kind.pdf", "%PDF-1.3%%Options: {"},
};

TEST_F(VectorWriter, FramesMatchGoldenFiles) {
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.golden);
        setEan13("5012345678900");
        ds.ill = c.ill;
        ds.purePost = c.purePost;
        const std::string doc = writeDocumentNoRebuild();
        // Checked on the raw document, before the markers go in. As this does not stop the test, a
        // wrong header is reported by itself beside the golden comparison.
        EXPECT_EQ(doc.substr(0, c.firstLine.size()), c.firstLine);
        expectGolden(c.golden, withPrologMarkers(doc));
    }
}

TEST_F(VectorWriter, PjlJobWrapsPostScriptButNeverPdf) {
    const std::string start = "\x1b%-12345X@PJL JOB\r@PJL ENTER LANGUAGE = POSTSCRIPT \r";
    const std::string end = "\x1b%-12345X@PJL EOJ\r\x1b%-12345X";
    ASSERT_EQ(start.size(), 52u);
    ASSERT_EQ(end.size(), 27u);
    for (int ill : {1, 88, 93, 95, 25, 2, 1115}) {
        SCOPED_TRACE(ill);
        setEan13("5012345678900");
        ds.ill = ill;
        ds.purePost = 2;
        const std::string doc = writeDocumentNoRebuild();
        if (ill == 1115) {
            // Looking for the escape byte anywhere rules out the job lines at both ends of the PDF
            // at once.
            EXPECT_EQ(doc.find('\x1b'), std::string::npos);
            EXPECT_EQ(doc.substr(0, 8), "%PDF-1.3");
        } else {
            EXPECT_EQ(doc.substr(0, start.size()), start);
            // The sizes are unsigned: without this guard a document shorter than 33 bytes would
            // make the subtraction below wrap round, and substr would throw instead of the test
            // failing cleanly.
            ASSERT_GE(doc.size(), end.size() + 6);
            // The end of the job must follow the last PostScript line directly, with nothing
            // between them.
            EXPECT_EQ(doc.substr(doc.size() - end.size() - 6), "%%EOF\r" + end);
        }
    }
}

TEST_F(VectorWriter, TrailerLinesPerDialect) {
    // The two counts do not disturb each other: "%%Trailer" needs the percent signs right before
    // the T, so it never matches inside "%%PageTrailer".
    struct Row {
        int ill;
        std::size_t trailers, pageTrailers;
        std::string_view tail;
    };
    const Row rows[] = {
        {1, 1, 1, "U\r%%PageTrailer\r%%Trailer\r_E end\r%%EOF\r"},
        {88, 1, 1,
         "%%Trailer\rAdobe_Illustrator88 /terminate get exec\rAdobe_pattern /terminate get exec\r"
         "Adobe_customcolor /terminate get exec\rAdobe_cshow /terminate get exec\r"
         "Adobe_packedarray /terminate get exec\r%%EOF\r"},
        {93, 2, 1,
         "U\r%%Trailer\r%%PageTrailer\rgsave annotatepage grestore showpage\r%%Trailer\r"
         "Adobe_Illustrator_AI3 /terminate get exec\rAdobe_pattern_AI3 /terminate get exec\r"
         "Adobe_customcolor /terminate get exec\rAdobe_typography_AI3 /terminate get exec\r"
         "Adobe_cshow /terminate get exec\rAdobe_packedarray /terminate get exec\r%%EOF\r"},
        {95, 2, 1,
         "U\r%%Trailer\rLB\r%AI5_EndLayer--\r%%PageTrailer\rgsave annotatepage grestore showpage\r%%Trailer\r"
         "Adobe_IllustratorA_AI5 /terminate get exec\rAdobe_typography_AI5 /terminate get exec\r"
         "Adobe_level2_AI5 /terminate get exec\r%%EOF\r"},
        {25, 2, 2, "U\r%%PageTrailer\r%%Trailer\rLB\r%AI5_EndLayer--\r%%PageTrailer\r"},
        {2, 1, 0,
         "Fill }def\rend/EFN[]def\rend systemdict/currentpacking known{false setpacking}if\r"
         "/TEST $TEST definefont pop\r/TEST findfont/EFN get Fog3.1 begin{RF}forall end\r%%Trailer\r%%EOF\r"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ill);
        setEan13("5012345678900");
        ds.ill = r.ill;
        const std::string doc = writeDocumentNoRebuild();
        EXPECT_EQ(countOf(doc, "%%Trailer\r"), r.trailers);
        EXPECT_EQ(countOf(doc, "%%PageTrailer\r"), r.pageTrailers);
        // The tail is searched for, not compared with the end, because the row for 25 stops at a
        // page trailer ahead of the closing lines. The check below pins the real end for each
        // dialect.
        EXPECT_NE(doc.find(r.tail), std::string::npos) << "missing tail " << r.tail;
        EXPECT_EQ(doc.substr(doc.size() - 6), "%%EOF\r");
    }
}

TEST_F(VectorWriter, IlytHasPageCommentBeforeTheLayer) {
    setEan13("5012345678900");
    ds.ill = 25;
    const std::string doc = writeDocumentNoRebuild();
    // One joined string pins the order and also that no other line stands between the setup, the
    // page comment and the layer.
    EXPECT_NE(
        doc.find("%%EndSetup\r%%Page: 1 1\r%AI5_BeginLayer\r1 1 1 1 0 0 0 79 128 255 Lb\r(Layer 1) Ln\r1 Ap\r"
                 "2540 Ar\r"),
        std::string::npos);
}

TEST_F(VectorWriter, WithoutHumanTextTheSetupEndsRightAfterTheProlog) {
    setEan13("5012345678900");
    ds.ill = 1;
    ds.human = 0;
    ds.variation1 = 6;  // would carry Helvetica with human text on
    std::string doc = writeDocumentNoRebuild();
    const std::string prolog(prologBytes(kPrologAI11));
    // Joining the prolog and the end of the setup proves that no encoding block stands between
    // them.
    EXPECT_NE(doc.find(prolog + "%%EndSetup\r"), std::string::npos);
    // The counterpart: the same symbol and variation with human text on must carry the encoding
    // block, so its absence above is due to human alone.
    ds.human = 1;
    setEan13("5012345678900");
    ds.variation1 = 6;
    doc = writeDocumentNoRebuild();
    EXPECT_NE(doc.find(prolog +
                       "%%BeginEncoding: _Helvetica Helvetica\r[\r]/_Helvetica/Helvetica Z\r%%EndEncoding\r"
                       "%%EndSetup\r"),
              std::string::npos);
}

TEST_F(VectorWriter, PdfCrossReferencePointsAtTheObjects) {
    setEan13("5012345678900");
    ds.ill = 1115;
    const std::string doc = writeDocumentNoRebuild();
    // The table header announces six entries, objects 0 to 5. The "0 6" keeps the search from
    // stopping at the "xref" inside "startxref".
    const std::size_t xref = doc.rfind("xref\r0 6\r");
    ASSERT_NE(xref, std::string::npos);
    const std::size_t sx = doc.find("startxref\r", xref);
    ASSERT_NE(sx, std::string::npos);
    // "startxref" and its line end take 10 characters; stoul reads the decimal offset after them
    // and stops at the next line end.
    EXPECT_EQ(std::stoul(doc.substr(sx + 10)), xref);
    // The header takes 9 bytes and each entry 20, so the entry of object 1 starts at xref + 29 and
    // that of object 2 at xref + 49.
    std::size_t entry = xref + 9 + 20;  // after the free entry
    for (int obj = 1; obj <= 5; ++obj, entry += 20) {
        SCOPED_TRACE(obj);
        // The first 10 characters of an entry are the byte offset padded with zeros. stoul reads
        // base 10 by default, so the leading zeros do not make it octal.
        const std::size_t off = std::stoul(doc.substr(entry, 10));
        // The compared length is the digits of the number plus the 6 characters of " 0 obj", 7 for
        // object 1.
        EXPECT_EQ(doc.substr(off, std::to_string(obj).size() + 6), std::to_string(obj) + " 0 obj");
    }
    const std::size_t dataStart = doc.find("stream\r\n") + 8;
    const std::size_t dataEnd = doc.find("endstream\r");
    // Object 5 holds nothing but the stream length, which must equal the bytes from after "stream"
    // and its line end up to "endstream".
    const std::size_t lengthAt = doc.find("5 0 obj\r") + 8;
    EXPECT_EQ(std::stoul(doc.substr(lengthAt)), dataEnd - dataStart);
    // No Illustrator operators or markers that are not PDF in the content.
    const std::string content = doc.substr(dataStart, dataEnd - dataStart);
    EXPECT_EQ(content.find("%%Barcode: Background"), std::string::npos);
    EXPECT_EQ(content.find("%%Barcode: Transparent"), std::string::npos);
    EXPECT_NE(content.find("%%Barcode: Start\r"), std::string::npos);
    // The line ends on both sides limit the match to a line holding only the group operator, so a
    // "u" inside other text does not count.
    EXPECT_EQ(content.find("\ru\r"), std::string::npos);
}

TEST_F(VectorWriter, WhichHeightsGiveTheTextLine) {
    struct Row {
        double hei;
        int code;
        bool textLine;
    };
    // The height limit is inclusive at 2.0, and zero is no text line. Among the codes tried at a
    // height within the limit, 30, 31, 37 and 38 are refused while 39 is accepted.
    const Row rows[] = {{2.0, 0, true},
                        {0.5, 6, true},
                        {2.01, 0, false},
                        {0.0, 0, false},
                        {1.0, 30, false},
                        {1.0, 31, false},
                        {1.0, 37, false},
                        {1.0, 38, false},
                        {1.0, 39, true},
                        // No two-dimensional symbol: its rows make its height.
                        {1.0, 40, false},
                        {1.0, 41, false},
                        {1.0, 42, false},
                        {1.5, 43, false},
                        {0.5, 44, false},
                        {2.0, 45, false}};
    for (const Row& r : rows) {
        // Packs both inputs into one number for the failure message: height 1.0 with code 31 shows
        // as 1031.
        SCOPED_TRACE(r.hei * 1000 + r.code);
        ds.Hei = r.hei;
        ds.code = r.code;
        EXPECT_EQ(isTextLineSymbol(), r.textLine);
    }
}

// The text line is written as the outlines its page is measured on, in
// every dialect and in PDF: no font text, which a reader would set in a
// stand-in for the bar font, with other descenders and advances.
TEST_F(VectorWriter, TextLineSymbol) {
    for (const int ill : {88, 1, 95, 1115}) {
        SCOPED_TRACE(ill);
        designEan13Item("501234567890");
        ds.Hei = 2.0;
        ds.cuHei = 2.0;
        setItemData(0, 2);
        ds.ill = ill;
        std::vector<DrawnGlyph> drawn;
        setDrawnGlyphLog(&drawn);
        const std::string doc = writeDocument();
        // The log points at the local vector, so it is detached before the round ends, and ahead
        // of the ASSERT below, which can leave the test early.
        setDrawnGlyphLog(nullptr);
        EXPECT_EQ(doc.find("%%Barcode: Start"), std::string::npos);
        // Every character of the line, its check digit included, drawn as
        // an outline of the built-in bar font, and no font text.
        std::string shown;
        for (const DrawnGlyph& g : drawn) {
            EXPECT_EQ(g.set, DrawnSet::Main);
            shown += static_cast<char>(g.code);
        }
        // The item was given 12 digits. The 13th is the check digit: 30 + 3 x 20 = 90 is already a
        // multiple of ten, which gives 0.
        EXPECT_EQ(shown, "5012345678900");
        EXPECT_EQ(doc.find("(5012345678900)"), std::string::npos);
        EXPECT_EQ(doc.find("LudmarkAB"), std::string::npos);
        // The page holds the line as drawn: its advance rounded up to whole
        // points (the digits of the bar font stand on the baseline, within
        // their advance).
        const auto advance = fontAdvanceWidth(
            platform::fonts(), platform::fonts().findForDrawing("LudmarkAB"), "5012345678900", 10.0);
        ASSERT_TRUE(advance);
        // Width and height as the page box writes them, with six decimals. The height equals the
        // text size of 10 used for the advance above.
        const std::string page = formatFixed(std::ceil(*advance), 6) + " 10.000000";
        if (ill == 1115) {
            EXPECT_EQ(doc.find("/Font"), std::string::npos);
            EXPECT_EQ(doc.find(" Tj"), std::string::npos);
            EXPECT_NE(doc.find("/MediaBox [0 0 " + page + "]\r"), std::string::npos);
        } else {
            EXPECT_NE(doc.find("%%BoundingBox: 0 0 " + page + "\r"), std::string::npos);
        }
    }
}

TEST_F(VectorWriter, NulBytesReachTheFileAsZero) {
    auto sink = OutputSink::memory();
    rs.filRef = sink.get();
    const char bytes[] = {'a', '\0', 'b', '\0'};
    // The length is passed because the array has no terminator and holds NULs itself. Each NUL
    // comes out as the character '0', so four bytes stay four.
    TEInsert2(bytes, 4);
    // filRef only borrows the sink, so it is cleared while the local owner is still alive; the
    // bytes can be read afterwards.
    rs.filRef = nullptr;
    EXPECT_EQ(sink->bytes(), "a0b0");
}

TEST_F(VectorWriter, TitleLineCleansControlAndHighBytes) {
    setEan13("5012345678900");
    copyText(ds.chMainCode2, "50\t23\xc3\xa9");
    // Lengths count bytes, not characters: two digits, a tab, two digits and a two-byte letter
    // make 7. The title has one dash per byte, hence one for the tab and two for the letter.
    ds.len11 = 7;
    ds.len1 = 7;
    ds.ill = 95;
    const std::string doc = writeDocumentNoRebuild();
    EXPECT_NE(doc.find("%%Title: 50-23--\r"), std::string::npos);
}

TEST_F(VectorWriter, FailedBuildStillGivesACompleteDocument) {
    // The item holds no data: the rebuild refuses, the page stays empty, and
    // the document is still closed by its page end and trailer.
    designEan13Item("");
    ds.ill = 95;
    const std::string doc = writeDocument();
    EXPECT_EQ(doc.find("%%Barcode: Start"), std::string::npos);
    // The page start must be written as well, not only the closing lines checked next.
    EXPECT_NE(doc.find("%AI5_BeginLayer\r"), std::string::npos);
    EXPECT_NE(doc.find("U\r%%Trailer\rLB\r"), std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 6), "%%EOF\r");
}

TEST_F(VectorWriter, EpsOutRebuildsTheSymbolFromTheLabelItem) {
    designEan13Item("501234567890");
    ds.ill = 95;
    const std::string doc = writeDocument();
    EXPECT_NE(doc.find("%%Title: 501234567890"), std::string::npos);
    const std::size_t bars = doc.find("%%Barcode: Barcode\r");
    const std::size_t end = doc.find("%%Barcode: End Data\r");
    // Both markers must exist before their positions are subtracted below; npos would cut out a
    // meaningless range.
    ASSERT_NE(bars, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // EAN-13: 30 bars, each one closed path of five lines and "f".
    EXPECT_EQ(countOf(doc.substr(bars, end - bars), "  L\rf\r"), 30u);
    EXPECT_EQ(ds.BW, 0);
}

}  // namespace
}  // namespace ludmark::test
