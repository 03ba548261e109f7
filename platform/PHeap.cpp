#include "platform/PHeap.h"

#include <malloc.h>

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

} // namespace vantero::platform
