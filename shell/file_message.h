// Messages about one file: the text of the message list followed by the
// file's path and the system's reason, so the user learns which file failed
// and why ("Error creating file: /out/A.EPS (Permission denied)").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ludmark {

// Entry n of message list 136, then ": ", the path and " (reason)"; without a
// reason the parentheses are left out.
std::string fileMessageText(std::int32_t n, std::string_view path, std::string_view reason);
// Shows fileMessageText whole, titled "Alert" (a path may be longer than a
// PString holds), and waits for OK.  Returns 0.
int MessageAboutFile(std::int32_t n, std::string_view path, std::string_view reason);
// The system's words for an errno value ("" for 0).  Safe on any thread.
std::string systemReason(int error);

}  // namespace ludmark
