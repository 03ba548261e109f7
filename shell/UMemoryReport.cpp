/*
 * Builds the memory report text. It starts with the platform's process figures and live texture
 * totals, then adds, for each named pool, the texels of the known packs it holds, then mixer and
 * heap figures. Every size goes through Megabytes and is shown with one decimal.
 */
#include "shell/UMemoryReport.h"

#include "config/UConfigKeyParser.h"
#include "platform/PMemoryReport.h"
#include "platform/PMixer.h"
#include "platform/PRenderBackend.h"
#include "render/UBundleCache.h"
#include "render/USpritePool.h"

#include <cstdio>

namespace vantero {

namespace {

std::string Megabytes(size_t bytes)
{
	char text[32];
	// Divides by 1048576 and keeps one decimal: 1572864 bytes gives "1.5".
	std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / (1024.0 * 1024.0));
	return text;
}

size_t PackBytes(const TTexturePack &pack)
{
	size_t bytes = 0;
	for (int i = 0; i < pack.TextureCount(); ++i)
		if (const platform::TBackendTexture *texture = pack.GetTexture(i))
			bytes += static_cast<size_t>(texture->Pitch()) * platform::TBackendTexture::Size;
	return bytes;
}

} // namespace

std::string MemoryReport(const TNamedPools &pools)
{
	const platform::TProcessMemory process = platform::ReadProcessMemory();
	std::string text = "Memory (MB): resident " + Megabytes(process.Resident) + " (peak " + Megabytes(process.Peak) +
		"; private " + Megabytes(process.ResidentAnon) + ", mapped files " + Megabytes(process.ResidentFile) +
		", shared " + Megabytes(process.ResidentShmem) + ")\n";
	text += "  textures: " + std::to_string(platform::LiveTextureCount()) + " alive, texels " +
		Megabytes(platform::LiveTextureBytes()) + "; CPU copies " + Megabytes(platform::TBackendTexture::CpuCopyBytes()) +
		"\n";
	std::vector<std::string> packIds = BundlePackIds();
	// The loading, arrows and backtextures packs go ahead of the bundle packs, so every pool is
	// searched for them too and they are listed first.
	packIds.insert(packIds.begin(), {"loading", FlattenPath("no-gfx/base/arrows"), FlattenPath("no-gfx/base/backtextures")});
	for (const auto &[name, pool] : pools) {
		if (!pool)
			continue;
		size_t total = 0;
		std::string packs;
		for (const std::string &packId : packIds)
			if (const TTexturePack *pack = pool->FindPack(packId)) {
				const size_t bytes = PackBytes(*pack);
				total += bytes;
				packs += " " + packId + " " + Megabytes(bytes);
			}
		text += "  pool " + name + ": " + std::to_string(pool->TextureCount()) + " textures, texels " +
			Megabytes(total) + (packs.empty() ? "" : " (" + packs.substr(1) + ")") + "\n";
	}
	text += "  sound: samples " + Megabytes(platform::MixerSampleBytes()) + ", stream decoders " +
		std::to_string(platform::MixerStreamInstances()) + "\n";
	text += "  heap: in use " + Megabytes(process.HeapInUse) + ", held " + Megabytes(process.HeapHeld) + "\n";
	return text;
}

} // namespace vantero
