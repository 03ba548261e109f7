/*
 * A software rasterizer draws the game's quads, triangles and points into a 32-bit XRGB back
 * buffer and shows it in an SDL window. Each draw decodes the render states into a TPipeline;
 * axis-aligned quads go through span loops chosen at compile time, and everything else goes
 * through per-pixel edge tests sharing the same ShadePixel kernel. Acquire chooses where drawing
 * lands: the window surface itself when it matches the buffer's size and layout, or FPixels
 * otherwise. When it switches, it carries the picture over and sets FLost if the picture could not
 * be kept. Present then only updates the surface, blits a surface wrapped around FPixels, or
 * scales through TScreenFit when the window is another size. FShownSurface and FShownWhole track
 * whether the window already holds the whole picture, so later presents can update only the given
 * rectangles.
 */
#include "platform/PSoftwareBackend.h"

#include "platform/PScreenFit.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace vantero::platform {

namespace {

// a x b / 255, rounded to nearest, for bytes.
inline uint32_t Mul(uint32_t a, uint32_t b)
{
	// Adding the high byte back before the final shift makes the division by 256 act as a rounded
	// division by 255. For a = b = 255: t = 65153, t >> 8 = 254, and (65153 + 254) >> 8 = 255. For
	// a = 128, b = 255 the result is 128.
	const uint32_t t = a * b + 128;
	return (t + (t >> 8)) >> 8;
}

// Blend kinds with their own span loops; everything else goes through the generic factors.
enum TBlendKind { bkOpaque, bkAlpha, bkDarken, bkAdd, bkGeneric };

// The render states decoded once per draw.
struct TPipeline {
	// Picks the span loop and blend formula; bkGeneric falls back to Src and Dest through Factor.
	TBlendKind Kind = bkOpaque;
	TBlend Src = TBlend::One;
	TBlend Dest = TBlend::Zero;
	// True only when the test can reject a pixel, so kernels skip the comparison otherwise.
	bool AlphaTest = false;
	TCompare AlphaFunc = TCompare::Always;
	uint32_t AlphaRef = 0;
	TStageOp AlphaOp = TStageOp::SelectArg1;
	TStageArg AlphaArg1 = TStageArg::Texture;
	TStageArg AlphaArg2 = TStageArg::Diffuse;
};

TPipeline Decode(const TRenderStates &s)
{
	TPipeline p;
	p.Src = s.SrcBlend;
	p.Dest = s.DestBlend;
	// Only these exact factor pairs get a dedicated kernel. Any other pair with blending on, such
	// as SrcColor/One, is handled as bkGeneric.
	if (!s.AlphaBlend)
		p.Kind = bkOpaque;
	else if (s.SrcBlend == TBlend::SrcAlpha && s.DestBlend == TBlend::InvSrcAlpha)
		p.Kind = bkAlpha;
	else if (s.SrcBlend == TBlend::Zero && s.DestBlend == TBlend::InvSrcColor)
		p.Kind = bkDarken;
	else if (s.SrcBlend == TBlend::One && s.DestBlend == TBlend::One)
		p.Kind = bkAdd;
	else
		p.Kind = bkGeneric;
	// A test with Always as its function can never reject a pixel, so it is treated as off.
	p.AlphaTest = s.AlphaTest && s.AlphaFunc != TCompare::Always;
	p.AlphaFunc = s.AlphaFunc;
	p.AlphaRef = s.AlphaRef;
	p.AlphaOp = s.AlphaOp;
	p.AlphaArg1 = s.AlphaArg1;
	p.AlphaArg2 = s.AlphaArg2;
	return p;
}

inline uint32_t StageArg(TStageArg arg, uint32_t textureAlpha, uint32_t diffuseAlpha)
{
	return arg == TStageArg::Texture ? textureAlpha : diffuseAlpha;
}

inline uint32_t Factor(TBlend factor, uint32_t sourceChannel, uint32_t sourceAlpha)
{
	switch (factor) {
	case TBlend::Zero: return 0;
	case TBlend::One: return 255;
	case TBlend::SrcColor: return sourceChannel;
	case TBlend::InvSrcColor: return 255 - sourceChannel;
	case TBlend::SrcAlpha: return sourceAlpha;
	case TBlend::InvSrcAlpha: return 255 - sourceAlpha;
	}
	// Reached only for a factor value outside the cases above; such a factor contributes nothing.
	return 0;
}

inline uint32_t BlendChannel(const TPipeline &p, uint32_t s, uint32_t d, uint32_t sa)
{
	// Each term is rounded by Mul, and the sum is clamped. With One/One, s = 200 and d = 100 give
	// 300, which is clamped to 255.
	return std::min<uint32_t>(255, Mul(s, Factor(p.Src, s, sa)) + Mul(d, Factor(p.Dest, s, sa)));
}

// Where stage 0 takes a textured pixel's alpha from.
enum TAlphaSource { asTexture, asDiffuse, asModulate, asRuntime };

TAlphaSource AlphaSourceOf(const TPipeline &p)
{
	if (p.AlphaOp == TStageOp::SelectArg1)
		return p.AlphaArg1 == TStageArg::Texture ? asTexture : asDiffuse;
	// Any op other than SelectArg1 is taken here as the product of the two arguments. Different
	// arguments mean texture times diffuse; equal ones go to asRuntime, which works out the op for
	// every pixel.
	return p.AlphaArg1 != p.AlphaArg2 ? asModulate : asRuntime;
}

// Blends two colour channels at once (red and blue, or green alone) in 16-bit lanes:
// round((s x a + d x (255 - a)) / 255) per lane.
inline uint32_t BlendLanes(uint32_t s, uint32_t d, uint32_t a)
{
	// Red sits in bits 16–23 and blue in bits 0–7. Each lane's sum is at most 255 × 255 + 128 =
	// 65153, which is below 65536, so no lane carries into the next. The constant adds the
	// rounding 128 to both lanes.
	uint32_t t = s * a + d * (255 - a) + 0x00800080u;
	// This is the Mul rounding done per lane. With s = 255, d = 0 and a = 128: 32640 + 128 =
	// 32768, then (32768 + 128) >> 8 = 128.
	t = (t + ((t >> 8) & 0x00FF00FFu)) >> 8;
	return t & 0x00FF00FFu;
}

// One pixel: stage 0 (colour texture x diffuse, alpha by the stage op), alpha test, blending.
// White: the diffuse colour is white, so the colour product is the texel itself.
template <TBlendKind Kind, bool Textured, TAlphaSource Source, bool White>
inline void ShadePixel(const TPipeline &p, uint32_t texel, uint32_t diffuse, uint32_t &target)
{
	uint32_t color, a;
	if constexpr (Textured) {
		// Texel and diffuse are ARGB, so alpha is the top byte of each.
		const uint32_t ta = texel >> 24, da = diffuse >> 24;
		if constexpr (Source == asTexture)
			a = ta;
		else if constexpr (Source == asDiffuse)
			a = da;
		else if constexpr (Source == asModulate)
			a = Mul(ta, da);
		else
			a = p.AlphaOp == TStageOp::SelectArg1 ? StageArg(p.AlphaArg1, ta, da)
												  : Mul(StageArg(p.AlphaArg1, ta, da), StageArg(p.AlphaArg2, ta, da));
		// Mul(255, x) returns x, so with white diffuse the three products would reproduce the
		// texel's channels unchanged.
		if constexpr (White)
			color = texel & 0xFFFFFFu;
		else
			color = Mul((diffuse >> 16) & 255, (texel >> 16) & 255) << 16 | Mul((diffuse >> 8) & 255, (texel >> 8) & 255) << 8
				| Mul(diffuse & 255, texel & 255);
	} else {
		// Without a texture, the diffuse colour supplies both colour and alpha.
		color = diffuse & 0xFFFFFFu;
		a = diffuse >> 24;
	}
	// NotEqual compares with !=; every other function compares with "greater than" the reference.
	if (p.AlphaTest) {
		const bool pass = p.AlphaFunc == TCompare::NotEqual ? a != p.AlphaRef : a > p.AlphaRef;
		if (!pass)
			return;
	}
	if constexpr (Kind == bkOpaque) {
		// The written pixel always gets alpha 255, whatever the source alpha.
		target = 0xFF000000u | color;
	} else if constexpr (Kind == bkAlpha) {
		// A fully transparent pixel leaves the target unchanged; a fully opaque one replaces it
		// without the blend arithmetic.
		if (a == 0)
			return;
		if (a == 255) {
			target = 0xFF000000u | color;
			return;
		}
		const uint32_t d = target;
		// Red and blue are blended in one call, and green is shifted down and blended alone.
		target = 0xFF000000u | BlendLanes(color & 0x00FF00FFu, d & 0x00FF00FFu, a)
			| BlendLanes((color >> 8) & 0xFFu, (d >> 8) & 0xFFu, a) << 8;
	} else {
		const uint32_t r = (color >> 16) & 255, g = (color >> 8) & 255, b = color & 255;
		const uint32_t d = target;
		const uint32_t dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
		if constexpr (Kind == bkDarken) {
			// Destination times the inverse of the source: a white source gives black, and a black
			// source leaves the target as it was.
			target = 0xFF000000u | Mul(dr, 255 - r) << 16 | Mul(dg, 255 - g) << 8 | Mul(db, 255 - b);
		} else if constexpr (Kind == bkAdd) {
			// Each channel is clamped at 255 separately, so overflow never carries into the next
			// channel.
			target = 0xFF000000u | std::min<uint32_t>(255, r + dr) << 16 | std::min<uint32_t>(255, g + dg) << 8
				| std::min<uint32_t>(255, b + db);
		} else {
			// Here `a` is the stage-0 alpha, which the generic factors use as the source alpha.
			target = 0xFF000000u | BlendChannel(p, r, dr, a) << 16 | BlendChannel(p, g, dg, a) << 8
				| BlendChannel(p, b, db, a);
		}
	}
}

// A rectangle of pixels with texel coordinates stepping in 16.16 fixed point.
struct TRectSpan {
	// X1 and Y1 are exclusive pixel bounds.
	int X0, X1, Y0, Y1;
	// U0 and V0 are texel coordinates times 65536 at the first pixel; DU and DV are the steps per
	// pixel and per row.
	int64_t U0, DU, V0, DV;
	uint32_t Color;
};

template <TBlendKind Kind, bool Textured, TAlphaSource Source, bool White>
void FillRectSpans(const TPipeline &p, const TRectSpan &s, const uint32_t *texels, uint32_t *pixels, ptrdiff_t pitch)
{
	int64_t v = s.V0;
	for (int y = s.Y0; y < s.Y1; ++y, v += s.DV) {
		uint32_t *row = pixels + static_cast<ptrdiff_t>(y) * pitch;
		// The texture is addressed as 256 rows of 256 texels, and both coordinates wrap with &
		// 255, so a texture repeats. For example, v = 5.7 × 65536 selects row 5, starting at texel
		// 1280.
		const uint32_t *texRow = Textured ? texels + (((v >> 16) & 255) << 8) : nullptr;
		int64_t u = s.U0;
		for (int x = s.X0; x < s.X1; ++x, u += s.DU) {
			const uint32_t texel = Textured ? texRow[(u >> 16) & 255] : 0u;
			ShadePixel<Kind, Textured, Source, White>(p, texel, s.Color, row[x]);
		}
	}
}

template <TBlendKind Kind>
void DispatchSource(const TPipeline &p, bool textured, const TRectSpan &s, const uint32_t *texels, uint32_t *pixels,
	int pitch)
{
	// The untextured kernel ignores Source and White, so one instance serves every stage setup.
	if (!textured) {
		FillRectSpans<Kind, false, asDiffuse, false>(p, s, texels, pixels, pitch);
		return;
	}
	// Only the RGB part of the diffuse colour decides this; its alpha still feeds the alpha
	// sources.
	const bool white = (s.Color & 0xFFFFFFu) == 0xFFFFFFu;
	// White variants exist only where the colour product is the texel alone; asDiffuse and
	// asRuntime always multiply.
	switch (AlphaSourceOf(p)) {
	case asTexture:
		white ? FillRectSpans<Kind, true, asTexture, true>(p, s, texels, pixels, pitch)
			  : FillRectSpans<Kind, true, asTexture, false>(p, s, texels, pixels, pitch);
		break;
	case asDiffuse:
		FillRectSpans<Kind, true, asDiffuse, false>(p, s, texels, pixels, pitch);
		break;
	case asModulate:
		white ? FillRectSpans<Kind, true, asModulate, true>(p, s, texels, pixels, pitch)
			  : FillRectSpans<Kind, true, asModulate, false>(p, s, texels, pixels, pitch);
		break;
	case asRuntime:
		FillRectSpans<Kind, true, asRuntime, false>(p, s, texels, pixels, pitch);
		break;
	}
}

void DispatchRect(const TPipeline &p, bool textured, const TRectSpan &s, const uint32_t *texels, uint32_t *pixels,
	int pitch)
{
	// Turns the runtime blend kind into a template argument, so each span loop is compiled with
	// its blend fixed.
	switch (p.Kind) {
	case bkOpaque: DispatchSource<bkOpaque>(p, textured, s, texels, pixels, pitch); break;
	case bkAlpha: DispatchSource<bkAlpha>(p, textured, s, texels, pixels, pitch); break;
	case bkDarken: DispatchSource<bkDarken>(p, textured, s, texels, pixels, pitch); break;
	case bkAdd: DispatchSource<bkAdd>(p, textured, s, texels, pixels, pitch); break;
	case bkGeneric: DispatchSource<bkGeneric>(p, textured, s, texels, pixels, pitch); break;
	}
}

// Any pixel, for the general triangle and point paths: the same kernels as the span path.
template <TBlendKind Kind>
void ShadeKind(const TPipeline &p, bool textured, uint32_t texel, uint32_t diffuse, uint32_t &target)
{
	// Triangles and points do not classify the alpha source ahead of time, so the textured path
	// works out the stage op for every pixel.
	if (textured)
		ShadePixel<Kind, true, asRuntime, false>(p, texel, diffuse, target);
	else
		ShadePixel<Kind, false, asDiffuse, false>(p, texel, diffuse, target);
}

void ShadeAny(const TPipeline &p, bool textured, uint32_t texel, uint32_t diffuse, uint32_t &target)
{
	switch (p.Kind) {
	case bkOpaque: ShadeKind<bkOpaque>(p, textured, texel, diffuse, target); break;
	case bkAlpha: ShadeKind<bkAlpha>(p, textured, texel, diffuse, target); break;
	case bkDarken: ShadeKind<bkDarken>(p, textured, texel, diffuse, target); break;
	case bkAdd: ShadeKind<bkAdd>(p, textured, texel, diffuse, target); break;
	case bkGeneric: ShadeKind<bkGeneric>(p, textured, texel, diffuse, target); break;
	}
}

// First pixel centre at or right of a coordinate: the left and top edges belong to the shape.
inline int FirstCentre(double edge)
{
	// Pixel x has its centre at x. A span from 1.5 to 4.5 therefore covers pixels 2, 3 and 4,
	// because the end bound is exclusive.
	return static_cast<int>(std::ceil(edge));
}

inline int64_t ToFixed(double value)
{
	// Floor keeps negative coordinates stepping down consistently: -0.5 becomes -32768.
	return static_cast<int64_t>(std::floor(value * 65536.0));
}

uint32_t LerpColor(uint32_t c0, uint32_t c1, uint32_t c2, double w0, double w1, double w2)
{
	uint32_t out = 0;
	// All four bytes are interpolated, including alpha. Clamping keeps rounding and weights
	// slightly outside 0..1 within a byte.
	for (int shift = 0; shift < 32; shift += 8) {
		const double v = w0 * ((c0 >> shift) & 255) + w1 * ((c1 >> shift) & 255) + w2 * ((c2 >> shift) & 255);
		out |= static_cast<uint32_t>(std::clamp(static_cast<int>(std::lround(v)), 0, 255)) << shift;
	}
	return out;
}

// The rectangles cut to a width x height picture, the empty ones left out.
std::vector<SDL_Rect> PartsInside(const std::vector<TPixelRect> &rects, int width, int height)
{
	std::vector<SDL_Rect> parts;
	parts.reserve(rects.size());
	for (const TPixelRect &r : rects) {
		// Cut to [0, width) × [0, height); parts that end up empty are dropped.
		const TPixelRect c{std::max(0, r.Left), std::max(0, r.Top), std::min(width, r.Right), std::min(height, r.Bottom)};
		if (!c.Empty())
			parts.push_back(SDL_Rect{c.Left, c.Top, c.Right - c.Left, c.Bottom - c.Top});
	}
	return parts;
}

} // namespace

