#pragma once
// Which texels of a 256x256 level are opaque (alpha 255), one bit each, so that a draw can tell
// whether the texels it samples hide everything beneath it.

#include <cstdint>
#include <vector>

namespace vantero::platform {

class TTexelOpacity {
public:
	// Side of the level in texels.
	static constexpr int Size = 256;

	// Takes the alpha of Size x Size ARGB texels, row by row.
	void Scan(const uint32_t *argb);
	// Forgets the texels: none is opaque.
	void Clear();
	// Whether every texel of [left, right) x [top, bottom) is opaque (false for texels outside the
	// level and for an empty rectangle).
	bool Opaque(int left, int top, int right, int bottom) const;

private:
	static constexpr int WordsPerRow = Size / 64;
	// A bit per texel, rows top-down, the low bit of each word its leftmost texel; empty when all
	// texels or none are opaque (FAll tells which).
	std::vector<uint64_t> FBits;
	bool FAll = false;
};

} // namespace vantero::platform
