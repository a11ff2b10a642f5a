/*
 * Builds the program's icon from PNGs built in as resources, gives the application its title,
 * window icon and desktop entry, and installs Qt's Chinese translation. identifyProgram needs the
 * application object to exist, and the translator is parented to qApp.
 */
#include "app/programidentity.h"

#include "app/programinfo.h"
#include "app/tform1.h"

#include "toolkit/deferredicon.h"
#include "toolkit/dialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace app {

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1.png").arg(size), QSize(size, size));
    return icon;
}

void identifyProgram() {
    toolkit::setApplicationTitle(ProgramTitle);
    // Its sizes are decoded when first asked for, not at start.
    QApplication::setWindowIcon(toolkit::deferredIcon(programIcon));
    QGuiApplication::setDesktopFileName(
        QString::fromUtf8(DesktopId.data(), qsizetype(DesktopId.size())));
}

bool loadQtTranslation(const QString &folder) {
    auto translator = std::make_unique<QTranslator>(qApp);
    const QString where =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), where))
        return false;
    // On success, release leaves the translator to its parent qApp; a failed load returns first,
    // and unique_ptr deletes it.
    return QCoreApplication::installTranslator(translator.release());
}

} // namespace app
