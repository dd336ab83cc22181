// The window over a fixture database, offscreen: start-up on the results list,
// the rows and their colours, the result page, the page switches, the installer
// page, the appearance rule, the layout and the menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>
#include <clocale>
#include <memory>
#include <optional>

#include "proofdesk/app.h"
#include "proofdesk/appearance.h"
#include "proofdesk/display_text.h"
#include "proofdesk/installer.h"
#include "proofdesk/rect_box.h"
#include "proofdesk/segmented_control.h"
#include "proofdesk/tests/support/fixtures.h"
#include "proofdesk/window1.h"

namespace proofdesk {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::threeRows;
using testing::writeResultsDatabase;

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class WindowTest : public ::testing::Test {
   protected:
    void SetUp() override { writeResultsDatabase(database, threeRows()); }

    App& start() {
        app = std::make_unique<App>(appearance,
                                    Locations{database, dir / "resources", dir / "appdata", dir / "host"},
                                    [this](QWidget*, const QString& text) {
                                        messages.push_back(text);
                                        if (onMessage) onMessage();
                                    });
        app->Open();
        QCoreApplication::processEvents();
        return *app;
    }
    Window1& window() { return app->window1(); }
    // The store and everything beside it that a writer leaves ("-journal", "-wal", ...).
    void removeStore() {
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) {
            if (e.path().filename().string().starts_with("results.db")) fs::remove(e.path());
        }
    }

    void doubleClickRow(int row) {
        QTableWidget* list = window().Listbox1;
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        // As a real double-click arrives: press, release, double-click, release.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, cell.center());
        QCoreApplication::processEvents();
    }
    void clickSegment(int index) {
        QTest::mouseClick(window().MainTabs, Qt::LeftButton, {},
                          window().MainTabs->segmentRect(index).center());
        QCoreApplication::processEvents();
    }
    // The colour of a row's background, beside its first cell's text.
    QRgb rowBackground(int row) {
        QTableWidget* list = window().Listbox1;
        QEvent leave(QEvent::Leave);  // no row under the pointer, so none is drawn hovered
        QApplication::sendEvent(list->viewport(), &leave);
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        return list->viewport()->grab().toImage().pixel(cell.right() - 4, cell.center().y()) | 0xFF000000;
    }

    TempDir dir;
    fs::path database = dir / "results.db";
    testing::FixedAppearance appearance;
    std::vector<QString> messages;
    std::function<void()> onMessage;
    std::unique_ptr<App> app;
};

TEST_F(WindowTest, StartsOnTheResultsListWithOneRowPerRecord) {
    start();
    Window1& w = window();
    EXPECT_EQ(w.windowTitle(), "Quenlow Verification Storage");
    EXPECT_EQ(w.content()->size(), QSize(968, 628));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());  // not resizable
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(w.MainTabs->isSelected(0));
    EXPECT_TRUE(w.MainTabs->isSelected(1));
    EXPECT_EQ(w.page(), 1);
    EXPECT_EQ(w.listMessage(), "");

    const char* cells[3][4] = {
        {"2024-03-18 09:41:07", "Carton 12x330ml.ai", " 5012345678900", "PASS"},
        {"2024-03-18 10:02:55", "Pharmacy leaflet v3.pdf", " A40156B", "PASS"},
        {"2024-03-19 14:17:30", "Shelf label.pdf", "", "FAIL"},
    };
    QTableWidget* list = w.Listbox1;
    ASSERT_EQ(list->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(list->item(row, column)->text(), cells[row][column]);
        EXPECT_EQ(list->item(row, 0)->data(Qt::UserRole).toByteArray(),
                  QByteArray::number(row + 1));  // the tag
        EXPECT_EQ(list->rowHeight(row), 25);
    }
    const char* headings[] = {"Date - Time", "Document", "Read Value", "Grade"};
    // "Grade" gets what its heading needs (at least 50), and the columns fit
    // beside a scroll bar: both from "Read Value" (the caption test below).
    const int widths[] = {200, 325, 0, std::max(50, list->horizontalHeader()->sectionSizeHint(3))};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(list->horizontalHeaderItem(column)->text(), headings[column]);
        if (widths[column] > 0) {
            EXPECT_EQ(list->columnWidth(column), widths[column]);
        }
    }
    EXPECT_GE(list->columnWidth(2), 250);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(WindowTest, RowsAlternateTintedAndPlain) {
    start();
    EXPECT_EQ(rowBackground(0), 0xFFEDF3FEu);
    EXPECT_EQ(rowBackground(1), 0xFFFFFFFFu);
    EXPECT_EQ(rowBackground(2), 0xFFEDF3FEu);
    appearance.dark = true;
    EXPECT_EQ(rowBackground(0), 0xFF161616u);
    EXPECT_EQ(rowBackground(1), appearance.fill.rgb());
}

TEST_F(WindowTest, DoubleClickShowsTheResult) {
    start();
    Window1& w = window();
    doubleClickRow(0);
    ASSERT_EQ(w.page(), 2);
    // The values as a person writes them: no blanks before them, no padding zeros.
    const char* values[] = {"EAN-GS1 13",
                            "5012345678900",
                            "37.29 mm",
                            "100 %",
                            "0 microns",
                            "Within Specification",
                            "Within readable specification - PASS",
                            "Carton 12x330ml.ai",
                            "PASS"};
    for (size_t k = 0; k < 9; ++k) EXPECT_EQ(w.Label6[k]->text(), values[k]) << "Label6 " << k;
    EXPECT_EQ(w.resultNote(), "");
    const QString header = QStringLiteral("    S       B        S        B        S\n");
    EXPECT_TRUE(w.TextArea1->toPlainText().startsWith(header + QString(9, ' ') + " 330"))
        << w.TextArea1->toPlainText().toStdString();
    EXPECT_TRUE(w.TextArea2->toPlainText().startsWith(header + QString(9, ' ') + " 0"));
    EXPECT_FALSE(w.TextArea1->toPlainText().contains("Bar/Space"));
    EXPECT_TRUE(w.TextArea1->isReadOnly());
}

