#pragma once
// What the main form shares with the rest of the game: the full-screen choice, the cursor request,
// the developer flags and the idle countdown's reset. Game objects and screens include this, not the
// form itself.

namespace vantero {

// The user's full-screen choice: read from the store at start, changed by Alt+Enter, written
// back at the close.
extern bool FullScreenSetting;
// The game screen asks for the black-and-white cursor.
extern bool BlackWhiteCursorWanted;

// Developer flags set by the developer keys; each is cleared by the code that acts on it.
// (The board's flags for Ctrl+3..5, F2 and F3 are in play/UBoardInput.h.)
extern bool DevFlag1;  // Ctrl+1: the game screen's girl arrives
extern bool DevFlag2;  // Ctrl+2: the time bar's tip
extern bool DevFlag6;  // Ctrl+6: a worker goes home
extern bool DevFlag9;  // Ctrl+9: the time bar almost empty

// IdleCountdown := the configuration value "ShowHighScoresTime".
void ResetIdleCountdown();

} // namespace vantero
