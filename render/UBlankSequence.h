#pragma once
// Pictures that draw nothing, for headless runs (the bot, tools, tests): a blank frame of a size and
// a whole sequence of them under a game name.

#include "render/USprite.h"

#include <string>

namespace vantero {

class TSpritePool;

// A frame of Width x Height that draws nothing.
class TBlankSprite : public TSprite {
public:
	TBlankSprite(int Width, int Height);
	void Draw(TRect, int, uint8_t, double, double, double) override {}
	void DrawPieces(TRect, int, uint8_t, double, double, double) override {}
};

// Adds the sequence Name of Frames blank frames of Width x Height to the pool, in the pack PackId.
void AddBlankSequence(TSpritePool &Pool, const std::string &PackId, const std::string &Name, int Frames, int Width,
	int Height);

} // namespace vantero
