// ludmark_manual SOURCE.html OUT.pdf: writes the user manual as a PDF (A4),
// from its HTML source, with Qt's own text layout.  Run by the build; the
// manual's images and links are resolved beside the source.
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: ludmark_manual SOURCE.html OUT.pdf\n", stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "ludmark_manual: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString html = QString::fromUtf8(in.readAll());

    QPdfWriter pdf(out);
    pdf.setTitle(QStringLiteral("Ludmark User Manual"));
    pdf.setCreator(QStringLiteral("ludmark_manual"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                  QPageLayout::Millimeter));
    pdf.setResolution(300);

    QTextDocument doc;
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(source).absolutePath() + QLatin1Char('/')));
    QFont body(QStringLiteral("Nimbus Sans"));
    body.setStyleHint(QFont::SansSerif);
    body.setPointSizeF(10.5);
    doc.setDefaultFont(body);
    doc.setHtml(html);
    doc.print(&pdf);
    if (!QFileInfo(out).isFile() || QFileInfo(out).size() == 0) {
        std::fprintf(stderr, "ludmark_manual: %s was not written\n", argv[2]);
        return 1;
    }
    return 0;
}
