#pragma once

#include "app/grading/classgrading.h"

#include <QAbstractProxyModel>
#include <QAbstractTableModel>

namespace app::gradingwindow {

// The graded class as a table: one row per student, one column per column
// of the graded table. A refused row has a colour and a warning icon, the
// cell at fault a stronger colour, an icon of its own and bold text; the
// message is the tooltip of every cell of the row. Texts are the graded
// table's own, nothing is formatted or measured for all rows at once.
class GradingModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Role {
        // Whether the row was refused.
        RefusedRole = Qt::UserRole + 1,
        // The largest |relative error| of the row in hundredths of ‰ as
        // shown, or nothing.
        ErrorHundredthsRole,
    };

    explicit GradingModel(QObject *parent = nullptr);

    // Shows a graded class, taken over whole; the class shown before is
    // freed off the GUI thread. A class of the same shape (a regrading)
    // changes the cells and keeps the view's place, another resets.
    void setGradedClass(GradedClass graded);
    const GradedClass &gradedClass() const { return m_graded; }
    const RowOrder &order() const { return m_graded.order; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    GradedClass m_graded;
};

// Which students the table shows, sorted by any column: the rows the
// model's order gives, picked without comparing a cell (a sort or a filter
// of any class is one pass over its rows). A change of order or filter is a
// layout change, so that the view keeps its current cell and selection.
class GradingFilter : public QAbstractProxyModel {
    Q_OBJECT
  public:
    enum Mode { All, RefusedOnly, BeyondLimit };

    explicit GradingFilter(QObject *parent = nullptr);

    // The model must be a GradingModel.
    void setSourceModel(QAbstractItemModel *model) override;

    // Refused rows only, or students whose |relative error| as shown is
    // beyond limit ‰ (two decimals), or everyone.
    void setMode(Mode mode, double limit = 0);
    Mode mode() const { return m_mode; }

    // By column (none for -1), ties in the sheet's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    // The rows the order and the filter give now.
    QList<int> pickRows() const;
    void setRows(QList<int> rows);
    // The rows picked again, told to the view as a layout change.
    void relayout();

    GradingModel *m_model = nullptr;
    Mode m_mode = All;
    qint64 m_limitHundredths = 0;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // The model's row of each row shown, and the row shown of each of the
    // model's rows (-1 when it is filtered out).
    QList<int> m_rows;
    QList<int> m_shownRowOf;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace app::gradingwindow
