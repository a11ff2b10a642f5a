#pragma once

#include "grading/gradedcsv.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace grading {

// What a column of an empty class sheet takes.
enum class TemplateKind {
    Identifier, // the student's id: text, so that 00123 stays 00123
    Mass,       // grams, four decimals
    Volume,     // millilitres, two decimals
};

struct TemplateColumn {
    QString heading;
    TemplateKind kind;
};

// An empty class sheet for one experiment: the headings the reader
// recognises, in the order it reads them.
struct ClassTemplate {
    QString sheetName;
    QList<TemplateColumn> columns;
    // How many rows are formatted for students to be typed into.
    int rows = 200;
};

// The note on a column: its unit and decimals ("g，小数点后四位").
QString templateNote(TemplateKind kind);

// The template as CSV: the headings, in UTF-8 with a CRLF line end.
QByteArray classTemplateCsv(const ClassTemplate &sheet, ByteOrderMark mark);

// Writes the template to path whole or not at all: a workbook when the name
// ends in ".xlsx" (the 学号 column formatted as text, masses 0.0000, volumes
// 0.00, the headings bold and frozen, each with its note as a comment),
// else CSV. The message says why it failed, empty when it did not.
QString writeClassTemplate(const ClassTemplate &sheet, const QString &path);

} // namespace grading
