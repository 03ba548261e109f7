#include "platform/PDamageGrid.h"

#include <algorithm>

namespace vantero::platform {

namespace {

// One step of a tile's running hash: order matters, so two draws swapped give another value.
inline uint64_t Step(uint64_t running, uint64_t draw)
{
	uint64_t z = running * 0x9E3779B97F4A7C15ull + draw;
	z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
	z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
	return z ^ (z >> 31);
}

// A run of changed tiles in one row, [Column0, Column1), and the rows it spans once merged downwards.
struct TRun {
	int Column0, Column1, Row0, Row1;
};

} // namespace

void TDamageGrid::Resize(int width, int height)
{
	FWidth = std::max(0, width);
	FHeight = std::max(0, height);
	FColumns = (FWidth + Tile - 1) / Tile;
	FRows = (FHeight + Tile - 1) / Tile;
	FHashes.assign(static_cast<size_t>(FColumns) * static_cast<size_t>(FRows), 0);
	FKnown = false;
}

void TDamageGrid::Begin()
{
	std::fill(FHashes.begin(), FHashes.end(), 0);
	FKnown = true;
}

bool TDamageGrid::TileSpan(const TPixelRect &bounds, int &column0, int &column1, int &row0, int &row1) const
{
	const int left = std::max(0, bounds.Left), top = std::max(0, bounds.Top);
	const int right = std::min(FWidth, bounds.Right), bottom = std::min(FHeight, bounds.Bottom);
	if (left >= right || top >= bottom)
		return false;
	column0 = left / Tile;
	column1 = (right - 1) / Tile + 1;
	row0 = top / Tile;
	row1 = (bottom - 1) / Tile + 1;
	return true;
}

void TDamageGrid::Add(const TPixelRect &bounds, uint64_t hash)
{
	int column0 = 0, column1 = 0, row0 = 0, row1 = 0;
	if (!TileSpan(bounds, column0, column1, row0, row1))
		return;
	for (int row = row0; row < row1; ++row) {
		uint64_t *tile = FHashes.data() + static_cast<size_t>(row) * static_cast<size_t>(FColumns);
		for (int column = column0; column < column1; ++column)
			tile[column] = Step(tile[column], hash);
	}
}

TPixelRect TDamageGrid::PixelsOf(int column0, int column1, int row0, int row1) const
{
	return {column0 * Tile, row0 * Tile, std::min(FWidth, column1 * Tile), std::min(FHeight, row1 * Tile)};
}

std::vector<TPixelRect> TDamageGrid::DamageAgainst(const TDamageGrid &shown) const
{
	if (!FKnown || !shown.FKnown || shown.FColumns != FColumns || shown.FRows != FRows) {
		if (FWidth == 0 || FHeight == 0)
			return {};
		return {TPixelRect{0, 0, FWidth, FHeight}};
	}
	// Runs of changed tiles per row; a run equal to one of the row above extends it downwards.
	std::vector<TRun> done, open, next;
	std::vector<int> bandLeft(static_cast<size_t>(FRows), -1), bandRight(static_cast<size_t>(FRows), -1);
	for (int row = 0; row < FRows; ++row) {
		next.clear();
		const size_t base = static_cast<size_t>(row) * static_cast<size_t>(FColumns);
		for (int column = 0; column < FColumns;) {
			if (FHashes[base + static_cast<size_t>(column)] == shown.FHashes[base + static_cast<size_t>(column)]) {
				++column;
				continue;
			}
			const int start = column;
			while (column < FColumns
				&& FHashes[base + static_cast<size_t>(column)] != shown.FHashes[base + static_cast<size_t>(column)])
				++column;
			if (bandLeft[static_cast<size_t>(row)] < 0)
				bandLeft[static_cast<size_t>(row)] = start;
			bandRight[static_cast<size_t>(row)] = column;
			const auto above = std::find_if(open.begin(), open.end(),
				[&](const TRun &r) { return r.Column0 == start && r.Column1 == column; });
			if (above != open.end()) {
				TRun run = *above;
				run.Row1 = row + 1;
				open.erase(above);
				next.push_back(run);
			} else {
				next.push_back({start, column, row, row + 1});
			}
		}
		done.insert(done.end(), open.begin(), open.end());
		open.swap(next);
	}
	done.insert(done.end(), open.begin(), open.end());

	std::vector<TPixelRect> rects;
	if (done.size() <= MaxRects) {
		for (const TRun &run : done)
			rects.push_back(PixelsOf(run.Column0, run.Column1, run.Row0, run.Row1));
		return rects;
	}
	// Too many pieces: one band per row from its first to its last changed tile, equal bands merged.
	for (int row = 0; row < FRows; ++row) {
		const int left = bandLeft[static_cast<size_t>(row)];
		if (left < 0)
			continue;
		const TPixelRect band = PixelsOf(left, bandRight[static_cast<size_t>(row)], row, row + 1);
		if (!rects.empty() && rects.back().Left == band.Left && rects.back().Right == band.Right
			&& rects.back().Bottom == band.Top)
			rects.back().Bottom = band.Bottom;
		else
			rects.push_back(band);
	}
	return rects;
}

} // namespace vantero::platform
