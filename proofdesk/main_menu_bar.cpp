/*
 * Fills a menu bar with a File and an Edit menu and wires each command to its action. The editing
 * commands hold no reference to a control: they ask for the focused widget at the moment they are
 * triggered, so one menu serves whichever control has the focus. editFocused reaches undo, cut,
 * copy, paste and selectAll by slot name, while deleteSelection tells the text controls apart by
 * type.
 */
#include "proofdesk/main_menu_bar.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace proofdesk {

namespace {

// Runs the standard editing slot (undo, cut, copy, paste, selectAll) of the
// focused control, when it has one.
void editFocused(const char* slot) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    const QByteArray signature = QByteArray(slot) + "()";
    // The lookup takes the full signature, such as "undo()", but the call takes the bare name. A
    // control without that slot is passed over quietly.
    if (focus->metaObject()->indexOfMethod(signature.constData()) >= 0)
        QMetaObject::invokeMethod(focus, slot);
}

// Delete removes the selection of an editable text control.
void deleteSelection() {
    QWidget* focus = QApplication::focusWidget();
    // qobject_cast gives null for a null focus, so with no focused control every branch is
    // skipped.
    if (auto* line = qobject_cast<QLineEdit*>(focus); line && !line->isReadOnly()) {
        line->del();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus); plain && !plain->isReadOnly()) {
        // textCursor() returns a copy, but removing text through it still changes the document, so
        // the cursor need not be set back.
        plain->textCursor().removeSelectedText();
    } else if (auto* rich = qobject_cast<QTextEdit*>(focus); rich && !rich->isReadOnly()) {
        rich->textCursor().removeSelectedText();
    }
}

// The menu owns the returned action, so callers only connect it. An empty shortcut leaves the item
// without one.
QAction* addItem(QMenu* menu, const char* name, const QString& text, const QString& shortcut) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    // "Ctrl" is the Command key where the platform has one.
    if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut));
    return a;
}

}  // namespace

void buildMainMenuBar(QMenuBar* bar) {
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    QAction* quit = addItem(file, "FileQuit", QStringLiteral("&Quit"), QStringLiteral("Ctrl+Q"));
    quit->setMenuRole(QAction::QuitRole);
    QObject::connect(quit, &QAction::triggered, [] {
        // The result of closing the windows is not looked at: quit() is called either way.
        QApplication::closeAllWindows();
        QApplication::quit();
    });

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    QObject::connect(addItem(edit, "EditUndo", QStringLiteral("&Undo"), QStringLiteral("Ctrl+Z")),
                     &QAction::triggered, [] { editFocused("undo"); });
    edit->addSeparator()->setObjectName(QStringLiteral("EditSeparator1"));
    QObject::connect(addItem(edit, "EditCut", QStringLiteral("Cu&t"), QStringLiteral("Ctrl+X")),
                     &QAction::triggered, [] { editFocused("cut"); });
    QObject::connect(addItem(edit, "EditCopy", QStringLiteral("&Copy"), QStringLiteral("Ctrl+C")),
                     &QAction::triggered, [] { editFocused("copy"); });
    QObject::connect(addItem(edit, "EditPaste", QStringLiteral("&Paste"), QStringLiteral("Ctrl+V")),
                     &QAction::triggered, [] { editFocused("paste"); });
    QObject::connect(addItem(edit, "EditClear", QStringLiteral("&Delete"), QString()), &QAction::triggered,
                     [] { deleteSelection(); });
    edit->addSeparator()->setObjectName(QStringLiteral("EditSeparator2"));
    QObject::connect(addItem(edit, "EditSelectAll", QStringLiteral("Select &All"), QStringLiteral("Ctrl+A")),
                     &QAction::triggered, [] { editFocused("selectAll"); });
}

}  // namespace proofdesk
