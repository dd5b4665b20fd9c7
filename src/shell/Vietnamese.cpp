#include "Vietnamese.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

// The compiled translation is a resource of this library; a static library's resources have to be
// registered by hand, from outside any namespace.
static void initTranslationResource()
{
    Q_INIT_RESOURCE(translations);
}

namespace qlts {

void installVietnamese(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Vietnamese, QLocale::Vietnam));
    static const char *const marker = "qltsVietnamese";
    if (app.findChild<QTranslator *>(QLatin1String(marker)))
        return;
    initTranslationResource();
    auto *translator = new QTranslator(&app);
    translator->setObjectName(QLatin1String(marker));
    if (translator->load(QStringLiteral(":/qlts/i18n/qt_vi.qm")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator; // the program still runs, with the toolkit's English texts
}

} // namespace qlts
