#pragma once
// The bot on the real game screen under the real manager: frame by frame at a fixed frame time, it
// clicks the parchment when it waits, plays the board through the manager's mouse operations (the same
// a person's clicks reach), and goes on through the win or loss, the next parchment, the trophy and
// the screen that follows. TScreenBotRig sets up a headless manager for tools (the shipped data,
// blank pictures, fonts over blank glyphs, no sound, a player store in a temporary folder).

#include "tools/botkit/UBoardBot.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantero {

class TGameScreen;
class TManager;
class TSpritePool;

// One attempt of a sublevel as the screen bot saw it.
struct TScreenAttempt {
	int Level = 0;
	int Pass = 0;
	int SubLevel = 0;
	bool Won = false;
	// Lost for every worker gone (message 4) rather than the time.
	bool WorkersGone = false;
	// The loss ended the game (the game-over parchment).
	bool GameOver = false;
	// The TimeLimit and the seconds of it the bar had run down when the attempt ended.
	double TimeLimit = 0;
	double BarSeconds = 0;
	int Moves = 0;
	int OffBestMoves = 0;
	double ClearedFraction = 0;
};

class TScreenBot {
public:
	// Plays the manager's games with Profile; Step is the fixed frame time.
	TScreenBot(TManager &Manager, const TBotProfile &Profile, TBotPolicy Policy, uint32_t Seed, double Step);
	TScreenBot(const TScreenBot &) = delete;
	TScreenBot &operator=(const TScreenBot &) = delete;

	// Runs every call into the manager (tests pass one that learns missing pictures); unset: direct.
	std::function<void(const std::function<void()> &)> Guard;

	// One frame of the manager, then the player's hand: a waiting parchment is clicked after a look,
	// the board is played while the sublevel runs; an attempt that ended is added to Attempts.
	void Frame();
	// Frames until Done holds or Seconds of game time have passed; true when it held.
	bool RunUntil(const std::function<bool()> &Done, double Seconds);
	// Frames until the current game's first attempt that starts from now has ended and its parchment
	// is down again (or the game screen has gone); false when Seconds ran out first.
	bool PlayOneAttempt(double Seconds);
	// Frames until the game screen is no longer the current screen (the map, the high scores, the
	// menu); false when Seconds ran out first.
	bool PlayUntilGameLeft(double Seconds);

	// The manager's game screen, or null when there is none.
	TGameScreen *Game() const;
	// The game screen is the current screen.
	bool GameIsCurrent() const;

	// A person's click at a point of the game area: the mouse moves there, presses and releases.
	void Click(int X, int Y);

	// --- What happened ---
	std::vector<TScreenAttempt> Attempts;
	// Parchment clicks made.
	int ParchClicks = 0;

private:
	// Notes the end of the running attempt when the game has left esPlaying.
	void WatchAttempt(TGameScreen &Game);
	void Call(const std::function<void()> &Action);

	// --- Links (held) ---
	TManager &Manager;
	// --- Settings ---
	TBotProfile Profile;
	TBotPolicy Policy;
	uint32_t Seed;
	double Step;
	// --- The hand of the running attempt (a fresh one per attempt, seeded from Seed and the count) ---
	std::unique_ptr<TBotHand> Hand;
	// --- The attempt being watched ---
	bool Playing = false;
	TScreenAttempt Current;
	// Seconds the parchment has waited for the click.
	double ParchWait = 0;
};

// A headless manager whose games are the real game screen, for tools: Config from the source folder's
// data (in a temporary copy, which is also the working folder while the rig lives), the layout values,
// blank pictures for every sequence the manifest names (the board's and the site's at their sizes),
// fonts over blank glyphs, the silent sound engine, one player "bot" with tips off. Every call into the
// manager that finds a picture missing adds it blank and runs again (the names go to stderr).
class TScreenBotRig {
public:
	TScreenBotRig(const std::string &DataFolder, const std::string &Resolution);
	~TScreenBotRig();
	TScreenBotRig(const TScreenBotRig &) = delete;
	TScreenBotRig &operator=(const TScreenBotRig &) = delete;

	TManager &GetManager() const { return *Manager; }
	// Runs Action; a missing picture is added blank and the action runs again.
	void Guarded(const std::function<void()> &Action);

	// A fresh campaign game of monument Level (1..7), pass Pass (0..2), sublevel SubLevel (1..7) with
	// Lives lives, waiting at its intro parchment; the game's random numbers start from Seed.
	void StartAt(int Level, int Pass, int SubLevel, int Lives, uint32_t Seed);

	// Pictures found missing while playing.
	std::vector<std::string> Learned;

private:
	void AddBlank(const std::string &Name, int Frames, int Width, int Height);

	// --- What the rig set up (owned) and what it replaced (restored when it goes) ---
	std::string Folder;
	std::string SavedFolder;
	std::unique_ptr<TSpritePool> Pool;
	TSpritePool *SavedPool = nullptr;
	std::unique_ptr<TManager> Manager;
};

} // namespace vantero
