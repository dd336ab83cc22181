// Window1: proofdesk's one window. Page 0 of PagePanel1 installs the plug-ins,
// page 1 lists the stored verification results, page 2 shows one of them.
#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "proofdesk/control_table.h"
#include "proofdesk/paths.h"

class QComboBox;
class QLabel;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

namespace proofdesk {

class ResultsPager;
struct ResultRecord;
struct ResultsLoad;

class Appearance;
class RectBox;
class SegmentedControl;

// Shows one message modally over the window.
using MessageSink = std::function<void(QWidget* parent, const QString& text)>;

class Window1 : public QMainWindow {
   public:
    Window1(const Appearance& appearance, Locations locations, MessageSink showMessage);
    ~Window1() override;

    // Rows read when the list is shown, and each time the list is scrolled (or
    // moved through) to within kListReserve rows of its last row read.
    // Ctrl+End reads every row left, kListPageToEnd at a time.
    static constexpr int kListPage = 200;
    static constexpr int kListReserve = 60;
    static constexpr int kListPageToEnd = 5000;
    // Whether every row of the database is in the list.
    bool listComplete() const;

    // The controls, by their names.
    QStackedWidget* PagePanel1 = nullptr;
    RectBox* Canvas3 = nullptr;
    QPushButton* PushButton1 = nullptr;
    QComboBox* PopupMenu1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    RectBox* Canvas2 = nullptr;
    QLabel* Label3 = nullptr;
    RectBox* Canvas1 = nullptr;
    QTableWidget* Listbox1 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QTabWidget* TabPanel1 = nullptr;
    QPlainTextEdit* TextArea1 = nullptr;
    QPlainTextEdit* TextArea2 = nullptr;
    std::array<QLabel*, 8> Label5{};
    std::array<QLabel*, 9> Label6{};
    SegmentedControl* MainTabs = nullptr;

    // A control by name (and element, for the arrays); null when there is none.
    QWidget* control(std::string_view name, int index = -1) const;
    // The 968 by 628 content area below the menu bar; control positions count from its corner.
    QWidget* content() const { return content_; }

    int page() const;
    void setPage(int page);
    QColor backgroundColour() const;
    void setBackgroundColour(const QColor& colour);
    // The note shown over the list when the database cannot be read or holds nothing.
    QString listMessage() const;
    // The note under the result page's frame when the result was too long to show whole.
    QString resultNote() const;

    // Event handlers.
    void Open();
    void PagePanel1_Change(int page);
    void MainTabs_Action(int index);
    void Listbox1_Change() {}
    bool Listbox1_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int column);
    void Listbox1_DoubleClick();
    void PushButton2_Action();
    void PopupMenu1_Open();
    void PushButton1_Action();

   protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

   private:
    void makeControls();
    QWidget* makeControl(const ControlSpec& c, QWidget* parent);
    void configureList();
    void connectEvents();
    void loadList();
    // loadList, then the place of the result just viewed: its row read in
    // again (found by its tag), selected, and the list scrolled as it was.
    void loadListAtViewedRow();
    // Appends up to count more rows; false when there were none or the read failed.
    bool appendRows(int count);
    void appendLoad(const ResultsLoad& load);
    // Reads more rows when the list shows (nearly) its last one read.
    void fetchRowsIfNeeded();
    // Reads every row not yet read.
    void fetchAllRows();
    void showResult(const ResultRecord& record);
    void showListMessage(const QString& text);
    void placeListMessage();

    const Appearance& appearance_;
    Locations locations_;
    MessageSink showMessage_;
    QWidget* content_ = nullptr;
    std::array<QWidget*, 3> pages_{};
    std::array<QWidget*, kControls.size()> made_{};  // in table order
    QLabel* listMessage_ = nullptr;
    QLabel* resultNote_ = nullptr;
    std::unique_ptr<ResultsPager> pager_;
    bool filling_ = false;  // rows are being put in: scrolling reads no page
    int shownPage_ = 0;
    // The row of the result page shown last, its tag, the list's scroll
    // value then and the last row the list showed.
    struct ViewedRow {
        int row = -1;
        QByteArray tag;
        int scroll = 0;
        int lastShown = -1;
    } viewed_;
    bool installing_ = false;
};

}  // namespace proofdesk
