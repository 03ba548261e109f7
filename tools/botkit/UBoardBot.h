#pragma once
// A headless player for the board: stand-ins for the manager and the player, a board-only game screen
// and conveyor for the board's tests, a sprite pool of blank sequences named like the game's, and the
// bot that reads the board, picks a move, clicks the two cells like a person and lets the board and
// the real building site (play/UBotSite.h) run frame by frame. Shared by the board tests and tools/bot.

#include "game/UNullManager.h"
#include "play/IBlockCarrying.h"
#include "play/UNullGameScreen.h"
#include "play/UField.h"
#include "scene/ITipQueue.h"

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vantero {

class TBotSite;
class TSpritePool;
class TXMLLevelType;
class TXMLSubLevelType;

// --- Stand-ins ---

// A tip queue that records every request (and answers each number once, as the real one).
class TBotTipQueue : public ITipQueue {
public:
	struct TRequest {
		int Index = 0;
		uint8_t Flags = 0;
		double ArrowX = 0;
		double ArrowY = 0;
		double Distance = 0;
	};
	void ShowTip(int Index, uint8_t Flags, double CenterX, double CenterY, double ArrowX, double ArrowY,
		double Distance) override;
	// The first request of each tip number, in order.
	std::vector<TRequest> Shown;
};

class TBotPlayer : public IPlayer {
public:
	ITipQueue &GetTips() override { return Tips; }
	bool GetEasterEgg() const override { return EasterEgg; }
	void SetEasterEgg(bool Value) override { EasterEgg = Value; }

	TBotTipQueue Tips;
	bool EasterEgg = false;
};

// A manager with one player; everything else does nothing.
class TBotManager : public TNullManager {
public:
	IPlayer &GetPlayer(int) override { return Player; }
	IPlayer &CurrentPlayer() override { return Player; }

	TBotPlayer Player;
};

// The conveyor of the board's tests: takes every box at once (it counts as delivered) and is then
// busy for BusySeconds of Advance; ForceBusy holds it busy. The bot plays on the real site instead.
class TBotConveyor : public IBlockCarrying {
public:
	void Reset() override { Delivered = 0; }
	int DeliveredCount() override { return Delivered; }
	uint8_t IsBusy() override { return ForceBusy || BusyLeft > 0 ? 1 : 0; }
	void PushBlock(int SpriteNo, double X, double Y) override;
	void UpdateAndSort(TAnimationSorter &) override {}
	// Advances the conveyor's clock by Seconds.
	void Advance(double Seconds);

	int Delivered = 0;
	int Pushed = 0;
	double BusySeconds = 20;
	double BusyLeft = 0;
	// Tests hold the conveyor busy with this.
	bool ForceBusy = false;
};

// A game screen for the board's tests that holds one sublevel; it counts bricks and messages and keeps the score.
class TBotGameScreen : public TNullGameScreen {
public:
	TBotGameScreen(TXMLLevelType *Level, TXMLSubLevelType &SubLevel, int LevelNo);

	int GetLevel() override { return LevelNo; }
	TXMLLevelType &GetLevelNode() override { return *Level; }
	TXMLSubLevelType &GetSubLevel() override { return SubLevel; }
	IBlockCarrying *GetBlockCarrying() override { return &Conveyor; }
	void AddBrick(double, double) override { ++Bricks; }
	void ShowMessage(uint8_t Number, bool Hold, bool Exclusive) override;

	TXMLLevelType *Level;
	TXMLSubLevelType &SubLevel;
	int LevelNo;
	int Bricks = 0;
	std::vector<int> Messages;
	TBotConveyor Conveyor;
};

// Adds blank sequences named like the game's pictures that the board uses (gems 1 to 20, boxes,
// bonuses, fireballs, scores, dust, hint, cell marks, and the tile letters a to MaxLetter of
// levels 1 to 7), with the game's proposed frame counts and sizes.
void AddBoardSequences(TSpritePool &Pool, int CellSize, int MaxLetter);

// --- The bot ---

enum class TBotPolicy {
	// The board's own move search (the hint).
	FindMove,
	// The best-looking swap: tiles worn and boxes moved first; bonuses only for what they clear.
	Greedy,
};

// A player's pace and imperfection, by name ("fast", "casual").
struct TBotProfile {
	std::string Name = "fast";
	// Seconds the player looks at an idle board before a move: drawn per move in [LookMin, LookMax].
	double LookMin = 0.5;
	double LookMax = 0.5;
	// Seconds between the two clicks of a move.
	double ClickGap = 0.15;
	// Share of the moves that are not the best one the player sees (another move that makes a line).
	double OffBestShare = 0;
};

// The named profile: "fast" (0.5 s look, 0.15 s gap, always the best move) or "casual" (a look of 1.5
// to 3 s, 0.4 s gap, one move in six not the best); raises "Unknown bot profile: NAME" for others.
TBotProfile BotProfile(const std::string &Name);

// A move the bot sees on an idle board, with its worth to the greedy policy.
struct TBotMove {
	TCellPos First;
	TCellPos Second;
	double Value = 0;
};

// Every swap that does something (a line, a bonus), best first.
std::vector<TBotMove> RankBotMoves(const TField &Field);

// The player's eyes and hand on the board, frame by frame: looks at an idle board for the profile's
// look time, picks a move (sometimes not the best, from its own random numbers, so the game's are
// untouched), clicks the first cell, waits the click gap and clicks the second.
class TBotHand {
public:
	TBotHand(const TBotProfile &Profile, TBotPolicy Policy, uint32_t Seed);

	// One frame of Seconds; Click is called with each cell clicked. True when a move was made (the
	// second click started a swap).
	bool Frame(TField &Field, double Seconds, const std::function<void(const TCellPos &)> &Click);

	// The look time drawn for the next move.
	double NextLook() const { return Look; }

	// --- What the hand did ---
	int Moves = 0;
	int OffBestMoves = 0;
	// Every look time drawn, in order (tests check their range).
	std::vector<double> Looks;

private:
	// Draws the look time of the next move.
	void DrawLook();

	// --- Settings ---
	TBotProfile Profile;
	TBotPolicy Policy;
	// --- The hand's own random numbers ---
	std::mt19937 Random;
	// --- The move under way ---
	double Look = 0;
	double IdleFor = 0;
	double GapLeft = 0;
	bool SecondPending = false;
	TCellPos First;
	TCellPos Second;
};

struct TBotOptions {
	TBotPolicy Policy = TBotPolicy::Greedy;
	// The pace; ThinkTime and ClickGap, when set (>= 0), replace its fixed look time and its gap.
	TBotProfile Profile;
	double ThinkTime = -1;
	double ClickGap = -1;
	// Seconds of play before giving up; 0 = the sublevel's TimeLimit.
	double TimeLimit = 0;
	uint32_t Seed = 1;
	// Called after every frame with the board and the site (tests watch the play with it).
	std::function<void(TField &, TBotSite &)> OnFrame;
};

// The profile of the options with ThinkTime and ClickGap applied.
TBotProfile EffectiveProfile(const TBotOptions &Options);

struct TBotResult {
	bool Won = false;
	// Lost because every worker had gone home (message 4).
	bool WorkersGone = false;
	bool AllCleared = false;
	bool AllBoxesOut = false;
	double Seconds = 0;
	int Moves = 0;
	// Moves that were not the best the bot saw.
	int OffBestMoves = 0;
	int Cascades = 0;
	int BonusesMade = 0;
	int SuperBonuses = 0;
	int Reshuffles = 0;
	double Points = 0;
	double TimeLimit = 0;
	double ClearedFraction = 0;
	// The site: boxes that landed on the conveyor, workers that walked off for want of bricks, workers
	// floored by a heavy stone, bricks thrown.
	int BoxesDelivered = 0;
	int WorkersLeft = 0;
	int Collapses = 0;
	int BricksThrown = 0;
};

// Plays one sublevel on the real site (board, conveyor, mechanic, workers, bricks) from the start until
// it is won, its time is up or every worker has gone. The pool needs the board's and the site's pictures.
TBotResult PlaySubLevel(TXMLLevelType *Level, TXMLSubLevelType &SubLevel, int LevelNo, const TBotOptions &Options);

// The move the policy picks on an idle board; false when it sees none.
bool PickBotMove(TField &Field, TBotPolicy Policy, TCellPos &First, TCellPos &Second);
// Clicks a cell as a person would: the mouse moves to its centre, presses and releases.
void ClickCell(TField &Field, const TCellPos &Cell);

} // namespace vantero

namespace vantero {

// Copies the configuration source folder (Config.xml and cfg/) to a fresh temporary folder, loads it
// there with the given layout and language (R800x600, L1033), sets the game-area size and reads the
// layout values. Returns the temporary folder.
std::string LoadGameDataCopy(const std::string &SourceFolder, const std::string &Resolution, const std::string &Language);

} // namespace vantero
