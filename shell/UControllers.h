#pragma once
// Game controllers as the game reads them: up to four pads polled once per frame, the first
// connected one turned into arrow keys, Enter, cursor motion and the start and back requests,
// and vibration. Vibrate and ControllerConnected (play/UBoardInput.h) reach this unit once
// InitControllerInput has run.

#include "platform/PController.h"

#include <array>
#include <cstdint>

namespace vantero {

// What the controller processing needs of the main form.
class IControllerInput {
public:
	virtual ~IControllerInput() = default;

	// A controller key: arrow or Enter (Key, Shift); Analog moves the cursor instead; Immediate
	// acts now instead of through the key stack; JumpCursor moves the cursor one board cell first.
	virtual void ControllerKey(int Key, uint8_t Shift, bool Analog, bool Immediate, bool JumpCursor) = 0;
	// The start request: clicks the loading button when it is current, then the manager's pause.
	virtual void ControllerStart() = 0;
	// The back request (the manager's Back).
	virtual void ControllerBack() = 0;
	// The render device's measured frame rate (0 without a device).
	virtual double MeasuredFps() const = 0;
};

// One pad slot: its state at the last poll, the motor speeds last sent, and whether it answered.
struct TControllerState {
	platform::TPadState State;
	uint16_t LeftMotor = 0;
	uint16_t RightMotor = 0;
	bool Connected = false;
};

// --- The pads and the processing state ---
extern std::array<TControllerState, platform::PadSlots> Controllers;
// Buttons of the last processed poll.
extern uint16_t LastButtons;
// Arrow key last sent by a stick while an action button was held.
extern uint16_t LastHorizontalKey;
extern uint16_t LastVerticalKey;
// Repeat guards, cleared whenever no action button is down.
extern bool LeftStickHeld;
extern bool RightStickHeld;
extern bool LeftShoulderHeld;
extern bool RightShoulderHeld;
// Polls since the stick last produced a key.
extern int LeftStickCounter;
extern int RightStickCounter;
// Cursor pixels per frame at 60 frames per second.
extern int CursorSpeed;
// Remaining vibration time (seconds).
extern double VibrationTime;
// Repeat delay offered to screens: 0.025 while a controller is connected, else 0.045.
extern double PadRepeatDelay;

// Dead zones of the sticks: a stick counts as pushed outside -Zone..Zone.
constexpr int LeftStickDeadZone = 7849;
constexpr int RightStickDeadZone = 8689;

// Connects the processing to its form and installs the controller functions the board reaches
// (Vibrate, ControllerConnected); null disconnects both: nothing is processed any more.
void InitControllerInput(IControllerInput *form);
// Reads the four pads, runs the vibration clock and processes the first connected pad; true
// when any pad is connected.
bool PollControllers();
// Turns the first connected pad's state into keys and requests (see IControllerInput).
void ProcessControllerInput();
// Both motors of every connected pad at Speed, for Seconds (Speed 0 stops them).
void SetVibration(uint16_t Speed, double Seconds);
// Clears the processing state (a new form, tests).
void ResetControllerProcessing();

} // namespace vantero