// "Double Click on a result to see the full report" holds for a report of no
// barcode too: its own text, whole, with the document and grade; no values
// or tables of a barcode shown before stay behind.
TEST_F(WindowTest, FailureRowShowsItsReport) {
    start();
    Window1& w = window();
    doubleClickRow(0);
    ASSERT_EQ(w.page(), 2);
    w.TabPanel1->setCurrentIndex(1);
    QTest::mouseClick(w.PushButton2, Qt::LeftButton);
    ASSERT_EQ(w.page(), 1);

    doubleClickRow(2);
    ASSERT_EQ(w.page(), 2);
    EXPECT_EQ(w.Label6[7]->text(), "Shelf label.pdf");
    EXPECT_EQ(w.Label6[8]->text(), "FAIL");
    for (size_t k = 0; k <= 6; ++k) EXPECT_EQ(w.Label6[k]->text(), "") << "Label6 " << k;
    EXPECT_EQ(w.TabPanel1->currentIndex(), 0);
    EXPECT_TRUE(w.TextArea1->isVisibleTo(w.PagePanel1));
    EXPECT_EQ(w.TextArea1->toPlainText().trimmed(), "Paths are not a valid barcode (FAIL)");
    EXPECT_EQ(w.TextArea2->toPlainText(), "");
}

// A table of any size shows at once: its first page of rows, then more as
// the list is scrolled or moved through to them, until every row is there.
TEST_F(WindowTest, RowsComeAsTheListNeedsThem) {
    const int page = Window1::kListPage;
    const int total = 3 * page + 17;
    std::vector<testing::FixtureRow> rows;
    for (int i = 1; i <= total; ++i) {
        const std::string n = std::to_string(i);
        rows.push_back(
            {n, "2024-01-01 " + n, "Doc " + n + ".pdf", "PASS", "Code is 39\rCode reads " + n + "\r"});
    }
    writeResultsDatabase(database, rows);
    start();
    Window1& w = window();
    QTableWidget* list = w.Listbox1;
    EXPECT_EQ(list->rowCount(), page);
    EXPECT_FALSE(w.listComplete());

    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(list->rowCount(), 2 * page);

    list->setFocus();
    for (int i = 0; i < 10 && !w.listComplete(); ++i) {
        QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(w.listComplete());
    ASSERT_EQ(list->rowCount(), total);
    for (int row : {0, page - 1, page, 2 * page, total - 1}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list->item(row, 1)->text().toStdString(), "Doc " + std::to_string(row + 1) + ".pdf");
        EXPECT_EQ(list->item(row, 0)->data(Qt::UserRole).toByteArray(), QByteArray::number(row + 1));
    }

    // A row of a later page opens; coming back finds it again, selected and in view.
    const int scrolled = list->verticalScrollBar()->value();
    doubleClickRow(total - 1);
    ASSERT_EQ(w.page(), 2);
    EXPECT_EQ(w.Label6[7]->text().toStdString(), "Doc " + std::to_string(total) + ".pdf");
    QTest::mouseClick(w.PushButton2, Qt::LeftButton);
    EXPECT_EQ(list->rowCount(), total);
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(list->currentRow(), total - 1);
}

// Ctrl+End, typed where the keyboard focus is, goes to the table's last row,
// however many rows have been read so far.
TEST_F(WindowTest, CtrlEndGoesToTheLastRowOfTheTable) {
    const int total = Window1::kListPage + 100;
    std::vector<testing::FixtureRow> rows;
    for (int i = 1; i <= total; ++i) {
        const std::string n = std::to_string(i);
        rows.push_back({n, "d", "Doc " + n + ".pdf", "PASS", "Code is 39\rCode reads " + n + "\r"});
    }
    writeResultsDatabase(database, rows);
    start();
    Window1& w = window();
    QTableWidget* list = w.Listbox1;
    ASSERT_EQ(list->rowCount(), Window1::kListPage);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 1)).center());
    ASSERT_EQ(QApplication::focusWidget(), list);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.listComplete());
    ASSERT_EQ(list->rowCount(), total);
    EXPECT_EQ(list->currentIndex().row(), total - 1);
    EXPECT_EQ(list->item(total - 1, 1)->text().toStdString(), "Doc " + std::to_string(total) + ".pdf");
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->model()->index(total - 1, 1))));
}

