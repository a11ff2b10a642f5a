// What a screen reader is told of every control: names that tell the fields
// apart, units and decimals, the report as text, the standard-value dot.

#include "fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

using testsupport::FormFixture;
using testsupport::takeMessageTexts;

namespace {

// Expected accessible description of each field that takes a mass; Millilitres is expected for
// each field that takes a titration volume.
const QString Grams = QStringLiteral("单位：克（g），小数点后四位");
const QString Millilitres = QStringLiteral("单位：毫升（mL），小数点后两位");

// Qt can return a null interface, which is why nameOf and descriptionOf return an empty string
// instead; a missing interface then fails a name comparison rather than crashing it.
QAccessibleInterface *accessible(QObject *object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString nameOf(QObject *object) {
    QAccessibleInterface *face = accessible(object);
    return face ? face->text(QAccessible::Name) : QString();
}

QString descriptionOf(QObject *object) {
    QAccessibleInterface *face = accessible(object);
    return face ? face->text(QAccessible::Description) : QString();
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;
    // Both accessors forward to the fixture built in init, so they are valid only between init and
    // cleanup.
    app::TForm1 &form() { return m_fixture->form(); }
    const app::PanelControls &panel() { return m_fixture->panel(); }

    // Looks up EntryEdit1 to EntryEdit6 in number order and skips any name findChild does not
    // find. Visibility is not tested, so every such edit the form holds must appear, in this
    // order, in a data row's lists.
    QList<toolkit::Edit *> shownFields() {
        QList<toolkit::Edit *> fields;
        for (int number = 1; number <= 6; ++number) {
            auto *edit =
                form().findChild<toolkit::Edit *>(QStringLiteral("EntryEdit%1").arg(number));
            if (edit)
                fields.append(edit);
        }
        return fields;
    }

  private Q_SLOTS:
    // Each test function, and each data row, gets a fresh fixture, so no state carries over from
    // one row to the next.
    void init() { m_fixture = std::make_unique<FormFixture>(); }
    // Destroying the fixture comes first. The check then fails if a modal dialog was left open,
    // and any leftover captured messages are drained so the next test's takeMessageTexts starts
    // empty.
    void cleanup() {
        m_fixture.reset();
        QVERIFY(!QApplication::activeModalWidget());
        takeMessageTexts();
    }

    // Each row gives the object name of the menu action that opens an experiment. It then lists
    // the expected accessible name and description of each field in EntryEdit order; both lists
    // must be as long as the list of fields found.
    void fieldsAreNamedByGroupAndLabel_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("descriptions");

        // Four fields: the first two take the Grams description, the last two Millilitres.
        QTest::newRow("experiment 1")
            << "N2"
            << QStringList{"碳酸钠的称量 初始质量", "碳酸钠的称量 终了质量",
                           "盐酸浓度的标定 滴定体积(平均值)", "氢氧化钠浓度的测定 滴定体积(平均值)"}
            << QStringList{Grams, Grams, Millilitres, Millilitres};
        QTest::newRow("experiment 2")
            << "N3"
            << QStringList{"碳酸钙的称量 初始质量", "碳酸钙的称量 终了质量",
                           "EDTA 浓度的标定 滴定体积(平均值)", "钙、镁总量的测定 滴定体积(平均值)",
                           "钙量的测定 滴定体积(平均值)"}
            << QStringList{Grams, Grams, Millilitres, Millilitres, Millilitres};
        QTest::newRow("experiment 3")
            << "N4"
            << QStringList{"硝酸铅的称量 初始质量",
                           "硝酸铅的称量 终了质量",
                           "EDTA 浓度的标定 滴定体积(平均值)",
                           "明矾的称量及滴定体积 初始质量",
                           "明矾的称量及滴定体积 终了质量",
                           "明矾的称量及滴定体积 滴定体积"}
            << QStringList{Grams, Grams, Millilitres, Grams, Grams, Millilitres};
        QTest::newRow("experiment 4")
            << "N5"
            << QStringList{"重铬酸钾的称量 初始质量", "重铬酸钾的称量 终了质量",
                           "矿样的称量及滴定体积 初始质量", "矿样的称量及滴定体积 终了质量",
                           "矿样的称量及滴定体积 滴定体积"}
            << QStringList{Grams, Grams, Grams, Grams, Millilitres};
        QTest::newRow("experiment 5")
            << "N6" << QStringList{"草酸的称量及高锰酸钾的标定 初始质量",
                                   "草酸的称量及高锰酸钾的标定 终了质量",
                                   "草酸的称量及高锰酸钾的标定 滴定体积",
                                   "白云石的称量及滴定体积 初始质量",
                                   "白云石的称量及滴定体积 终了质量",
                                   "白云石的称量及滴定体积 滴定体积"}
            << QStringList{Grams, Grams, Millilitres, Grams, Grams, Millilitres};
        // The only row in which every field is given Grams.
        QTest::newRow("experiment 6") << "N7"
                                      << QStringList{"钢样的称量及镍含量的测定 钢样初始质量",
                                                     "钢样的称量及镍含量的测定 钢样终了质量",
                                                     "钢样的称量及镍含量的测定 空坩埚的质量",
                                                     "钢样的称量及镍含量的测定 坩埚+沉淀质量"}
                                      << QStringList{Grams, Grams, Grams, Grams};
    }

    void fieldsAreNamedByGroupAndLabel() {
        QFETCH(QString, item);
        QFETCH(QStringList, names);
        QFETCH(QStringList, descriptions);
        // Opens the experiment's entry screen through its menu action, found by its object name.
        m_fixture->choose(form().findChild<QAction *>(item));

        QStringList shownNames, shownDescriptions;
        const QList<toolkit::Edit *> fields = shownFields();
        // Names and descriptions are collected per field and compared as whole lists after the
        // loop, so a failure prints the complete list. The role is checked for each field inside
        // the loop.
        for (toolkit::Edit *field : fields) {
            shownNames.append(nameOf(field));
            shownDescriptions.append(descriptionOf(field));
            QCOMPARE(accessible(field)->role(), QAccessible::EditableText);

            // The group and the label beside the field are tied to it, as
            // the two parts of its name.
            QStringList labels;
            // Each Label relation gives the interface of a widget tied to the field as its label.
            // There must be exactly two, and the name must be the two texts joined by one space in
            // either order: labels A and B accept "A B" or "B A".
            for (const auto &relation : accessible(field)->relations(QAccessible::Label))
                labels.append(relation.first->text(QAccessible::Name));
            QCOMPARE(labels.size(), 2);
            const QString name = shownNames.last();
            // On failure the message prints the two label texts separated by a bar.
            QVERIFY2(name == labels[0] + QLatin1Char(' ') + labels[1] ||
                         name == labels[1] + QLatin1Char(' ') + labels[0],
                     qPrintable(labels.join(QLatin1Char('|'))));
        }
        QCOMPARE(shownNames, names);
        QCOMPARE(shownDescriptions, descriptions);
    }

    // Rows list the accessible names of the visible buttons in the fixed order of the object names
    // checked below. The expected names carry no blank, although a caption may have one, such as 计
    // 算 in the caption-change test.
    void buttonsAreNamedWithoutTheInnerBlank_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("experiment 1") << "N2" << QStringList{"计算", "下一学生", "关闭"};
        QTest::newRow("experiment 5")
            << "N6" << QStringList{"下一组", "完成", "计算", "下一学生", "关闭"};
        // On the standard-values screen only one of the five buttons checked is visible.
        QTest::newRow("standard values") << "N11" << QStringList{"取消"};
    }

