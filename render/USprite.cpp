/*
 * Turns a software picture into pieces held in a texture pack and draws them as textured quads,
 * with blending chosen by draw mode. The constructor cuts the picture, in texels, into tiles of at
 * most TileSize, asks the pack for one rectangle per tile, and then fills each rectangle through
 * FillPiece; the destructor hands the rectangles back. DrawPieces scales the canvas-pixel source
 * rectangle by Density into texels, intersects it with each piece (reflected when the rectangle is
 * reversed), and emits one four-vertex strip per visible piece. TSpriteClipped first trims
 * requests to the game area and then shifts them by the game offset. TSequence owns the frames of
 * one animation and keeps their UseAlpha in step.
 */
#include "render/USprite.h"

#include "render/UD3DDevice.h"
#include "render/UGSoftwareSurface.h"
#include "render/UPictureSet.h"
#include "render/UTexturePack.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace vantero {

namespace {

// Equal to the texture width, so a full tile spans a whole texture row.
constexpr int TileSize = TTexturePack::TextureWidth;
// Pixels whose RGB equals this value become the fully transparent texel 0.
constexpr uint32_t ColourKey = 0xFF00FF;

// Copies a piece of the picture (combined with its alpha picture) into its texture rectangle.
void FillPiece(const TSpritePiece &piece, const TGSoftwareSurface &bitmap, const TGSoftwareSurface *alphaBitmap,
	platform::TBackendTexture &texture)
{
	// Rows of the locked texture are Pitch bytes apart. The Unlock at the end must pair with this
	// call.
	uint8_t *texels = texture.Lock();
	VANTERO_ASSERT(texels != nullptr, "UGSoftwareSurface");
	const platform::TTextureFormat format = texture.Format();
	const int bytes = platform::BytesPerTexel(format);
	// The piece's size in texels; the texture rectangle the pack handed out has the same size.
	const int w = piece.SpriteRect.Right - piece.SpriteRect.Left;
	const int h = piece.SpriteRect.Bottom - piece.SpriteRect.Top;
	for (int row = 0; row < h; ++row) {
		const int sy = piece.SpriteRect.Top + row;
		// Address of the first texel of this row: the texture row times the pitch, plus the
		// rectangle's left edge times the bytes per texel.
		uint8_t *target = texels + static_cast<size_t>(piece.TextureRect.Top + row) * static_cast<size_t>(texture.Pitch())
			+ static_cast<size_t>(piece.TextureRect.Left) * static_cast<size_t>(bytes);
		for (int column = 0; column < w; ++column, target += bytes) {
			const int sx = piece.SpriteRect.Left + column;
			uint32_t pixel = bitmap.Pixel(sx, sy);
			if (alphaBitmap) {
				// The alpha picture may be smaller than the picture; pixels outside it count as
				// fully opaque (0xFF).
				const bool inside = sx < alphaBitmap->Width() && sy < alphaBitmap->Height();
				// Only the lowest byte of the alpha picture's pixel is used.
				const uint32_t alpha = inside ? (alphaBitmap->Pixel(sx, sy) & 0xFF) : 0xFF;
				// Replaces the alpha byte and keeps the RGB.
				pixel = alpha << 24 | (pixel & 0xFFFFFF);
			}
			// The colour key is transparent; writing it as 0 also clears texels of a reused rectangle.
			if ((pixel & 0xFFFFFF) == ColourKey)
				pixel = 0;
			// Converts ARGB into the texture's format and copies BytesPerTexel bytes of the
			// result.
			const uint32_t texel = platform::ArgbToTexel(format, pixel);
			std::memcpy(target, &texel, static_cast<size_t>(bytes));
		}
	}
	texture.Unlock();
}

// Clears the render states of one sprite draw and sets the blending of the draw mode.
void SetSpriteStates(platform::TRenderStates &states, bool useAlpha, int alpha, uint8_t mode, uint8_t textureDepth)
{
	// Sprites are flat 2D quads: no culling, no depth test, no lighting.
	states.CullNone = true;
	states.DepthTest = false;
	states.FlatShading = true;
	states.Lighting = false;
	// At texture depth 1, the alpha test drops every texel whose alpha is 0, which includes
	// colour-keyed texels.
	if (textureDepth == 1) {
		states.AlphaRef = 0;
		states.AlphaTest = true;
		states.AlphaFunc = platform::TCompare::NotEqual;
	}
	// Mode 1 computes dest*(1-srcColour), which darkens; mode 2 computes src+dest, which adds
	// light. Both return before the alpha stage is configured.
	if (mode == 1 || mode == 2) {
		states.AlphaBlend = true;
		states.SrcBlend = mode == 1 ? platform::TBlend::Zero : platform::TBlend::One;
		states.DestBlend = mode == 1 ? platform::TBlend::InvSrcColor : platform::TBlend::One;
		return;
	}
	if (alpha == 255) {
		// Opaque pictures skip blending; the alpha test still sees the texture's own alpha.
		states.AlphaBlend = useAlpha;
		states.SrcBlend = platform::TBlend::SrcAlpha;
		states.DestBlend = platform::TBlend::InvSrcAlpha;
		states.AlphaOp = platform::TStageOp::SelectArg1;
		states.AlphaArg1 = platform::TStageArg::Texture;
	} else {
		states.AlphaBlend = true;
		states.SrcBlend = platform::TBlend::SrcAlpha;
		states.DestBlend = platform::TBlend::InvSrcAlpha;
		states.AlphaOp = platform::TStageOp::Modulate;
		states.AlphaArg1 = platform::TStageArg::Texture;
		states.AlphaArg2 = platform::TStageArg::Diffuse;
	}
}

} // namespace

