// A won or lost attempt is in the store the moment it is decided: a game ended right after (killed,
// the power gone) finds it at the next start, whatever the wind-down still had to show. Later steps
// (the end of the wind-down, the fade-out, the map's trophy) add nothing twice.

#include "GameScreenTestKit.h"

#include "config/UConfigKeys.h"
#include "game/UPlayerData.h"
#include "game/UPlayerStore.h"

#include <array>

namespace vantero::gamescreentest {
namespace {

class GameScreenDecidedTest : public GameScreenTest {
protected:
	// What a new start would read.
	std::unique_ptr<TPlayerData> Stored()
	{
		auto data = std::make_unique<TPlayerData>();
		TPlayerStore((Folder / "store/test.store").string()).Load(*data);
		return data;
	}
};

TEST_F(GameScreenDecidedTest, TheResultIsStoredWhenDecidedAndOnlyOnce)
{
	struct TCase {
		const char *Name;
		int Level, SubLevel, Lives;
		bool Win;
		// The stored record right after the decision.
		int StoredLevel, StoredSubLevel, StoredLives;
		std::array<int, MonumentCount> Trophies;
		// The score entered the high scores (a game over).
		bool HighScore;
		// Where the game goes once the player goes on.
		bool ToMap, ToHighScores;
	};
	const int freshSubLevel = ConfigInteger("InitialSubLevel");
	const int freshLives = ConfigInteger("InitialLifeCount");
	const TCase cases[] = {
		{"a won sublevel", 2, 3, 3, true, 2, 4, 3, {}, false, false, false},
		{"a lost sublevel", 2, 3, 3, false, 2, 3, 2, {}, false, false, false},
		{"the last life lost", 2, 3, 1, false, 2, freshSubLevel, freshLives, {}, true, false, true},
		{"a completed monument", 3, 7, 3, true, 4, 1, 3, {0, 0, 1, 0, 0, 0, 0}, false, true, false},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.Name);
		FreshStore();
		Player().Level = c.Level;
		Player().SubLevel = c.SubLevel;
		Player().Lives = c.Lives;
		Player().Score = 700;
		Campaign();
		PlayAndDecide(c.Win, 1);
		// No frame since the decision: the store holds it already.
		{
			const auto stored = Stored();
			const TPlayer &record = stored->Player(1);
			EXPECT_EQ(record.Level, c.StoredLevel);
			EXPECT_EQ(record.SubLevel, c.StoredSubLevel);
			EXPECT_EQ(record.Lives, c.StoredLives);
			EXPECT_EQ(record.Trophies, c.Trophies);
			if (c.HighScore) {
				EXPECT_EQ(record.Score, 0);
				EXPECT_EQ(stored->HighScores[0].Name, u"tester");
				EXPECT_EQ(stored->HighScores[0].Score, 700);
			} else {
				// A win's time left is counted in already.
				EXPECT_GE(record.Score, 700);
				EXPECT_EQ(stored->HighScores[0].Score, 0);
			}
		}
		// The rest of the attempt and the way on change neither the progress nor the trophies.
		ASSERT_TRUE(RunToIntro());
		if (c.ToMap || c.ToHighScores) {
			ClickParch();
			ASSERT_TRUE(RunUntil([&] { return !GameIsCurrent(); }, 8));
			EXPECT_EQ(Manager->GetCurrentWidget(), c.ToMap ? Manager->MapWidget() : Manager->HighScoresWidget());
		}
		const auto stored = Stored();
		for (const TPlayer *record : {&Player(), &stored->Player(1)}) {
			EXPECT_EQ(record->Level, c.StoredLevel);
			EXPECT_EQ(record->SubLevel, c.StoredSubLevel);
		}
		// (The map of these tests is a stand-in that counts no trophy: the count it took over is
		// not in memory here, but the store keeps the one counted at the win.)
		EXPECT_EQ(stored->Player(1).Trophies, c.Trophies);
		EXPECT_EQ(stored->HighScores[1].Score, 0) << "one entry only";
	}
}

} // namespace
} // namespace vantero::gamescreentest
