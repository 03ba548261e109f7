// Texels are held once: the software backend keeps one ARGB copy per texture (a 16-bit format has
// its own rows only while locked); GL drops the copy of a drawable texture once it is uploaded (at
// its first draw, or ahead of it when handed over) and reads the texture back when it is locked or
// read again.

#include "RenderTestKit.h"

#include "platform/PGLBackend.h"
#include "platform/PGLTexture.h"
#include "platform/PMemoryReport.h"

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace vantero::rendertest {
namespace {

using platform::TBackendTexture;
using platform::TTextureFormat;
using platform::TTexturePool;

constexpr size_t CopyBytes = 256 * 256 * 4;

// A texel pattern that tells every position apart, in the format's layout.
uint32_t PatternTexel(TTextureFormat format, int i)
{
	const uint32_t argb = 0x80000000u | static_cast<uint32_t>(i * 2654435761u) >> 8;
	return platform::ArgbToTexel(format, (format == TTextureFormat::A1R5G5B5 ? 0xFF000000u : 0u) | argb);
}

void WritePattern(TBackendTexture &texture)
{
	uint8_t *rows = texture.Lock();
	ASSERT_NE(rows, nullptr);
	const int bytes = platform::BytesPerTexel(texture.Format());
	for (int i = 0; i < 256 * 256; ++i) {
		const uint32_t texel = PatternTexel(texture.Format(), i);
		std::memcpy(rows + static_cast<size_t>(i) * bytes, &texel, static_cast<size_t>(bytes));
	}
	texture.Unlock();
}

// Compares the locked rows and the ARGB view with the pattern.
void ExpectPattern(TBackendTexture &texture)
{
	const int bytes = platform::BytesPerTexel(texture.Format());
	const uint8_t *rows = texture.Lock();
	ASSERT_NE(rows, nullptr);
	int wrong = 0;
	for (int i = 0; i < 256 * 256; ++i) {
		uint32_t texel = 0;
		std::memcpy(&texel, rows + static_cast<size_t>(i) * bytes, static_cast<size_t>(bytes));
		wrong += texel != PatternTexel(texture.Format(), i);
	}
	texture.Unlock();
	const uint32_t *argb = texture.Argb();
	for (int i = 0; i < 256 * 256; ++i)
		wrong += argb[i] != platform::TexelToArgb(texture.Format(), PatternTexel(texture.Format(), i));
	EXPECT_EQ(wrong, 0) << "format " << static_cast<int>(texture.Format());
}

TEST(TextureCopy, SoftwareTexturesHoldOneArgbCopyInEveryFormat)
{
	auto backend = platform::CreateSoftwareBackend({}, platform::TPresentParams{64, 64});
	for (const TTextureFormat format : {TTextureFormat::A8R8G8B8, TTextureFormat::X8R8G8B8, TTextureFormat::R5G6B5,
			 TTextureFormat::A1R5G5B5, TTextureFormat::A4R4G4B4}) {
		const size_t before = TBackendTexture::CpuCopyBytes();
		const size_t texturesBefore = platform::LiveTextureCount();
		const size_t texelsBefore = platform::LiveTextureBytes();
		auto texture = backend->CreateTexture(format, TTexturePool::Managed);
		EXPECT_EQ(TBackendTexture::CpuCopyBytes() - before, CopyBytes);
		// The memory report counts the texels at the texture's own format.
		EXPECT_EQ(platform::LiveTextureCount() - texturesBefore, 1u);
		EXPECT_EQ(platform::LiveTextureBytes() - texelsBefore, 256u * 256u * platform::BytesPerTexel(format));
		// A 16-bit format gets rows of its own only while locked.
		texture->Lock();
		EXPECT_EQ(TBackendTexture::CpuCopyBytes() - before, CopyBytes + (platform::BytesPerTexel(format) == 2 ? CopyBytes / 2 : 0));
		texture->Unlock();
		EXPECT_EQ(TBackendTexture::CpuCopyBytes() - before, CopyBytes);
		WritePattern(*texture);
		ExpectPattern(*texture);
		texture.reset();
		EXPECT_EQ(TBackendTexture::CpuCopyBytes(), before);
		EXPECT_EQ(platform::LiveTextureCount(), texturesBefore);
		EXPECT_EQ(platform::LiveTextureBytes(), texelsBefore);
	}
}

TEST(TextureCopy, UnusedBitsOfXrgbReadBackSet)
{
	auto backend = platform::CreateSoftwareBackend({}, platform::TPresentParams{64, 64});
	auto texture = backend->CreateTexture(TTextureFormat::X8R8G8B8, TTexturePool::Managed);
	uint8_t *rows = texture->Lock();
	const uint32_t texel = 0x00123456u;
	std::memcpy(rows, &texel, 4);
	texture->Unlock();
	EXPECT_EQ(texture->Argb()[0], 0xFF123456u);
}

class GLTextureCopyTest : public RenderTest {
protected:
	void SetUp() override
	{
		RenderTest::SetUp();
		platform::TPresentParams probe{64, 64};
		if (!platform::CreateGLBackend({}, probe))
			GTEST_SKIP() << "no OpenGL 3.3 context";
		MakeBackend = [](platform::TWindowHandle window, const platform::TPresentParams &params) {
			return platform::CreateGLBackend(window, params);
		};
		TDeviceOptions options;
		options.Width = 64;
		options.Height = 64;
		OpenDevice(options);
	}

	// Draws the texture's top-left 8x8 texels at (0, 0) and reads the pixel at (x, y).
	uint32_t DrawAndRead(TBackendTexture &texture, int x, int y)
	{
		platform::IRenderBackend &backend = Backend();
		backend.Clear(0xFF000000u);
		backend.BeginScene();
		backend.States = platform::TRenderStates{};
		backend.SetTexture(&texture);
		const float s = 8.0f / 256.0f;
		const platform::TTexVertex quad[4] = {{-0.5f, 7.5f, 0, 0xFFFFFFFFu, 0, s}, {7.5f, 7.5f, 0, 0xFFFFFFFFu, s, s},
			{-0.5f, -0.5f, 0, 0xFFFFFFFFu, 0, 0}, {7.5f, -0.5f, 0, 0xFFFFFFFFu, s, 0}};
		backend.DrawTexturedStrip(quad, 4);
		backend.EndScene();
		return backend.ReadPixels()[static_cast<size_t>(y) * 64 + static_cast<size_t>(x)] & 0xFFFFFFu;
	}
};

TEST_F(GLTextureCopyTest, DrawnTexturesDropTheirCopyAndReadBackWhenLockedOrRead)
{
	for (const TTextureFormat format : {TTextureFormat::A8R8G8B8, TTextureFormat::A4R4G4B4}) {
		const size_t before = TBackendTexture::CpuCopyBytes();
		auto texture = Backend().CreateTexture(format, TTexturePool::Managed);
		WritePattern(*texture);
		const uint32_t drawn = DrawAndRead(*texture, 3, 2);
		EXPECT_EQ(drawn, platform::TexelToArgb(format, PatternTexel(format, 2 * 256 + 3)) & 0xFFFFFFu);
		EXPECT_FALSE(texture->HasCpuCopy());
		EXPECT_EQ(TBackendTexture::CpuCopyBytes(), before);

		// A piece written into the uploaded texture keeps every other texel and shows when drawn.
		uint8_t *rows = texture->Lock();
		ASSERT_NE(rows, nullptr);
		const uint32_t white = platform::ArgbToTexel(format, 0xFFFFFFFFu);
		std::memcpy(rows + 2 * texture->Pitch() + 3 * platform::BytesPerTexel(format), &white,
			static_cast<size_t>(platform::BytesPerTexel(format)));
		texture->Unlock();
		EXPECT_EQ(DrawAndRead(*texture, 3, 2), 0xFFFFFFu);
		EXPECT_EQ(DrawAndRead(*texture, 4, 2), platform::TexelToArgb(format, PatternTexel(format, 2 * 256 + 4)) & 0xFFFFFFu);
		EXPECT_FALSE(texture->HasCpuCopy());

		// Reading the ARGB view restores the texels, and that copy stays for the next reader.
		const uint32_t *argb = texture->Argb();
		EXPECT_EQ(argb[2 * 256 + 3], 0xFFFFFFFFu);
		EXPECT_EQ(argb[5 * 256 + 7], platform::TexelToArgb(format, PatternTexel(format, 5 * 256 + 7)));
		DrawAndRead(*texture, 0, 0);
		EXPECT_TRUE(texture->HasCpuCopy());
	}
}

// Textures handed over complete go to the card ahead of their first draw, a slice at a time, and drop
// their copies then; drawn, locked or freed meanwhile, they leave the queue without an upload.
TEST_F(GLTextureCopyTest, HandedOverTexturesGoUpASliceAtATimeBeforeTheirFirstDraw)
{
	constexpr size_t Upload = platform::TGLTexture::UploadBytes;
	platform::IRenderBackend &backend = Backend();
	std::vector<std::unique_ptr<TBackendTexture>> textures;
	for (const TTextureFormat format : {TTextureFormat::A8R8G8B8, TTextureFormat::A4R4G4B4, TTextureFormat::A8R8G8B8,
			 TTextureFormat::R5G6B5, TTextureFormat::A8R8G8B8})
		textures.push_back(backend.CreateTexture(format, TTexturePool::Managed));
	auto bundleTexture = backend.CreateTexture(TTextureFormat::A8R8G8B8, TTexturePool::SystemMemory);
	std::vector<TBackendTexture *> handed;
	for (const auto &texture : textures) {
		WritePattern(*texture);
		handed.push_back(texture.get());
	}
	WritePattern(*bundleTexture);
	handed.push_back(bundleTexture.get());
	TBackendTexture &first = *textures[0], &drawn = *textures[1], &locked = *textures[2], &third = *textures[4];
	const size_t before = TBackendTexture::CpuCopyBytes();

	// Handed over twice, each goes once; the bundle writer's texture never.
	backend.QueueUploads(handed);
	backend.QueueUploads(handed);
	EXPECT_EQ(backend.UploadQueued(0), 5 * Upload);
	EXPECT_TRUE(first.HasCpuCopy());

	// The smallest slice is one texture.
	EXPECT_EQ(backend.UploadQueued(1), 4 * Upload);
	EXPECT_FALSE(first.HasCpuCopy());
	EXPECT_TRUE(drawn.HasCpuCopy());

	// Drawn first, locked, or freed: no upload from the queue, and the slice takes the next one.
	DrawAndRead(drawn, 0, 0);
	ASSERT_NE(locked.Lock(), nullptr);
	textures[3].reset();
	EXPECT_EQ(backend.UploadQueued(1), 0u);
	EXPECT_FALSE(third.HasCpuCopy());
	EXPECT_TRUE(locked.HasCpuCopy());
	locked.Unlock();
	EXPECT_TRUE(bundleTexture->HasCpuCopy());
	EXPECT_EQ(before - TBackendTexture::CpuCopyBytes(), 4 * CopyBytes);

	// What went up ahead is what the texels were: drawn, and read back.
	EXPECT_EQ(DrawAndRead(first, 3, 2),
		platform::TexelToArgb(first.Format(), PatternTexel(first.Format(), 2 * 256 + 3)) & 0xFFFFFFu);
	ExpectPattern(third);
	ExpectPattern(locked);
}

// A texture freed on another thread (an old picture set given back) leaves the queue first.
TEST_F(GLTextureCopyTest, ATextureFreedElsewhereLeavesTheQueue)
{
	platform::IRenderBackend &backend = Backend();
	auto kept = backend.CreateTexture(TTextureFormat::A8R8G8B8, TTexturePool::Managed);
	auto freed = backend.CreateTexture(TTextureFormat::A8R8G8B8, TTexturePool::Managed);
	WritePattern(*kept);
	WritePattern(*freed);
	backend.QueueUploads({freed.get(), kept.get()});
	std::thread([&freed] { freed.reset(); }).join();
	EXPECT_EQ(backend.UploadQueued(0), platform::TGLTexture::UploadBytes);
	EXPECT_EQ(backend.UploadQueued(1), 0u);
	EXPECT_FALSE(kept->HasCpuCopy());
	ExpectPattern(*kept);
}

TEST_F(GLTextureCopyTest, SystemMemoryTexturesKeepTheirCopyForTheBundleWriter)
{
	auto texture = Backend().CreateTexture(TTextureFormat::A8R8G8B8, TTexturePool::SystemMemory);
	WritePattern(*texture);
	DrawAndRead(*texture, 0, 0);
	EXPECT_TRUE(texture->HasCpuCopy());
	ExpectPattern(*texture);
}

} // namespace
} // namespace vantero::rendertest
