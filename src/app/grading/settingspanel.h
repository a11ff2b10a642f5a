#pragma once

#include "app/grading/classgrading.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace app::gradingwindow {

// The settings beside the table: the experiment, the standard values, how
// the sheet is read and the rubric. Every change is announced at once.
class SettingsPanel : public QWidget {
    Q_OBJECT
  public:
    explicit SettingsPanel(QWidget *parent = nullptr);

    // What the controls ask for now; standard values and a rubric that are
    // refused count as not given.
    ClassSettings settings() const;

    // The experiment a sheet was opened with, and whether it was guessed
    // from its header; not announced, the sheet was graded with it.
    void setExperiment(int experiment, bool guessed, int idColumns);
    // The rubric as a text (`1:100,2:90,else:40`) into the band table.
    void setRubricText(const QString &text, bool enabled);
    QString rubricText() const;
    bool rubricEnabled() const;

  Q_SIGNALS:
    void settingsChanged();

  private:
    void addBand(const QString &bound, const QString &mark);
    void checkStandards();
    void checkRubric();
    void announce();

    QComboBox *m_experimentBox;
    QLabel *m_experimentNote;
    QLineEdit *m_standard1Edit;
    QLineEdit *m_standard2Edit;
    QLabel *m_standardMessage;
    QSpinBox *m_idColumnsBox;
    QCheckBox *m_padDecimalsBox;
    QCheckBox *m_rubricBox;
    QTableWidget *m_bandsTable;
    QSpinBox *m_otherMarkBox;
    QPushButton *m_addBandButton;
    QPushButton *m_removeBandButton;
    QLabel *m_rubricMessage;
    entry::Standards m_standards;
    std::optional<grading::Rubric> m_rubric;
    // While the band table is filled by code, its changes are no user's.
    bool m_filling = false;
};

} // namespace app::gradingwindow
