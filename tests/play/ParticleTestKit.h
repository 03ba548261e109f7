#pragma once
// A render device on the software backend for tests whose pictures must have real pixels (particle
// bursts read them back from the textures), and a picture made from a block of ARGB pixels.
// The configuration in use while the device opens needs the keys "Force16Bit" and "MinimumVideoMemoryTo32Bit".

#include "config/UUtils.h"
#include "platform/PSoftwareBackend.h"
#include "render/UD3DDevice.h"
#include "render/UGSoftwareSurface.h"
#include "render/USprite.h"
#include "render/UTexturePack.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace vantero::particletest {

// The keys the device reads when it opens (32-bit textures).
inline const char *DeviceKeys()
{
	return "Force16Bit=\"0\" MinimumVideoMemoryTo32Bit=\"0\"";
}

// Opens a Width x Height software device as RenderDevice for its lifetime.
class TSoftwareDevice {
public:
	TSoftwareDevice(int width, int height) : Saved(RenderDevice)
	{
		Device.BackendFactory = [](platform::TWindowHandle window, const platform::TPresentParams &params)
			-> std::unique_ptr<platform::IRenderBackend> {
			auto backend = std::make_unique<platform::TSoftwareBackend>(window);
			if (!backend->Create(params))
				return nullptr;
			return backend;
		};
		RenderDevice = &Device;
		bool firstRun = false;
		Device.Open(width, height, {}, {}, firstRun, false, false, false);
	}
	~TSoftwareDevice() { RenderDevice = Saved; }
	TSoftwareDevice(const TSoftwareDevice &) = delete;
	TSoftwareDevice &operator=(const TSoftwareDevice &) = delete;

	platform::IRenderBackend &Backend() { return *Device.Device; }
	// The back buffer's pixel (x, y).
	uint32_t PixelAt(int x, int y)
	{
		const std::vector<uint32_t> pixels = Backend().ReadPixels();
		return pixels[static_cast<size_t>(y) * static_cast<size_t>(Backend().Width()) + static_cast<size_t>(x)];
	}

	TD3DDevice Device;

private:
	TD3DDevice *Saved;
};

// A Width x Height picture of the given ARGB pixels (row by row), uploaded into the pack.
inline std::unique_ptr<TSprite> MakePicture(TTexturePack &pack, int width, int height, std::initializer_list<uint32_t> argb)
{
	TGSoftwareSurface surface(width, height);
	int i = 0;
	for (const uint32_t pixel : argb) {
		surface.SetPixel(i % width, i / width, pixel);
		++i;
	}
	auto sprite = std::make_unique<TSprite>(surface, 2, pack, nullptr);
	sprite->UseAlpha = true;
	return sprite;
}

// A Width x Height picture of one colour.
inline std::unique_ptr<TSprite> MakeFilledPicture(TTexturePack &pack, int width, int height, uint32_t argb)
{
	TGSoftwareSurface surface(width, height, argb);
	auto sprite = std::make_unique<TSprite>(surface, 2, pack, nullptr);
	sprite->UseAlpha = true;
	return sprite;
}

} // namespace vantero::particletest
