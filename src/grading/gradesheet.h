#pragma once

#include "grading/graderow.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <variant>

namespace grading {

// A row's readings as a class sheet holds them: each reading's text, the
// sheet column it is in (0-based) and its kind; or why the row cannot be
// read as readings (a cell where the experiment has no reading).
struct SheetReadings {
    QStringList texts;
    QList<int> columns;
    QList<entry::ReadingKind> kinds;
    QString refusal;
    int refusalColumn = -1;
};

// Where an experiment's readings are in a class sheet, from its header row.
// The first idColumns columns are copied to the output (学号, 姓名, ...).
// When the header names every reading column by its name
// (GradeLayout::columnNames()), each reading is found by its name, in any
// order, and other columns are ignored. Otherwise the readings follow the
// id columns in the panel's order; experiment 5's rows then hold one or
// more groups of three and the sample's three last.
class SheetColumns {
  public:
    // The columns, or why the header fits neither way, naming the columns
    // expected.
    static std::variant<SheetColumns, QString> fromHeader(const GradeLayout &layout,
                                                          const QStringList &header, int idColumns);

    bool byName() const { return m_byName; }
    // The header's text of a column, or empty.
    QString headerName(int column) const { return m_header.value(column); }

    // A row's readings. Cells a spreadsheet leaves empty at the end of a row
    // are empty readings: a row reads the same with or without them.
    SheetReadings readingsOf(const QStringList &cells) const;

  private:
    SheetColumns(const GradeLayout &layout, const QStringList &header, int idColumns)
        : m_layout(&layout), m_header(header), m_idColumns(idColumns) {}
    static std::variant<SheetColumns, QString>
    byPositionFromHeader(SheetColumns columns, const QHash<QString, int> &named,
                         const QStringList &missing);
    SheetReadings byPosition(const QStringList &cells) const;
    SheetReadings byNames(const QStringList &cells) const;

    const GradeLayout *m_layout;
    QStringList m_header;
    int m_idColumns;
    bool m_byName = false;
    // By name: the column of each fixed reading, and of each of experiment
    // 5's groups' readings.
    QList<int> m_fixedColumns;
    QList<std::array<int, 3>> m_groupColumns;
};

// A reading as the window's rules read it: full-width digits, point and
// minus in ASCII.
QString readingText(const QString &cell);

// A plain decimal number ("15.39", "20") with fewer decimals than its kind
// needs.
bool lacksDecimals(const QString &text, entry::ReadingKind kind);

// The text padded with zeros to its kind's decimals ("15.39" -> "15.3900",
// "20" -> "20.00") when lacksDecimals(); else the text itself.
QString padDecimals(const QString &text, entry::ReadingKind kind);

} // namespace grading
