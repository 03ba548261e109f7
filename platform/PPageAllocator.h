#pragma once
// An allocator that gives each block whole pages of its own, straight from the system. malloc puts its
// bookkeeping in front of a large block, so a block of a whole number of pages (a 256x256 texture's
// texels) spans one page more, and that page becomes resident with the block's last bytes.

#include <cstddef>
#include <new>

namespace vantero::platform {

// Maps Bytes (rounded up to whole pages) of zeroed memory; null when the system has none.
void *MapPages(size_t Bytes);
// Unmaps a block of Bytes that MapPages gave.
void UnmapPages(void *Block, size_t Bytes);

template <typename T>
class TPageAllocator {
public:
	using value_type = T;

	TPageAllocator() = default;
	template <typename U>
	TPageAllocator(const TPageAllocator<U> &) noexcept
	{
	}

	// Whole pages for Count values.
	T *allocate(size_t Count)
	{
		void *const block = MapPages(Count * sizeof(T));
		if (block == nullptr)
			throw std::bad_alloc();
		return static_cast<T *>(block);
	}
	// Gives the pages of a block of Count values back to the system.
	void deallocate(T *Block, size_t Count) noexcept { UnmapPages(Block, Count * sizeof(T)); }

	template <typename U>
	bool operator==(const TPageAllocator<U> &) const noexcept
	{
		return true;
	}
};

} // namespace vantero::platform
