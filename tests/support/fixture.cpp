/*
 * Drives the main window in tests as a user would, and collects every message box the program
 * shows instead of showing it. runSuite installs a sink that appends each shown message to one
 * static list; takeMessages empties that list, and the two text filters each read from a full
 * take, so any take drains messages of every kind. FormFixture builds a fresh form and About box
 * and clears the list. Its helpers find controls through the open panel session or the
 * standard-values screen and send synthetic keys and clicks to them. On destruction it clears the
 * list again and checks that no modal window is left open.
 */
#include "fixture.h"

#include "experiments/registry.h"
#include "numbers/numeric.h"
#include "toolkit/application.h"

#include <QApplication>
#include <QLocale>

namespace testsupport {

namespace {

// A function-local static, so the list already exists when the sink lambda set up in runSuite
// first appends to it.
QList<toolkit::ShownMessage> &captured() {
    static QList<toolkit::ShownMessage> s_messages;
    return s_messages;
}

QStringList textsOf(toolkit::ShownMessage::Kind kind) {
    QStringList texts;
    // Takes every captured message, so asking for one kind also discards any pending messages of
    // the other kind.
    const QList<toolkit::ShownMessage> messages = takeMessages();
    for (const toolkit::ShownMessage &message : messages) {
        if (message.kind == kind)
            texts.append(message.text);
    }
    return texts;
}

// The handler that was installed before filterPlatformNoise, which every message it does not drop
// goes on to; null until filterPlatformWarnings first runs.
QtMessageHandler s_defaultHandler = nullptr;

void filterPlatformNoise(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    // Only warnings that start with this prefix are dropped; any other type or text passes on
    // unchanged.
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support ")))
        return;
    s_defaultHandler(type, context, text);
}

} // namespace

QList<toolkit::ShownMessage> takeMessages() {
    // std::exchange moves the list out and leaves it empty, so a second take straight after
    // returns nothing.
    return std::exchange(captured(), {});
}

QStringList takeMessageTexts() {
    return textsOf(toolkit::ShownMessage::Kind::Message);
}

QStringList takeErrorReports() {
    return textsOf(toolkit::ShownMessage::Kind::ErrorReport);
}

// Row tags are built from the experiment numbers, so each registered experiment gets one row, in
// registry order.
void addEveryExperimentRow() {
    QTest::addColumn<const experiments::ExperimentDefinition *>("experiment");
    for (const experiments::ExperimentDefinition *experiment : experiments::registeredExperiments())
        QTest::newRow(qPrintable(QStringLiteral("experiment %1").arg(experiment->number)))
            << experiment;
}

// Without the guard, a second call would store filterPlatformNoise as its own default handler, and
// every message that passes the filter would call the filter again without end.
void filterPlatformWarnings() {
    // Installed inside the test run, on top of Qt Test's own handler.
    if (!s_defaultHandler)
        s_defaultHandler = qInstallMessageHandler(filterPlatformNoise);
}

// The About box is published through app::AboutBox before the form is shown. The capture is
// cleared afterwards, so anything shown while the window is built is dropped. A window that never
// becomes active only draws a warning, not a failure.
FormFixture::FormFixture() {
    filterPlatformWarnings();
    m_form = std::make_unique<app::TForm1>();
    m_aboutBox = std::make_unique<app::TAboutBox>();
    app::AboutBox = m_aboutBox.get();
    captured().clear();
    m_form->show();
    QApplication::setActiveWindow(m_form.get());
    if (!QTest::qWaitForWindowActive(m_form.get()))
        qWarning("the main window did not become active");
}

FormFixture::~FormFixture() {
    // The capture is cleared after both windows are gone, so messages shown during teardown do not
    // reach the next test.
    m_aboutBox.reset();
    m_form.reset();
    captured().clear();
    // Every box a test opens is answered: nothing modal is left behind.
    QVERIFY(!QApplication::activeModalWidget());
}

void FormFixture::type(const QString &keys) {
    // The focus is looked up again for each character, so when a handler moves the focus partway
    // through, the rest of the text goes to the new control.
    for (const QChar c : keys) {
        QWidget *target = QApplication::focusWidget();
        if (!target) {
            QTest::qFail("no control has the focus to type into", __FILE__, __LINE__);
            return;
        }
        QTest::keyClick(target, c.toLatin1());
    }
}

void FormFixture::typeReadings(const QStringList &texts) {
    for (const QString &text : texts)
        type(text);
}

void FormFixture::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget *target = QApplication::focusWidget();
    // With nothing focused, the key goes to the form itself.
    QTest::keyClick(target ? target : m_form.get(), key, modifiers);
}

