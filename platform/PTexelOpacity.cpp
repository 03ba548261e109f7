/*
 * Scan packs a 256x256 ARGB level into one 64-bit word per row of 4x4 blocks; Opaque tests a texel
 * rectangle against the words of the block rows it touches, with FAll standing in for the words
 * when all blocks or none are opaque.
 */
#include "platform/PTexelOpacity.h"

#include <cstddef>

namespace vantero::platform {

void TTexelOpacity::Scan(const uint32_t *argb)
{
	FRows.assign(Blocks, 0);
	bool any = false, all = true;
	for (int by = 0; by < Blocks; ++by) {
		// A texel row at a time: a block stays opaque while every texel of it seen so far is.
		uint64_t bits = ~0ull;
		for (int y = by * Block; y < (by + 1) * Block && bits; ++y) {
			const uint32_t *row = argb + static_cast<std::size_t>(y) * Size;
			for (int bx = 0; bx < Blocks; ++bx) {
				uint32_t every = ~0u;
				for (int x = bx * Block; x < (bx + 1) * Block; ++x)
					every &= row[x];
				// The AND of a block's texels in this row has alpha 0xFF only when every texel's
				// alpha is 0xFF.
				if (every >> 24 != 0xFF)
					bits &= ~(1ull << bx);
			}
		}
		FRows[static_cast<std::size_t>(by)] = bits;
		any = any || bits != 0;
		all = all && bits == ~0ull;
	}
	if (!any || all)
		Clear();
	FAll = all;
}

void TTexelOpacity::Clear()
{
	FAll = false;
	FRows.clear();
	FRows.shrink_to_fit();
}

bool TTexelOpacity::Opaque(int left, int top, int right, int bottom) const
{
	if (left < 0 || top < 0 || right > Size || bottom > Size || left >= right || top >= bottom)
		return false;
	if (FAll || FRows.empty())
		return FAll;
	const int from = left / Block, to = (right - 1) / Block + 1;
	// The to == 64 case avoids a shift by 64. Example: left 5, right 12 give from 1, to 3, mask
	// 0b110.
	const uint64_t mask = (to == 64 ? ~0ull : (1ull << to) - 1) & ~((1ull << from) - 1);
	for (int by = top / Block; by <= (bottom - 1) / Block; ++by)
		if ((FRows[static_cast<std::size_t>(by)] & mask) != mask)
			return false;
	return true;
}

} // namespace vantero::platform
