/*
 * Builds frames that keep a width and height but draw nothing, and registers a sequence of such
 * frames in a sprite pool under a name and pack.
 */
#include "render/UBlankSequence.h"

#include "render/USpritePool.h"

#include <memory>

namespace vantero {

TBlankSprite::TBlankSprite(int Width, int Height)
{
	this->Width = Width;
	this->Height = Height;
}

void AddBlankSequence(TSpritePool &Pool, const std::string &PackId, const std::string &Name, int Frames, int Width,
	int Height)
{
	auto sequence = std::make_unique<TSequence>(Name, true);
	for (int i = 0; i < Frames; ++i)
		sequence->AddFrame(std::make_unique<TBlankSprite>(Width, Height));
	Pool.AddSequence(PackId, std::move(sequence));
}

} // namespace vantero
