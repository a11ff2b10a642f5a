#include "app/tform1.h"

namespace app {

void TForm1::N6Click() {}
void TForm1::Exp5CalcClick() {}
void TForm1::Exp5NextStudentClick() {}
void TForm1::Exp5CloseClick() {}
void TForm1::Exp5NextGroupClick() {}
void TForm1::Exp5FinishClick() {}

} // namespace app
