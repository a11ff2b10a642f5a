/*
 * Reads a class sheet, grades it on a worker thread and shows the result in a sortable, filterable
 * table, next to the settings panel, a summary text and an error chart. openSheet and regrade each
 * build a Job and pass it to start, which runs runJob through QtConcurrent and watches the future.
 * finish takes the Outcome back on the GUI thread and uses it only if its job is still m_job, so a
 * newer start or a cancel makes an older result fall away. m_job, the progress timer and the
 * enabled state of the save actions change together: start sets them, and cancel or finish clears
 * them. The rubric, the last folder, recent files and the geometry persist through windowSettings.
 */
#include "app/grading/gradingwindow.h"

#include "app/grading/classreport.h"
#include "app/grading/errorchart.h"
#include "app/grading/freelater.h"
#include "app/grading/gradingmodel.h"
#include "app/grading/settingspanel.h"
#include "numbers/extended.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace app::gradingwindow {

namespace {

const QString WindowTitle = QStringLiteral("滴衡批改");
const QString SheetFilter = QStringLiteral("班级表格 (*.xlsx *.csv *.txt);;所有文件 (*)");
const QString GradedFilter =
    QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文本，带字节顺序标记 (*.csv)");
const QString ChartFilter = QStringLiteral("PNG 图片 (*.png);;SVG 矢量图 (*.svg)");
const QString PdfFilter = QStringLiteral("PDF 文档 (*.pdf)");
// A grading that lasts longer than this shows its progress and 取消.
constexpr int ProgressDelayMs = 500;
// How often showProgress polls the job's atomic counters while a job is current.
constexpr int ProgressTickMs = 100;
// recentFiles keeps at most this many absolute paths, newest first.
constexpr int MostRecentFiles = 8;
// The limit box starts at this value, in ‰; the box is enabled only in the BeyondLimit mode.
constexpr double DefaultLimit = 2.0;

// Every caller builds a fresh QSettings with the same two names, so all of them read and write one
// store.
QSettings windowSettings() {
    return QSettings(QStringLiteral("diheng"), QStringLiteral("grading"));
}

} // namespace

// One grading run off the GUI thread: what it reads and grades, and what it
// tells the window while it runs.
struct GradingWindow::Job {
    // The sheet to read first, or empty when sheet is given.
    QString path;
    // On a regrade this is the window's m_sheet, shared, so the worker reads the sheet without
    // copying it; being const, neither side changes it.
    std::shared_ptr<const LoadedSheet> sheet;
    // Copied from the panel when the job is built; for a freshly read sheet, runJob overwrites the
    // experiment and id columns here with its guess.
    ClassSettings settings;
    // Set on the GUI thread (start, cancel, the destructor) and read on the worker through the
    // progress callback.
    std::atomic<bool> cancelled{false};
    // Rows done, as last reported by the progress callback; set back to 0 between reading and
    // grading.
    std::atomic<qint64> done{0};
    // The rows to grade, 0 while they are being read.
    std::atomic<qint64> total{0};
    // Started in start; showProgress waits ProgressDelayMs on this clock before showing anything.
    QElapsedTimer clock;
};

// What a run hands back to finish by value; whatever finish does not keep is freed through
// freeOffGuiThread.
struct GradingWindow::Outcome {
    std::shared_ptr<const LoadedSheet> sheet;
    GradedClass graded;
    // The histogram's bins, counted here rather than on the GUI thread.
    QList<ErrorBin> bins;
    // The experiment guessed from a sheet just read, or 0.
    int guessed = 0;
    // A message from loadSheet when the file could not be read. A header that does not fit the
    // experiment is reported in graded.failure instead.
    QString failure;
    // Copied from job.cancelled at the end of the run, so a cancel that arrives during grading
    // reaches finish.
    bool cancelled = false;
};

