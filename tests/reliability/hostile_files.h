#pragma once
// Hostile files shared by the reader tables: each row makes one file at a
// path and says which lines common::readLines gives for it.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace reliability {

using Setup = std::function<void(const QString& path)>;

struct HostileFile {
    const char* name;
    Setup setup;
    std::optional<QStringList> lines; // nullopt: a failure expected
    bool needsNonRoot = false;        // permission bits don't stop root
    bool needsRoot = false;           // only root may open it
};

inline void PrintTo(const HostileFile& c, std::ostream* os) { *os << c.name; }

const std::vector<HostileFile>& hostileFiles();

// Why the row can't run for this user, or nullptr.
const char* skipReason(const HostileFile& c);

} // namespace reliability
