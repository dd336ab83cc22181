#include "theme/message_windows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "theme/button_cell.h"
#include "theme/canvas.h"
#include "theme/text_field.h"

namespace ludmark {

namespace {

constexpr int kMessageWidth = 380;
constexpr int kAskerWidth = 420;

QRect screenArea(const QWidget& w) {
    const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

// --- Shared -------------------------------------------------------------------------

ThemedPanel::ThemedPanel(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {}

void ThemedPanel::loadThemeProperties() {
    applyWindowBackground(*this);
}

void ThemedPanel::colourLabel(QLabel* label, bool title) {
    const ThemeManager& tm = ThemeManager::sharedManager();
    const std::optional<QColor> colour = title ? tm.themeColorNamed("003:Title Colour", "Window")
                                               : tm.themeColorNamed("002:Text Colour", "Text Field");
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour.value_or(QApplication::palette().color(QPalette::WindowText)));
    label->setPalette(p);
}

void ThemedPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QDialog::mousePressEvent(event);
    dragging_ = true;
    grab_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void ThemedPanel::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return QDialog::mouseMoveEvent(event);
    move(event->globalPosition().toPoint() - grab_);
    event->accept();
}

void ThemedPanel::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QDialog::mouseReleaseEvent(event);
}

void ThemedPanel::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // A borderless window needs an edge of its own against what lies behind it.
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    canvas.stroke(Path::rect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)), QColor(0, 0, 0, 110), 1);
}

// --- Message ----------------------------------------------------------------------

MessageBox::MessageBox(QWidget* parent) : ThemedPanel(parent) {
    setWindowModality(Qt::ApplicationModal);
    setFixedWidth(kMessageWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 14);
    layout->setSpacing(10);
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    layout->addWidget(title_);
    layout->addWidget(message_, 1);
    buttonRow_ = new QHBoxLayout;
    buttonRow_->addStretch(1);
    layout->addLayout(buttonRow_);
    setButtons({});
    loadThemeProperties();
}

void MessageBox::setButtons(const QStringList& titles) {
    for (QPushButton* b : buttons_) {
        buttonRow_->removeWidget(b);
        delete b;
    }
    buttons_.clear();
    const QStringList shown = titles.isEmpty() ? QStringList{QStringLiteral("OK")} : titles;
    // The first button is the default and stands rightmost, as the platform's alerts have it.
    for (int i = static_cast<int>(shown.size()) - 1; i >= 0; --i) {
        auto* b = new TDWButton(shown[i], this);
        b->setMinimumWidth(80);
        QObject::connect(b, &QPushButton::clicked, this, [this, i] { done(i); });
        buttonRow_->addWidget(b);
        buttons_.insert(buttons_.begin(), b);
    }
    buttons_.front()->setDefault(true);
    buttons_.front()->setFocus();
}

QPushButton* MessageBox::button(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

void MessageBox::reject() {
    // Escape: the last button (Cancel of a two-button alert; OK of a message).
    done(static_cast<int>(buttons_.size()) - 1);
}

void MessageBox::loadThemeProperties() {
    ThemedPanel::loadThemeProperties();
    colourLabel(title_, true);
    colourLabel(message_, false);
}

int MessageBox::loadMessageWindow() {
    adjustSize();
    const QRect area = screenArea(*this);
    move(area.center() - QPoint(width() / 2, height() / 2));
    running_ = true;
    raise();
    activateWindow();
    buttons_.front()->setFocus();
    const int result = exec();
    running_ = false;
    return result;
}

// --- Question -----------------------------------------------------------------------

AskerBox2::AskerBox2(QWidget* parent) : ThemedPanel(parent) {
    setFixedWidth(kAskerWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 14);
    layout->setSpacing(10);
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    question_ = new QLabel(this);
    question_->setWordWrap(true);
    question_->setTextFormat(Qt::PlainText);
    auto* row = new QHBoxLayout;
    firstHalf_ = new QLabel(this);
    answer_ = new TdwTextField(this);
    secondHalf_ = new QLabel(this);
    row->addWidget(firstHalf_);
    row->addWidget(answer_, 1);
    row->addWidget(secondHalf_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new TDWButton(QStringLiteral("Cancel"), this);
    ok_ = new TDWButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    ok_->setMinimumWidth(80);
    cancel_->setMinimumWidth(80);
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    QObject::connect(ok_, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    QObject::connect(cancel_, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    layout->addWidget(title_);
    layout->addWidget(question_);
    layout->addLayout(row);
    layout->addLayout(buttons);
    loadThemeProperties();
}

void AskerBox2::loadThemeProperties() {
    ThemedPanel::loadThemeProperties();
    colourLabel(title_, true);
    colourLabel(question_, false);
    colourLabel(firstHalf_, false);
    colourLabel(secondHalf_, false);
}

void AskerBox2::placeOnParent() {
    adjustSize();
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner && owner->isVisible()) {
        // A sheet hangs from the top of its window, centred.
        const QRect g = owner->frameGeometry();
        move(g.x() + (g.width() - width()) / 2, g.y());
    } else {
        const QRect area = screenArea(*this);
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    answer_->setFocus();
    answer_->selectAll();
}

void AskerBox2::beginSheet(std::function<void(int)> completion) {
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    placeOnParent();
    running_ = true;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(this, &QDialog::finished, this, [this, connection, completion](int code) {
        QObject::disconnect(*connection);
        running_ = false;
        if (completion) completion(code);
    });
    open();
}

int AskerBox2::runModal() {
    setWindowModality(Qt::ApplicationModal);
    placeOnParent();
    running_ = true;
    const int code = exec();
    running_ = false;
    return code;
}

}  // namespace ludmark
