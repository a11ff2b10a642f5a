#pragma once

#include "toolkit/bevels.h"
#include "toolkit/controls.h"
#include "toolkit/dialogform.h"
#include "toolkit/jpegimage.h"

#include <QPointer>

namespace app {

// The About box: the program's title with its version, a picture and four
// lines about the program, closed by its OK button.
class TAboutBox : public toolkit::DialogForm {
    Q_OBJECT
  public:
    explicit TAboutBox(QWidget *parent = nullptr);

    toolkit::Panel *Panel1;
    toolkit::JpegImage *ProgramIcon;
    toolkit::Label *Label1;
    toolkit::Label *Label2;
    toolkit::Label *Label4;
    toolkit::Label *Label3;
    toolkit::Label *Label5;
    toolkit::Bevel *Bevel1;
    toolkit::Button *OKButton;
};

// The one About box. It is made the first time it is asked for, not at
// start, and then kept, hidden between showings.
extern QPointer<TAboutBox> AboutBox;

// AboutBox, made now if there is none yet; it lives as long as keeper.
TAboutBox *theAboutBox(QObject *keeper);

} // namespace app
