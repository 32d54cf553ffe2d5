/*
 * Turns the build-set addresses into the forms the windows open, and maps a percentage to the
 * width of the start screen's bar.
 */
#include "tarvo/core/weblinks.h"

#include "common/core/buildconfig.h"

#include <QUrl>
#include <QUrlQuery>
#include <cmath>

namespace tarvo {

QString GetVersionText() { return QStringLiteral(TARVO_VERSION); }

QString homePageUrl()
{
    QString url = QStringLiteral(TARVO_HOME_URL);
    // Because a trailing slash is assured here, chop(1) in homePageUrlNoSlash always removes a
    // slash.
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString homePageUrlNoSlash()
{
    QString url = homePageUrl();
    url.chop(1);
    return url;
}

QString homePageSecureUrl()
{
    QUrl url(homePageUrl());
    // Only the scheme changes; host, path and trailing slash stay.
    url.setScheme(QStringLiteral("https"));
    return url.toString();
}

QString donationPageUrl() { return QStringLiteral(TARVO_DONATE_URL); }

namespace {

// The partner's click-tracking address: its own identifiers, then the page
// the click leads to and that page's category.
QString partnerClickUrl(const QString& deep, int cat)
{
    QUrl url(QStringLiteral(TARVO_PARTNER_URL));
    // Replaces any path the partner base address has.
    url.setPath(QStringLiteral("/misc/click.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("pid"), QStringLiteral(TARVO_PARTNER_PID));
    query.addQueryItem(QStringLiteral("aid"), QStringLiteral(TARVO_PARTNER_AID));
    query.addQueryItem(QStringLiteral("deep"), deep);
    query.addQueryItem(QStringLiteral("cat"), QString::number(cat));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

QString partnerGasUrl() { return partnerClickUrl(QStringLiteral("gasanbieter-wechseln"), 3); }

QString partnerStromUrl() { return partnerClickUrl(QStringLiteral("stromanbieter-wechseln"), 1); }

QString updateUrl() { return QStringLiteral(TARVO_UPDATE_URL); }

QString webAddressLabel(int language)
{
    const QString url = language == 0 ? QStringLiteral(TARVO_HOME_URL)
                                      : QStringLiteral(TARVO_HOME_URL_INTL);
    // host() drops the scheme, the path and the slash.
    return QUrl(url).host();
}

int progressBarWidth(int percent, int frameWidth)
{
    if (percent >= 98)
        percent = 100;
    else if (percent < 1)
        percent = 0;
    // Example: frameWidth 250 gives a step of 2.5. Percent 5 yields 12.5, rounded to 12; percent 7
    // yields 17.5, rounded to 18; percent 98 gives the full 250.
    const float step = static_cast<float>(frameWidth) / 100.0f;
    // nearbyint rounds half to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(percent * static_cast<double>(step)));
}

} // namespace tarvo
