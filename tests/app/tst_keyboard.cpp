// The keyboard conventions of the desktop: the menu never owns the focus,
// modal windows hand it back, F10 and Alt open the menu bar, and the focus
// shows wherever it lands.

#include "fixture.h"

#include <QApplication>
#include <QMenuBar>

using testsupport::FormFixture;
using testsupport::takeMessageTexts;

class TestKeyboard : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> m_fixture;

    app::TForm1 &form() { return m_fixture->form(); }
    const app::PanelControls &panel() { return m_fixture->panel(); }
    QString focusName() const {
        return m_fixture->focused() ? m_fixture->focused()->objectName() : QString();
    }
    // A key pressed where the keyboard sends it: the focused widget, else the window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        m_fixture->pressKey(key, modifiers);
    }
    QRect menuItemRect(QAction *item) { return form().menuBar()->actionGeometry(item); }

    // Uses the menu bar as the row names it and leaves the menu in the state
    // the row wants (navigation going on or ended).
    void useMenu(const QString &how) {
        if (how.startsWith(QLatin1String("alt")))
            press(Qt::Key_Alt);
        else if (how.startsWith(QLatin1String("f10")))
            press(Qt::Key_F10);
        else
            QTest::mouseClick(form().menuBar(), Qt::LeftButton, {},
                              menuItemRect(form().N1).center());
        if (how.endsWith(QLatin1String("escape"))) {
            for (int i = 0;
                 i < 3 && (form().menuBar()->activeAction() || QApplication::activePopupWidget());
                 ++i)
                press(Qt::Key_Escape);
            QVERIFY(!QApplication::activePopupWidget());
        }
    }

    // Runs `inside` within the About box's loop once it is shown and active,
    // then checks that it was closed.
    void whileAboutIsOpen(const std::function<void()> &inside, bool &ran) {
        QMetaObject::invokeMethod(
            &form(),
            [this, inside, &ran] {
                if (!QTest::qWaitFor([] { return QApplication::activeWindow() == app::AboutBox; }))
                    return;
                ran = true;
                inside();
                if (app::AboutBox->isVisible())
                    app::AboutBox->done(QDialog::Rejected);
            },
            Qt::QueuedConnection);
    }

    // The control as it is drawn now.
    static QImage look(QWidget *control) { return control->grab().toImage(); }

  private Q_SLOTS:
    void init() { m_fixture = std::make_unique<FormFixture>(); }
    void cleanup() {
        m_fixture.reset();
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!QApplication::activePopupWidget());
        takeMessageTexts();
    }

    void menuLeavesTheFieldAndItsLeaveRule_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("alt") << "alt";
        QTest::newRow("alt then escape") << "alt escape";
        QTest::newRow("f10") << "f10";
        QTest::newRow("f10 then escape") << "f10 escape";
        QTest::newRow("click on the menu then escape") << "click escape";
    }

    // The field with an incomplete reading keeps the focus through the menu
    // and still refuses to let it go afterwards.
    void menuLeavesTheFieldAndItsLeaveRule() {
        QFETCH(QString, how);
        m_fixture->choose(form().experimentActions[0]);
        m_fixture->type(QStringLiteral("1.2"));

        useMenu(how);
        QVERIFY(takeMessageTexts().isEmpty());
        QCOMPARE(form().focusedControl(), panel().EntryEdit1.data());
        if (how.endsWith(QLatin1String("escape")))
            QCOMPARE(focusName(), QStringLiteral("EntryEdit1"));

        m_fixture->click(panel().EntryEdit3);
        QCOMPARE(takeMessageTexts(), QStringList{QStringLiteral("小数点后应有四位数字！")});
        QCOMPARE(focusName(), QStringLiteral("EntryEdit1"));
        QCOMPARE(panel().EntryEdit1->text(), QStringLiteral("1.2"));
        QVERIFY(!form().menuBar()->activeAction());
    }

    // After the menu, typing goes on in the field that had the focus.
    void typingGoesOnAfterTheMenu() {
        m_fixture->choose(form().experimentActions[0]);
        m_fixture->type(QStringLiteral("1.2"));
        press(Qt::Key_Alt);
        press(Qt::Key_Alt);
        QVERIFY(!form().menuBar()->activeAction());
        m_fixture->type(QStringLiteral("345"));
        QCOMPARE(panel().EntryEdit1->text(), QStringLiteral("1.2345"));
        QCOMPARE(focusName(), QStringLiteral("EntryEdit2"));
    }

    void menuKeysHighlightTheFirstMenu_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("alt") << int(Qt::Key_Alt);
        QTest::newRow("f10") << int(Qt::Key_F10);
    }

    void menuKeysHighlightTheFirstMenu() {
        QFETCH(int, key);
        press(Qt::Key(key));
        QCOMPARE(form().menuBar()->activeAction(), form().N1);
        QVERIFY(!QApplication::activePopupWidget());

        // From there the keyboard walks the menu as usual.
        press(Qt::Key_Down);
        QCOMPARE(QApplication::activePopupWidget(), form().ExperimentsMenu);
        press(Qt::Key_Escape);
        press(Qt::Key_Escape);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(!form().menuBar()->activeAction());

        // The same key again ends the navigation.
        press(Qt::Key(key));
        QCOMPARE(form().menuBar()->activeAction(), form().N1);
        press(Qt::Key(key));
        QVERIFY(!form().menuBar()->activeAction());
    }

    // "关 于" from the keyboard, closed with Enter: the next digits land in
    // the field that had the focus.
    void aboutFromTheKeyboardHandsTheFocusBack() {
        m_fixture->choose(form().experimentActions[0]);
        m_fixture->type(QStringLiteral("16.5432"));
        m_fixture->type(QStringLiteral("15"));
        QCOMPARE(focusName(), QStringLiteral("EntryEdit2"));

        bool ran = false;
        whileAboutIsOpen([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, ran);
        press(Qt::Key_Alt);
        press(Qt::Key_Right);
        QCOMPARE(form().menuBar()->activeAction(), form().N8);
        press(Qt::Key_Return);
        QVERIFY(ran);
        QVERIFY(!app::AboutBox->isVisible());

        QTRY_COMPARE(focusName(), QStringLiteral("EntryEdit2"));
        QVERIFY(!form().menuBar()->activeAction());
        m_fixture->type(QStringLiteral(".2154"));
        QCOMPARE(panel().EntryEdit2->text(), QStringLiteral("15.2154"));
        QCOMPARE(focusName(), QStringLiteral("EntryEdit3"));
        QVERIFY(takeMessageTexts().isEmpty());
    }

    // A click on "关 闭" of the standard-values screen hides the button it
    // was pressed on; the focus does not stay there for Space or Enter.
    void closedScreenLeavesNoFocusOnItsButton_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("enter") << int(Qt::Key_Return);
    }

    void closedScreenLeavesNoFocusOnItsButton() {
        QFETCH(int, key);
        m_fixture->choose(form().N11);
        m_fixture->type(QStringLiteral("0.1852"));
        m_fixture->click(form().Button3);
        QVERIFY(form().Button3->isHidden());
        QWidget *focused = m_fixture->focused();
        QVERIFY2(!focused || (focused->isVisible() && focused->isEnabled()),
                 qPrintable(focusName()));
        QVERIFY(!form().focusedControl() || form().focusedControl()->isVisible());

        bool closedAgain = false;
        form().Button3->onClick = [&closedAgain] { closedAgain = true; };
        press(Qt::Key(key));
        QVERIFY(!closedAgain);
        QVERIFY(form().standards().Standard1Set);
        QCOMPARE(form().standards().Standard1, 0.1852);
    }

    // Whatever closes, the focus ends on the window itself, never on a
    // destroyed or hidden control: the next key reaches the window, and F10
    // or Alt its menu.
    void focusRestsOnTheWindowAfterClosing_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("panel, click") << "panel" << false;
        QTest::newRow("panel, Enter") << "panel" << true;
        QTest::newRow("panel with a report, click") << "report" << false;
        QTest::newRow("standard values, click") << "standards" << false;
        QTest::newRow("standard values, Enter") << "standards" << true;
    }

    void focusRestsOnTheWindowAfterClosing() {
        QFETCH(QString, what);
        QFETCH(bool, byKeyboard);
        if (what == QLatin1String("standards")) {
            m_fixture->choose(form().N11);
            m_fixture->type(QStringLiteral("0.1852"));
        } else {
            m_fixture->choose(form().experimentActions[0]);
            if (what == QLatin1String("report")) {
                for (const char *reading : {"16.5432", "15.2154", "24.85", "25.10"})
                    m_fixture->type(QString::fromLatin1(reading));
                m_fixture->click(panel().CalcButton);
            }
        }
        QList<QPointer<QWidget>> seen;
        const QMetaObject::Connection watch =
            connect(qApp, &QApplication::focusChanged, this,
                    [&seen](QWidget *, QWidget *now) { seen.append(now); });
        if (byKeyboard) {
            press(Qt::Key_Tab);
            while (m_fixture->focused() != form().Button3 && seen.size() < 20)
                press(Qt::Key_Tab);
            QCOMPARE(focusName(), QStringLiteral("Button3"));
            seen.clear();
            press(Qt::Key_Return);
        } else {
            m_fixture->click(form().Button3);
        }
        disconnect(watch);
        QVERIFY(form().N1->isEnabled());
        QCOMPARE(m_fixture->focused(), form().client());
        QVERIFY(form().client()->isVisible());
        // On the way it passed through no control that was about to go.
        for (const QPointer<QWidget> &w : seen)
            QVERIFY2(!w || w == form().client() || w == form().Button3,
                     qPrintable(w->objectName()));

        press(Qt::Key_F10);
        QCOMPARE(form().menuBar()->activeAction(), form().N1);
        press(Qt::Key_F10);
        QVERIFY(!form().menuBar()->activeAction());
    }

    // After the next student the first field has the focus, given once the
    // fields are empty.
    void nextStudentFocusesTheFirstFieldLast() {
        m_fixture->choose(form().experimentActions[0]);
        for (const char *reading : {"16.5432", "15.2154", "24.85", "25.10"})
            m_fixture->type(QString::fromLatin1(reading));
        m_fixture->click(panel().CalcButton);
        QString textsWhenFocused;
        const QMetaObject::Connection watch =
            connect(qApp, &QApplication::focusChanged, this, [&](QWidget *, QWidget *now) {
                if (now == panel().EntryEdit1)
                    for (toolkit::Edit *edit :
                         {panel().EntryEdit1.data(), panel().EntryEdit2.data(),
                          panel().EntryEdit3.data(), panel().EntryEdit4.data()})
                        if (edit)
                            textsWhenFocused += edit->text();
            });
        m_fixture->click(form().Button2);
        disconnect(watch);
        QCOMPARE(focusName(), QStringLiteral("EntryEdit1"));
        QCOMPARE(textsWhenFocused, QString());
    }

    // The last reading sends the focus to "计 算" by itself: the button is
    // drawn as focused, as it is after Tab.
    void focusShowsWhereItArrivedByItself() {
        m_fixture->choose(form().experimentActions[0]);
        const QImage unfocused = look(panel().CalcButton);
        for (const char *reading : {"16.5432", "15.2154", "24.85", "25.10"})
            m_fixture->type(QString::fromLatin1(reading));
        QCOMPARE(focusName(), QStringLiteral("CalcButton"));
        const QImage arrived = look(panel().CalcButton);
        QVERIFY(arrived != unfocused);

        // The same indicator as after Tab.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("CalcButton"));
        QCOMPARE(look(panel().CalcButton), arrived);
    }

    void resultBoxShowsTheFocus() {
        m_fixture->choose(form().experimentActions[0]);
        const QImage unfocused = look(form().ResultBox);
        form().ResultBox->setFocus();
        QCOMPARE(focusName(), QStringLiteral("ResultBox"));
        QVERIFY(look(form().ResultBox) != unfocused);
    }

    // The indicator stays after a click, which Qt would take for a reason to hide it.
    void focusShowsAfterAClickElsewhere() {
        m_fixture->choose(form().experimentActions[0]);
        m_fixture->click(panel().EntryEdit1);
        for (const char *reading : {"16.5432", "15.2154", "24.85"})
            m_fixture->type(QString::fromLatin1(reading));
        const QImage unfocused = look(panel().CalcButton);
        m_fixture->type(QStringLiteral("25.10"));
        QCOMPARE(focusName(), QStringLiteral("CalcButton"));
        QVERIFY(look(panel().CalcButton) != unfocused);
    }
};

DIHENG_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
