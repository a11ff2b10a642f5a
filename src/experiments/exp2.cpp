#include "app/tform1.h"

namespace app {

void TForm1::N3Click() {}
void TForm1::Exp2CalcClick() {}
void TForm1::Exp2NextStudentClick() {}
void TForm1::Exp2CloseClick() {}

} // namespace app
