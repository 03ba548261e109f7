#pragma once
// The game screen: one monument played over seven sublevels. It owns every object of the game (the
// board, the time bar, the monument, the bricks, the workers, the mechanic, the conveyor, the
// foreman, the ambient figures and the particle explosions), draws them every frame in a fixed
// order (which is also the order in which they advance) and runs the level flow: the parchment
// between sublevels with its picture and progress figure, the start of an attempt on a click,
// winning and losing, lives, the music and jingles, the trophy, and at the end the player's
// progress, the high score and the screen that follows.
// Construction, the slots and the parchment: UGameScreen.cpp; the frame: UGameScreenDraw.cpp;
// the level flow: ULevelFlow.cpp.

#include "game/UScreenFactory.h"
#include "play/IGameScreen.h"
#include "play/IHawker.h"
#include "play/IAmbulance.h"
#include "play/ULives.h"
#include "play/UScoreCounter.h"
#include "scene/UGWidget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantero {

class IManager;
class TBlockCarrying;
class TBrickThrower;
class TConstruction;
class TFader;
class TField;
class TFont;
class TGRollMenu;
class TMechanic;
class TParticleExplosion;
class TPlayer;
class TShutterBack;
class TSupervisor;
class TTimeBar;
class TWorkerCrew;

// Parchment positions (TGameScreen::Shutter).
enum TShutterState : uint8_t {
	shOpen = 0,
	shClosed = 1,
	shClosing = 2,
	shOpening = 3,
};

// An ambient figure that comes now and then (the girl, the crazy man, the medics as a figure).
class IAmbientFigure : public TAnimation {
public:
	// Comes onto the site.
	virtual void Arrive() = 0;
	// Bursts after Delay seconds.
	virtual void ExplodeAfter(double Delay) = 0;
	// Has left or burst.
	virtual bool IsDone() = 0;
};

// The message roll over the board.
class IMessageRoll {
public:
	virtual ~IMessageRoll() = default;
	// Shows message Number (0 extra, 1 hurry, 2 moves, 3 time, 4 workers, 5 secret).
	virtual void Show(uint8_t Number, bool Hold, bool Exclusive) = 0;
	// Rolls the message away.
	virtual void Hide() = 0;
	// Draws and advances the roll.
	virtual void Update() = 0;
	virtual void SetPaused(bool Value) = 0;
};

// The ambient figures of one attempt (any may be null: the screen then does without it).
struct TAmbientCast {
	std::unique_ptr<IHawker> Hawker;
	std::unique_ptr<IAmbientFigure> Girl;
	std::unique_ptr<IAmbientFigure> CrazyMan;
	// The medics; when they are also an IAmbientFigure they burst and leave like the others.
	std::unique_ptr<IAmbulance> Ambulance;
};

// The level's background animations (the screen owns them; the scenery makes them).
class IBackgroundAnimations {
public:
	virtual ~IBackgroundAnimations() = default;
	// Draws and advances those behind the time bar, with the props and panels they pass behind.
	virtual void DrawBehindTimeBar() = 0;
	// Draws and advances those in front of the time bar (the butterflies).
	virtual void DrawInFrontOfTimeBar() = 0;
	// Freezes or releases every animation and its period clock.
	virtual void SetPaused(bool Value) = 0;
};

// Makers of the scenery (unset: no ambient figures, no message roll, no background animations).
extern std::function<TAmbientCast(IGameScreen &)> AmbientCastMaker;
extern std::function<std::unique_ptr<IMessageRoll>(IGameScreen &)> MessageRollMaker;
extern std::function<std::unique_ptr<IBackgroundAnimations>(IGameScreen &)> BackgroundAnimationsMaker;

// The score's numerals stand this much closer than their font sets them, and the score's slot
// ends this far inside the score plaque's right edge. A score too long for the big numerals in
// that slot (a campaign's seven digits) is drawn in the smaller gilded font.
constexpr int ScoreTracking = -2;
constexpr int ScoreSlotMargin = 6;
constexpr const char *LongScoreFontName = "font01";

class TGameScreen : public TGWidgetScreen, public IGameScreen, public IGameScreenControl {
public:
	// A game of monument Level for the manager's current player, starting at sublevel SubLevel;
	// the parchment is down and waits for a click. Needs Config, the layout values and the sprite pool.
	TGameScreen(IManager &Manager, const TGameStart &Start);
	~TGameScreen() override;
	TGameScreen(const TGameScreen &) = delete;
	TGameScreen &operator=(const TGameScreen &) = delete;

	std::string GetTypeName() const override { return "TGameScreen"; }
	// The whole per-frame work of the screen (the background is drawn before it).
	void AfterRender() override;

