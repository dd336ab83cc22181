/*
 * Builds the text about one file from a message list entry, the path and an optional reason, and
 * shows it as an alert.
 */
#include "shell/file_message.h"

#include <cstring>

#include "platform/prompter.h"
#include "shell/string_table.h"

namespace ludmark {

std::string fileMessageText(std::int32_t n, std::string_view path, std::string_view reason) {
    char text[kStringEntrySize] = {};
    // Only the list entry goes through the fixed buffer; path and reason are appended to a
    // std::string, so their length is not limited.
    StringResourceGetString(text, 136, n);
    std::string message = text;
    message += ": ";
    message += path;
    if (!reason.empty()) {
        message += " (";
        message += reason;
        message += ')';
    }
    return message;
}

int MessageAboutFile(std::int32_t n, std::string_view path, std::string_view reason) {
    platform::prompter().showMessage("Alert", fileMessageText(n, path, reason));
    return 0;
}

std::string systemReason(int error) {
    if (error == 0) return {};
    char buffer[256] = {};
    // The GNU strerror_r: the text may be a static one, not the buffer.
    return ::strerror_r(error, buffer, sizeof buffer);
}

}  // namespace ludmark
