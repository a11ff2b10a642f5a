#pragma once

#include "app/grading/classgrading.h"

#include <QFutureWatcher>
#include <QMainWindow>

#include <atomic>
#include <memory>

class QAction;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace app::gradingwindow {

class ErrorChart;
class GradingFilter;
class GradingModel;
class SettingsPanel;

// The grading window: a class sheet opened, graded with the settings beside
// it, every student in a table, the class summary and the histogram of its
// relative errors, the graded workbook saved. Grading runs off the GUI
// thread; a long one shows its progress and can be cancelled.
class GradingWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit GradingWindow(QWidget *parent = nullptr);
    ~GradingWindow() override;

    // Opens a class sheet: read and graded off the GUI thread.
    void openSheet(const QString &path);
    // Writes the graded class to path; false (and a message) when it failed.
    bool saveTo(const QString &path);

    // Whether a grading is running.
    bool isBusy() const;
    // Emitted whenever a grading finished and its results are shown.
    Q_SIGNAL void classShown();

    GradingModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }
    ErrorChart *chart() const { return m_chart; }
    SettingsPanel *settingsPanel() const { return m_settings; }

  protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    struct Job;
    struct Outcome;

    void buildMenus();
    void buildCentre();
    void buildStatusBar();
    void chooseSheet();
    void save();
    void saveAs();
    void writeTemplate();
    void saveChart();
    void exportPdf();
    void regrade();
    void start(std::shared_ptr<Job> job);
    void finish(const std::shared_ptr<Job> &job, Outcome outcome);
    void cancel();
    void showProgress();
    void applyFilter();
    void rememberRecent(const QString &path);
    void fillRecentMenu();
    void showMessage(const QString &text);
    // A path asked for in a file dialog; empty when the user cancelled. The
    // focus goes back where it was.
    QString askPath(bool forSaving, const QString &caption, const QString &filter,
                    const QString &suggested);
    QString defaultSaveName() const;

    SettingsPanel *m_settings;
    GradingModel *m_model;
    GradingFilter *m_filter;
    QTableView *m_table;
    QComboBox *m_filterBox;
    QDoubleSpinBox *m_limitBox;
    QPlainTextEdit *m_summaryText;
    ErrorChart *m_chart;
    QLabel *m_formatLabel;
    QLabel *m_countLabel;
    QProgressBar *m_progressBar;
    QPushButton *m_cancelButton;
    QTimer *m_progressTimer;
    QMenu *m_recentMenu;
    QAction *m_saveAction;
    QAction *m_saveAsAction;
    // What needs a class shown: saving, saving the chart (where there is
    // one), the PDF export.
    QList<QAction *> m_classActions;

    // The sheet read last, shared with the gradings that run on it.
    std::shared_ptr<const LoadedSheet> m_sheet;
    std::shared_ptr<Job> m_job;
    QString m_savePath;
};

} // namespace app::gradingwindow
