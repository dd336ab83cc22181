// The output window: Generate shows the preview (read back by zxing-cpp), a
// change of a setting rebuilds it, Export and a click export and close, and
// a drag offers the symbol by export kind without ever exporting.
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/generate.h"
#include "platform/controls.h"
#include "platform/folders.h"
#include "platform/pdf_raster.h"
#include "production/menu_dispatch.h"
#include "render/build_cycle.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "symbology/core/units.h"
#include "tests/support/barcode_image.h"
#include "tests/support/fake_field.h"
#include "tests/support/files.h"
#include "tests/windows/preview_reading.h"
#include "tests/windows/windows_fixture.h"
#include "theme/button_cell.h"
#include "theme/measurement_view.h"
#include "theme/text_field_cell.h"
#include "windows/drag_out.h"

namespace ludmark::windows {
namespace {

namespace fs = std::filesystem;

using test::grayOf;

// Files in a folder, by name.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    return names;
}

// The page a written file declares, in points: its %%BoundingBox (EPS) or
// its MediaBox (PDF), from the first corner to the second.
std::optional<QSizeF> declaredPage(const fs::path& file) {
    const std::string text = ludmark::test::slurpFile(file);
    for (const std::string key : {"%%BoundingBox: ", "/MediaBox ["}) {
        const std::size_t at = text.find(key);
        if (at == std::string::npos) continue;
        double v[4] = {};
        std::size_t from = at + key.size();
        for (double& n : v) {
            const std::size_t end = text.find_first_of(" ]\r\n", from);
            if (end == std::string::npos || !parseDouble(std::string_view(text).substr(from, end - from), n))
                return std::nullopt;
            from = end + 1;
        }
        return QSizeF(v[2] - v[0], v[3] - v[1]);
    }
    return std::nullopt;
}

// The window's own picture over the image view, against the image view
// drawn alone: the same pixels when nothing else is drawn over the symbol.
bool nothingOverThePicture(QWidget& window, QWidget& picture) {
    const QImage whole = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage alone = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return whole.copy(picture.geometry()) == alone;
}

class OutputWindowTest : public test::WindowsFixture {
   protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        ds.code = 0;
        ds.variation1 = 0;
        GetCodeText();
        ds.showDia = 0;
        ds.background = 0;
        out_ = dataHome() / "out";
        fs::create_directories(out_);
        ds.fileDia = 3;
        copyText(ds.globFolS, out_.string());
        ds.tool = 2;
        ds.ill = 1115;
        // The code field: the main window's own when it has one, else a stand-in.
        code_ = platform::controls().field(255002);
        if (!code_) {
            layout().services().controls().add(255002, fake_);
            code_ = &fake_;
        }
        code_->setText("501234567890");
        addOn_ = platform::controls().field(255001);
        if (!addOn_) {
            layout().services().controls().add(255001, fakeAddOn_);
            addOn_ = &fakeAddOn_;
        }
    }
    void TearDown() override {
        layout().services().controls().remove(fake_);
        layout().services().controls().remove(fakeAddOn_);
        WindowsFixture::TearDown();
    }

    OutputWindow& window() { return layout().outputWindow(); }
    ClickImage& image() { return *window().OutputImageView(); }

    // Generate, with the preview shown.
    void generate() {
        doOKButton();
        QApplication::processEvents();
    }

    // The measurement views the window shows.
    std::vector<TDWMeasurementView*> shownMeasures() {
        std::vector<TDWMeasurementView*> shown;
        for (TDWMeasurementView* m :
             {window().topmeas(), window().leftmeas(), window().rightmeas(), window().botmeas()})
            if (m->isVisibleTo(&window())) shown.push_back(m);
        return shown;
    }
    // Export into the emptied folder, and the one file it wrote.
    std::optional<fs::path> exportOne() {
        for (const std::string& name : filesIn(out_)) fs::remove(out_ / name);
        window().exportcode()->click();
        const std::vector<std::string> written = filesIn(out_);
        if (written.size() != 1) return std::nullopt;
        return out_ / written[0];
    }

    fs::path out_;
    ludmark::test::FakeField fake_, fakeAddOn_;
    platform::Control* code_ = nullptr;
    platform::Control* addOn_ = nullptr;
};

