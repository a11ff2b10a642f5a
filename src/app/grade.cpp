// The grading command on the program's command line: the process's standard
// streams around grading::runGrade.

#include "app/grade.h"

#include "grading/gradecommand.h"

#include <QFile>

#include <cstdio>
#include <ostream>

namespace app {

namespace {

// A standard stream as a device, so that rows go out as they are graded.
class StreamDevice : public QIODevice {
  public:
    explicit StreamDevice(std::ostream &stream) : m_stream(stream) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

  protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override {
        m_stream.write(data, std::streamsize(size));
        return m_stream ? size : -1;
    }

  private:
    std::ostream &m_stream;
};

} // namespace

int gradeCommand(std::span<const std::string_view> arguments, std::ostream &out,
                 std::ostream &err) {
    QStringList texts;
    for (const std::string_view argument : arguments)
        texts.append(QString::fromUtf8(argument.data(), qsizetype(argument.size())));
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        err << "diheng grade: cannot read the standard input\n";
        return grading::GradeInputError;
    }
    StreamDevice output(out);
    QString messages;
    QTextStream errors(&messages);
    const int status = grading::runGrade(texts, input, output, errors);
    out.flush();
    const QByteArray messageBytes = messages.toUtf8();
    err.write(messageBytes.constData(), std::streamsize(messageBytes.size()));
    err.flush();
    if (!out) {
        err << "diheng grade: cannot write the output\n";
        return grading::GradeInputError;
    }
    return status;
}

} // namespace app
