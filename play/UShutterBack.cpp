/*
 * After the picture renders, draws the level folder's sign at this object's place plus its
 * parent's; without folder or pool nothing is drawn.
 */
#include "play/UShutterBack.h"

#include "render/USprite.h"
#include "render/USpritePool.h"

namespace vantero {

void TShutterBack::AfterRender()
{
	if (Folder.empty() || SpritePool == nullptr)
		return;
	TSequence &sign = SpritePool->GetSequence(Folder + "parch_sign");
	double x = CurrentKey.X;
	double y = CurrentKey.Y;
	if (Parent != nullptr) {
		x += Parent->CurrentKey.X;
		y += Parent->CurrentKey.Y;
	}
	DrawSpriteAt(sign.Frame(0), x, y);
}

} // namespace vantero