TSoftwareBackend::TSoftwareBackend(TWindowHandle window) : IRenderBackend(window) {}


bool TSoftwareBackend::Create(const TPresentParams &params)
{
	// The first Reset builds the back buffer; later resets rebuild it.
	return Reset(params);
}

bool TSoftwareBackend::SupportsFullScreenFormat(TTextureFormat format) const
{
	return std::find(FullScreenFormats.begin(), FullScreenFormats.end(), format) != FullScreenFormats.end();
}

TSoftwareBackend::~TSoftwareBackend()
{
	// FFrame only wraps FPixels' memory, so freeing the surface leaves the vector's storage alone.
	if (FFrame)
		SDL_FreeSurface(FFrame);
	if (FFitted)
		SDL_FreeSurface(FFitted);
}

bool TSoftwareBackend::Reset(const TPresentParams &params)
{
	// A lost device cannot be reset here.
	if (FStatus == TDeviceStatus::Lost)
		return false;
	if (params.BackBufferWidth <= 0 || params.BackBufferHeight <= 0)
		return false;
	// Full screen needs one of the formats this backend lists.
	if (!params.Windowed && !SupportsFullScreenFormat(params.BackBufferFormat))
		return false;
	FWidth = params.BackBufferWidth;
	FHeight = params.BackBufferHeight;
	// A new back buffer, black: the window surface when it fits, else a buffer of its own.
	std::vector<uint32_t>().swap(FPixels);
	// With no target left, Acquire has to build a fresh one. The window surface is filled black,
	// or FPixels is filled black.
	FWindowSurface = nullptr;
	FTarget = nullptr;
	Acquire();
	// Cleared after Acquire, since a fresh black buffer after a reset is expected and does not
	// count as a lost picture.
	FLost = false;
	// The scissor is reset to the whole new buffer, so a rectangle from the old size cannot reach
	// outside it.
	FScissor = {0, 0, FWidth, FHeight};
	FShownWhole = false;
	FInScene = false;
	FStatus = TDeviceStatus::Ok;
	return true;
}

