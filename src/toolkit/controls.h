#pragma once

#include "toolkit/fonts.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTextEdit>

#include <functional>

namespace toolkit {

class Form;

// What every control of a form has beyond its Qt widget: an owner form,
// events bound at run time, a font as the layout names it, and a hint.
//
// A control is created with its owner form and stays hidden until it is given
// a parent; positions are pixels within the parent.
class Control {
  public:
    virtual ~Control() = default;
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    static Control *of(QWidget *widget);

    QWidget *widget() const { return m_self; }
    Form *owner() const;

    // Events, re-bound freely by assignment. A handler may re-bind its own
    // event while it runs.
    std::function<void()> onChange;
    std::function<void()> onExit;
    std::function<void()> onClick;
    std::function<void()> onDblClick;

    // A form as parent means its client area.
    void setParentControl(QWidget *parent);
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    void setBounds(int left, int top, int width, int height);

    // The font the control shows: its own once set, else its parent's.
    FontSpec fontSpec() const;
    void setFontSpec(const FontSpec &wanted);
    void setFontHeight(int height);
    void setFontCharset(int charset);
    void setFontColor(const QColor &color);

    // The hint shows as a tooltip only while the hint display is on and the
    // text is not empty. A lone carriage return in the text breaks the line.
    // Both are readable as the properties "hint" and "showHint".
    QString hint() const { return m_hint; }
    void setHint(const QString &text);
    bool showHint() const { return m_showHint; }
    void setShowHint(bool on);

    // A program focus move (see Form::focusControl). Each control class
    // routes its own setFocus() here, so that no move skips the leave rules.
    void setFocus();

  protected:
    Control(QWidget *self, Form *owner);

    // Called after the font changed, for controls whose size follows it.
    virtual void fontApplied() {}
    // Called after the control was shown or hidden. A hidden control that
    // Qt left holding the focus, for want of another, hands it on.
    void visibilityApplied();
    bool handleToolTip(QEvent *event);

  private:
    QWidget *m_self;
    QPointer<Form> m_owner;
    FontSpec m_font;
    bool m_ownFont = false;
    QString m_hint;
    bool m_showHint = false;
};

class GroupBox : public QGroupBox, public Control {
    Q_OBJECT
  public:
    explicit GroupBox(Form *owner);
    void setFocus() { Control::setFocus(); }
    void setCaption(const QString &caption) { setTitle(caption); }

    void setVisible(bool visible) override;

  protected:
    bool event(QEvent *event) override;
};

// A label sizes itself to its caption and font. A lone carriage return in
// the caption breaks the line it shows; caption() gives the text as set.
class Label : public QLabel, public Control {
    Q_OBJECT
  public:
    explicit Label(Form *owner);
    void setFocus() { Control::setFocus(); }
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

  protected:
    bool event(QEvent *event) override;

  private:
    QString m_caption;
};

// A single-line edit. Its change event runs for every change of the text,
// typed, pasted or set by the program; setting the font refits its height.
class Edit : public QLineEdit, public Control {
    Q_OBJECT
  public:
    explicit Edit(Form *owner);
    void setFocus() { Control::setFocus(); }
    // Sets the text; the change event has run when this returns.
    void setText(const QString &text);

    void setVisible(bool visible) override;

  protected:
    bool event(QEvent *event) override;
    void fontApplied() override;
};

// A push button, pressed by a click, by Space and by Enter while focused.
class Button : public QPushButton, public Control {
    Q_OBJECT
  public:
    explicit Button(Form *owner);
    void setFocus() { Control::setFocus(); }
    // A caption spaced out for its looks ("计 算") is one word to a screen
    // reader: the accessible name drops the blanks.
    void setCaption(const QString &caption);
    // Presses the button from the program; the click event has run on return.
    void click();

    void setVisible(bool visible) override;

  protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// A read-only multi-line box whose content is a list of lines.
class Memo : public QTextEdit, public Control {
    Q_OBJECT
  public:
    explicit Memo(Form *owner);
    void setFocus() { Control::setFocus(); }

    QStringList lines() const { return m_lines; }
    void appendLine(const QString &line);
    // Appends several lines at once: the box lays out its text once, not once
    // a line.
    void appendLines(const QStringList &lines);
    void clearLines();
    // The distance from one line to the next, in pixels; 0 leaves it to the
    // face.
    void setLineHeight(int pixels);

    void setVisible(bool visible) override;

  protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    void render();
    QStringList m_lines;
    bool m_fontPending = false;
    int m_lineHeight = 0;
};

// A picture, drawn at the top left corner or stretched to the control; a
// graphic to a screen reader.
class Image : public QWidget, public Control {
    Q_OBJECT
  public:
    explicit Image(Form *owner);
    void setFocus() { Control::setFocus(); }
    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    QImage m_picture;
    bool m_stretch = false;
};

} // namespace toolkit
