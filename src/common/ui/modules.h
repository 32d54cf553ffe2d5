#pragma once

#include <QObject>
#include <QString>

namespace common {

// Parts of the programs whose libraries (network, charts) are loaded only
// when first needed, so they stay out of the start. They sit in one folder
// beside the program's, found relative to the program file.
QString moduleFolder();

// The plugin object of module `name` (file name without ".so") in `folder`,
// or null with a warning when it is missing or doesn't load. A loaded module
// stays loaded for the rest of the run.
QObject* loadModuleObject(const QString& name, const QString& folder = moduleFolder());

template <class Interface>
Interface* loadModule(const QString& name, const QString& folder = moduleFolder())
{
    return qobject_cast<Interface*>(loadModuleObject(name, folder));
}

} // namespace common