TEST_F(OutputWindowTest, GeneratePreviewsAndASizeChangeRebuildsIt) {
    generate();
    ASSERT_TRUE(window().isVisible());
    EXPECT_EQ(delegate().OutputWin(), &window());
    const QImage first = image().image();
    ASSERT_FALSE(first.isNull());
    const ludmark::test::Decoded read = ludmark::test::decode(grayOf(first), ZXing::BarcodeFormat::EAN13);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text, "5012345678900");
    EXPECT_NE(window().topLabel()->toolTip().indexOf(QStringLiteral("501234567890")), -1);
    // The temporary build document is gone once the preview holds it.
    EXPECT_FALSE(fs::exists(platform::supportFolder() / ".tlsyng.xpf"));

    doMenu(11, 251);  // 150 %
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(ds.Siz, 150.0);
    const QImage wider = image().image();
    ASSERT_FALSE(wider.isNull());
    EXPECT_GT(wider.width(), first.width() * 1.4);
    EXPECT_GT(image().width(), 0);
    EXPECT_TRUE(ludmark::test::decode(grayOf(wider), ZXing::BarcodeFormat::EAN13).ok);

    EXPECT_TRUE(filesIn(out_).empty());
    window().exportcode()->click();
    EXPECT_FALSE(window().isVisible());
    const std::vector<std::string> written = filesIn(out_);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_NE(written[0].find("501234567890"), std::string::npos);
}

// A symbol larger than the screen: the window stays inside the screen's
// free area with its top bar and Export there, and the picture is scaled
// down whole (it still reads), its dimensions still the symbol's own.
TEST_F(OutputWindowTest, APreviewLargerThanTheScreenIsScaledToFitIt) {
    struct Case {
        const char* name;
        std::int32_t code;
        std::string data;
        double size;
        ZXing::BarcodeFormat format;
    };
    const Case cases[] = {
        {"2,000 characters of QR Code", CodeType::kQrCode, std::string(2000, 'A'), 100,
         ZXing::BarcodeFormat::QRCode},
        {"a long Code 128 at 300 %", CodeType::kCode128, std::string(60, 'Z'), 300,
         ZXing::BarcodeFormat::Code128},
    };
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ds.code = c.code;
        ds.variation1 = 0;
        GetCodeText();
        ds.Siz = c.size;
        code_->setText(c.data);
        generate();
        ASSERT_TRUE(window().isVisible());
        EXPECT_TRUE(area.contains(window().frameGeometry()))
            << window().frameGeometry().x() << "," << window().frameGeometry().y();
        const QRect exportAt(window().exportcode()->mapToGlobal(QPoint(0, 0)), window().exportcode()->size());
        EXPECT_TRUE(area.contains(exportAt));
        EXPECT_TRUE(window().rect().contains(window().exportcode()->geometry()));
        EXPECT_TRUE(window().rect().contains(image().geometry()));
        EXPECT_GT(window().topBar()->width(), 0);
        // Scaled, the dimensions still stand beside the picture, not on it.
        for (const TDWMeasurementView* m : shownMeasures())
            EXPECT_FALSE(m->geometry().intersects(image().geometry())) << m->Text().toStdString();
        EXPECT_TRUE(nothingOverThePicture(window(), image()));
        const QImage shown = image().image();
        ASSERT_FALSE(shown.isNull());
        const ludmark::test::Decoded read = ludmark::test::decode(grayOf(shown), c.format);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.text, c.data);
        window().close();
    }
}