bool TSoftwareBackend::CanDrawInto(const SDL_Surface &surface) const
{
	const SDL_PixelFormat &format = *surface.format;
	// The surface must have the buffer's size and XRGB byte layout, a pitch that indexes whole
	// uint32 rows, and no locking, so its pixels stay addressable between frames.
	return surface.w == FWidth && surface.h == FHeight && format.BytesPerPixel == 4 && format.Rmask == 0xFF0000u
		&& format.Gmask == 0xFF00u && format.Bmask == 0xFFu && surface.pitch % 4 == 0 && !SDL_MUSTLOCK(&surface);
}

void TSoftwareBackend::Acquire()
{
	// Called before each scene and each present, since SDL may replace the window surface after a
	// resize.
	SDL_Surface *surface = FWindow.Window ? SDL_GetWindowSurface(FWindow.Window) : nullptr;
	if (surface && CanDrawInto(*surface)) {
		// The surface drawn into is marked as this backend's: SDL's new surface after a resize is
		// unmarked, even where it takes the old one's address.
		if (surface == FWindowSurface && surface->userdata == this)
			return;
		// SDL gives the pitch in bytes; the row pointers here step in pixels.
		const ptrdiff_t pitch = surface->pitch / 4;
		auto *pixels = static_cast<uint32_t *>(surface->pixels);
		for (int y = 0; y < FHeight; ++y) {
			uint32_t *row = pixels + static_cast<ptrdiff_t>(y) * pitch;
			// The picture drawn in FPixels moves onto the surface; when there is none, the surface
			// starts black.
			if (FPixels.empty())
				std::fill(row, row + FWidth, 0xFF000000u);
			else
				std::copy_n(FPixels.data() + static_cast<ptrdiff_t>(y) * FWidth, FWidth, row);
		}
		// The picture goes over with the buffer it was drawn in; a surface's picture goes with the surface.
		FLost = FLost || FPixels.empty();
		// Releases the vector's memory; the surface is now the only copy of the picture.
		std::vector<uint32_t>().swap(FPixels);
		surface->userdata = this;
		FWindowSurface = surface;
		FTarget = pixels;
		FPitch = pitch;
		FShownWhole = false;
		return;
	}
	// The surface is unusable. A buffer is allocated only when leaving a window surface or having
	// no target; an existing FPixels keeps its picture.
	if (FWindowSurface || !FTarget) {
		// The window no longer holds the back buffer (another size): one of its own, black.
		FLost = FLost || FWindowSurface != nullptr;
		FWindowSurface = nullptr;
		FPixels.assign(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight), 0xFF000000u);
		FTarget = FPixels.data();
		FPitch = FWidth;
		FShownWhole = false;
	}
}