// The canvas size is the picture size divided by the density, using integer division. For example,
// 301 texels at density 2 give Width 150, and only 300 texels are cut.
TSprite::TSprite(const TGSoftwareSurface &bitmap, uint8_t alphaKind, TTexturePack &pack, const TGSoftwareSurface *alphaBitmap)
	: Pack(&pack), Width(bitmap.Width() / PictureDensity()), Height(bitmap.Height() / PictureDensity()),
	  Density(PictureDensity()), AlphaKind(alphaKind)
{
	// Held through both the allocations and the filling.
	TResourceLock lock;
	const int texelsWide = Width * Density, texelsHigh = Height * Density;
	// Tiles run row-major. Edge tiles are cut short at the picture edge, so the last column and
	// row may be narrower than TileSize.
	for (int top = 0; top < texelsHigh; top += TileSize) {
		for (int left = 0; left < texelsWide; left += TileSize) {
			TSpritePiece piece;
			piece.SpriteRect =
				TRect{left, top, std::min(left + TileSize, texelsWide), std::min(top + TileSize, texelsHigh)};
			int textureIndex = 0;
			// AllocRect sets textureIndex and a TextureRect of the requested size.
			pack.AllocRect(piece.SpriteRect.Right - left, piece.SpriteRect.Bottom - top, alphaKind, textureIndex,
				piece.TextureRect);
			piece.TextureIndex = textureIndex;
			Pieces.push_back(piece);
		}
	}
	// Filling starts only after every piece has been placed. The texture that GetTexture returns
	// is dereferenced without a check.
	for (const TSpritePiece &piece : Pieces)
		FillPiece(piece, bitmap, alphaBitmap, *pack.GetTexture(piece.TextureIndex));
}

TSprite::~TSprite()
{
	// A default-constructed sprite has no pack and no pieces, so it frees nothing.
	if (!Pack)
		return;
	TResourceLock lock;
	for (const TSpritePiece &piece : Pieces)
		Pack->FreeRect(piece.TextureRect, piece.TextureIndex);
}

