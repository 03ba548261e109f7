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

// A run of changed tiles in one row, [Column0, Column1), and the rows [Row0, Row1) it spans once
// merged with equal runs below it.
struct TRun {
	int Column0, Column1, Row0, Row1;
};

// Each row's runs with gaps of at most gap tiles closed.
std::vector<std::vector<TRun>> Closed(const std::vector<std::vector<TRun>> &rows, int gap)
{
	std::vector<std::vector<TRun>> closed(rows.size());
	for (size_t r = 0; r < rows.size(); ++r)
		for (const TRun &run : rows[r]) {
			if (!closed[r].empty() && run.Column0 - closed[r].back().Column1 <= gap)
				closed[r].back().Column1 = run.Column1;
			else
				closed[r].push_back(run);
		}
	return closed;
}

// The runs of all rows, each merged downwards with an equal run of the next row.
std::vector<TRun> Stacked(const std::vector<std::vector<TRun>> &rows)
{
	std::vector<TRun> done, open, next;
	for (const std::vector<TRun> &row : rows) {
		next.clear();
		for (const TRun &run : row) {
			const auto above = std::find_if(open.begin(), open.end(),
				[&](const TRun &o) { return o.Column0 == run.Column0 && o.Column1 == run.Column1; });
			if (above != open.end()) {
				TRun grown = *above;
				grown.Row1 = run.Row1;
				open.erase(above);
				next.push_back(grown);
			} else {
				next.push_back(run);
			}
		}
		done.insert(done.end(), open.begin(), open.end());
		open.swap(next);
	}
	done.insert(done.end(), open.begin(), open.end());
	return done;
}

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
	std::vector<std::vector<TRun>> rows(static_cast<size_t>(FRows));
	for (int row = 0; row < FRows; ++row) {
		const size_t base = static_cast<size_t>(row) * static_cast<size_t>(FColumns);
		const auto changed = [&](int column) {
			return FHashes[base + static_cast<size_t>(column)] != shown.FHashes[base + static_cast<size_t>(column)];
		};
		for (int column = 0; column < FColumns; ++column) {
			if (!changed(column))
				continue;
			const int start = column;
			while (column < FColumns && changed(column))
				++column;
			rows[static_cast<size_t>(row)].push_back({start, column, row, row + 1});
		}
	}
	// Too many pieces cost more in passes over the draws than the pixels they spare: runs a few
	// tiles apart are joined, and at worst each row becomes one band.
	std::vector<TRun> runs = Stacked(rows);
	for (const int gap : {2, 8, FColumns}) {
		if (runs.size() <= MaxRects)
			break;
		runs = Stacked(Closed(rows, gap));
	}
	std::vector<TPixelRect> rects;
	rects.reserve(runs.size());
	for (const TRun &run : runs)
		rects.push_back(PixelsOf(run.Column0, run.Column1, run.Row0, run.Row1));
	return rects;
}

} // namespace vantero::platform
