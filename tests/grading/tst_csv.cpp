// The CSV reader and writer of the grading command: what a spreadsheet
// writes is read back cell for cell, what is no CSV is refused with its
// line, and what is written opens in a spreadsheet as the same texts.

#include "grading/csv.h"

#include <QTest>

using grading::CsvError;
using grading::CsvRecord;

namespace {

// The records as one text a failure message can show: a record a line,
// "line: " then each cell in brackets.
QString describe(const QList<CsvRecord> &records) {
    QStringList lines;
    for (const CsvRecord &record : records) {
        QString text = QString::number(record.line) + QStringLiteral(":");
        for (const QString &cell : record.cells)
            text += u'[' + cell + u']';
        lines.append(text);
    }
    // With no records the join gives an empty string, which is what the "empty input" and "mark
    // only" rows expect.
    return lines.join(u'\n');
}

} // namespace

class TestCsv : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Each row pairs raw bytes with the describe() text expected from readCsv, so one row checks
    // the cells and the line numbers at once.
    void readsRecords_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("records");

        QTest::newRow("crlf") << QByteArray("id,a\r\n1,2\r\n") << "1:[id][a]\n2:[1][2]";
        QTest::newRow("lf") << QByteArray("id,a\n1,2\n") << "1:[id][a]\n2:[1][2]";
        QTest::newRow("no line end at the end") << QByteArray("id,a\n1,2") << "1:[id][a]\n2:[1][2]";
        // The three bytes at the very start are removed before the first cell, so the header reads
        // "id" and not a marked "id". The next row shows that the same bytes later in the input
        // stay in the cell as U+FEFF.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFid,a\r\n") << "1:[id][a]";
        QTest::newRow("mark only at the start is dropped")
            << QByteArray("a,\xEF\xBB\xBF\n") << QStringLiteral("1:[a][\uFEFF]");
        QTest::newRow("empty cells") << QByteArray(",,\n") << "1:[][][]";
        QTest::newRow("quoted comma and quote")
            << QByteArray("\"a,b\",\"say \"\"hi\"\"\"\n") << "1:[a,b][say \"hi\"]";
        QTest::newRow("quoted line ends, next record counts lines")
            << QByteArray("\"one\r\ntwo\nthree\",x\r\nnext\n")
            << "1:[one\r\ntwo\nthree][x]\n4:[next]";
        QTest::newRow("quoted empty cell") << QByteArray("\"\"\n") << "1:[]";
        QTest::newRow("blanks kept") << QByteArray(" a , 1.2345 \n") << "1:[ a ][ 1.2345 ]";
        QTest::newRow("blank lines skipped")
            << QByteArray("\r\nid\r\n\r\n\n1\r\n\r\n") << "2:[id]\n5:[1]";
        QTest::newRow("chinese text")
            << QByteArray("学号,初始质量\n张三,1.2345\n") << "1:[学号][初始质量]\n2:[张三][1.2345]";
        QTest::newRow("empty input") << QByteArray() << "";
        QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << "";
    }
    // readCsv returns either the records or a CsvError. The error is checked first so that a
    // refused input fails with its own message, instead of std::get throwing bad_variant_access.
    void readsRecords() {
        QFETCH(QByteArray, input);
        QFETCH(QString, records);
        const auto result = grading::readCsv(input);
        if (const auto *error = std::get_if<CsvError>(&result))
            QFAIL(qPrintable(error->message()));
        QCOMPARE(describe(std::get<QList<CsvRecord>>(result)), records);
    }

    void refusesWhatIsNoCsv_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");

        // The line in the message is the line where the quoted cell opened (2), not the line where
        // the input runs out (5).
        QTest::newRow("unterminated quote, named by its opening line")
            << QByteArray("id\n1,\"abc\n\ndef\n") << "line 2: unterminated quote";
        QTest::newRow("quote in an unquoted cell")
            << QByteArray("id\nab\"c\n") << "line 2: quote inside an unquoted cell";
        QTest::newRow("text after a closing quote")
            << QByteArray("id\n\"ab\"c\n") << "line 2: text after a closing quote";
        QTest::newRow("text after a quote spanning lines")
            << QByteArray("\"a\nb\" x\n") << "line 2: text after a closing quote";
        QTest::newRow("lone carriage return")
            << QByteArray("id\r1\r\n") << "line 1: carriage return without a line feed";
        QTest::newRow("carriage return at the end")
            << QByteArray("id\n1\r") << "line 2: carriage return without a line feed";
        // The length is given because the literal holds a NUL byte, and a QByteArray built from a
        // plain char pointer would end at it. The NUL is in "3,", the third line.
        QTest::newRow("NUL byte") << QByteArray("id\n1,2\n3,\0\n", 11) << "line 3: NUL byte";
        QTest::newRow("NUL inside quotes") << QByteArray("\"a\0b\"\n", 6) << "line 1: NUL byte";
        QTest::newRow("bad byte before a NUL")
            << QByteArray("a\n\xFF\n\0\n", 6) << "line 2: invalid UTF-8";
        // On a single line, the NUL is reported even though an incomplete multibyte sequence comes
        // before it.
        QTest::newRow("NUL after a bad byte on its line")
            << QByteArray("a\n\xE5\0\n", 5) << "line 2: NUL byte";
        QTest::newRow("latin-1 byte") << QByteArray("id\nJos\xE9\n") << "line 2: invalid UTF-8";
        QTest::newRow("cut sequence at the end")
            << QByteArray("id\n\xE5\xAD") << "line 2: invalid UTF-8";
        // These rows hold byte sequences that standard UTF-8 forbids: an overlong form, an encoded
        // surrogate, and a code point above U+10FFFF. Each is refused with the line it is on.
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF\n") << "line 1: invalid UTF-8";
        QTest::newRow("surrogate") << QByteArray("a\nb\n\xED\xA0\x80\n") << "line 3: invalid UTF-8";
        QTest::newRow("beyond U+10FFFF")
            << QByteArray("\xF4\x90\x80\x80\n") << "line 1: invalid UTF-8";
        QTest::newRow("bad byte inside quotes")
            << QByteArray("\"a\n\xFF\"\n") << "line 2: invalid UTF-8";
    }
    // If the input is read without an error, the test fails and shows what was read, so a reader
    // that wrongly accepts input can be diagnosed.
    void refusesWhatIsNoCsv() {
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        const auto result = grading::readCsv(input);
        const auto *error = std::get_if<CsvError>(&result);
        if (!error)
            QFAIL(qPrintable(QStringLiteral("read as ") +
                             describe(std::get<QList<CsvRecord>>(result))));
        QCOMPARE(error->message(), message);
    }

    // Each row pairs a text with the exact cell csvCell writes for it. A cell is quoted when it
    // holds a comma, a quote, a line feed or a trailing blank. A cell starting with =, +, -, @ or
    // a tab gets a leading apostrophe, except when it is a plain signed number.
    void writesCells_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");

        QTest::newRow("plain") << "0.1012"
                               << "0.1012";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("chinese") << "碳酸钠的浓度(mol/L)"
                                 << "碳酸钠的浓度(mol/L)";
        QTest::newRow("negative number") << "-9.52"
                                         << "-9.52";
        QTest::newRow("signed exponent") << "+1.2e-5"
                                         << "+1.2e-5";
        // A number written with a decimal comma is not taken for a signed number; it is quoted
        // only because of its comma.
        QTest::newRow("comma as decimal separator") << "-9,52"
                                                    << "\"-9,52\"";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        QTest::newRow("quote") << "say \"hi\""
                               << "\"say \"\"hi\"\"\"";
        QTest::newRow("line feed") << "a\nb"
                                   << "\"a\nb\"";
        QTest::newRow("blank at the end") << "a "
                                          << "\"a \"";
        QTest::newRow("formula") << "=1+1"
                                 << "'=1+1";
        QTest::newRow("plus formula") << "+A1"
                                      << "'+A1";
        QTest::newRow("minus formula") << "-1+1"
                                       << "'-1+1";
        QTest::newRow("at function") << "@SUM(A1)"
                                     << "'@SUM(A1)";
        QTest::newRow("tab start") << "\t=1"
                                   << "'\t=1";
        // The apostrophe goes inside the quotes, and every quote in the text is doubled. Written
        // this way, the apostrophe is part of the cell's text.
        QTest::newRow("formula with comma") << "=HYPERLINK(\"x\",\"y\")"
                                            << "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\"";
        QTest::newRow("equals inside") << "a=b"
                                       << "a=b";
        // Where a signed number ends and a formula begins.
        QTest::newRow("sign alone") << "-"
                                    << "'-";
        // A signed number here needs at least one ASCII digit before any point. An exponent needs
        // digits after its optional sign, and only one point is allowed. So "-1." and "-1E+05"
        // pass, while "-.5", "-1e", "-1E+", "-1.2.3" and the full-width digit get the apostrophe.
        QTest::newRow("point without digits before") << "-.5"
                                                     << "'-.5";
        QTest::newRow("point without digits after") << "-1."
                                                    << "-1.";
        QTest::newRow("exponent without digits") << "-1e"
                                                 << "'-1e";
        QTest::newRow("exponent with sign only") << "-1E+"
                                                 << "'-1E+";
        QTest::newRow("upper-case exponent") << "-1E+05"
                                             << "-1E+05";
        QTest::newRow("two points") << "-1.2.3"
                                    << "'-1.2.3";
        QTest::newRow("full-width digit") << "-１"
                                          << "'-１";
    }
    void writesCells() {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QCOMPARE(grading::csvCell(text), cell);
    }

    // Cells are joined by commas, and the record ends with CRLF as UTF-8 bytes. The empty last
    // cell leaves a trailing comma rather than being dropped.
    void writesRecordWithCrlf() {
        QCOMPARE(grading::csvRecord({QStringLiteral("学号"), QStringLiteral("a,b"), QString()}),
                 QStringLiteral("学号,\"a,b\",\r\n").toUtf8());
    }

    // The cells cover a multibyte text, a comma with quotes and a CRLF inside a cell, an empty
    // cell and blanks at both ends. All of them must come back unchanged from one written record.
    void readsBackWhatItWrites() {
        const QStringList cells = {QStringLiteral("张三"), QStringLiteral("a,\"b\"\r\nc"),
                                   QString(), QStringLiteral(" x ")};
        const auto result = grading::readCsv(grading::csvRecord(cells));
        // If the round trip gives a CsvError, std::get throws and the test fails.
        const auto &records = std::get<QList<CsvRecord>>(result);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().cells, cells);
    }
};

// Only the CSV functions are tested, so no application object is created.
QTEST_APPLESS_MAIN(TestCsv)
#include "tst_csv.moc"
