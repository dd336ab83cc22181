// The prolog texts of the PostScript dialects: bundle text resources
// TEXT100 ... TEXT133 (our own PostScript), and the number of bytes of each
// that a document carries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ludmark {

// The resource ids and the bytes each document copies from them.
struct PrologResource {
    std::int32_t id;
    std::size_t count;
};
inline constexpr PrologResource kPrologAI11{100, 3149};
inline constexpr PrologResource kPrologAI88{128, 16636};
inline constexpr PrologResource kPrologAI3{129, 24430};
inline constexpr PrologResource kPrologAI5a{130, 12774};
inline constexpr PrologResource kPrologAI5b{131, 4375};
inline constexpr PrologResource kPrologAI5c{132, 5938};
inline constexpr PrologResource kPrologType3{133, 3734};

// The first `count` bytes of the resource (fewer when the resource is shorter
// or missing: a document never carries bytes that the resource does not hold).
// The view holds until the next call.
std::string_view prologBytes(PrologResource r);

}  // namespace ludmark
