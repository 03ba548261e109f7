#pragma once
// The back buffer cut into square tiles, each holding a hash of the draws that touched it, in
// their order. A tile's pixels follow from its draws alone, so two frames whose tile hashes agree
// show the same pixels there; the tiles that differ are merged into a few rectangles to redraw.

#include "platform/PRenderBackend.h"

#include <cstdint>
#include <vector>

namespace vantero::platform {

class TDamageGrid {
public:
	// Side of a tile in pixels.
	static constexpr int Tile = 16;
	// More rectangles than this are joined (runs a few tiles apart, at worst one band per row).
	static constexpr size_t MaxRects = 48;

	// A grid over a width x height back buffer, every tile unknown (it differs from any frame).
	void Resize(int width, int height);
	// Forgets every tile: the next comparison finds all of them changed.
	void Invalidate() { FKnown = false; }
	// Starts a frame: every tile empty.
	void Begin();
	// A draw with the hash over the pixels of bounds (clipped to the back buffer).
	void Add(const TPixelRect &bounds, uint64_t hash);
	// The rectangles, whole tiles clipped to the back buffer, where this frame differs from shown.
	std::vector<TPixelRect> DamageAgainst(const TDamageGrid &shown) const;

	int Width() const { return FWidth; }
	int Height() const { return FHeight; }

private:
	// The tile span of a pixel rectangle, clipped; false when it covers no tile.
	bool TileSpan(const TPixelRect &bounds, int &column0, int &column1, int &row0, int &row1) const;
	// The pixel rectangle of the tiles [column0, column1) x [row0, row1), clipped to the back buffer.
	TPixelRect PixelsOf(int column0, int column1, int row0, int row1) const;

	// Size of the back buffer and of the grid.
	int FWidth = 0, FHeight = 0;
	int FColumns = 0, FRows = 0;
	// Each tile's hash, row by row; whether they describe a frame at all.
	std::vector<uint64_t> FHashes;
	bool FKnown = false;
};

} // namespace vantero::platform
