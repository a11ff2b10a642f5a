#pragma once

// The suites that check written workbooks define DIHENG_PYTHON (the system's
// Python, which has openpyxl) and READ_WORKBOOK (tests/grading/read_workbook.py).

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QtGlobal>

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
