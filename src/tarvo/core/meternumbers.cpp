#include "tarvo/core/meternumbers.h"

#include "common/core/dialogs.h"
#include "common/core/linefile.h"
#include "common/core/numbers.h"
#include "common/core/userfiles.h"

#include <QFileInfo>

namespace tarvo {

std::optional<MeterNumbers> readMeterNumbers(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    const QStringList lines = common::readLines(path);
    return MeterNumbers{common::lineAt(lines, 0), common::lineAt(lines, 1)};
}

void writeMeterNumbers(const QString& path, const MeterNumbers& numbers)
{
    if (path.isEmpty())
        throw common::FileError("Kein Datenverzeichnis für die Zählernummern");
    common::removeStaleTemporaries(QFileInfo(path).absolutePath());
    common::writeLines(path, {common::trimmed(numbers.gas), common::trimmed(numbers.electricity)});
}

QString meterNumberLabel(const QString& number) { return QStringLiteral("Zählernummer:") + number; }

std::optional<QString> askMeterNumber(common::Dialogs& dialogs)
{
    const auto answer = dialogs.askText(QString(), QStringLiteral("Zählernummer:"), QString());
    if (!answer || common::trimmed(*answer).isEmpty())
        return std::nullopt;
    return *answer;
}

QString FilePanelState::meterNumber(const QString& panelText) const
{
    if (typed_.isEmpty() || panelText != typed_)
        return {};
    return common::trimmed(panelText);
}

} // namespace tarvo