// A note shown with rows stands below the list, in room of its own: every way
// of going to the list's end (Ctrl+End, End, Page Down, the wheel), typed
// where the keyboard focus is, brings the last row of the table wholly into
// view, and the note lies clear of the list, inside the list's frame.  With
// the system font as the window has it and a larger one (the list's heading
// and the note's lines grow); a table of many pages and one of a few.
TEST_F(WindowTest, TheNoteBelowTheListHidesNoRow) {
    using testing::LogLeft;
    const auto numbered = [](int count) {
        std::vector<testing::FixtureRow> rows;
        for (int i = 1; i <= count; ++i) {
            const std::string n = std::to_string(i);
            rows.push_back(
                {n, "2024-01-01 " + n, "Doc " + n + ".pdf", "PASS", "Code is 39\rCode reads " + n + "\r"});
        }
        return rows;
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        int rows;  // listed, once every page is read
        const char* last;
        // A plug-in writes the store when the list is first read, and is
        // killed before the rest is read: the note comes while the list is
        // gone through.
        bool writerKilledMeanwhile = false;
    };
    const Case cases[] = {
        {"a hot journal under 1,000 rows",
         [&](const fs::path& p) { testing::leaveInterruptedWrite(p, false, numbered(1000)); }, 1000,
         "Doc 1000.pdf"},
        {"a hot journal under 25 rows",
         [&](const fs::path& p) { testing::leaveInterruptedWrite(p, false, numbered(25)); }, 25,
         "Doc 25.pdf"},
        {"a killed log writer over 25 rows",
         [&](const fs::path& p) { testing::leaveLog(p, LogLeft::Unfinished, true, numbered(25)); }, 26,
         "Fourth.pdf"},
        {"a log writer killed while 1,000 rows are read",
         [&](const fs::path& p) { writeResultsDatabase(p, numbered(1000)); }, 1001, "Fourth.pdf", true},
    };
    enum class Way { CtrlEnd, End, PageDown, Wheel };
    const std::pair<Way, const char*> ways[] = {
        {Way::CtrlEnd, "Ctrl+End"}, {Way::End, "End"}, {Way::PageDown, "Page Down"}, {Way::Wheel, "wheel"}};
    const QFont standard = QApplication::font();
    struct FontBack {
        QFont font;
        ~FontBack() { QApplication::setFont(font); }
    } back{standard};
    for (int pixels : {0, 20}) {
        SCOPED_TRACE(pixels);
        QFont font = standard;
        if (pixels > 0) font.setPixelSize(pixels);
        QApplication::setFont(font);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            for (const auto& [way, name] : ways) {
                SCOPED_TRACE(name);
                removeStore();
                c.make(database);
                std::optional<testing::StoreWriter> writer;
                if (c.writerKilledMeanwhile) writer.emplace(database);
                start();
                Window1& w = window();
                QTableWidget* list = w.Listbox1;
                const auto* note = w.findChild<QLabel*>("ListMessage");
                const auto inWindow = [&w](const QWidget* widget, const QRect& r) {
                    return QRect(widget->mapTo(&w, r.topLeft()), r.size());
                };
                const auto noteStandsApart = [&] {
                    ASSERT_TRUE(note->isVisibleTo(&w)) << "no note";
                    ASSERT_TRUE(w.listMessage().startsWith("A plug-in stopped in the middle of writing"));
                    const QRect noteRect = inWindow(note, note->rect());
                    EXPECT_FALSE(noteRect.intersects(inWindow(list, list->rect())));
                    EXPECT_FALSE(noteRect.intersects(inWindow(list->viewport(), list->viewport()->rect())));
                    EXPECT_TRUE(inWindow(w.Canvas2, w.Canvas2->rect()).contains(noteRect));
                    // The note's lines fit in its room.
                    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
                };
                if (writer) {
                    EXPECT_EQ(w.listMessage().toStdString(), "");
                    writer->stop();
                } else {
                    noteStandsApart();
                }

                w.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(list->model()->index(0, 1)).center());
                ASSERT_EQ(QApplication::focusWidget(), list);
                QScrollBar* bar = list->verticalScrollBar();
                // Each way, as often as a person would press or turn it to reach the end.
                for (int step = 0; step < 2000; ++step) {
                    const bool atEnd = w.listComplete() && (way == Way::Wheel ? bar->value() == bar->maximum()
                                                                              : list->currentIndex().row() ==
                                                                                    list->rowCount() - 1);
                    if (atEnd && step > 0) break;
                    QWidget* focus = QApplication::focusWidget();
                    switch (way) {
                        case Way::CtrlEnd:
                            QTest::keyClick(focus, Qt::Key_End, Qt::ControlModifier);
                            break;
                        case Way::End:
                            QTest::keyClick(focus, Qt::Key_End);
                            break;
                        case Way::PageDown:
                            QTest::keyClick(focus, Qt::Key_PageDown);
                            break;
                        case Way::Wheel: {
                            const QPointF at = list->viewport()->rect().center();
                            QWheelEvent turn(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                            QApplication::sendEvent(list->viewport(), &turn);
                            break;
                        }
                    }
                    QCoreApplication::processEvents();
                }
                ASSERT_TRUE(w.listComplete());
                ASSERT_EQ(list->rowCount(), c.rows);
                EXPECT_EQ(list->item(c.rows - 1, 1)->text(), c.last);
                if (way != Way::Wheel) {
                    EXPECT_EQ(list->currentIndex().row(), c.rows - 1);
                }
                QRect lastRow = list->visualRect(list->model()->index(c.rows - 1, 0));
                for (int column = 1; column < list->columnCount(); ++column)
                    lastRow |= list->visualRect(list->model()->index(c.rows - 1, column));
                EXPECT_TRUE(list->viewport()->rect().contains(lastRow))
                    << "last row " << lastRow.top() << ".." << lastRow.bottom() << " in a viewport of "
                    << list->viewport()->height();
                noteStandsApart();
                EXPECT_FALSE(inWindow(list->viewport(), lastRow).intersects(inWindow(note, note->rect())));
                app.reset();
            }
        }
    }
}

