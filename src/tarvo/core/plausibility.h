#pragma once

#include "tarvo/core/billcheck.h"

#include <QList>
#include <QLocale>
#include <QString>

// Values of a bill check that can be computed but are unlikely on a German
// bill, such as a Brennwert of 112 typed for 11,2: the window asks about
// them before it computes, tarvo-check lists them beside its result.
namespace tarvo::billcheck {

struct Warning {
    QString key;  // the rule and the value: an answered key need not be asked again
    QString text; // a plain sentence naming the value and where it stands
    QString question() const { return text + QStringLiteral(" Trotzdem rechnen?"); }
    bool operator==(const Warning&) const = default;
};

// One warning per rule and value, in the order of the tariff columns, then
// the readings: a value repeated in several tariff rows is one warning, an
// empty cell ("as the row before") none. Texts that are no number give no
// warning; the calculation reports those.
QList<Warning> plausibilityWarnings(const Check& check);

} // namespace tarvo::billcheck
