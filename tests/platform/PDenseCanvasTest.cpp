// The dense canvas in front of the software rasteriser: the game's canvas coordinates land on
// exactly the back-buffer pixels under them (twice as many each way), textures give one texel per
// back-buffer pixel, scissors follow, the canvas reads back as the mean of its blocks, and the frame
// recorder in front of it draws what drawing every frame whole draws and hands screenshots the
// dense pixels.

#include "platform/PDenseCanvas.h"
#include "platform/PFrameRecorder.h"
#include "platform/PSoftwareBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vantero::platform;

namespace {

constexpr int CanvasWidth = 40;
constexpr int CanvasHeight = 30;
constexpr int Density = 2;
constexpr uint32_t Background = 0xFF102030u;
constexpr uint32_t Ink = 0xFFE0C040u;

void Opaque(TRenderStates &s)
{
	s.AlphaBlend = false;
	s.AlphaTest = false;
	s.AlphaOp = TStageOp::SelectArg1;
	s.AlphaArg1 = TStageArg::Texture;
}

// A quad over canvas pixels [x, x + w) x [y, y + h) as the sprites draw it (pixel centres on integers).
void FillPixels(IRenderBackend &backend, int x, int y, int w, int h, uint32_t colour)
{
	const float x0 = x - 0.5f, y0 = y - 0.5f, x1 = x0 + w, y1 = y0 + h;
	const TColorVertex quad[4] = {{x0, y1, 0, colour}, {x1, y1, 0, colour}, {x0, y0, 0, colour}, {x1, y0, 0, colour}};
	backend.SetTexture(nullptr);
	backend.DrawColorStrip(quad, 4);
}

// A dense canvas over the software rasteriser, with a frame recorder in front when asked; cleared.
std::unique_ptr<IRenderBackend> MakeCanvas(bool recorded)
{
	TPresentParams params;
	params.BackBufferWidth = CanvasWidth;
	params.BackBufferHeight = CanvasHeight;
	params.Density = Density;
	auto software = std::make_unique<TSoftwareBackend>(TWindowHandle{});
	EXPECT_TRUE(software->Create(TDenseCanvas::RealParams(params)));
	std::unique_ptr<IRenderBackend> canvas = std::make_unique<TDenseCanvas>(std::move(software), Density);
	if (recorded) {
		auto recorder = std::make_unique<TFrameRecorder>(std::move(canvas));
		recorder->Paced = false;
		canvas = std::move(recorder);
	}
	EXPECT_TRUE(canvas->Reset(params));
	Opaque(canvas->States);
	canvas->Clear(Background);
	return canvas;
}

// The software rasteriser behind a canvas of MakeCanvas.
TSoftwareBackend &SoftwareOf(IRenderBackend &canvas)
{
	auto *recorder = dynamic_cast<TFrameRecorder *>(&canvas);
	IRenderBackend &dense = recorder ? recorder->Inner() : canvas;
	return dynamic_cast<TSoftwareBackend &>(dynamic_cast<TDenseCanvas &>(dense).Inner());
}

class DenseCanvasTest : public ::testing::Test {
protected:
	// The back-buffer pixel (dense coordinates).
	uint32_t Dense(int x, int y) const { return Software.Pixel(x, y); }

