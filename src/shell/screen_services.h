#pragma once
// Services every screen calls in one line: leaving to the menu or panel, the close
// questions, the save counter, the notes screen, the control panel and the screen image.
class QWidget;
class QString;
#include <cstdint>

namespace qm {

class QepScreen;

// Closes every open file, clears the tool tip, closes the screen and shows the panel that
// ReturnMenu names, else the main menu.
void CloseFormToMenu(QWidget* screen);
// The form name of the panel ReturnMenu names ("FRMQEP" for the main menu).
const char* returnMenuForm(int returnMenu);
// Shows the panel or main menu ReturnMenu names (the main menu when that panel is missing).
void ShowReturnMenu();

// The close questions: ask "Do you wish to save your work?" when Save is enabled and the user
// closed the window, then press Save, Exit or Quit as the variant says.
void AskSaveOnClose(QepScreen* screen, bool& cancel, int reason);
void AskSaveOnCloseExit(QepScreen* screen, bool& cancel, int reason);
void AskSaveOnCloseQuit(QepScreen* screen, bool& cancel, int reason);

// The saves counted since the school's last total backup: settings "Saves", one count per
// data folder. A school without a count of its own yet reads "Saves"/"Count", the one count
// every school of the user shared before; that stays as it was for the others.
QString storedSaveCount();
// Adds one to the school's count; never blocks a save.
void CountSave();
// A backup that holds the school's files: its count starts again.
void restartSaveCount();
// The count that follows a stored one: a text that is no number counts as 0, and the count
// stays at 32767 once there.
int16_t nextSaveCount(const QString& stored);

// The logo's three actions: the notes screen (modeless), the control panel (modal, acting on
// the screen), the screen's image on the printer.
void ShowNotesScreen(QWidget* screen);
void ShowControlPanel(QWidget* screen);
void PrintFormImage(QWidget* screen);

// The tool-tip window's label: cleared by every closing screen.
void clearToolTipLabel();
void setToolTipLabelHandler(void (*handler)());

} // namespace qm
