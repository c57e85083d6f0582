#pragma once
// How the program ends: only by Terminate, the close of the main menu or the launcher, or a
// start that failed. Closing the last window on view never ends it; the menu comes back instead.
// Any other end leaves one line on the error output saying why.
#include <QString>

namespace qm {

// Ends the event loop on purpose, with this exit status; afterEvents: once the events already
// queued have run (from inside a close event, say).
void quitProgram(int status = 0, bool afterEvents = false);
// True once quitProgram has been called.
bool programEnding();

// Turns off Qt's end at the last window closed and watches for a window closed with nothing
// left on view; writes a line for an end nobody asked for (a signal, an uncaught exception, a
// quit from elsewhere). Called once, by main.
void installEndGuard();
// The watch alone (tests install it without the signal handlers).
void installWindowWatch();
// How often the watch had to bring a window back: a screen that closed without leaving
// through the menu's way back.
int windowWatchRescues();

} // namespace qm
