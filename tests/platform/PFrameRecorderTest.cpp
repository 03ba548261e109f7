// The frame recorder against drawing every frame whole: the same scripted frames (moving and
// blended sprites, sprites that swap their order, colour gradients, rotated quads, particles,
// textures rewritten or destroyed in the middle of a frame, frames that change nothing) drawn both
// ways give the same pixels after every frame, with and without the pace of presents; sprites that
// share no pixel are drawn a texture at a time.

#include "platform/PDamageGrid.h"
#include "platform/PFrameRecorder.h"
#include "platform/PGLBackend.h"
#include "platform/PPresentClock.h"
#include "platform/PSoftwareBackend.h"
#include "RenderStatesTestKit.h"

#include <functional>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace vantero::platform;
using vantero::platform::test::Blended;

namespace {

constexpr int Width = 200;
constexpr int Height = 150;

// The software rasteriser posing as a backend whose draw calls are dear: the recorder redraws the
// rectangle around all changes in one pass.
class TOnePassSoftware : public TSoftwareBackend {
public:
	using TSoftwareBackend::TSoftwareBackend;
	bool CheapRedrawPasses() const override { return false; }
};

std::unique_ptr<TSoftwareBackend> MakeSoftware(bool onePass = false)
{
	std::unique_ptr<TSoftwareBackend> backend = onePass ? std::make_unique<TOnePassSoftware>(TWindowHandle{})
														: std::make_unique<TSoftwareBackend>(TWindowHandle{});
	TPresentParams params;
	params.BackBufferWidth = Width;
	params.BackBufferHeight = Height;
	EXPECT_TRUE(backend->Create(params));
	return backend;
}

// Fills a texture with a pattern of the seed; alpha varies across it.
void Paint(TBackendTexture &texture, uint32_t seed)
{
	auto *texels = reinterpret_cast<uint32_t *>(texture.Lock());
	ASSERT_NE(texels, nullptr);
	for (uint32_t y = 0; y < 256; ++y)
		for (uint32_t x = 0; x < 256; ++x)
			texels[y * 256 + x] = ((x * 7 + y * 3 + seed * 40) & 255) << 24 | ((x + seed * 13) & 255) << 16
				| ((y * 2 + seed) & 255) << 8 | ((x ^ y) & 255);
	texture.Unlock();
}

// Fills a texture with a pattern of the seed, opaque in its top-left quarter.
void PaintOpaqueQuarter(TBackendTexture &texture, uint32_t seed)
{
	Paint(texture, seed);
	auto *texels = reinterpret_cast<uint32_t *>(texture.Lock());
	ASSERT_NE(texels, nullptr);
	for (uint32_t y = 0; y < 128; ++y)
		for (uint32_t x = 0; x < 128; ++x)
			texels[y * 256 + x] |= 0xFF000000u;
	texture.Unlock();
}

void Opaque(TRenderStates &s)
{
	s.AlphaBlend = false;
	s.AlphaTest = false;
	s.AlphaOp = TStageOp::SelectArg1;
	s.AlphaArg1 = TStageArg::Texture;
}

// A sprite's quad in the game's vertex order (bottom-left, bottom-right, top-left, top-right).
void Quad(IRenderBackend &b, TBackendTexture *texture, double x, double y, double w, double h, uint32_t colour,
	float u0 = 0.0f, float v0 = 0.0f)
{
	const float l = static_cast<float>(x - 0.5), t = static_cast<float>(y - 0.5);
	const float r = static_cast<float>(x + w - 0.5), bt = static_cast<float>(y + h - 0.5);
	const float u1 = u0 + static_cast<float>(w / 256.0), v1 = v0 + static_cast<float>(h / 256.0);
	const TTexVertex v[4] = {{l, bt, 0, colour, u0, v1}, {r, bt, 0, colour, u1, v1}, {l, t, 0, colour, u0, v0},
		{r, t, 0, colour, u1, v0}};
	b.SetTexture(texture);
	b.DrawTexturedStrip(v, 4);
}

// The scripted frames on one backend, with textures of its own that the script rewrites at the same
// points of every frame.
class TScript {
public:
	TScript(IRenderBackend &maker, bool tiles) : Tiles(tiles)
	{
		for (int i = 0; i < 4; ++i) {
			Textures.push_back(maker.CreateTexture(TTextureFormat::A8R8G8B8, TTexturePool::Managed));
			if (i < 3)
				Paint(*Textures.back(), static_cast<uint32_t>(i));
			else
				PaintOpaqueQuarter(*Textures.back(), static_cast<uint32_t>(i));
		}
		Maker = &maker;
	}

