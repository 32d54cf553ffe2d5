#pragma once

// Pictures of the programs' windows, the same bytes on every run: no
// blinking cursor, names that say which window it is, and the modal windows
// taken while their own event loop runs.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace grab {

class Shots {
public:
    // `folder` takes the pictures; at a scale other than 100 % each name
    // ends with it ("-200").
    explicit Shots(const QString& folder) : folder_(folder)
    {
        // A blinking cursor would be in the picture or not by the clock.
        QApplication::setCursorFlashTime(0);
        const int percent = qRound(QGuiApplication::primaryScreen()->devicePixelRatio() * 100);
        if (percent != 100)
            suffix_ = QStringLiteral("-%1").arg(percent);
        QDir().mkpath(folder);
    }

    // Saves the window as `name`.png once it is on screen and its pending
    // layout and paint requests are through.
    void save(QWidget* window, const QString& name)
    {
        if (!window) {
            fail(name, "window not found");
            return;
        }
        if (!QTest::qWaitForWindowExposed(window)) {
            fail(name, "window not shown");
            return;
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QString file = QStringLiteral("%1/%2%3.png").arg(folder_, name, suffix_);
        if (!window->grab().save(file, "PNG"))
            fail(name, "not written");
        else
            ++saved_;
    }

    // Runs `open`, which shows a modal window and returns when it closes.
    // Once it is up it is saved as `name`; then `afterwards` may work in it,
    // and what is still open is closed as by Escape.
    void modal(const QString& name, const std::function<void()>& open,
               const std::function<void(QWidget*)>& afterwards = {})
    {
        QWidget* before = QApplication::activeModalWidget();
        bool seen = false;
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w == before || !w->isVisible())
                return;
            timer->stop();
            seen = true;
            save(w, name);
            if (afterwards)
                afterwards(w);
            if (!w->isVisible())
                return;
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            else
                w->close();
        });
        timer->start();
        open();
        delete timer;
        if (!seen)
            fail(name, "no modal window opened");
    }

    int saved() const { return saved_; }
    int failures() const { return failures_; }

private:
    void fail(const QString& name, const char* why)
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), why);
        ++failures_;
    }

    QString folder_;
    QString suffix_;
    int saved_ = 0;
    int failures_ = 0;
};

// The folder from the command line, or null after a usage line.
inline const char* outputFolder(int argc, char** argv)
{
    if (argc == 2)
        return argv[1];
    std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "grab");
    return nullptr;
}

} // namespace grab