bool TSoftwareBackend::LostContents()
{
	// Acquire is skipped mid-scene, because switching FTarget between draw calls would split a
	// frame across two buffers.
	if (!FInScene)
		Acquire();
	// Reports a lost picture once and then clears the flag.
	return std::exchange(FLost, false);
}

std::vector<uint32_t> TSoftwareBackend::ReadPixels() const
{
	std::vector<uint32_t> pixels(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight));
	for (int y = 0; y < FHeight; ++y) {
		const uint32_t *row = Row(y);
		// Every returned pixel has alpha 255, whatever the buffer's top byte holds.
		std::transform(row, row + FWidth, pixels.begin() + static_cast<ptrdiff_t>(y) * FWidth,
			[](uint32_t pixel) { return pixel | 0xFF000000u; });
	}
	return pixels;
}

bool TSoftwareBackend::BeginScene()
{
	// Scenes do not nest, and none starts unless the device status is Ok.
	if (FInScene || FStatus != TDeviceStatus::Ok)
		return false;
	// Settles FTarget and FPitch for every draw call of this scene.
	Acquire();
	FInScene = true;
	return true;
}

bool TSoftwareBackend::EndScene()
{
	if (!FInScene)
		return false;
	FInScene = false;
	return true;
}

void TSoftwareBackend::Present()
{
	// The whole buffer is presented as one rectangle.
	PresentRects({TPixelRect{0, 0, FWidth, FHeight}});
}

