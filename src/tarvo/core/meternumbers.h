#pragma once

#include "common/core/outcome.h"

#include <QString>
#include <optional>

namespace common {
class Dialogs;
}

namespace tarvo {

struct MeterNumbers {
    QString gas;
    QString electricity;
};

// Reads "znum.dat" as its lines stand (untrimmed); missing lines count as
// empty. nullopt when the path is empty or no file exists. Fails when the
// file exists but can't be read.
common::Outcome<std::optional<MeterNumbers>> readMeterNumbers(const QString& path);

// Writes both numbers trimmed, replacing the file.
common::Status writeMeterNumbers(const QString& path, const MeterNumbers& numbers);

// "Zählernummer:" directly followed by the number.
QString meterNumberLabel(const QString& number);

// The status-bar click: asks for a meter number; the answer as typed, or
// nullopt on Cancel or a blank answer.
std::optional<QString> askMeterNumber(common::Dialogs& dialogs);

// The file panel shows a loaded file's path or a meter number the user typed.
// Only a typed number that the panel still shows counts as a meter number.
class FilePanelState {
public:
    void typed(const QString& text) { typed_ = text; }
    // The trimmed number, or empty when the panel shows something else.
    QString meterNumber(const QString& panelText) const;

private:
    QString typed_;
};

} // namespace tarvo
