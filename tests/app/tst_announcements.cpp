// What a screen reader hears without the focus moving: each report as it is
// written, the standard values in force as their screen closes. The
// accessibility bus itself is read by the real-session test (tests/session).

#include "fixture.h"

#include "experiments/registry.h"
#include "toolkit/announcer.h"

#include <QAccessible>
#include <QApplication>

using testsupport::FormFixture;
using testsupport::takeMessageTexts;

namespace {

// What a screen reader is told, in order: each focus move (the control's
// object name) and each announcement (its text).
struct Heard {
    enum Kind { Focus, Announcement } kind;
    QString what;
};

QList<Heard> &heard() {
    static QList<Heard> s_heard;
    return s_heard;
}

QStringList announced() {
    QStringList texts;
    for (const Heard &entry : heard()) {
        if (entry.kind == Heard::Announcement)
            texts.append(entry.what);
    }
    return texts;
}

qsizetype firstAnnouncement() {
    for (qsizetype i = 0; i < heard().size(); ++i) {
        if (heard()[i].kind == Heard::Announcement)
            return i;
    }
    return -1;
}

qsizetype lastFocusMove() {
    for (qsizetype i = heard().size() - 1; i >= 0; --i) {
        if (heard()[i].kind == Heard::Focus)
            return i;
    }
    return -1;
}

// The report as it is heard: each entry's caption and value.
QString spokenReport(const QStringList &lines) {
    QStringList shown;
    for (const QString &line : lines) {
        if (!line.trimmed().isEmpty())
            shown.append(line.trimmed());
    }
    QStringList entries;
    for (qsizetype i = 0; i + 1 < shown.size(); i += 2)
        entries.append(shown[i] + QLatin1Char(' ') + shown[i + 1]);
    return entries.join(QLatin1Char('\n'));
}

} // namespace