	// A board of opaque tiles over a sprite that moves beneath it, drawn blended as the game draws
	// them: some tiles in two pieces, one that moves by fractions of a pixel, one that fades in and
	// out (then what lies beneath shows through), one whose texels reach past the opaque ones.
	void Board(IRenderBackend &b, int t)
	{
		TRenderStates &s = b.States;
		Blended(s, TBlend::SrcAlpha, TBlend::InvSrcAlpha);
		Quad(b, Textures[1].get(), 60 + 1.5 * t, 40 + (t % 7), 30, 30, 0xFFFFFFFFu);
		for (int row = 0; row < 3; ++row)
			for (int column = 0; column < 5; ++column) {
				const int x = 50 + 20 * column, y = 30 + 20 * row;
				const float u = static_cast<float>((column * 20 + row * 8) % 100) / 256, v = static_cast<float>(row * 20) / 256;
				if (row == 1 && column == 2) {
					const uint32_t alpha = t % 6 < 3 ? 0xFFu : 0xC0u;
					Quad(b, Textures[3].get(), x, y, 20, 20, alpha << 24 | 0xFFFFFFu, u, v);
				} else if (column == 3) {
					Quad(b, Textures[3].get(), x, y, 9, 20, 0xFFFFFFFFu, u, v);
					Quad(b, Textures[3].get(), x + 9, y, 11, 20, 0xFFFFFFFFu, 0.2f, v);
				} else {
					Quad(b, Textures[3].get(), x, y, 20, 20, 0xFFFFFFFFu, u, v);
				}
			}
		Quad(b, Textures[3].get(), 20 + 0.25 * (t % 4), 100, 20, 20, 0xFFFFFFFFu, 0.1f, 0.1f);
		Quad(b, Textures[3].get(), 160, 60, 20, 20, 0xFFFFFFFFu, 110.0f / 256, 0.1f);
		Quad(b, Textures[2].get(), 100 + (t % 9), 55, 12, 12, 0xFFFFFFFFu);
	}