void TSprite::DrawPieces(TRect s, int alpha, uint8_t mode, double scale, double x, double y)
{
	// Without a device or pack, the call draws nothing.
	if (!RenderDevice || !RenderDevice->Device || !Pack)
		return;
	platform::IRenderBackend &device = *RenderDevice->Device;
	alpha = std::clamp(alpha, 0, 255);
	const uint32_t a = static_cast<uint32_t>(alpha);
	// In modes 1 and 2, alpha becomes a grey colour at full alpha; otherwise it becomes the alpha
	// of white. For example, alpha 128 gives 0xFF808080 or 0x80FFFFFF.
	const uint32_t color = (mode == 1 || mode == 2) ? 0xFF000000u | a << 16 | a << 8 | a : a << 24 | 0xFFFFFFu;
	// A reversed rectangle means mirror along that axis. The rectangle is normalised here and the
	// flag is kept for the pieces.
	const bool mirrorX = s.Right < s.Left;
	const bool mirrorY = s.Bottom < s.Top;
	if (mirrorX)
		std::swap(s.Left, s.Right);
	if (mirrorY)
		std::swap(s.Top, s.Bottom);
	SetSpriteStates(device.States, UseAlpha, alpha, mode, RenderDevice->TextureDepth);

	// The source rectangle in texels; positions go back to canvas pixels.
	const int k = Density;
	const double perTexel = 1.0 / k;
	// The source rectangle in texels. For example, (10,0,50,20) at density 2 becomes
	// (20,0,100,40).
	s = TRect{s.Left * k, s.Top * k, s.Right * k, s.Bottom * k};
	const int texelsWide = Width * k, texelsHigh = Height * k;
	constexpr float texelSize = 1.0f / static_cast<float>(TTexturePack::TextureWidth);
	for (const TSpritePiece &piece : Pieces) {
		TRect d = piece.SpriteRect;
		// When mirrored, the piece's place is reflected across the picture. With texelsWide 600, a
		// piece spanning 512..600 lands at 0..88.
		if (mirrorX) {
			d.Left = texelsWide - piece.SpriteRect.Right;
			d.Right = texelsWide - piece.SpriteRect.Left;
		}
		if (mirrorY) {
			d.Top = texelsHigh - piece.SpriteRect.Bottom;
			d.Bottom = texelsHigh - piece.SpriteRect.Top;
		}
		// Pieces that do not overlap the source rectangle are skipped; sharing only an edge does
		// not count as overlapping.
		if (d.Left >= s.Right || s.Left >= d.Right || d.Top >= s.Bottom || s.Top >= d.Bottom)
			continue;
		platform::TBackendTexture *texture = Pack->GetTexture(piece.TextureIndex);
		if (!texture)
			continue;
		const TRect c{std::max(d.Left, s.Left), std::max(d.Top, s.Top), std::min(d.Right, s.Right),
			std::min(d.Bottom, s.Bottom)};
		const int w = c.Right - c.Left, h = c.Bottom - c.Top;
		const TRect &t = piece.TextureRect;
		// The offset of the visible part inside the piece is mapped into the texture rectangle.
		// When mirrored, it is counted from the right edge and runs leftwards. For example, with t
		// 0..88, c.Left-d.Left 10 and w 20, u runs 10→30, or 78→58 when mirrored.
		const int u0 = mirrorX ? t.Right - (c.Left - d.Left) : t.Left + (c.Left - d.Left);
		const int u1 = mirrorX ? u0 - w : u0 + w;
		const int vt = mirrorY ? t.Bottom - (c.Top - d.Top) : t.Top + (c.Top - d.Top);
		const int vb = mirrorY ? vt - h : vt + h;
		// The texel offset from the source origin is turned back into canvas pixels, shifted by
		// half a pixel, scaled, and moved to x. At density 2 and scale 1, an offset of 20 texels
		// gives x+9.5.
		const double x0 = x + scale * ((c.Left - s.Left) * perTexel - 0.5);
		const double y0 = y + scale * ((c.Top - s.Top) * perTexel - 0.5);
		const double x1 = x0 + scale * (w * perTexel);
		const double y1 = y0 + scale * (h * perTexel);
		const float fx0 = static_cast<float>(x0), fx1 = static_cast<float>(x1);
		const float fy0 = static_cast<float>(y0), fy1 = static_cast<float>(y1);
		const float fu0 = static_cast<float>(u0) * texelSize, fu1 = static_cast<float>(u1) * texelSize;
		const float fvt = static_cast<float>(vt) * texelSize, fvb = static_cast<float>(vb) * texelSize;
		// Vertex order for a two-triangle strip: bottom-left, bottom-right, top-left, top-right.
		const platform::TTexVertex vertices[4] = {
			{fx0, fy1, 0.0f, color, fu0, fvb},
			{fx1, fy1, 0.0f, color, fu1, fvb},
			{fx0, fy0, 0.0f, color, fu0, fvt},
			{fx1, fy0, 0.0f, color, fu1, fvt},
		};
		device.SetTexture(texture);
		device.DrawTexturedStrip(vertices, 4);
	}
}

void TSprite::Draw(TRect sourceRect, int alpha, uint8_t mode, double scale, double x, double y)
{
	// The plain sprite draws unclipped; TSpriteClipped overrides both virtuals.
	DrawPieces(sourceRect, alpha, mode, scale, x, y);
}

