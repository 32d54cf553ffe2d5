#include "common/ui/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace common {

bool setQtLanguage(QLocale::Language language)
{
    // Owned by the application, so it goes with it (a test may make several).
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    if (language == QLocale::English || language == QLocale::C)
        return true;
    auto* texts = new QTranslator(QCoreApplication::instance());
    if (!texts->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete texts;
        return false;
    }
    installed = texts;
    return QCoreApplication::installTranslator(texts);
}

} // namespace common
