#include "app/tform1.h"

namespace app {

void TForm1::N5Click() {}
void TForm1::Exp4CalcClick() {}
void TForm1::Exp4NextStudentClick() {}
void TForm1::Exp4CloseClick() {}

} // namespace app
