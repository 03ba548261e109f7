#pragma once
// A backend in front of the real one for the dense picture set: the game keeps drawing on a canvas
// of Width x Height (its own coordinates), the real back buffer has Density times as many pixels
// each way, and every position, point size, scissor and presented rectangle is multiplied on the way.
// Textures pass through untouched: the dense pictures bring their own texels, twice as many per
// canvas pixel, so nearest sampling stays one texel per back-buffer pixel. The window shows the
// dense back buffer fitted to its size as the real backend shows any back buffer.

#include "platform/PRenderBackend.h"

#include <memory>

namespace vantero::platform {

class TDenseCanvas : public IRenderBackend {
public:
	// Draws through inner (owned) at density back-buffer pixels per canvas pixel.
	TDenseCanvas(std::unique_ptr<IRenderBackend> inner, int density);
	TDenseCanvas(const TDenseCanvas &) = delete;
	TDenseCanvas &operator=(const TDenseCanvas &) = delete;

	// The parameters of the real back buffer behind a canvas of params (Density times its size).
	static TPresentParams RealParams(const TPresentParams &params);
	// Back-buffer pixels per canvas pixel.
	int Density() const { return FDensity; }
	// The backend that draws.
	IRenderBackend &Inner() { return *FInner; }

	std::string Name() const override { return FInner->Name(); }
	bool RasterisesInSoftware() const override { return FInner->RasterisesInSoftware(); }
	bool Create(const TPresentParams &params) override;
	bool SupportsFullScreenFormat(TTextureFormat format) const override { return FInner->SupportsFullScreenFormat(format); }
	TDisplayMode DesktopMode() const override { return FInner->DesktopMode(); }
	uint64_t AvailableTextureMemory() const override { return FInner->AvailableTextureMemory(); }

	bool Reset(const TPresentParams &params) override;
	bool BeginScene() override;
	bool EndScene() override { return FInner->EndScene(); }
	void Present() override { FInner->Present(); }
	// The canvas rectangles, each multiplied into back-buffer pixels.
	void PresentRects(const std::vector<TPixelRect> &rects) override;
	void Invalidate() override { FInner->Invalidate(); }
	bool SupportsScissor() const override { return FInner->SupportsScissor(); }
	bool CheapRedrawPasses() const override { return FInner->CheapRedrawPasses(); }
	void SetScissor(const TPixelRect *rect) override;
	bool EvictManagedResources() override { return FInner->EvictManagedResources(); }

	std::unique_ptr<TBackendTexture> CreateTexture(TTextureFormat format, TTexturePool pool) override
	{
		return FInner->CreateTexture(format, pool);
	}
	void SetTexture(TBackendTexture *texture) override { FInner->SetTexture(texture); }
	void DrawTexturedStrip(const TTexVertex *vertices, int count) override;
	void DrawColorStrip(const TColorVertex *vertices, int count) override;
	void DrawPoints(const TColorVertex *points, int count) override;
	void Clear(uint32_t argb) override;
	// The canvas: each pixel the mean of the Density x Density back-buffer pixels over it.
	std::vector<uint32_t> ReadPixels() const override;
	// The dense back buffer itself.
	std::vector<uint32_t> ReadShownPixels(int &width, int &height) const override
	{
		return FInner->ReadShownPixels(width, height);
	}

	TWindowRect GetWindowRect() const override { return FInner->GetWindowRect(); }
	void PlaceWindow(int x, int y, int width, int height) override { FInner->PlaceWindow(x, y, width, height); }
	void SetFullScreenWindow(bool fullScreen, int width, int height) override
	{
		FInner->SetFullScreenWindow(fullScreen, width, height);
	}
	void SetClientSize(int width, int height) override { FInner->SetClientSize(width, height); }

private:
	// A canvas coordinate in back-buffer pixels (pixel centres stay on integers).
	float Dense(float canvas) const { return (canvas + 0.5f) * static_cast<float>(FDensity) - 0.5f; }
	// Hands the render states on, point size in back-buffer pixels.
	void PassStates();
	// Takes the canvas size and the state of the real backend.
	void Mirror();

	// The real backend and the factor between its pixels and the canvas's.
	std::unique_ptr<IRenderBackend> FInner;
	int FDensity;
	// Vertices multiplied for the draw in progress.
	std::vector<TTexVertex> FTexVertices;
	std::vector<TColorVertex> FColorVertices;
};

} // namespace vantero::platform
