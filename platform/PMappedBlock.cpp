/*
 * Gives each block its own anonymous private read-write mapping and asks the kernel to back it
 * with huge pages. A move hands the mapping over and leaves the source null and sized zero, so
 * only the new owner unmaps it.
 */
#include "platform/PMappedBlock.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>
#include <utility>

namespace vantero::platform {

// mmap rejects a zero length, so a request for zero bytes maps one byte.
TMappedBlock::TMappedBlock(size_t size) : FSize(std::max<size_t>(size, 1))
{
	void *const memory = mmap(nullptr, FSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
	if (memory == MAP_FAILED)
		throw std::bad_alloc();
	// Only advice: without huge pages the block is an ordinary mapping.
	madvise(memory, FSize, MADV_HUGEPAGE);
	FData = static_cast<uint8_t *>(memory);
}

TMappedBlock::~TMappedBlock()
{
	if (FData)
		munmap(FData, FSize);
}

TMappedBlock::TMappedBlock(TMappedBlock &&other) noexcept
	: FData(std::exchange(other.FData, nullptr)), FSize(std::exchange(other.FSize, 0))
{
}

TMappedBlock &TMappedBlock::operator=(TMappedBlock &&other) noexcept
{
	// Self-move is skipped, or the block would be unmapped while still held.
	if (this != &other) {
		if (FData)
			munmap(FData, FSize);
		FData = std::exchange(other.FData, nullptr);
		FSize = std::exchange(other.FSize, 0);
	}
	return *this;
}

} // namespace vantero::platform