    void buttonsAreNamedWithoutTheInnerBlank() {
        QFETCH(QString, item);
        QFETCH(QStringList, names);
        m_fixture->choose(form().findChild<QAction *>(item));

        QStringList shown;
        // The order of this list fixes the order of shown, so each data row must name the buttons
        // in this same order.
        for (const char *name :
             {"NextGroupButton", "FinishButton", "CalcButton", "Button2", "Button3"}) {
            auto *button = form().findChild<QPushButton *>(QLatin1String(name));
            // Buttons that are missing or hidden are skipped, so only what is on screen counts.
            if (button && button->isVisible()) {
                QCOMPARE(accessible(button)->role(), QAccessible::Button);
                shown.append(nameOf(button));
            }
        }
        QCOMPARE(shown, names);
    }

    // The name follows the caption: 计 算 turns into 下一样品 and back.
    void captionChangeRenamesTheButton() {
        // experimentActions is indexed by experiment number minus one, as the announcements test
        // uses it, so index 3 is experiment 4.
        m_fixture->choose(form().experimentActions[3]);
        for (const char *reading : {"1.2345", "1.0000", "1.5000", "1.2000", "25.00"})
            m_fixture->type(QString::fromLatin1(reading));
        m_fixture->click(panel().CalcButton);
        // An empty message list shows the readings were accepted; only then is the caption, and
        // with it the accessible name, expected to change.
        QCOMPARE(takeMessageTexts(), QStringList());
        QCOMPARE(nameOf(panel().CalcButton), QStringLiteral("下一样品"));
        // A second click on the renamed button restores the caption, and the name must follow it
        // back.
        m_fixture->click(panel().CalcButton);
        QCOMPARE(nameOf(panel().CalcButton), QStringLiteral("计算"));
    }

