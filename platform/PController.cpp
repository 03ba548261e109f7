/*
 * Keeps up to PadSlots SDL game controllers in fixed slots and turns their state into the game's
 * TPadState. InitControllers starts the subsystem once. ControllerAdded and ControllerRemoved
 * follow device events, and ReadPad also refreshes the slots itself. A ReadPad of slot 0 updates
 * SDL for the whole poll, so callers read slot 0 before the others. TVirtualPad attaches an SDL
 * virtual joystick whose buttons and sticks are set through the same button table and the reverse
 * of the same axis convention.
 */
#include "platform/PController.h"

#include <SDL.h>

#include <algorithm>

namespace vantero::platform {

namespace {

// The pads in their slots; null where no pad sits.
std::array<SDL_GameController *, PadSlots> Pads{};
bool Started = false;
// Shared by all slots: each successful read takes the next number.
uint32_t Packets = 0;

int SlotOfInstance(SDL_JoystickID instance)
{
	for (int slot = 0; slot < PadSlots; ++slot)
		if (Pads[slot] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Pads[slot])) == instance)
			return slot;
	return -1;
}

// SDL's y axes grow downwards; the game's grow upwards. -32768 has no positive twin and becomes 32767.
int16_t Upward(Sint16 value)
{
	// Example: 1000 becomes -1000, while -32768 would become 32768, which is out of range, so min
	// gives 32767.
	return static_cast<int16_t>(std::min(32767, -static_cast<int>(value)));
}

// Drops slots whose pad has gone, and opens pads SDL knows but no slot holds yet.
void RefreshPads()
{
	// Detached pads are closed before new ones are opened, so a freed slot can be reused in the
	// same pass.
	for (SDL_GameController *&pad : Pads)
		if (pad && !SDL_GameControllerGetAttached(pad)) {
			SDL_GameControllerClose(pad);
			pad = nullptr;
		}
	const int count = SDL_NumJoysticks();
	for (int index = 0; index < count; ++index)
		if (SDL_IsGameController(index) && SlotOfInstance(SDL_JoystickGetDeviceInstanceID(index)) < 0)
			ControllerAdded(index);
}

struct TButtonBit {
	SDL_GameControllerButton Button;
	uint16_t Bit;
};

// The same table maps real pads' buttons to bits when reading and presses the virtual pad's
// buttons from bits.
constexpr TButtonBit ButtonBits[] = {
	{SDL_CONTROLLER_BUTTON_DPAD_UP, PadUp},
	{SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadDown},
	{SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadLeft},
	{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadRight},
	{SDL_CONTROLLER_BUTTON_START, PadStart},
	{SDL_CONTROLLER_BUTTON_BACK, PadBack},
	{SDL_CONTROLLER_BUTTON_LEFTSTICK, PadLeftThumb},
	{SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadRightThumb},
	{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadLeftShoulder},
	{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadRightShoulder},
	{SDL_CONTROLLER_BUTTON_A, PadA},
	{SDL_CONTROLLER_BUTTON_B, PadB},
	{SDL_CONTROLLER_BUTTON_X, PadX},
	{SDL_CONTROLLER_BUTTON_Y, PadY},
};

} // namespace

void InitControllers()
{
	if (Started)
		return;
	// Pads keep reporting while another window has the focus, so that a button released meanwhile
	// is not seen as held when the game comes back.
	SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
	// On failure Started stays false, and the next ReadPad tries again.
	if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
		return;
	Started = true;
	RefreshPads();
}

