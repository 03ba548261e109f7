/*
 * Wraps one SDL window and turns SDL events into IWindowHandler calls. Run waits for events until
 * the next timer tick, dispatches that batch, fires the timer if due, then paints if asked;
 * ProcessPendingEvents only drains the queue. Close requests go through OnCloseQuery, while
 * termination signals, SDL_QUIT and SDL_APP_TERMINATING close without asking. HasClosed makes
 * OnClose or OnTerminate happen at most once, after which both loops stop.
 */
#include "platform/PWindow.h"

#include "platform/PController.h"
#include "platform/PRenderBackend.h"
#include "platform/PSystem.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace vantero::platform {

namespace {

// Milliseconds left between the end of one timer handler and the next tick.
constexpr uint32_t MinimumTimerGap = 3;

// Windows-style virtual-key number of an SDL key; 0 for keys the game does not know.
int VirtualKey(SDL_Keycode key)
{
	// SDL letter keycodes are contiguous, so SDLK_c gives 'A' + 2 = 'C'; digits work the same way.
	if (key >= SDLK_a && key <= SDLK_z)
		return 'A' + (key - SDLK_a);
	if (key >= SDLK_0 && key <= SDLK_9)
		return '0' + (key - SDLK_0);
	// F1 gives 0x70 and F5 gives 0x74.
	if (key >= SDLK_F1 && key <= SDLK_F12)
		return 0x70 + (key - SDLK_F1);
	// Keypad 1 to 9 give 0x61 to 0x69; keypad 0 is mapped in the switch below.
	if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
		return 0x61 + (key - SDLK_KP_1);
	switch (key) {
	case SDLK_KP_0: return 0x60;
	case SDLK_BACKSPACE: return 0x08;
	case SDLK_TAB: return 0x09;
	// Both Enter keys share one code, and each left/right modifier pair collapses to one code, so
	// the handler cannot tell them apart.
	case SDLK_RETURN:
	case SDLK_KP_ENTER: return 0x0D;
	case SDLK_LSHIFT:
	case SDLK_RSHIFT: return 0x10;
	case SDLK_LCTRL:
	case SDLK_RCTRL: return 0x11;
	case SDLK_LALT:
	case SDLK_RALT: return 0x12;
	case SDLK_PAUSE: return 0x13;
	case SDLK_ESCAPE: return 0x1B;
	case SDLK_SPACE: return 0x20;
	case SDLK_PAGEUP: return 0x21;
	case SDLK_PAGEDOWN: return 0x22;
	case SDLK_END: return 0x23;
	case SDLK_HOME: return 0x24;
	case SDLK_LEFT: return 0x25;
	case SDLK_UP: return 0x26;
	case SDLK_RIGHT: return 0x27;
	case SDLK_DOWN: return 0x28;
	case SDLK_INSERT: return 0x2D;
	case SDLK_DELETE: return 0x2E;
	default: return 0;
	}
}

// KMOD_SHIFT, KMOD_ALT and KMOD_CTRL each cover the left and right key, so either one sets the
// flag.
uint8_t ShiftFlags(uint16_t mod)
{
	uint8_t flags = 0;
	if (mod & KMOD_SHIFT)
		flags |= ssShift;
	if (mod & KMOD_ALT)
		flags |= ssAlt;
	if (mod & KMOD_CTRL)
		flags |= ssCtrl;
	return flags;
}

// Any other button is reported as Left.
TMouseButton Button(uint8_t sdlButton)
{
	switch (sdlButton) {
	case SDL_BUTTON_RIGHT: return TMouseButton::Right;
	case SDL_BUTTON_MIDDLE: return TMouseButton::Middle;
	default: return TMouseButton::Left;
	}
}

} // namespace

TPlatformWindow::TPlatformWindow(IWindowHandler &handler) : Handler(handler) {}

// The main-window registration is dropped before the window is destroyed, so the fatal-error path
// never touches a destroyed window; subsystems are quit only if this object started them.
TPlatformWindow::~TPlatformWindow()
{
	if (Window) {
		SetMainWindow(TWindowHandle{});
		SDL_DestroyWindow(Window);
	}
	if (OwnsVideo)
		SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS);
}

void TPlatformWindow::Create(const std::string &caption, int clientWidth, int clientHeight)
{
	InstallTerminationHandlers();
	// The close button is a request the game answers itself; SDL must not add a quit event to it.
	SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
	// If video was already started elsewhere, OwnsVideo stays false and the destructor leaves SDL
	// running.
	if (!SDL_WasInit(SDL_INIT_VIDEO)) {
		if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
			throw std::runtime_error(std::string("SDL video could not start: ") + SDL_GetError());
		OwnsVideo = true;
	}
	const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
	// An OpenGL window loads the system's GL driver (with a software rasteriser, tens of megabytes
	// of code); the software renderer draws without it.
	const bool software = !GLWorthTrying();
	if (!software)
		PrepareGLDriver();
	Window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth, clientHeight,
		flags | (software ? 0 : SDL_WINDOW_OPENGL));
	// When an OpenGL window cannot be made, it retries without the OpenGL flag so that the
	// software backend can still draw.
	if (!Window)
		Window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
			clientHeight, flags);
	if (!Window)
		throw std::runtime_error(std::string("The window could not be created: ") + SDL_GetError());
	SetMainWindow(Handle());
}

