/*
 * Screen helpers: draw a named sequence's first frame, doing nothing when there is no pool, no
 * such sequence or no frames, and view a player as its profile.
 */
#include "screens/UScreenDrawing.h"

#include "game/UPlayer.h"
#include "render/USprite.h"
#include "render/USpritePool.h"

namespace vantero {

void DrawPicture(const std::string &SpriteName, double X, double Y)
{
	TSequence *const sequence = SpritePool != nullptr ? SpritePool->FindSequence(SpriteName) : nullptr;
	if (sequence == nullptr || sequence->FrameCount() == 0)
		return;
	DrawSpriteAt(sequence->Frame(0), X, Y);
}

TPlayer &ProfileOf(IPlayer &Player)
{
	// A reference dynamic_cast throws std::bad_cast when Player is not a TPlayer.
	return dynamic_cast<TPlayer &>(Player);
}

} // namespace vantero
