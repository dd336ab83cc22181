// The result page's Measurements and Deviances tables over a store of real
// reports: ITF-14, EAN-13 and Code 128 exported by `ludmark make`, verified by
// `ludmark verify`, each report (the verifier's log) stored as a plug-in
// stores it.  At every width of the area, narrow or wide, each value stands
// under the label of its column on the screen, as the report's own lines put
// it under that label; what is wider than the area scrolls sideways.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "proofdesk/app.h"
#include "proofdesk/tests/support/fixtures.h"
#include "proofdesk/window1.h"

namespace proofdesk {
namespace {

namespace fs = std::filesystem;
using testing::FixtureRow;
using testing::TempDir;

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// `ludmark ARGS` with `home` as its XDG_DATA_HOME; its exit status.
int ludmark(const fs::path& home, const std::vector<std::string>& args) {
    std::string command = "XDG_DATA_HOME=" + quoted(home.string()) + " " + quoted(LUDMARK_BINARY);
    for (const std::string& a : args) command += " " + quoted(a);
    command += " >/dev/null 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Symbol {
    const char* type;
    const char* data;
};

// Each symbol exported and verified; its report as the verifier's log holds
// it (CR line ends), one row each.
std::vector<FixtureRow> verifiedRows(const fs::path& dir, const std::vector<Symbol>& symbols) {
    std::vector<FixtureRow> rows;
    const fs::path out = dir / "exports", home = dir / "home";
    for (const Symbol& s : symbols) {
        fs::remove_all(out);
        fs::create_directories(out);
        EXPECT_EQ(ludmark(home, {"make", "--reset", "--type", s.type, "--data", s.data, "--save", "eps",
                                 "--folder", out.string()}),
                  0)
            << s.type;
        for (const fs::directory_entry& e : fs::directory_iterator(out)) {
            EXPECT_EQ(ludmark(home, {"verify", e.path().string()}), 0) << e.path();
            const std::string report = testing::readFile(home / "TidewellVerifier" / "NewVerifierLog");
            rows.push_back({std::to_string(rows.size() + 1),
                            "2026-01-0" + std::to_string(rows.size() + 1) + " 10:00:00",
                            e.path().filename().string(), "PASS", report});
        }
    }
    return rows;
}

bool isLabelLine(const QString& line) {
    const QString letters = QString(line).remove(QLatin1Char(' '));
    return !letters.isEmpty() &&
           letters.count(QLatin1Char('B')) + letters.count(QLatin1Char('S')) == letters.size();
}

// Where a table's value stands on the screen against the labels: "" when
// every value of every line stands under the label its line puts it under
// (the one label whose character lies within the value's characters), on
// the same row of the screen and within the value's width; else the first
// value that does not, and the number of values looked at in `values`.
std::string misplacedValue(QPlainTextEdit& area, int& values) {
    values = 0;
    QTextDocument* document = area.document();
    QTextBlock header;
    std::vector<int> labels;  // the labels' character positions in the label line
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        document->documentLayout()->blockBoundingRect(block);  // laid out now
        const QString text = block.text();
        if (isLabelLine(text)) {
            header = block;
            labels.clear();
            for (int k = 0; k < text.size(); ++k)
                if (text[k] != QLatin1Char(' ')) labels.push_back(k);
            continue;
        }
        if (!header.isValid() || text.trimmed().isEmpty() || text.trimmed() == QStringLiteral("\u2026"))
            continue;
        QTextLayout* valueLayout = block.layout();
        QTextLayout* labelLayout = header.layout();
        for (int a = 0; a < text.size();) {
            if (text[a] == QLatin1Char(' ')) {
                ++a;
                continue;
            }
            int b = a;
            while (b < text.size() && text[b] != QLatin1Char(' ')) ++b;
            ++values;
            const std::string what = "the value \"" + text.mid(a, b - a).toStdString() + "\" at character " +
                                     std::to_string(a) + " of \"" + text.toStdString() + "\"";
            int label = -1;
            for (int k : labels)
                if (k >= a && k < b) label = k;
            if (label < 0) return what + " stands under no label in the report itself";
            const QTextLine first = valueLayout->lineForTextPosition(a);
            const QTextLine last = valueLayout->lineForTextPosition(b - 1);
            const QTextLine over = labelLayout->lineForTextPosition(label);
            if (!first.isValid() || !over.isValid()) return what + " is not laid out";
            if (first.lineNumber() != last.lineNumber()) return what + " is broken over two rows";
            if (first.lineNumber() != over.lineNumber())
                return what + " is on screen row " + std::to_string(first.lineNumber()) +
                       " of its line, its label \"" + header.text().mid(label, 1).toStdString() +
                       "\" on row " + std::to_string(over.lineNumber());
            const double left = first.cursorToX(a), right = first.cursorToX(b), x = over.cursorToX(label);
            if (x < left || x >= right)
                return what + " spans " + std::to_string(left) + " to " + std::to_string(right) +
                       " on the screen, its label stands at " + std::to_string(x);
            a = b;
        }
    }
    return {};
}

TEST(MeasurementTables, LabelsAndValuesShareTheirColumnsAtEveryWidth) {
    TempDir dir;
    const fs::path database = dir / "results.db";
    const std::vector<FixtureRow> rows = verifiedRows(dir.path(), {{"ITF 14", "1501234567890"},
                                                                   {"EAN 13", "501234567890"},
                                                                   {"Code 128", "Proofdesk 128"},
                                                                   {"Code 128", "A1b2C3d4E5f6G7h8I9j0"}});
    ASSERT_EQ(rows.size(), 4u);
    testing::writeResultsDatabase(database, rows);
    testing::FixedAppearance appearance;
    std::vector<QString> messages;
    App app(appearance, Locations{database, dir / "resources", dir / "appdata", dir / "host"},
            [&](QWidget*, const QString& text) { messages.push_back(text); });
    app.Open();
    QCoreApplication::processEvents();
    Window1& w = app.window1();
    ASSERT_EQ(w.Listbox1->rowCount(), 4);

    const int widths[] = {120, 250, 386, 403, 640, 1000};  // the layout's areas are 386 and 403 wide
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(rows[static_cast<size_t>(row)].document);
        // As a real double-click arrives: press, release, double-click, release.
        const QRect cell = w.Listbox1->visualRect(w.Listbox1->model()->index(row, 1));
        QTest::mouseClick(w.Listbox1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(w.Listbox1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(w.Listbox1->viewport(), Qt::LeftButton, {}, cell.center());
        QCoreApplication::processEvents();
        ASSERT_EQ(w.page(), 2);
        for (int tab : {0, 1}) {
            w.TabPanel1->setCurrentIndex(tab);
            QPlainTextEdit& area = tab == 0 ? *w.TextArea1 : *w.TextArea2;
            ASSERT_TRUE(isLabelLine(area.document()->begin().text())) << area.toPlainText().toStdString();
            const QSize laidOut = area.size();
            for (int width : widths) {
                SCOPED_TRACE(::testing::Message()
                             << (tab == 0 ? "Measurements" : "Deviances") << ", " << width << " pixels wide");
                area.resize(width, laidOut.height());
                QCoreApplication::processEvents();
                int values = 0;
                EXPECT_EQ(misplacedValue(area, values), "");
                EXPECT_GT(values, 30);
                // Whatever is wider than the area is reached by scrolling
                // sideways: scrolled to its end, the end of every line is in view.
                QScrollBar* sideways = area.horizontalScrollBar();
                sideways->setValue(sideways->maximum());
                QCoreApplication::processEvents();
                for (QTextBlock b = area.document()->begin(); b.isValid(); b = b.next()) {
                    QString text = b.text();
                    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
                    QTextCursor end(b);
                    end.setPosition(b.position() + static_cast<int>(text.size()));
                    EXPECT_LE(area.cursorRect(end).left(), area.viewport()->width())
                        << "the end of \"" << text.toStdString() << "\" cannot be scrolled to";
                }
                sideways->setValue(0);
            }
            area.resize(laidOut);
        }
        QTest::mouseClick(w.PushButton2, Qt::LeftButton);
        ASSERT_EQ(w.page(), 1);
    }
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace proofdesk
