#pragma once

#include "toolkit/fonts.h"

#include <QMainWindow>
#include <QPointer>

namespace toolkit {

// A main window with a fixed client area, and the focus moves its controls'
// leave rules rely on.
//
// The form keeps its own record of which control has the focus. It follows
// Qt's focus within the window, but focus that goes to a message box or
// another window and comes back is no leave, and a control that is
// destroyed, hidden or disabled hands its focus on without a leave rule.
// The menu bar never owns the focus: while the menu is used from the
// keyboard Qt lends it the focus, and the control that had it keeps it in
// this record, leave rule and all.
class Form : public QMainWindow {
    Q_OBJECT
  public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    static Form *of(QWidget *widget);

    // The area below the menu that holds the controls.
    QWidget *client() const { return m_client; }
    void setClientSize(int width, int height);
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    FontSpec fontSpec() const { return m_font; }
    void setFontSpec(const FontSpec &wanted);

    // Moves the focus to target. Before it returns, the leave rule of the
    // control losing the focus runs; if that rule moves the focus itself,
    // this move is abandoned and target is not entered.
    void focusControl(QWidget *target);
    QWidget *focusedControl() const { return m_focused; }

    // For a move the user makes: runs the leave rule of the focused control
    // and tells whether the focus may go.
    bool allowUserLeave();

    // After a modal window closed: the focus goes back to had, without a
    // leave rule, or to the first field when had can take it no more.
    void returnFocus(QWidget *had);
    // A control that lost the focus by being hidden, where Qt found no other
    // control to take it: the first field takes it, or the window rests it.
    void handFocusOn(QWidget *gone);
    // The focus rests on the window itself, on no control: keys reach the
    // window, F10 and Alt its menu, and a screen reader hears where it is.
    // No leave rule runs.
    void restFocus();

    // Starts menu navigation from the keyboard, or ends it, as Alt does:
    // the first menu highlighted, no menu opened, the focused control kept.
    void switchMenuNavigation();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    // The first visible, enabled edit in tab order: the panel's first field.
    QWidget *firstField() const;
    bool canTakeFocus(const QWidget *control) const;
    // Gives the focus without a leave rule, drawn as keyboard focus is.
    void giveFocus(QWidget *target);
    // A leave rule that refuses moves the focus back itself.
    void runLeaveRule(QWidget *leaving);
    void followQtFocus(QWidget *now);

    QWidget *m_client = nullptr;
    FontSpec m_font;
    QPointer<QWidget> m_focused;
    // The control whose leave rule is running: moving away from it again
    // inside that rule runs no second leave rule.
    QPointer<QWidget> m_leaving;
    quint64 m_moveSerial = 0;
    bool m_centred = false;
};

} // namespace toolkit