	// Frame i of the script; frames 20 to 24 and 40 to 44 are all alike (nothing moves).
	void Frame(IRenderBackend &b, int i)
	{
		const bool still = (i >= 20 && i < 25) || (i >= 40 && i < 45);
		const int t = still ? 20 : i;
		ASSERT_TRUE(b.BeginScene());
		TRenderStates &s = b.States;
		Opaque(s);
		Quad(b, Textures[0].get(), 0, 0, Width, Height, 0xFFFFFFFFu);
		if (Tiles)
			Board(b, t);
		Blended(s, TBlend::SrcAlpha, TBlend::InvSrcAlpha);
		// A row of tiles of one texture (drawn by a backend in one call), one of them shimmering.
		const uint32_t shimmer = 0xFFFF00FFu | static_cast<uint32_t>(t * 37 % 256) << 8;
		for (int k = 0; k < 8; ++k)
			Quad(b, Textures[1].get(), 4 + 24 * k, 2, 20, 14, k == 5 ? shimmer : 0xFFFFFFFFu, 0.05f * static_cast<float>(k));
		// A sprite that moves by fractions of a pixel, one that blinks, two that swap order.
		Quad(b, Textures[1].get(), 10 + 1.37 * t, 20 + 0.6 * t, 40, 30, 0xFFFFFFFFu, 0.1f, 0.2f);
		if (t % 6 < 3)
			Quad(b, Textures[2].get(), 150, 100, 30, 30, 0xC0FF8080u);
		const bool swapped = (t / 5) % 2 == 1;
		Quad(b, Textures[swapped ? 2 : 1].get(), 60, 90, 50, 40, 0xFFFFFFFFu);
		Quad(b, Textures[swapped ? 1 : 2].get(), 80, 100, 50, 40, 0xFFFFFFFFu, 0.3f, 0.3f);
		// Darkening and additive sprites.
		Blended(s, TBlend::Zero, TBlend::InvSrcColor);
		Quad(b, Textures[2].get(), 120, 10 + (t % 4), 60, 20, 0xFFFFFFFFu);
		Blended(s, TBlend::One, TBlend::One);
		Quad(b, Textures[1].get(), 5, 110, 30, 30, 0xFF404040u);
		// A gradient quad (the triangle path) and a rotated one.
		s.AlphaBlend = true;
		s.SrcBlend = TBlend::SrcAlpha;
		s.DestBlend = TBlend::InvSrcAlpha;
		s.AlphaTest = false;
		const uint32_t shade = static_cast<uint32_t>(40 + 10 * (t % 10)) << 24;
		const TColorVertex gradient[4] = {{100, 80, 0, shade | 0xFF0000u}, {190, 80, 0, shade | 0x00FF00u},
			{100, 40, 0, 0x20000000u}, {190, 40, 0, shade}};
		b.DrawColorStrip(gradient, 4);
		const double a = 0.1 * t;
		const float cx = 50, cy = 60;
		TColorVertex rotated[4];
		for (int k = 0; k < 4; ++k) {
			const double angle = a + (k == 0 ? 2.4 : k == 1 ? 0.7 : k == 2 ? 3.9 : 5.5);
			rotated[k] = {cx + 18 * static_cast<float>(std::cos(angle)), cy + 18 * static_cast<float>(std::sin(angle)), 0,
				0xA000A0FFu};
		}
		b.DrawColorStrip(rotated, 4);
		// Particles.
		s.PointSize = 2.0f;
		std::vector<TColorVertex> points;
		for (int k = 0; k < 30; ++k)
			points.push_back({static_cast<float>(20 + 5 * k + (t * 3 + k) % 7) + 0.3f,
				static_cast<float>(130 - (t * k) % 40) + 0.4f, 0, 0x80FFFF00u + static_cast<uint32_t>(k)});
		b.SetTexture(nullptr);
		b.DrawPoints(points.data(), static_cast<int>(points.size()));
		// A texture rewritten after a draw and drawn again (every eighth frame), and one made,
		// drawn and freed inside the frame (every eleventh).
		Blended(s, TBlend::SrcAlpha, TBlend::InvSrcAlpha);
		if (!still && i % 8 == 3) {
			Quad(b, Textures[2].get(), 170, 5, 20, 20, 0xFFFFFFFFu);
			Paint(*Textures[2], static_cast<uint32_t>(i));
			Quad(b, Textures[2].get(), 170, 25, 20, 20, 0xFFFFFFFFu);
		}
		if (!still && i % 11 == 5) {
			auto passing = Maker->CreateTexture(TTextureFormat::A8R8G8B8, TTexturePool::Managed);
			Paint(*passing, static_cast<uint32_t>(i) * 3);
			Quad(b, passing.get(), 30, 40, 40, 40, 0xFFFFFFFFu);
			passing.reset();
			Quad(b, Textures[1].get(), 35, 45, 10, 10, 0xFFFFFFFFu);
		}
		ASSERT_TRUE(b.EndScene());
		b.Present();
	}