void TSpriteClipped::DrawPieces(TRect sourceRect, int alpha, uint8_t mode, double scale, double x, double y)
{
	// The offset is added after Draw has clipped in game coordinates.
	TSprite::DrawPieces(sourceRect, alpha, mode, scale, x + GameOffsetX, y + GameOffsetY);
}

void TSpriteClipped::Draw(TRect r, int alpha, uint8_t mode, double scale, double x, double y)
{
	// The reversal is removed for clipping and restored before drawing.
	const bool mirrorX = r.Right < r.Left;
	const bool mirrorY = r.Bottom < r.Top;
	if (mirrorX)
		std::swap(r.Left, r.Right);
	if (mirrorY)
		std::swap(r.Top, r.Bottom);
	// A scale of zero or below draws nothing; this also keeps the divisions below from dividing by
	// zero.
	if (scale <= 0.0)
		return;
	const double s = scale;
	// The overflow beyond the game area is measured in screen pixels of the part still drawn and
	// taken off the source rectangle in picture pixels.
	if (y < 0) {
		if (y + (r.Bottom - r.Top) * s < 0)
			return;
		// For example, r.Top 0, y -10 and scale 2 give r.Top = RoundHalfEven(5) = 5 and y 0.
		r.Top = RoundHalfEven(r.Top - y / s);
		y = 0;
	}
	if (x < 0) {
		if (x + (r.Right - r.Left) * s < 0)
			return;
		r.Left = RoundHalfEven(r.Left - x / s);
		x = 0;
	}
	if (y + (r.Bottom - r.Top) * s > GameHeight) {
		if (y > GameHeight)
			return;
		// For example, GameHeight 100, y 90, r 0..10 and scale 2 reach 110, so 10/2 = 5 is taken
		// off and r.Bottom becomes 5.
		r.Bottom = RoundHalfEven(r.Bottom - (y + (r.Bottom - r.Top) * s - GameHeight) / s);
	}
	if (x + (r.Right - r.Left) * s > GameWidth) {
		if (x > GameWidth)
			return;
		r.Right = RoundHalfEven(r.Right - (x + (r.Right - r.Left) * s - GameWidth) / s);
	}
	// Clipping can empty the rectangle, for example when y equals GameHeight.
	if (r.Left >= r.Right || r.Top >= r.Bottom)
		return;
	if (mirrorX)
		std::swap(r.Left, r.Right);
	if (mirrorY)
		std::swap(r.Top, r.Bottom);
	DrawPieces(r, alpha, mode, scale, x, y);
}

std::unique_ptr<TSprite> CreateSpriteFrame(const TGSoftwareSurface &bitmap, uint8_t alphaKind, TTexturePack &pack,
	const TGSoftwareSurface *alphaBitmap, bool unclipped)
{
	// Clipped frames are made only in the framed layout, and only for sequences that are not
	// unclipped.
	if (FramedLayout && !unclipped)
		return std::make_unique<TSpriteClipped>(bitmap, alphaKind, pack, alphaBitmap);
	return std::make_unique<TSprite>(bitmap, alphaKind, pack, alphaBitmap);
}

TSprite &TSequence::Frame(int index) const
{
	if (index < 0 || index >= FrameCount())
		throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
	return *Frames[static_cast<size_t>(index)];
}

void TSequence::SetUseAlpha(bool value)
{
	UseAlpha = value;
	for (const auto &frame : Frames)
		frame->UseAlpha = value;
}

void TSequence::AddFrame(std::unique_ptr<TSprite> frame)
{
	// The sequence's setting overrides the frame's own. Only the first frame sets the size; later
	// frames of another size leave it unchanged.
	frame->UseAlpha = UseAlpha;
	if (Frames.empty()) {
		Width = frame->Width;
		Height = frame->Height;
	}
	Frames.push_back(std::move(frame));
}

void DrawSprite(TSprite &sprite, int alpha, uint8_t mode, double scale, double x, double y)
{
	// The whole picture, in canvas pixels.
	sprite.Draw(TRect{0, 0, sprite.Width, sprite.Height}, alpha, mode, scale, x, y);
}

void DrawSpriteAt(TSprite &sprite, double x, double y)
{
	DrawSprite(sprite, 255, 0, 1.0, x, y);
}

} // namespace vantero