// A result far too long to show whole, as a plug-in may store one: a report
// of 200,000,000 bytes on one line, and one of 2 GB (more than SQLite loads).
// The list shows it and the result page opens it, each value cut to what a
// control shows readably and ending in "…", and the page says why.
TEST_F(WindowTest, AResultTooLongToShowWholeIsShownCutWithANote) {
    const QString ellipsis(QChar(0x2026));
    const QString as = QString(kShownCharacters, 'A');
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        QString readValue;
        QString codeReads;  // how the label's text starts
        bool codeReadsCut;
        const char* size;
    };
    const Case cases[] = {
        {"200,000,000 bytes on one line",
         [](const fs::path& p) {
             std::vector<testing::FixtureRow> rows(1);
             rows[0] = {"1", "2024-03-18 09:41:07", "Long.pdf", "PASS", "Code is 39\rCode reads "};
             rows[0].results.resize(200'000'000, 'A');
             writeResultsDatabase(p, rows);
         },
         // The list keeps the blank before the data; the page does not.
         " " + as.left(kShownCharacters - 1) + ellipsis, "AAAA", true, "200 MB"},
        {"2 GB",
         [](const fs::path& p) {
             testing::writeHugeRowDatabase(p, "Long.pdf", "Code is 39\rCode reads ABC\r", 2'000'000'000);
         },
         " ABC", "ABC", false, "2 GB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(database);
        start();
        Window1& w = window();
        ASSERT_EQ(w.Listbox1->rowCount(), 1) << w.listMessage().toStdString();
        EXPECT_EQ(w.listMessage(), "");
        EXPECT_EQ(w.Listbox1->item(0, 1)->text(), "Long.pdf");
        EXPECT_EQ(w.Listbox1->item(0, 2)->text(), c.readValue);
        doubleClickRow(0);
        ASSERT_EQ(w.page(), 2);
        EXPECT_EQ(w.Label6[0]->text(), "39");
        // Cut, and then to the label's width: what shows ends in "…".
        EXPECT_TRUE(w.Label6[1]->text().startsWith(c.codeReads)) << w.Label6[1]->text().toStdString();
        EXPECT_EQ(w.Label6[1]->text().endsWith(ellipsis), c.codeReadsCut);
        EXPECT_EQ(w.Label6[7]->text(), "Long.pdf");
        EXPECT_TRUE(w.resultNote().contains(QStringLiteral("its report holds %1").arg(c.size)))
            << w.resultNote().toStdString();
        EXPECT_TRUE(w.PagePanel1->widget(2)->findChild<QLabel*>("ResultNote")->isVisibleTo(w.PagePanel1));
        app.reset();
    }
    // A result of a usual size opens with no note.
    writeResultsDatabase(database, threeRows());
    start();
    doubleClickRow(0);
    ASSERT_EQ(window().page(), 2);
    EXPECT_EQ(window().resultNote(), "");
}

// A plug-in killed in the middle of writing: its committed results are
// listed, and the list says that one was being written.
TEST_F(WindowTest, AnInterruptedWriterIsToldAndItsCommittedRowsListed) {
    testing::leaveInterruptedWrite(database);
    start();
    Window1& w = window();
    ASSERT_EQ(w.Listbox1->rowCount(), 3);
    EXPECT_EQ(w.Listbox1->item(0, 1)->text(), "Carton 12x330ml.ai");
    EXPECT_TRUE(w.listMessage().contains("stopped in the middle of writing"))
        << w.listMessage().toStdString();
    doubleClickRow(0);
    ASSERT_EQ(w.page(), 2);
    EXPECT_EQ(w.Label6[7]->text(), "Carton 12x330ml.ai");
}

// Numbers keep their point under a locale that writes a decimal comma.
TEST_F(WindowTest, ValuesKeepTheirPointUnderACommaLocale) {
    const QLocale before;
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    start();
    doubleClickRow(0);
    std::setlocale(LC_ALL, cBefore.c_str());
    QLocale::setDefault(before);
    ASSERT_EQ(window().page(), 2);
    EXPECT_EQ(window().Label6[2]->text(), "37.29 mm");
    EXPECT_EQ(window().Label6[3]->text(), "100 %");
}

TEST_F(WindowTest, NothingOpensWithoutASelectionOrARecord) {
    start();
    Window1& w = window();
    w.Listbox1_DoubleClick();  // no row selected
    EXPECT_EQ(w.page(), 1);
    // A row whose tag names no record, or tries to be SQL, opens nothing.
    for (const char* tag : {"42", "1' OR '1'='1", "1 OR 1=1"}) {
        SCOPED_TRACE(tag);
        w.Listbox1->item(2, 0)->setData(Qt::UserRole, QByteArray(tag));
        doubleClickRow(2);
        EXPECT_EQ(w.page(), 1);
    }
}

TEST_F(WindowTest, CloseReturnsToAFreshListAndTheTabStays) {
    start();
    Window1& w = window();
    doubleClickRow(1);
    ASSERT_EQ(w.page(), 2);
    EXPECT_EQ(w.Label6[0]->text(), "Codabar");
    w.TabPanel1->setCurrentIndex(1);
    EXPECT_FALSE(w.TextArea1->isVisibleTo(w.PagePanel1));
    EXPECT_TRUE(w.TextArea2->isVisibleTo(w.PagePanel1));

    auto rows = threeRows();
    rows.push_back({"4", "2024-03-20 08:00:00", "New.pdf", "PASS", "Code is 39\rCode reads ABC\r"});
    writeResultsDatabase(database, rows);
    QTest::mouseClick(w.PushButton2, Qt::LeftButton);
    EXPECT_EQ(w.page(), 1);
    EXPECT_EQ(w.Listbox1->rowCount(), 4);
    EXPECT_EQ(w.Listbox1->currentRow(), 1);  // the row just viewed

    doubleClickRow(0);
    ASSERT_EQ(w.page(), 2);
    EXPECT_EQ(w.TabPanel1->currentIndex(), 1);  // the tab last chosen stays in front
    EXPECT_EQ(w.Label6[0]->text(), "EAN-GS1 13");
}

// Back from a result page, the list is as the user left it: scrolled as it
// was, the row just viewed selected and in view, whatever the table did
// meanwhile (rows added after it, rows before it or the record itself gone).
// Back from the installer page, it starts again at its first row.
TEST_F(WindowTest, CloseKeepsThePlaceOfTheResultViewed) {
    const auto rowsFrom = [](int first, int last, int without = 0) {
        std::vector<testing::FixtureRow> rows;
        for (int i = first; i <= last; ++i) {
            if (i == without) continue;
            const std::string n = std::to_string(i);
            rows.push_back({n, "d", "Doc " + n + ".pdf", "PASS", "Code is 39\rCode reads " + n + "\r"});
        }
        return rows;
    };
    struct Case {
        const char* name;
        std::vector<testing::FixtureRow> meanwhile;  // the table when the page is closed; none: as it was
        int row;                                     // where the record viewed is then; -1: gone
        bool sameScroll;                             // the list scrolled exactly as it was
    };
    const Case cases[] = {
        {"the table as it was", {}, 299, true},
        {"a row added at the end", rowsFrom(1, 501), 299, true},
        {"ten rows before it gone", rowsFrom(11, 500), 289, false},
        {"the record itself gone", rowsFrom(1, 500, 300), -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeResultsDatabase(database, rowsFrom(1, 500));
        start();
        Window1& w = window();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTableWidget* list = w.Listbox1;
        // Scrolled down as a person scrolls, to show row 300 (id 300).
        while (list->rowAt(list->viewport()->height() / 2) < 299) {
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() + 1);
            QCoreApplication::processEvents();
        }
        const int scrolled = list->verticalScrollBar()->value();
        doubleClickRow(299);
        ASSERT_EQ(w.page(), 2);
        ASSERT_EQ(w.Label6[7]->text(), QStringLiteral("Doc 300.pdf"));
        if (!c.meanwhile.empty()) writeResultsDatabase(database, c.meanwhile);
        QTest::mouseClick(w.PushButton2, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(w.page(), 1);
        if (c.sameScroll) {
            EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
        }
        if (c.row < 0) {
            EXPECT_TRUE(list->selectedItems().isEmpty());
        } else {
            EXPECT_EQ(list->currentRow(), c.row);
            ASSERT_FALSE(list->selectedItems().isEmpty());
            EXPECT_EQ(list->selectedItems().front()->row(), c.row);
            EXPECT_EQ(list->item(c.row, 1)->text(), QStringLiteral("Doc 300.pdf"));
            EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->model()->index(c.row, 1))));
            // The keys go on from it.
            EXPECT_EQ(QApplication::focusWidget(), list);
            QTest::keyClick(list, Qt::Key_Down);
            EXPECT_EQ(list->currentRow(), c.row + 1);
        }
        // The rows below the view come as they are scrolled to, as before.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        EXPECT_GT(list->rowCount(), c.row + Window1::kListReserve);

        clickSegment(0);
        clickSegment(1);
        EXPECT_EQ(list->verticalScrollBar()->value(), 0);
        EXPECT_EQ(list->rowCount(), Window1::kListPage);
        app.reset();
    }
}

