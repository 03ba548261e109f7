#include "game/UHighScores.h"

#include "config/UUtils.h"

namespace vantero {

void AddHighScore(THighScoreTable &Table, const std::u16string &Name, int Score, int Pass, int Rank)
{
	if (Rank == 0)
		RaiseGameError("TManager.AddHighScore");
	// A name keeps only its best entry: a better score takes the old entry out first.
	int rememberedRank = -1;
	for (size_t i = 0; i < Table.size(); ++i) {
		if (Table[i].Name != Name)
			continue;
		if (Table[i].Score >= Score)
			return;
		rememberedRank = Table[i].Rank;
		for (size_t j = i; j + 1 < Table.size(); ++j)
			Table[j] = Table[j + 1];
		Table.back() = THighScoreRec{u"", 0, 0, -1};
		break;
	}
	size_t place = 0;
	while (place < Table.size() && Table[place].Score >= Score)
		++place;
	if (place == Table.size())
		return;
	for (size_t j = Table.size() - 1; j > place; --j)
		Table[j] = Table[j - 1];
	Table[place] = THighScoreRec{Name, Pass, Score, Rank == -1 ? rememberedRank : Rank};
}

} // namespace vantero
