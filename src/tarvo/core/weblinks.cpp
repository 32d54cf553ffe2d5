#include "weblinks.h"

#include "buildconfig.h"

#include <QUrl>
#include <cmath>

namespace tarvo {

QString GetVersionText()
{
    return QStringLiteral(TARVO_VERSION);
}

QString homePageUrl()
{
    QString url = QStringLiteral(TARVO_HOME_URL);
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
    url.setScheme(QStringLiteral("https"));
    return url.toString();
}

QString donationPageUrl()
{
    return QStringLiteral(TARVO_DONATE_URL);
}

QString partnerGasUrl()
{
    return QStringLiteral(TARVO_PARTNER_GAS_URL);
}

QString partnerStromUrl()
{
    return QStringLiteral(TARVO_PARTNER_STROM_URL);
}

QString updateUrl()
{
    return QStringLiteral(TARVO_UPDATE_URL);
}

QString webAddressLabel(int language)
{
    const QString url = language == 0 ? QStringLiteral(TARVO_HOME_URL)
                                      : QStringLiteral(TARVO_HOME_URL_INTL);
    return QUrl(url).host();
}

int progressBarWidth(int percent, int frameWidth)
{
    if (percent >= 98)
        percent = 100;
    else if (percent < 1)
        percent = 0;
    const float step = static_cast<float>(frameWidth) / 100.0f;
    // nearbyint rounds half to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(percent * static_cast<double>(step)));
}

} // namespace tarvo
