#include "platform/PHeap.h"
#include "platform/PMemoryReport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace vantero::platform;

namespace {

constexpr size_t TextureBytes = 256 * 256 * 4;
constexpr size_t TextureCount = 200; // 50 MB
// Large enough that no free chunk serves it: it comes from the heap's top, right after its texture.
constexpr size_t SpriteBytes = 40 * 1024;

// The address sanitizer's allocator replaces malloc's (gcc says so with a macro, clang as a feature).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool MallocReplaced = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool MallocReplaced = true;
#else
constexpr bool MallocReplaced = false;
#endif
#else
constexpr bool MallocReplaced = false;
#endif

} // namespace

// Textures decoded between small lasting allocations (their sprites), then freed as they go to the
// driver: their memory must leave the process, not stay behind as holes between the small ones.
TEST(Heap, FreedTextureSizedBlocksLeaveTheProcess)
{
	if (MallocReplaced)
		GTEST_SKIP() << "the sanitizer's allocator replaces malloc's";
	KeepLargeBlocksApart();
	// A freed mapped block is what taught malloc to serve blocks of its size from the heap.
	void *volatile first = std::malloc(TextureBytes);
	std::free(first);

	const size_t before = ReadProcessMemory().ResidentAnon;
	std::vector<std::unique_ptr<char[]>> textures;
	std::vector<std::unique_ptr<char[]>> sprites;
	for (size_t i = 0; i < TextureCount; ++i) {
		textures.push_back(std::make_unique_for_overwrite<char[]>(TextureBytes));
		std::memset(textures.back().get(), static_cast<int>(i), TextureBytes);
		sprites.push_back(std::make_unique<char[]>(SpriteBytes));
	}
	const size_t loaded = ReadProcessMemory().ResidentAnon;
	ASSERT_GT(loaded, before + TextureCount * TextureBytes * 9 / 10);

	textures.clear();
	const size_t uploaded = ReadProcessMemory().ResidentAnon;
	EXPECT_LT(uploaded, before + TextureCount * (SpriteBytes + TextureBytes / 10))
		<< "before " << before << ", loaded " << loaded << ", after freeing " << uploaded;
}

// The start of play warms the heap: the blocks play then takes (a chain's brick flights) must find
// resident pages, not take one page fault each, even right after loading gave the free pages back.
TEST(Heap, WarmedHeapServesTheNextAllocationsWithoutPageFaults)
{
	if (MallocReplaced)
		GTEST_SKIP() << "the sanitizer's allocator replaces malloc's";
	KeepLargeBlocksApart();
	ReleaseFreeHeap();
	WarmHeap(size_t{8} << 20);
	constexpr size_t blockBytes = 9 * 1024;
	constexpr size_t blockCount = 400; // 3.6 MB, about 900 pages
	std::vector<std::unique_ptr<char[]>> blocks;
	blocks.reserve(blockCount);
	const long before = ThreadPageFaults();
	for (size_t i = 0; i < blockCount; ++i) {
		blocks.push_back(std::make_unique_for_overwrite<char[]>(blockBytes));
		std::memset(blocks.back().get(), 1, blockBytes);
	}
	EXPECT_LT(ThreadPageFaults() - before, 20);
}
