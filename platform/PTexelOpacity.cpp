#include "platform/PTexelOpacity.h"

#include <algorithm>

namespace vantero::platform {

void TTexelOpacity::Scan(const uint32_t *argb)
{
	FBits.assign(static_cast<size_t>(Size) * WordsPerRow, 0);
	bool any = false, all = true;
	for (int y = 0; y < Size; ++y)
		for (int w = 0; w < WordsPerRow; ++w) {
			const uint32_t *texels = argb + static_cast<size_t>(y) * Size + static_cast<size_t>(w) * 64;
			// Whole runs of opaque or of clear texels are the rule; only mixed runs go texel by texel.
			uint32_t every = ~0u, some = 0;
			for (int x = 0; x < 64; ++x) {
				every &= texels[x];
				some |= texels[x];
			}
			uint64_t bits = every >> 24 == 0xFF ? ~0ull : 0;
			if (!bits && some >> 24 == 0xFF)
				for (int x = 0; x < 64; ++x)
					bits |= static_cast<uint64_t>(texels[x] >> 24 == 0xFF) << x;
			FBits[static_cast<size_t>(y) * WordsPerRow + static_cast<size_t>(w)] = bits;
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
	FBits.clear();
	FBits.shrink_to_fit();
}

bool TTexelOpacity::Opaque(int left, int top, int right, int bottom) const
{
	if (left < 0 || top < 0 || right > Size || bottom > Size || left >= right || top >= bottom)
		return false;
	if (FAll || FBits.empty())
		return FAll;
	for (int w = left / 64; w <= (right - 1) / 64; ++w) {
		const int from = std::max(left, w * 64) - w * 64, to = std::min(right, w * 64 + 64) - w * 64;
		const uint64_t mask = (to == 64 ? ~0ull : (1ull << to) - 1) & ~((1ull << from) - 1);
		for (int y = top; y < bottom; ++y)
			if ((FBits[static_cast<size_t>(y) * WordsPerRow + static_cast<size_t>(w)] & mask) != mask)
				return false;
	}
	return true;
}

} // namespace vantero::platform
