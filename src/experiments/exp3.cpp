#include "app/tform1.h"

namespace app {

void TForm1::N4Click() {}
void TForm1::Exp3CalcClick() {}
void TForm1::Exp3NextStudentClick() {}
void TForm1::Exp3CloseClick() {}

} // namespace app
