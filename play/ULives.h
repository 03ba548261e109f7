#pragma once
// The lives of a game and the life indicator of the game screen: an icon that spins when a life
// comes or goes, and the number of lives, whose old picture disappears before the new one appears.
// The game screen owns one and draws it every frame.

#include "scene/UAnimation.h"

#include <memory>

namespace vantero {

class TLives {
public:
	// No lives, nothing shown yet.
	TLives();
	TLives(const TLives &) = delete;
	TLives &operator=(const TLives &) = delete;

	// Shows the icon and the number of Lives at ("LifeX", "LifeY"); Animated spins the icon and turns
	// the old number into the new one, otherwise the new number stands at once.
	void ShowLives(bool Animated);
	// A life earned from points: one more unless at "MaxLifeCount" ("fx/life up" and the animation); true when added.
	bool EarnLife();
	// Developer key: More adds a life unless there are more than 5, else one goes unless fewer than 2; then
	// shows them animated (also when the number stays).
	void AddOrRemoveLife(bool More);
	// Draws (and advances) the icon and the number.
	void Draw();

	// The sprite of the number of lives N (1 or more): "stuff/life" + two digits of N - 1 + Suffix.
	static std::string NumberSprite(int N, const char *Suffix);

public:
	// Lives of the game, and the number the indicator shows (0: none shown yet).
	int Lives = 0;
	int ShownLives = 0;
	// The indicator (owned).
	std::unique_ptr<TAnimation> Icon;
	std::unique_ptr<TAnimation> Number;
};

} // namespace vantero
