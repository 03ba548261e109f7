/*
 * Holds the handler slots, empty at start, and the developer flags, false at start; each wrapper
 * calls its handler only when one is installed and otherwise answers false or does nothing.
 */
#include "play/UBoardInput.h"

namespace vantero {

std::function<bool()> ControllerConnectedHandler;
std::function<void(uint16_t Speed, double Seconds)> VibrateHandler;
std::function<bool(int Key)> KeyHeldHandler;

bool DevForceBonus1 = false;
bool DevForceBonus2 = false;
bool DevForceSuperBonus = false;
bool DevForceBox1 = false;
bool DevForceBox2 = false;

bool ControllerConnected()
{
	return ControllerConnectedHandler ? ControllerConnectedHandler() : false;
}

void Vibrate(uint16_t Speed, double Seconds)
{
	if (VibrateHandler)
		VibrateHandler(Speed, Seconds);
}

bool KeyHeld(int Key)
{
	return KeyHeldHandler ? KeyHeldHandler(Key) : false;
}

} // namespace vantero
