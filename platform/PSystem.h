#pragma once
// Operating-system services the game needs outside the window: the millisecond tick
// count, the error box, and the termination signals. The only place (with the rest of
// platform/) that includes SDL.

#include "platform/PWindowHandle.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vantero::platform {

// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t GetTickCount32();
// Shows a modal error box with an OK button (when a video driver allows) and writes the text to stderr.
void ShowErrorBox(const std::string &title, const std::string &text);
// Replaces how the process ends on a fatal error (tests install a handler that throws).
void SetFatalExitHandler(std::function<void(const std::string &)> handler);
// Ends the process after a fatal error: calls the installed handler, else exits with status 1.
[[noreturn]] void ExitAfterFatalError(const std::string &message);

// The game's main window, so that a fatal error can take it out of full screen (empty: none).
void SetMainWindow(TWindowHandle window);
// Takes the main window out of full screen and minimises it, so that an error box is not hidden
// behind a frozen full-screen frame. Nothing without a main window.
void LeaveFullScreenForErrorBox();

// Installs SIGTERM, SIGINT and SIGHUP handlers that only note the request (the game's loop then closes
// through its normal path), instead of SDL's own; a second signal before that ends the process at
// once. Safe to call more than once.
void InstallTerminationHandlers();
// Whether one of those signals arrived since the handlers were installed.
bool TerminationRequested();
// Forgets a noted request (tests).
void ClearTerminationRequest();
// After a noted request, the process ends by itself when the normal close has not come within
// Seconds (a start-up step or a loading that does not look at the request); 0: never (the default).
void SetTerminationDeadline(unsigned Seconds);

} // namespace vantero::platform
