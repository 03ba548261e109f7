// A texture's texels lie on whole pages of their own, so that a 256x256 texture holds 64 pages, not
// the 65 that malloc's bookkeeping in front of the block would make resident; and they still work
// as texels: every format's texture is written through a lock and read back whole.

#include "platform/PPageAllocator.h"
#include "platform/PRenderBackend.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace vantero::platform;

namespace {

TEST(PageAllocator, TexelsTakeWholePagesOfTheirOwnAndKeepWhatALockWrote)
{
	const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
	for (const TTextureFormat format :
		{TTextureFormat::A8R8G8B8, TTextureFormat::X8R8G8B8, TTextureFormat::R5G6B5, TTextureFormat::A4R4G4B4}) {
		SCOPED_TRACE(static_cast<int>(format));
		const size_t before = TBackendTexture::CpuCopyBytes();
		{
			TBackendTexture texture(format, TTexturePool::Managed);
			EXPECT_EQ(reinterpret_cast<uintptr_t>(texture.Argb()) % page, 0u);
			EXPECT_EQ(TBackendTexture::CpuCopyBytes() - before, 256u * 256u * 4u);
			// The last row's last texel, the one a block with a header in front would put on a page of its own.
			uint8_t *const rows = texture.Lock();
			ASSERT_NE(rows, nullptr);
			const int pitch = texture.Pitch();
			std::memset(rows + static_cast<size_t>(pitch) * 255, 0xFF, static_cast<size_t>(pitch));
			texture.Unlock();
			EXPECT_EQ(texture.Argb()[256 * 256 - 1], 0xFFFFFFFFu);
			EXPECT_EQ(texture.Argb()[0] >> 24, format == TTextureFormat::X8R8G8B8 || format == TTextureFormat::R5G6B5 ? 0xFFu : 0u);
		}
		EXPECT_EQ(TBackendTexture::CpuCopyBytes(), before);
	}
}

TEST(PageAllocator, AnyBlockIsPageAlignedAndUsableToItsEnd)
{
	const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
	for (const size_t count : {size_t{1}, size_t{1023}, size_t{1024}, size_t{1025}, size_t{65536}}) {
		SCOPED_TRACE(count);
		std::vector<uint32_t, TPageAllocator<uint32_t>> block(count, 7u);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(block.data()) % page, 0u);
		block.back() = 9u;
		block.push_back(11u);
		EXPECT_EQ(block[count - 1], 9u);
		EXPECT_EQ(block[count], 11u);
		EXPECT_EQ(block.front(), count == 1 ? 9u : 7u);
	}
}

} // namespace
