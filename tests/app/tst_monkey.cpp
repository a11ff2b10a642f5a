// A seeded monkey: random keys, pastes, clicks and menu choices on every
// panel and the standard-values screen, with the window's invariants checked
// after every event. DIHENG_MONKEY_SEED replays a run, DIHENG_MONKEY_EVENTS
// sets its length.

#include "fixture.h"

#include "entry/decimals.h"
#include "experiments/registry.h"
#include "numbers/errors.h"
#include "numbers/extended.h"
#include "numbers/numeric.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>

#include <cmath>
#include <deque>
#include <random>

using testsupport::FormFixture;

namespace {

// The reports an experiment writes: per entry, its empty lines and caption.
using Reports = QList<QList<QPair<int, QString>>>;

// The reports of every registered experiment, by number; an experiment
// registered without its reports here fails the test.
const QMap<int, Reports> &expectedReports() {
    // The map is keyed by experiment number, and each key holds one or more alternative reports.
    // brokenReport turns each pair into that many blank lines, the caption, and a value line. For
    // example, experiment 4 becomes "", caption, value, "", "", caption, value, which is seven
    // lines.
    static const QMap<int, Reports> all = {
        {1, {{{1, "碳酸钠的浓度(mol/L)"}, {1, "盐酸的浓度(mol/L)"}, {1, "氢氧化钠的浓度(mol/L)"}}}},
        {2,
         {{{1, "碳酸钙的浓度(mol/L)"},
           {1, "EDTA 的浓度(mol/L)"},
           {1, "钙、镁总量(mmol/25.00mL)"},
           {1, "钙含量(mg/mL)"}}}},
        {3, {{{1, "硝酸铅的浓度(mol/L)"}, {1, "EDTA 的浓度(mol/L)"}, {1, "铝的百分含量(%)"}}}},
        {4, {{{1, "重铬酸钾的浓度(mol/L)"}, {2, "铁的百分含量(%)"}}}},
        {5,
         {{{3, "高锰酸钾的浓度(mol/L)"}},
          {{1, "高锰酸钾浓度的平均值(mol/L)"}, {2, "氧化钙的百分含量(%)"}}}},
        {6, {{{3, "镍的百分含量(%)"}}}},
    };
    // The function-local static is built once, on the first call.
    return all;
}

// Only this seed, together with at least DefaultEvents events, turns on the coverage checks at the
// end of the run.
constexpr quint64 DefaultSeed = 20261213;
constexpr int DefaultEvents = 100000;

// Texts a user might paste: readings, near-misses and rubbish.
const QStringList PastePool = {
    "16.5432", "15.2154", "24.85",
    "0.0000",  "-1.2345", "1.2345 ",
    " 2.5 ",   "1e400",   "1.e400",
    "1.2e-5",  "1.2e+3",  "abc",
    ".",       "1,5",     "99999999999999999999.9999",
    "0.0001",  "0.01",    "1e4932",
    "",        "25.10",   "1.2.3",
    "e5",      "+.5",     "12345678.1234",
};

// The design-time controls: everything else on the client belongs to a panel
// or the screen.
const QStringList DesignControls = {"Button3",    "Button2", "ResultBox",
                                    "background", "Image1",  "Image2"};

} // namespace

