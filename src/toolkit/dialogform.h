#pragma once

#include "toolkit/fonts.h"

#include <QAbstractButton>
#include <QDialog>

namespace toolkit {

// A form shown as a modal dialog: a fixed client area in a dialog frame that
// keeps only its close box, centred on the screen each time it is shown.
// Its buttons close it with their modal results; it has no cancel button, so
// Escape leaves it open.
class DialogForm : public QDialog {
    Q_OBJECT
  public:
    explicit DialogForm(QWidget *parent = nullptr);

    void setCaption(const QString &caption) { setWindowTitle(caption); }
    void setClientSize(int width, int height);

    FontSpec fontSpec() const { return m_font; }
    void setFontSpec(const FontSpec &wanted);

    // A click on button closes the dialog with result.
    void setModalResult(QAbstractButton *button, int result);

    // Shows the dialog and returns its result once it is closed. Meanwhile
    // no other window takes input, and errors of handlers that run inside
    // are reported at the dialog's loop. The window that was active before
    // is active again afterwards, with the focus where it was (see
    // Form::returnFocus).
    int showModal();

    // Closes the dialog with result by hiding it: its window stays made for
    // the next showing instead of being destroyed and made anew each time.
    void done(int result) override;

  protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void forgetFocusWindowLink();

    FontSpec m_font;
};

} // namespace toolkit