// The dimensions say what the exported file measures (its BoundingBox or
// MediaBox): a linear code with its text, an EAN with an add-on, 2-D codes
// square, oblong and with a text line, DataBar, a box line and inset, and
// the numbers-only line, each exported as EPS and as PDF.  The picture is
// the page at its size, and nothing is drawn over it, with the measurements
// shown or hidden.
TEST_F(OutputWindowTest, TheDimensionsAreWhatTheExportedFileMeasures) {
    struct Case {
        const char* name;
        std::int32_t code, variation;
        const char* data;
        const char* addOn;
        double size, height;
        std::int32_t human;
        double line;
        std::int32_t inset;
    };
    const Case cases[] = {
        {"EAN-13", CodeType::kEan13, 0, "501234567890", "", 100, 26.26, 1, 0, 0},
        {"EAN-13 with a 2-digit add-on at 80 %", CodeType::kEan13, 0, "501234567890", "12", 80, 26.26, 1, 0,
         0},
        {"Code 128 at 200 %", CodeType::kCode128, 0, "Ab-1234xyz", "", 200, 30, 1, 0, 0},
        {"EAN-13 in a box with an inset", CodeType::kEan13, 0, "501234567890", "", 100, 26.26, 1, 4, 3},
        {"QR Code, no text line", CodeType::kQrCode, 0, "Hello QR", "", 150, 26.26, 0, 0, 0},
        {"QR Code with its text line", CodeType::kQrCode, 0, "Hello QR", "", 150, 26.26, 1, 0, 0},
        {"QR Code at 35 %", CodeType::kQrCode, 0, "Hello QR", "", 35, 26.26, 0, 0, 0},
        {"Data Matrix", CodeType::kDataMatrix, 0, "LUDMARK 2026", "", 100, 26.26, 0, 0, 0},
        {"Data Matrix 16X48", CodeType::kDataMatrix, 0, "LUDMARK", "16X48", 200, 26.26, 1, 0, 0},
        {"DataBar", CodeType::kDataBar, 0, "0501234567890", "", 100, 26.26, 1, 0, 0},
        {"numbers only", CodeType::kEan13, 0, "501234567890", "", 100, 0.5, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::int32_t ill : {95, 1115}) {
            SCOPED_TRACE(ill == 95 ? "EPS" : "PDF");
            ds.code = c.code;
            ds.variation1 = c.variation;
            GetCodeText();
            ds.Siz = c.size;
            ds.Hei = ds.cuHei = c.height;
            ds.human = c.human;
            ds.line = ds.gline = c.line;
            ds.insetAmount = c.inset;
            ds.tool = 2;
            ds.ill = ill;
            ds.showSpecs = 1;
            code_->setText(c.data);
            addOn_->setText(c.addOn);
            generate();
            ASSERT_TRUE(window().isVisible())
                << (prompter_.shown().empty() ? "" : prompter_.shown().back().text);
            const QString width = window().topmeas()->Text();
            const QString height = window().leftmeas()->Text();
            const QSize picture = image().size();
            for (const TDWMeasurementView* m : shownMeasures())
                EXPECT_FALSE(m->geometry().intersects(image().geometry())) << m->Text().toStdString();
            EXPECT_TRUE(nothingOverThePicture(window(), image()));
            // Hidden, none is drawn, and the picture stays whole.
            ds.showSpecs = 0;
            doUpdate();
            EXPECT_TRUE(shownMeasures().empty());
            EXPECT_TRUE(nothingOverThePicture(window(), image()));
            EXPECT_EQ(image().size(), picture);

            const std::optional<fs::path> file = exportOne();
            ASSERT_TRUE(file.has_value());
            const std::optional<QSizeF> page = declaredPage(*file);
            ASSERT_TRUE(page.has_value()) << file->string();
            EXPECT_EQ(width, QString::number(page->width() / kPointsPerMm, 'f', 1) + QStringLiteral("mm"));
            EXPECT_EQ(height,
                      QString::number(page->height() / kPointsPerMm, 'f', 2) + QStringLiteral("\nmm"));
            EXPECT_EQ(picture, QSize(qRound(page->width()), qRound(page->height())));
        }
    }
}