	const bool Tiles;
	std::vector<std::unique_ptr<TBackendTexture>> Textures;
	IRenderBackend *Maker = nullptr;
};

size_t FirstDifference(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
{
	for (size_t k = 0; k < a.size() && k < b.size(); ++k)
		if (a[k] != b[k])
			return k;
	return a.size() == b.size() ? a.size() : std::min(a.size(), b.size());
}

struct TCase {
	const char *Name;
	bool Paced;
	bool Partial;
	bool ReadEveryFrame;
	bool OnePass;
	bool Tiles = false;
};

// Draws the script on a backend whole and through a recorder in front of another, comparing the
// pixels; make gives a backend (posing as one whose draw calls are dear when asked).
void ExpectSamePixels(const TCase &c, const std::function<std::unique_ptr<IRenderBackend>(bool onePass)> &make)
{
	SCOPED_TRACE(c.Name);
	auto reference = make(false);
	auto recorder = std::make_unique<TFrameRecorder>(make(c.OnePass));
	double now = 0;
	recorder->Clock = [&now] { return now; };
	recorder->Paced = c.Paced;
	recorder->Partial = c.Partial;
	TScript wanted(*reference, c.Tiles), recorded(*recorder, c.Tiles);
	for (int i = 0; i < 60; ++i) {
		wanted.Frame(*reference, i);
		recorded.Frame(*recorder, i);
		now += 0.010;
		if (!c.ReadEveryFrame && i % 7 != 6)
			continue;
		const std::vector<uint32_t> want = reference->ReadPixels();
		const std::vector<uint32_t> got = recorder->ReadPixels();
		const size_t at = FirstDifference(want, got);
		ASSERT_EQ(at, want.size()) << "frame " << i << ": first difference at (" << at % Width << ", " << at / Width
								   << ")";
	}
	const TFrameCounts &counts = recorder->Counts();
	EXPECT_EQ(counts.Recorded, 60);
	// The still frames after the first of each run change nothing (paced, one of them may still
	// have to show the first).
	EXPECT_GE(counts.Unchanged, 6);
	if (c.Partial && !c.OnePass) {
		EXPECT_LT(counts.PixelsDrawn, static_cast<long long>(counts.Drawn) * Width * Height);
	}
	// Beneath the board's tiles nothing was drawn again.
	if (c.Tiles) {
		EXPECT_GT(counts.PixelsOverCovers, 0);
	}
}

const TCase RecorderCases[] = {
	{"partial, unpaced, read every frame", false, true, true, false},
	{"partial, paced, read every frame", true, true, true, false},
	{"whole frames only when changed", false, false, true, false},
	{"partial, paced, read every seventh frame", true, true, false, false},
	{"one pass around the changes, paced", true, true, true, true},
	{"partial over a board of opaque tiles, paced", true, true, true, false, true},
	{"partial over a board of opaque tiles, unpaced", false, true, true, false, true},
	{"one pass over a board of opaque tiles", true, true, true, true, true},
};

} // namespace

TEST(FrameRecorder, ScriptedFramesMatchWholeFramesPixelForPixel)
{
	for (const TCase &c : RecorderCases)
		ExpectSamePixels(c, [](bool onePass) { return MakeSoftware(onePass); });
}

// The same on OpenGL (runs of strips drawn in one call, the programs of each combination of states,
// scissored redraws of the frame buffer); skipped without an OpenGL 3.3 context (headless runs).
TEST(FrameRecorder, ScriptedFramesMatchWholeFramesPixelForPixelOnGL)
{
	TPresentParams params;
	params.BackBufferWidth = Width;
	params.BackBufferHeight = Height;
	if (!CreateGLBackend({}, params))
		GTEST_SKIP() << "no OpenGL 3.3 context";
	for (const TCase &c : RecorderCases)
		if (!c.OnePass)
			ExpectSamePixels(c, [&params](bool) { return CreateGLBackend({}, params); });
}

// A window of the back buffer's size for OpenGL, shown (a hidden window's backend draws into a frame
// buffer); null without a display that can give one.
struct TGLWindow {
	TGLWindow()
	{
		if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
			return;
		Window = SDL_CreateWindow("recorder", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
	}
	~TGLWindow()
	{
		if (Window)
			SDL_DestroyWindow(Window);
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
	}
	TGLWindow(const TGLWindow &) = delete;
	TGLWindow &operator=(const TGLWindow &) = delete;

	// The GL backend drawing straight into the window, or null when it cannot.
	std::unique_ptr<TGLBackend> Backend() const
	{
		TPresentParams params;
		params.BackBufferWidth = Width;
		params.BackBufferHeight = Height;
		auto backend = std::make_unique<TGLBackend>(TWindowHandle{Window});
		if (!Window || !backend->Create(params) || !backend->DrawsIntoWindow())
			return nullptr;
		return backend;
	}

	SDL_Window *Window = nullptr;
};

// Recorded frames drawn straight into the window's back buffer (rows bottom-up, only the changed
// rectangles, presented as copies of parts of it) against whole frames drawn through the frame
// buffer; skipped where the window cannot be drawn into (no OpenGL, no partial copy).
TEST(FrameRecorder, ScriptedFramesInTheWindowMatchWholeFramesPixelForPixel)
{
	const TGLWindow window;
	if (!window.Backend())
		GTEST_SKIP() << "no OpenGL window that keeps its back buffer";
	TPresentParams params;
	params.BackBufferWidth = Width;
	params.BackBufferHeight = Height;
	for (const TCase &c : RecorderCases)
		if (!c.OnePass) {
			int made = 0;
			ExpectSamePixels(c, [&](bool) -> std::unique_ptr<IRenderBackend> {
				if (made++ == 0)
					return CreateGLBackend({}, params);
				return window.Backend();
			});
		}
}

// A window resized away from the back buffer's size shows it scaled through the frame buffer, and
// back at its size is drawn into again; the picture survives both changes once redrawn.
TEST(FrameRecorder, WindowOfAnotherSizeIsDrawnThroughTheFrameBuffer)
{
	const TGLWindow window;
	std::unique_ptr<TGLBackend> backend = window.Backend();
	if (!backend)
		GTEST_SKIP() << "no OpenGL window that keeps its back buffer";
	auto texture = backend->CreateTexture(TTextureFormat::A8R8G8B8, TTexturePool::Managed);
	Paint(*texture, 4);
	const auto frame = [&] {
		EXPECT_TRUE(backend->BeginScene());
		Opaque(backend->States);
		Quad(*backend, texture.get(), 0, 0, Width, Height, 0xFFFFFFFFu);
		Quad(*backend, texture.get(), 30, 20, 50, 70, 0xFF80FF80u, 0.2f, 0.1f);
		EXPECT_TRUE(backend->EndScene());
		backend->Present();
		return backend->ReadPixels();
	};
	const std::vector<uint32_t> direct = frame();
	const struct {
		int WindowWidth, WindowHeight;
		bool IntoWindow;
	} steps[] = {{2 * Width, 2 * Height, false}, {Width, Height, true}};
	for (const auto &step : steps) {
		SDL_SetWindowSize(window.Window, step.WindowWidth, step.WindowHeight);
		int w = 0, h = 0;
		SDL_GL_GetDrawableSize(window.Window, &w, &h);
		if (w != step.WindowWidth || h != step.WindowHeight)
			GTEST_SKIP() << "the window was not resized";
		backend->Invalidate();
		EXPECT_EQ(backend->DrawsIntoWindow(), step.IntoWindow) << w << "x" << h;
		EXPECT_EQ(FirstDifference(frame(), direct), direct.size()) << w << "x" << h;
	}
}

// Sprites of two textures taking turns, none sharing a pixel with another (a board's pieces, cell by
// cell), are drawn a texture at a time; a sprite over some of them keeps its place after them, and
// one drawn after it over its pixels stays after it. Pixels as drawing every frame whole gives.
void ExpectSpritesDrawnATextureAtATime(const std::function<std::unique_ptr<IRenderBackend>()> &make)
{
	auto reference = make();
	auto recorder = std::make_unique<TFrameRecorder>(make());
	recorder->Paced = false;
	std::vector<std::unique_ptr<TBackendTexture>> wanted, recorded;
	for (uint32_t i = 0; i < 4; ++i) {
		wanted.push_back(reference->CreateTexture(TTextureFormat::A8R8G8B8, TTexturePool::Managed));
		recorded.push_back(recorder->CreateTexture(TTextureFormat::A8R8G8B8, TTexturePool::Managed));
		Paint(*wanted.back(), i);
		Paint(*recorded.back(), i);
	}
	const auto frame = [](IRenderBackend &b, const std::vector<std::unique_ptr<TBackendTexture>> &textures, int t) {
		ASSERT_TRUE(b.BeginScene());
		Opaque(b.States);
		Quad(b, textures[0].get(), 0, 0, Width, Height, 0xFFFFFFFFu);
		Blended(b.States, TBlend::SrcAlpha, TBlend::InvSrcAlpha);
		for (int row = 0; row < 4; ++row)
			for (int column = 0; column < 4; ++column)
				Quad(b, textures[1 + (row + column) % 2].get(), 10 + 20 * column, 10 + 20 * row, 20, 20, 0xFFFFFFFFu,
					0.1f * static_cast<float>(column), 0.1f * static_cast<float>(row));
		Quad(b, textures[3].get(), 25, 25, 30, 30, 0xFFFFFFFFu);
		Quad(b, textures[1].get(), 40 + 2 * t, 40, 10, 10, 0xFFFFFFFFu, 0.5f, 0.5f);
		ASSERT_TRUE(b.EndScene());
		b.Present();
	};
	for (int t = 0; t < 6; ++t) {
		frame(*reference, wanted, t);
		frame(*recorder, recorded, t);
		// The first frame is drawn whole: the background, each texture's pieces, the sprite over
		// them and the one over that.
		if (t == 0) {
			EXPECT_EQ(recorder->Counts().Whole, 1);
			EXPECT_EQ(recorder->Counts().DrawCalls, 5);
		}
		const std::vector<uint32_t> want = reference->ReadPixels();
		const size_t at = FirstDifference(want, recorder->ReadPixels());
		ASSERT_EQ(at, want.size()) << "frame " << t << ": first difference at (" << at % Width << ", " << at / Width << ")";
	}
}

TEST(FrameRecorder, SpritesThatShareNoPixelAreDrawnATextureAtATime)
{
	ExpectSpritesDrawnATextureAtATime([] { return MakeSoftware(); });
	TPresentParams params;
	params.BackBufferWidth = Width;
	params.BackBufferHeight = Height;
	if (!CreateGLBackend({}, params))
		GTEST_SKIP() << "no OpenGL 3.3 context";
	ExpectSpritesDrawnATextureAtATime([&params] { return CreateGLBackend({}, params); });
}

// A window whose surface the software backend draws into (SDL's dummy video driver in tests).
struct TSoftwareWindow {
	TSoftwareWindow()
		: Video(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0),
		  Window(Video ? SDL_CreateWindow("recorder", 0, 0, Width, Height, SDL_WINDOW_HIDDEN) : nullptr)
	{
	}
	~TSoftwareWindow()
	{
		if (Window)
			SDL_DestroyWindow(Window);
		if (Video)
			SDL_QuitSubSystem(SDL_INIT_VIDEO);
	}
	TSoftwareWindow(const TSoftwareWindow &) = delete;
	TSoftwareWindow &operator=(const TSoftwareWindow &) = delete;