void TPlatformWindow::SetCaption(const std::string &caption)
{
	SDL_SetWindowTitle(Window, caption.c_str());
}

void TPlatformWindow::SetIcon(const uint32_t *argb, int width, int height)
{
	if (Window == nullptr || argb == nullptr || width <= 0 || height <= 0)
		return;
	// The surface borrows the caller's pixels with a pitch of width * 4 and lives only for the
	// SetWindowIcon call.
	SDL_Surface *const icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t *>(argb), width, height, 32,
		width * 4, SDL_PIXELFORMAT_ARGB8888);
	if (icon == nullptr)
		return;
	SDL_SetWindowIcon(Window, icon);
	SDL_FreeSurface(icon);
}

void TPlatformWindow::SetClientSize(int width, int height)
{
	SDL_SetWindowSize(Window, width, height);
}

void TPlatformWindow::Show()
{
	SDL_ShowWindow(Window);
}

void TPlatformWindow::Hide()
{
	SDL_HideWindow(Window);
}

void TPlatformWindow::Minimize()
{
	SDL_MinimizeWindow(Window);
}

void TPlatformWindow::Maximize()
{
	SDL_MaximizeWindow(Window);
}

void TPlatformWindow::Restore()
{
	SDL_RestoreWindow(Window);
}

void TPlatformWindow::SetPosition(int x, int y)
{
	SDL_SetWindowPosition(Window, x, y);
}

