#pragma once
// A large block of memory mapped on its own and, where the system allows, on huge pages: filling
// hundreds of megabytes then takes one page fault per 2 MB instead of one per 4 KB. Its bytes read
// as zero until written; room never written costs no memory.

#include <cstddef>
#include <cstdint>

namespace vantero::platform {

class TMappedBlock {
public:
	// No block yet.
	TMappedBlock() = default;
	// Maps size bytes (at least one); std::bad_alloc when there is no room.
	explicit TMappedBlock(size_t size);
	// Unmaps the block.
	~TMappedBlock();
	TMappedBlock(TMappedBlock &&other) noexcept;
	TMappedBlock &operator=(TMappedBlock &&other) noexcept;
	TMappedBlock(const TMappedBlock &) = delete;
	TMappedBlock &operator=(const TMappedBlock &) = delete;

	// The first byte.
	uint8_t *Data() const { return FData; }
	// The bytes mapped.
	size_t Size() const { return FSize; }

private:
	// The mapping; null once moved from.
	uint8_t *FData = nullptr;
	size_t FSize = 0;
};

} // namespace vantero::platform
