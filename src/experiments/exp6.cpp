#include "app/tform1.h"

namespace app {

void TForm1::N7Click() {}
void TForm1::Exp6CalcClick() {}
void TForm1::Exp6NextStudentClick() {}
void TForm1::Exp6CloseClick() {}

} // namespace app
