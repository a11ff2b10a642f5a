// The grading window driven as an instructor drives it: sheets opened from
// the command line, the open dialog and a drop; every setting changed by
// keys and clicks; refused rows; sorting and filtering; the workbook saved
// and read back by an independent reader.

#include "app/grading/errorchart.h"
#include "app/grading/gradingmodel.h"
#include "app/grading/gradingwindow.h"
#include "app/grading/settingspanel.h"
#include "workbookreader.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace app::gradingwindow;

namespace {

// Three students of experiment 1: 2026003's final mass 15.612 has three decimals, so it is refused
// unless decimals are padded.
const QByteArray ClassCsv = "学号,姓名,碳酸钠初始质量,碳酸钠终了质量,标定体积,测定体积\r\n"
                            "2026001,张三,16.5432,15.2154,24.85,25.10\r\n"
                            "2026002,李四,17.0211,15.7420,24.60,25.05\r\n"
                            "2026003,王五,16.8843,15.612,24.75,25.00\r\n";

// Answers the next file dialog with path, as a user typing its name would.
void answerFileDialog(const QString &path) {
    // The dialog's own event loop runs this timer. Until a file dialog is the active modal widget,
    // the timer schedules itself again on the next pass. It must therefore be set up before the
    // key or action that opens the dialog, which blocks until answered.
    QTimer::singleShot(0, qApp, [path] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            answerFileDialog(path);
            return;
        }
        // A full path is selected and then accepted, as typing the name and pressing the OK button
        // would.
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

class Window {
  public:
    // Each test's window is shown and made active, since key clicks and focus checks need an
    // active window. A failed wait is recorded, but the constructor still returns.
    Window() {
        m_window.show();
        m_window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
    }
    GradingWindow &operator*() { return m_window; }
    GradingWindow *operator->() { return &m_window; }
    // Widgets are found by object name; the result is nullptr when the window has no child of that
    // name and type.
    template <typename T> T *find(const char *name) {
        return m_window.findChild<T *>(QString::fromLatin1(name));
    }
    // Waits for the grading that an action started.
    bool waitShown(QSignalSpy &spy) {
        // A classShown signal already caught needs no wait; otherwise it waits up to a minute for
        // one. The window may still be busy after the signal, so the wait goes on until it is
        // idle. Clearing the spy makes the next call wait for a new grading. It returns false on
        // any timeout.
        if (spy.isEmpty() && !spy.wait(60000))
            return false;
        const bool idle = QTest::qWaitFor([this] { return !m_window.isBusy(); }, 60000);
        spy.clear();
        return idle;
    }
    // Reads through the view's model, so rows appear as sorted and filtered. A heading that is not
    // there gives a marker text, which tests compare against to show a column is gone.
    QString cell(int row, const QString &heading) {
        QAbstractItemModel *model = m_window.table()->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->headerData(column, Qt::Horizontal).toString() == heading)
                return model->index(row, column).data().toString();
        }
        return QStringLiteral("<no column %1>").arg(heading);
    }
    QStringList column(const QString &heading) {
        QStringList texts;
        for (int row = 0; row < m_window.table()->model()->rowCount(); ++row)
            texts.append(cell(row, heading));
        return texts;
    }
    // Each character is sent as its Latin-1 key, and characters outside Latin-1 become 0, so only
    // ASCII text can be typed this way.
    void type(QWidget *widget, const QString &text) {
        widget->setFocus();
        for (const QChar c : text)
            QTest::keyClick(widget, c.toLatin1());
    }

  private:
    GradingWindow m_window;
};

} // namespace

class GradingWindowTest : public QObject {
    Q_OBJECT

