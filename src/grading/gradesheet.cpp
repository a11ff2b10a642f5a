// How the grading command finds an experiment's readings in a class sheet.

#include "grading/gradesheet.h"

#include "entry/readings.h"
#include "grading/sheet.h"

#include <QHash>

namespace grading {

namespace {

constexpr int GroupSize = 3;
// Experiment 5 reads at least one group and the sample.
constexpr qsizetype SmallestGroupedRow = 2 * GroupSize;

// A header cell as it is compared with a column's name: without blanks.
QString nameKey(const QString &text) {
    QString key = text;
    key.remove(u' ');
    key.remove(u'\u3000');
    return key;
}

QString joined(const QStringList &names) {
    return names.join(QStringLiteral("、"));
}

QString positionText(const GradeLayout &layout, int idColumns) {
    if (!layout.groupColumns.isEmpty())
        return QString::fromUtf16(u"按位置：前 %1 列之后依次是一组或几组（%2），最后是（%3）")
            .arg(idColumns)
            .arg(joined(layout.columnNames(1).mid(0, GroupSize)))
            .arg(joined(layout.columnNames(1).mid(GroupSize)));
    return QString::fromUtf16(u"按位置：前 %1 列之后依次是 %2 个读数（%3）")
        .arg(idColumns)
        .arg(layout.columns.size())
        .arg(joined(layout.columnNames()));
}

QString expectedText(const GradeLayout &layout, int idColumns) {
    return QString::fromUtf16(u"实验 %1 的表头应按列名写出读数列（%2），或者%3")
        .arg(layout.experiment)
        .arg(joined(layout.columnNames()))
        .arg(positionText(layout, idColumns));
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// An optional sign, ASCII digits and at most one point followed by digits
// only: 15, -15.3, 15. (Checked by hand: it runs on every reading.)
bool isPlainDecimal(const QString &text) {
    qsizetype i = 0;
    const qsizetype size = text.size();
    if (i < size && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    const qsizetype digits = i;
    while (i < size && isAsciiDigit(text.at(i)))
        ++i;
    if (i == digits)
        return false;
    if (i < size && text.at(i) == u'.') {
        ++i;
        while (i < size && isAsciiDigit(text.at(i)))
            ++i;
    }
    return i == size;
}

qsizetype decimalsOf(const QString &text) {
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? 0 : text.size() - point - 1;
}

} // namespace

std::variant<SheetColumns, QString>
SheetColumns::fromHeader(const GradeLayout &layout, const QStringList &header, int idColumns) {
    SheetColumns columns(layout, header, idColumns);

    // The header's reading columns by name; a name given twice is no header.
    QHash<QString, int> named;
    const QStringList names = layout.columnNames(1);
    const auto known = [&](const QString &key) {
        if (names.contains(key))
            return true;
        // Experiment 5's further groups: "草酸初始质量2" ...
        for (const ReadingColumn &column : layout.groupColumns) {
            if (key.startsWith(column.name)) {
                bool ok = false;
                const int group = key.mid(column.name.size()).toInt(&ok);
                if (ok && group >= 1 && key.mid(column.name.size()) == QString::number(group))
                    return true;
            }
        }
        return false;
    };
    for (int column = idColumns; column < header.size(); ++column) {
        const QString key = nameKey(header.at(column));
        if (!known(key))
            continue;
        if (named.contains(key))
            return QString::fromUtf16(u"表头中“%1”出现了两次（%2列和%3列）")
                .arg(key, columnLetters(named.value(key)), columnLetters(column));
        named.insert(key, column);
    }

    QStringList missing;
    for (const QString &name : names) {
        if (!named.contains(name))
            missing.append(name);
    }
    if (!missing.isEmpty())
        return byPositionFromHeader(std::move(columns), named, missing);

    // By name: every column of the experiment (experiment 5: of its first
    // group and the sample), and experiment 5's further groups whole and
    // in a row.
    int groups = layout.groupColumns.isEmpty() ? 0 : 1;
    for (int g = 2; !layout.groupColumns.isEmpty(); ++g) {
        QStringList groupNames;
        int present = 0;
        for (const ReadingColumn &column : layout.groupColumns) {
            groupNames.append(column.name + QString::number(g));
            present += named.contains(groupNames.constLast());
        }
        if (present == 0)
            break;
        for (const QString &name : groupNames) {
            if (!named.contains(name))
                missing.append(name);
        }
        groups = g;
    }
    if (!missing.isEmpty())
        return QString::fromUtf16(u"表头缺少这些列：%1。%2")
            .arg(joined(missing), expectedText(layout, idColumns));
    if (named.size() != layout.columnNames(std::max(groups, 1)).size())
        return QString::fromUtf16(u"表头的组号不连续。%1").arg(expectedText(layout, idColumns));

    columns.m_byName = true;
    for (int g = 1; g <= groups; ++g) {
        std::array<int, GroupSize> group = {};
        for (int i = 0; i < GroupSize; ++i)
            group.at(std::size_t(i)) =
                named.value(layout.groupColumns.at(i).name + QString::number(g));
        columns.m_groupColumns.append(group);
    }
    for (const ReadingColumn &column : layout.columns)
        columns.m_fixedColumns.append(named.value(column.name));
    return columns;
}

// By position, as the columns of the panel's fields come. A header that
// names some of the columns must name them where they are by position, and
// a header wider than the readings has columns nobody knows what to do
// with. Experiment 5's rows differ in length: its header is not checked.
std::variant<SheetColumns, QString>
SheetColumns::byPositionFromHeader(SheetColumns columns, const QHash<QString, int> &named,
                                   const QStringList &missing) {
    const GradeLayout &layout = *columns.m_layout;
    const int idColumns = columns.m_idColumns;
    if (!layout.groupColumns.isEmpty())
        return columns;
    const QString missingText =
        named.isEmpty() ? QString()
                        : QString::fromUtf16(u"表头缺少这些列：%1。").arg(joined(missing));
    const qsizetype readings = columns.m_header.size() - idColumns;
    if (readings > layout.columns.size())
        return QString::fromUtf16(u"%1表头在前 %2 列之后有 %3 列，比实验 %4 的 %5 个读数多："
                                  u"若前面有姓名等列，请用 --id-columns 说明有几列。%6")
            .arg(missingText)
            .arg(idColumns)
            .arg(readings)
            .arg(layout.experiment)
            .arg(layout.columns.size())
            .arg(expectedText(layout, idColumns));
    // The first name out of its place, from the left.
    const QStringList names = layout.columnNames();
    for (int column = idColumns; column < columns.m_header.size(); ++column) {
        const QString key = nameKey(columns.m_header.at(column));
        if (!named.contains(key))
            continue;
        const int position = idColumns + int(names.indexOf(key));
        if (column != position)
            return QString::fromUtf16(u"%1表头中“%2”在%3列，按位置读数它应在%4列。%5")
                .arg(missingText, key, columnLetters(column), columnLetters(position),
                     expectedText(layout, idColumns));
    }
    return columns;
}

SheetReadings SheetColumns::readingsOf(const QStringList &cells) const {
    return m_byName ? byNames(cells) : byPosition(cells);
}

SheetReadings SheetColumns::byPosition(const QStringList &cells) const {
    const GradeLayout &layout = *m_layout;
    SheetReadings readings;
    qsizetype count = std::max<qsizetype>(cells.size() - m_idColumns, 0);
    qsizetype groups = 0;
    if (layout.groupColumns.isEmpty()) {
        if (count > layout.columns.size()) {
            readings.refusalColumn = m_idColumns + int(layout.columns.size());
            readings.refusal = QString::fromUtf16(u"多出的单元格（实验 %1 只有 %2 个读数）")
                                   .arg(layout.experiment)
                                   .arg(layout.columns.size());
            return readings;
        }
        count = layout.columns.size();
    } else {
        // Empty cells left out at the end of the row are the sample's.
        count = std::max(SmallestGroupedRow, (count + GroupSize - 1) / GroupSize * GroupSize);
        groups = (count - layout.columns.size()) / GroupSize;
    }
    for (qsizetype i = 0; i < count; ++i) {
        const int column = m_idColumns + int(i);
        readings.texts.append(readingText(cells.value(column)));
        readings.columns.append(column);
        readings.kinds.append(i < groups * GroupSize
                                  ? layout.groupColumns.at(i % GroupSize).kind
                                  : layout.columns.at(i - groups * GroupSize).kind);
    }
    return readings;
}

SheetReadings SheetColumns::byNames(const QStringList &cells) const {
    const GradeLayout &layout = *m_layout;
    SheetReadings readings;
    const auto take = [&](int column, entry::ReadingKind kind) {
        readings.texts.append(readingText(cells.value(column)));
        readings.columns.append(column);
        readings.kinds.append(kind);
    };
    // The groups a student typed: up to the last one with a reading.
    qsizetype groups = m_groupColumns.size();
    while (groups > 1) {
        const std::array<int, GroupSize> &group = m_groupColumns.at(groups - 1);
        if (std::any_of(group.begin(), group.end(),
                        [&cells](int column) { return !cells.value(column).isEmpty(); }))
            break;
        --groups;
    }
    for (qsizetype g = 0; g < groups; ++g) {
        for (int i = 0; i < GroupSize; ++i)
            take(m_groupColumns.at(g).at(std::size_t(i)), layout.groupColumns.at(i).kind);
    }
    for (qsizetype i = 0; i < m_fixedColumns.size(); ++i)
        take(m_fixedColumns.at(i), layout.columns.at(i).kind);
    return readings;
}

QString readingText(const QString &cell) {
    return asciiDigits(cell);
}

bool lacksDecimals(const QString &text, entry::ReadingKind kind) {
    return isPlainDecimal(text) && decimalsOf(text) < entry::decimalsOf(kind);
}

QString padDecimals(const QString &text, entry::ReadingKind kind) {
    if (!lacksDecimals(text, kind))
        return text;
    QString padded = text;
    if (!padded.contains(u'.'))
        padded += u'.';
    return padded + QString(entry::decimalsOf(kind) - decimalsOf(text), u'0');
}

} // namespace grading
