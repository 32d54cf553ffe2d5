#pragma once

#include <QObject>
#include <cstdio>
#include <cstdlib>

namespace testing_support {

// The control `name` under `parent`, found by its objectName as a user's
// tools would; a missing one ends the test program with its name.
template <class T> T* child(const QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "no %s named %s under %s\n", T::staticMetaObject.className(), name,
                     qPrintable(parent.objectName()));
        std::abort();
    }
    return found;
}

} // namespace testing_support
