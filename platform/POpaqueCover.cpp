#include "platform/POpaqueCover.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace vantero::platform {

namespace {

// How far from a pixel boundary an edge may lie and still count as on it, and how far inside a
// texel border the sampled coordinates certainly stay (in texels).
constexpr double EdgeMargin = 1e-3;
constexpr double TexelMargin = 1e-3;

bool AlphaOpaque(uint32_t colour)
{
	return colour >> 24 == 0xFF;
}

// Whether the states make a draw replace what lies beneath, given an alpha of 255 everywhere;
// needsAlphaOne tells whether they need that alpha at all.
bool HidesBeneath(const TRenderStates &s, bool &needsAlphaOne)
{
	needsAlphaOne = false;
	if (s.AlphaBlend) {
		const bool replace = s.SrcBlend == TBlend::One && s.DestBlend == TBlend::Zero;
		const bool alpha = s.SrcBlend == TBlend::SrcAlpha && s.DestBlend == TBlend::InvSrcAlpha;
		if (!replace && !alpha)
			return false;
		needsAlphaOne = alpha;
	}
	if (s.AlphaTest) {
		// An alpha of 255 passes "not equal" and "greater" against any smaller reference.
		if (s.AlphaRef == 255)
			return false;
		needsAlphaOne = true;
	}
	return true;
}

// A quad of four corners in strip order (each diagonal pair opposite), as its extent; false when
// the strip is anything else.
template <class V> bool AxisQuad(const V *v, int count, double &minX, double &minY, double &maxX, double &maxY)
{
	if (count != 4)
		return false;
	minX = maxX = v[0].X;
	minY = maxY = v[0].Y;
	for (int i = 1; i < 4; ++i) {
		minX = std::min<double>(minX, v[i].X);
		maxX = std::max<double>(maxX, v[i].X);
		minY = std::min<double>(minY, v[i].Y);
		maxY = std::max<double>(maxY, v[i].Y);
	}
	if (!(minX < maxX && minY < maxY) || !std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY)
		|| !std::isfinite(maxY))
		return false;
	std::array<int, 4> corner{};
	for (int i = 0; i < 4; ++i) {
		if ((v[i].X != minX && v[i].X != maxX) || (v[i].Y != minY && v[i].Y != maxY))
			return false;
		corner[static_cast<size_t>(i)] = (v[i].X == maxX ? 1 : 0) | (v[i].Y == maxY ? 2 : 0);
	}
	// Triangles (0, 1, 2) and (1, 2, 3) fill the rectangle when 1-2 is a diagonal and 0, 3 lie across it.
	return (corner[0] ^ corner[3]) == 3 && (corner[1] ^ corner[2]) == 3;
}

// The pixel boundary (between pixel boundary - 1 and boundary) an edge lies on; false when it
// lies across pixels. Covers end on pixel boundaries, so that they cover whole pixels at any
// density of the back buffer behind the canvas (PDenseCanvas.h), and no pixel centre lies on an edge.
bool PixelBoundary(double edge, int &boundary)
{
	const double nearest = std::round(edge + 0.5);
	if (std::abs(edge + 0.5 - nearest) > EdgeMargin)
		return false;
	boundary = static_cast<int>(nearest);
	return true;
}

// The texels [first, end) a coordinate going from a to b across the quad samples at pixel centres
// inside it; false when they leave the level (wrapping).
bool TexelsSampled(double a, double b, int &first, int &end)
{
	const double low = std::min(a, b) * TTexelOpacity::Size, high = std::max(a, b) * TTexelOpacity::Size;
	if (!(low >= 0) || !(high <= TTexelOpacity::Size))
		return false;
	first = static_cast<int>(std::floor(low + TexelMargin));
	end = static_cast<int>(std::ceil(high - TexelMargin));
	return first < end;
}

// The pixels a quad from (minX, minY) to (maxX, maxY) covers whole; empty unless its edges lie on
// pixel boundaries.
TPixelRect CoverOf(double minX, double minY, double maxX, double maxY)
{
	TPixelRect cover;
	if (!PixelBoundary(minX, cover.Left) || !PixelBoundary(maxX, cover.Right) || !PixelBoundary(minY, cover.Top)
		|| !PixelBoundary(maxY, cover.Bottom) || cover.Empty())
		return {};
	return cover;
}

bool Contains(const TPixelRect &outer, const TPixelRect &inner)
{
	return outer.Left <= inner.Left && outer.Top <= inner.Top && inner.Right <= outer.Right && inner.Bottom <= outer.Bottom;
}

} // namespace

