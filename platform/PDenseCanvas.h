#pragma once
// A backend in front of the real one for the dense picture set: the game keeps drawing on a canvas
// of Width x Height (its own coordinates), the real back buffer has Density times as many pixels
// each way, and every position, point size, scissor and presented rectangle is multiplied on the way.
// Textures pass through untouched: the dense pictures bring their own texels, twice as many per
// canvas pixel, so nearest sampling stays one texel per back-buffer pixel. The window shows the
// dense back buffer fitted to its size as the real backend shows any back buffer. Where the picture
// set may switch while the game runs, the canvas stands in front at density 1 too.

#include "platform/PBackendFront.h"

#include <memory>
#include <vector>

namespace vantero::platform {

class TDenseCanvas : public TBackendFront {
public:
	// Draws through inner (owned) at density back-buffer pixels per canvas pixel.
	TDenseCanvas(std::unique_ptr<IRenderBackend> inner, int density);

	// The parameters of the real back buffer behind a canvas of params (Density times its size).
	static TPresentParams RealParams(const TPresentParams &params);
	// Back-buffer pixels per canvas pixel.
	int Density() const { return FDensity; }
	// Another density from the next Reset on (the picture set switched); at 1 the draws pass
	// through unchanged.
	void SetDensity(int density);

	bool Create(const TPresentParams &params) override;
	bool Reset(const TPresentParams &params) override;
	bool BeginScene() override;
	bool EndScene() override { return FInner->EndScene(); }
	void Present() override { FInner->Present(); }
	// The canvas rectangles, each multiplied into back-buffer pixels.
	void PresentRects(const std::vector<TPixelRect> &rects) override;
	void Invalidate() override { FInner->Invalidate(); }
	bool SupportsScissor() const override { return FInner->SupportsScissor(); }
	bool CheapRedrawPasses() const override { return FInner->CheapRedrawPasses(); }
	// The canvas rectangle, multiplied.
	void SetScissor(const TPixelRect *rect) override;

	// Textures pass through: their texels are already dense.
	void SetTexture(TBackendTexture *texture) override { FInner->SetTexture(texture); }
	// Every draw goes on with its positions (and point size) multiplied.
	void DrawTexturedStrip(const TTexVertex *vertices, int count) override;
	void DrawColorStrip(const TColorVertex *vertices, int count) override;
	void DrawPoints(const TColorVertex *points, int count) override;
	// A run of strips stays one call, for a backend whose calls are dear.
	void DrawTexturedStrips(const TTexVertex *vertices, const uint32_t *firsts, const uint32_t *counts, int strips) override;
	void DrawColorStrips(const TColorVertex *vertices, const uint32_t *firsts, const uint32_t *counts, int strips) override;
	// Fills the whole dense back buffer.
	void Clear(uint32_t argb) override;
	// The canvas: each pixel the mean of the Density x Density back-buffer pixels over it.
	std::vector<uint32_t> ReadPixels() const override;
	// The dense back buffer itself.
	std::vector<uint32_t> ReadShownPixels(int &width, int &height) const override
	{
		return FInner->ReadShownPixels(width, height);
	}

private:
	// The vertices with their positions in back-buffer pixels (pixel centres stay on integers),
	// kept in store; the render states handed on, point size in back-buffer pixels.
	template <class TVertex> const TVertex *Densify(const TVertex *vertices, int count, std::vector<TVertex> &store);
	// The same for a run of strips: every vertex up to the end of the last strip.
	template <class TVertex>
	const TVertex *DensifyStrips(const TVertex *vertices, const uint32_t *firsts, const uint32_t *counts, int strips,
		std::vector<TVertex> &store);
	// Takes the canvas size and the state of the real backend; gives back result.
	bool Mirror(bool result = true);
	// RealParams of params at this canvas's density.
	TPresentParams OwnRealParams(TPresentParams params) const;

	// Back-buffer pixels per canvas pixel.
	int FDensity;
	// Vertices multiplied for the draw in progress.
	std::vector<TTexVertex> FTexVertices;
	std::vector<TColorVertex> FColorVertices;
};

} // namespace vantero::platform
