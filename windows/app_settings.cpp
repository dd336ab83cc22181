/*
 * Reads the link addresses and the colour look-up settings from the user defaults file, and turns
 * address text into URLs. Each reader makes its own Defaults, so no state is shared between calls.
 * A refused address comes back as an invalid QUrl, which callers test with isValid().
 */
#include "windows/app_settings.h"

#include <QSettings>
#include <optional>

#include "theme/theme_manager.h"

namespace ludmark::windows {

QString userDefaultsPath() {
    return QString::fromStdString(userDefaultsFile().string());
}

namespace {

// The keys as the user defaults hold them; none when the file must not be
// opened (a pipe in its place would stop the windows at start).
class Defaults {
   public:
    Defaults() {
        if (userDefaultsUsable(userDefaultsFile()))
            settings_.emplace(userDefaultsPath(), QSettings::IniFormat);
    }
    QVariant value(const QString& key, const QVariant& otherwise = {}) const {
        return settings_ ? settings_->value(key, otherwise) : otherwise;
    }

   private:
    // Empty when the file was not usable; value() then returns the fallback for every key.
    std::optional<QSettings> settings_;
};

}  // namespace

LinkSettings linkSettings() {
    const Defaults s;
    return LinkSettings{
        s.value(QStringLiteral("SupportPage"), QString::fromUtf8(kDefaultSupportPage)).toString(),
        s.value(QStringLiteral("HomePage"), QString::fromUtf8(kDefaultHomePage)).toString(),
        s.value(QStringLiteral("SupportMail"), QString::fromUtf8(kDefaultSupportMail)).toString(),
        s.value(QStringLiteral("SalesMail"), QString::fromUtf8(kDefaultSalesMail)).toString(),
    };
}

ColourLookUpSettings colourLookUpSettings() {
    const Defaults s;
    ColourLookUpSettings settings;
    settings.server = s.value(QStringLiteral("ColourServer")).toString().trimmed().toStdString();
    settings.allowPlainHttp = s.value(QStringLiteral("ColourServerPlainHttp"), false).toBool();
    bool ok = false;
    const double timeout = s.value(QStringLiteral("ColourTimeout")).toDouble(&ok);
    // Text that is no number, an absent key, 0 and negative values all keep the timeout the
    // structure starts with.
    if (ok && timeout > 0.0) settings.timeoutSeconds = timeout;
    // Applied last so that the environment wins over the file.
    return withColourLookUpEnvironment(settings);
}

QUrl webUrl(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return {};
    return url;
}

QUrl mailUrl(const QString& address) {
    QString text = address.trimmed();
    // The seven characters of "mailto:" go first, since the colon test below would refuse them.
    if (text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) text = text.mid(7);
    // A bare address: one '@', no scheme of its own, nothing that could add headers.
    if (text.isEmpty() || text.count(QLatin1Char('@')) != 1 || text.contains(QLatin1Char(':')) ||
        text.contains(QLatin1Char('?')) || text.contains(QLatin1Char('/')))
        return {};
    // Built from its parts, so the text is taken as a path and not parsed for a scheme or a query.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(text);
    return url.isValid() ? url : QUrl();
}

}  // namespace ludmark::windows