	// Resizes the window as a window manager would, past the backend: SDL makes a new surface
	// (through two sizes, one of the size it had), which holds a stray picture.
	void ResizeFromOutside(int width, int height) const
	{
		SDL_SetWindowSize(Window, width + 1, height);
		SDL_SetWindowSize(Window, width, height);
		SDL_Surface *surface = SDL_GetWindowSurface(Window);
		ASSERT_NE(surface, nullptr);
		SDL_FillRect(surface, nullptr, 0x00FF00FFu);
	}

	// What the window's surface holds (alpha set), when it has the size.
	std::vector<uint32_t> Shown() const
	{
		const SDL_Surface *surface = SDL_GetWindowSurface(Window);
		std::vector<uint32_t> pixels;
		for (int y = 0; y < surface->h; ++y)
			for (int x = 0; x < surface->w; ++x)
				pixels.push_back(static_cast<const uint32_t *>(surface->pixels)[y * surface->pitch / 4 + x] | 0xFF000000u);
		return pixels;
	}

	const bool Video;
	SDL_Window *const Window;
};

// The software backend draws straight into the window's surface while it has the back buffer's
// size. Resized from outside between frames (nothing tells the recorder), the window's new surface
// gets the whole picture on the next frame, even one that changes nothing: after every frame it
// holds what whole frames draw. Away from the back buffer's size the backend draws into a buffer
// of its own, whose picture a window back at that size takes over.
TEST(FrameRecorder, FramesAfterTheWindowSurfaceIsRemadeFromOutsideAreWholeAndRight)
{
	const TSoftwareWindow window;
	ASSERT_NE(window.Window, nullptr) << SDL_GetError();
	TPresentParams params;
	params.BackBufferWidth = Width;
	params.BackBufferHeight = Height;
	// Before frame Frame the window takes the size (frames 20 to 24 and 40 to 44 change nothing).
	const struct TResize {
		int Frame, WindowWidth, WindowHeight;
	} resizes[] = {{8, Width, Height}, {20, 2 * Width, 2 * Height}, {21, Width, Height}, {22, Width, Height},
		{30, Width, Height + 10}, {33, Width, Height}, {41, Width + 3, Height}, {42, Width, Height}};
	for (const bool paced : {false, true}) {
		SCOPED_TRACE(paced ? "paced" : "unpaced");
		SDL_SetWindowSize(window.Window, Width, Height);
		auto reference = MakeSoftware();
		auto drawing = std::make_unique<TSoftwareBackend>(TWindowHandle{window.Window});
		ASSERT_TRUE(drawing->Create(params));
		const TSoftwareBackend &software = *drawing;
		TFrameRecorder recorder(std::move(drawing));
		double now = 0;
		recorder.Clock = [&now] { return now; };
		recorder.Paced = paced;
		TScript wanted(*reference, true), recorded(recorder, true);
		for (int i = 0; i < 50; ++i) {
			for (const TResize &resize : resizes)
				if (resize.Frame == i)
					window.ResizeFromOutside(resize.WindowWidth, resize.WindowHeight);
			wanted.Frame(*reference, i);
			recorded.Frame(recorder, i);
			now += 0.010;
			const std::vector<uint32_t> want = reference->ReadPixels();
			const std::vector<uint32_t> got = recorder.ReadPixels();
			ASSERT_EQ(FirstDifference(want, got), want.size()) << "frame " << i;
			int w = 0, h = 0;
			SDL_GetWindowSize(window.Window, &w, &h);
			const bool fits = w == Width && h == Height;
			ASSERT_EQ(software.DrawsIntoWindow(), fits) << "frame " << i;
			if (fits) {
				ASSERT_EQ(FirstDifference(want, window.Shown()), want.size()) << "frame " << i;
			}
		}
		EXPECT_GE(recorder.Counts().Unchanged, 4);
	}
}

TEST(FrameRecorder, UnchangedFramesAreNeitherDrawnNorPresentedAndExposureRedrawsWhole)
{
	auto recorder = std::make_unique<TFrameRecorder>(MakeSoftware());
	recorder->Paced = false;
	auto texture = recorder->CreateTexture(TTextureFormat::A8R8G8B8, TTexturePool::Managed);
	Paint(*texture, 1);
	const auto frame = [&](double x) {
		ASSERT_TRUE(recorder->BeginScene());
		Opaque(recorder->States);
		Quad(*recorder, texture.get(), 0, 0, Width, Height, 0xFFFFFFFFu);
		Quad(*recorder, texture.get(), x, 10, 8, 8, 0xFF808080u);
		ASSERT_TRUE(recorder->EndScene());
		recorder->Present();
	};
	frame(10);
	EXPECT_EQ(recorder->Counts().Whole, 1);
	frame(10);
	frame(10);
	EXPECT_EQ(recorder->Counts().Unchanged, 2);
	EXPECT_EQ(recorder->Counts().Drawn, 1);
	// One small sprite moved by two pixels: the few tiles around it, not the screen.
	frame(12);
	EXPECT_EQ(recorder->Counts().Drawn, 2);
	EXPECT_LE(recorder->Counts().PixelsDrawn - Width * Height, 4 * TDamageGrid::Tile * TDamageGrid::Tile);
	recorder->Invalidate();
	frame(12);
	EXPECT_EQ(recorder->Counts().Whole, 2);
}

TEST(DamageGrid, FindsChangedTilesIncludingReorderedDraws)
{
	TDamageGrid shown, frame;
	shown.Resize(100, 70);
	frame.Resize(100, 70);
	const TPixelRect a{5, 5, 20, 20}, b{10, 10, 40, 30};
	shown.Begin();
	shown.Add(a, 1);
	shown.Add(b, 2);
	frame.Begin();
	frame.Add(a, 1);
	frame.Add(b, 2);
	EXPECT_TRUE(frame.DamageAgainst(shown).empty());
	// The same two draws the other way round: the tiles they share differ, the others do not.
	frame.Begin();
	frame.Add(b, 2);
	frame.Add(a, 1);
	constexpr int T = TDamageGrid::Tile;
	EXPECT_EQ(frame.DamageAgainst(shown), (std::vector<TPixelRect>{{0, 0, (19 / T + 1) * T, (19 / T + 1) * T}}));
	// A grid never shown differs everywhere; tiles at the edge are clipped to the back buffer.
	TDamageGrid unknown;
	unknown.Resize(100, 70);
	EXPECT_EQ(frame.DamageAgainst(unknown), (std::vector<TPixelRect>{{0, 0, 100, 70}}));
	frame.Begin();
	frame.Add(a, 1);
	frame.Add(b, 2);
	frame.Add({90, 60, 95, 68}, 3);
	EXPECT_EQ(frame.DamageAgainst(shown),
		(std::vector<TPixelRect>{{90 / T * T, 60 / T * T, std::min(100, (94 / T + 1) * T), std::min(70, (67 / T + 1) * T)}}));
}

TEST(DamageGrid, ManyScatteredChangesAreJoinedIntoFewRectangles)
{
	TDamageGrid shown, frame;
	shown.Resize(1280, 720);
	frame.Resize(1280, 720);
	shown.Begin();
	frame.Begin();
	for (int k = 0; k < 200; ++k)
		frame.Add({(k * 97) % 1280, (k * 53) % 720, (k * 97) % 1280 + 2, (k * 53) % 720 + 2}, 7);
	const std::vector<TPixelRect> rects = frame.DamageAgainst(shown);
	EXPECT_LE(rects.size(), TDamageGrid::MaxRects);
	// Every changed draw lies inside a rectangle.
	for (int k = 0; k < 200; ++k) {
		const TPixelRect dot{(k * 97) % 1280, (k * 53) % 720, (k * 97) % 1280 + 1, (k * 53) % 720 + 1};
		bool inside = false;
		for (const TPixelRect &r : rects)
			inside = inside || r.Intersects(dot);
		EXPECT_TRUE(inside) << k;
	}
}

TEST(PresentClock, TicksOf10MsPresentAtTheDisplayRate)
{
	struct TRate {
		double Hz;
		int PerSecond;
	};
	for (const TRate rate : {TRate{60, 60}, TRate{0, 60}, TRate{50, 50}, TRate{144, 100}, TRate{30, 30}}) {
		TPresentClock clock(rate.Hz);
		int presents = 0;
		double last = -1, longest = 0;
		for (int tick = 0; tick < 1000; ++tick) {
			const double now = tick * 0.010;
			if (!clock.Due(now))
				continue;
			++presents;
			if (last >= 0)
				longest = std::max(longest, now - last);
			last = now;
		}
		EXPECT_NEAR(presents, rate.PerSecond * 10, 2) << rate.Hz;
		// No present waits a tick longer than its interval needs.
		EXPECT_LE(longest, clock.Interval() + 0.010 + 1e-9) << rate.Hz;
	}
	// After a pause the first tick presents at once.
	TPresentClock clock(60);
	EXPECT_TRUE(clock.Due(1.0));
	EXPECT_FALSE(clock.Due(1.01));
	EXPECT_TRUE(clock.Due(5.0));
}
