// The entry points of the image file module (libludmark_image_files.so: TIFF
// through libtiff, PNG through libpng, GIF through giflib), which
// platform/image_files.cpp loads on first use (platform/lazy_library.h).
// Plain C types only: the module and its caller share nothing else.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Receives the encoded file's bytes, in order, possibly in several pieces.
using LudmarkAppendBytes = void (*)(void* sink, const void* data, std::size_t length);

// Each encoder takes width × height pixels of 4 bytes (R, G, B, alpha, not
// premultiplied) row by row from the top, hands the whole file to append and
// answers 1, or answers 0 (having handed nothing) when it cannot encode.
using LudmarkEncodeTiffLzw = int (*)(const std::uint8_t* rgba, int width, int height, std::int32_t dpiX,
                                     std::int32_t dpiY, LudmarkAppendBytes append, void* sink);
using LudmarkEncodePng = int (*)(const std::uint8_t* rgba, int width, int height, std::int32_t dpiX,
                                 std::int32_t dpiY, LudmarkAppendBytes append, void* sink);
using LudmarkEncodeGif = int (*)(const std::uint8_t* rgba, int width, int height, LudmarkAppendBytes append,
                                 void* sink);
}

namespace ludmark::platform {

inline constexpr const char* kImageFilesModule = "libludmark_image_files.so";
inline constexpr const char* kEncodeTiffLzwSymbol = "ludmark_encode_tiff_lzw";
inline constexpr const char* kEncodePngSymbol = "ludmark_encode_png";
inline constexpr const char* kEncodeGifSymbol = "ludmark_encode_gif";

}  // namespace ludmark::platform