namespace {

// Runs on a worker thread: reads the sheet if the job has only a path, guesses the experiment for
// a sheet just read, then grades the class and counts the histogram bins.
template <typename Job, typename Outcome> Outcome runJob(Job &job) {
    Outcome outcome;
    // One callback serves both reading and grading: it stores the count for showProgress and
    // returns whether to go on, which is false once the job is cancelled.
    const Progress progress = [&job](qint64 done) {
        job.done = done;
        return !job.cancelled;
    };
    std::shared_ptr<const LoadedSheet> sheet = job.sheet;
    // A null sheet means the job came from openSheet; a regrade reuses the shared sheet and skips
    // both reading and guessing.
    if (!sheet) {
        auto loaded = loadSheet(job.path, progress);
        // Cancellation is checked before failure, so a cancelled read reports cancelled even if
        // loadSheet also returned a message.
        if (job.cancelled) {
            outcome.cancelled = true;
            return outcome;
        }
        if (auto *failure = std::get_if<QString>(&loaded)) {
            outcome.failure = *failure;
            return outcome;
        }
        // Moved out of the variant into a shared const sheet, which finish may swap into m_sheet.
        sheet = std::make_shared<const LoadedSheet>(std::move(std::get<LoadedSheet>(loaded)));
        outcome.guessed = guessExperiment(*sheet);
        // Only a nonzero guess overrides the panel's experiment, and the id columns are then
        // guessed for that experiment; with 0, the panel's settings stand.
        if (outcome.guessed != 0) {
            job.settings.experiment = outcome.guessed;
            job.settings.sheet.idColumns = guessIdColumns(*sheet, outcome.guessed);
        }
    }
    outcome.sheet = sheet;
    // done is zeroed before total becomes the row count, so the bar switches from busy to a count
    // that starts at 0 rather than at the reading count.
    job.done = 0;
    job.total = sheet->rows.size();
    outcome.graded = gradeClass(*sheet, job.settings, progress);
    // Bins are counted even when the run was cancelled; finish then drops the whole outcome.
    outcome.bins = errorBins(outcome.graded.table);
    outcome.cancelled = job.cancelled;
    return outcome;
}

} // namespace

// The widgets are built before the saved settings are read, because m_settings exists only once
// buildCentre has run.
GradingWindow::GradingWindow(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("gradingWindow"));
    setWindowTitle(WindowTitle);
    setAccessibleName(WindowTitle);
    setAcceptDrops(true);
    m_model = new GradingModel(this);
    m_filter = new GradingFilter(this);
    m_filter->setSourceModel(m_model);
    buildCentre();
    buildMenus();
    buildStatusBar();

    QSettings settings = windowSettings();
    // The panel's current text serves as the default, so a first run keeps the panel's own rubric;
    // rubricEnabled defaults to false.
    m_settings->setRubricText(
        settings.value(QStringLiteral("rubric"), m_settings->rubricText()).toString(),
        settings.value(QStringLiteral("rubricEnabled"), false).toBool());
    // restoreGeometry fails on the empty array of a first run, and the window then falls back to
    // 1280×800.
    if (!restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray()))
        resize(1280, 800);
    // Connected only after the rubric is restored, so restoring it triggers no regrade. Each later
    // change stores the rubric and regrades, and regrade does nothing until a sheet has been read.
    connect(m_settings, &SettingsPanel::settingsChanged, this, [this] {
        QSettings remembered = windowSettings();
        remembered.setValue(QStringLiteral("rubric"), m_settings->rubricText());
        remembered.setValue(QStringLiteral("rubricEnabled"), m_settings->rubricEnabled());
        regrade();
    });
    m_table->setFocus();
}

// Marks the current job cancelled so that its progress callback returns false; waitForDone waits
// for every task in the global pool, not only this window's.
GradingWindow::~GradingWindow() {
    if (m_job)
        m_job->cancelled = true;
    // A grading still running holds the sheet and its job, not the window;
    // it is waited for so that nothing runs on after the window.
    QThreadPool::globalInstance()->waitForDone();
}

