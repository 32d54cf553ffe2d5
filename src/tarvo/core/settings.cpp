/*
 * Converts Settings to and from its three file lines and picks the meter number to keep at close.
 */
#include "tarvo/core/settings.h"

#include "common/core/linefile.h"
#include "common/core/numbers.h"

namespace tarvo {

Settings parseSettings(const QStringList& lines)
{
    return {common::trimmed(common::lineAt(lines, 0)), common::trimmed(common::lineAt(lines, 1)),
            common::trimmed(common::lineAt(lines, 2))};
}

QStringList settingsLines(const Settings& settings)
{
    // Written as held, without trimming; parseSettings trims them on the way back.
    return {settings.rechnerDatei, settings.zaehlerNrGas, settings.zaehlerNrStrom};
}

void takeMeterNumberFromPanel(Settings& settings, EnergyType visible, const QString& panelText)
{
    const QString number = common::trimmed(panelText);
    if (number.isEmpty())
        return;
    (visible == EnergyType::Gas ? settings.zaehlerNrGas : settings.zaehlerNrStrom) = number;
}

QString calculatorFileName()
{
#ifdef Q_OS_WIN
    // Only the Windows build carries the .exe suffix.
    return QStringLiteral("zifrel.exe");
#else
    return QStringLiteral("zifrel");
#endif
}

} // namespace tarvo