// This class has a single test slot. The fixture is created inside that slot after seeding, not in
// init; cleanup still drops it.
class TestMonkey : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;
    // Every random choice comes from this engine, so one seed replays the same draws in the same
    // order. Events that return early have still used up their draws.
    std::mt19937_64 m_random;
    // This holds only the latest 25 events, which are printed when an invariant fails.
    std::deque<QString> m_history;

    app::TForm1 &form() { return m_fixture->form(); }
    const app::PanelControls &panel() { return m_fixture->panel(); }
    app::PanelSession &session() { return m_fixture->session(); }

    // This returns a uniform draw in [0, n−1], so n must be at least 1.
    int below(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(m_random)); }
    // For example, chance(30) is true when a draw from 0–99 is below 30, which is 30 of the 100
    // values.
    bool chance(int percent) { return below(100) < percent; }

    void record(const QString &event) {
        m_history.push_back(event);
        if (m_history.size() > 25)
            m_history.pop_front();
    }

    QWidget *keyTarget() {
        QWidget *focused = QApplication::focusWidget();
        // This falls back to the form when nothing has focus, so a key event always has a
        // receiver.
        return focused ? focused : static_cast<QWidget *>(&form());
    }

    // A complete reading of either kind, now and then zero or out of order,
    // typed key by key.
    QString randomReading() {
        // 60% of readings are masses written with four decimals, and the rest are volumes with
        // two. About 5% are zero. A value from [0, 40) such as 12.3 becomes "12.3000" as a mass.
        const bool mass = chance(60);
        const double value =
            chance(5) ? 0.0 : std::uniform_real_distribution<double>(0, 40)(m_random);
        // These decimal counts are the same ones that brokenField requires before it treats a
        // field as complete.
        return QString::number(value, 'f', mass ? 4 : 2);
    }

    QList<QWidget *> clickable() {
        QList<QWidget *> widgets;
        // findChildren searches recursively, so panel widgets nested inside group boxes are
        // included. Only visible, enabled line edits, push buttons and ResultBox are kept.
        for (QWidget *w : form().client()->findChildren<QWidget *>()) {
            if (w->isVisible() && w->isEnabled() &&
                (qobject_cast<QLineEdit *>(w) || qobject_cast<QPushButton *>(w) ||
                 w == form().ResultBox))
                widgets.append(w);
        }
        return widgets;
    }

    void randomEvent() {
        // The ranges split the draw as follows: a single character 45%, a special key 12%, a whole
        // reading 15%, a paste 3%, a click 17%, a double-click 2%, About 2%, and a menu item 4%.
        const int kind = below(100);
        if (kind < 45) {
            // The digits appear three times and the dot five times, so they are drawn more often
            // than the stray characters.
            static const QString keys =
                QStringLiteral("0123456789012345678901234567890.....,eE+-ax ");
            const QChar c = keys[below(int(keys.size()))];
            record(QStringLiteral("key '%1'").arg(c));
            // toLatin1 is enough because every character in the key string is ASCII.
            QTest::keyClick(keyTarget(), c.toLatin1());
        } else if (kind < 57) {
            static const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Tab,
                                           Qt::Key_Backtab,   Qt::Key_Return, Qt::Key_Space,
                                           Qt::Key_Left,      Qt::Key_Home,   Qt::Key_End};
            // The 9 must match the number of entries in the array above it.
            const Qt::Key key = keys[below(9)];
            record(QStringLiteral("key %1").arg(int(key), 0, 16));
            // Backtab is sent with Shift held, the way a user produces it.
            QTest::keyClick(keyTarget(), key,
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (kind < 72) {
            const QString reading = randomReading();
            record(QStringLiteral("type ") + reading);
            for (const QChar c : reading)
                QTest::keyClick(keyTarget(), c.toLatin1());
        } else if (kind < 75) {
            static const QString chars = QStringLiteral("0123456789.,eE+- x\r");
            QString text;
            // Half of the pastes come from the pool. The other half are 0 to 12 random characters,
            // which may be empty and may contain a carriage return.
            if (chance(50)) {
                text = PastePool[below(int(PastePool.size()))];
            } else {
                for (int n = below(13); n > 0; --n)
                    text += chars[below(int(chars.size()))];
            }
            record(QStringLiteral("paste '%1'").arg(text));
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(keyTarget(), Qt::Key_V, Qt::ControlModifier);
        } else if (kind < 92) {
            const QList<QWidget *> widgets = clickable();
            // When nothing can be clicked, this event does nothing, but its draws have already
            // been used.
            if (widgets.isEmpty())
                return;
            QWidget *target = widgets[below(int(widgets.size()))];
            record(QStringLiteral("click ") + target->objectName());
            m_fixture->click(target);
        } else if (kind < 94) {
            // Double-clicks go only to a visible ResultBox.
            if (!form().ResultBox->isVisible())
                return;
            record(QStringLiteral("double-click ResultBox"));
            m_fixture->doubleClick(form().ResultBox);
        } else if (kind < 96) {
            record(QStringLiteral("menu N8, Escape, Enter"));
            chooseAboutAndAnswer();
        } else {
            // Menu items are chosen only while N1 is enabled. N11 is added twice, so the
            // standard-values item is drawn twice as often as any single experiment item.
            if (!form().N1->isEnabled())
                return;
            QList<QAction *> items = form().experimentActions;
            items += {form().N11, form().N11};
            QAction *item = items[below(int(items.size()))];
            record(QStringLiteral("menu ") + item->objectName());
            m_fixture->choose(item);
        }
    }

    // The About box is modal: it is answered from inside its own loop, first
    // with Escape, which must not close it, then with Enter.
    void chooseAboutAndAnswer() {
        // Both calls are queued. processEvents runs the trigger, which opens the modal box. The
        // second call then runs inside the box's own event loop.
        QMetaObject::invokeMethod(form().N8, &QAction::trigger, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            &form(),
            [] {
                QWidget *about = app::AboutBox;
                if (QApplication::activeModalWidget() != about)
                    return;
                // Keys are sent only once the box is active. If Escape and Return have not closed
                // it, done(Rejected) closes it anyway, so the run never stalls in a modal loop.
                if (QTest::qWaitFor([about] { return QApplication::activeWindow() == about; })) {
                    QTest::keyClick(about, Qt::Key_Escape);
                    if (about->isVisible())
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                }
                if (about->isVisible())
                    app::AboutBox->done(QDialog::Rejected);
            },
            Qt::QueuedConnection);
        // The About box opens and closes inside this call.
        QCoreApplication::processEvents();
        // The window is made active again as the box closes; the platform
        // delivers that activation as an event of its own.
        if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == &form(); }, 1000))
            record(QStringLiteral("the main window did not become active again"));
    }

    // The open experiment is found by matching the window title "ProgramTitle - name". This
    // returns null when no panel is open and on the standard-values screen.
    const experiments::ExperimentDefinition *openExperiment() {
        for (const experiments::ExperimentDefinition *experiment :
             experiments::registeredExperiments()) {
            if (form().windowTitle() ==
                app::ProgramTitle + QStringLiteral(" - ") + experiment->name)
                return experiment;
        }
        return nullptr;
    }

    // Empty when every invariant holds, else what broke.
    QString brokenInvariant() {
        // takeErrorReports empties the queued reports. Only the exact text "Floating point
        // overflow." is tolerated.
        const QStringList reports = testsupport::takeErrorReports();
        for (const QString &report : reports) {
            if (report != QLatin1String("Floating point overflow."))
                return QStringLiteral("unexpected error report: ") + report;
        }

        // Readings exist while a panel is open; a closed panel takes its own.
        if (const app::PanelSession *open = form().session()) {
            // While a session exists, all eight readings must be finite numbers.
            const double readings[] = {open->MassA,   open->MassB,   open->MassC,   open->MassD,
                                       open->VolumeA, open->VolumeB, open->VolumeC, open->VolumeD};
            for (double reading : readings) {
                if (!std::isfinite(reading))
                    return QStringLiteral("a reading is not finite");
            }
        }

        // An enabled N1 means no panel or screen is open. In that state, only the design controls
        // may remain as direct children of the client; children() does not search nested widgets.
        const bool idle = form().N1->isEnabled();
        const experiments::ExperimentDefinition *experiment = openExperiment();
        if (idle) {
            for (QObject *child : form().client()->children()) {
                if (child->isWidgetType() && !DesignControls.contains(child->objectName()))
                    return QStringLiteral("left over from a closed panel: ") + child->objectName();
            }
            return {};
        }

        // With a panel or screen open, the About box must be closed and focus must sit on a
        // visible, enabled widget of the main window.
        if (app::AboutBox->isVisible())
            return QStringLiteral("the About box was left open");

        QWidget *focused = QApplication::focusWidget();
        if (!focused || !focused->isVisible() || !focused->isEnabled() ||
            focused->window() != &form())
            return QStringLiteral("the focus is on no usable control of the window");

        if (!experiment)
            return {}; // the standard-values screen has no reading fields

        // The checks run in this order: the report, the Compute caption against next-sample mode,
        // the pair flags, and then each field. The first failure found is returned.
        if (QString why = brokenReport(*experiment); !why.isEmpty())
            return why;
        // Every panel starts out of next-sample mode, whichever was open before.
        if ((panel().CalcButton->text() == QStringLiteral("下一样品")) != session().NextSampleMode)
            return QStringLiteral("the compute button's caption disagrees with next-sample mode");
        // A pair flag may be set only when both of its mass flags are set.
        if (session().MassABOk && !(session().MassAOk && session().MassBOk))
            return QStringLiteral("MassABOk without both masses");
        if (session().MassCDOk && !(session().MassCOk && session().MassDOk))
            return QStringLiteral("MassCDOk without both masses");

        for (const experiments::FieldDefinition &field : experiment->fields) {
            if (QString why = brokenField(field); !why.isEmpty())
                return why;
        }
        return {};
    }

    QString brokenReport(const experiments::ExperimentDefinition &experiment) {
        // An empty box passes. An experiment with lines in the box but no entry in expectedReports
        // fails.
        const QStringList lines = form().ResultBox->lines();
        if (lines.isEmpty())
            return {};
        if (!expectedReports().contains(experiment.number))
            return QStringLiteral("no expected reports for experiment %1").arg(experiment.number);
        // A value line is four spaces, then digits, an optional fraction, and an optional E
        // followed by unsigned digits. For example, "    0.1012" matches but "    1.2E-5" does
        // not.
        static const QRegularExpression value(QStringLiteral("^    \\d+(\\.\\d+)?(E\\d+)?$"));
        // A value line stands where the expected list holds no text at all.
        for (const auto &report : expectedReports().value(experiment.number)) {
            QStringList expected;
            for (const auto &[emptyLines, caption] : report) {
                // Blank lines are empty but not null, while the value placeholder is a null
                // QString; isNull tells the two apart in the comparison loop.
                for (int i = 0; i < emptyLines; ++i)
                    expected.append(QLatin1String(""));
                expected.append(caption);
                expected.append(QString());
            }
            // Alternatives of the wrong length are skipped. For example, experiment 1 always
            // expands to nine lines.
            if (expected.size() != lines.size())
                continue;
            bool same = true;
            // The comparison stops at the first mismatched line.
            for (qsizetype i = 0; i < lines.size() && same; ++i)
                same = expected[i].isNull() ? value.match(lines[i]).hasMatch()
                                            : lines[i] == expected[i];
            if (same)
                return {};
        }
        // The lines are joined with '|' so the whole box fits on one line of the failure message.
        return QStringLiteral("the result box holds no complete report: ") +
               lines.join(QLatin1Char('|'));
    }

    // A completion flag agrees with its field: set exactly while the field
    // shows a complete reading that was accepted.
    QString brokenField(const experiments::FieldDefinition &row) {
        // The field's edit is looked up by row.number. A missing edit fails the check.
        const toolkit::Edit *edit = panel().entryEdit(row.number);
        if (!edit)
            return QStringLiteral("a field of the panel is missing");
        // row.complete and row.reading are pointers to members that pick this field's flag and
        // stored reading out of the session.
        const bool flag = session().*(row.complete);
        const QString text = edit->text();
        const bool mass = row.kind == entry::ReadingKind::Mass;

        // A field counts as complete when its text is non-empty, has 4 decimals for a mass or 2
        // for a volume, parses without numbers::Error, and is at least the threshold. For example,
        // "0.0000" has four decimals but is below 0.0001, so it is not complete.
        bool complete = !text.isEmpty() && entry::HasDecimals(text, mass ? 4 : 2);
        double value = 0;
        if (complete) {
            try {
                // The parsed value is stored as a double before it is compared exactly with the
                // session's reading.
                value = numbers::storeDouble(numbers::StrToFloat(text));
            } catch (const numbers::Error &) {
                complete = false;
            }
        }
        using namespace numbers::literals;
        const numbers::Extended threshold = mass ? 0.0001_ext : 0.01_ext;
        complete = complete && numbers::Extended(value) >= threshold;
        // A set flag requires a complete text whose value equals the stored reading.
        if (flag && !(complete && value == session().*(row.reading)))
            return QStringLiteral("%1 is complete but shows '%2'").arg(edit->objectName(), text);
        // A complete text without its flag is a failure only in an enabled edit. A disabled field
        // may show a reading while its flag is clear.
        if (!flag && complete && edit->isEnabled())
            return QStringLiteral("%1 shows '%2' but is not complete")
                .arg(edit->objectName(), text);
        return {};
    }

  private Q_SLOTS:
    // There is no init, because the fixture must be created after the engine is seeded.
    void cleanup() { m_fixture.reset(); }

    void randomUseKeepsTheWindowSound() {
        // An unparsable seed becomes 0 through toULongLong. An unparsable event count becomes 0,
        // which runs no events.
        const quint64 seed = qEnvironmentVariableIsSet("DIHENG_MONKEY_SEED")
                                 ? qEnvironmentVariable("DIHENG_MONKEY_SEED").toULongLong()
                                 : DefaultSeed;
        const int events = qEnvironmentVariableIsSet("DIHENG_MONKEY_EVENTS")
                               ? qEnvironmentVariableIntValue("DIHENG_MONKEY_EVENTS")
                               : DefaultEvents;
        m_random.seed(seed);
        m_fixture = std::make_unique<FormFixture>();

        // Each counter goes up once per event spent in its state, not once per visit to that
        // state.
        QMap<QString, int> reached;
        for (int i = 0; i < events; ++i) {
            randomEvent();
            if (const experiments::ExperimentDefinition *open = openExperiment()) {
                if (!form().ResultBox->lines().isEmpty())
                    ++reached[open->name + QStringLiteral(" report")];
                if (session().NextSampleMode &&
                    panel().CalcButton->text() == QStringLiteral("下一样品"))
                    ++reached[open->name + QStringLiteral(" next sample")];
                if (session().StandardizationDone)
                    ++reached[open->name + QStringLiteral(" standardised")];
            } else if (!form().N1->isEnabled()) {
                ++reached[QStringLiteral("standard values screen")];
            }
            // Invariants are checked after every event. The failure message gives the seed, the
            // event index, the reason and the latest 25 events, so the run can be replayed with
            // the same seed.
            if (const QString why = brokenInvariant(); !why.isEmpty()) {
                QString history;
                for (const QString &event : m_history)
                    history += QStringLiteral("\n  ") + event;
                QFAIL(qPrintable(QStringLiteral("seed %1, event %2: %3\nlast events:%4")
                                     .arg(seed)
                                     .arg(i)
                                     .arg(why, history)));
            }
        }
        // The counts are printed in key order, whether the run passes or not.
        for (auto it = reached.cbegin(); it != reached.cend(); ++it)
            qInfo("%s: %d", qPrintable(it.key()), it.value());

        // The default run must reach every panel's deeper states, or the
        // monkey has stopped testing what it claims to.
        if (seed == DefaultSeed && events >= DefaultEvents) {
            // For each experiment, a report must be reached. The next-sample state must be reached
            // only when the experiment has nextSampleFields, and the standardised state only when
            // groupFieldCount is positive.
            QVERIFY(reached.value(QStringLiteral("standard values screen")) > 0);
            for (const experiments::ExperimentDefinition *experiment :
                 experiments::registeredExperiments()) {
                const QString &name = experiment->name;
                QVERIFY2(reached.value(name + QStringLiteral(" report")) > 0, qPrintable(name));
                if (!experiment->nextSampleFields.isEmpty())
                    QVERIFY2(reached.value(name + QStringLiteral(" next sample")) > 0,
                             qPrintable(name));
                if (experiment->groupFieldCount() > 0)
                    QVERIFY2(reached.value(name + QStringLiteral(" standardised")) > 0,
                             qPrintable(name));
            }
        }
    }
};

DIHENG_TEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
