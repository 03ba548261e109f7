#pragma once
// Which texels of a 256x256 level are opaque (alpha 255), kept by blocks of 4x4 texels, one bit
// each (512 bytes for a level that mixes opaque and clear texels), so that a draw can tell whether
// the texels it samples hide everything beneath it. A block counts as opaque only when all its
// texels are: the answer may say no where every texel asked about is opaque, never yes where one
// is not.

#include <cstdint>
#include <vector>

namespace vantero::platform {

class TTexelOpacity {
public:
	// Side of the level in texels.
	static constexpr int Size = 256;
	// Side of a block in texels.
	static constexpr int Block = 4;

	// Takes the alpha of Size x Size ARGB texels, row by row.
	void Scan(const uint32_t *argb);
	// Forgets the texels: none is opaque.
	void Clear();
	// Whether every texel of [left, right) x [top, bottom) is known opaque (false for texels outside
	// the level, for an empty rectangle, and where a block it touches holds a texel that is not).
	bool Opaque(int left, int top, int right, int bottom) const;

private:
	static constexpr int Blocks = Size / Block;
	static_assert(Blocks == 64, "a row of blocks is one word");
	// A bit per block, rows of blocks top-down, the low bit of each word its leftmost block; empty
	// when all blocks or none are opaque (FAll tells which).
	std::vector<uint64_t> FRows;
	bool FAll = false;
};

} // namespace vantero::platform
