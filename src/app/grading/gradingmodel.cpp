/*
 * Presents a graded class to a table view through two models. GradingModel owns the GradedClass
 * and answers cells, tooltips, colours, icons and two custom roles from it, marking refused rows
 * and their faulty cell. GradingFilter sits on a GradingModel and shows a subset of its rows in an
 * order computed by shownRows from the model's RowOrder, the sort column, the filter mode and the
 * limit. The filter keeps two maps, shown row to source row and back, rebuilt by setRows after
 * every reset, regrading, sort or mode change.
 */
#include "app/grading/gradingmodel.h"

#include "app/grading/freelater.h"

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

} // namespace

GradingModel::GradingModel(QObject *parent) : QAbstractTableModel(parent) {}

void GradingModel::setGradedClass(GradedClass graded) {
    // errorHundredths and the filter's order are indexed by table row, so an order that does not
    // fit this table is recomputed before use.
    if (!graded.order.fits(graded.table))
        graded.order = rowOrder(graded.table);
    const bool sameColumns =
        graded.table.columns.size() == m_graded.table.columns.size() &&
        std::equal(graded.table.columns.begin(), graded.table.columns.end(),
                   m_graded.table.columns.begin(), [](const auto &a, const auto &b) {
                       return a.heading == b.heading && a.kind == b.kind;
                   });
    const bool sameRows = graded.table.rows.size() == m_graded.table.rows.size();
    // Same headings and kinds and the same row count mean only the cells changed, so one
    // dataChanged over the whole table keeps the view's scroll and selection. An empty table takes
    // the reset path, as index(rowCount() - 1, …) would be invalid.
    if (sameColumns && sameRows && !graded.table.rows.isEmpty()) {
        // Regraded with other settings: the view keeps its place.
        std::swap(m_graded, graded);
        // The previous class, now in graded after the swap, is freed on a worker thread.
        freeOffGuiThread(std::move(graded));
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    std::swap(m_graded, graded);
    endResetModel();
    freeOffGuiThread(std::move(graded));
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
    // Only the refused row's faultyColumn cell is the faulty one; the rest of that row gets the
    // lighter refused colour.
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
        // Black text on the light refused colours keeps them readable whatever the palette's text
        // colour.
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
        // A refused row gets a warning icon in column 0 unless that column is its faulty cell,
        // whose critical icon comes first.
        if (row.refused && index.column() == 0)
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return {};
    case RefusedRole:
        return row.refused;
    case ErrorHundredthsRole: {
        // A negative value marks a row with no error figure and gives no data.
        const qint64 hundredths = m_graded.order.errorHundredths.at(index.row());
        return hundredths >= 0 ? QVariant(hundredths) : QVariant();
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

GradingFilter::GradingFilter(QObject *parent) : QAbstractProxyModel(parent) {}

// The whole swap is one reset: the old connections are dropped first, and only a GradingModel is
// taken, since rows come from its order.
void GradingFilter::setSourceModel(QAbstractItemModel *model) {
    beginResetModel();
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_model = qobject_cast<GradingModel *>(model);
    Q_ASSERT(m_model || !model);
    QAbstractProxyModel::setSourceModel(m_model);
    if (m_model) {
        // Source resets are mirrored as resets, with the shown rows picked afresh before they end;
        // a dataChanged from the source is a regrading and goes through relayout.
        m_connections = {
            connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
                    [this] { beginResetModel(); }),
            connect(m_model, &QAbstractItemModel::modelReset, this,
                    [this] {
                        setRows(pickRows());
                        endResetModel();
                    }),
            connect(m_model, &QAbstractItemModel::dataChanged, this,
                    [this] {
                        // A regrading: the order and who is shown may have
                        // changed with the cells.
                        relayout();
                        if (rowCount() > 0)
                            Q_EMIT dataChanged(index(0, 0),
                                               index(rowCount() - 1, columnCount() - 1));
                    }),
            connect(m_model, &QAbstractItemModel::headerDataChanged, this,
                    [this](Qt::Orientation orientation, int first, int last) {
                        // A row's header is its student's wherever it is
                        // shown.
                        if (orientation == Qt::Horizontal)
                            Q_EMIT headerDataChanged(orientation, first, last);
                        else if (rowCount() > 0)
                            Q_EMIT headerDataChanged(orientation, 0, rowCount() - 1);
                    }),
        };
    }
    setRows(pickRows());
    endResetModel();
}

void GradingFilter::setMode(Mode mode, double limit) {
    m_mode = mode;
    // The limit is kept in hundredths, rounded: 1.5 becomes 150.
    m_limitHundredths = std::llround(limit * 100);
    relayout();
}

void GradingFilter::sort(int column, Qt::SortOrder order) {
    // Sorting only picks a new order of the shown rows; the source model itself is never
    // reordered.
    m_sortColumn = column;
    m_sortOrder = order;
    relayout();
}

QList<int> GradingFilter::pickRows() const {
    if (!m_model)
        return {};
    return shownRows(m_model->order(), m_sortColumn, m_sortOrder, RowFilter(m_mode),
                     m_limitHundredths);
}

void GradingFilter::setRows(QList<int> rows) {
    m_rows = std::move(rows);
    // m_shownRowOf has one slot per source row, -1 for a row filtered out; with source rows 4 and
    // 1 shown in that order, row 4 maps to 0 and row 1 to 1.
    m_shownRowOf.fill(-1, m_model ? m_model->rowCount() : 0);
    for (qsizetype shown = 0; shown < m_rows.size(); ++shown)
        m_shownRowOf[m_rows.at(shown)] = int(shown);
}

void GradingFilter::relayout() {
    if (!m_model)
        return;
    QList<int> rows = pickRows();
    // Unchanged rows need no layout signals, so the view keeps everything as it is.
    if (rows == m_rows)
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The cells the view holds on to (its current cell, its selection)
    // follow their students; a student filtered out lets go of them.
    const QModelIndexList before = persistentIndexList();
    // Each persistent index's source row is recorded under the old mapping before setRows replaces
    // it; value(…, -1) covers an index past the old rows.
    QList<int> studentRows;
    studentRows.reserve(before.size());
    for (const QModelIndex &index : before)
        studentRows.append(m_rows.value(index.row(), -1));
    setRows(std::move(rows));
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int student = studentRows.at(i);
        // The student's new shown row, or an invalid index when the filter now hides them; the
        // column is kept.
        const int shown = student >= 0 ? m_shownRowOf.value(student, -1) : -1;
        after.append(shown >= 0 ? createIndex(shown, before.at(i).column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QModelIndex GradingFilter::index(int row, int column, const QModelIndex &parent) const {
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex GradingFilter::parent(const QModelIndex &) const {
    return {};
}

int GradingFilter::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GradingFilter::columnCount(const QModelIndex &parent) const {
    return parent.isValid() || !m_model ? 0 : m_model->columnCount();
}

bool GradingFilter::hasChildren(const QModelIndex &parent) const {
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

// Only this proxy's own indexes within its rows map to the source; any other gives an invalid
// index.
QModelIndex GradingFilter::mapToSource(const QModelIndex &proxyIndex) const {
    if (!m_model || !proxyIndex.isValid() || proxyIndex.model() != this ||
        proxyIndex.row() >= m_rows.size())
        return {};
    return m_model->index(m_rows.at(proxyIndex.row()), proxyIndex.column());
}

QModelIndex GradingFilter::mapFromSource(const QModelIndex &sourceIndex) const {
    if (!m_model || !sourceIndex.isValid() || sourceIndex.model() != m_model)
        return {};
    // A source row that is not shown, or lies beyond the map, gives an invalid index.
    const int shown = m_shownRowOf.value(sourceIndex.row(), -1);
    return shown >= 0 ? createIndex(shown, sourceIndex.column()) : QModelIndex();
}

QVariant GradingFilter::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!m_model)
        return {};
    if (orientation == Qt::Horizontal)
        return m_model->headerData(section, orientation, role);
    if (section < 0 || section >= m_rows.size())
        return {};
    // Row headers come from the source row shown there, so each keeps its sheet line number when
    // sorted or filtered.
    return m_model->headerData(m_rows.at(section), orientation, role);
}

} // namespace app::gradingwindow
