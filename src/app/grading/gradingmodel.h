#pragma once

#include "app/grading/classgrading.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

namespace app::gradingwindow {

// The graded class as a table: one row per student, one column per column
// of the graded table. A refused row has a colour and a warning icon, the
// cell at fault a stronger colour, an icon of its own and bold text; the
// message is the tooltip of every cell of the row.
class GradingModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Role {
        // The value sorting compares: a number for a cell that is one, else
        // the text.
        SortRole = Qt::UserRole + 1,
        // Whether the row was refused.
        RefusedRole,
        // The largest |relative error| of the row in hundredths of ‰ as
        // shown, or nothing.
        ErrorHundredthsRole,
    };

    explicit GradingModel(QObject *parent = nullptr);

    void setGradedClass(const GradedClass &graded);
    const GradedClass &gradedClass() const { return m_graded; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    GradedClass m_graded;
    QList<qsizetype> m_errorColumns;
};

// Which students the table shows, sorted by any column.
class GradingFilter : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    enum Mode { All, RefusedOnly, BeyondLimit };

    explicit GradingFilter(QObject *parent = nullptr);

    // Refused rows only, or students whose |relative error| as shown is
    // beyond limit ‰ (two decimals), or everyone.
    void setMode(Mode mode, double limit = 0);
    Mode mode() const { return m_mode; }

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

  private:
    Mode m_mode = All;
    qint64 m_limitHundredths = 0;
};

} // namespace app::gradingwindow