// The fitting itself: only the picture shrinks, the rest keeps its size and
// its place around it, and a window that fits is only moved inside the area.
TEST(OutputLayoutFit, OnlyThePictureShrinksAndTheWindowStaysInside) {
    OutputLayout wide;
    wide.window = {100, -500, 3064, 1094};  // content 3064 x 1094, partly below the screen
    wide.image = {32, 62, 3000, 1000};
    wide.topMeasure = {32, 1070, 3000, 10};
    wide.leftMeasure = {0, 62, 32, 1000};
    wide.rightMeasure = {3032, 72, 32, 990};
    const QRect area(0, 0, 1000, 700);
    const OutputLayout fit = fitOutputLayout(wide, area);
    const double s = (1000.0 - 64) / 3000;
    EXPECT_NEAR(fit.image.width, 3000 * s, 1e-9);
    EXPECT_NEAR(fit.image.height, 1000 * s, 1e-9);
    EXPECT_NEAR(fit.window.width, 1000, 1e-9);
    EXPECT_NEAR(fit.window.height, 94 + 1000 * s, 1e-9);
    EXPECT_EQ(fit.image.x, 32);
    EXPECT_EQ(fit.image.y, 62);
    EXPECT_NEAR(fit.topMeasure.y, 62 + 1000 * s + 8, 1e-9);  // still 8 above the picture
    EXPECT_EQ(fit.topMeasure.height, 10);
    EXPECT_NEAR(fit.rightMeasure.x, 32 + 3000 * s, 1e-9);
    EXPECT_EQ(fit.rightMeasure.width, 32);
    // Inside the area (whose top is the primary screen's top here, y upwards).
    const double screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    EXPECT_GE(fit.window.x, 0);
    EXPECT_LE(fit.window.x + fit.window.width, 1000 + 1e-9);
    EXPECT_GE(fit.window.y, screenHeight - 700 - 1e-9);
    EXPECT_LE(fit.window.y + fit.window.height, screenHeight + 1e-9);

    OutputLayout small = wide;
    small.window = {-50, screenHeight - 100, 200, 160};
    small.image = {0, 70, 200, 60};
    const OutputLayout moved = fitOutputLayout(small, area);
    EXPECT_EQ(moved.image, small.image);
    EXPECT_EQ(moved.window.width, 200);
    EXPECT_EQ(moved.window.x, 0);
    EXPECT_EQ(moved.window.y, screenHeight - 160);
}

TEST_F(OutputWindowTest, WhileHiddenNothingIsRebuilt) {
    generate();
    window().close();
    const QImage before = image().image();
    doMenu(11, 251);
    EXPECT_EQ(image().image().cacheKey(), before.cacheKey());
    EXPECT_FALSE(window().isVisible());
}