void TSoftwareBackend::PresentRects(const std::vector<TPixelRect> &rects)
{
	// Without a window or a back buffer there is nothing to show.
	if (!FWindow.Window || !FTarget)
		return;
	// Acquire runs first, so the branch below sees where this frame was actually drawn.
	Acquire();
	if (FWindowSurface) {
		// The pixels are already in the window surface, so only the update to the screen remains.
		PresentDrawn(rects);
		return;
	}
	SDL_Surface *target = SDL_GetWindowSurface(FWindow.Window);
	if (!target)
		return;
	// The back buffer as a surface in the window's own layout when that is 32-bit RGB (the copy is
	// then a plain row copy), opaque: its alpha is never blended.
	const uint32_t format = target->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
	// FFrame points into FPixels' storage, so it is rebuilt whenever that storage moved (after
	// Acquire reallocates), or the size or format changed.
	if (!FFrame || FFrame->pixels != FPixels.data() || FFrame->w != FWidth || FFrame->h != FHeight
		|| FFrame->format->format != format) {
		if (FFrame)
			SDL_FreeSurface(FFrame);
		FFrame = SDL_CreateRGBSurfaceWithFormatFrom(FPixels.data(), FWidth, FHeight, 32, FWidth * 4, format);
		if (!FFrame)
			return;
		SDL_SetSurfaceBlendMode(FFrame, SDL_BLENDMODE_NONE);
		// A rebuilt frame surface has not been shown, so the next copy must be of the whole
		// picture.
		FShownWhole = false;
	}
	const bool sameSize = target->w == FWidth && target->h == FHeight;
	if (!sameSize) {
		// A window of another size gets the scaled picture; the frame surface is not used there.
		PresentFitted(*target, rects);
		return;
	}
	// A new window surface (resized, recreated) has not shown this picture yet: it gets the whole.
	if (target != FShownSurface || !FShownWhole) {
		SDL_BlitSurface(FFrame, nullptr, target, nullptr);
		SDL_UpdateWindowSurface(FWindow.Window);
		FShownSurface = target;
		FShownWhole = true;
		return;
	}
	// Only the requested rectangles are copied and updated, each clipped to the buffer.
	const std::vector<SDL_Rect> parts = PartsInside(rects, FWidth, FHeight);
	for (SDL_Rect part : parts) {
		SDL_Rect to = part;
		SDL_BlitSurface(FFrame, &part, target, &to);
	}
	if (!parts.empty())
		SDL_UpdateWindowSurfaceRects(FWindow.Window, parts.data(), static_cast<int>(parts.size()));
}

void TSoftwareBackend::PresentDrawn(const std::vector<TPixelRect> &rects)
{
	// A new or partly shown surface is updated whole; after that, only the given rectangles.
	if (FWindowSurface != FShownSurface || !FShownWhole) {
		SDL_UpdateWindowSurface(FWindow.Window);
		FShownSurface = FWindowSurface;
		FShownWhole = true;
		return;
	}
	const std::vector<SDL_Rect> parts = PartsInside(rects, FWidth, FHeight);
	if (!parts.empty())
		SDL_UpdateWindowSurfaceRects(FWindow.Window, parts.data(), static_cast<int>(parts.size()));
}

