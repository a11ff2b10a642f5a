// The main window: its start state, menu, indicator dots, exit and the
// relative-error text of the report.

#include "fixture.h"

#include "experiments/outcome.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QTextEdit>

using testsupport::FormFixture;

// Each test slot gets a new FormFixture from init and loses it in cleanup, so no window state
// carries over between slots or between data rows of one slot.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;
    // Both accessors go through the current fixture, so they can be used only between init and
    // cleanup.
    app::TForm1 &form() { return m_fixture->form(); }
    const app::PanelControls &panel() { return m_fixture->panel(); }

  private Q_SLOTS:
    // QtTest calls init before every test function and before each of its data rows.
    void init() { m_fixture = std::make_unique<FormFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // The client area has a fixed size and the minimum size equals the maximum size, so the window
    // cannot be resized. The maximise button hint is cleared and the minimise hint is kept.
    void startShowsOnlyMenuAndTitle() {
        QCOMPARE(form().objectName(), QStringLiteral("Form1"));
        QCOMPARE(form().windowTitle(), QStringLiteral("滴衡"));
        QCOMPARE(form().client()->size(), QSize(536, 323));
        QCOMPARE(form().minimumSize(), form().maximumSize());
        QVERIFY(!(form().windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form().windowFlags() & Qt::WindowMinimizeButtonHint);

        QVERIFY(form().background->isVisible());
        QCOMPARE(form().background->text(), QStringLiteral("滴衡"));
        QCOMPARE(form().background->pos(), QPoint(41, 95));
        QCOMPARE(form().background->property("fontName").toString(), QStringLiteral("隶书"));
        QCOMPARE(form().background->property("fontHeight").toInt(), -37);
        QCOMPARE(form().background->palette().color(QPalette::WindowText), QColor(Qt::red));

        // Each member is cast to QWidget* so the initializer list has one element type. QVERIFY2
        // names the objectName of any of these widgets that is visible at start.
        for (QWidget *hidden :
             {static_cast<QWidget *>(form().ResultBox), static_cast<QWidget *>(form().Button2),
              static_cast<QWidget *>(form().Button3), static_cast<QWidget *>(form().Image1),
              static_cast<QWidget *>(form().Image2)})
            QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
        QVERIFY(!form().Button2->isEnabled());
        QCOMPARE(form().Button2->text(), QStringLiteral("下一学生"));
        QCOMPARE(form().Button3->text(), QStringLiteral("关 闭"));
        // The geometry of ResultBox is fixed while the box is still hidden.
        QCOMPARE(form().ResultBox->geometry(), QRect(230, 15, 290, 225));
        QVERIFY(form().ResultBox->isReadOnly());
        QCOMPARE(form().ResultBox->palette().color(QPalette::Base), QColor(0, 255, 0));
        // Hint display starts off; doubleClickBeforeAnyResultShowsNoTooltip checks that a
        // double-click turns it on.
        QVERIFY(!form().ResultBox->showHint());
    }

    // Comparing QStringLists checks order and count, so a reordered, missing or extra menu item
    // fails, not only a wrong text.
    void menuHoldsEveryItem() {
        QStringList bar;
        for (QAction *action : form().menuBar()->actions())
            bar.append(action->objectName() + QLatin1Char('=') + action->text());
        QCOMPARE(bar, (QStringList{"N1=实 验", "N8=关 于", "N9=退 出"}));

        QStringList submenu;
        // A separator has no text, so it is written as "-". That is why the N10 row reads "N10=-".
        for (QAction *action : form().ExperimentsMenu->actions())
            submenu.append(action->objectName() + QLatin1Char('=') +
                           (action->isSeparator() ? QStringLiteral("-") : action->text()));
        QCOMPARE(submenu, (QStringList{"N2=中和法测定氢氧化钠浓度", "N3=配位滴定法测钙、镁含量",
                                       "N4=返滴定法测定明矾中的铝", "N5=无汞盐法测矿石中的全铁",
                                       "N6=高锰酸钾法测定钙", "N7=丁二酮肟法测定镍", "N10=-",
                                       "N11=输入标准值"}));
        QVERIFY(form().N1->isEnabled());
    }

    // In every row the green dot should appear exactly when Standard1 is entered, whatever
    // Standard2 holds.
    void dotsTellWhetherStandard1IsPresent_data() {
        QTest::addColumn<bool>("standard1");
        QTest::addColumn<bool>("standard2");
        QTest::addColumn<bool>("green");

        QTest::newRow("Standard1 only") << true << false << true;
        QTest::newRow("both") << true << true << true;
        QTest::newRow("Standard2 only") << false << true << false;
        QTest::newRow("neither") << false << false << false;
    }

    void dotsTellWhetherStandard1IsPresent() {
        QFETCH(bool, standard1);
        QFETCH(bool, standard2);
        QFETCH(bool, green);

        // A missing standard is entered as an empty QString. For the dots, only the presence of a
        // value matters.
        m_fixture->enterStandards(standard1 ? QStringLiteral("0.1010") : QString(),
                                  standard2 ? QStringLiteral("0.2") : QString());
        // A panel that judges one result shows the dots as it opens.
        m_fixture->openExperiment(1);
        QCOMPARE(form().Image1->isVisible(), green);
        QCOMPARE(form().Image2->isVisible(), !green);
        // This takes whichever dot should be visible and checks its 2×2 picture. Pixel (1,1) is
        // the bottom-right pixel of that picture.
        const toolkit::Image *dot = green ? form().Image1 : form().Image2;
        QCOMPARE(dot->picture().size(), QSize(2, 2));
        QCOMPARE(dot->picture().pixelColor(1, 1), green ? QColor(0, 255, 0) : QColor(255, 0, 0));
        QVERIFY(!dot->stretch());
    }

    // Choosing the first experiment without computing anything leaves no result. The double-click
    // still turns hint display on, but the hint stays empty.
    void doubleClickBeforeAnyResultShowsNoTooltip() {
        m_fixture->choose(form().experimentActions[0]);
        m_fixture->doubleClick(form().ResultBox);
        QVERIFY(form().ResultBox->showHint());
        QVERIFY(form().ResultBox->hint().isEmpty());
    }

    // The rows agree with (result − standard) / standard × 1000 rounded to two places. For
    // example, (0.1012290 − 0.1010) / 0.1010 × 1000 ≈ 2.267, which gives "2.27". The third row
    // expects "0.00" rather than "-0.00" for about −0.004.
    void relativeErrorText_data() {
        QTest::addColumn<double>("result");
        QTest::addColumn<double>("standard");
        QTest::addColumn<QString>("text");

        QTest::newRow("worked example") << 0.1012290 << 0.1010 << "结果相对误差千分之：2.27";
        QTest::newRow("exactly zero") << 0.1010 << 0.1010 << "结果相对误差千分之：0.00";
        QTest::newRow("tiny negative loses its sign")
            << 0.0999996 << 0.1 << "结果相对误差千分之：0.00";
        QTest::newRow("negative") << 0.0994 << 0.1 << "结果相对误差千分之：-6.00";
    }

    // The caption is joined on here; relativeErrorFigure is expected to return only the figure.
    void relativeErrorText() {
        QFETCH(double, result);
        QFETCH(double, standard);
        QFETCH(QString, text);
        QCOMPARE(QStringLiteral("结果相对误差千分之：") +
                     experiments::relativeErrorFigure(result, standard),
                 text);
    }

    // Every text a screen shows has glyphs in the font it is drawn with, or
    // in one that stands in: nothing shows as boxes.
    void noTextShowsAsBoxes_data() {
        // There is one row for each experiment item, N2 to N7, plus the standard-values item N11.
        QTest::addColumn<QString>("item");
        for (const char *item : {"N2", "N3", "N4", "N5", "N6", "N7", "N11"})
            QTest::newRow(item) << item;
    }

    void noTextShowsAsBoxes() {
        QFETCH(QString, item);
        m_fixture->choose(form().findChild<QAction *>(item));
        // Only N2 gets readings and a click on Compute, so that a written report in ResultBox is
        // checked for glyphs too. The four readings are typed one after another into whichever
        // field has focus.
        if (item == QLatin1String("N2")) {
            for (const char *reading : {"16.5432", "15.2154", "24.85", "25.10"})
                m_fixture->type(QString::fromLatin1(reading));
            m_fixture->click(panel().CalcButton);
        }

        QList<QPair<QFont, QString>> shown;
        // This collects the text of every visible widget, paired with the font that widget draws
        // it in.
        for (const QWidget *w : form().findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            if (auto *label = qobject_cast<const QLabel *>(w))
                shown.append({label->font(), label->text()});
            else if (auto *group = qobject_cast<const QGroupBox *>(w))
                shown.append({group->font(), group->title()});
            else if (auto *button = qobject_cast<const QAbstractButton *>(w))
                shown.append({button->font(), button->text()});
            else if (auto *memo = qobject_cast<const QTextEdit *>(w))
                shown.append(
                    {memo->font(), memo->toPlainText() + memo->property("hint").toString()});
        }
        // Action texts, including those in submenus that are not open, are checked against the
        // menu bar's font.
        for (const QAction *action : form().findChildren<QAction *>())
            shown.append({form().menuBar()->font(), action->text()});
        // The About box's labels are checked even though the box is not shown.
        for (const QLabel *label : app::AboutBox->findChildren<QLabel *>())
            shown.append({label->font(), label->text()});
        // This keeps the check from passing when almost nothing was collected.
        QVERIFY(shown.size() > 10);

        for (const auto &[font, text] : shown) {
            const QFontMetrics metrics(font);
            // toUcs4 turns a surrogate pair into one code point before the lookup. A newline is
            // skipped because it has no glyph.
            for (const uint c : text.toUcs4())
                QVERIFY2(c == '\n' || metrics.inFontUcs4(c),
                         qPrintable(text + QStringLiteral(": U+") + QString::number(c, 16)));
        }
        // A private-use code point must be reported as missing, which shows that inFontUcs4 can
        // fail for this font rather than accept everything.
        QVERIFY(!QFontMetrics(form().ResultBox->font()).inFontUcs4(0x10FFFD));
    }

    // The result box takes its face when it is first shown, not at start:
    // the report is written in the box's own font all the same.
    void reportIsWrittenInTheBoxFont() {
        QVERIFY(!form().ResultBox->isVisible());
        m_fixture->choose(form().experimentActions[0]);
        QVERIFY(form().ResultBox->isVisible());
        // The document's default font must match the widget's font after the box is first shown.
        QCOMPARE(form().ResultBox->document()->defaultFont(), form().ResultBox->font());
        QCOMPARE(form().ResultBox->font().family(), QStringLiteral("宋体"));
        // Button3 is clicked before the second item is chosen, so the last check covers a box that
        // is shown again.
        m_fixture->click(form().Button3);
        m_fixture->choose(form().experimentActions[1]);
        QCOMPARE(form().ResultBox->document()->defaultFont(), form().ResultBox->font());
    }

    // Choosing the exit item while a panel is open must still hide the window.
    void exitItemClosesTheWindow() {
        m_fixture->choose(form().experimentActions[0]);
        m_fixture->choose(form().N9);
        QVERIFY(!form().isVisible());
    }
};

DIHENG_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
