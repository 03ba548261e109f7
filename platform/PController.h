#pragma once
// Game controllers through SDL's game-controller part: any pad SDL has a mapping for, hot-plugged,
// kept in four slots in the order they were connected (a pad takes the first free slot and keeps
// it until it is unplugged). A pad's state is reported in the classic layout the game's input
// layer was made for: one 16-bit button mask and stick axes with y positive up.

#include <array>
#include <cstdint>

struct _SDL_Joystick;

namespace vantero::platform {

// Button bits of TPadState::Buttons.
enum TPadButton : uint16_t {
	PadUp = 0x0001,
	PadDown = 0x0002,
	PadLeft = 0x0004,
	PadRight = 0x0008,
	PadStart = 0x0010,
	PadBack = 0x0020,
	PadLeftThumb = 0x0040,
	PadRightThumb = 0x0080,
	PadLeftShoulder = 0x0100,
	PadRightShoulder = 0x0200,
	PadA = 0x1000,
	PadB = 0x2000,
	PadX = 0x4000,
	PadY = 0x8000,
};

// One pad's state at the last read.
struct TPadState {
	uint32_t PacketNumber = 0;
	uint16_t Buttons = 0;
	uint8_t LeftTrigger = 0;
	uint8_t RightTrigger = 0;
	// -32768..32767; y is positive up.
	int16_t LX = 0;
	int16_t LY = 0;
	int16_t RX = 0;
	int16_t RY = 0;
};

// Number of pad slots.
constexpr int PadSlots = 4;

// Starts SDL's game-controller part (once) and opens every pad already connected.
void InitControllers();
// A controller was plugged in (SDL joystick device index): it takes the first free slot.
void ControllerAdded(int deviceIndex);
// A controller was unplugged (SDL joystick instance id): its slot becomes free.
void ControllerRemoved(int instanceId);
// Updates the pads and reads slot 0..3; false when no pad sits in that slot (the state is cleared).
bool ReadPad(int slot, TPadState &state);
// Sets both motors of the pad in that slot (0..65535); silently nothing when it cannot rumble.
void RumblePad(int slot, uint16_t lowFrequency, uint16_t highFrequency);
// Closes every pad (the slots become free).
void CloseControllers();

// A pad made in software, seen by the game like a real one (tests and tools). Buttons and axes
// take the TPadState conventions (y positive up).
class TVirtualPad {
public:
	// Attaches the pad; Attached() tells whether SDL made it.
	TVirtualPad();
	// Detaches it (an unplug).
	~TVirtualPad();
	TVirtualPad(const TVirtualPad &) = delete;
	TVirtualPad &operator=(const TVirtualPad &) = delete;

	// Whether the pad exists.
	bool Attached() const { return DeviceIndex >= 0; }
	// Presses or releases the buttons of the mask.
	void SetButtons(uint16_t mask, bool down);
	// Releases every button and centres both sticks.
	void Reset();
	// Sets the left and right sticks (y positive up).
	void SetLeftStick(int16_t x, int16_t y);
	void SetRightStick(int16_t x, int16_t y);
	// Unplugs the pad now.
	void Detach();
	// The motor speeds last asked of this pad (low, high frequency).
	uint16_t LowRumble() const { return Rumble[0]; }
	uint16_t HighRumble() const { return Rumble[1]; }

private:
	void SetAxis(int axis, int value);

private:
	// The virtual joystick's device index while attached, else -1.
	int DeviceIndex = -1;
	// Its instance id, so that it can be found again after other pads come and go.
	int InstanceId = -1;
	// The pad opened for setting its values.
	::_SDL_Joystick *Joystick = nullptr;
	// Motor speeds written by SDL's rumble call.
	std::array<uint16_t, 2> Rumble{};
};

} // namespace vantero::platform