void TSoftwareBackend::PresentFitted(SDL_Surface &target, const std::vector<TPixelRect> &rects)
{
	// The fit is recomputed on each present from the current window size.
	const TScreenFit fit(FWidth, FHeight, target.w, target.h);
	// The window's own pixels when they are 32-bit RGB in the back buffer's order; else a picture of
	// the window's size, copied over in the window's format.
	const SDL_PixelFormat &format = *target.format;
	// Direct drawing needs the window's pixels in the back buffer's byte order; other formats go
	// through FFitted and an SDL conversion blit.
	const bool direct = format.BytesPerPixel == 4 && format.Rmask == 0xFF0000u && format.Gmask == 0xFF00u
		&& format.Bmask == 0xFFu;
	SDL_Surface *drawn = &target;
	if (!direct) {
		// FFitted is kept between presents and remade only when the window size changes.
		if (!FFitted || FFitted->w != target.w || FFitted->h != target.h) {
			if (FFitted)
				SDL_FreeSurface(FFitted);
			FFitted = SDL_CreateRGBSurfaceWithFormat(0, target.w, target.h, 32, SDL_PIXELFORMAT_ARGB8888);
			if (!FFitted)
				return;
			SDL_SetSurfaceBlendMode(FFitted, SDL_BLENDMODE_NONE);
		}
		drawn = FFitted;
	}
	std::vector<SDL_Rect> parts;
	// A surface that has not yet shown the whole picture is redrawn entirely, including the black
	// bars.
	const bool whole = &target != FShownSurface || !FShownWhole;
	if (whole)
		parts.push_back(SDL_Rect{0, 0, target.w, target.h});
	else
		for (const TPixelRect &r : rects) {
			// ClientRectOf enlarges the rectangle to every window pixel whose filtered colour
			// reads from it.
			const TPixelRect c = fit.ClientRectOf(r);
			if (!c.Empty())
				parts.push_back(SDL_Rect{c.Left, c.Top, c.Right - c.Left, c.Bottom - c.Top});
		}
	if (parts.empty())
		return;
	// If a needed lock fails, nothing is drawn this time, and FShownWhole keeps its old value.
	if (SDL_MUSTLOCK(drawn) && SDL_LockSurface(drawn) != 0)
		return;
	for (const SDL_Rect &part : parts)
		DrawFitted(FPixels.data(), fit, TPixelRect{part.x, part.y, part.x + part.w, part.y + part.h},
			static_cast<uint8_t *>(drawn->pixels), drawn->pitch);
	if (SDL_MUSTLOCK(drawn))
		SDL_UnlockSurface(drawn);
	// FFitted holds the scaled picture in ARGB; the blit converts it into the window's format.
	if (!direct)
		for (SDL_Rect part : parts) {
			SDL_Rect to = part;
			SDL_BlitSurface(FFitted, &part, &target, &to);
		}
	if (whole)
		SDL_UpdateWindowSurface(FWindow.Window);
	else
		SDL_UpdateWindowSurfaceRects(FWindow.Window, parts.data(), static_cast<int>(parts.size()));
	// From now on, presents to this same surface can update parts only.
	FShownSurface = &target;
	FShownWhole = true;
}

void TSoftwareBackend::SetScissor(const TPixelRect *rect)
{
	const TPixelRect whole{0, 0, FWidth, FHeight};
	if (!rect) {
		FScissor = whole;
		return;
	}
	// The scissor is the intersection with the buffer and may be empty (Left ≥ Right); draws and
	// Clear then write nothing.
	FScissor = {std::max(whole.Left, rect->Left), std::max(whole.Top, rect->Top), std::min(whole.Right, rect->Right),
		std::min(whole.Bottom, rect->Bottom)};
}

std::unique_ptr<TBackendTexture> TSoftwareBackend::CreateTexture(TTextureFormat format, TTexturePool pool)
{
	// A format with zero bytes per texel is unsupported, so no texture is made.
	if (BytesPerTexel(format) == 0)
		return nullptr;
	return std::make_unique<TBackendTexture>(format, pool);
}

void TSoftwareBackend::Clear(uint32_t argb)
{
	if (FScissor.Empty())
		return;
	for (int y = FScissor.Top; y < FScissor.Bottom; ++y) {
		uint32_t *row = Row(y);
		// Cleared pixels are opaque whatever alpha was asked for, and only the scissor rectangle
		// is filled.
		std::fill(row + FScissor.Left, row + FScissor.Right, argb | 0xFF000000u);
	}
}

void TSoftwareBackend::DrawTexturedStrip(const TTexVertex *vertices, int count)
{
	// The strip is copied into a fixed array of 64 vertices. Longer strips, and strips with fewer
	// than three vertices, draw nothing.
	if (count < 3 || count > 64)
		return;
	TRasterVertex v[64];
	for (int i = 0; i < count; ++i)
		v[i] = {vertices[i].X, vertices[i].Y, vertices[i].U, vertices[i].V, vertices[i].Color};
	DrawStrip(v, count, FTexture);
}

