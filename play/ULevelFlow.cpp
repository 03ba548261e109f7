// The level flow of the game screen: the per-frame state machine that starts attempts, wins and
// loses sublevels, takes lives, plays the music and jingles, sends the ambient figures in, shows
// the trophy and at the end writes the player's progress and the high score.

#include "play/UGameScreen.h"

#include "audio/IGSoundEngine.h"
#include "config/UConfigLevels.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "game/UPlayer.h"
#include "game/UProgressLog.h"
#include "play/IBrick.h"
#include "play/UBlockCarrying.h"
#include "play/UBrickThrower.h"
#include "play/UBoardInput.h"
#include "play/UConstruction.h"
#include "play/UField.h"
#include "play/UParticleExplosion.h"
#include "play/UTimeBar.h"
#include "play/UWorkerManagement.h"
#include "scene/UFader.h"
#include "scene/UGRollMenu.h"
#include "scene/UTipQueue.h"
#include "shell/UFormShared.h"

#include <algorithm>
#include <cmath>

namespace vantero {

namespace {

constexpr const char *ScaryTrack = "tracks/scary";
// Seconds after a completed monument before the flow goes on by itself.
constexpr double AllDoneDelay = 5;
// Seconds the parchment, once down, waits at most for the figures, bursts and cracking bricks: a
// figure that cannot leave must not hold the game behind the parchment.
constexpr double MaxWindDownWait = 4;

} // namespace

// --- Music ---

void TGameScreen::PlayJingle(int N)
{
	Jingle = "fx/jingle " + std::to_string(N);
	if (!SoundEngine)
		return;
	SoundEngine->StopSound(Track, 0);
	if (SoundEngine->IsSoundPlaying(ScaryTrack))
		SoundEngine->StopSound(ScaryTrack, 0);
	SoundEngine->PlaySound(Jingle, -1);
}

void TGameScreen::FadeMusic(bool FadeIn)
{
	if (!ScaryMusicOn || !SoundEngine)
		return;
	SoundEngine->FadeSound(ScaryTrack, FadeIn, 1.0);
	SoundEngine->FadeSound(Track, FadeIn, 1.0);
	SoundEngine->StopSound(ScaryTrack, 1.0);
	SoundEngine->StopSound(Track, 1.0);
}

// --- The end of a sublevel ---

void TGameScreen::SendAllAway(bool Win)
{
	Crew->WorkersArriving = false;
	if (Hawker)
		Hawker->ExplodeAfter(0);
	if (Girl)
		Girl->ExplodeAfter(0);
	if (CrazyMan)
		CrazyMan->ExplodeAfter(0);
	if (auto *medics = dynamic_cast<IAmbientFigure *>(Ambulance.get()))
		medics->ExplodeAfter(0);
	Crew->SendAllAway(Win);
}

void TGameScreen::LoseSubLevel()
{
	if (EndState != esPlaying)
		return;
	ScaryTimer = 0;
	EndState = LivesView.Lives < 2 ? esGameOver : esLost;
	Board->SetEndMode(1);
	TimeBar->Drain(false);
	Crew->SetIdleAll();
	SendAllAway(false);
	for (int i = 0; i < BrickCount(); ++i)
		GetBrick(i)->Crack(RandomReal(0, 2));
	PlayJingle(1);
	++ConsecutiveLosses;
	KeepDecidedAttempt(EndState == esGameOver ? "gameover" : "lost");
}

void TGameScreen::WinSubLevel()
{
	if (Board && Board->GetCellButtonsShown())
		Board->RemoveCellButtons();
	if (EndState != esPlaying)
		return;
	if (SubLevel >= 7 && !FreePlay)
		RollMenu->Enabled = false;
	if (SubLevel >= 7)
		Manager.SetExitAllowed(false);
	ScaryTimer = 0;
	EndState = esWon;
	Board->SetEndMode(2);
	Crew->CelebrateAll();
	SendAllAway(true);
	for (int i = 0; i < BrickCount(); ++i)
		GetBrick(i)->Crack(RandomReal(0, 2));
	TimeBar->Drain(true);
	Construction->SetProgress(SubLevel, 1);
	PlayJingle(2);
	ConsecutiveLosses = 0;
	TPlayer &player = Player();
	if (player.Pass >= 0 && player.Pass < YearPassCount && !FreePlay && Level >= 1 && Level <= MonumentCount)
		player.Years[static_cast<size_t>(Level - 1)][static_cast<size_t>(player.Pass)] +=
			Layout.YearsPerSecond * TimeOnSubLevel;
	KeepDecidedAttempt("won");
}

// --- The decided result ---

void TGameScreen::KeepDecidedAttempt(std::string_view Result)
{
	if (FreePlay)
		return;
	TPlayer &player = Player();
	// A game over's score enters the table, in the same write as the fresh record.
	const std::u16string name = player.Name;
	const int pass = player.Pass;
	const double score = Counter.Score;
	ApplyDecidedAttempt(player);
	DecisionStored = true;
	progresslog::Decided(Result, Manager.CurrentPlayerIndex(), player);
	if (EndState == esGameOver)
		Manager.AddHighScore(name, static_cast<int>(std::lround(score)), pass, -1);
	Manager.Checkpoint();
}

void TGameScreen::ApplyDecidedAttempt(TPlayer &Record)
{
	// The time left is still turning into points: they are the player's already.
	Record.Score = Counter.Score + TimeBar->PointsToCome();
	Record.LifePoints = Counter.LifePoints;
	Record.Level = Level;
	Record.SubLevel = SubLevel;
	Record.Lives = LivesView.Lives;
	if (EndState == esLost) {
		Record.Lives = LivesView.Lives - 1;
	} else if (EndState == esGameOver) {
		StartCampaignAgain(Record);
	} else if (SubLevel < 7) {
		Record.SubLevel = SubLevel + 1;
	} else {
		// A completed monument: its trophy and the next monument (after the last, the next pass).
		DecidedRank = Level >= Layout.MaxLevelCount ? GetRank(Record, Record.Pass) : -1;
		if (Level >= 1 && Level <= MonumentCount)
			++Record.Trophies[static_cast<size_t>(Level - 1)];
		Record.Level = Level + 1;
		Record.SubLevel = 1;
		if (Level >= Layout.MaxLevelCount) {
			Record.SetPass(Record.Pass + 1);
			Record.Level = 1;
		}
	}
}

void TGameScreen::StartCampaignAgain(TPlayer &Record)
{
	const int level = Record.Level;
	const int pass = Record.Pass;
	const auto years = Record.Years;
	Record.ResetCampaign();
	Record.Level = level;
	Record.SetPass(pass);
	Record.Years = years;
	if (pass >= 0 && pass < YearPassCount && level >= 1 && level <= MonumentCount)
		Record.Years[static_cast<size_t>(level - 1)][static_cast<size_t>(pass)] = 0;
}

// --- Queries ---

bool TGameScreen::AllFiguresGone()
{
	if (!VideoMemoryLow) {
		if (Hawker && !Hawker->IsAbsent())
			return false;
		if ((Girl && !Girl->IsDone()) || (CrazyMan && !CrazyMan->IsDone()))
			return false;
		if (auto *medics = dynamic_cast<IAmbientFigure *>(Ambulance.get()); medics && !medics->IsDone())
			return false;
	}
	for (int i = 0; i < Crew->Count(); ++i)
		if (!Crew->Worker(i).IsGone())
			return false;
	return true;
}

bool TGameScreen::ExplosionsDone() const
{
	return std::all_of(Explosions.begin(), Explosions.end(),
		[](const std::unique_ptr<TParticleExplosion> &e) { return e->Finished; });
}

bool TGameScreen::NoBrickCracking()
{
	for (int i = 0; i < BrickCount(); ++i)
		if (!GetBrick(i)->IsNotCracking())
			return false;
	return true;
}

// --- The frame ---

void TGameScreen::Tick()
{
	// 1. A dialog of the manager over the game pauses it and clears the ground.
	if (Manager.GetExitDialogOpen() && !Paused)
		ClearBricksAndPause();
	if (Manager.GetResolutionDialogOpen() && !Paused)
		ClearBricksAndPause();

	// 2. Developer: the time almost out.
	if (DevFlag9) {
		DevFlag9 = false;
		TimeBar->SetAlmostEmpty();
	}

	// 3. The track resumes after the jingle.
	if (!Jingle.empty() && !(SoundEngine && SoundEngine->IsSoundPlaying(Jingle))) {
		Jingle.clear();
		if (SoundEngine)
			SoundEngine->PlaySound(Track, -1);
	}

	// 4. The controller's cell buttons once the parchment is up.
	if (CellButtonsPending && Parch->IsFinished() && Shutter == shOpen) {
		CellButtonsPending = false;
		Board->CreateCellButtons();
		if (KeyboardCellButtons)
			Board->FocusCellButton();
	}

	// 5. A completed monument goes on by itself.
	if (AllDone) {
		AddFrameTime(AllDoneWait);
		if (AllDoneWait > AllDoneDelay)
			ParchClicked();
	}

	// 6. Timers of play; the time running short.
	if (EndState == esPlaying) {
		AddFrameTime(TimeOnSubLevel);
		AddFrameTime(Crew->IdleTime);
		AddFrameTime(HawkerTimer);
		AddFrameTime(GirlTimer);
		AddFrameTime(CrazyManTimer);
		if (ScaryTimer > 0)
			SubFrameTime(ScaryTimer);
		if (TimeBar->IsScary() && ScaryTimer < 5000) {
			ScaryTimer = 10000;
			ShowMessage(1, false, false);
		}
	}

	// 7. The scary track while the time runs short.
	if (ScaryMusicOn && ScaryTimer <= 0) {
		ScaryTimer = 0;
		ScaryMusicOn = false;
		if (SoundEngine) {
			SoundEngine->StopSound(ScaryTrack, 2.0);
			if (Jingle.empty())
				SoundEngine->PlaySound(Track, -1);
		}
	}
	if (!ScaryMusicOn && ScaryTimer > 0) {
		ScaryMusicOn = true;
		if (SoundEngine) {
			SoundEngine->StopSound(Track, 2.0);
			SoundEngine->PlaySound(ScaryTrack, -1);
		}
	}

	// 8-10. The hawker, the girl and the crazy man come now and then.
	if (Hawker && HawkerTimer > Layout.HawkerTime && Hawker->GetState() == 2 && !VideoMemoryLow) {
		HawkerTimer = 0;
		Hawker->Arrive();
	}
	if (Girl && (DevFlag1 || GirlTimer > Layout.GirlTime) && Girl->IsFinished() && !VideoMemoryLow) {
		DevFlag1 = false;
		GirlTimer = 0;
		Girl->Arrive();
		CrazyManPending = true;
		CrazyManTimer = 0;
	}
	if (CrazyMan && CrazyManPending && CrazyManTimer >= Layout.CrazyManTime && !VideoMemoryLow) {
		CrazyManPending = false;
		CrazyMan->Arrive();
	}

	// 11. The monument grows with the cleared tiles; only the win completes it.
	if (EndState == esPlaying)
		Construction->SetProgress(SubLevel, std::min(Board->ClearedFraction(), 0.99));

	// 12. The time runs out.
	TimeBar->Update();
	if (TimeBar->GetState() == tbEmpty && EndState == esPlaying && !CheatActive) {
		ShowMessage(3, true, false);
		LoseSubLevel();
	}

	// 13. The parchment has arrived.
	if (Parch->IsFinished()) {
		if (Shutter == shClosing)
			Shutter = shClosed;
		else if (Shutter == shOpening)
			Shutter = shOpen;
	}

	// 14-16.
	EndOfBoardAnimation();
	EndOfAttempt();
	StartFromIntro();

	// 17. Tips.
	ShowTips();

	// 18. The win: every tile cleared and every box out (one in the bottom row counts as out).
	const int blocks = GetSubLevel().Block().Count();
	if (Board->AllCleared() && EndState == esPlaying && Conveyor->DeliveredCount() + Board->BoxesInBottomRow() >= blocks)
		WinSubLevel();

	// 19. The controller's cell buttons follow the controller; the keyboard's stay until the mouse plays.
	const bool connected = ControllerConnected();
	if (!connected && !KeyboardCellButtons && Board->GetCellButtonsShown())
		Board->RemoveCellButtons();
	else if (connected && !Board->GetCellButtonsShown())
		CellButtonsPending = true;

	// 20. The black-and-white cursor while the board is busy.
	const uint8_t state = Board->State;
	BlackWhiteCursorWanted = Shutter == shOpen && (state == fsCheck || state == fsRefill || state == fsSwap ||
		state == fsRemoving || state == fsGravity || state == fsReshuffle);
}

void TGameScreen::EndOfBoardAnimation()
{
	if (Board->State != fsEnded || Shutter != shOpen)
		return;
	switch (EndState) {
	case esLost:
		SetParch(0, SubLevel - 1);
		LostALife = true;
		ShutterDown(false);
		break;
	case esWon:
		AllDone = SubLevel > 6;
		LastLevel = AllDone && Level >= Layout.MaxLevelCount;
		SetParch(0, SubLevel);
		ShutterDown(false);
		if (SubLevel < 7)
			++SubLevel;
		else if (!FreePlay)
			ShowTrophy();
		break;
	case esGameOver:
		SetParch(1, 0);
		GameOver = true;
		ShutterDown(false);
		break;
	default:
		break;
	}
}

void TGameScreen::ShowTrophy()
{
	progresslog::Flow("trophy");
	TrophyGlow->Hold(0.7);
	{
		TKey &key = TrophyGlow->AddKey(false, 0);
		key.SetSprite("elements/bonuslight03");
		// Anchored at its centre: it grows and glows around the point (a free anchor takes pixels).
		key.Align = 5;
		key.Alpha = 0;
		key.DrawMode = 2;
		key.X = Layout.TrophyX;
		key.Y = Layout.TrophyY;
		key.AnimateWhenIdle = true;
		key.FrameRate = 15;
		key.Scale = 0.3;
	}
	{
		TKey &key = TrophyGlow->AddKey(false, 1);
		key.Alpha = 255;
		key.Scale = 4.0;
	}
	Trophy->Hold(0.7);
	{
		TKey &key = Trophy->AddKey(false, 0);
		key.SetSprite("ui/mapscreen/trophy" + TwoDigits(Level));
		key.Align = 5;
		key.Alpha = 0;
		key.X = Layout.TrophyX;
		key.Y = Layout.TrophyY;
		key.Scale = 0.3;
	}
	{
		TKey &key = Trophy->AddKey(false, 1);
		key.Alpha = 255;
		key.Scale = 1.0;
	}
}

void TGameScreen::EndOfAttempt()
{
	if (Shutter != shClosed || !IsWindingDown())
		return;
	AddFrameTime(WindDownWait);
	if ((!AllFiguresGone() || !ExplosionsDone() || !NoBrickCracking()) && WindDownWait <= MaxWindDownWait)
		return;
	WindDownWait = 0;
	// The record was stored when the attempt was decided; what the wind-down added (the counted
	// score, a life it earned) joins it now. A game over's fresh record and a completed monument's
	// next one stay as they are.
	if (!FreePlay && !(DecisionStored && EndState == esGameOver)) {
		TPlayer &player = Player();
		player.Score = Counter.Score;
		player.LifePoints = Counter.LifePoints;
		player.Lives = LostALife ? LivesView.Lives - 1 : LivesView.Lives;
		if (!(DecisionStored && AllDone)) {
			player.Level = Level;
			player.SubLevel = SubLevel;
		}
	}
	if (AllDone) {
		Construction->SetProgress(SubLevel, 1);
		EndState = esIntro;
		Clicked = false;
	} else if (GameOver) {
		EndState = esIntro;
		Clicked = false;
	} else
		StartSubLevel(SubLevel, LivesView.Lives, false, Counter.LifePoints, Counter.Score);
	if (!FreePlay)
		Manager.Checkpoint();
	progresslog::Flow(AllDone || GameOver ? "finish-wait" : "intro");
}

void TGameScreen::StartFromIntro()
{
	if (EndState != esIntro || !Clicked || std::fabs(Counter.Score - Counter.DisplayedScore) >= 1 ||
		TimeBar->GetState() != tbEmpty)
		return;
	if (AllDone || GameOver) {
		FinishGame();
		return;
	}
	EndState = esPlaying;
	progresslog::Flow("playing");
	ShutterUp();
	if (LostALife) {
		LostALife = false;
		--LivesView.Lives;
		ShowLives(true);
	}
	Board->Start();
	TimeBar->Fill();
	Construction->SetProgress(SubLevel, 0);
}

void TGameScreen::ShowTips()
{
	if (EndState != esPlaying)
		return;
	const int blocks = GetSubLevel().Block().Count();
	const int delivered = Conveyor->DeliveredCount();
	const bool cleared = Board->AllCleared();
	TTipQueue &tips = Player().GetTips();
	const double cx = 0.5 * GameWidth;
	const double cy = 0.65 * GameHeight;
	if (cleared && delivered + Board->BoxesInBottomRow() < blocks)
		tips.ShowTip(10, 0, cx, cy, 0, 0, 0);
	if (delivered >= blocks && !cleared)
		tips.ShowTip(9, 0, cx, cy, 0, 0, 0);
}

// --- The end of the game ---

void TGameScreen::FinishGame()
{
	TPlayer &player = Player();
	const int rank = DecisionStored ? DecidedRank : LastLevel ? GetRank(player, player.Pass) : -1;
	progresslog::Flow("finish");
	if (AllDone) {
		Fader->Start(false, std::nullopt, 0.5, FK_Plain, 0.5);
		TrophyGlow->ResetToCurrent();
		TrophyGlow->AddKey(false, 0.3).Alpha = 0;
	} else
		Fader->Start(false, std::nullopt, 0.5, FK_Plain, 0);
	Manager.SetExitAllowed(false);
	FadeMusic(false);
	// Unless the record took the attempt's result when it was decided. A game over's tips start
	// again only now: a tip during the wind-down would have held it.
	if (!FreePlay && GameOver) {
		if (!DecisionStored) {
			Manager.AddHighScore(player.Name, static_cast<int>(std::lround(player.Score)), player.Pass, rank);
			StartCampaignAgain(player);
		}
		player.GetTips().Reset();
	} else if (!FreePlay && !DecisionStored && AllDone) {
		++player.Level;
		player.SubLevel = 1;
		if (LastLevel) {
			player.SetPass(player.Pass + 1);
			player.Level = 1;
		}
	}
	EndState = esFinished;
	// (After a game over the profile's score is 0 now: a name keeps only its best entry, so the
	// entry made above stays.)
	Manager.AddHighScore(player.Name, static_cast<int>(std::lround(player.Score)), player.Pass, rank);
}

void TGameScreen::ShowMapWithTrophy(bool GameComplete)
{
	// The map counts the trophy it lets fly in. It was counted when the monument was completed, so
	// that it was stored at once: the map takes the count over (the store is not written between).
	if (DecisionStored && Level >= 1 && Level <= MonumentCount)
		--Player().Trophies[static_cast<size_t>(Level - 1)];
	Manager.ShowMap(false, Level, GameComplete);
}

void TGameScreen::LeaveWhenFaded()
{
	if (EndState != esFinished || !Fader->IsDone())
		return;
	Manager.SetExitAllowed(true);
	if (SoundEngine && SoundEngine->IsSoundPlaying(Track))
		SoundEngine->StopSound(Track, 0);
	if (GameOver && !FreePlay)
		Manager.ShowHighScores(0, 0);
	else if (LastLevel && !FreePlay)
		ShowMapWithTrophy(true);
	else if (FreePlay)
		Manager.ShowMap(true, -1, false);
	else if (AllDone)
		ShowMapWithTrophy(false);
	else
		Manager.ShowMainMenu();
}

} // namespace vantero
