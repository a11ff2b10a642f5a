/*
 * Gives four TForm1 handlers empty bodies, so each call does nothing.
 */
#include "app/tform1.h"

namespace app {

void TForm1::N11Click() {}
void TForm1::Standard1Change() {}
void TForm1::Standard2Change() {}
void TForm1::StandardsCloseClick() {}

} // namespace app
