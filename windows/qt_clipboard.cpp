/*
 * Builds one clipboard item that carries styled text both as plain text and as RTF, then puts it
 * on the application's clipboard.
 */
#include "windows/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "windows/window_kit.h"

namespace ludmark::windows {

QMimeData* clipboardItem(const platform::StyledText& styled) {
    auto* item = new QMimeData;
    QString text = qs(styled.text);
    // CR LF pairs go first: replacing lone CRs first would turn each pair into two line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    item->setText(text);
    const std::string rtf = platform::richTextOf(styled);
    const QByteArray bytes(rtf.data(), static_cast<qsizetype>(rtf.size()));
    item->setData(QStringLiteral("text/rtf"), bytes);
    item->setData(QStringLiteral("application/rtf"), bytes);
    return item;
}

void QtClipboard::replaceWith(const platform::StyledText& styled) {
    if (QClipboard* board = QGuiApplication::clipboard()) board->setMimeData(clipboardItem(styled));
}

}  // namespace ludmark::windows
