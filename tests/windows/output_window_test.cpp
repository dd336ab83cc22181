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
#include <memory>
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
#include "tests/support/barcode_image.h"
#include "tests/support/fake_field.h"
#include "tests/windows/preview_reading.h"
#include "tests/windows/windows_fixture.h"
#include "theme/button_cell.h"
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
    }
    void TearDown() override {
        layout().services().controls().remove(fake_);
        WindowsFixture::TearDown();
    }

    OutputWindow& window() { return layout().outputWindow(); }
    ClickImage& image() { return *window().OutputImageView(); }

    // Generate, with the preview shown.
    void generate() {
        doOKButton();
        QApplication::processEvents();
    }

    fs::path out_;
    ludmark::test::FakeField fake_;
    platform::Control* code_ = nullptr;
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
        const QImage shown = image().image();
        ASSERT_FALSE(shown.isNull());
        const ludmark::test::Decoded read = ludmark::test::decode(grayOf(shown), c.format);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.text, c.data);
        window().close();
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
