#pragma once

#include <QIcon>

namespace app {

// The program's icon in every size it is drawn in, built into the program so
// that a window has it without an installed icon theme.
QIcon programIcon();

// Gives the application object what shows which program it is: the title on
// every message box, the icon of every window and box (decoded when first
// asked for), and the desktop entry a window belongs to. Called once, right
// after the application object exists.
void identifyProgram();

// Makes Qt's own texts (the buttons of a message box, a field's context menu)
// Chinese, the program's language, whatever the system's locale: Qt's
// translation from folder, by default where Qt keeps its translations. Where
// it is missing they stay as Qt has them, without a word. Tells whether the
// translation was installed.
bool loadQtTranslation(const QString &folder = {});

} // namespace app