	// --- IGameScreen ---
	IAmbulance *GetAmbulance() override { return Ambulance.get(); }
	double GetScore() override { return Counter.Score; }
	void SetScore(double Value) override { Counter.Score = Value; }
	double GetLifePoints() override { return Counter.LifePoints; }
	int GetLevel() override { return Level; }
	int GetSubLevelNo() override { return SubLevel; }
	TXMLLevelType &GetLevelNode() override;
	TXMLSubLevelType &GetSubLevel() override;
	IWorker *GetWorker(int Index) override;
	int WorkerCount() override;
	IBrick *GetBrick(int Index) override;
	int BrickCount() override;
	IMechanic *GetMechanic() override;
	ITimeBar *GetTimeBar() override;
	IBlockCarrying *GetBlockCarrying() override;
	IHawker *GetHawker() override { return Hawker.get(); }
	uint8_t GetEndState() override { return EndState; }
	std::string GetLevelFolder() override;
	int GetLives() override { return LivesView.Lives; }
	void AddBrick(double X, double Y) override;
	void WorkerExplode(TAnimation &Figure) override;
	void ShowMessage(uint8_t Number, bool Hold, bool Exclusive) override;
	void WinSubLevel() override;
	void LoseSubLevel() override;
	void TogglePause(bool Immediate) override;
	void ControllerPause() override;
	void LowerParchAndPause() override;
	bool IsGamePaused() override { return EndState == esPaused; }

	// --- IGameScreenControl ---
	IGameScreen *GameScreen() override { return this; }
	void AddOrRemoveLife(bool More) override;

	// --- The attempt and the parchment ---
	// One attempt of sublevel S with L lives; Recreate replaces the mechanic, time bar and conveyor.
	void StartSubLevel(int S, int L, bool Recreate, double LP, double Sc);
	// Frees the objects of one attempt (board, foreman, figures, workers, bricks, explosions).
	void FreeSubLevelObjects();
	// The parchment comes down (at once when Immediate, which also pauses).
	void ShutterDown(bool Immediate);
	// The parchment rises ("ShutterUp failed" unless it is down).
	void ShutterUp();
	// The parchment is down at once, without moving.
	void ShutterDownNow();
	// Mode 0 the level's picture, 1 the game-over picture; Frame of the picture and of the progress figure.
	void SetParch(uint8_t Mode, int Frame);
	// A click on the parchment: starts the sublevel from the intro, resumes from the pause; while it
	// comes down at the end of an attempt the click is kept for the next intro.
	void ParchClicked();
	// Stops or releases every game object (not the parchment, menu, fader, trophy or explosions).
	void SetPausedAll(bool Paused);
	// Takes the bricks off the ground and pauses a running game.
	void ClearBricksAndPause();

	// --- The level flow (ULevelFlow.cpp) ---
	// The flow of one frame.
	void Tick();
	// The game ends on this screen: progress, high score, fade-out.
	void FinishGame();
	// Every figure bursts or goes; Win: the workers leave with their points.
	void SendAllAway(bool Win);
	// Jingle N (1 loss, 2 win) instead of the music.
	void PlayJingle(int N);
	// Fades the scary track and the level's track (only while the scary track plays).
	void FadeMusic(bool FadeIn);
	bool AllFiguresGone();
	bool ExplosionsDone() const;
	bool NoBrickCracking();
	// The leave step: the next screen once the fade-out is over.
	void LeaveWhenFaded();
	// Shows the lives (animated: the icon spins).
	void ShowLives(bool Animated);

