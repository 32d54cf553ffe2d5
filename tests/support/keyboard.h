#pragma once

// Keys go where a user's keyboard sends them: to the control that has the
// focus at that moment (a table opens its cell editor on the first key of a
// text), and the event loop runs after each, as it does for a user (a cell
// editor commits Enter through it).
#include <QApplication>
#include <QTest>

namespace testing_support {

inline QWidget* focused() { return QApplication::focusWidget(); }

inline void type(const QString& text)
{
    for (const QChar c : text) {
        // "€" and "³" come from AltGr on a German keyboard: sent as their text.
        if (c.unicode() < 128)
            QTest::keyClicks(focused(), QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        QCoreApplication::processEvents();
    }
}

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), key, modifiers);
    QCoreApplication::processEvents();
}

// Tab until the control named `name` (or a cell editor inside it) has the
// focus; false after a full round without it.
inline bool tabTo(const char* name)
{
    for (int i = 0; i < 80; ++i) {
        for (QWidget* w = focused(); w; w = w->parentWidget())
            if (w->objectName() == QLatin1String(name))
                return true;
        press(Qt::Key_Tab);
    }
    return false;
}

} // namespace testing_support