  private:
    // Holds the class sheet and the redirected settings for the whole run.
    QTemporaryDir m_dir;
    QString m_classCsv;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Opens the test class and types the standard value.
    void openClass(Window &window, QSignalSpy &shown, const QString &standard = "0.1010") {
        // An empty standard leaves the class without relative errors, which
        // opensSheetAndGuessesItsExperiment relies on. Otherwise typing the value starts another
        // grading, which is waited for in turn.
        window->openSheet(m_classCsv);
        QVERIFY(window.waitShown(shown));
        if (!standard.isEmpty()) {
            window.type(window.find<QLineEdit>("standard1Edit"), standard);
            QVERIFY(window.waitShown(shown));
        }
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Native-format user settings are pointed at the temporary directory for the whole run.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path("settings"));
        // A file name outside ASCII, so opening, titles and recent entries are all exercised with
        // such a path.
        m_classCsv = path(QStringLiteral("班级.csv"));
        QFile file(m_classCsv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ClassCsv);
    }

    // Each test starts with no remembered rubric or recent files. Windows created later within one
    // test still see what earlier ones saved.
    void init() { QSettings(QStringLiteral("diheng"), QStringLiteral("grading")).clear(); }

    void opensSheetAndGuessesItsExperiment() {
        Window window;
        QSignalSpy shown(&*window, &GradingWindow::classShown);
        openClass(window, shown, {});
        QCOMPARE(window->table()->model()->rowCount(), 3);
        QCOMPARE(window.find<QComboBox>("experimentBox")->currentData().toInt(), 1);
        QCOMPARE(window.find<QSpinBox>("idColumnsBox")->value(), 2);
        QVERIFY(window.find<QLabel>("experimentNote")->text().contains("表头"));
        QVERIFY(window.find<QLabel>("formatLabel")->text().contains("UTF-8"));
        // The refused 2026003 gets no concentration, and without a standard value nobody gets a
        // relative error.
        QCOMPARE(window.column("碳酸钠的浓度(mol/L)"), (QStringList{"0.050110", "0.048272", ""}));
        QCOMPARE(window.column("相对误差(‰)"), (QStringList{"", "", ""}));
        QVERIFY(window->windowTitle().contains("班级.csv"));
        QVERIFY(window.find<QPlainTextEdit>("summaryText")->toPlainText().contains("被拒绝：1"));
        // 2 computed plus 1 refused, out of 3.
        QCOMPARE(window.find<QLabel>("countLabel")->text(),
                 QStringLiteral("共 3 人，已计算 2 人，拒绝 1 人"));
    }

    void opensWorkbookFromTheOpenDialogAndKeepsFocus() {
        Window window;
        QSignalSpy shown(&*window, &GradingWindow::classShown);
        // Focus is put on the filter first, so the test can check that opening a file hands it
        // back there.
        QWidget *filter = window.find<QComboBox>("filterBox");
        filter->setFocus();
        // The whole path, drive and all where there are drives, as a user
        // would type it.
        answerFileDialog(QFileInfo(QStringLiteral(SHEET_DATA "/resaved.xlsx")).absoluteFilePath());
        // Ctrl+O opens the dialog that was already armed to be answered.
        QTest::keyClick(&*window, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(window.waitShown(shown));
        QTRY_COMPARE(QApplication::focusWidget(), filter);
        QCOMPARE(window->table()->model()->rowCount(), 3);
        QVERIFY(window.find<QLabel>("formatLabel")->text().contains("XLSX"));
        // The spreadsheet dropped the zeros of 25.10, 15.7420 and 20.00.
        QCOMPARE(window.find<QLabel>("countLabel")->text(),
                 QStringLiteral("共 3 人，已计算 0 人，拒绝 3 人"));
        // Padding decimals reads the shortened values with their zeros back and regrades all
        // three.
        QTest::mouseClick(window.find<QCheckBox>("padDecimalsBox"), Qt::LeftButton, {},
                          QPoint(5, 5));
        QVERIFY(window.waitShown(shown));
        QCOMPARE(window.find<QLabel>("countLabel")->text(),
                 QStringLiteral("共 3 人，已计算 3 人，拒绝 0 人"));
        QCOMPARE(window.cell(0, "学号"), QStringLiteral("7"));
    }

    void opensDroppedFileAndListsItAsRecent() {
        Window window;
        QSignalSpy shown(&*window, &GradingWindow::classShown);
        // The drop carries the sheet as a local file URL; the window has to accept the drag on
        // entering before the drop is sent.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(m_classCsv)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&*window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&*window, &drop);
        QVERIFY(window.waitShown(shown));
        QCOMPARE(window->table()->model()->rowCount(), 3);
        // Opening a file lists it once under the recent files.
        const QList<QAction *> recent = window.find<QMenu>("recentMenu")->actions();
        QCOMPARE(recent.size(), 1);
        QVERIFY(recent.first()->text().contains("班级.csv"));

        // A second window reads the list from the settings the first one saved, and opening from
        // it grades the same class.
        Window later;
        QSignalSpy laterShown(&*later, &GradingWindow::classShown);
        later.find<QMenu>("recentMenu")->actions().first()->trigger();
        QVERIFY(later.waitShown(laterShown));
        QCOMPARE(later->table()->model()->rowCount(), 3);
    }

    void refusesUnreadableFileWithMessage() {
        Window window;
        QString shownText;
        // The message box is modal, so its text has to be read from inside its event loop. The
        // check retries every 20 ms until a box is active, then records its text and accepts it.
        QTimer::singleShot(0, qApp, [&shownText] {
            std::function<void()> close = [&shownText, &close] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box) {
                    QTimer::singleShot(20, qApp, close);
                    return;
                }
                shownText = box->text();
                box->accept();
            };
            close();
        });
        window->openSheet(path("missing.csv"));
        // Waits up to 20 seconds for the box to show; the message names the file and the table
        // stays empty.
        QTRY_VERIFY_WITH_TIMEOUT(!shownText.isEmpty(), 20000);
        QVERIFY(shownText.contains("missing.csv"));
        QCOMPARE(window->table()->model()->rowCount(), 0);
    }

    void standardValueTypedRegradesAtOnce() {
        Window window;
        QSignalSpy shown(&*window, &GradingWindow::classShown);
        openClass(window, shown);
        QCOMPARE(window.column("相对误差(‰)"), (QStringList{"2.27", "-26.60", ""}));
        QVERIFY(window.find<QLabel>("standardMessage")->text().isEmpty());
        // The standard-values screen's message for a text that is no number.
        QLineEdit *edit = window.find<QLineEdit>("standard1Edit");
        // Typed after 0.1010, the value becomes 0.1010x, which is not a number: the message shows
        // and every relative error is cleared.
        window.type(edit, "x");
        QVERIFY(window.waitShown(shown));
        QVERIFY(window.find<QLabel>("standardMessage")->text().contains("输入错误！"));
        QCOMPARE(window.column("相对误差(‰)"), (QStringList{"", "", ""}));
        // Backspace removes the x, restoring 0.1010, its errors and the bins drawn from them.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QVERIFY(window.waitShown(shown));
        QCOMPARE(window.column("相对误差(‰)"), (QStringList{"2.27", "-26.60", ""}));
        QCOMPARE(window->chart()->binsTable()->rowCount(), int(window->chart()->bins().size()));
        QVERIFY(!window->chart()->bins().isEmpty());
    }

    void histogramOrItsTableStandsBesideTheSummary() {
        Window window;
        QSignalSpy shown(&*window, &GradingWindow::classShown);
        openClass(window, shown);
        QTableWidget *bins = window.find<QTableWidget>("binsTable");
        QVERIFY(bins && bins->isVisible());
        QCOMPARE(bins->rowCount(), int(window->chart()->bins().size()));
        // The chart and the action that saves it come and go together; a
        // build without the chart says above the table what its title says.
        auto *chart = window.find<QWidget>("errorChart");
        auto *caption = window.find<QLabel>("binsCaption");
        // Which widgets exist depends on the build: either the chart and its save action, or the
        // caption, never both.
        QCOMPARE(chart != nullptr, ErrorChart::DrawsChart);
        QCOMPARE(window.find<QAction>("saveChartAction") != nullptr, ErrorChart::DrawsChart);
        QCOMPARE(caption != nullptr, !ErrorChart::DrawsChart);
        if (chart)
            QVERIFY(chart->isVisible());
        if (caption) {
            QVERIFY(caption->isVisible());
            QVERIFY2(caption->text().contains("每区间"), qPrintable(caption->text()));
            // The caption's buddy is the bins table, so its shortcut moves focus to the table it
            // describes.
            QCOMPARE(caption->buddy(), bins);
        }
    }

    void rubricBandsEditedChangeTheMarks() {
        Window window;
        QSignalSpy shown(&*window, &GradingWindow::classShown);
        openClass(window, shown);
        // Marks appear only with the rubric switched on.
        QTest::mouseClick(window.find<QCheckBox>("rubricBox"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(window.waitShown(shown));
        QCOMPARE(window.column("成绩"), (QStringList{"80", "40", ""}));
        auto *bands = window.find<QTableWidget>("bandsTable");
        // The band 3:80 becomes 3:85.
        bands->item(2, 1)->setText("85");
        QVERIFY(window.waitShown(shown));
        QCOMPARE(window.column("成绩"), (QStringList{"85", "40", ""}));
        window.find<QSpinBox>("otherMarkBox")->setValue(30);
        QVERIFY(window.waitShown(shown));
        QCOMPARE(window.column("成绩"), (QStringList{"85", "30", ""}));
        // A rubric whose bands do not increase gives no marks and says why.
        bands->item(1, 0)->setText("9");
        QVERIFY(window.waitShown(shown));
        QVERIFY(!window.find<QLabel>("rubricMessage")->text().isEmpty());
        QCOMPARE(window.column("成绩").first(), QStringLiteral("<no column 成绩>"));

        // The rubric is remembered.
        Window later;
        QCOMPARE(later.find<QTableWidget>("bandsTable")->item(2, 1)->text(), QStringLiteral("85"));
        QVERIFY(later.find<QCheckBox>("rubricBox")->isChecked());
    }

    void headerThatFitsNoWayIsSaid() {
        const QString odd = path("odd.csv");
        QFile file(odd);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A header of seven columns whose names fit no experiment's readings.
        file.write("学号,甲,乙,丙,丁,戊,己\r\n2026001,1,2,3,4,5,6\r\n");
        file.close();
        Window window;
        QSignalSpy shown(&*window, &GradingWindow::classShown);
        window->openSheet(odd);
        QVERIFY(window.waitShown(shown));
        QVERIFY(window.find<QLabel>("experimentNote")->text().contains("请选择"));
        // The count label states the mismatch instead of giving counts, and no rows are shown.
        QCOMPARE(window.find<QLabel>("countLabel")->text(), QStringLiteral("表头与所选实验不符"));
        QVERIFY(window.find<QPlainTextEdit>("summaryText")->toPlainText().contains("表头"));
        QCOMPARE(window->table()->model()->rowCount(), 0);
    }

    void experimentAndIdColumnsChosenRegrade() {
        Window window;
        QSignalSpy shown(&*window, &GradingWindow::classShown);
        openClass(window, shown);
        auto *experiment = window.find<QComboBox>("experimentBox");
        experiment->setFocus();
        // Down moves to experiment 2, whose readings this sheet does not have, so all three
        // students are refused; Up returns to 1.
        QTest::keyClick(experiment, Qt::Key_Down);
        QVERIFY(window.waitShown(shown));
        QCOMPARE(experiment->currentData().toInt(), 2);
        QCOMPARE(window.find<QLabel>("countLabel")->text(),
                 QStringLiteral("共 3 人，已计算 0 人，拒绝 3 人"));
        QTest::keyClick(experiment, Qt::Key_Up);
        QVERIFY(window.waitShown(shown));
        auto *ids = window.find<QSpinBox>("idColumnsBox");
        ids->setFocus();
        // One id column instead of two.
        QTest::keyClick(ids, Qt::Key_Down);
        QVERIFY(window.waitShown(shown));
        QCOMPARE(ids->value(), 1);
        // The readings are found by their names: 姓名 is no longer copied,
        // and the class grades the same.
        QCOMPARE(window.cell(0, "姓名"), QStringLiteral("<no column 姓名>"));
        QCOMPARE(window.find<QLabel>("countLabel")->text(),
                 QStringLiteral("共 3 人，已计算 2 人，拒绝 1 人"));
        QTest::keyClick(ids, Qt::Key_Up);
        QVERIFY(window.waitShown(shown));
        QCOMPARE(window.cell(0, "姓名"), QStringLiteral("张三"));
    }

    void sortsByHeaderAndFilters() {
        Window window;
        QSignalSpy shown(&*window, &GradingWindow::classShown);
        openClass(window, shown);
        QHeaderView *header = window->table()->horizontalHeader();
        int errorColumn = -1;
        for (int column = 0; column < header->count(); ++column)
            if (window->table()->model()->headerData(column, Qt::Horizontal) == "相对误差(‰)")
                errorColumn = column;
        // One header click sorts ascending: -26.60 before 2.27, with the refused 2026003 last
        // because its error is empty.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(errorColumn) + 5, 5));
        QCOMPARE(window.column("学号"), (QStringList{"2026002", "2026001", "2026003"}));

        auto *filter = window.find<QComboBox>("filterBox");
        filter->setFocus();
        // Changing the filter only reshows the rows and starts no grading, so there is nothing to
        // wait for.
        QTest::keyClick(filter, Qt::Key_Down);
        QCOMPARE(window.column("学号"), (QStringList{"2026003"}));
        // The next filter is by limit, which enables the limit box; at its starting value both
        // graded errors exceed it.
        QTest::keyClick(filter, Qt::Key_Down);
        auto *limit = window.find<QDoubleSpinBox>("limitBox");
        QVERIFY(limit->isEnabled());
        QCOMPARE(window.column("学号"), (QStringList{"2026002", "2026001"}));
        // Only the size of -26.60 exceeds 5.
        limit->setValue(5);
        QCOMPARE(window.column("学号"), (QStringList{"2026002"}));
    }

    void sortsEveryWayThroughTheHeader_data() {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("ids");
        // Readings as numbers (9.99 first), equal ones in the sheet's order
        // both ways; names as texts.
        QTest::newRow("volume ascending")
            << "测定体积" << 1
            << QStringList{"2026005", "2026003", "2026002", "2026001", "2026004"};
        QTest::newRow("volume descending")
            << "测定体积" << 2
            << QStringList{"2026001", "2026004", "2026002", "2026003", "2026005"};
        QTest::newRow("name ascending")
            << "姓名" << 1 << QStringList{"2026004", "2026001", "2026002", "2026003", "2026005"};
        QTest::newRow("id descending")
            << "学号" << 2 << QStringList{"2026005", "2026004", "2026003", "2026002", "2026001"};
        // Only the refused 2026003 has a message; the empty ones follow in the sheet's order.
        QTest::newRow("message descending")
            << "错误" << 2 << QStringList{"2026003", "2026001", "2026002", "2026004", "2026005"};
    }

    void sortsEveryWayThroughTheHeader() {
        QFETCH(QString, heading);
        QFETCH(int, clicks);
        QFETCH(QStringList, ids);
        const QString sheet = path("排序.csv");
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Five students: the three of ClassCsv, then 2026004 and 2026005.
        file.write(ClassCsv + "2026004,孙八,16.5432,15.2154,24.85,25.10\r\n"
                              "2026005,钱七,16.5432,15.2154,24.85,9.99\r\n");
        file.close();
        Window window;
        QSignalSpy shown(&*window, &GradingWindow::classShown);
        window->openSheet(sheet);
        QVERIFY(window.waitShown(shown));
        QHeaderView *header = window->table()->horizontalHeader();
        int column = -1;
        for (int section = 0; section < header->count(); ++section)
            if (window->table()->model()->headerData(section, Qt::Horizontal) == heading)
                column = section;
        QVERIFY(column >= 0);
        // The first click sorts ascending, the second descending.
        for (int click = 0; click < clicks; ++click)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, 5));
        QCOMPARE(header->sortIndicatorSection(), column);
        QCOMPARE(window.column("学号"), ids);
        // Each row's header is still its student's line in the sheet.
        for (int row = 0; row < ids.size(); ++row)
            QCOMPARE(window->table()->model()->headerData(row, Qt::Vertical).toString(),
                     QString::number(ids.at(row).right(1).toInt() + 1));
        QCOMPARE(window->table()->verticalHeader()->count(), ids.size());
    }

    void regradingKeepsSortFilterAndCurrentCell() {
        Window window;
        QSignalSpy shown(&*window, &GradingWindow::classShown);
        openClass(window, shown);
        QTableView *table = window->table();
        QHeaderView *header = table->horizontalHeader();
        int errorColumn = -1;
        for (int column = 0; column < header->count(); ++column)
            if (table->model()->headerData(column, Qt::Horizontal) == "相对误差(‰)")
                errorColumn = column;
        // Two clicks sort by error descending: the refused 2026003 first, then 2.27, then -26.60.
        for (int click = 0; click < 2; ++click)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(errorColumn) + 5, 5));
        QCOMPARE(window.column("学号"), (QStringList{"2026003", "2026001", "2026002"}));
        // The instructor clicks 2026001's error.
        const QModelIndex cell = table->model()->index(1, errorColumn);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
        QCOMPARE(table->currentIndex(), cell);
        // 15.612 read as 15.6120: 2026003 is graded, below -26.60.
        QTest::mouseClick(window.find<QCheckBox>("padDecimalsBox"), Qt::LeftButton, {},
                          QPoint(5, 5));
        QVERIFY(window.waitShown(shown));
        // 2026003's error, now below -26.60, puts it last; the sort column and direction are kept.
        QCOMPARE(window.column("学号"), (QStringList{"2026001", "2026002", "2026003"}));
        QCOMPARE(header->sortIndicatorSection(), errorColumn);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // The current cell follows 2026001 to row 0, in the same column.
        QCOMPARE(table->currentIndex().row(), 0);
        QCOMPARE(table->currentIndex().column(), errorColumn);
        QCOMPARE(table->currentIndex().data().toString(), QStringLiteral("2.27"));

        // Only the refused: none once the class is regraded without them.
        QTest::mouseClick(window.find<QCheckBox>("padDecimalsBox"), Qt::LeftButton, {},
                          QPoint(5, 5));
        QVERIFY(window.waitShown(shown));
        auto *filter = window.find<QComboBox>("filterBox");
        filter->setFocus();
        QTest::keyClick(filter, Qt::Key_Down);
        QCOMPARE(window.column("学号"), (QStringList{"2026003"}));
        QCOMPARE(table->verticalHeader()->count(), 1);
        QTest::mouseClick(window.find<QCheckBox>("padDecimalsBox"), Qt::LeftButton, {},
                          QPoint(5, 5));
        QVERIFY(window.waitShown(shown));
        QCOMPARE(table->model()->rowCount(), 0);
        QCOMPARE(table->verticalHeader()->count(), 0);
        QVERIFY(!table->currentIndex().isValid());
    }

    void savesWorkbookWithCtrlSAndReadsItBack() {
        Window window;
        QSignalSpy shown(&*window, &GradingWindow::classShown);
        openClass(window, shown);
        // The rubric is switched on so that the saved files include marks.
        QTest::mouseClick(window.find<QCheckBox>("rubricBox"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(window.waitShown(shown));
        window->table()->setFocus();
        const QString saved = path("成绩.xlsx");
        // The first Ctrl+S has no file yet, so it asks for one.
        answerFileDialog(saved);
        QTest::keyClick(&*window, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(QFile::exists(saved));
        QTRY_COMPARE(QApplication::focusWidget(), window->table());
        // Ctrl+S again writes the same file without asking; CSV through 另存为.
        QVERIFY(QFile::remove(saved));
        QTest::keyClick(&*window, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists(saved));
        const QString csv = path("成绩.csv");
        answerFileDialog(csv);
        // Ctrl+Shift+S asks for a new name; a .csv name gives a CSV file.
        QTest::keyClick(&*window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(QFile::exists(csv));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The CSV starts with a UTF-8 byte order mark. The ids and the computed columns follow,
        // without the readings, and lines end with CRLF.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF学号,姓名,碳酸钠的浓度(mol/L)"));
        // 2026001's row: concentrations 0.050110, 0.1008 and 0.1012, error 2.27, mark 80 and an
        // empty message.
        QVERIFY(bytes.contains("2026001,张三,0.050110,0.1008,0.1012,2.27,80,\r\n"));

        // The workbook, as Ctrl+S wrote it both times, read back.
        DIHENG_SKIP_WITHOUT_HOST_PYTHON();
        const QJsonObject book = testsupport::readWorkbook(saved);
        const QJsonArray sheets = book.value("sheets").toArray();
        // The workbook has two sheets; the first holds the table.
        QCOMPARE(sheets.size(), 2);
        const QJsonObject cells = sheets.at(0).toObject().value("cells").toObject();
        QCOMPARE(cells.value("A1").toObject().value("value").toString(), QStringLiteral("学号"));
        QCOMPARE(cells.value("B1").toObject().value("value").toString(), QStringLiteral("姓名"));
        QCOMPARE(cells.value("C1").toObject().value("value").toString(),
                 QStringLiteral("碳酸钠的浓度(mol/L)"));
        // Values are written as numbers with a display format, so C2 holds 0.05011 shown with six
        // decimals.
        QCOMPARE(cells.value("C2").toObject().value("value").toDouble(), 0.05011);
        QCOMPARE(cells.value("C2").toObject().value("format").toString(),
                 QStringLiteral("0.000000"));
        QCOMPARE(cells.value("G2").toObject().value("value").toDouble(), 80.0);
    }

    void writesTemplateAndChart_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("name");
        // Each row names the action by object name, the file to write and the bytes the file must
        // start with: the ZIP signature of an XLSX, the PNG signature, an XML declaration or the
        // PDF header.
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("template") << "templateAction"
                                  << "模板.xlsx" << QByteArray("PK");
        QTest::newRow("chart png") << "saveChartAction"
                                   << "图.png" << QByteArray("\x89PNG");
        QTest::newRow("chart svg") << "saveChartAction"
                                   << "图.svg" << QByteArray("<?xml");
        QTest::newRow("summary and chart pdf") << "exportPdfAction"
                                               << "统计.pdf" << QByteArray("%PDF-");
    }

    void writesTemplateAndChart() {
        QFETCH(QString, action);
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        if (action == "saveChartAction" && !ErrorChart::DrawsChart)
            QSKIP("this build draws no chart (DIHENG_GRADING_CHART off): there is none to save");
        Window window;
        QSignalSpy shown(&*window, &GradingWindow::classShown);
        openClass(window, shown);
        // Prefixing the data tag to the name gives every row its own file.
        const QString file = path(QString::fromLatin1(QTest::currentDataTag()) + name);
        answerFileDialog(file);
        window.find<QAction>(action.toLatin1().constData())->trigger();
        QTRY_VERIFY(QFile::exists(file));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QVERIFY(bytes.startsWith(start));
        if (action == "exportPdfAction") {
            // One whole page, its fonts in the file.
            QVERIFY(bytes.trimmed().endsWith("%%EOF"));
            // Counting /Type /Page followed by a newline or a space leaves out /Type /Pages, so
            // this counts page objects: exactly one.
            QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);
            // /FontFile shows that at least one font is embedded.
            QVERIFY(bytes.contains("/FontFile"));
            QVERIFY(window.find<QLabel>("formatLabel")->text().contains("已导出"));
        }
        if (action == "templateAction") {
            DIHENG_SKIP_WITHOUT_HOST_PYTHON();
            const QJsonObject cells = testsupport::readWorkbook(file)
                                          .value("sheets")
                                          .toArray()
                                          .at(0)
                                          .toObject()
                                          .value("cells")
                                          .toObject();
            // The template's first sheet carries the reading headings, with 碳酸钠初始质量 in B1.
            QCOMPARE(cells.value("B1").toObject().value("value").toString(),
                     QStringLiteral("碳酸钠初始质量"));
        }
    }

    // A grading that outlasts the moment the window waits shows its progress
    // and 取消. On POSIX systems the sheet is a named pipe that the test
    // holds open, so the grading lasts until the test lets it end, however
    // fast the machine; elsewhere a sheet big enough to take a while.
    void longGradingShowsProgressAndCancels() {
        const QString big = path("大班.csv");
        const QByteArray row = "2026001,张三,16.5432,15.2154,24.85,25.10\r\n";
#ifdef Q_OS_UNIX
        // mkfifo must succeed; the pipe lives in the temporary directory, readable and writable by
        // its owner alone.
        QVERIFY(mkfifo(QFile::encodeName(big).constData(), 0600) == 0);
#else
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Long enough for an optimised build too, which grades 40,000
            // rows before the progress shows.
            QByteArray text = ClassCsv;
            // About 400,000 copies of one row, ten times what the note above says an optimised
            // build grades before the progress shows.
            for (int i = 0; i < 400000; ++i)
                text += row;
            file.write(text);
        }
#endif
        Window window;
        // Cancel and progress stay hidden until a grading has run long enough.
        auto *cancel = window.find<QPushButton>("cancelButton");
        auto *progress = window.find<QProgressBar>("progressBar");
        QVERIFY(!cancel->isVisible());
        window->openSheet(big);
#ifdef Q_OS_UNIX
        // Opening the pipe's end waits for the window to open the other.
        QFile pipe(big);
        QVERIFY(pipe.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // The header and 100 rows go in, and the write end stays open, so the window's read never
        // reaches the end of the sheet.
        pipe.write(ClassCsv);
        for (int i = 0; i < 100; ++i)
            pipe.write(row);
#endif
        QTRY_VERIFY_WITH_TIMEOUT(cancel->isVisible(), 60000);
        QVERIFY(progress->isVisible());
        cancel->setFocus();
        // Space on the focused button cancels; the window is idle again by the time the key click
        // returns, with the table empty.
        QTest::keyClick(cancel, Qt::Key_Space);
        QVERIFY(!window->isBusy());
        QVERIFY(!cancel->isVisible());
        QVERIFY(window.find<QLabel>("formatLabel")->text().contains("已取消"));
        QCOMPARE(window->table()->model()->rowCount(), 0);
        // The focus does not go with the button.
        QTRY_COMPARE(QApplication::focusWidget(), window->table());
#ifdef Q_OS_UNIX
        // The sheet ends; what was read of it is not shown.
        pipe.close();
        // 200 ms gives the window time to see the pipe end; it stays idle and empty, so nothing
        // read after cancelling is shown.
        QTest::qWait(200);
        QCOMPARE(window->table()->model()->rowCount(), 0);
        QVERIFY(!window->isBusy());
#endif
    }

    void everyControlHasAnAccessibleName() {
        Window window;
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            // Skipped here: widgets that take no focus (NoFocus is 0), hidden ones, viewports of
            // scroll areas, unnamed ones and Qt's own qt_ children.
            if (!widget->focusPolicy() || !widget->isVisibleTo(&*window) ||
                qobject_cast<QAbstractScrollArea *>(widget->parentWidget()) ||
                widget->objectName().isEmpty() || widget->objectName().startsWith("qt_"))
                continue;
            // Labels are skipped, since they name other controls.
            if (qobject_cast<QLabel *>(widget))
                continue;
            // A button's or box's own text serves as its name where no accessible name is set.
            QVERIFY2(!widget->accessibleName().isEmpty() ||
                         !widget->property("text").toString().isEmpty(),
                     qPrintable(widget->objectName()));
        }
    }
};

QTEST_MAIN(GradingWindowTest)
#include "tst_gradingwindow.moc"
