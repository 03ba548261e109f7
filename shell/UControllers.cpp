#include "shell/UControllers.h"

#include "config/UUtils.h"
#include "play/UBoardInput.h"

#include <algorithm>
#include <cstdlib>

namespace vantero {

std::array<TControllerState, platform::PadSlots> Controllers;
uint16_t LastButtons = 0;
uint16_t LastHorizontalKey = 0;
uint16_t LastVerticalKey = 0;
bool LeftStickHeld = false;
bool RightStickHeld = false;
bool LeftShoulderHeld = false;
bool RightShoulderHeld = false;
int LeftStickCounter = 0;
int RightStickCounter = 0;
int CursorSpeed = 5;
double VibrationTime = 0.0;
double PadRepeatDelay = 0.045;

namespace {

// The form the pads talk to.
IControllerInput *Form = nullptr;

constexpr int KeyEnter = 13;
constexpr int KeyLeft = 37;
constexpr int KeyUp = 38;
constexpr int KeyRight = 39;
constexpr int KeyDown = 40;

bool Outside(int value, int zone)
{
	return value < -zone || value > zone;
}

// Whether any pad answers, without processing its input (the board's question).
bool AnyPadConnected()
{
	bool any = false;
	for (int slot = 0; slot < platform::PadSlots; ++slot) {
		platform::TPadState state;
		any = platform::ReadPad(slot, state) || any;
	}
	return any;
}

// One stick's keys (horizontal, then vertical). False when the poll is to stop altogether: an
// action button is held and the stick still points where its last step went.
bool StickKeys(int x, int y, int zone, int &counter, bool &held, bool hold, int n)
{
	const struct {
		int Value;
		int Positive;
		int Negative;
		uint16_t &Last;
	} axes[] = {{x, KeyRight, KeyLeft, LastHorizontalKey}, {y, KeyUp, KeyDown, LastVerticalKey}};
	for (const auto &axis : axes) {
		if (!Outside(axis.Value, zone) || !(n == 0 || counter % n == 0))
			continue;
		counter = 0;
		held = true;
		const int key = axis.Value > 0 ? axis.Positive : axis.Negative;
		if (hold) {
			if (axis.Last == key)
				return false;
			axis.Last = static_cast<uint16_t>(key);
		}
		Form->ControllerKey(key, 0, !hold, true, hold);
	}
	return true;
}

} // namespace

void ResetControllerProcessing()
{
	Controllers = {};
	LastButtons = 0;
	LastHorizontalKey = 0;
	LastVerticalKey = 0;
	LeftStickHeld = RightStickHeld = LeftShoulderHeld = RightShoulderHeld = false;
	LeftStickCounter = RightStickCounter = 0;
	VibrationTime = 0.0;
	PadRepeatDelay = 0.045;
}

void InitControllerInput(IControllerInput *form)
{
	Form = form;
	if (!form) {
		ControllerConnectedHandler = nullptr;
		VibrateHandler = nullptr;
		return;
	}
	ControllerConnectedHandler = AnyPadConnected;
	VibrateHandler = SetVibration;
	platform::InitControllers();
}

bool PollControllers()
{
	PadRepeatDelay = 0.045;
	VibrationTime -= FrameTime;
	if (VibrationTime < 0.0)
		SetVibration(0, 0.0);
	bool any = false;
	for (int slot = 0; slot < platform::PadSlots; ++slot) {
		TControllerState &pad = Controllers[slot];
		pad.Connected = platform::ReadPad(slot, pad.State);
		if (pad.Connected) {
			any = true;
			PadRepeatDelay = 0.025;
		}
	}
	ProcessControllerInput();
	return any;
}

void SetVibration(uint16_t Speed, double Seconds)
{
	for (int slot = 0; slot < platform::PadSlots; ++slot) {
		TControllerState &pad = Controllers[slot];
		if (!pad.Connected)
			continue;
		// The motors are told only of a change: a pad that cannot rumble ignores it anyway.
		if (pad.LeftMotor != Speed || pad.RightMotor != Speed)
			platform::RumblePad(slot, Speed, Speed);
		pad.LeftMotor = Speed;
		pad.RightMotor = Speed;
	}
	VibrationTime = Seconds;
}

void ProcessControllerInput()
{
	if (!Form)
		return;
	const auto first = std::find_if(Controllers.begin(), Controllers.end(), [](const TControllerState &pad) {
		return pad.Connected;
	});
	if (first == Controllers.end())
		return;
	const platform::TPadState &pad = first->State;
	const uint16_t b = pad.Buttons;
	using namespace platform;

	// 1-3
	const bool leftActive = Outside(pad.LX, LeftStickDeadZone) || Outside(pad.LY, LeftStickDeadZone);
	const bool rightActive = Outside(pad.RX, RightStickDeadZone) || Outside(pad.RY, RightStickDeadZone);
	const bool dirActive = (b & (PadUp | PadDown | PadLeft | PadRight | PadLeftShoulder | PadRightShoulder)) != 0
		|| (leftActive && !LeftStickHeld) || (rightActive && !RightStickHeld);
	const bool hold = (b & (PadA | PadX | PadLeftThumb | PadRightThumb)) != 0;
	const bool startLike = (b & (PadStart | PadY)) != 0;

	// 4-5: a held button with the sticks at rest brings nothing new. Sticks at rest also forget
	// their last step here (not only after the sticks are read), so that a stick released while
	// the action button stays down steps again on its next push.
	if (!hold)
		LeftStickHeld = RightStickHeld = LeftShoulderHeld = RightShoulderHeld = false;
	if (!leftActive && !rightActive)
		LastHorizontalKey = LastVerticalKey = 0;
	if ((hold || startLike) && b == LastButtons && !leftActive && !rightActive)
		return;
	// Enter and the start request answer a press, not a held button: while the stick of a drag
	// moves, the held action button must not select again on every poll.
	const uint16_t pressed = b & ~LastButtons;
	LastButtons = b;

	// 6: Enter.
	for (const uint16_t button : {PadX, PadA, PadLeftThumb, PadRightThumb})
		if ((pressed & button) && !dirActive)
			Form->ControllerKey(KeyEnter, 0, false, true, false);
	// 7-8: start and back.
	for (const uint16_t button : {PadStart, PadY})
		if (pressed & button)
			Form->ControllerStart();
	if (b & PadB)
		Form->ControllerBack();

	// 9-14: the sticks.
	const int n = RoundHalfEven(Form->MeasuredFps() / 60.0);
	if (!StickKeys(pad.LX, pad.LY, LeftStickDeadZone, LeftStickCounter, LeftStickHeld, hold, n))
		return;
	if (!StickKeys(pad.RX, pad.RY, RightStickDeadZone, RightStickCounter, RightStickHeld, hold, n))
		return;
	++LeftStickCounter;
	++RightStickCounter;

	// 15: the pad's directions.
	const bool immediate = hold && !leftActive && !rightActive;
	const struct {
		uint16_t Button;
		int Key;
	} directions[] = {{PadUp, KeyUp}, {PadDown, KeyDown}, {PadLeft, KeyLeft}, {PadRight, KeyRight}};
	for (const auto &direction : directions)
		if (b & direction.Button)
			Form->ControllerKey(direction.Key, 0, false, immediate, false);
	// 16: the shoulders.
	if ((b & PadLeftShoulder) && !(hold && LeftShoulderHeld)) {
		LeftShoulderHeld = true;
		Form->ControllerKey(KeyLeft, 0, false, immediate, false);
	}
	if ((b & PadRightShoulder) && !(hold && RightShoulderHeld)) {
		RightShoulderHeld = true;
		Form->ControllerKey(KeyRight, 0, false, immediate, false);
	}
}

} // namespace vantero