void ControllerAdded(int deviceIndex)
{
	if (!Started || !SDL_IsGameController(deviceIndex))
		return;
	// A pad already in a slot is left alone, since both RefreshPads and a device event can report
	// it. When every slot is taken, the new pad is ignored.
	if (SlotOfInstance(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0)
		return;
	const auto free = std::find(Pads.begin(), Pads.end(), nullptr);
	if (free == Pads.end())
		return;
	*free = SDL_GameControllerOpen(deviceIndex);
}

void ControllerRemoved(int instanceId)
{
	const int slot = SlotOfInstance(instanceId);
	if (slot < 0)
		return;
	SDL_GameControllerClose(Pads[slot]);
	Pads[slot] = nullptr;
}

bool ReadPad(int slot, TPadState &state)
{
	// Cleared first, so every false return leaves a zeroed state.
	state = TPadState{};
	if (slot < 0 || slot >= PadSlots)
		return false;
	if (!Started)
		InitControllers();
	if (!Started)
		return false;
	if (slot == 0) {
		// One update per poll of all four slots.
		SDL_GameControllerUpdate();
		RefreshPads();
	}
	SDL_GameController *pad = Pads[slot];
	if (!pad)
		return false;
	// Numbered only when a pad is actually read, so an empty slot does not advance the count.
	state.PacketNumber = ++Packets;
	for (const TButtonBit &bit : ButtonBits)
		if (SDL_GameControllerGetButton(pad, bit.Button))
			state.Buttons |= bit.Bit;
	state.LX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
	state.LY = Upward(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
	state.RX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
	state.RY = Upward(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
	// Trigger axes are clamped at 0, then shifted by 7 to fit a byte, for example 32767 becomes
	// 255.
	state.LeftTrigger = static_cast<uint8_t>(std::max(0, static_cast<int>(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT))) >> 7);
	state.RightTrigger = static_cast<uint8_t>(std::max(0, static_cast<int>(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT))) >> 7);
	return true;
}

void RumblePad(int slot, uint16_t lowFrequency, uint16_t highFrequency)
{
	if (slot < 0 || slot >= PadSlots || !Pads[slot])
		return;
	// The game stops the motors itself; the duration only bounds a rumble the game never stops.
	constexpr Uint32 LongestRumbleMs = 10000;
	// Zero intensities are sent with a zero duration.
	SDL_GameControllerRumble(Pads[slot], lowFrequency, highFrequency,
		lowFrequency == 0 && highFrequency == 0 ? 0 : LongestRumbleMs);
}

void CloseControllers()
{
	for (SDL_GameController *&pad : Pads)
		if (pad) {
			SDL_GameControllerClose(pad);
			pad = nullptr;
		}
}

// --- Virtual pad ---

namespace {

int SDLCALL RecordRumble(void *userdata, Uint16 low, Uint16 high)
{
	auto *motors = static_cast<std::array<uint16_t, 2> *>(userdata);
	(*motors)[0] = low;
	(*motors)[1] = high;
	return 0;
}

int DeviceIndexOf(int instance)
{
	const int count = SDL_NumJoysticks();
	for (int index = 0; index < count; ++index)
		if (SDL_JoystickGetDeviceInstanceID(index) == instance)
			return index;
	return -1;
}

} // namespace

TVirtualPad::TVirtualPad()
{
	InitControllers();
	if (!Started)
		return;
	SDL_VirtualJoystickDesc desc{};
	desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
	desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
	desc.naxes = SDL_CONTROLLER_AXIS_MAX;
	// Buttons run up to the last d-pad direction, which covers every button in ButtonBits.
	desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
	desc.name = "Vantero virtual pad";
	// The rumble callback writes the two motor values into Rumble.
	desc.userdata = &Rumble;
	desc.Rumble = RecordRumble;
	DeviceIndex = SDL_JoystickAttachVirtualEx(&desc);
	if (DeviceIndex < 0)
		return;
	Joystick = SDL_JoystickOpen(DeviceIndex);
	// A device that attached but could not be opened is detached again, and DeviceIndex -1 marks
	// that nothing is held.
	if (!Joystick) {
		SDL_JoystickDetachVirtual(DeviceIndex);
		DeviceIndex = -1;
		return;
	}
	InstanceId = SDL_JoystickInstanceID(Joystick);
}

TVirtualPad::~TVirtualPad()
{
	Detach();
}

void TVirtualPad::Detach()
{
	if (DeviceIndex < 0)
		return;
	SDL_JoystickClose(Joystick);
	Joystick = nullptr;
	// The device is looked up again by instance id, because its device index can change while it
	// is attached.
	const int index = DeviceIndexOf(InstanceId);
	if (index >= 0)
		SDL_JoystickDetachVirtual(index);
	DeviceIndex = -1;
	InstanceId = -1;
}

void TVirtualPad::SetButtons(uint16_t mask, bool down)
{
	if (!Joystick)
		return;
	for (const TButtonBit &bit : ButtonBits)
		if (mask & bit.Bit)
			SDL_JoystickSetVirtualButton(Joystick, bit.Button, down ? SDL_PRESSED : SDL_RELEASED);
}

void TVirtualPad::Reset()
{
	// Releases every mapped button and centres both sticks.
	SetButtons(0xFFFF, false);
	SetLeftStick(0, 0);
	SetRightStick(0, 0);
}

void TVirtualPad::SetAxis(int axis, int value)
{
	if (Joystick)
		SDL_JoystickSetVirtualAxis(Joystick, axis, static_cast<Sint16>(std::clamp(value, -32768, 32767)));
}

void TVirtualPad::SetLeftStick(int16_t x, int16_t y)
{
	SetAxis(SDL_CONTROLLER_AXIS_LEFTX, x);
	// Negated back to SDL's downward y, the reverse of Upward. For y = -32768 the result 32768 is
	// clamped to 32767 by SetAxis.
	SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -static_cast<int>(y));
}

void TVirtualPad::SetRightStick(int16_t x, int16_t y)
{
	SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, x);
	SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, -static_cast<int>(y));
}

} // namespace vantero::platform
