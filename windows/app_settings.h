// The application's own settings, kept in the user defaults file beside the
// theme choice ($XDG_CONFIG_HOME/Tidewell-Group/ludmark.conf): the maker's
// web and mail addresses of the Help menu and the on-line colour look-up.
// A key that is absent takes its default; the file is never written here, and
// is read only when it is a regular file.
//
//   SupportPage, HomePage          https:// or http:// addresses
//   SupportMail, SalesMail         mail addresses (with or without "mailto:")
//   ColourServer                   the look-up host, "https://host[:port][/path]"
//   ColourServerPlainHttp          true allows an "http://" host
//   ColourTimeout                  seconds, above 0
//
// LUDMARK_COLOUR_SERVER, LUDMARK_COLOUR_SERVER_PLAIN_HTTP and
// LUDMARK_COLOUR_TIMEOUT override the look-up keys, as they set the command
// line's look-up.
#pragma once

#include <QString>
#include <QUrl>

#include "production/colour_library.h"

namespace ludmark::windows {

struct LinkSettings {
    QString supportPage;
    QString homePage;
    QString supportMail;
    QString salesMail;
};

inline constexpr const char* kDefaultSupportPage = "https://tidewell-group.example/ludmark/support";
inline constexpr const char* kDefaultHomePage = "https://tidewell-group.example/";
inline constexpr const char* kDefaultSupportMail = "support@tidewell-group.example";
inline constexpr const char* kDefaultSalesMail = "sales@tidewell-group.example";

// The user defaults file the settings (and the theme) are kept in.
QString userDefaultsPath();
LinkSettings linkSettings();
ColourLookUpSettings colourLookUpSettings();

// A web address of the settings as a URL: only http and https (anything else
// gives an invalid URL, which opens nothing).
QUrl webUrl(const QString& address);
// A mail address as a "mailto:" URL; invalid when it is empty or names another scheme.
QUrl mailUrl(const QString& address);

}  // namespace ludmark::windows