// Lays out three splitter panes: the scrollable settings panel, the filter bar above the table,
// and a vertical splitter with the summary text above the chart.
void GradingWindow::buildCentre() {
    m_settings = new SettingsPanel;
    auto *settingsScroll = new QScrollArea;
    settingsScroll->setWidget(m_settings);
    settingsScroll->setWidgetResizable(true);
    settingsScroll->setMinimumWidth(300);

    auto *tableSide = new QWidget;
    auto *tableLayout = new QVBoxLayout(tableSide);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    auto *filterBar = new QHBoxLayout;
    m_filterBox = new QComboBox;
    m_filterBox->setObjectName(QStringLiteral("filterBox"));
    // These items must stay in the order of GradingFilter::Mode, because applyFilter casts the
    // current index straight to a Mode.
    m_filterBox->addItems({QStringLiteral("全部学生"), QStringLiteral("只看被拒绝的"),
                           QStringLiteral("只看相对误差超过上限的")});
    m_filterBox->setAccessibleName(QStringLiteral("显示哪些学生"));
    auto *filterLabel = new QLabel(QStringLiteral("显示(&W)："));
    filterLabel->setBuddy(m_filterBox);
    m_limitBox = new QDoubleSpinBox;
    m_limitBox->setObjectName(QStringLiteral("limitBox"));
    m_limitBox->setDecimals(2);
    m_limitBox->setRange(0, 1000000);
    m_limitBox->setSingleStep(0.5);
    m_limitBox->setValue(DefaultLimit);
    m_limitBox->setSuffix(QStringLiteral(" ‰"));
    // Disabled until the third filter item is chosen; applyFilter keeps the box and the mode in
    // step.
    m_limitBox->setEnabled(false);
    m_limitBox->setAccessibleName(QStringLiteral("相对误差上限"));
    m_limitBox->setAccessibleDescription(
        QStringLiteral("只显示相对误差绝对值超过这个值（‰）的学生"));
    auto *limitLabel = new QLabel(QStringLiteral("上限(&U)："));
    limitLabel->setBuddy(m_limitBox);
    m_countLabel = new QLabel;
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    filterBar->addWidget(filterLabel);
    filterBar->addWidget(m_filterBox);
    filterBar->addWidget(limitLabel);
    filterBar->addWidget(m_limitBox);
    filterBar->addStretch();
    filterBar->addWidget(m_countLabel);
    tableLayout->addLayout(filterBar);

    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("gradesTable"));
    m_table->setModel(m_filter);
    // No sort indicator at the start; enabling sorting then calls sort(-1), which the filter takes
    // as the sheet's order, and later header clicks reach GradingFilter::sort.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table instead of moving between cells, so the tab chain set below holds.
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    // Rows of one height: a class of any size is laid out without measuring
    // each row.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->setAccessibleName(QStringLiteral("全班成绩表"));
    m_table->setAccessibleDescription(
        QStringLiteral("每行一个学生：抄下的列、读数、结果、相对误差、成绩和错误信息；"
                       "被拒绝的行有警告图标，出错的读数有错误图标"));
    tableLayout->addWidget(m_table);

    auto *classSide = new QSplitter(Qt::Vertical);
    m_summaryText = new QPlainTextEdit;
    m_summaryText->setObjectName(QStringLiteral("summaryText"));
    m_summaryText->setReadOnly(true);
    // Tab moves the focus on rather than being typed into the read-only text.
    m_summaryText->setTabChangesFocus(true);
    m_summaryText->setAccessibleName(QStringLiteral("全班统计"));
    m_summaryText->setTextInteractionFlags(Qt::TextSelectableByKeyboard |
                                           Qt::TextSelectableByMouse);
    m_chart = new ErrorChart;
    classSide->addWidget(m_summaryText);
    classSide->addWidget(m_chart);
    // The chart gets three times the summary's share of the height.
    classSide->setStretchFactor(1, 3);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(settingsScroll);
    splitter->addWidget(tableSide);
    splitter->addWidget(classSide);
    // The table side stretches most and the class side next; the settings scroll, with stretch 0,
    // stays near its minimum width.
    splitter->setStretchFactor(1, 3);
    splitter->setStretchFactor(2, 2);
    setCentralWidget(splitter);

    // Chains the focus from the filter bar through the table and the summary to the chart's bins
    // table.
    setTabOrder(m_filterBox, m_limitBox);
    setTabOrder(m_limitBox, m_table);
    setTabOrder(m_table, m_summaryText);
    setTabOrder(m_summaryText, m_chart->binsTable());

    // Either control re-applies the whole filter, reading both current values.
    connect(m_filterBox, &QComboBox::currentIndexChanged, this, [this] { applyFilter(); });
    connect(m_limitBox, &QDoubleSpinBox::valueChanged, this, [this] { applyFilter(); });
}