    void resultBoxReadsItsReport() {
        m_fixture->choose(form().experimentActions[0]);
        // The name is checked before anything is computed, so it cannot depend on the report.
        QCOMPARE(nameOf(form().ResultBox), QStringLiteral("计算结果"));
        for (const char *reading : {"16.5432", "15.2154", "24.85", "25.10"})
            m_fixture->type(QString::fromLatin1(reading));
        m_fixture->click(panel().CalcButton);

        QAccessibleTextInterface *text = accessible(form().ResultBox)->textInterface();
        QVERIFY(text);
        // The text from 0 to characterCount, split at newlines, must equal the box's own lines one
        // for one. This shows the interface exposes the whole report unchanged.
        const QStringList read = text->text(0, text->characterCount()).split(QLatin1Char('\n'));
        QCOMPARE(read, form().ResultBox->lines());
        // contains matches whole lines, so the four leading spaces are part of what is checked.
        QVERIFY(read.contains(QStringLiteral("    0.1012")));
    }

    // The relative error, shown to the mouse as the box's tooltip, is its
    // description for the keyboard: heard when the box takes the focus.
    void resultBoxDescribesTheRelativeError_data() {
        // When standard is non-empty it is entered before the experiment is opened; an empty row
        // skips that step.
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QString>("description");
        QTest::newRow("with a standard") << "0.1010"
                                         << "结果相对误差千分之：";
        QTest::newRow("without") << ""
                                 << "无标准值可以计算相对误差";
    }

    void resultBoxDescribesTheRelativeError() {
        QFETCH(QString, standard);
        QFETCH(QString, description);
        if (!standard.isEmpty())
            m_fixture->enterStandards(standard);
        m_fixture->choose(form().experimentActions[0]);
        for (const char *reading : {"16.5432", "15.2154", "24.85", "25.10"})
            m_fixture->type(QString::fromLatin1(reading));
        m_fixture->click(panel().CalcButton);
        // The description must equal the form's ErrorText exactly, and ErrorText must be non-empty
        // in both rows, so the case without a standard yields text too. Against the row only the
        // start is compared.
        QCOMPARE(descriptionOf(form().ResultBox), form().ErrorText);
        QVERIFY2(descriptionOf(form().ResultBox).startsWith(description),
                 qPrintable(descriptionOf(form().ResultBox)));
        QVERIFY(!form().ErrorText.isEmpty());
        // The tooltip keeps to the double-click.
        QVERIFY(!form().ResultBox->showHint());
    }

    // The report reads like a text: a caret the arrow keys move line by
    // line, and no key changes it.
    void resultBoxHasACaret() {
        m_fixture->choose(form().experimentActions[0]);
        for (const char *reading : {"16.5432", "15.2154", "24.85", "25.10"})
            m_fixture->type(QString::fromLatin1(reading));
        m_fixture->click(panel().CalcButton);
        // Focus is set directly, not by key presses, and then confirmed through the fixture.
        form().ResultBox->setFocus();
        QCOMPARE(m_fixture->focused(), form().ResultBox);
        const QStringList before = form().ResultBox->lines();
        const QString text = form().ResultBox->toPlainText();
        QAccessibleTextInterface *face = accessible(form().ResultBox)->textInterface();
        QVERIFY(face);
        // The caret starts in the first block, and two Down presses must move it exactly two
        // blocks. The accessible cursor position must then match the widget's own.
        QCOMPARE(form().ResultBox->textCursor().blockNumber(), 0);
        m_fixture->pressKey(Qt::Key_Down);
        m_fixture->pressKey(Qt::Key_Down);
        QCOMPARE(form().ResultBox->textCursor().blockNumber(), 2);
        QCOMPARE(face->cursorPosition(), form().ResultBox->textCursor().position());
        // Typing and Backspace must leave both the plain text and the lines unchanged. The final
        // check only requires the caret to be at block 2 or a later one.
        m_fixture->type(QStringLiteral("12"));
        m_fixture->pressKey(Qt::Key_Backspace);
        QCOMPARE(form().ResultBox->toPlainText(), text);
        QCOMPARE(form().ResultBox->lines(), before);
        QVERIFY(form().ResultBox->textCursor().blockNumber() >= 2);
    }

