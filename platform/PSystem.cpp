#include "platform/PSystem.h"

#include "platform/PMemoryReport.h"

#include <SDL.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace vantero::platform {

namespace {
std::function<void(const std::string &)> &FatalExitHandler()
{
	static std::function<void(const std::string &)> handler;
	return handler;
}

// The window a fatal error takes out of full screen.
SDL_Window *MainWindow = nullptr;

// Set from the signal handler; read by the loop.
volatile std::sig_atomic_t TerminationSignal = 0;

// Seconds the normal close may take after a request; 0: no limit.
volatile std::sig_atomic_t TerminationDeadline = 0;

// The first signal asks the game to close; a second one, while that close has not come yet (a
// stuck loop), ends the process the default way.
extern "C" void NoteTerminationSignal(int signal)
{
	if (TerminationSignal != 0) {
		std::signal(signal, SIG_DFL);
		std::raise(signal);
		return;
	}
	TerminationSignal = signal;
	if (TerminationDeadline > 0)
		::alarm(static_cast<unsigned>(TerminationDeadline));
}

// The close did not come in time: what is stored was written atomically, so ending now loses nothing
// already saved.
extern "C" void EndAfterDeadline(int)
{
	static const char message[] = "The game did not close in time after the request to end and was ended.\n";
	[[maybe_unused]] const ssize_t written = ::write(2, message, sizeof message - 1);
	::_exit(128 + (TerminationSignal != 0 ? static_cast<int>(TerminationSignal) : SIGALRM));
}
} // namespace

uint32_t GetTickCount32()
{
	using namespace std::chrono;
	const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
	return static_cast<uint32_t>(ms);
}

void ShowErrorBox(const std::string &title, const std::string &text)
{
	std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
	std::fflush(stderr);
	const char *driver = SDL_GetCurrentVideoDriver();
	const char *wanted = SDL_getenv("SDL_VIDEODRIVER");
	const bool headless = (driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0))
		|| (wanted && (SDL_strcmp(wanted, "dummy") == 0 || SDL_strcmp(wanted, "offscreen") == 0));
	if (!headless)
		SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

void SetFatalExitHandler(std::function<void(const std::string &)> handler)
{
	FatalExitHandler() = std::move(handler);
}

void ExitAfterFatalError(const std::string &message)
{
	if (FatalExitHandler())
		FatalExitHandler()(message);
	std::_Exit(1);
}

void SetMainWindow(TWindowHandle window)
{
	MainWindow = window.Window;
}

void LeaveFullScreenForErrorBox()
{
	if (!MainWindow)
		return;
	if (SDL_GetWindowFlags(MainWindow) & SDL_WINDOW_FULLSCREEN) {
		// Leaving full screen also gives the desktop its own display mode back.
		SDL_SetWindowFullscreen(MainWindow, 0);
		SDL_SetWindowBordered(MainWindow, SDL_TRUE);
	}
	SDL_MinimizeWindow(MainWindow);
	SDL_PumpEvents();
}

void InstallTerminationHandlers()
{
	// SDL would turn the signals into a quit event only once its event part runs; the game
	// notes them itself from the very start.
	SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
	struct sigaction action {};
	action.sa_handler = NoteTerminationSignal;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESTART;
	sigaction(SIGTERM, &action, nullptr);
	sigaction(SIGINT, &action, nullptr);
	// The end of a terminal's session.
	sigaction(SIGHUP, &action, nullptr);
	InstallMemoryReportHandler();
}

bool TerminationRequested()
{
	return TerminationSignal != 0;
}

void ClearTerminationRequest()
{
	TerminationSignal = 0;
}

void SetTerminationDeadline(unsigned Seconds)
{
	struct sigaction action {};
	action.sa_handler = EndAfterDeadline;
	sigemptyset(&action.sa_mask);
	sigaction(SIGALRM, &action, nullptr);
	TerminationDeadline = static_cast<std::sig_atomic_t>(Seconds);
}

} // namespace vantero::platform