	const std::unique_ptr<IRenderBackend> Canvas = MakeCanvas(false);
	TSoftwareBackend &Software = SoftwareOf(*Canvas);
};

TEST_F(DenseCanvasTest, TheGameSeesItsCanvasAndTheBackBufferIsDenser)
{
	EXPECT_EQ(Canvas->Width(), CanvasWidth);
	EXPECT_EQ(Canvas->Height(), CanvasHeight);
	EXPECT_EQ(Software.Width(), CanvasWidth * Density);
	EXPECT_EQ(Software.Height(), CanvasHeight * Density);
}

TEST_F(DenseCanvasTest, QuadsCoverExactlyTheBlocksOfTheirPixels)
{
	struct TCase {
		int X, Y, W, H;
	};
	const TCase cases[] = {{0, 0, 1, 1}, {3, 4, 5, 2}, {CanvasWidth - 2, CanvasHeight - 3, 2, 3}, {0, 0, CanvasWidth, 1}};
	for (const TCase &c : cases) {
		Canvas->Clear(Background);
		ASSERT_TRUE(Canvas->BeginScene());
		FillPixels(*Canvas, c.X, c.Y, c.W, c.H, Ink);
		Canvas->EndScene();
		for (int y = 0; y < CanvasHeight * Density; ++y)
			for (int x = 0; x < CanvasWidth * Density; ++x) {
				const bool inside = x >= c.X * Density && x < (c.X + c.W) * Density && y >= c.Y * Density
					&& y < (c.Y + c.H) * Density;
				ASSERT_EQ(Dense(x, y), inside ? Ink : Background)
					<< "quad " << c.X << "," << c.Y << " " << c.W << "x" << c.H << " at dense " << x << "," << y;
			}
	}
}

TEST_F(DenseCanvasTest, TexturesGiveOneTexelPerBackBufferPixel)
{
	std::unique_ptr<TBackendTexture> texture = Canvas->CreateTexture(TTextureFormat::A8R8G8B8, TTexturePool::Managed);
	auto *texels = reinterpret_cast<uint32_t *>(texture->Lock());
	ASSERT_NE(texels, nullptr);
	for (uint32_t y = 0; y < 256; ++y)
		for (uint32_t x = 0; x < 256; ++x)
			texels[y * 256 + x] = 0xFF000000u | x << 16 | y << 8 | ((x * 3 + y) & 255);
	texture->Unlock();
	// Canvas pixels [3, 8) x [4, 10) from texels [10, 20) x [20, 32): two texels per canvas pixel.
	const float x0 = 2.5f, y0 = 3.5f, x1 = 7.5f, y1 = 9.5f;
	const float u0 = 10 / 256.0f, v0 = 20 / 256.0f, u1 = 20 / 256.0f, v1 = 32 / 256.0f;
	const TTexVertex quad[4] = {{x0, y1, 0, 0xFFFFFFFFu, u0, v1}, {x1, y1, 0, 0xFFFFFFFFu, u1, v1},
		{x0, y0, 0, 0xFFFFFFFFu, u0, v0}, {x1, y0, 0, 0xFFFFFFFFu, u1, v0}};
	ASSERT_TRUE(Canvas->BeginScene());
	Canvas->SetTexture(texture.get());
	Canvas->DrawTexturedStrip(quad, 4);
	Canvas->EndScene();
	for (int y = 0; y < 12; ++y)
		for (int x = 0; x < 10; ++x)
			ASSERT_EQ(Dense(6 + x, 8 + y), texels[(20 + y) * 256 + 10 + x]) << x << "," << y;
	EXPECT_EQ(Dense(5, 8), Background);
	EXPECT_EQ(Dense(16, 8), Background);
}

// A run of strips handed on in one call (as the recorder batches draws that share a texture and
// states) lands on the same dense pixels as one call per strip, the later strips included.
TEST_F(DenseCanvasTest, RunsOfStripsLandLikeSingleStrips)
{
	const std::unique_ptr<IRenderBackend> single = MakeCanvas(false);
	FillPixels(*single, 3, 4, 5, 6, Ink);
	FillPixels(*single, 20, 10, 7, 3, Ink);
	const auto quad = [](int x, int y, int w, int h, TColorVertex *out) {
		const float x0 = x - 0.5f, y0 = y - 0.5f, x1 = x0 + w, y1 = y0 + h;
		out[0] = {x0, y1, 0, Ink}, out[1] = {x1, y1, 0, Ink}, out[2] = {x0, y0, 0, Ink}, out[3] = {x1, y0, 0, Ink};
	};
	TColorVertex vertices[8];
	quad(3, 4, 5, 6, vertices);
	quad(20, 10, 7, 3, vertices + 4);
	const uint32_t firsts[2] = {0, 4}, counts[2] = {4, 4};
	Canvas->SetTexture(nullptr);
	Canvas->DrawColorStrips(vertices, firsts, counts, 2);
	EXPECT_EQ(Software.ReadPixels(), SoftwareOf(*single).ReadPixels());
}

TEST_F(DenseCanvasTest, ScissorsAndPointsAreMultiplied)
{
	const TPixelRect scissor{2, 3, 6, 5};
	Canvas->SetScissor(&scissor);
	Canvas->Clear(Ink);
	Canvas->SetScissor(nullptr);
	for (int y = 0; y < CanvasHeight * Density; ++y)
		for (int x = 0; x < CanvasWidth * Density; ++x) {
			const bool inside = x >= 4 && x < 12 && y >= 6 && y < 10;
			ASSERT_EQ(Dense(x, y), inside ? Ink : Background) << x << "," << y;
		}
	// A point of size 1 on a canvas pixel fills that pixel's block.
	Canvas->Clear(Background);
	Canvas->States.PointSize = 1.0f;
	const TColorVertex point{20, 10, 0, Ink};
	ASSERT_TRUE(Canvas->BeginScene());
	Canvas->DrawPoints(&point, 1);
	Canvas->EndScene();
	for (int y = 19; y <= 22; ++y)
		for (int x = 39; x <= 42; ++x) {
			const bool inside = x >= 40 && x < 42 && y >= 20 && y < 22;
			EXPECT_EQ(Dense(x, y), inside ? Ink : Background) << x << "," << y;
		}
	EXPECT_EQ(Canvas->States.PointSize, 1.0f) << "the game's state is left as it set it";
}

TEST_F(DenseCanvasTest, TheCanvasReadsBackAsTheMeanOfEachBlock)
{
	Canvas->Clear(0xFFFFFFFFu);
	// The left half of canvas pixel (4, 1)'s block, drawn straight on the back buffer.
	Opaque(Software.States);
	ASSERT_TRUE(Software.BeginScene());
	FillPixels(Software, 8, 2, 1, 2, 0xFF000000u);
	Software.EndScene();
	const std::vector<uint32_t> canvas = Canvas->ReadPixels();
	ASSERT_EQ(canvas.size(), static_cast<size_t>(CanvasWidth * CanvasHeight));
	EXPECT_EQ(canvas[1 * CanvasWidth + 4], 0xFF808080u);
	EXPECT_EQ(canvas[1 * CanvasWidth + 5], 0xFFFFFFFFu);
	EXPECT_EQ(canvas[2 * CanvasWidth + 4], 0xFFFFFFFFu);
}

TEST(DenseCanvasRecorderTest, TheRecorderInFrontDrawsWhatWholeFramesDraw)
{
	const std::unique_ptr<IRenderBackend> whole = MakeCanvas(false), recorded = MakeCanvas(true);
	auto dense = [](IRenderBackend &backend) { return SoftwareOf(backend).ReadPixels(); };
	// A background, then a small quad that moves: the recorder redraws only around it.
	for (int frame = 0; frame < 6; ++frame)
		for (IRenderBackend *backend : {whole.get(), recorded.get()}) {
			ASSERT_TRUE(backend->BeginScene());
			FillPixels(*backend, 0, 0, CanvasWidth, CanvasHeight, Background);
			FillPixels(*backend, 3 + frame * 5, 4 + frame * 3, 4, 3, Ink);
			ASSERT_TRUE(backend->EndScene());
			backend->Present();
			if (backend == recorded.get()) {
				ASSERT_EQ(dense(*whole), dense(*recorded)) << "frame " << frame;
			}
		}
	// Screenshots take the dense pixels the window is shown from.
	int width = 0, height = 0;
	EXPECT_EQ(recorded->ReadShownPixels(width, height), dense(*whole));
	EXPECT_EQ(width, CanvasWidth * Density);
	EXPECT_EQ(height, CanvasHeight * Density);
}

} // namespace

