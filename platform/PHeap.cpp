#include "platform/PHeap.h"

#include <malloc.h>

#include <cstdlib>
#include <vector>

namespace vantero::platform {

void KeepLargeBlocksApart()
{
	// Setting the threshold also stops glibc raising it each time a mapped block is freed, which is
	// what would otherwise move every texture-sized block into the arenas after the first one.
	mallopt(M_MMAP_THRESHOLD, 128 * 1024);
	// That also fixes the trim threshold at its small default, and a frame's passing blocks would then
	// grow and shrink the heap many times a frame; up to 16 MB free at the top stays (the ends of
	// loading give it back).
	mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
}

void ReleaseFreeHeap()
{
	malloc_trim(0);
}

void WarmHeap(size_t Bytes)
{
	// Blocks of a page, below the mapping threshold: malloc serves them from the free holes before it
	// grows the heap, and freed they go back where they were, now resident.
	constexpr size_t block = 4096;
	std::vector<void *> blocks;
	blocks.reserve(Bytes / block + 1);
	for (size_t warmed = 0; warmed < Bytes; warmed += block) {
		void *const memory = std::malloc(block);
		if (memory == nullptr)
			break;
		// A block spans at most two pages: touch both ends.
		volatile char *const bytes = static_cast<char *>(memory);
		bytes[0] = 0;
		bytes[block - 1] = 0;
		blocks.push_back(memory);
	}
	for (void *const memory : blocks)
		std::free(memory);
}

} // namespace vantero::platform
