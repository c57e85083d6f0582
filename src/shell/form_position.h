#pragma once
// Window placement: each screen's position is kept per option code in the settings store
// ("QFOriPos" its own position at load, "QFUsrPos" the user's), as 20 digits of twips
// (left, top, width, height, five digits each) or "Maximized".
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QWidget;

namespace qm {

constexpr int kTwipsPerPixel = 15;

// Four numbers of twips, each zero-filled to five digits (20 digits in all). A number too large
// for five digits (a wide desktop) widens all four to the same width, so the value still
// splits into four equal parts.
QString positionValue(const QRect& twips);
// Reads a stored value (minus signs removed): four equal runs of digits, 20 or more in all;
// nothing for any other value.
std::optional<QRect> parsePositionValue(const QString& value);
// Keeps a rectangle in pixels on the screens present, so a stored position from a wider
// desktop cannot put a window out of reach.
QRect clampToScreens(const QRect& pixels);
// The same for a window whose frame (title bar and borders) adds these margins: the rectangle
// (the frame's top-left corner and the window's own size) is placed so the frame, title bar
// included, is wholly on the screens.
QRect clampToScreens(const QRect& pixels, const QMargins& frame);
// The frame the window manager gives a window: its own once it has one, else the largest it has
// given the program's windows, side by side (a window not yet shown has none to ask); none
// where no window was ever framed.
QMargins windowFrameMargins(const QWidget* window);
// Where the window's frame stands, or will once the window manager frames it.
QPoint framePosition(const QWidget* window);
// The window with its frame, where it stands or will once framed.
QRect outerFrame(const QWidget* window);
// The largest size the window can take with its frame whole in the work area of its screen
// (the screen less a task bar). Before any window is framed, a title bar and a border are
// allowed for.
QSize roomOnScreen(const QWidget* window);

// True when the code takes part in placement (it does not sort before "A").
bool codeKeepsPosition(const QString& optionCode);
// The key a screen's position is kept under: its own key when it has one, else OptionCode.
QString positionKeyFor(const QWidget* screen);
// The placement choice "Controls"/"Where": 0, 1, or 2 for any other value.
int placementChoice();

// Under a window manager, which frames a window only once it shows: the window's place is
// kept as its frame's, and once the window manager reports the frame, a window whose frame
// stands off the screens is moved so it stands whole (for a moment after each showing; the
// user's own moves are left alone). RestoreFormPosition and placeBeside do this for the
// windows they place, so a stored place is always the frame's: a top of 0 from an earlier
// version, which may have been the window's own with its title bar above the screen, puts
// the title bar at the top.
void keepFrameOnScreen(QWidget* window);
// Moves a window now where its frame (its own, or another window's while it has none) stands
// off the screens.
void placeWhole(QWidget* window);
// Puts the window's frame's top-left corner at p, or as near it as keeps the frame whole on the
// screens.
void placeFrameAt(QWidget* window, QPoint p);

void RestoreFormPosition(QWidget* screen);
void SaveFormPosition(QWidget* screen);
void ResetFormPosition(QWidget* screen);
// Stores the screen's position now (the control panel's Save), whatever "Save_Settings" says.
void StoreFormPosition(QWidget* screen);

// Puts a window that serves a screen (an output window, the picture window) beside it, on the
// side with room: right, left, below, above. Where no side has room, the side that covers the
// least of the screen; false then, so the caller can raise the screen again.
bool placeBeside(QWidget* window, const QWidget* owner);

} // namespace qm