// Save, save as, the chart and the PDF need a shown class, so they go into m_classActions, which
// start disabled and are enabled by finish; open, the template and quit work at any time.
void GradingWindow::buildMenus() {
    QMenu *fileMenu = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    QToolBar *tools = addToolBar(QStringLiteral("工具栏"));
    tools->setObjectName(QStringLiteral("gradingTools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);

    QAction *openAction = fileMenu->addAction(QStringLiteral("打开(&O)…"));
    openAction->setObjectName(QStringLiteral("openAction"));
    openAction->setShortcut(QKeySequence::Open);
    connect(openAction, &QAction::triggered, this, [this] { chooseSheet(); });
    m_recentMenu = fileMenu->addMenu(QStringLiteral("最近打开(&R)"));
    m_recentMenu->setObjectName(QStringLiteral("recentMenu"));
    fillRecentMenu();
    fileMenu->addSeparator();
    m_saveAction = fileMenu->addAction(QStringLiteral("保存(&S)"));
    m_saveAction->setObjectName(QStringLiteral("saveAction"));
    m_saveAction->setShortcut(QKeySequence::Save);
    connect(m_saveAction, &QAction::triggered, this, [this] { save(); });
    m_saveAsAction = fileMenu->addAction(QStringLiteral("另存为(&A)…"));
    m_saveAsAction->setObjectName(QStringLiteral("saveAsAction"));
    m_saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(m_saveAsAction, &QAction::triggered, this, [this] { saveAs(); });
    m_classActions = {m_saveAction, m_saveAsAction};
    // The chart action exists only when ErrorChart::DrawsChart holds, so m_classActions ends up
    // with three or four entries.
    if (ErrorChart::DrawsChart) {
        QAction *saveChartAction = fileMenu->addAction(QStringLiteral("保存直方图(&H)…"));
        saveChartAction->setObjectName(QStringLiteral("saveChartAction"));
        connect(saveChartAction, &QAction::triggered, this, [this] { saveChart(); });
        m_classActions.append(saveChartAction);
    }
    QAction *exportPdfAction = fileMenu->addAction(QStringLiteral("导出 PDF(&E)…"));
    exportPdfAction->setObjectName(QStringLiteral("exportPdfAction"));
    exportPdfAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    exportPdfAction->setToolTip(QStringLiteral("把全班统计和直方图导出为一页 PDF"));
    connect(exportPdfAction, &QAction::triggered, this, [this] { exportPdf(); });
    m_classActions.append(exportPdfAction);
    // The template needs no sheet: writeTemplate uses the panel's current experiment.
    QAction *templateAction = fileMenu->addAction(QStringLiteral("写空白模板(&T)…"));
    templateAction->setObjectName(QStringLiteral("templateAction"));
    templateAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(templateAction, &QAction::triggered, this, [this] { writeTemplate(); });
    fileMenu->addSeparator();
    QAction *quitAction = fileMenu->addAction(QStringLiteral("退出(&X)"));
    quitAction->setObjectName(QStringLiteral("quitAction"));
    quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quitAction, &QAction::triggered, this, [this] { close(); });

    tools->addAction(openAction);
    tools->addAction(m_saveAction);
    tools->addAction(templateAction);
    for (QAction *action : std::as_const(m_classActions))
        action->setEnabled(false);
}

// The format label takes the stretch; the bar and the cancel button sit on the right as permanent
// widgets, hidden until showProgress finds a run slow.
void GradingWindow::buildStatusBar() {
    m_formatLabel = new QLabel(QStringLiteral("打开一个班级表格（Ctrl+O），或把文件拖到窗口上"));
    m_formatLabel->setObjectName(QStringLiteral("formatLabel"));
    statusBar()->addWidget(m_formatLabel, 1);
    m_progressBar = new QProgressBar;
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setAccessibleName(QStringLiteral("计算进度"));
    // %v / %m shows rows done over the total; a range of 0..0 turns the bar into a busy indicator
    // instead.
    m_progressBar->setFormat(QStringLiteral("%v / %m 行"));
    m_progressBar->hide();
    m_cancelButton = new QPushButton(QStringLiteral("取消(&C)"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAccessibleName(QStringLiteral("取消"));
    m_cancelButton->hide();
    statusBar()->addPermanentWidget(m_progressBar);
    statusBar()->addPermanentWidget(m_cancelButton);
    // The timer runs only while a job is current: start starts it, and cancel, finish and
    // showProgress stop it.
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(ProgressTickMs);
    connect(m_progressTimer, &QTimer::timeout, this, [this] { showProgress(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

// Builds a job with only a path, so runJob reads the sheet and may guess its experiment; the panel
// settings are copied at this moment.
void GradingWindow::openSheet(const QString &path) {
    auto job = std::make_shared<Job>();
    job->path = path;
    job->settings = m_settings->settings();
    m_formatLabel->setText(QStringLiteral("正在读 %1 …").arg(QFileInfo(path).fileName()));
    start(job);
}

// Regrades the sheet already shown with the panel's current settings. A regrade started while
// another sheet is still being read overtakes that read, so the new sheet is never shown.
void GradingWindow::regrade() {
    if (!m_sheet)
        return;
    auto job = std::make_shared<Job>();
    job->sheet = m_sheet;
    job->settings = m_settings->settings();
    start(job);
}

// Only one job is current at a time. Older jobs run on until they see cancelled, and finish drops
// their outcome because their job is no longer m_job.
void GradingWindow::start(std::shared_ptr<Job> job) {
    // A grading that is overtaken stops; its result is never shown.
    if (m_job)
        m_job->cancelled = true;
    m_job = job;
    job->clock.start();
    // Only save and save as are disabled while grading; the chart and PDF actions keep their
    // state.
    for (QAction *action : {m_saveAction, m_saveAsAction})
        action->setEnabled(false);
    // Parented to the window; it deletes itself once finish has run.
    auto *watcher = new QFutureWatcher<Outcome>(this);
    // The lambda holds job, so finish can compare it with m_job even after m_job has moved on to a
    // newer job.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, job] {
        // Taken out of the future, so that it is freed where finish says.
        finish(job, watcher->future().takeResult());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run([job] {
        Outcome outcome = runJob<Job, Outcome>(*job);
        // Runs on the pool thread that did the grading, before the outcome leaves it.
        numbers::releaseThreadCaches();
        return outcome;
    }));
    m_progressTimer->start();
}

// True from start until cancel or finish clears m_job; an overtaken job that is still running does
// not count.
bool GradingWindow::isBusy() const {
    return m_job != nullptr;
}

// Polled every ProgressTickMs. Nothing shows during a job's first ProgressDelayMs; after that the
// bar counts rows once total is known, or stays busy while the sheet is still being read.
void GradingWindow::showProgress() {
    if (!m_job) {
        m_progressTimer->stop();
        return;
    }
    if (m_job->clock.elapsed() < ProgressDelayMs)
        return;
    const qint64 total = m_job->total;
    if (total > 0) {
        m_progressBar->setRange(0, int(total));
        // done is clamped to total so that the value never falls outside the bar's range.
        m_progressBar->setValue(int(std::min<qint64>(m_job->done, total)));
    } else {
        m_progressBar->setRange(0, 0);
    }
    m_progressBar->show();
    m_cancelButton->show();
}

// Drops the current job at once without waiting for it: the worker stops when it next checks
// cancelled, and its outcome reaches finish with a job that is no longer m_job. The table keeps
// the previous grading, so saving comes back only if the table has rows.
void GradingWindow::cancel() {
    if (!m_job)
        return;
    // Taken before the cancel button is hidden, since hiding a focused widget moves the focus
    // elsewhere.
    QWidget *focus = QApplication::focusWidget();
    m_job->cancelled = true;
    m_job.reset();
    m_progressTimer->stop();
    m_progressBar->hide();
    m_cancelButton->hide();
    m_formatLabel->setText(QStringLiteral("已取消：表格仍是上一次计算的结果"));
    const bool shown = m_model->rowCount() > 0;
    for (QAction *action : {m_saveAction, m_saveAsAction})
        action->setEnabled(shown);
    // The cancel button is gone: the focus goes to the table.
    if (!focus || focus == m_cancelButton)
        m_table->setFocus();
}

// Runs on the GUI thread when a watcher finishes. An overtaken job's outcome returns at once. A
// current job clears the progress widgets, then leads to one of four results: a read failure, a
// header mismatch, a new graded class, or a new sheet together with its class.
void GradingWindow::finish(const std::shared_ptr<Job> &job, Outcome outcome) {
    // Whatever of the outcome is not kept (an overtaken or cancelled
    // grading's, the sheet read before) is freed on a worker thread.
    const auto freeLeftovers = qScopeGuard([&outcome] { freeOffGuiThread(std::move(outcome)); });
    if (job != m_job)
        return;
    m_job.reset();
    m_progressTimer->stop();
    // Read before the button is hidden, as in cancel.
    const bool cancelFocused = m_cancelButton->hasFocus();
    m_progressBar->hide();
    m_cancelButton->hide();
    if (cancelFocused)
        m_table->setFocus();
    // A run that saw cancelled shows nothing; the scope guard still frees its outcome.
    if (outcome.cancelled)
        return;
    // Only a read failure ends up here: the previous sheet and table stay, so saving depends on
    // whether the table has rows.
    if (!outcome.failure.isEmpty()) {
        m_formatLabel->setText(QStringLiteral("未能打开"));
        for (QAction *action : {m_saveAction, m_saveAsAction})
            action->setEnabled(m_model->rowCount() > 0);
        showMessage(outcome.failure);
        return;
    }
    // A new sheet is recognised by its pointer, since a regrade shares m_sheet and a read makes a
    // new one. The swap moves the old sheet into outcome, and the scope guard frees it off the GUI
    // thread.
    if (outcome.sheet != m_sheet) {
        std::swap(m_sheet, outcome.sheet);
        // A new sheet starts without a save path, so the next save asks where to write, suggesting
        // defaultSaveName.
        m_savePath.clear();
        // runJob may have replaced the experiment and id columns with its guess, so the panel is
        // set to what was actually graded, along with whether a guess was made.
        m_settings->setExperiment(outcome.graded.settings.experiment, outcome.guessed != 0,
                                  outcome.graded.settings.sheet.idColumns);
        setWindowTitle(
            QStringLiteral("%1 – %2").arg(QFileInfo(m_sheet->path).fileName(), WindowTitle));
        m_formatLabel->setText(QStringLiteral("%1：%2").arg(QFileInfo(m_sheet->path).fileName(),
                                                            formatText(m_sheet->format)));
        rememberRecent(m_sheet->path);
    }
    if (!outcome.graded.failure.isEmpty()) {
        // The header does not fit the experiment chosen: nothing to show
        // until another is chosen.
        m_model->setGradedClass({});
        m_summaryText->setPlainText(outcome.graded.failure);
        m_countLabel->setText(QStringLiteral("表头与所选实验不符"));
        // An empty class with no bins clears the chart.
        m_chart->showClass({}, {});
        Q_EMIT classShown();
        return;
    }
    const grading::Summary &summary = outcome.graded.summary;
    m_summaryText->setPlainText(grading::summaryText(summary));
    m_countLabel->setText(QStringLiteral("共 %1 人，已计算 %2 人，拒绝 %3 人")
                              .arg(summary.students)
                              .arg(summary.graded)
                              .arg(summary.refused));
    // The chart must see graded before it is moved into the model; the bins were already counted
    // on the worker.
    m_chart->showClass(outcome.graded, std::move(outcome.bins));
    m_model->setGradedClass(std::move(outcome.graded));
    // Every class action, the chart and PDF included, becomes usable only once a class is shown.
    for (QAction *action : std::as_const(m_classActions))
        action->setEnabled(true);
    Q_EMIT classShown();
}

// The combo index is cast to Mode, which depends on the order of the items; the limit is passed in
// every mode, and the box is enabled only for BeyondLimit.
void GradingWindow::applyFilter() {
    const int mode = m_filterBox->currentIndex();
    m_limitBox->setEnabled(mode == GradingFilter::BeyondLimit);
    m_filter->setMode(GradingFilter::Mode(mode), m_limitBox->value());
}

QString GradingWindow::askPath(bool forSaving, const QString &caption, const QString &filter,
                               const QString &suggested) {
    QPointer<QWidget> before = QApplication::focusWidget();
    QSettings settings = windowSettings();
    QFileDialog dialog(this, caption, settings.value(QStringLiteral("lastFolder")).toString(),
                       filter);
    dialog.setObjectName(QStringLiteral("gradingFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (forSaving) {
        dialog.setDefaultSuffix(QFileInfo(suggested).suffix());
        if (!suggested.isEmpty())
            dialog.selectFile(suggested);
    }
    QString path;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        path = dialog.selectedFiles().first();
        settings.setValue(QStringLiteral("lastFolder"), QFileInfo(path).absolutePath());
    }
    // Focus returns to the widget that had it, guarded by QPointer in case that widget was deleted
    // meanwhile, or else goes to the table.
    activateWindow();
    if (before)
        before->setFocus(Qt::OtherFocusReason);
    else
        m_table->setFocus(Qt::OtherFocusReason);
    return path;
}

// A modal warning; the focus is restored as in askPath, but nothing takes it when the old focus
// widget is gone.
void GradingWindow::showMessage(const QString &text) {
    QPointer<QWidget> before = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Warning, WindowTitle, text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("gradingMessage"));
    box.exec();
    activateWindow();
    if (before)
        before->setFocus(Qt::OtherFocusReason);
}

void GradingWindow::chooseSheet() {
    const QString path = askPath(false, QStringLiteral("打开班级表格"), SheetFilter, {});
    if (!path.isEmpty())
        openSheet(path);
}

QString GradingWindow::defaultSaveName() const {
    if (!m_sheet)
        return QStringLiteral("成绩.xlsx");
    const QFileInfo sheet(m_sheet->path);
    return sheet.dir().filePath(sheet.completeBaseName() + QStringLiteral("-成绩.xlsx"));
}

// Writes whatever the model holds, even an empty class, as long as a sheet is loaded; it refuses
// silently only when there are no rows and no sheet. On success, the path becomes the one save
// reuses.
bool GradingWindow::saveTo(const QString &path) {
    if (m_model->rowCount() == 0 && !m_sheet)
        return false;
    const QString failure = saveGradedClass(m_model->gradedClass(), path);
    if (!failure.isEmpty()) {
        showMessage(QStringLiteral("未能保存 %1：%2").arg(path, failure));
        return false;
    }
    m_savePath = path;
    m_formatLabel->setText(QStringLiteral("已保存 %1").arg(QFileInfo(path).fileName()));
    return true;
}

// Asks for a path only when there is no save path yet, that is after a sheet is opened; later
// saves write to m_savePath again.
void GradingWindow::save() {
    if (m_savePath.isEmpty())
        saveAs();
    else
        saveTo(m_savePath);
}

void GradingWindow::saveAs() {
    const QString path = askPath(true, QStringLiteral("保存成绩"), GradedFilter,
                                 m_savePath.isEmpty() ? defaultSaveName() : m_savePath);
    if (!path.isEmpty())
        saveTo(path);
}

// Uses the panel's experiment, and the suggested name carries its number: experiment 3 gives
// 实验3空白表.xlsx.
void GradingWindow::writeTemplate() {
    const int experiment = m_settings->settings().experiment;
    const QString path = askPath(true, QStringLiteral("写空白模板"), GradedFilter,
                                 QStringLiteral("实验%1空白表.xlsx").arg(experiment));
    if (path.isEmpty())
        return;
    if (const QString failure = saveTemplate(experiment, path); !failure.isEmpty())
        showMessage(QStringLiteral("未能写模板 %1：%2").arg(path, failure));
    else
        m_formatLabel->setText(QStringLiteral("已写空白模板 %1").arg(QFileInfo(path).fileName()));
}

// Reachable only when ErrorChart::DrawsChart holds, because the action exists only then.
void GradingWindow::saveChart() {
    const QString path = askPath(true, QStringLiteral("保存直方图"), ChartFilter,
                                 QStringLiteral("相对误差直方图.png"));
    if (path.isEmpty())
        return;
    if (const QString failure = m_chart->saveChart(path); !failure.isEmpty())
        showMessage(QStringLiteral("未能保存 %1：%2").arg(path, failure));
}

// Needs a sheet for the suggested name and for the format line. The report text repeats what the
// window shows: the experiment name, the sheet format, the count label and the summary text.
void GradingWindow::exportPdf() {
    if (!m_sheet)
        return;
    const QFileInfo sheet(m_sheet->path);
    const QString path =
        askPath(true, QStringLiteral("导出 PDF"), PdfFilter,
                sheet.dir().filePath(sheet.completeBaseName() + QStringLiteral("-全班统计.pdf")));
    if (path.isEmpty())
        return;
    ClassReport report;
    report.title = QStringLiteral("%1 全班统计").arg(sheet.fileName());
    report.text =
        QStringLiteral("%1\n%2\n%3\n\n%4")
            .arg(experimentName(m_model->gradedClass().settings.experiment),
                 formatText(m_sheet->format), m_countLabel->text(), m_summaryText->toPlainText());
    m_chart->addToReport(report);
    if (const QString failure = saveClassReportPdf(report, path); !failure.isEmpty())
        showMessage(QStringLiteral("未能导出 %1：%2").arg(path, failure));
    else
        m_formatLabel->setText(QStringLiteral("已导出 %1").arg(QFileInfo(path).fileName()));
}

// Moves the path to the front as an absolute path, dropping its older entry, and keeps at most
// MostRecentFiles, so opening a ninth distinct file drops the oldest. It also updates lastFolder
// and rebuilds the menu.
void GradingWindow::rememberRecent(const QString &path) {
    QSettings settings = windowSettings();
    QStringList recent = settings.value(QStringLiteral("recentFiles")).toStringList();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > MostRecentFiles)
        recent.removeLast();
    settings.setValue(QStringLiteral("recentFiles"), recent);
    settings.setValue(QStringLiteral("lastFolder"), QFileInfo(path).absolutePath());
    fillRecentMenu();
}

// Rebuilt from the settings on each call; the entries are numbered from 1 as accelerators, each
// shows its full path as a tooltip, and the menu is disabled when the list is empty.
void GradingWindow::fillRecentMenu() {
    m_recentMenu->clear();
    const QStringList recent = windowSettings().value(QStringLiteral("recentFiles")).toStringList();
    for (qsizetype i = 0; i < recent.size(); ++i) {
        const QString path = recent.at(i);
        QAction *action = m_recentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] { openSheet(path); });
    }
    m_recentMenu->setEnabled(!recent.isEmpty());
}

// Accepts a drag only when its first URL is a local file; any other URLs are ignored.
void GradingWindow::dragEnterEvent(QDragEnterEvent *event) {
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

// Opens only the first dropped file.
void GradingWindow::dropEvent(QDropEvent *event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    openSheet(urls.first().toLocalFile());
}

// The geometry is stored on every close; a running job is cancelled only later, by the destructor.
void GradingWindow::closeEvent(QCloseEvent *event) {
    windowSettings().setValue(QStringLiteral("geometry"), saveGeometry());
    QMainWindow::closeEvent(event);
}

} // namespace app::gradingwindow