// Back from a result, the list shows the rows it showed: the same first row
// at every place it was scrolled to, as a person scrolls there, with the
// row opened selected.  Places in the first page read, past it, and at the
// end of the table, which comes when the list is scrolled down to it.
TEST_F(WindowTest, CloseShowsTheRowsTheListShowed) {
    std::vector<testing::FixtureRow> rows;
    for (int i = 1; i <= 500; ++i) {
        const std::string n = std::to_string(i);
        rows.push_back({n, "d", "Doc " + n + ".pdf", "PASS", "Code is 39\rCode reads " + n + "\r"});
    }
    writeResultsDatabase(database, rows);
    struct Place {
        const char* name;
        int middle;  // the row scrolled to the list's middle; -1: not scrolled
        bool open;   // true: the row in the middle is opened; false: the row at the bottom
    };
    const Place places[] = {
        {"the top", -1, false},
        {"row 100 in the middle", 99, true},
        {"row 300 in the middle", 299, true},
        {"row 300 at the bottom", 299, false},
        {"row 490 in the middle", 489, true},
        {"the end, the last row opened", 499, false},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        start();
        Window1& w = window();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTableWidget* list = w.Listbox1;
        QScrollBar* bar = list->verticalScrollBar();
        const auto bottomRow = [list] { return list->rowAt(list->viewport()->height() - 1); };
        const auto middleRow = [list] { return list->rowAt(list->viewport()->height() / 2); };
        // The row at the bottom that stands whole, to be clicked.
        const auto wholeBottomRow = [&] {
            const int row = bottomRow();
            return list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 1)))
                       ? row
                       : row - 1;
        };
        // Scrolled as a person scrolls, a step at a time, until the row stands
        // where it is wanted (or the list can go no further).
        const auto there = [&] {
            if (place.middle < 0) return true;
            return place.open ? middleRow() >= place.middle : wholeBottomRow() >= place.middle;
        };
        while (!there() && bar->value() < bar->maximum()) {
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            QCoreApplication::processEvents();
        }
        const int opened = place.middle < 0 ? 3 : place.open ? middleRow() : wholeBottomRow();
        if (place.open) {
            ASSERT_EQ(opened, place.middle);
        }
        const int first = list->rowAt(0), last = bottomRow(), scrolled = bar->value();
        ASSERT_GE(first, 0);
        ASSERT_LE(first, opened);
        doubleClickRow(opened);
        ASSERT_EQ(w.page(), 2);
        ASSERT_EQ(w.Label6[7]->text(), QStringLiteral("Doc %1.pdf").arg(opened + 1));
        QTest::mouseClick(w.PushButton2, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(w.page(), 1);
        EXPECT_EQ(list->rowAt(0), first);
        EXPECT_EQ(bottomRow(), last);
        EXPECT_EQ(bar->value(), scrolled);
        EXPECT_EQ(list->currentRow(), opened);
        ASSERT_EQ(list->selectedItems().size(), 4);
        EXPECT_EQ(list->selectedItems().front()->row(), opened);
        app.reset();
    }
}

TEST_F(WindowTest, SegmentsSwitchPagesAndLeaveTheRows) {
    start();
    Window1& w = window();
    clickSegment(0);
    EXPECT_EQ(w.page(), 0);
    EXPECT_TRUE(w.MainTabs->isSelected(0));
    EXPECT_FALSE(w.MainTabs->isSelected(1));
    EXPECT_EQ(w.Listbox1->rowCount(), 3);

    // An emptied table leaves the list as it was; a vanished database empties it and says so.
    writeResultsDatabase(database, {});
    clickSegment(1);
    EXPECT_EQ(w.page(), 1);
    EXPECT_EQ(w.Listbox1->rowCount(), 3);
    clickSegment(0);
    fs::remove(database);
    clickSegment(1);
    EXPECT_EQ(w.Listbox1->rowCount(), 0);
    EXPECT_TRUE(w.listMessage().contains("there is no results database")) << w.listMessage().toStdString();
    EXPECT_FALSE(fs::exists(database));
}