class TestAnnouncements : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;

    app::TForm1 &form() { return m_fixture->form(); }

    // Types the worked example from the first field to the compute button,
    // a standardisation group once and finished.
    void typeExample(const experiments::ExperimentDefinition &experiment) {
        const QList<experiments::FieldDefinition> &fields = experiment.fields;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            m_fixture->type(experiment.exampleReadings.at(i));
            if (i + 1 == experiment.groupFieldCount())
                m_fixture->click(m_fixture->panel().FinishButton);
        }
        QCOMPARE(m_fixture->focused(), m_fixture->panel().CalcButton.data());
    }

  private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<FormFixture>();
        heard().clear();
        connect(toolkit::Announcer::of(&form()), &toolkit::Announcer::announced, this,
                [](const QString &text) {
                    heard().append({Heard::Announcement, text});
                });
        connect(qApp, &QApplication::focusChanged, this, [](QWidget *, QWidget *now) {
            if (now)
                heard().append({Heard::Focus, now->objectName()});
        });
    }
    void cleanup() {
        disconnect(qApp, &QApplication::focusChanged, this, nullptr);
        m_fixture.reset();
        QVERIFY(!QApplication::activeModalWidget());
        takeMessageTexts();
    }

    void everyExperiment_data() { testsupport::addEveryExperimentRow(); }

    // Enter on the compute button: the report is heard, every caption and
    // value, while the focus stays on the button.
    void reportIsHeardWhereTheFocusIs_data() { everyExperiment_data(); }
    void reportIsHeardWhereTheFocusIs() {
        QFETCH(const experiments::ExperimentDefinition *, experiment);
        m_fixture->choose(form().experimentActions.at(experiment->number - 1));
        typeExample(*experiment);
        QWidget *button = m_fixture->focused();
        heard().clear();

        m_fixture->pressKey(Qt::Key_Return);
        QVERIFY(takeMessageTexts().isEmpty());
        QTRY_COMPARE(announced().size(), 1);
        const QString heard = announced().first();
        QCOMPARE(heard, spokenReport(form().ResultBox->lines()));
        QCOMPARE(heard.count(QLatin1Char('\n')) + 1,
                 experiment->reportShape().entryCaptions.size());
        QCOMPARE(m_fixture->focused(), button);
        QCOMPARE(lastFocusMove(), -1);

        // The notification belongs to the window, and nothing shows it.
        const auto *announcer = form().findChild<toolkit::Announcer *>();
        QVERIFY(announcer);
        QCOMPARE(announcer->text(), heard);
        QAccessibleInterface *face =
            QAccessible::queryAccessibleInterface(const_cast<toolkit::Announcer *>(announcer));
        QVERIFY(face);
        QCOMPARE(face->parent()->object(), &form());
        QVERIFY(!face->state().invisible);
        QVERIFY(!announcer->isWidgetType());
    }

    // The same report again, for the next student with the same readings,
    // is heard again.
    void sameReportIsHeardAgain() {
        m_fixture->choose(form().experimentActions.at(0));
        typeExample(*experiments::findExperiment(1));
        m_fixture->compute();
        QTRY_COMPARE(announced().size(), 1);
        m_fixture->compute();
        QTRY_COMPARE(announced().size(), 2);
        QCOMPARE(announced().at(0), announced().at(1));
    }

    // A refusal is heard as its message box; no report is announced.
    void refusalAnnouncesNoReport() {
        m_fixture->choose(form().experimentActions.at(0));
        m_fixture->compute();
        QVERIFY(!takeMessageTexts().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(announced(), QStringList());
    }

    // A standardisation group: its concentration is heard after the focus
    // went back to the group's first field, so the focus does not cut it off.
    void groupIsHeardAfterTheFocusMove() {
        const experiments::ExperimentDefinition *experiment = nullptr;
        for (const experiments::ExperimentDefinition *registered :
             experiments::registeredExperiments()) {
            if (registered->groupFieldCount() > 0)
                experiment = registered;
        }
        QVERIFY(experiment);
        m_fixture->choose(form().experimentActions.at(experiment->number - 1));
        for (int i = 0; i < experiment->groupFieldCount(); ++i)
            m_fixture->type(experiment->exampleReadings.at(i));
        QCOMPARE(m_fixture->focused(), m_fixture->panel().NextGroupButton.data());
        heard().clear();

        m_fixture->pressKey(Qt::Key_Return);
        QTRY_COMPARE(announced().size(), 1);
        QCOMPARE(announced().first(), spokenReport(form().ResultBox->lines()));
        QCOMPARE(m_fixture->focused(),
                 m_fixture->panel().entryEdit(experiment->fields.first().number));
        QVERIFY(lastFocusMove() >= 0);
        QVERIFY(lastFocusMove() < firstAnnouncement());
    }

    // Closing the standard-values screen: the values in force are heard,
    // and the focus rests on the shown window.
    void storedStandardsAreHeard_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("heard");
        QTest::newRow("first") << "0.1852"
                               << ""
                               << "已输入标准值：第一个标准值 0.1852";
        QTest::newRow("both") << "12.5"
                              << "0.0123"
                              << "已输入标准值：第一个标准值 12.5，第二个标准值 0.0123";
        QTest::newRow("second") << ""
                                << "1e3"
                                << "已输入标准值：第二个标准值 1000";
        QTest::newRow("none") << ""
                              << ""
                              << "未输入标准值";
    }

    void storedStandardsAreHeard() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, heard);
        m_fixture->enterStandards(first, second);
        QTRY_COMPARE(announced(), QStringList{heard});
        QWidget *focus = m_fixture->focused();
        QVERIFY(focus);
        QVERIFY(focus->isVisible());
        QCOMPARE(focus->window(), &form());
        QVERIFY(lastFocusMove() < firstAnnouncement());
    }

    // Values of an earlier visit stay in force when the screen is left
    // empty, and are heard as such.
    void earlierStandardsAreHeardAgain() {
        m_fixture->enterStandards(QStringLiteral("0.1852"));
        m_fixture->enterStandards(QString());
        QTRY_COMPARE(announced().size(), 2);
        QCOMPARE(announced().at(1), QStringLiteral("已输入标准值：第一个标准值 0.1852"));
    }
};

DIHENG_TEST_MAIN(TestAnnouncements)
#include "tst_announcements.moc"
