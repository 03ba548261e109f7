// The manager's stored data: written at checkpoints only when it changed, and a restart finds
// players, volumes, scores and the current player as they were when the game was closed.

#include "../config/LayoutTestSupport.h"
#include "ManagerTestKit.h"
#include "PlayerTestKit.h"

#include "config/UGRegistry.h"
#include "game/UHighScores.h"

#include <sys/stat.h>

using namespace vantero;
using namespace vantero::managertest;

namespace {

// The stored "DataVista" bytes (empty when absent).
std::vector<uint8_t> StoredBytes(const std::string &storeFile)
{
	return TGRegistry(storeFile).ReadBinary(PlayerDataValueName);
}

// Identity of the store file: every write replaces the file by a new one.
ino_t FileId(const std::string &path)
{
	struct stat info {};
	return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

TEST_F(ManagerTest, CheckpointsWriteTheDataOnlyWhenItChanged)
{
	TManager &m = MakeManager();
	EXPECT_TRUE(StoredBytes(StoreFile()).empty()); // nothing stored by the start

	struct TStep {
		const char *What;
		std::function<void()> Do;
		bool Written;
	};
	const std::vector<TStep> steps = {
		{"a profile is made current", [&] { AddProfile(1, u"anna"); m.SetPlayerIdx(1); }, true},
		{"the same player chosen again", [&] { m.SetPlayerIdx(1); }, false},
		{"a checkpoint without a change", [&] { m.Checkpoint(); }, false},
		{"a knob moves: no write during play", [&] { m.SetSoundVolume(12); m.SetMusicVolume(80); }, false},
		{"frames and input write nothing", [&] { Frame(0.1); m.KeyDown('X', 0); m.MouseMove(5, 5); }, false},
		{"the options confirmed", [&] { m.Checkpoint(); }, true},
		{"a high score entered", [&] { m.AddHighScore(u"anna", 5000, 0, 1); }, true},
		{"a score that does not enter", [&] { m.AddHighScore(u"anna", 10, 0, 1); }, false},
		{"the end of a sublevel attempt", [&] { m.GetPlayer(1).SubLevel = 4; m.Checkpoint(); }, true},
		{"a profile renamed", [&] { m.GetPlayer(1).Name = u"ann"; m.Checkpoint(); }, true},
	};
	for (const TStep &step : steps) {
		SCOPED_TRACE(step.What);
		const ino_t before = FileId(StoreFile());
		step.Do();
		EXPECT_EQ(FileId(StoreFile()) != before, step.Written);
		if (step.Written) {
			EXPECT_EQ(StoredBytes(StoreFile()), m.Data().Encode());
		}
	}
	// A refused player change writes nothing.
	const ino_t before = FileId(StoreFile());
	EXPECT_THROW(m.SetPlayerIdx(0), EGameError);
	ErrorRaised = false;
	EXPECT_EQ(FileId(StoreFile()), before);
}

TEST_F(ManagerTest, ARestartFindsEverythingAsItWasClosed)
{
	// Through the real per-user store in a scratch configuration folder.
	const vantero::testing::TScopedEnv configHome("XDG_CONFIG_HOME", (Folder / "config").string());
	const auto makeManager = [this] {
		Manager.reset();
		Manager = std::make_unique<TManager>([](bool) {}, Screens());
		Manager->LoadPack = [](const std::string &) {};
		Manager->RemovePack = [](const std::string &) {};
		return Manager.get();
	};

	TManager *m = makeManager();
	const std::u16string names[] = {u"anna", u"\u0418\u0432\u0430\u043d", u"\u738b\u5c0f\u660e", u"Jos\u00e9"};
	for (int i = 0; i < 4; ++i) {
		AddProfile(i + 1, names[i]);
		TPlayer &p = m->GetPlayer(i + 1);
		p.Level = 2 + i;
		p.SubLevel = 3;
		p.Lives = 4 - i;
		p.Score = 1000.5 * (i + 1);
		p.LifePoints = 0.75;
		p.Pass = i % 2;
		p.Trophies[static_cast<size_t>(i)] = 2;
		p.Years[static_cast<size_t>(i)][0] = 12.5 + i;
		p.GetTips().SetTipsOff(i == 2);
	}
	m->SetPlayerIdx(3);
	m->SetSoundVolume(150);
	m->SetMusicVolume(-3);
	// A full table, and an eighth better score that pushes the last one out.
	for (int i = 0; i < 8; ++i)
		m->AddHighScore(i < 4 ? names[i] : u"p" + std::u16string(1, static_cast<char16_t>(u'0' + i)), 100 * (i + 1), i % 3,
			i + 1);
	// The game is closed on a game screen with the exit dialog open over it.
	m->ContinueCampaign();
	m->ShowConfirmExit();

	TPlayerData closed;
	ASSERT_TRUE(closed.Decode(m->Data().Encode()).empty());
	m = makeManager(); // frees the first one (which stores) and reads the store again

	playertest::ExpectSameData(closed, m->Data());
	EXPECT_EQ(m->CurrentPlayerIndex(), 3);
	EXPECT_EQ(m->CurrentPlayer().Name, names[2]);
	EXPECT_TRUE(m->CurrentPlayer().GetTips().GetTipsOff());
	EXPECT_EQ(m->GetSoundVolume(), 150);
	EXPECT_EQ(m->GetMusicVolume(), -3);
	EXPECT_EQ(Engine->SoundVolumes.back(), 100);
	EXPECT_EQ(Engine->MusicVolumes.back(), 0);
	THighScoreRec first;
	THighScoreRec last;
	m->GetHighScore(0, first);
	m->GetHighScore(m->HighScoreCount() - 1, last);
	EXPECT_EQ(first.Score, 800);
	EXPECT_EQ(last.Score, 200); // 100 fell off
	EXPECT_EQ(m->GetPlayer(5).Empty, true);
	EXPECT_EQ(m->GetPlayer(2).Name, names[1]);
}
