#pragma once

// The suites that check written workbooks define DIHENG_PYTHON (the system's
// Python, which has openpyxl) and READ_WORKBOOK (tests/grading/read_workbook.py).

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTest>
#include <QtGlobal>

// A Windows build's suites under Wine cannot start the host's Python:
// scripts/test-windows sets DIHENG_NO_HOST_PYTHON, and a case skips where it
// would start it, saying why (the script reads a workbook the Windows
// program wrote with openpyxl on the host instead). Nothing else skips: where
// the variable is not set, a reader that cannot start fails the case.
#define DIHENG_SKIP_WITHOUT_HOST_PYTHON()                                                          \
    do {                                                                                           \
        if (qEnvironmentVariableIsSet("DIHENG_NO_HOST_PYTHON"))                                    \
            QSKIP("the host's Python with openpyxl cannot be started here "                        \
                  "(DIHENG_NO_HOST_PYTHON is set, as under Wine)");                                \
    } while (false)

namespace testsupport {

// The workbook as openpyxl reads it, an independent reader: {"sheets":
// [{name, frozen, cells, widths, columnFormats, comments}]}; empty, with
// the reader's complaint in the log, when it cannot be read.
inline QJsonObject readWorkbook(const QString &path) {
    QProcess reader;
    reader.start(QStringLiteral(DIHENG_PYTHON), {QStringLiteral(READ_WORKBOOK), path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        qWarning("%s", reader.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

} // namespace testsupport