TEST_F(OutputWindowTest, AClickOnThePreviewExportsAndCloses) {
    generate();
    QTest::mouseClick(&image(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(filesIn(out_).size(), 1u);
}

// A value the build refuses while it is still being typed (built without a
// message) leaves the preview as it was.  Whatever then builds the design as
// it stands (Export, a click on the picture, a drag, a change told, Generate)
// tells the refusal as Generate does, closes the preview, whose picture is of
// a design no longer in force, and writes nothing.
TEST_F(OutputWindowTest, ADesignTheBuildRefusesIsToldAndNeverExported) {
    struct Row {
        const char* what;
        std::function<void()> act;
    } rows[] = {
        {"Export", [this] { window().exportcode()->click(); }},
        {"a click on the picture", [this] { QTest::mouseClick(&image(), Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"a drag",
         [this] {
             int drags = 0;
             image().setDragStarter([&](QMimeData* data, const QImage&) {
                 ++drags;
                 delete data;
             });
             image().mouseDragged();
             EXPECT_EQ(drags, 0);
             image().setDragStarter([](QMimeData* data, const QImage&) { delete data; });
         }},
        {"a change told (a pop-up, a field left)", [] { doUpdate(); }},
        {"Generate", [this] { generate(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ds.Hei = 26.26;
        generate();
        ASSERT_TRUE(window().isVisible());
        const qint64 shown = image().image().cacheKey();
        const std::size_t told = prompter_.shown().size();

        ds.Hei = 3.0;  // the text leaves the bars no height
        setItemDataSelItems(2);
        doUpdateWhileTyping();
        EXPECT_EQ(prompter_.shown().size(), told);
        EXPECT_TRUE(window().isVisible());
        EXPECT_EQ(image().image().cacheKey(), shown);

        r.act();
        QApplication::processEvents();
        ASSERT_EQ(prompter_.shown().size(), told + 1);
        EXPECT_NE(prompter_.shown().back().text.find("The bars have no height"), std::string::npos)
            << prompter_.shown().back().text;
        EXPECT_FALSE(window().isVisible());
        EXPECT_TRUE(filesIn(out_).empty());
    }
}

// A drag never exports, also not when the mouse is released over the image.
TEST_F(OutputWindowTest, ADragOffersTheSymbolAndNeverExports) {
    generate();
    int drags = 0;
    QString offered;
    image().setDragStarter([&](QMimeData* data, const QImage& picture) {
        ++drags;
        offered = data->formats().value(0);
        EXPECT_FALSE(picture.isNull());
        delete data;
    });
    const QPoint from(4, 4);
    QTest::mousePress(&image(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(QApplication::startDragDistance() + 5, 0)),
                     QPointF(image().mapToGlobal(from + QPoint(QApplication::startDragDistance() + 5, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&image(), &move);
    QTest::mouseRelease(&image(), Qt::LeftButton, {}, from);
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(offered, QStringLiteral("application/pdf"));
    EXPECT_TRUE(filesIn(out_).empty());
    EXPECT_TRUE(window().isVisible());
    // The next plain click is a click again.
    QTest::mouseClick(&image(), Qt::LeftButton, {}, from);
    EXPECT_EQ(filesIn(out_).size(), 1u);
}

// What a drag offers for each export kind; the kind's dialect is put back.
TEST_F(OutputWindowTest, DragPayloadByExportKind) {
    struct Row {
        int line;
        std::int32_t tool, ill;
        const char* mime;  // "" : nothing
        int dpi;           // raster kinds: the resolution of the image
        const char* file;  // the file offered beside the data ("" none)
    };
    const Row rows[] = {
        {__LINE__, 2, 95, "application/pdf", 0, "testcode.PDF"},
        {__LINE__, 3, 1, "application/pdf", 0, "testcode.PDF"},
        {__LINE__, 2, 1115, "application/pdf", 0, "testcode.PDF"},
        {__LINE__, 4, 95, "image/tiff", 1200, "testcode.tif"},
        {__LINE__, 5, 95, "image/bmp", 300, "testcode.bmp"},
        {__LINE__, 6, 95, "image/bmp", 300, "testcode.bmp"},
        {__LINE__, 10, 95, "image/png", 600, "testcode.png"},
        {__LINE__, 11, 95, "image/gif", 600, "testcode.gif"},
        {__LINE__, 1, 95, "text/plain", 0, ""},
        {__LINE__, 0, 95, "", 0, ""},
        {__LINE__, 7, 95, "", 0, ""},
        {__LINE__, 8, 95, "", 0, ""},
    };
    generate();
    const fs::path pdf = platform::supportFolder() / "testcode.PDF";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ds.tool = r.tool;
        ds.ill = r.ill;
        const DragPayload p = makeDragPayload();
        EXPECT_EQ(ds.ill, r.ill);
        EXPECT_EQ(ds.tool, r.tool);
        EXPECT_EQ(p.mimeType.toStdString(), r.mime);
        EXPECT_FALSE(p.image.isNull());
        ASSERT_TRUE(fs::exists(pdf));
        if (*r.mime == 0) {
            EXPECT_TRUE(p.data.isEmpty());
            continue;
        }
        EXPECT_EQ(p.file.isEmpty(), *r.file == 0);
        if (*r.file) {
            EXPECT_EQ(fs::path(p.file.toLocalFile().toStdString()).filename(), r.file);
        }
        const std::string mime = r.mime;
        if (mime == "application/pdf") {
            EXPECT_TRUE(p.data.startsWith("%PDF-1.3"));
        } else if (mime == "text/plain") {
            EXPECT_FALSE(p.data.isEmpty());
            EXPECT_FALSE(p.data.startsWith("%"));
        } else if (mime == "image/tiff") {
            EXPECT_TRUE(p.data.startsWith("II*") || p.data.startsWith("MM"));
        }
        if (r.dpi != 0 && mime != "image/tiff" && mime != "image/gif") {
            // The picture is the PDF page at the kind's resolution.
            const QImage decoded = QImage::fromData(p.data);
            ASSERT_FALSE(decoded.isNull());
            const auto page = platform::PdfImage::load(pdf);
            ASSERT_TRUE(page.has_value());
            EXPECT_NEAR(decoded.width(), page->width() * r.dpi / 72.0, 2.0 * r.dpi / 72.0);
        }
    }
}

}  // namespace
}  // namespace ludmark::windows
