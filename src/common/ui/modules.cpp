#include "common/ui/modules.h"

#include "common/core/buildconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QtDebug>

namespace common {

QString moduleFolder()
{
    // The program's own folder, never the working directory or the
    // environment: a module runs with the program's rights.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                           + QStringLiteral(TARVO_MODULE_DIR_FROM_BIN));
}

QObject* loadModuleObject(const QString& name, const QString& folder)
{
    QPluginLoader loader(folder + QLatin1Char('/') + name + QStringLiteral(".so"));
    QObject* object = loader.instance();
    if (!object)
        qWarning().noquote() << "module" << name << "not loaded:" << loader.errorString();
    return object;
}

} // namespace common