	// --- Read access for tests and tools ---
	TField *GetBoard() const { return Board.get(); }
	TTimeBar &GetTimeBarObject() const { return *TimeBar; }
	TConstruction &GetConstruction() const { return *Construction; }
	TGRollMenu &GetRollMenu() const { return *RollMenu; }
	TFader &GetFader() const { return *Fader; }
	TGWidget &GetParch() const { return *Parch; }
	TAnimation &GetPercents() const { return *Percents; }
	TShutterBack &GetShutterBack() const { return *ShutterBack; }
	TGWidget &GetTrophy() const { return *Trophy; }
	TGWidget &GetTrophyGlow() const { return *TrophyGlow; }
	// The level's background animations (null without a maker or with low video memory).
	IBackgroundAnimations *GetBgAnimations() const { return BgAnimations.get(); }
	const std::vector<std::unique_ptr<TParticleExplosion>> &GetExplosions() const { return Explosions; }
	// The workers of the attempt.
	TWorkerCrew &GetCrew() const { return *Crew; }

public:
	// --- Level-flow state ---
	uint8_t EndState = esIntro;
	uint8_t Shutter = shOpen;
	bool Clicked = false;
	bool LostALife = false;
	bool GameOver = false;
	bool AllDone = false;
	bool LastLevel = false;
	bool FreePlay = false;
	bool CheatActive = false;
	bool CellButtonsPending = false;
	// The keyboard plays the board through the cell buttons, as a controller does, until the mouse
	// plays again.
	bool KeyboardCellButtons = false;
	int Level = 1;
	int SubLevel = 1;
	int ConsecutiveLosses = 0;
	uint8_t ParchMode = 0;
	int ParchFrame = 0;
	// --- Timers (seconds) ---
	double TimeOnSubLevel = 0;
	double AllDoneWait = 0;
	double HawkerTimer = 0;
	double GirlTimer = 0;
	double CrazyManTimer = 0;
	bool CrazyManPending = false;
	double ScaryTimer = 0;
	// --- The wind-down at the end of an attempt ---
	// Seconds the parchment has been down waiting for the figures, bursts and cracking bricks.
	double WindDownWait = 0;
	// --- The decided result, stored the moment the attempt is won or lost ---
	// The player's record already holds what the attempt leads to (a completed monument's next one
	// and its trophy, a game over's fresh campaign and high-score entry).
	bool DecisionStored = false;
	// The rank of a completed campaign, taken with the years of the pass it completed.
	int DecidedRank = -1;
	// --- Music ---
	bool ScaryMusicOn = false;
	std::string Track;
	std::string Jingle;
	// --- Score and lives (Score, DisplayedScore, LifePoints; Lives, ShownLives and the indicator) ---
	TScoreCounter Counter;
	TLives LivesView;

protected:
	// Keys: the focus navigation, then Pause/Escape/Space pause, Enter starts from the parchment.
	void OnKeyMessage(TGMessage &Message) override;
	// The parchment, then the board (unless a widget holds the capture), then the screen's click.
	void OnMouseDownMessage(TGMessage &Message) override;
	void OnMouseUpMessage(TGMessage &Message) override;
	void OnMouseMoveMessage(TGMessage &Message) override;

private:
	// The parchment picture on ShutterBack for ParchMode and ParchFrame.
	void ShowParchPicture();
	// A new key of the parchment at (ParchX, Y) Delay seconds after the previous one.
	void ParchKey(double Delay, int Y);
	// The trophy grows out of a glow (a completed monument).
	void ShowTrophy();
	// The current player's profile.
	TPlayer &Player();
	// The attempt is won or lost and the flow waits for the parchment and the figures.
	bool IsWindingDown() const;
	// The won or lost attempt becomes the player's record and is stored at once (campaign only).
	void KeepDecidedAttempt(std::string_view Result);
	// What the ended attempt leads to, written into the player's record.
	void ApplyDecidedAttempt(TPlayer &Record);
	// After a game over: the campaign starts again at the same monument and pass, the monument's
	// years of this pass cleared (the tips are the caller's).
	static void StartCampaignAgain(TPlayer &Record);
	// The map after a completed monument, its trophy flying in.
	void ShowMapWithTrophy(bool GameComplete);
	// Level-flow steps of Tick.
	void EndOfBoardAnimation();
	void EndOfAttempt();
	void StartFromIntro();
	void ShowTips();
	// Drawing steps of AfterRender.
	void DrawBackground();
	void DrawPanels();
	void DrawFigures();
	void DrawPicture(const std::string &Name, double X, double Y);

	// --- Links (held) ---
	IManager &Manager;

	// --- Objects that live as long as the screen ---
	std::unique_ptr<TConstruction> Construction;
	std::unique_ptr<IBackgroundAnimations> BgAnimations;
	std::unique_ptr<TMechanic> Mechanic;
	std::unique_ptr<TTimeBar> TimeBar;
	std::unique_ptr<TBlockCarrying> Conveyor;
	std::unique_ptr<IMessageRoll> MessageRoll;
	std::unique_ptr<TFont> ScoreFont;
	std::unique_ptr<TFont> LongScoreFont;
	std::unique_ptr<TFont> LevelFont;
	// The parchment, its picture and its progress figure (rendered by the screen, not children).
	std::unique_ptr<TGWidget> Parch;
	std::unique_ptr<TShutterBack> ShutterBack;
	std::unique_ptr<TAnimation> Percents;
	int ParchWidth = 0;
	int ParchHeight = 0;
	// Children (owned by the child list).
	TGRollMenu *RollMenu = nullptr;
	TFader *Fader = nullptr;
	TGWidget *TrophyGlow = nullptr;
	TGWidget *Trophy = nullptr;

	// --- Objects of one attempt ---
	std::unique_ptr<TField> Board;
	std::unique_ptr<TSupervisor> Supervisor;
	std::unique_ptr<TWorkerCrew> Crew;
	std::unique_ptr<TBrickThrower> Thrower;
	std::vector<std::unique_ptr<TParticleExplosion>> Explosions;
	std::unique_ptr<IHawker> Hawker;
	std::unique_ptr<IAmbientFigure> Girl;
	std::unique_ptr<IAmbientFigure> CrazyMan;
	std::unique_ptr<IAmbulance> Ambulance;

	// --- Layout read once (game-area pixels) ---
	struct TLayout {
		int ScoresX = 0, ScoresY = 0, LevelX = 0, LevelY = 0, LevelTextX = 0, LevelTextY = 0;
		int ScoresTextX = 0, ScoresTextY = 0, MenuX = 0, MenuY = 0, TrophyX = 0, TrophyY = 0;
		// Where the score's slot ends (0 without the plaque's picture).
		int ScoresRight = 0;
		int CabinX = 0, CabinY = 0, LifeBackX = 0, LifeBackY = 0, TimeBackX = 0, TimeBackY = 0;
		double HawkerTime = 0, GirlTime = 0, CrazyManTime = 0, YearsPerSecond = 0;
		int MaxLevelCount = 7;
	} Layout;
};

} // namespace vantero