void FormFixture::click(QWidget *widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

void FormFixture::doubleClick(QWidget *widget) {
    // A scroll area receives its mouse input through its viewport, so the double click is sent
    // there.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        widget = area->viewport();
    QTest::mouseDClick(widget, Qt::LeftButton);
}

void FormFixture::choose(QAction *item) {
    // Delivered through the event loop, as a menu choice is, so that an
    // error in its handler reaches the general error report.
    QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
    // Delivers the queued trigger before returning, so the action's handlers have run by the time
    // choose returns.
    QCoreApplication::processEvents();
}

app::PanelSession &FormFixture::session() const {
    app::PanelSession *session = m_form->session();
    // qFatal ends the whole run, not just the current test.
    if (!session)
        qFatal("no experiment panel is open");
    return *session;
}

const app::PanelControls &FormFixture::panel() const {
    // A static with every slot null, so a reference can still be returned when neither screen is
    // open. An open panel session takes precedence over the standards screen.
    static const app::PanelControls none;
    if (const app::PanelSession *session = m_form->session())
        return session->panel;
    if (const app::PanelControls *screen = m_form->standardsScreen())
        return *screen;
    return none;
}

// Runs the checks in a fixed order and returns a description of the first one that fails.
QString FormFixture::notIdle() const {
    const app::TForm1 &form = *m_form;
    if (form.windowTitle() != app::ProgramTitle)
        return QStringLiteral("caption ") + form.windowTitle();
    if (!form.N1->isEnabled())
        return QStringLiteral("the experiments menu is disabled");
    if (!form.background->isVisible())
        return QStringLiteral("the title label is hidden");
    const QWidget *hidden[] = {form.ResultBox, form.Button2, form.Button3, form.Image1,
                               form.Image2};
    for (const QWidget *control : hidden) {
        if (control->isVisible())
            return control->objectName() + QStringLiteral(" is shown");
    }
    if (form.ResultBox->showHint())
        return QStringLiteral("the result box's hint display is on");
    const QStringList design = {"Button3",    "Button2", "ResultBox",
                                "background", "Image1",  "Image2"};
    // Any widget child of the client area whose name is not one of the design's names counts as
    // left over from a panel.
    for (const QObject *child : form.client()->children()) {
        if (child->isWidgetType() && !design.contains(child->objectName()))
            return QStringLiteral("left over: ") + child->objectName();
    }
    if (form.standards().Standard1Set || form.standards().Standard2Set)
        return QStringLiteral("a standard value is still in force");
    return {};
}

void FormFixture::enterStandards(const QString &first, const QString &second) {
    choose(m_form->N11);
    // QPointer slots read as null rather than dangling if a control is destroyed while the screen
    // is being filled.
    const QPointer<toolkit::Edit> edits[] = {panel().EntryEdit1, panel().EntryEdit2};
    const QString values[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        // An empty value leaves that edit as the screen opened it.
        if (values[i].isEmpty())
            continue;
        click(edits[i]);
        type(values[i]);
    }
    click(m_form->Button3);
    QVERIFY(takeMessageTexts().isEmpty());
    // The screen's first edit being gone is taken as proof that Button3 closed the standards
    // screen.
    QVERIFY(!panel().EntryEdit1);
}

void FormFixture::openExperiment(int experiment) {
    const auto &registered = experiments::registeredExperiments();
    for (qsizetype i = 0; i < registered.size(); ++i) {
        if (registered.at(i)->number == experiment) {
            // Relies on experimentActions being in the same order as the registry: index i of one
            // is the action for index i of the other.
            choose(m_form->experimentActions.at(i));
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("experiment %1 is not registered").arg(experiment)));
}

void FormFixture::fill(int experiment, const QStringList &texts) {
    const experiments::ExperimentDefinition *definition = experiments::findExperiment(experiment);
    QVERIFY2(definition, "the experiment is registered");
    const QList<experiments::FieldDefinition> &fields = definition->fields;
    // Stops at the shorter of the two lists, so extra texts are ignored and missing ones leave
    // their fields untouched.
    for (int i = 0; i < texts.size() && i < fields.size(); ++i) {
        if (texts[i].isEmpty())
            continue;
        click(panel().entryEdit(fields[i].number));
        type(texts[i]);
    }
}

void FormFixture::compute() {
    click(panel().CalcButton);
}

QStringList FormFixture::report() const {
    return m_form->ResultBox->lines();
}

QWidget *FormFixture::focused() const {
    return QApplication::focusWidget();
}

QString FormFixture::focusName() const {
    const QWidget *widget = focused();
    return widget ? widget->objectName() : QString();
}

QList<toolkit::Edit *> FormFixture::fields(int experiment) const {
    QList<toolkit::Edit *> edits;
    const experiments::ExperimentDefinition *definition = experiments::findExperiment(experiment);
    if (!definition) {
        QTest::qFail("the experiment is registered", __FILE__, __LINE__);
        return edits;
    }
    for (const experiments::FieldDefinition &field : definition->fields)
        edits.append(panel().entryEdit(field.number));
    return edits;
}

QStringList FormFixture::fieldTexts(int experiment) const {
    QStringList texts;
    const QList<toolkit::Edit *> edits = fields(experiment);
    for (const toolkit::Edit *edit : edits)
        texts.append(edit ? edit->text() : QString());
    return texts;
}

QStringList withReadings(int experiment, QStringList readings,
                         std::initializer_list<std::pair<int, const char *>> changes) {
    const experiments::ExperimentDefinition *definition = experiments::findExperiment(experiment);
    if (!definition) {
        QTest::qFail("the experiment is registered", __FILE__, __LINE__);
        return readings;
    }
    for (const auto &[number, reading] : changes) {
        qsizetype position = 0;
        // Finds the field's position by its number. For example, with fields numbered 3, 5 and 7,
        // the change {5, "2.0"} replaces readings[1]. A number that is not found leaves position
        // at the field count, which fails the check below when there is one reading per field.
        while (position < definition->fields.size() &&
               definition->fields.at(position).number != number)
            ++position;
        if (position >= readings.size()) {
            QTest::qFail("the experiment has a field with this number among the readings", __FILE__,
                         __LINE__);
            return readings;
        }
        readings[position] = QString::fromLatin1(reading);
    }
    return readings;
}

int runSuite(QObject &suite, int argc, char **argv) {
    // Offscreen is used only when the variable is unset or empty, so the caller's choice of
    // platform wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    toolkit::Application application(argc, argv);
    toolkit::setApplicationTitle(app::ProgramTitle);
    // The locale and the '.' separator are fixed before any test runs, so formatted results do not
    // depend on the machine.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    numbers::setDecimalSeparator(QLatin1Char('.'));
    toolkit::setMessageSink(
        [](const toolkit::ShownMessage &message) { captured().append(message); });
    return QTest::qExec(&suite, argc, argv);
}

} // namespace testsupport
