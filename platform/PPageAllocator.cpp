/*
 * Maps anonymous memory in whole pages, rounded up to the system page size.
 */
#include "platform/PPageAllocator.h"

#include <sys/mman.h>
#include <unistd.h>

namespace vantero::platform {

namespace {

size_t WholePages(size_t Bytes)
{
	static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
	return (Bytes + page - 1) / page * page;
}

} // namespace

void *MapPages(size_t Bytes)
{
	// A zero-byte request maps one page, and UnmapPages rounds zero the same way, so the two sizes
	// match.
	if (Bytes == 0)
		Bytes = 1;
	void *const block = mmap(nullptr, WholePages(Bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
	return block == MAP_FAILED ? nullptr : block;
}

void UnmapPages(void *Block, size_t Bytes)
{
	if (Block != nullptr)
		munmap(Block, WholePages(Bytes == 0 ? 1 : Bytes));
}

} // namespace vantero::platform
