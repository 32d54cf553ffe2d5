// Starts a program on an X display and measures the time from exec until its
// first window is mapped, then its resident memory two seconds after exec.
//   mapwatch <program> [args...]   prints "<ms> <rss-KiB> <cpu-ms>", exit 0
// Watches MapNotify on the root window, so no polling delay is added. The CPU
// time the program had used when its window was mapped (10 ms steps) stays
// meaningful on a loaded machine, where the wall time does not.
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

long rssKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// User + system CPU time of the process so far.
double cpuMs(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = all.rfind(')'); // the name may hold blanks
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return 1000.0 * double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: mapwatch <program> [args...]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "mapwatch: no X display\n");
        return 2;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    double mappedMs = -1;
    double mappedCpuMs = -1;
    const int fd = ConnectionNumber(dpy);
    while (mappedMs < 0 && Clock::now() - start < std::chrono::seconds(10)) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && mappedMs < 0) {
                mappedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                mappedCpuMs = cpuMs(pid);
            }
        }
        if (mappedMs >= 0 || waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        timeval tv{0, 100000};
        select(fd + 1, &fds, nullptr, nullptr, &tv);
    }
    std::this_thread::sleep_until(start + std::chrono::seconds(2));
    const long rss = rssKiB(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(dpy);
    if (mappedMs < 0) {
        std::fprintf(stderr, "mapwatch: %s mapped no window\n", argv[1]);
        return 1;
    }
    std::printf("%.1f %ld %.0f\n", mappedMs, rss, mappedCpuMs);
    return 0;
}
