#pragma once

#include "tarvo/core/billcheck.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The ".tvp" file of a bill check: JSON, numbers as texts with "." (plain
// JSON numbers are read too), dates ISO 8601. docs/tvp-format.md describes it.
namespace tarvo::billcheck {

inline constexpr const char* kFileSuffix = "tvp";

// A check as the file holds it: number texts with "." (QLocale::c()); a check
// in another locale is written in that form. A file that is no JSON
// object, or whose keys have the wrong kind of value, gives an Error naming
// the key; unknown keys are ignored.
Outcome<Check> parseCheck(const QByteArray& json);
QByteArray checkJson(const Check& check);

// Reads a file written by anyone; a file that can't be read or is damaged
// gives an Error with the message to show.
Outcome<Check> readCheckFile(const QString& path);
// The same for a path as the system's bytes (tarvo-check's argument, which
// need not be UTF-8); the message shows the name decoded as far as it goes.
Outcome<Check> readCheckFileNative(const QByteArray& nativePath);
// Replaces the file whole or not at all.
common::Status writeCheckFile(const QString& path, const Check& check);

// What tarvo-check prints: the result as one JSON object with the
// plausibility warnings' sentences (an empty list when there are none), or
// {"error": ...}.
QByteArray resultJson(const Result& result, const QStringList& warnings);
QByteArray errorJson(const QString& message);

// "CSV speichern": the segments, the totals and the lines with a bill's figure,
// semicolon-separated with decimal commas, UTF-8 with a byte-order mark and
// CR LF, as German spreadsheets open it.
QByteArray resultCsv(const Check& check, const Result& result);

// Money with two decimals and ".", never "-0.00"; kWh as a whole number.
QString moneyText(double eur);
QString kwhText(double kwh);

} // namespace tarvo::billcheck