// Each kind of store the list may meet: the rows it lists (every one, in
// order, each opening on a double-click) and exactly what it says ("%1" stands
// for the store's path).  It says a plug-in stopped in the middle of writing
// only where what it was writing is left out of the list; no message gives
// SQLite's words for a call that went well.
TEST_F(WindowTest, EachKindOfStoreListsItsRowsAndSaysWhy) {
    using testing::LogLeft;
    const std::vector<std::string> three = {"Carton 12x330ml.ai", "Pharmacy leaflet v3.pdf",
                                            "Shelf label.pdf"};
    std::vector<std::string> four = three;
    four.push_back("Fourth.pdf");
    const char* const interrupted =
        "A plug-in stopped in the middle of writing to the results database: the results it had finished "
        "saving are listed; the one it was writing is not.";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::vector<std::string> documents;  // the rows listed
        const char* message;                 // "": says nothing
        bool writerAtWork = false;           // a plug-in writes the store meanwhile (StoreWriter)
    };
    const Case cases[] = {
        {"missing",
         [](const fs::path&) {},
         {},
         "No verification results: there is no results database at \"%1\"."},
        {"not a database",
         [](const fs::path& p) { testing::writeFile(p, "Code reads 123\r"); },
         {},
         "The verification results database \"%1\" cannot be read (file is not a database)."},
        {"empty table",
         [](const fs::path& p) { writeResultsDatabase(p, {}); },
         {},
         "No verification results are stored yet."},
        // A store no plug-in has written to yet: no error, just no results.
        {"empty file",
         [](const fs::path& p) { testing::writeFile(p, ""); },
         {},
         "No verification results are stored yet."},
        {"only another table",
         [](const fs::path& p) { testing::runSql(p, "create table x (y); insert into x values (1)"); },
         {},
         "No verification results are stored yet."},
        {"ids down to the least a table holds",
         [](const fs::path& p) {
             writeResultsDatabase(p, {{"0", "d", "Zero.pdf", "PASS", "Code is 39\rCode reads 0\r"},
                                      {"-9223372036854775808", "d", "Least.pdf", "PASS", "Code is 39\r"},
                                      {"-1", "d", "Minus one.pdf", "PASS", "Code is 39\r"},
                                      {"-5", "d", "Minus five.pdf", "PASS", "Code is 39\r"}});
         },
         {"Least.pdf", "Minus five.pdf", "Minus one.pdf", "Zero.pdf"},
         ""},
        // What a writer stopped part way leaves: its unfinished transaction is not listed.
        {"a hot journal left by a killed writer",
         [](const fs::path& p) { testing::leaveInterruptedWrite(p); }, three, interrupted},
        {"a log ending in a transaction never committed, its index gone",
         [](const fs::path& p) { testing::leaveLog(p, LogLeft::Unfinished, false); }, four, interrupted},
        {"a log ending in a transaction never committed, with its index",
         [](const fs::path& p) { testing::leaveLog(p, LogLeft::Unfinished, true); }, four, interrupted},
        {"the journal of a two-store transaction not yet committed",
         [](const fs::path& p) { testing::leaveJournalOfATwoStoreTransaction(p, false); }, three,
         interrupted},
        // Every committed row is listed: nothing to say.
        {"a log whose committed pages are not checkpointed yet, its index gone",
         [](const fs::path& p) { testing::leaveLog(p, LogLeft::Committed, false); }, four, ""},
        {"a log whose committed pages are not checkpointed yet, with its index",
         [](const fs::path& p) { testing::leaveLog(p, LogLeft::Committed, true); }, four, ""},
        {"a log whose pages are checkpointed",
         [](const fs::path& p) { testing::leaveLog(p, LogLeft::Checkpointed, false); }, four, ""},
        {"the journal of a two-store transaction that committed",
         [](const fs::path& p) { testing::leaveJournalOfATwoStoreTransaction(p, true); },
         {"Uncommitted.pdf", "Pharmacy leaflet v3.pdf", "Shelf label.pdf", "Uncommitted too.pdf"},
         ""},
        {"a journal whose writer died before it changed the store",
         [](const fs::path& p) { testing::leaveUnsyncedJournal(p); }, three, ""},
        // A plug-in still at work has not stopped.
        {"a plug-in writing in exclusive mode, frames of its transaction in its log",
         [](const fs::path& p) { writeResultsDatabase(p, threeRows()); }, four, "", true},
        // Files no writer left part way: nothing was interrupted.
        {"a garbage journal beside a good store",
         [](const fs::path& p) {
             writeResultsDatabase(p, threeRows());
             testing::writeFile(p.string() + "-journal", "not a journal\n");
         },
         three, ""},
        {"a garbage log beside a good store",
         [](const fs::path& p) {
             writeResultsDatabase(p, threeRows());
             testing::writeFile(p.string() + "-wal", "not a log\n");
         },
         three, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removeStore();
        c.make(database);
        std::optional<testing::StoreWriter> writer;
        if (c.writerAtWork) writer.emplace(database);
        const bool existed = fs::exists(database);
        const auto companions = [&] {
            std::vector<bool> there;
            for (const char* companion : {"-journal", "-wal", "-shm"})
                there.push_back(fs::exists(database.string() + companion));
            return there;
        };
        const std::vector<bool> besideBefore = companions();
        start();
        Window1& w = window();
        std::vector<std::string> documents;
        for (int row = 0; row < w.Listbox1->rowCount(); ++row)
            documents.push_back(w.Listbox1->item(row, 1)->text().toStdString());
        EXPECT_EQ(documents, c.documents);
        const QString expected =
            QString::fromUtf8(c.message).replace(QStringLiteral("%1"), displayText(database.string()));
        EXPECT_EQ(w.listMessage(), expected);
        EXPECT_EQ(w.findChild<QLabel*>("ListMessage")->isVisibleTo(&w), *c.message != '\0');
        for (int row = 0; row < static_cast<int>(c.documents.size()); ++row) {
            SCOPED_TRACE(row);
            doubleClickRow(row);
            ASSERT_EQ(w.page(), 2);
            EXPECT_EQ(w.Label6[7]->text().toStdString(), c.documents[static_cast<size_t>(row)]);
            QTest::mouseClick(w.PushButton2, Qt::LeftButton);
            ASSERT_EQ(w.page(), 1);
        }
        EXPECT_EQ(fs::exists(database), existed);
        app.reset();
        EXPECT_EQ(companions(), besideBefore);  // nothing made or removed beside the store
    }
}

TEST_F(WindowTest, StoredTextThatIsNoUtf8IsShown) {
    writeResultsDatabase(database,
                         {{"1", "d", "Caf\xE9 \xFF.pdf", "A", "Code is 128\rCode reads \xC4\x80\xFF\r"}});
    start();
    EXPECT_EQ(window().Listbox1->item(0, 1)->text(), QStringLiteral(u"Café ÿ.pdf"));
    EXPECT_EQ(window().Listbox1->item(0, 2)->text(), QStringLiteral(u" Āÿ"));
}

