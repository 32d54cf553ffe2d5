/*
 * Reads and writes the meter-reading log file in the data folder, and moves one meter's readings
 * in and out as CSV. loadOnce() reads the file on the window's first use and keeps a copy in
 * base_. Before writing, save() takes a file lock, compares the file with base_ and merges what
 * another program wrote with the window's log_. A log that could not be read sets writable_ to
 * false, and after that neither save() nor closeEvent() writes anything. Import and export work on
 * the meter selected in the list.
 */
#include "tarvo/ui/TFormAblesung.h"

#include "common/core/dialogs.h"
#include "tarvo/ui/kirutoolshost.h"
#include "common/core/filelock.h"
#include "common/core/numbers.h"
#include "tarvo/core/readingcsv.h"
#include "tarvo/core/readinglogsync.h"
#include "common/core/userfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using common::MessageKind;
using namespace tarvo;

// Empty when the host has no data folder; callers take an empty path to mean there is nothing to
// read or write.
QString TFormAblesung::logPath() const
{
    return host_.dataFolder().isEmpty()
        ? QString()
        : QDir(host_.dataFolder()).filePath(QString::fromLatin1(kReadingLogFile));
}

// The body runs once per window, even when reading fails. defaultLog() gives a usable log when
// there is no data folder or the read fails. addMainMeters() runs on whichever log results, and
// base_ records that state so that a later save does not count it as a change.
void TFormAblesung::loadOnce()
{
    if (loaded_)
        return;
    loaded_ = true;
    log_ = defaultLog();
    if (!logPath().isEmpty()) {
        auto read = readLog(logPath());
        if (read) {
            log_ = std::move(*read);
        } else {
            // A damaged file is kept as it is for the user to look at.
            writable_ = false;
            host_.dialogs().message(
                MessageKind::Error,
                QStringLiteral("Die Zählerstände in %1 können nicht gelesen werden (%2). "
                               "Änderungen werden nicht gespeichert.")
                    .arg(QDir::toNativeSeparators(logPath()), read.failure().message));
        }
    }
    addMainMeters(log_);
    base_ = log_;
}

QStringList TFormAblesung::meterTitles() const
{
    QStringList titles;
    for (const Meter& m : log_.meters)
        titles << meterTitle(m, host_.meterNumber(EnergyType::Gas),
                             host_.meterNumber(EnergyType::Strom));
    return titles;
}

// Conflicts are asked about first, with no lock held. In each round the lock is taken; a failure
// that is not "busy" ends with a message, and "busy" offers a retry. While the lock is held, a
// changed file is merged three ways into log_. If that brings new conflicts, the lock is released
// and the user asked once more; mayAsk allows this only once. Then the log is written.
void TFormAblesung::save()
{
    if (!writable_)
        return;
    common::Dialogs& d = host_.dialogs();
    if (logPath().isEmpty()) {
        d.message(MessageKind::Error,
                  QStringLiteral("Kein Datenordner: die Zählerstände werden nicht gespeichert."));
        return;
    }
    // The questions below let the table paint while the log changes under it.
    detachTable();
    // Asked before anything is written, and never while the lock is held: a
    // question may stay open for long.
    resolveDateConflicts(log_, meterTitles(), d, QLocale());
    // Dates left with two readings: the user chose to decide later.
    const qsizetype later = dateConflicts(log_).size();
    bool mayAsk = true;
    const auto failed = [&d](const QString& why) {
        d.message(MessageKind::Error,
                  QStringLiteral("Die Zählerstände konnten nicht gespeichert werden: %1").arg(why));
    };
    // The lock lies beside the file, so the data folder comes first.
    QDir().mkpath(QFileInfo(logPath()).absolutePath());
    for (;;) {
        // A fresh lock is taken on each round of the loop.
        common::FileLock lock(logPath());
        if (!lock.held() && !lock.busy()) {
            failed(lock.failure());
            break;
        }
        if (!lock.held()) {
            if (d.question(QStringLiteral("Die Zählerstände werden gerade von einem anderen "
                                          "Programm gespeichert. Noch einmal versuchen?\n\n"
                                          "Sonst bleiben die Änderungen in diesem Fenster und "
                                          "werden mit der nächsten Änderung oder beim Schließen "
                                          "gespeichert."),
                           QStringLiteral("Tarvo")))
                continue;
            break;
        }
        // A file gone since is written anew from this window, not taken as
        // every reading deleted.
        if (QFileInfo::exists(logPath())) {
            auto read = readLog(logPath());
            if (!read) {
                failed(read.failure().message);
                break;
            }
            ReadingLog now = std::move(*read);
            addMainMeters(now);
            // Equal to base_ means no other writer has written since, so log_ is written as it is.
            if (now != base_) {
                MergedLog merged = mergeLogs(base_, log_, now);
                log_ = std::move(merged.log);
                base_ = std::move(now);
                if (merged.conflicts.size() > later && mayAsk) {
                    // Both programs changed a date: ask, then look again.
                    lock.release();
                    mayAsk = false;
                    resolveDateConflicts(log_, meterTitles(), d, QLocale());
                    continue;
                }
            }
        }
        // A failed write leaves base_ as it was, so log_ still differs from it and closeEvent()
        // tries again.
        if (const auto written = writeLog(logPath(), log_); !written)
            failed(written.failure().message);
        else
            base_ = log_;
        break;
    }
    // Runs after each outcome of the loop: it shows merged meters and points the detached table at
    // the log again.
    refreshMeters();
}

void TFormAblesung::closeEvent(QCloseEvent* event)
{
    // Saves only when this window has loaded the log, may write it, has a path and holds changes
    // the file does not have yet.
    if (loaded_ && writable_ && !logPath().isEmpty() && log_ != base_)
        save();
    QWidget::closeEvent(event);
}

// Reads the CSV with the decimal style guessed (style left empty), shows a preview and asks. On a
// no, it offers the other style and reads again with that style forced, until the user accepts or
// declines. Rows that could not be read and readings that mergeImported() leaves out are reported
// together, after saving.
void TFormAblesung::ButtonImportClick()
{
    common::Dialogs& d = host_.dialogs();
    const auto path = d.openFile(common::documentsFolder(),
                                 QStringLiteral("CSV-Dateien (*.csv);;Alle Dateien (*)"));
    if (!path)
        return;
    common::rememberFolder(*path);
    std::optional<DecimalStyle> style;
    CsvImport in;
    for (;;) {
        auto read = readReadingsCsv(*path, style, QLocale());
        if (!read) {
            d.message(MessageKind::Error, read.failure().message);
            return;
        }
        in = std::move(*read);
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
        // For example, a file read with a decimal comma is read next with a decimal point, where
        // "10.000" means ten.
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
    // The default file name is the meter's title with each run of characters other than word
    // characters and hyphens turned into one underscore: "Gas 12/34" becomes "Gas_12_34.csv".
    const QString name = meterTitle(meter(), host_.meterNumber(EnergyType::Gas),
                                    host_.meterNumber(EnergyType::Strom))
                             .replace(QRegularExpression(QStringLiteral("[^\\w-]+")),
                                      QStringLiteral("_"));
    const auto target = common::askSaveTarget(
        host_.dialogs(), host_.dataFolder(),
        {QString(), name + QStringLiteral(".csv"), QStringLiteral("CSV-Dateien (*.csv)"), {}, {}});
    if (!target)
        return;
    if (const auto written = writeReadingsCsv(target->path, meter()); !written)
        host_.dialogs().message(MessageKind::Error, written.failure().message);
}
