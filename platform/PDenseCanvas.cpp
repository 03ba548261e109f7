/*
 * Puts a scaled canvas in front of an inner backend, multiplying the game's coordinates by the
 * density before each call goes on. Create and Reset hand the inner backend a back buffer Density
 * times larger at density 1, and Mirror reads the canvas size back by dividing the inner size,
 * also before each scene. Draws copy and scale their vertices through Densify and hand the current
 * render states on with them; ReadPixels averages each Density x Density block back into one
 * canvas pixel.
 */
#include "platform/PDenseCanvas.h"

#include <algorithm>
#include <utility>

namespace vantero::platform {

// Mirrors at once so Width, Height and Status answer from the inner backend before any Create.
TDenseCanvas::TDenseCanvas(std::unique_ptr<IRenderBackend> inner, int density)
	: TBackendFront(std::move(inner)), FDensity(density)
{
	Mirror();
}

TPresentParams TDenseCanvas::RealParams(const TPresentParams &params)
{
	TPresentParams real = params;
	// A 640x480 canvas at density 2 gives a 1280x960 back buffer at density 1, so the inner
	// backend scales nothing itself.
	real.BackBufferWidth = params.BackBufferWidth * params.Density;
	real.BackBufferHeight = params.BackBufferHeight * params.Density;
	real.Density = 1;
	return real;
}

bool TDenseCanvas::Mirror(bool result)
{
	// Integer division: an inner width of 1281 at density 2 gives a canvas 640 wide.
	FWidth = FInner->Width() / FDensity;
	FHeight = FInner->Height() / FDensity;
	FStatus = FInner->Status();
	return result;
}

TPresentParams TDenseCanvas::OwnRealParams(TPresentParams params) const
{
	params.Density = FDensity;
	return RealParams(params);
}

void TDenseCanvas::SetDensity(int density)
{
	// Values below 1 become 1; Width and Height follow only at the next Mirror.
	FDensity = std::max(1, density);
}

bool TDenseCanvas::Create(const TPresentParams &params)
{
	return Mirror(FInner->Create(OwnRealParams(params)));
}

bool TDenseCanvas::Reset(const TPresentParams &params)
{
	return Mirror(FInner->Reset(OwnRealParams(params)));
}

bool TDenseCanvas::BeginScene()
{
	Mirror();
	return FInner->BeginScene();
}

void TDenseCanvas::PresentRects(const std::vector<TPixelRect> &rects)
{
	std::vector<TPixelRect> dense;
	dense.reserve(rects.size());
	for (const TPixelRect &r : rects)
		dense.push_back({r.Left * FDensity, r.Top * FDensity, r.Right * FDensity, r.Bottom * FDensity});
	FInner->PresentRects(dense);
}

void TDenseCanvas::SetScissor(const TPixelRect *rect)
{
	if (!rect) {
		FInner->SetScissor(nullptr);
		return;
	}
	const TPixelRect dense{rect->Left * FDensity, rect->Top * FDensity, rect->Right * FDensity, rect->Bottom * FDensity};
	FInner->SetScissor(&dense);
}

template <class TVertex>
const TVertex *TDenseCanvas::Densify(const TVertex *vertices, int count, std::vector<TVertex> &store)
{
	// At 1:1 the canvas is the back buffer: the draw goes on as it came.
	if (FDensity == 1) {
		FInner->States = States;
		return vertices;
	}
	const float density = static_cast<float>(FDensity);
	// The store is reused per vertex type, so the returned pointer holds only until the next draw
	// of that type.
	store.assign(vertices, vertices + count);
	for (TVertex &v : store) {
		// Each canvas pixel centre maps to the middle of its block: at density 2, centre 3 goes to
		// 6.5, and the pixel's edges 2.5 and 3.5 go to 5.5 and 7.5, covering back-buffer pixels 6
		// and 7.
		v.X = (v.X + 0.5f) * density - 0.5f;
		v.Y = (v.Y + 0.5f) * density - 0.5f;
	}
	FInner->States = States;
	// Point size 3 at density 2 becomes 6, so points cover the same canvas area.
	FInner->States.PointSize = States.PointSize * density;
	return store.data();
}

void TDenseCanvas::DrawTexturedStrip(const TTexVertex *vertices, int count)
{
	FInner->DrawTexturedStrip(Densify(vertices, count, FTexVertices), count);
}

void TDenseCanvas::DrawColorStrip(const TColorVertex *vertices, int count)
{
	FInner->DrawColorStrip(Densify(vertices, count, FColorVertices), count);
}

template <class TVertex>
const TVertex *TDenseCanvas::DensifyStrips(const TVertex *vertices, const uint32_t *firsts, const uint32_t *counts,
	int strips, std::vector<TVertex> &store)
{
	// firsts {0, 4} with counts {4, 3} give end 7; firsts and counts pass on unchanged since the
	// copy keeps the vertex order.
	uint32_t end = 0;
	for (int i = 0; i < strips; ++i)
		end = std::max(end, firsts[i] + counts[i]);
	return Densify(vertices, static_cast<int>(end), store);
}

void TDenseCanvas::DrawTexturedStrips(const TTexVertex *vertices, const uint32_t *firsts, const uint32_t *counts,
	int strips)
{
	FInner->DrawTexturedStrips(DensifyStrips(vertices, firsts, counts, strips, FTexVertices), firsts, counts, strips);
}

void TDenseCanvas::DrawColorStrips(const TColorVertex *vertices, const uint32_t *firsts, const uint32_t *counts,
	int strips)
{
	FInner->DrawColorStrips(DensifyStrips(vertices, firsts, counts, strips, FColorVertices), firsts, counts, strips);
}

void TDenseCanvas::DrawPoints(const TColorVertex *points, int count)
{
	FInner->DrawPoints(Densify(points, count, FColorVertices), count);
}

void TDenseCanvas::Clear(uint32_t argb)
{
	FInner->States = States;
	FInner->Clear(argb);
}

std::vector<uint32_t> TDenseCanvas::ReadPixels() const
{
	if (FDensity == 1)
		return FInner->ReadPixels();
	const std::vector<uint32_t> dense = FInner->ReadPixels();
	const int denseWidth = FInner->Width(), cells = FDensity * FDensity;
	std::vector<uint32_t> canvas(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight));
	for (int y = 0; y < FHeight; ++y)
		for (int x = 0; x < FWidth; ++x) {
			// Each of the four bytes is summed separately; at density 2, channel values 255, 255,
			// 0, 0 sum to 510, and (510 + 2) / 4 gives 128.
			uint32_t sum[4] = {0, 0, 0, 0};
			for (int dy = 0; dy < FDensity; ++dy)
				for (int dx = 0; dx < FDensity; ++dx) {
					const uint32_t p = dense[static_cast<size_t>(y * FDensity + dy) * static_cast<size_t>(denseWidth)
						+ static_cast<size_t>(x * FDensity + dx)];
					for (int c = 0; c < 4; ++c)
						sum[c] += p >> (8 * c) & 0xFFu;
				}
			uint32_t mean = 0;
			for (int c = 0; c < 4; ++c)
				mean |= (sum[c] + static_cast<uint32_t>(cells) / 2) / static_cast<uint32_t>(cells) << (8 * c);
			canvas[static_cast<size_t>(y) * static_cast<size_t>(FWidth) + static_cast<size_t>(x)] = mean;
		}
	return canvas;
}

} // namespace vantero::platform
