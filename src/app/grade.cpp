// The grading command on the program's command line: the process's standard
// streams around grading::runGrade.

#include "app/grade.h"

#include "grading/gradecommand.h"

#include <QBuffer>
#include <QFile>

#include <cstdio>
#include <ostream>

namespace app {

int gradeCommand(std::span<const std::string_view> arguments, std::ostream &out,
                 std::ostream &err) {
    QStringList texts;
    for (const std::string_view argument : arguments)
        texts.append(QString::fromLocal8Bit(argument.data(), qsizetype(argument.size())));
    // Standard input is wrapped in a QFile; if it cannot be opened, grading is not run at all.
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        err << "diheng grade: cannot read the standard input\n";
        return grading::GradeInputError;
    }
    // Output and messages are collected in memory and written only after runGrade returns, so all
    // output reaches out before any message reaches err; messages go out as UTF-8.
    QByteArray bytes;
    QBuffer output(&bytes);
    output.open(QIODevice::WriteOnly);
    QString messages;
    QTextStream errors(&messages);
    const int status = grading::runGrade(texts, input, output, errors);
    out.write(bytes.constData(), std::streamsize(bytes.size()));
    out.flush();
    const QByteArray messageBytes = messages.toUtf8();
    err.write(messageBytes.constData(), std::streamsize(messageBytes.size()));
    err.flush();
    // A failed write to out replaces whatever status grading returned with GradeInputError.
    if (!out) {
        err << "diheng grade: cannot write the output\n";
        return grading::GradeInputError;
    }
    return status;
}

} // namespace app
