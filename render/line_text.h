// Allocation-free number text for the drawing writers.  The writers emit tens
// of thousands of coordinates per document; these put each number straight
// into a stack buffer, with exactly the characters of std::to_chars (fixed
// form, the same rounding: the exact binary value, ties to even), and never
// depend on the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ludmark {

// Room for any number putFixed or putInt writes (the widest double in fixed
// form with up to 20 decimals).
inline constexpr std::size_t kNumberTextMax = 350;

// Writes v with `decimals` digits after the point (0..20), as
// std::to_chars(..., std::chars_format::fixed, decimals) does, at out; out
// has room for kNumberTextMax bytes.  Returns the end of the text.
char* putFixed(char* out, double v, int decimals);
// The number the text putFixed(v, decimals) writes stands for, as a reader
// of the file takes it (the double nearest that decimal).
double fixedValue(double v, int decimals);
// Writes the decimal integer v at out (at most 20 bytes).  Returns the end.
char* putInt(char* out, long long v);

// A number formatted once by putFixed, for text that repeats it (the edges
// of a box, each written at two or three corners).
struct FixedText {
    FixedText(double v, int decimals);
    std::string_view view() const { return {text, size}; }
    // The number the text stands for, as fixedValue gives it.
    double value() const;
    char text[kNumberTextMax];
    std::size_t size = 0;
    double number;
    int decimals;
    bool exact = false;  // the fast form: units and sign kept
    bool negative = false;
    std::uint64_t units = 0;
};

// One output line assembled on the stack and handed to the writer in one
// emit() (render/sink.h).  Text that would not fit is not cut: the line grows
// onto the heap.
class LineText {
   public:
    LineText() = default;
    ~LineText();
    LineText(const LineText&) = delete;
    LineText& operator=(const LineText&) = delete;

    LineText& text(std::string_view s) {
        std::memcpy(room(s.size()), s.data(), s.size());
        size_ += s.size();
        return *this;
    }
    LineText& ch(char c) {
        *room(1) = c;
        ++size_;
        return *this;
    }
    LineText& fixed(double v, int decimals);
    LineText& integer(long long v);

    std::string_view view() const { return {data_, size_}; }
    // emit() of the line so far (NULs written as "0", as every emit).
    void emitLine() const;
    void clear() { size_ = 0; }

   private:
    // Room for n more bytes at the end (the heap once the stack is full).
    char* room(std::size_t n) {
        if (size_ + n > capacity_) grow(n);
        return data_ + size_;
    }
    void grow(std::size_t n);

    static constexpr std::size_t kInline = 512;
    char inline_[kInline];
    char* data_ = inline_;
    std::size_t size_ = 0;
    std::size_t capacity_ = kInline;
};

}  // namespace ludmark
