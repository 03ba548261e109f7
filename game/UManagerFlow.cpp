// The screen flow of the manager: which screen shows, the game screens and the level bundles.

#include "game/UManager.h"

#include "config/UConfigKeyParser.h"
#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "game/UPlayerData.h"
#include "game/UProgressLog.h"
#include "platform/PHeap.h"
#include "render/USpritePool.h"
#include "scene/UGWidget.h"

namespace vantero {

namespace {

// The type name of the game screen: the level bundles follow it.
constexpr const char *GameScreenTypeName = "TGameScreen";

} // namespace

std::array<std::string, 4> LevelPackIds(int Level)
{
	const std::string nn = TwoDigits(Level);
	return {FlattenPath("base/levels/" + nn), FlattenPath("base/" + ResolutionTag + "/levels/" + nn),
		FlattenPath(LanguageFolder + "/levels/" + nn), FlattenPath(LanguageFolder + "/" + ResolutionTag + "/levels/" + nn)};
}

// --- Level bundles ---

void TManager::UnloadLevelBundles()
{
	if (CurrentWidget == nullptr || CurrentWidget->GetTypeName() != GameScreenTypeName)
		return;
	const std::array<std::string, 4> ids = LevelPackIds(CurrentLevel);
	for (size_t i = 0; i < 2; ++i) {
		if (RemovePack)
			RemovePack(ids[i]);
		else if (SpritePool)
			SpritePool->RemovePack(ids[i]);
	}
}

void TManager::LoadLevelBundles()
{
	for (const std::string &id : LevelPackIds(CurrentLevel)) {
		if (LoadPack)
			LoadPack(id);
		else if (SpritePool)
			SpritePool->LoadBundle(id, false);
	}
	// The last level's pictures and the decoding of these leave free pages behind.
	platform::ReleaseFreeHeap();
}

// --- The game screen ---

void TManager::FreeGameScreen()
{
	TGWidget *const widget = GameScreen.Widget.get();
	if (widget == nullptr)
		return;
	ForgetDialogsOf(widget);
	// Its tips go with it, and the pause handlers it installed in the tip queues must not outlive it.
	for (int i = 0; i < PlayerSlotCount; ++i) {
		TTipQueue &tips = PlayerData->Player(i).GetTips();
		if (tips.FHost == widget) {
			tips.CloseAll();
			tips.FHost = nullptr;
		}
		tips.FOnShowTip = nullptr;
		tips.FOnHideTip = nullptr;
	}
	if (CurrentWidget == widget)
		CurrentWidget = nullptr;
	GameScreen = {};
}

void TManager::StartGame(const TGameStart &Start)
{
	UnloadLevelBundles();
	CurrentLevel = Start.Level;
	// The old game goes before the bundles are loaded again, so nothing of it can point into a
	// bundle that loading replaces.
	FreeGameScreen();
	LoadLevelBundles();
	GameScreen = Factory.GameScreen(*this, Start);
	SetCurrentWidget(GameScreen.Widget.get());
	progresslog::Screen(Start.FreePlay ? "game free-play" : "game campaign");
}

void TManager::ContinueCampaign()
{
	const TPlayer &player = CurrentPlayer();
	TGameStart start;
	start.Level = player.Level;
	start.FreePlay = false;
	start.Lives = player.Lives;
	start.LifePoints = player.LifePoints;
	start.Score = player.Score;
	start.SubLevel = player.SubLevel;
	StartGame(start);
}

void TManager::StartFreePlay(int Level)
{
	CurrentPlayer(); // a free-play game needs a current player
	TGameStart start;
	start.Level = Level;
	start.FreePlay = true;
	start.Lives = ConfigInteger("InitialLifeCount");
	start.LifePoints = 0;
	start.Score = 0;
	start.SubLevel = 1;
	StartGame(start);
}

void TManager::ReturnToGameScreen()
{
	// Without a game to return to, the main menu is the way on.
	if (!GameScreen.Widget) {
		ShowMainMenu();
		return;
	}
	UnloadLevelBundles();
	SetCurrentWidget(GameScreen.Widget.get());
}

// --- The other screens ---

void TManager::ShowMainMenu()
{
	progresslog::Screen("main-menu");
	UnloadLevelBundles();
	SetCurrentWidget(MainMenuScreen.Widget.get());
	MainMenuScreen.Ops->Show();
}

void TManager::ShowMap(bool FreePlay, int TrophyMonument, bool GameComplete)
{
	progresslog::Screen("map");
	UnloadLevelBundles();
	SetCurrentWidget(MapScreen.Widget.get());
	MapScreen.Ops->Show(FreePlay, TrophyMonument, GameComplete);
}

void TManager::ShowCongratulations()
{
	progresslog::Screen("congratulations");
	UnloadLevelBundles();
	SetCurrentWidget(CongratulationsScreen.Widget.get());
	CongratulationsScreen.Ops->Show();
}

void TManager::ShowHelp(bool FromGame)
{
	if (!FromGame)
		UnloadLevelBundles();
	SetCurrentWidget(HelpScreen.Widget.get());
	HelpScreen.Ops->Show(FromGame);
}

void TManager::ShowCredits(int Value)
{
	SetCurrentWidget(CreditsScreen.Widget.get());
	CreditsScreen.Ops->Show(Value);
}

void TManager::ShowHighScores(int A, int B)
{
	progresslog::Screen("high-scores");
	UnloadLevelBundles();
	SetCurrentWidget(HighScoresScreen.Widget.get());
	HighScoresScreen.Ops->Show(A, B);
}

} // namespace vantero
