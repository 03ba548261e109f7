// Input of the main form: keys, the mouse with its idle filter, the developer keys, the key stack
// that smooths controller keys, and the cursor moved by a controller.

#include "shell/UVanteroForm.h"

#include "config/UResolution.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "platform/PSystem.h"
#include "play/UBoardInput.h"
#include "render/UD3DDevice.h"
#include "render/USpritePool.h"
#include "scene/UGButton.h"

#include <algorithm>
#include <cstdlib>

namespace vantero {

namespace {

constexpr int VkReturn = 0x0D;
constexpr int VkLeft = 37;
constexpr int VkUp = 38;
constexpr int VkRight = 39;
constexpr int VkDown = 40;
constexpr int VkF2 = 0x71;
constexpr int VkF3 = 0x72;
constexpr int VkF5 = 0x74;
constexpr int VkF6 = 0x75;
constexpr int VkF8 = 0x77;
constexpr int VkF9 = 0x78;
constexpr int VkF10 = 0x79;
constexpr int VkF11 = 0x7A;

// The key stack holds at most this many distinct entries.
constexpr size_t KeyStackLimit = 500;
// A hidden cursor ignores moves smaller than this in both directions.
constexpr int WakeDistance = 10;

} // namespace

uint32_t TVanteroForm::Now() const
{
	return TickCount ? TickCount() : platform::GetTickCount32();
}

// --- Keys ---

void TVanteroForm::OnKeyDown(int Key, uint8_t Shift, bool Repeat)
{
	if (!IsKeyHeld(Key))
		HeldKeys.push_back(Key);
	// A held Enter presses once: its repeats would press a button again and again, and on the
	// board they would undo the selection the press made.
	if (Repeat && Key == VkReturn)
		return;
	FormKeyDown(Key, Shift);
}

void TVanteroForm::OnKeyUp(int Key)
{
	std::erase(HeldKeys, Key);
}

bool TVanteroForm::IsKeyHeld(int Key) const
{
	return std::find(HeldKeys.begin(), HeldKeys.end(), Key) != HeldKeys.end();
}

void TVanteroForm::FormKeyDown(int Key, uint8_t Shift)
{
	// 1
	if (Manager)
		ResetIdleCountdown();
	// 2: Alt+Enter switches between full screen and a window, and is the player's new choice.
	if (Key == VkReturn && (Shift & platform::ssAlt)) {
		if (Stage == stRunning && Device) {
			Device->ToggleFullScreen();
			if (!MediaCenterMode)
				FullScreenSetting = Device->IsFullScreen;
		}
		return;
	}
	// 3: Enter on the loading screen starts the game.
	if (Key == VkReturn && LoadingButtonIsCurrent() && !(Manager && Manager->GetExitDialogOpen()))
		CallEvent(LoadingButton->OnClick, static_cast<TGWidget &>(*LoadingButton));
	// 4
	if ((Stage != stLoaded && Stage != stRunning) || !Manager)
		return;
	DeveloperKey(Key, Shift);
	Manager->KeyDown(Key, Shift);
}

bool TVanteroForm::DeveloperKey(int Key, uint8_t Shift)
{
	// Without a current player (none chosen yet) there is no name to ask for.
	if (!Manager || !CurrentPlayerName || Manager->CurrentPlayerIndex() < 0 || CurrentPlayerName(*Manager) != u"mintaro")
		return false;
	if (Shift & platform::ssCtrl) {
		bool *const flags[] = {nullptr, &DevFlag1, &DevFlag2, &DevForceBonus1, &DevForceBonus2, &DevForceSuperBonus,
			&DevFlag6, nullptr, nullptr, &DevFlag9};
		if (Key >= '1' && Key <= '9' && flags[Key - '0']) {
			*flags[Key - '0'] = true;
			return true;
		}
	}
	switch (Key) {
	case VkF2: DevForceBox1 = true; return true;
	case VkF3: DevForceBox2 = true; return true;
	case VkF5: Manager->WinSubLevel(); return true;
	case VkF6: Manager->LoseSubLevel(); return true;
	case VkF8: DebugOverlay = !DebugOverlay; return true;
	case VkF9:
		VideoMemoryFree = Device ? static_cast<int>(std::min<uint64_t>(Device->AvailableTextureMemory(), INT32_MAX)) : 0;
		TextureCount = SpritePool ? SpritePool->TextureCount() : 0;
		return true;
	case VkF10: Manager->ChangeLives(true); return true;
	case VkF11: Manager->ChangeLives(false); return true;
	default: return false;
	}
}

// --- Mouse ---

bool TVanteroForm::LoadingButtonIsCurrent() const
{
	if (!LoadingButton)
		return false;
	return Manager ? Manager->GetCurrentWidget() == LoadingButton.get() : Stage == stLoaded;
}

void TVanteroForm::SendToLoadingButton(uint16_t Msg, int X, int Y)
{
	if (!LoadingButtonIsCurrent())
		return;
	TGMessage message = TGMessage::Mouse(Msg, X, Y);
	LoadingButton->Broadcast(message);
	if (Msg == GM_MouseUp)
		SetCapture(nullptr);
}

platform::TPixelPoint TVanteroForm::ClientToBackBuffer(int x, int y) const
{
	return Device ? Device->ToBackBuffer(x, y) : platform::TPixelPoint{x, y};
}

void TVanteroForm::OnMouseDown(platform::TMouseButton button, int x, int y)
{
	const platform::TPixelPoint p = ClientToBackBuffer(x, y);
	FormMouseDown(button, 0, p.X, p.Y);
}

void TVanteroForm::OnMouseMove(int x, int y)
{
	const platform::TPixelPoint p = ClientToBackBuffer(x, y);
	FormMouseMove(0, p.X, p.Y);
}

void TVanteroForm::OnMouseUp(platform::TMouseButton button, int x, int y)
{
	const platform::TPixelPoint p = ClientToBackBuffer(x, y);
	FormMouseUp(button, 0, p.X, p.Y);
}

void TVanteroForm::OnResize()
{
	// The window's picture is gone: the next frame is drawn and shown whole, at the new size.
	if (Device && Device->Device)
		Device->Device->Invalidate();
}

void TVanteroForm::FormMouseDown(platform::TMouseButton, uint8_t, int X, int Y)
{
	if (IsLoading())
		return;
	LastInputTick = Now();
	// A press on a hidden cursor shows it where the pointer is and acts there, as the player who
	// studied the board before clicking expects. Only after a controller moved the cursor may the
	// pointer stand anywhere: that press only wakes the cursor.
	if (!RecentInput) {
		MouseX = X;
		MouseY = Y;
		if (LastInputFromController)
			return;
		RecentInput = true;
	}
	LastInputFromController = false;
	if (!Manager) {
		if (InputEnabled == 1)
			SendToLoadingButton(GM_MouseDown, X - GameOffsetX, Y - GameOffsetY);
		return;
	}
	ResetIdleCountdown();
	if (InputEnabled == 1)
		Manager->MouseDown(X - GameOffsetX, Y - GameOffsetY);
}

void TVanteroForm::FormMouseUp(platform::TMouseButton, uint8_t, int X, int Y)
{
	if (IsLoading())
		return;
	LastInputTick = Now();
	// The release of a press that only woke the cursor is not handed on either; a press held
	// still for long is released where it was made.
	if (!RecentInput) {
		if (LastInputFromController)
			return;
		RecentInput = true;
	}
	if (!Manager) {
		if (InputEnabled == 1)
			SendToLoadingButton(GM_MouseUp, X - GameOffsetX, Y - GameOffsetY);
		return;
	}
	ResetIdleCountdown();
	if (InputEnabled == 1)
		Manager->MouseUp(X - GameOffsetX, Y - GameOffsetY);
}

void TVanteroForm::FormMouseMove(uint8_t, int X, int Y)
{
	// While loading nothing reacts to the mouse, but the pointer is followed, so that the cursor
	// appears where it is once loading ends.
	if (IsLoading()) {
		MouseX = X;
		MouseY = Y;
		return;
	}
	if (!RecentInput && !InjectingMouse && std::abs(X - MouseX) < WakeDistance && std::abs(Y - MouseY) < WakeDistance)
		return;
	LastInputTick = Now();
	// A move that wakes the cursor shows it where the pointer is, so the cursor drawn and the
	// point a click reaches never differ; it is handed on too, so the hover follows at once.
	MouseX = X;
	MouseY = Y;
	RecentInput = true;
	if (!InjectingMouse)
		LastInputFromController = false;
	if (Manager)
		ResetIdleCountdown();
	if (InputEnabled != 1)
		return;
	if (Manager)
		Manager->MouseMove(X - GameOffsetX, Y - GameOffsetY);
	else
		SendToLoadingButton(GM_MouseMove, X - GameOffsetX, Y - GameOffsetY);
}

void TVanteroForm::FormDblClick()
{
	if (IsLoading())
		return;
	if (Manager && InputEnabled == 1)
		Manager->DoubleClick(MouseX - GameOffsetX, MouseY - GameOffsetY);
}

// --- Controllers and the key stack ---

double TVanteroForm::MeasuredFps() const
{
	return Device ? Device->Fps : 0.0;
}

int TVanteroForm::CursorStep() const
{
	const double fps = std::clamp(MeasuredFps(), 30.0, 60.0);
	return RoundHalfEven(CursorSpeed / (fps / 60.0));
}

void TVanteroForm::ControllerKey(int Key, uint8_t Shift, bool Analog, bool Immediate, bool JumpCursor)
{
	LastInputFromController = true;
	if (Manager)
		ResetIdleCountdown();
	if (!Immediate) {
		AddButtonToStack(Key, Shift, Analog);
		return;
	}
	EmptyKeyStack();
	if (Analog) {
		if (Device)
			MoveCursor(Key, Shift, false, CursorStep());
		return;
	}
	if (JumpCursor)
		MoveCursor(Key, Shift, true, CellSize);
	FormKeyDown(Key, Shift);
}

void TVanteroForm::ControllerStart()
{
	LastInputFromController = true;
	if (LoadingButtonIsCurrent() && LoadingButton->OnClick)
		CallEvent(LoadingButton->OnClick, static_cast<TGWidget &>(*LoadingButton));
	if (Manager)
		Manager->ControllerPause();
}

void TVanteroForm::ControllerBack()
{
	LastInputFromController = true;
	if (Manager)
		Manager->Back();
}

void TVanteroForm::AddButtonToStack(int Key, uint8_t Shift, bool Analog)
{
	const uint32_t id = static_cast<uint32_t>(Key & 0xFFFF) | static_cast<uint32_t>(Shift) << 16;
	const bool pressed = std::find(StackedLastFrame.begin(), StackedLastFrame.end(), id) == StackedLastFrame.end();
	if (std::find(StackedThisFrame.begin(), StackedThisFrame.end(), id) == StackedThisFrame.end())
		StackedThisFrame.push_back(id);
	const auto same = [&](const TKeyStackEntry &entry) { return entry.Key == Key && entry.Shift == Shift; };
	if (const auto found = std::find_if(KeyStack.begin(), KeyStack.end(), same); found != KeyStack.end()) {
		found->Pressed = found->Pressed || pressed;
		return;
	}
	if (KeyStack.size() >= KeyStackLimit)
		RaiseGameError("TVanteroForm.AddButtonToStack");
	KeyStack.push_back(TKeyStackEntry{static_cast<uint16_t>(Key), Shift, Analog, pressed});
}

void TVanteroForm::ReplayKeyStack()
{
	// Taken out first: what the replay sends may queue new keys for the next replay.
	const std::vector<TKeyStackEntry> entries = std::move(KeyStack);
	KeyStack.clear();
	for (const TKeyStackEntry &entry : entries) {
		if (entry.Analog)
			MoveCursor(entry.Key, entry.Shift, false, CursorStep());
		else
			FormKeyDown(entry.Key, entry.Shift);
	}
}

void TVanteroForm::DropHeldKeys()
{
	std::erase_if(KeyStack, [](const TKeyStackEntry &entry) { return !entry.Pressed; });
}

void TVanteroForm::EmptyKeyStack()
{
	KeyStack.clear();
}

void TVanteroForm::MoveCursor(int Key, uint8_t Shift, bool Silent, int Distance)
{
	int dx = 0;
	int dy = 0;
	switch (Key) {
	case VkLeft: dx = -Distance; break;
	case VkUp: dy = -Distance; break;
	case VkRight: dx = Distance; break;
	case VkDown: dy = Distance; break;
	default: break;
	}
	int width = 0;
	int height = 0;
	MainWindow->GetClientSize(width, height);
	if (Device) {
		width = Device->Width;
		height = Device->Height;
	}
	if (MouseX + dx < 0 || MouseX + dx > width || MouseY + dy < 0 || MouseY + dy > height)
		return;
	InjectingMouse = true;
	MouseX += dx;
	MouseY += dy;
	// The system pointer follows, so that the next real motion goes on from here.
	const platform::TPixelPoint pointer = Device ? Device->ToClient(MouseX, MouseY) : platform::TPixelPoint{MouseX, MouseY};
	MainWindow->WarpMouse(pointer.X, pointer.Y);
	if (!Silent) {
		try {
			FormMouseMove(Shift, MouseX, MouseY);
		} catch (...) {
			InjectingMouse = false;
			throw;
		}
	}
	InjectingMouse = false;
	if (dx != 0 || dy != 0)
		LastInputTick = Now();
}

} // namespace vantero