void TSoftwareBackend::DrawColorStrip(const TColorVertex *vertices, int count)
{
	if (count < 3 || count > 64)
		return;
	TRasterVertex v[64];
	for (int i = 0; i < count; ++i)
		v[i] = {vertices[i].X, vertices[i].Y, 0.0f, 0.0f, vertices[i].Color};
	DrawStrip(v, count, nullptr);
}

void TSoftwareBackend::DrawStrip(const TRasterVertex *v, int count, const TBackendTexture *texture)
{
	// A four-vertex strip is tried as an axis-aligned rectangle first; if DrawRect returns false,
	// it is drawn as two triangles.
	if (count == 4 && DrawRect(v, texture))
		return;
	for (int i = 0; i + 2 < count; ++i) {
		// Triangle i of a strip takes its flat colour from vertex i; DrawTriangle orders the winding itself.
		const TRasterVertex &a = v[i];
		const TRasterVertex &b = v[i + 1];
		const TRasterVertex &c = v[i + 2];
		// Vertex i supplies the flat colour that triangle i uses under flat shading.
		DrawTriangle(a, b, c, v[i].Color, texture);
	}
}

bool TSoftwareBackend::DrawRect(const TRasterVertex *v, const TBackendTexture *texture)
{
	// The layout of every quad of the game: bottom-left, bottom-right, top-left, top-right.
	if (v[0].X != v[2].X || v[1].X != v[3].X || v[0].Y != v[1].Y || v[2].Y != v[3].Y)
		return false;
	// The texture coordinates must follow the same axes, so that U changes only with X and V only
	// with Y.
	if (v[0].U != v[2].U || v[1].U != v[3].U || v[0].V != v[1].V || v[2].V != v[3].V)
		return false;
	// Under flat shading the two triangles take their colours from v[0] and v[1], so those two
	// alone must match.
	const bool sameColor = v[0].Color == v[1].Color && (States.FlatShading || (v[0].Color == v[2].Color && v[0].Color == v[3].Color));
	if (!sameColor)
		return false;
	// A quad of zero width or height covers no pixels, but it is still counted as drawn.
	if (v[0].X == v[1].X || v[0].Y == v[2].Y)
		return true;
	// Left, right, top and bottom are chosen by coordinate, so mirrored and flipped quads work
	// too.
	const TRasterVertex &left = v[0].X < v[1].X ? v[0] : v[1];
	const TRasterVertex &right = v[0].X < v[1].X ? v[1] : v[0];
	const TRasterVertex &top = v[2].Y < v[0].Y ? v[2] : v[0];
	const TRasterVertex &bottom = v[2].Y < v[0].Y ? v[0] : v[2];
	TRectSpan s{};
	// Clipping to the buffer comes first; the scissor is applied further down.
	s.X0 = std::max(0, FirstCentre(left.X));
	s.X1 = std::min(FWidth, FirstCentre(right.X));
	s.Y0 = std::max(0, FirstCentre(top.Y));
	s.Y1 = std::min(FHeight, FirstCentre(bottom.Y));
	if (s.X0 >= s.X1 || s.Y0 >= s.Y1)
		return true;
	// The scissor cuts the span after its texel start is known: every pixel keeps the texel it has
	// in the whole quad.
	const int clipX0 = std::max(s.X0, FScissor.Left), clipX1 = std::min(s.X1, FScissor.Right);
	const int clipY0 = std::max(s.Y0, FScissor.Top), clipY1 = std::min(s.Y1, FScissor.Bottom);
	if (clipX0 >= clipX1 || clipY0 >= clipY1)
		return true;
	s.Color = v[0].Color;
	const TPipeline p = Decode(States);
	const int size = TBackendTexture::Size;
	if (texture) {
		// Texels per pixel: U going from 0 to 0.5 over 32 pixels gives size / 64.
		const double du = (static_cast<double>(right.U) - left.U) / (static_cast<double>(right.X) - left.X) * size;
		const double dv = (static_cast<double>(bottom.V) - top.V) / (static_cast<double>(bottom.Y) - top.Y) * size;
		// The texel under the first covered pixel centre, measured from the quad's own left edge
		// rather than from the rounded pixel.
		s.U0 = ToFixed(left.U * static_cast<double>(size) + (s.X0 - static_cast<double>(left.X)) * du);
		s.V0 = ToFixed(top.V * static_cast<double>(size) + (s.Y0 - static_cast<double>(top.Y)) * dv);
		s.DU = static_cast<int64_t>(std::llround(du * 65536.0));
		s.DV = static_cast<int64_t>(std::llround(dv * 65536.0));
	}
	// Moves the start to the first pixel inside the scissor. For untextured quads DU and DV are
	// zero, so nothing changes.
	s.U0 += (clipX0 - s.X0) * s.DU;
	s.V0 += (clipY0 - s.Y0) * s.DV;
	s.X0 = clipX0;
	s.X1 = clipX1;
	s.Y0 = clipY0;
	s.Y1 = clipY1;
	if (texture)
		DispatchRect(p, true, s, texture->Argb(), FTarget, FPitch);
	else
		DispatchRect(p, false, s, nullptr, FTarget, FPitch);
	return true;
}