TEST_F(WindowTest, InstallerPageRowsReturnKeyAndOneInstallAtATime) {
    start();
    Window1& w = window();
    clickSegment(0);
    const char* rows[] = {"Choose Your Adobe Product",
                          "Acrobat X",
                          "Acrobat XI",
                          "Acrobat 2017",
                          "Acrobat DC",
                          "",
                          "Illustrator CC"};
    ASSERT_EQ(w.PopupMenu1->count(), 7);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(w.PopupMenu1->itemText(k), rows[k]);
    EXPECT_EQ(w.PopupMenu1->itemData(5, Qt::AccessibleDescriptionRole).toString(), "separator");
    EXPECT_EQ(w.PopupMenu1->currentIndex(), 0);

    // Return, wherever the focus is on the page, presses "Install Now".
    QTest::keyClick(w.PopupMenu1, Qt::Key_Return);
    QTest::keyClick(w.content(), Qt::Key_Enter);
    EXPECT_EQ(messages, (std::vector<QString>{qs(kMsgChoose), qs(kMsgChoose)}));

    fs::create_directories(dir / "appdata/Adobe/Acrobat/DC/Plug-ins");
    fs::create_directories(dir / "resources/Verifier.acroplugin/Contents");
    w.PopupMenu1->setCurrentIndex(4);
    messages.clear();
    bool enabledDuringMessage = true;
    onMessage = [&] {
        enabledDuringMessage = w.PushButton1->isEnabled();
        w.PushButton1_Action();  // a second press while the first is answered
    };
    QTest::mouseClick(w.PushButton1, Qt::LeftButton);
    EXPECT_EQ(messages, std::vector<QString>{qs(kMsgAcrobatDone)});
    EXPECT_FALSE(enabledDuringMessage);
    EXPECT_TRUE(w.PushButton1->isEnabled());
    EXPECT_TRUE(fs::is_directory(dir / "appdata/Adobe/Acrobat/DC/Plug-ins/Verifier.acroplugin/Contents"));
}

TEST_F(WindowTest, BackgroundFollowsTheAppearance) {
    appearance.dark = true;
    start();
    EXPECT_EQ(window().backgroundColour(), appearance.fill);

    appearance.dark = false;
    app->AppearanceChanged();
    EXPECT_EQ(window().backgroundColour(), QColor(Qt::white));

    // The system's switch reaches the application as a palette change.
    appearance.dark = true;
    const QPalette before = QApplication::palette();
    QPalette changed = before;
    changed.setColor(QPalette::Window, appearance.fill);
    QApplication::setPalette(changed);
    EXPECT_EQ(window().backgroundColour(), appearance.fill);
    appearance.dark = false;
    QApplication::setPalette(before);
    EXPECT_EQ(window().backgroundColour(), QColor(Qt::white));
}

TEST_F(WindowTest, AppearanceChangeWithoutAWindowMakesANewOne) {
    start();
    window().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(app->hasWindow());
    appearance.dark = true;
    app->AppearanceChanged();
    ASSERT_TRUE(app->hasWindow());
    EXPECT_EQ(window().page(), 0);
    EXPECT_TRUE(window().MainTabs->isSelected(0));
    EXPECT_FALSE(window().MainTabs->isSelected(1));
    EXPECT_EQ(window().backgroundColour(), appearance.fill);
}

// Every control's rectangle in the window's content area, and its parent.
TEST_F(WindowTest, ControlsSitWhereTheLayoutPutsThem) {
    struct Row {
        const char* name;
        int index;
        QRect rect;
        const char* parent;  // a control's name, or "page N"
    };
    const Row rows[] = {
        {"PagePanel1", -1, {20, 56, 928, 552}, "content"},
        {"Canvas3", -1, {57, 95, 871, 461}, "page 0"},
        {"PushButton1", -1, {359, 471, 249, 20}, "Canvas3"},
        {"PopupMenu1", -1, {359, 398, 249, 20}, "Canvas3"},
        {"Label1", -1, {123, 223, 705, 132}, "Canvas3"},
        {"Label2", -1, {272, 154, 422, 43}, "Canvas3"},
        {"Canvas2", -1, {40, 76, 897, 520}, "page 1"},
        {"Label3", -1, {60, 108, 866, 35}, "Canvas2"},
        {"Canvas1", -1, {52, 101, 876, 436}, "page 2"},
        {"Listbox1", -1, {52, 151, 876, 429}, "page 1"},
        {"Label4", -1, {217, 69, 533, 20}, "page 2"},
        {"PushButton2", -1, {827, 556, 80, 20}, "page 2"},
        {"TabPanel1", -1, {464, 128, 443, 401}, "page 2"},
        {"TextArea1", -1, {501, 177, 386, 332}, "page 2"},
        {"TextArea2", -1, {484, 177, 403, 332}, "page 2"},
        {"Label5", 6, {70, 164, 100, 20}, "page 2"},
        {"Label6", 7, {185, 164, 201, 49}, "page 2"},
        {"Label5", 0, {70, 211, 100, 20}, "page 2"},
        {"Label6", 0, {185, 211, 201, 20}, "page 2"},
        {"Label5", 1, {70, 235, 100, 20}, "page 2"},
        {"Label6", 1, {185, 235, 201, 20}, "page 2"},
        {"Label5", 2, {70, 260, 100, 20}, "page 2"},
        {"Label6", 2, {185, 260, 201, 20}, "page 2"},
        {"Label5", 3, {70, 284, 100, 20}, "page 2"},
        {"Label6", 3, {185, 284, 201, 20}, "page 2"},
        {"Label5", 4, {70, 307, 100, 20}, "page 2"},
        {"Label6", 4, {185, 307, 201, 20}, "page 2"},
        {"Label5", 5, {70, 331, 100, 20}, "page 2"},
        {"Label6", 5, {185, 331, 201, 20}, "page 2"},
        {"Label6", 6, {82, 363, 322, 20}, "page 2"},
        {"Label5", 7, {70, 395, 100, 20}, "page 2"},
        {"Label6", 8, {185, 395, 201, 20}, "page 2"},
        {"MainTabs", -1, {20, 20, 921, 24}, "content"},
    };
    start();
    Window1& w = window();
    for (int page : {0, 2, 1}) w.setPage(page);  // every page laid out once
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + (r.index >= 0 ? "(" + std::to_string(r.index) + ")" : ""));
        QWidget* c = w.control(r.name, r.index);
        ASSERT_TRUE(c);
        EXPECT_EQ(QRect(c->mapTo(w.content(), QPoint(0, 0)), c->size()), r.rect);
        const std::string parent = r.parent;
        QWidget* expected = parent == "content"             ? w.content()
                            : parent.rfind("page ", 0) == 0 ? w.PagePanel1->widget(parent.back() - '0')
                                                            : w.control(r.parent);
        EXPECT_EQ(c->parentWidget(), expected);
    }
}

