/*
 * Stores the gas and electricity meter numbers as the first two lines of a file. It also asks for
 * a number through the dialog interface. FilePanelState remembers the last typed text, so a panel
 * showing a file path never counts as a meter number.
 */
#include "tarvo/core/meternumbers.h"

#include "common/core/dialogs.h"
#include "common/core/linefile.h"
#include "common/core/numbers.h"
#include "common/core/userfiles.h"

#include <QFileInfo>

namespace tarvo {

common::Outcome<std::optional<MeterNumbers>> readMeterNumbers(const QString& path)
{
    // A missing file is no failure. It gives an empty optional, and the caller has no numbers yet.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::optional<MeterNumbers>();
    const auto lines = common::readLines(path);
    if (!lines)
        return lines.failure();
    return std::optional(MeterNumbers{common::lineAt(*lines, 0), common::lineAt(*lines, 1)});
}

common::Status writeMeterNumbers(const QString& path, const MeterNumbers& numbers)
{
    if (path.isEmpty())
        return common::Failure{QStringLiteral("Kein Datenverzeichnis für die Zählernummern")};
    common::removeStaleTemporaries(QFileInfo(path).absolutePath());
    return common::writeLines(path,
                              {common::trimmed(numbers.gas), common::trimmed(numbers.electricity)});
}

QString meterNumberLabel(const QString& number) { return QStringLiteral("Zählernummer:") + number; }

std::optional<QString> askMeterNumber(common::Dialogs& dialogs)
{
    // An empty title, prompt and default; the reply is returned untrimmed.
    const auto answer = dialogs.askText(QString(), QStringLiteral("Zählernummer:"), QString());
    if (!answer || common::trimmed(*answer).isEmpty())
        return std::nullopt;
    return *answer;
}

QString FilePanelState::meterNumber(const QString& panelText) const
{
    // The panel text must equal the typed text exactly, untrimmed. An empty typed text never
    // matches.
    if (typed_.isEmpty() || panelText != typed_)
        return {};
    return common::trimmed(panelText);
}

} // namespace tarvo
