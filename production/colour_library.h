// Spot-colour look-up: the process-colour (CMYK) percentages of a colour
// named in one of the colour systems.  Libraries 1 to 5 are asked of an
// on-line look-up host; the others are read from colour-library files in the
// resources folder "Colours/".  No library data ships with the program.
//
//   library  source                      file
//   1, 2     on-line                     ("Pantone2.lib", not read)
//   3 to 5   on-line                     ("Pantone Process2.lib", not read)
//   6        file                        "Focoltone ID.lib"
//   7        file                        "Focoltone Swatch.lib"
//   8        file                        "TOYO88.lib"
//   9        file                        "TOYO91.lib"
//   10       file                        "Trumatch.lib"
//   11       none (never found)
//   12, 13   file                        "Pantone.lib"
//
// A library file has one colour per line (lines end with CR, LF or NUL): four
// fractions 0 to 1 (cyan, magenta, yellow, black) separated by blanks, the
// colour's name further on.  The host answers GET <server>/pana.php?it=NAME
// with text naming the colour and, after the first "<BR>" that follows the
// name, four percentages separated by blanks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ludmark {

// How the on-line look-up reaches its host.
struct ColourLookUpSettings {
    // "https://host[:port][/path]"; empty: there is no on-line look-up.
    std::string server;
    // An "http://" server is asked only when this is set (no TLS otherwise).
    bool allowPlainHttp = false;
    // The whole request, connecting included.
    double timeoutSeconds = 60.0;
};

// The settings of the command line, from the environment:
// LUDMARK_COLOUR_SERVER (the server), LUDMARK_COLOUR_SERVER_PLAIN_HTTP ("1"
// allows http://), LUDMARK_COLOUR_TIMEOUT (seconds, above 0).
ColourLookUpSettings colourLookUpSettingsFromEnvironment();
// settings with each of those variables that is set (a timeout only when it
// is a number above 0) in place of its value: the windows keep the look-up
// in their user settings, and the environment overrides them.
ColourLookUpSettings withColourLookUpEnvironment(ColourLookUpSettings settings);

// The answer of the host is held in this many bytes; a longer one is no answer.
inline constexpr std::size_t kColourAnswerSize = 24576;
// A colour name is sent with at most this many bytes (before encoding).
inline constexpr std::size_t kColourNameMax = 255;

// The file of a library read from disk; "" for on-line libraries and those with none.
std::string_view colourLibraryFile(std::int32_t library);

// Looks name up in the library and stores the four percentages.  1: found;
// 0: not found (message 50 "No such colour in library" shown, the outputs
// unchanged; when the library is not there, no look-up host set or no
// library file installed, the message says so and where to add it).  The caller names the spot colour of its
// own colour set and redraws that set's well and fields; nothing else of the design changes. Uses
// colourLookUpSettingsFromEnvironment().
std::int32_t SearchLibrary(std::int32_t library, std::int32_t* cyan, std::int32_t* magenta,
                           std::int32_t* yellow, std::int32_t* black, const char* name);
// The same with the look-up settings given.
std::int32_t searchLibraryWith(const ColourLookUpSettings& settings, std::int32_t library, std::int32_t& cyan,
                               std::int32_t& magenta, std::int32_t& yellow, std::int32_t& black,
                               std::string_view name);

}  // namespace ludmark