TEST_F(WindowTest, TextsAndSettingsOfTheLayout) {
    start();
    Window1& w = window();
    for (QLabel* l : w.Label6) EXPECT_EQ(l->text(), "Code Type");
    const char* captions[] = {"Code Type", "Code Reads",   "Symbol Length", "Scale",
                              "BWR",       "Bar Deviance", "Document",      "Grade"};
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(w.Label5[k]->text(), captions[k]);
    EXPECT_TRUE(w.Label1->text().contains(
        "different places.\n\nThis is why we have created this installer for you.\n\n"
        "Simply choose"));
    EXPECT_EQ(w.Label2->text(), "Verifier Plugin Installation");
    EXPECT_FALSE(w.Label2->isEnabled());
    EXPECT_TRUE(w.Label2->font().bold());
    EXPECT_EQ(w.Label2->font().pixelSize(), 24);
    EXPECT_EQ(w.Label3->text(), "Double Click on a result to see the full report");
    EXPECT_EQ(w.Label4->text(), "Stored Verification Results");
    EXPECT_EQ(w.PushButton1->text(), "Install Now");
    EXPECT_TRUE(w.PushButton1->isDefault());
    EXPECT_EQ(w.PushButton2->text(), "Close");
    EXPECT_EQ(w.TabPanel1->tabText(0), "Measurements");
    EXPECT_EQ(w.TabPanel1->tabText(1), "Deviances");
    EXPECT_EQ(w.MainTabs->segmentTitle(0), "Installation");
    EXPECT_EQ(w.MainTabs->segmentTitle(1), "Verification Results");
    EXPECT_EQ(w.MainTabs->segmentRect(1).width(), 460);
    const std::pair<RectBox*, const char*> frames[] = {{w.Canvas3, "Verifier Installation"},
                                                       {w.Canvas2, "Verification Results"},
                                                       {w.Canvas1, "Barcode Verification Results"}};
    for (const auto& [frame, title] : frames) EXPECT_EQ(frame->title, title);
    EXPECT_EQ(w.Canvas3->colour, QColor(0x22, 0x56, 0x84));
    EXPECT_EQ(w.Canvas2->colour, QColor(0x3F, 0x01, 0x65));
    EXPECT_EQ(w.Canvas1->colour, QColor(0x82, 0xA3, 0x43));
}

// Every caption shows whole with the fonts installed here: the list's
// headings, the labels, the buttons, the tabs.
TEST_F(WindowTest, EveryCaptionFitsWithTheInstalledFonts) {
    // Rows enough for the list's scroll bar, which narrows what the columns have.
    auto rows = threeRows();
    for (int i = 4; i <= 40; ++i) rows.push_back({std::to_string(i), "d", "Doc.pdf", "PASS", "Code is 39\r"});
    writeResultsDatabase(database, rows);
    start();
    Window1& w = window();
    QHeaderView* header = w.Listbox1->horizontalHeader();
    ASSERT_TRUE(w.Listbox1->verticalScrollBar()->isVisible());
    for (int column = 0; column < header->count(); ++column) {
        SCOPED_TRACE(w.Listbox1->horizontalHeaderItem(column)->text().toStdString());
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column),
                  header->viewport()->width());
    }
    for (QLabel* label : w.content()->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || label->objectName() == "ListMessage") continue;
        SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
        const QFontMetrics fm(label->font());
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            const QRect needed = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                                 Qt::TextWordWrap | label->alignment(), label->text());
            EXPECT_LE(needed.height(), room.height());
        } else {
            EXPECT_LE(fm.horizontalAdvance(label->text()), room.width());
        }
    }
    for (QPushButton* button : w.content()->findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width() - 8);
    }
    for (int tab = 0; tab < w.TabPanel1->count(); ++tab) {
        SCOPED_TRACE(w.TabPanel1->tabText(tab).toStdString());
        const QTabBar* bar = w.TabPanel1->tabBar();
        EXPECT_LE(QFontMetrics(bar->font()).horizontalAdvance(w.TabPanel1->tabText(tab)),
                  bar->tabRect(tab).width());
    }
}

// The installer page's heading is a label that takes no input (not enabled):
// it is drawn in black all the same, not in the pale grey of a disabled control.
TEST_F(WindowTest, TheInstallerHeadingIsReadable) {
    start();
    Window1& w = window();
    w.setPage(0);
    QCoreApplication::processEvents();
    ASSERT_FALSE(w.Label2->isEnabled());
    const QColor text = w.Label2->palette().color(QPalette::Disabled, QPalette::WindowText);
    EXPECT_EQ(text, QColor(Qt::black));
    // What is drawn: the darkest pixel of the heading is near black.
    const QImage image = w.Label2->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    EXPECT_LT(darkest, 40);
}

TEST_F(WindowTest, MenuBarItems) {
    start();
    struct Item {
        const char* name;
        const char* text;
        const char* shortcut;
    };
    const Item items[] = {
        {"FileQuit", "&Quit", "Ctrl+Q"},
        {"EditUndo", "&Undo", "Ctrl+Z"},
        {"EditCut", "Cu&t", "Ctrl+X"},
        {"EditCopy", "&Copy", "Ctrl+C"},
        {"EditPaste", "&Paste", "Ctrl+V"},
        {"EditClear", "&Delete", ""},
        {"EditSelectAll", "Select &All", "Ctrl+A"},
    };
    for (const Item& i : items) {
        SCOPED_TRACE(i.name);
        auto* a = window().findChild<QAction*>(i.name);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), i.text);
        EXPECT_EQ(a->shortcut(), QKeySequence(i.shortcut));
    }
    QMenu* edit = window().findChild<QMenu*>("EditMenu");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->title(), "&Edit");
    QStringList order;
    for (QAction* a : edit->actions()) order << (a->isSeparator() ? "-" : a->objectName());
    EXPECT_EQ(order, (QStringList{"EditUndo", "-", "EditCut", "EditCopy", "EditPaste", "EditClear", "-",
                                  "EditSelectAll"}));
    EXPECT_EQ(window().findChild<QMenu*>("FileMenu")->title(), "&File");
}

}  // namespace
}  // namespace proofdesk
