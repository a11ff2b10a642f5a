#include "app/grading/gradingmodel.h"

#include "grading/rubric.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QStyle>

#include <cmath>

namespace app::gradingwindow {

namespace {

// A refused row, and its cell at fault.
const QColor RefusedColour(255, 228, 220);
const QColor FaultyColour(255, 170, 150);

bool numericKind(grading::ColumnKind kind) {
    return kind == grading::ColumnKind::Result || kind == grading::ColumnKind::RelativeError ||
           kind == grading::ColumnKind::Mark || kind == grading::ColumnKind::Reading;
}

} // namespace

GradingModel::GradingModel(QObject *parent) : QAbstractTableModel(parent) {}

void GradingModel::setGradedClass(const GradedClass &graded) {
    const bool sameColumns =
        graded.table.columns.size() == m_graded.table.columns.size() &&
        std::equal(graded.table.columns.begin(), graded.table.columns.end(),
                   m_graded.table.columns.begin(), [](const auto &a, const auto &b) {
                       return a.heading == b.heading && a.kind == b.kind;
                   });
    const bool sameRows = graded.table.rows.size() == m_graded.table.rows.size();
    if (sameColumns && sameRows && !graded.table.rows.isEmpty()) {
        // Regraded with other settings: the view keeps its place.
        m_graded = graded;
        m_errorColumns = m_graded.table.columnsOf(grading::ColumnKind::RelativeError);
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    m_graded = graded;
    m_errorColumns = m_graded.table.columnsOf(grading::ColumnKind::RelativeError);
    endResetModel();
}

int GradingModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_graded.table.rows.size());
}

int GradingModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_graded.table.columns.size());
}

QVariant GradingModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const grading::StudentRow &row = m_graded.table.rows.at(index.row());
    const QString text = row.cells.value(index.column());
    const bool faulty = row.refused && row.faultyColumn == index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text;
    case Qt::ToolTipRole:
        return row.refused ? m_graded.table.messageOf(row) : QVariant();
    case Qt::AccessibleDescriptionRole:
        if (faulty)
            return QStringLiteral("出错的读数：") + m_graded.table.messageOf(row);
        if (row.refused)
            return QStringLiteral("被拒绝：") + m_graded.table.messageOf(row);
        return {};
    case Qt::BackgroundRole:
        if (faulty)
            return FaultyColour;
        return row.refused ? QVariant(RefusedColour) : QVariant();
    case Qt::ForegroundRole:
        return row.refused ? QVariant(QColor(Qt::black)) : QVariant();
    case Qt::FontRole:
        if (faulty) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::DecorationRole:
        if (faulty)
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
        if (row.refused && index.column() == 0)
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return {};
    case SortRole: {
        if (numericKind(m_graded.table.columns.at(index.column()).kind)) {
            bool ok = false;
            const double value = text.toDouble(&ok);
            if (ok && std::isfinite(value))
                return value;
        }
        return text;
    }
    case RefusedRole:
        return row.refused;
    case ErrorHundredthsRole: {
        if (row.refused || m_errorColumns.isEmpty())
            return {};
        QStringList shown;
        for (const qsizetype column : m_errorColumns)
            shown.append(row.cells.value(column));
        if (const std::optional<qint64> hundredths = grading::largestShownHundredths(shown))
            return *hundredths;
        return {};
    }
    default:
        return {};
    }
}

QVariant GradingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        return m_graded.table.columns.at(section).heading;
    }
    if (section < 0 || section >= rowCount())
        return {};
    // The row's line in the sheet, so that the instructor finds it there.
    return QString::number(m_graded.table.rows.at(section).line);
}

GradingFilter::GradingFilter(QObject *parent) : QSortFilterProxyModel(parent) {
    setSortRole(GradingModel::SortRole);
}

void GradingFilter::setMode(Mode mode, double limit) {
    m_mode = mode;
    m_limitHundredths = std::llround(limit * 100);
    invalidateFilter();
}

bool GradingFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const {
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    switch (m_mode) {
    case RefusedOnly:
        return index.data(GradingModel::RefusedRole).toBool();
    case BeyondLimit: {
        const QVariant hundredths = index.data(GradingModel::ErrorHundredthsRole);
        return hundredths.isValid() && hundredths.toLongLong() > m_limitHundredths;
    }
    case All:
        break;
    }
    return true;
}

bool GradingFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    const bool aNumber = a.typeId() == QMetaType::Double;
    const bool bNumber = b.typeId() == QMetaType::Double;
    if (aNumber && bNumber)
        return a.toDouble() < b.toDouble();
    // Numbers before texts, texts in their own order.
    if (aNumber != bNumber)
        return aNumber;
    return a.toString() < b.toString();
}

} // namespace app::gradingwindow