TPixelRect OpaqueCover(const TRenderStates &states, const TBackendTexture *texture, const TTexVertex *v, int count)
{
	bool needsAlphaOne = false;
	double minX = 0, minY = 0, maxX = 0, maxY = 0;
	if (!texture || !HidesBeneath(states, needsAlphaOne) || !AxisQuad(v, count, minX, minY, maxX, maxY))
		return {};
	const TPixelRect cover = CoverOf(minX, minY, maxX, maxY);
	if (cover.Empty())
		return {};
	if (needsAlphaOne) {
		const bool modulate = states.AlphaOp == TStageOp::Modulate;
		const bool usesDiffuse = states.AlphaArg1 == TStageArg::Diffuse || (modulate && states.AlphaArg2 == TStageArg::Diffuse);
		const bool usesTexture = states.AlphaArg1 == TStageArg::Texture || (modulate && states.AlphaArg2 == TStageArg::Texture);
		if (usesDiffuse && !std::all_of(v, v + 4, [](const TTexVertex &t) { return AlphaOpaque(t.Color); }))
			return {};
		if (usesTexture) {
			// Texture coordinates follow x and y alone: the same u down each side, the same v along each row.
			for (int i = 0; i < 4; ++i)
				for (int j = i + 1; j < 4; ++j)
					if ((v[i].X == v[j].X && v[i].U != v[j].U) || (v[i].Y == v[j].Y && v[i].V != v[j].V))
						return {};
			const TTexVertex &a = *std::min_element(v, v + 4, [](const TTexVertex &p, const TTexVertex &q) {
				return p.X < q.X || (p.X == q.X && p.Y < q.Y);
			});
			const TTexVertex &b = *std::max_element(v, v + 4, [](const TTexVertex &p, const TTexVertex &q) {
				return p.X < q.X || (p.X == q.X && p.Y < q.Y);
			});
			int left = 0, right = 0, top = 0, bottom = 0;
			if (!TexelsSampled(a.U, b.U, left, right) || !TexelsSampled(a.V, b.V, top, bottom)
				|| !texture->OpaqueTexels(left, top, right, bottom))
				return {};
		}
	}
	return cover;
}

TPixelRect OpaqueCover(const TRenderStates &states, const TColorVertex *v, int count)
{
	bool needsAlphaOne = false;
	double minX = 0, minY = 0, maxX = 0, maxY = 0;
	if (!HidesBeneath(states, needsAlphaOne) || !AxisQuad(v, count, minX, minY, maxX, maxY))
		return {};
	if (needsAlphaOne && !std::all_of(v, v + 4, [](const TColorVertex &c) { return AlphaOpaque(c.Color); }))
		return {};
	return CoverOf(minX, minY, maxX, maxY);
}

TRenderStates WithoutBlending(TRenderStates states)
{
	states.AlphaBlend = false;
	states.AlphaTest = false;
	return states;
}

void TOpaqueCovers::Add(const TPixelRect &rect, size_t index)
{
	if (rect.Empty())
		return;
	// A later cover over the last ones leaves nothing of them to hide.
	while (!FCovers.empty() && Contains(rect, FCovers.back().Rect))
		FCovers.pop_back();
	FCovers.push_back({rect, index});
}

void TOpaqueCovers::Merge()
{
	// Rows of rectangles of one height side by side, then columns of one width one above the
	// other, until nothing more joins.
	const auto join = [this](auto order, auto joins) {
		std::sort(FCovers.begin(), FCovers.end(), order);
		std::vector<TCover> joined;
		for (const TCover &cover : FCovers) {
			if (!joined.empty() && joins(joined.back().Rect, cover.Rect)) {
				TCover &last = joined.back();
				last.Rect = last.Rect.Around(cover.Rect);
				last.From = std::min(last.From, cover.From);
			} else {
				joined.push_back(cover);
			}
		}
		FCovers.swap(joined);
	};
	for (size_t before = FCovers.size() + 1; FCovers.size() < before;) {
		before = FCovers.size();
		join([](const TCover &a, const TCover &b) {
			return std::tie(a.Rect.Top, a.Rect.Bottom, a.Rect.Left) < std::tie(b.Rect.Top, b.Rect.Bottom, b.Rect.Left);
		}, [](const TPixelRect &a, const TPixelRect &b) { return a.Top == b.Top && a.Bottom == b.Bottom && b.Left <= a.Right; });
		join([](const TCover &a, const TCover &b) {
			return std::tie(a.Rect.Left, a.Rect.Right, a.Rect.Top) < std::tie(b.Rect.Left, b.Rect.Right, b.Rect.Top);
		}, [](const TPixelRect &a, const TPixelRect &b) { return a.Left == b.Left && a.Right == b.Right && b.Top <= a.Bottom; });
	}
}

const TOpaqueCovers::TCover *TOpaqueCovers::Best(const TPixelRect &clip, size_t from) const
{
	const TCover *best = nullptr;
	long long bestArea = MinHidden - 1;
	for (const TCover &cover : FCovers) {
		if (cover.From <= from)
			continue;
		const long long area = Intersection(cover.Rect, clip).Area();
		if (area > bestArea || (area == bestArea && best && cover.From > best->From)) {
			best = &cover;
			bestArea = area;
		}
	}
	return best;
}

TPixelRect Intersection(const TPixelRect &a, const TPixelRect &b)
{
	const TPixelRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
	return r.Empty() ? TPixelRect{} : r;
}

std::vector<TPixelRect> Outside(const TPixelRect &rect, const TPixelRect &hole)
{
	const TPixelRect inside = Intersection(rect, hole);
	if (inside.Empty())
		return {rect};
	std::vector<TPixelRect> parts;
	const auto add = [&parts](const TPixelRect &r) {
		if (!r.Empty())
			parts.push_back(r);
	};
	add({rect.Left, rect.Top, rect.Right, inside.Top});
	add({rect.Left, inside.Bottom, rect.Right, rect.Bottom});
	add({rect.Left, inside.Top, inside.Left, inside.Bottom});
	add({inside.Right, inside.Top, rect.Right, inside.Bottom});
	return parts;
}

} // namespace vantero::platform