    void dotSaysWhetherAStandardIsPresent_data() {
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QString>("name");
        // A stored standard gives the first name; an empty entry gives the second.
        QTest::newRow("entered") << "0.1010"
                                 << "已输入标准值";
        QTest::newRow("none") << ""
                              << "未输入标准值";
    }

    void dotSaysWhetherAStandardIsPresent() {
        QFETCH(QString, standard);
        QFETCH(QString, name);
        m_fixture->choose(form().N11);
        // For the empty row nothing is typed, so the field is left empty before Button3 is
        // clicked.
        m_fixture->type(standard);
        m_fixture->click(form().Button3);
        m_fixture->choose(form().experimentActions[0]);

        QStringList shown;
        // Both dots are examined, but exactly one must be visible, with the Graphic role and the
        // row's name.
        for (QWidget *dot :
             {static_cast<QWidget *>(form().Image1), static_cast<QWidget *>(form().Image2)}) {
            if (dot->isVisible()) {
                QCOMPARE(accessible(dot)->role(), QAccessible::Graphic);
                shown.append(nameOf(dot));
            }
        }
        QCOMPARE(shown, QStringList{name});
    }

    // On the N11 screen EntryEdit1 and EntryEdit2 carry names and descriptions of their own,
    // different from those on an experiment screen.
    void standardFieldsAreNamedForTheirValue() {
        m_fixture->choose(form().N11);
        QCOMPARE(nameOf(panel().EntryEdit1), QStringLiteral("第一个标准值（实验二为总量标准值）"));
        QCOMPARE(nameOf(panel().EntryEdit2), QStringLiteral("第二个标准值（实验二为钙量标准值）"));
        // Each says the unit its value is given in.
        QCOMPARE(descriptionOf(panel().EntryEdit1),
                 QStringLiteral("单位：与所比较的结果相同，实验一为 mol/L，"
                                "实验二为 mmol/25.00mL，实验三至实验六为 %"));
        QCOMPARE(descriptionOf(panel().EntryEdit2),
                 QStringLiteral("单位：mg/mL，只用于实验二的钙含量"));
        const QString instruction = nameOf(panel().EntryLabel1);
        // Only the start of the label's name is fixed.
        QVERIFY(instruction.startsWith(QStringLiteral("在下面的编辑框中输入标准值")));
    }

    // A message box is an alert whose text a screen reader reads out.
    void messageBoxIsAnAlert() {
        // setMessageSink returns the sink it replaces. The test clears the sink so that
        // ShowMessage shows a real modal box, then restores the saved sink once the call returns.
        const toolkit::MessageSink capture = toolkit::setMessageSink({});
        QAccessible::Role role = QAccessible::NoRole;
        QString read;
        // The zero-delay timer fires inside the event loop that runs while the box is shown. It
        // reads the box's role and child texts, then clicks Ok to close it; without that click the
        // call below would not return.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // If no message box is modal, role stays NoRole and the later comparison fails.
            if (!box)
                return;
            QAccessibleInterface *face = accessible(box);
            role = face->role();
            // The names of all children are concatenated, and the message must appear somewhere in
            // them.
            for (int i = 0; i < face->childCount(); ++i)
                read += face->child(i)->text(QAccessible::Name);
            box->button(QMessageBox::Ok)->click();
        });
        toolkit::ShowMessage(QStringLiteral("质量不能为零！"));
        // The sink is restored before the checks, so a failing check, which returns early, cannot
        // leave it cleared.
        toolkit::setMessageSink(capture);
        QCOMPARE(role, QAccessible::AlertMessage);
        QVERIFY2(read.contains(QStringLiteral("质量不能为零！")), qPrintable(read));
    }
};

DIHENG_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