// Where the picture set may switch, the canvas stands in front at density 1 too: there it must draw
// exactly what the rasteriser draws alone (the normal set's screens stay as they were), and a change
// of density takes effect at the next reset.
TEST(DenseCanvasDensityTest, AtOneItDrawsWhatTheRasteriserDrawsAloneAndAResetTakesANewDensity)
{
	const auto scene = [](IRenderBackend &backend) {
		Opaque(backend.States);
		backend.Clear(Background);
		ASSERT_TRUE(backend.BeginScene());
		// Off pixel centres, a point of three pixels, a scissored clear.
		const float x0 = 3.3f, y0 = 4.7f, x1 = 11.6f, y1 = 9.2f;
		const TColorVertex quad[4] = {{x0, y1, 0, Ink}, {x1, y1, 0, Ink}, {x0, y0, 0, Ink}, {x1, y0, 0, Ink}};
		backend.SetTexture(nullptr);
		backend.DrawColorStrip(quad, 4);
		backend.States.PointSize = 3.0f;
		const TColorVertex point{20.4f, 12.5f, 0, 0xFF00FF00u};
		backend.DrawPoints(&point, 1);
		const TPixelRect scissor{30, 20, 35, 26};
		backend.SetScissor(&scissor);
		backend.Clear(0xFF0000FFu);
		backend.SetScissor(nullptr);
		backend.EndScene();
	};
	TPresentParams params;
	params.BackBufferWidth = CanvasWidth;
	params.BackBufferHeight = CanvasHeight;
	TSoftwareBackend alone{TWindowHandle{}};
	ASSERT_TRUE(alone.Create(params));
	scene(alone);

	auto software = std::make_unique<TSoftwareBackend>(TWindowHandle{});
	ASSERT_TRUE(software->Create(TDenseCanvas::RealParams(params)));
	TSoftwareBackend &behind = *software;
	TDenseCanvas canvas(std::move(software), 1);
	ASSERT_TRUE(canvas.Reset(params));
	scene(canvas);
	EXPECT_EQ(behind.ReadPixels(), alone.ReadPixels());
	EXPECT_EQ(canvas.ReadPixels(), alone.ReadPixels());

	for (const int density : {2, 1}) {
		canvas.SetDensity(density);
		ASSERT_TRUE(canvas.Reset(params));
		EXPECT_EQ(canvas.Width(), CanvasWidth) << density;
		EXPECT_EQ(behind.Width(), CanvasWidth * density);
		Opaque(canvas.States);
		canvas.Clear(Background);
		ASSERT_TRUE(canvas.BeginScene());
		FillPixels(canvas, 3, 4, 2, 1, Ink);
		canvas.EndScene();
		// The quad's last pixel (4, 4) ends at its block's edge.
		EXPECT_EQ(behind.Pixel(5 * density - 1, 4 * density), Ink) << density;
		EXPECT_EQ(behind.Pixel(5 * density, 4 * density), Background) << density;
	}
}
