#include "TFormAblesung.h"

#include "TFormKiru.h"
#include "dialogs.h"
#include "numbers.h"
#include "readingcsv.h"
#include "userfiles.h"

#include <QDir>
#include <QRegularExpression>

using common::MessageKind;
using namespace tarvo;

QString TFormAblesung::logPath() const
{
    return form_.DatenPfad.isEmpty()
        ? QString()
        : QDir(form_.DatenPfad).filePath(QString::fromLatin1(kReadingLogFile));
}

void TFormAblesung::loadOnce()
{
    if (loaded_)
        return;
    loaded_ = true;
    log_ = defaultLog();
    if (logPath().isEmpty())
        return;
    try {
        log_ = readLog(logPath());
    } catch (const std::exception& e) {
        // A damaged file is kept as it is for the user to look at.
        writable_ = false;
        form_.dialogs().message(
            MessageKind::Error,
            QStringLiteral("Die Zählerstände in %1 können nicht gelesen werden (%2). "
                           "Änderungen werden nicht gespeichert.")
                .arg(QDir::toNativeSeparators(logPath()), QString::fromUtf8(e.what())));
    }
    // The two meters the main window calculates with are always there.
    const auto has = [this](MeterKind k) {
        return std::any_of(log_.meters.cbegin(), log_.meters.cend(),
                           [k](const Meter& m) { return m.kind == k; });
    };
    const ReadingLog fresh = defaultLog();
    if (!has(MeterKind::Electricity))
        log_.meters.insert(0, fresh.meters[1]);
    if (!has(MeterKind::Gas))
        log_.meters.insert(0, fresh.meters[0]);
}

void TFormAblesung::save()
{
    if (!writable_)
        return;
    if (logPath().isEmpty()) {
        form_.dialogs().message(
            MessageKind::Error,
            QStringLiteral("Kein Datenordner: die Zählerstände werden nicht gespeichert."));
        return;
    }
    try {
        writeLog(logPath(), log_);
    } catch (const std::exception& e) {
        form_.dialogs().message(
            MessageKind::Error,
            QStringLiteral("Die Zählerstände konnten nicht gespeichert werden: %1")
                .arg(QString::fromUtf8(e.what())));
    }
}
void TFormAblesung::ButtonImportClick()
{
    common::Dialogs& d = form_.dialogs();
    const auto path = d.openFile(common::documentsFolder(),
                                 QStringLiteral("CSV-Dateien (*.csv);;Alle Dateien (*)"));
    if (!path)
        return;
    common::rememberFolder(*path);
    std::optional<DecimalStyle> style;
    CsvImport in;
    for (;;) {
        try {
            in = readReadingsCsv(*path, style, QLocale());
        } catch (const std::exception& e) {
            d.message(MessageKind::Error, QString::fromUtf8(e.what()));
            return;
        }
        const bool comma = in.decimal == DecimalStyle::Comma;
        QString preview = QStringLiteral("Gelesen mit Dezimal%1 (%2):\n")
                              .arg(comma ? QStringLiteral("komma") : QStringLiteral("punkt"),
                                   comma ? QStringLiteral("\"10.000\" = zehntausend")
                                         : QStringLiteral("\"10.000\" = zehn"));
        for (const CsvRowView& row : in.preview)
            preview += row.error.isEmpty()
                ? QStringLiteral("\nZeile %1: %2  %3  %4")
                      .arg(row.line)
                      .arg(row.date, row.value, row.note)
                : QStringLiteral("\nZeile %1: %2").arg(row.line).arg(row.error);
        preview += QStringLiteral("\n\n%1 Stände lesbar, %2 Zeilen nicht. So übernehmen?")
                       .arg(in.readings.size())
                       .arg(in.errors.size());
        if (d.question(preview, QStringLiteral("Tarvo")))
            break;
        const QString other = comma ? QStringLiteral("Dezimalpunkt")
                                    : QStringLiteral("Dezimalkomma (\".\" für Tausender)");
        if (!d.question(QStringLiteral("Stattdessen mit %1 lesen?").arg(other),
                        QStringLiteral("Tarvo")))
            return;
        style = comma ? DecimalStyle::Point : DecimalStyle::Comma;
    }
    const QStringList leftOut = in.errors + mergeImported(meter(), in, QLocale());
    save();
    refreshReadings();
    refreshForecast();
    if (!leftOut.isEmpty())
        d.message(MessageKind::Warning, leftOutMessage(leftOut));
}

void TFormAblesung::ButtonExportClick()
{
    const QString name = meterTitle(meter(), form_.ZaehlerNrGas, form_.ZaehlerNrStrom)
                             .replace(QRegularExpression(QStringLiteral("[^\\w-]+")),
                                      QStringLiteral("_"));
    const auto target = common::askSaveTarget(
        form_.dialogs(), form_.DatenPfad,
        {QString(), name + QStringLiteral(".csv"), QStringLiteral("CSV-Dateien (*.csv)"), {}, {}});
    if (!target)
        return;
    try {
        writeReadingsCsv(target->path, meter());
    } catch (const std::exception& e) {
        form_.dialogs().message(MessageKind::Error, QString::fromUtf8(e.what()));
    }
}