bool TPlatformWindow::IsMinimized() const
{
	return Window && (SDL_GetWindowFlags(Window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool TPlatformWindow::IsVisible() const
{
	return Window && (SDL_GetWindowFlags(Window) & SDL_WINDOW_SHOWN) != 0;
}

void TPlatformWindow::ShowSystemCursor(bool visible)
{
	SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void TPlatformWindow::SetTimer(int intervalMs, bool enabled)
{
	// An interval of zero or less becomes 1 ms; the first tick comes one interval from now.
	TimerInterval = intervalMs > 0 ? intervalMs : 1;
	TimerEnabled = enabled;
	NextTimerTick = GetTickCount32() + static_cast<uint32_t>(TimerInterval);
}

void TPlatformWindow::Invalidate()
{
	PaintPending = true;
}

// Returns false when OnCloseQuery refuses, and true when the window had already closed.
bool TPlatformWindow::Close()
{
	CloseRequested();
	return HasClosed;
}

void TPlatformWindow::Terminate()
{
	Running = false;
}

// A refused query leaves the window running and may be asked again later.
void TPlatformWindow::CloseRequested()
{
	if (HasClosed || !Handler.OnCloseQuery())
		return;
	HasClosed = true;
	Running = false;
	Handler.OnClose();
}

// Termination does not ask the handler, and it is ignored after a close.
void TPlatformWindow::TerminateRequested()
{
	if (HasClosed)
		return;
	HasClosed = true;
	Running = false;
	Handler.OnTerminate();
}

void TPlatformWindow::GetClientSize(int &width, int &height) const
{
	width = 0;
	height = 0;
	if (Window)
		SDL_GetWindowSize(Window, &width, &height);
}

void TPlatformWindow::WarpMouse(int x, int y)
{
	if (!Window)
		return;
	// The motion a warp causes comes with the next events, or not at all.
	constexpr uint32_t WarpEventWait = 100;
	// The expected position and deadline are stored before warping, so Dispatch can match the
	// motion event when it arrives.
	WarpPending = true;
	WarpX = x;
	WarpY = y;
	WarpDeadline = GetTickCount32() + WarpEventWait;
	SDL_WarpMouseInWindow(Window, x, y);
}

bool TPlatformWindow::ProcessPendingEvents()
{
	if (TerminationRequested())
		TerminateRequested();
	SDL_Event event;
	// Draining stops as soon as the window closes, and later events stay queued.
	while (!HasClosed && SDL_PollEvent(&event))
		Dispatch(&event);
	CloseInBatch = false;
	return !HasClosed;
}

void TPlatformWindow::FireTimerIfDue()
{
	if (!TimerEnabled)
		return;
	const uint32_t now = GetTickCount32();
	// The signed difference survives wraparound: with now 5 and NextTimerTick 0xFFFFFFF0 it is 21,
	// so the tick is due.
	if (static_cast<int32_t>(now - NextTimerTick) < 0)
		return;
	// A late tick fires once; the timer does not try to catch up.
	NextTimerTick = now + static_cast<uint32_t>(TimerInterval);
	Handler.OnTimer();
	// A frame that ran longer than the interval still leaves a moment before the next one, so that
	// the loading thread gets the resource lock that every loading frame holds.
	const uint32_t earliest = GetTickCount32() + MinimumTimerGap;
	// Example: with a 10 ms interval and an OnTimer that took 15 ms, now + 10 is already past, so
	// the next tick moves to about now + 18.
	if (static_cast<int32_t>(NextTimerTick - earliest) < 0)
		NextTimerTick = earliest;
}

void TPlatformWindow::Run()
{
	// A window closed before Run never enters the loop.
	Running = !HasClosed;
	while (Running) {
		if (TerminationRequested()) {
			TerminateRequested();
			break;
		}
		int wait = 0;
		if (TimerEnabled) {
			const auto remaining = static_cast<int32_t>(NextTimerTick - GetTickCount32());
			wait = remaining > 0 ? remaining : 0;
		} else
			wait = 50;
		SDL_Event event;
		// Only the first event is waited for; the rest of the batch is taken without waiting and
		// stops once Running is false.
		if (SDL_WaitEventTimeout(&event, wait)) {
			Dispatch(&event);
			while (Running && SDL_PollEvent(&event))
				Dispatch(&event);
		}
		CloseInBatch = false;
		// A close during dispatch skips the timer and the paint.
		if (!Running)
			break;
		FireTimerIfDue();
		// Paint follows the timer, so a redraw asked for inside OnTimer is done in the same pass.
		if (PaintPending && Running) {
			PaintPending = false;
			Handler.OnPaint();
		}
	}
}

void TPlatformWindow::Dispatch(const void *raw)
{
	const SDL_Event &event = *static_cast<const SDL_Event *>(raw);
	switch (event.type) {
	case SDL_QUIT:
		// The session ends (or, on an SDL that still adds one, the quit that follows a close click).
		if (!CloseInBatch)
			TerminateRequested();
		break;
	case SDL_APP_TERMINATING:
		TerminateRequested();
		break;
	case SDL_CONTROLLERDEVICEADDED:
		ControllerAdded(event.cdevice.which);
		break;
	case SDL_CONTROLLERDEVICEREMOVED:
		ControllerRemoved(event.cdevice.which);
		break;
	case SDL_WINDOWEVENT:
		switch (event.window.event) {
		case SDL_WINDOWEVENT_CLOSE:
			CloseInBatch = true;
			CloseRequested();
			break;
		// Focus and restore events both map to OnActivate, so it can come twice in a row;
		// OnDeactivate works the same way.
		case SDL_WINDOWEVENT_FOCUS_GAINED:
		case SDL_WINDOWEVENT_RESTORED:
			Handler.OnActivate();
			break;
		case SDL_WINDOWEVENT_FOCUS_LOST:
		case SDL_WINDOWEVENT_MINIMIZED:
			Handler.OnDeactivate();
			break;
		case SDL_WINDOWEVENT_EXPOSED:
			PaintPending = true;
			break;
		case SDL_WINDOWEVENT_SIZE_CHANGED:
			PaintPending = true;
			Handler.OnResize();
			break;
		default:
			break;
		}
		break;
	case SDL_KEYDOWN: {
		// Keys with no code (0) are dropped on both down and up.
		const int key = VirtualKey(event.key.keysym.sym);
		if (key != 0)
			Handler.OnKeyDown(key, ShiftFlags(event.key.keysym.mod), event.key.repeat != 0);
		break;
	}
	case SDL_KEYUP: {
		const int key = VirtualKey(event.key.keysym.sym);
		if (key != 0)
			Handler.OnKeyUp(key);
		break;
	}
	case SDL_MOUSEBUTTONDOWN:
		Handler.OnMouseDown(Button(event.button.button), event.button.x, event.button.y);
		// The second click of a double click gives OnMouseDown followed by OnDoubleClick; a third
		// click gives only OnMouseDown.
		if (event.button.clicks == 2)
			Handler.OnDoubleClick();
		break;
	case SDL_MOUSEBUTTONUP:
		Handler.OnMouseUp(Button(event.button.button), event.button.x, event.button.y);
		break;
	case SDL_MOUSEMOTION:
		// An expired warp is forgotten first; the signed comparison survives tick wraparound.
		if (WarpPending && static_cast<int32_t>(WarpDeadline - GetTickCount32()) < 0)
			WarpPending = false;
		// Only the motion that lands exactly on the warp point is swallowed; other motion still
		// reaches the handler while the warp is pending.
		if (WarpPending && event.motion.x == WarpX && event.motion.y == WarpY) {
			WarpPending = false;
			break;
		}
		Handler.OnMouseMove(event.motion.x, event.motion.y);
		break;
	default:
		break;
	}
}

} // namespace vantero::platform
