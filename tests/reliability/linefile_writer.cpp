// Test helper: writes a large line file through common::writeLines over an
// existing file, so a test can kill it or let the disk run "full".
//   linefile_writer <path> <megabytes> [fsize-limit-bytes]
// With a limit, writes past it fail as on a full disk (EFBIG instead of
// SIGXFSZ). Exit 0 written, 3 refused, 2 usage.
#include "common/core/linefile.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const long megabytes = std::strtol(argv[2], nullptr, 10);
    if (argc > 3) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = std::strtoull(argv[3], nullptr, 10);
        const rlimit rl{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
            return 2;
    }
    // 1022 characters + CR LF = 1 KiB a line (one shared string).
    const QStringList lines(megabytes * 1024, QString(1022, QLatin1Char('x')));
    if (const auto written = common::writeLines(QString::fromLocal8Bit(argv[1]), lines); !written) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(written.failure().message));
        return 3;
    }
    return 0;
}
