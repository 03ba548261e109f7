#pragma once
// Small helpers shared by the screens around play: a picture drawn by name, and the profile
// behind a player of the manager.

#include <string>

namespace vantero {

class IPlayer;
class TPlayer;

// Draws frame 0 of the named sequence with its top-left at (X, Y); nothing when the pool lacks it.
void DrawPicture(const std::string &SpriteName, double X, double Y);
// The profile behind a player of the manager (the manager's players are TPlayer).
TPlayer &ProfileOf(IPlayer &Player);

} // namespace vantero
