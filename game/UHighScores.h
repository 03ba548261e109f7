#pragma once
// The table of the seven best scores, best first: one entry per name, each name keeping its best score.

#include <array>
#include <string>

namespace vantero {

// One high-score entry.
struct THighScoreRec {
	// The player's name.
	std::u16string Name;
	// The player's Pass when the score was made.
	int Pass = 0;
	// The score.
	int Score = 0;
	// Rank title index from GetRank (1-based), or the rank of this name's earlier entry.
	int Rank = 0;

	bool operator==(const THighScoreRec &) const = default;
};

// Number of entries of the table.
inline constexpr int HighScoreTableSize = 7;

// The table, best first; every entry empty (no name, all numbers 0) before any score is stored.
using THighScoreTable = std::array<THighScoreRec, HighScoreTableSize>;

// Enters a score: a name's lower or equal new score changes nothing; a better one replaces the
// name's entry (keeping its rank when Rank is -1); a score equal to another entry goes below it.
// Raises "TManager.AddHighScore" when Rank is 0.
void AddHighScore(THighScoreTable &Table, const std::u16string &Name, int Score, int Pass, int Rank);

} // namespace vantero
