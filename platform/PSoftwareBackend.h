#pragma once
// Software rasteriser into a memory back buffer: headless runs, tests, screenshots, and machines
// without OpenGL. Pixel centres on integer coordinates with the top-left fill rule, nearest-texel
// sampling, 8-bit integer blending. Axis-aligned quads (every sprite) take a fast span path. A window
// of another size than the back buffer shows it scaled to fit, with bilinear filtering (PScreenFit).
// While the window's surface has the back buffer's size and 32-bit RGB layout, that surface is the
// back buffer: frames are drawn straight into it and a present copies nothing. SDL remakes the
// surface when the window is resized from outside; the picture drawn in it is then lost, and
// LostContents says so once.

#include "platform/PRenderBackend.h"

#include <cstddef>
#include <vector>

struct SDL_Surface;

namespace vantero::platform {

class TSoftwareBackend : public IRenderBackend {
public:
	explicit TSoftwareBackend(TWindowHandle window);
	~TSoftwareBackend() override;
	TSoftwareBackend(const TSoftwareBackend &) = delete;
	TSoftwareBackend &operator=(const TSoftwareBackend &) = delete;

	std::string Name() const override { return "software"; }
	bool Create(const TPresentParams &params) override;
	bool SupportsFullScreenFormat(TTextureFormat format) const override;
	uint64_t AvailableTextureMemory() const override { return TextureMemory; }

	bool Reset(const TPresentParams &params) override;
	bool BeginScene() override;
	bool EndScene() override;
	void Present() override;
	void PresentRects(const std::vector<TPixelRect> &rects) override;
	void Invalidate() override { FShownWhole = false; }
	bool LostContents() override;
	bool SupportsScissor() const override { return true; }
	void SetScissor(const TPixelRect *rect) override;
	bool EvictManagedResources() override { return true; }

	std::unique_ptr<TBackendTexture> CreateTexture(TTextureFormat format, TTexturePool pool) override;
	void SetTexture(TBackendTexture *texture) override { FTexture = texture; }
	void DrawTexturedStrip(const TTexVertex *vertices, int count) override;
	void DrawColorStrip(const TColorVertex *vertices, int count) override;
	void DrawPoints(const TColorVertex *points, int count) override;
	void Clear(uint32_t argb) override;
	std::vector<uint32_t> ReadPixels() const override;

	// The back-buffer pixel at (x, y), ARGB with alpha 255.
	uint32_t Pixel(int x, int y) const { return Row(y)[x] | 0xFF000000u; }
	// Whether the back buffer is the window's surface (frames are drawn straight into the window).
	bool DrawsIntoWindow() const { return FWindowSurface != nullptr; }

public:
	// Knobs for tests and headless runs: the full-screen formats the "adapter" accepts and the
	// texture memory it reports (512 MiB by default: a machine of the game's era with room for 32-bit textures).
	std::vector<TTextureFormat> FullScreenFormats{TTextureFormat::X8R8G8B8, TTextureFormat::R5G6B5};
	uint64_t TextureMemory = 512ull * 1024 * 1024;

private:
	// One vertex as the rasteriser sees it.
	struct TRasterVertex {
		float X, Y, U, V;
		uint32_t Color;
	};
	// Takes the window's surface as the back buffer while it can be one, else a buffer of its own;
	// notes when the picture drawn is lost on the way.
	void Acquire();
	// Whether the surface can be the back buffer: its size, 32-bit RGB in the back buffer's order.
	bool CanDrawInto(const SDL_Surface &surface) const;
	// Row y of the back buffer.
	uint32_t *Row(int y) const { return FTarget + static_cast<ptrdiff_t>(y) * FPitch; }
	// Shows the rectangles of the window surface drawn into.
	void PresentDrawn(const std::vector<TPixelRect> &rects);
	void DrawStrip(const TRasterVertex *vertices, int count, const TBackendTexture *texture);
	bool DrawRect(const TRasterVertex *v, const TBackendTexture *texture);
	// Shows the back buffer on a window of another size: scaled, keeping its shape, filtered.
	void PresentFitted(SDL_Surface &target, const std::vector<TPixelRect> &rects);
	void DrawTriangle(const TRasterVertex &a, const TRasterVertex &b, const TRasterVertex &c, uint32_t flatColor,
		const TBackendTexture *texture);

	// Back buffer: its first row and row pitch in pixels, in the window's surface drawn into or in
	// a buffer of its own (empty while the surface is drawn into); the picture was lost since asked.
	uint32_t *FTarget = nullptr;
	ptrdiff_t FPitch = 0;
	std::vector<uint32_t> FPixels;
	SDL_Surface *FWindowSurface = nullptr;
	bool FLost = false;
	// The rectangle draws are limited to, and scene state.
	TPixelRect FScissor;
	bool FInScene = false;
	// The back buffer as a surface for the window, and the window surface that shows all of it
	// (partial presents need a window that already holds the rest).
	SDL_Surface *FFrame = nullptr;
	const SDL_Surface *FShownSurface = nullptr;
	bool FShownWhole = false;
	// The scaled picture, when the window's pixels are not in the back buffer's layout.
	SDL_Surface *FFitted = nullptr;
	// Texture of stage 0 (not owned).
	TBackendTexture *FTexture = nullptr;
};

} // namespace vantero::platform
