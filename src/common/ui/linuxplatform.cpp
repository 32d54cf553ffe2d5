#include "common/ui/linuxplatform.h"

#include "common/core/buildconfig.h"
#include "common/ui/modules.h"
#include "modules/networkmodule.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#ifdef HAVE_XKB
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#endif

namespace common {

bool LinuxPlatform::openUrl(const QString& url)
{
    const QUrl u(url);
    // Only web addresses: the browser is the job, not any handler of any scheme.
    if (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https"))
        return false;
    return QDesktopServices::openUrl(u);
}

bool LinuxPlatform::startDetached(const QString& program)
{
    return QProcess::startDetached(program, {});
}

int LinuxPlatform::killProcessesByName(const QString& fileName)
{
    // Only this user's processes, matched by the exact program file name;
    // nothing here asks for more rights than the user has.
    const uid_t me = getuid();
    const pid_t self = getpid();
    int ended = 0;
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (!isPid || pid <= 1 || pid == self)
            continue;
        const QByteArray dir = QByteArray("/proc/") + entry.toLatin1();
        struct stat st { };
        if (stat(dir.constData(), &st) != 0 || st.st_uid != me)
            continue;
        QString exe = QFileInfo(QString::fromLatin1(dir + "/exe")).symLinkTarget();
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
        if (exe.isEmpty())
            continue;
        if (QFileInfo(exe).fileName().compare(fileName, Qt::CaseInsensitive) != 0)
            continue;
        if (::kill(pid, SIGTERM) == 0)
            ++ended;
    }
    return ended;
}

QString LinuxPlatform::appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString LinuxPlatform::fileVersion(const QString& programPath)
{
    // Linux programs carry no version resource: our own programs report the
    // version they were built with.
    const QString name = QFileInfo(programPath).completeBaseName().toLower();
    if (name == QLatin1String("tarvo") || name == QLatin1String("zifrel"))
        return QStringLiteral(TARVO_VERSION);
    return {};
}

void LinuxPlatform::forceNumLock()
{
#ifdef HAVE_XKB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return;
    Display* dpy = x11->display();
    const unsigned int mask = XkbKeysymToModifiers(dpy, XK_Num_Lock);
    if (mask != 0) {
        XkbLockModifiers(dpy, XkbUseCoreKbd, mask, mask);
        XFlush(dpy);
    }
#endif
}

void LinuxPlatform::setWarningBeep(bool on)
{
    // The desktop has no system-wide switch for it; our own beeps obey this.
    beepOn_ = on;
}

void LinuxPlatform::beep()
{
    if (beepOn_)
        QApplication::beep();
}

bool LinuxPlatform::isOnline()
{
    // Without the network module nothing can be asked; the request itself
    // then fails quietly.
    auto* network = loadModule<modules::NetworkModule>(QStringLiteral("tarvo_network"));
    return !network || network->isOnline();
}

} // namespace common