void TSoftwareBackend::DrawTriangle(const TRasterVertex &a, const TRasterVertex &b0, const TRasterVertex &c0,
	uint32_t flatColor, const TBackendTexture *texture)
{
	const TRasterVertex *b = &b0, *c = &c0;
	// Twice the signed area. Its sign gives the winding, and zero means a degenerate triangle,
	// which draws nothing.
	double area = (static_cast<double>(b->X) - a.X) * (static_cast<double>(c->Y) - a.Y)
		- (static_cast<double>(b->Y) - a.Y) * (static_cast<double>(c->X) - a.X);
	if (area == 0.0)
		return;
	// Swapping b and c gives every triangle the same orientation, so the edge functions are
	// positive inside.
	if (area < 0) {
		std::swap(b, c);
		area = -area;
	}
	const TRasterVertex *vs[3] = {&a, b, c};
	// Edge k runs from vs[k] to vs[(k + 1) % 3]; its function is positive inside.
	struct TEdge {
		double X0, Y0, DX, DY;
		bool TopLeft;
	} edges[3];
	for (int k = 0; k < 3; ++k) {
		const TRasterVertex &p0 = *vs[k];
		const TRasterVertex &p1 = *vs[(k + 1) % 3];
		const double dx = static_cast<double>(p1.X) - p0.X, dy = static_cast<double>(p1.Y) - p0.Y;
		// The top-left rule: a pixel centre exactly on a top edge or a left edge belongs to the
		// triangle. Triangles sharing an edge therefore never both cover, nor both miss, a pixel
		// on it.
		edges[k] = {p0.X, p0.Y, dx, dy, (dy == 0.0 && dx > 0.0) || dy < 0.0};
	}
	const double minX = std::min({a.X, b->X, c->X}), maxX = std::max({a.X, b->X, c->X});
	const double minY = std::min({a.Y, b->Y, c->Y}), maxY = std::max({a.Y, b->Y, c->Y});
	// The bounding box is clipped to the scissor, and its ends are inclusive, hence the -1. The
	// scissor already lies within the buffer.
	const int x0 = std::max(FScissor.Left, FirstCentre(minX));
	const int x1 = std::min(FScissor.Right - 1, static_cast<int>(std::floor(maxX)));
	const int y0 = std::max(FScissor.Top, FirstCentre(minY));
	const int y1 = std::min(FScissor.Bottom - 1, static_cast<int>(std::floor(maxY)));
	const TPipeline p = Decode(States);
	const bool flat = States.FlatShading;
	for (int y = y0; y <= y1; ++y) {
		for (int x = x0; x <= x1; ++x) {
			double e[3];
			bool inside = true;
			for (int k = 0; k < 3 && inside; ++k) {
				// Cross product of the edge direction with the vector from its start to the pixel
				// centre.
				e[k] = edges[k].DX * (y - edges[k].Y0) - edges[k].DY * (x - edges[k].X0);
				inside = e[k] > 0.0 || (e[k] == 0.0 && edges[k].TopLeft);
			}
			if (!inside)
				continue;
			// Weight of a vertex: the edge opposite to it.
			const double w0 = e[1] / area, w1 = e[2] / area, w2 = e[0] / area;
			// The three weights add up to 1, since the three edge values sum to the area.
			const uint32_t color = flat ? flatColor : LerpColor(vs[0]->Color, vs[1]->Color, vs[2]->Color, w0, w1, w2);
			uint32_t texel = 0;
			if (texture) {
				const double u = (w0 * vs[0]->U + w1 * vs[1]->U + w2 * vs[2]->U) * TBackendTexture::Size;
				const double v = (w0 * vs[0]->V + w1 * vs[1]->V + w2 * vs[2]->V) * TBackendTexture::Size;
				// Texel coordinates wrap in the same way as in the span path.
				const int tu = static_cast<int>(std::floor(u)) & 255, tv = static_cast<int>(std::floor(v)) & 255;
				texel = texture->Argb()[tv * 256 + tu];
			}
			ShadeAny(p, texture != nullptr, texel, color,
				Row(y)[x]);
		}
	}
}

void TSoftwareBackend::DrawPoints(const TColorVertex *points, int count)
{
	const TPipeline p = Decode(States);
	// Each point covers a square of PointSize pixels centred on it. Size 1 at X = 3 gives the
	// range 2.5 to 3.5, which covers pixel 3 only.
	const double half = States.PointSize / 2.0;
	for (int i = 0; i < count; ++i) {
		const int x0 = std::max(FScissor.Left, FirstCentre(points[i].X - half));
		const int x1 = std::min(FScissor.Right, FirstCentre(points[i].X + half));
		const int y0 = std::max(FScissor.Top, FirstCentre(points[i].Y - half));
		const int y1 = std::min(FScissor.Bottom, FirstCentre(points[i].Y + half));
		for (int y = y0; y < y1; ++y)
			for (int x = x0; x < x1; ++x)
				ShadeAny(p, false, 0, points[i].Color,
					Row(y)[x]);
	}
}

std::unique_ptr<IRenderBackend> CreateSoftwareBackend(TWindowHandle window, const TPresentParams &params)
{
	// The window's surface is a plain framebuffer: SDL would otherwise back it with an OpenGL
	// texture, loading the system's GL driver (tens of megabytes) for a copy per frame.
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	auto backend = std::make_unique<TSoftwareBackend>(window);
	// Returns null when the first Reset refuses the parameters.
	if (!backend->Create(params))
		return nullptr;
	return backend;
}

} // namespace vantero::platform
