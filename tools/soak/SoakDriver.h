#pragma once
// The campaign soak: the real main form, manager, screens and game screen on the staged game folder,
// headless on the software renderer with a fixed frame time (every frame drawn). A player made of
// the board bot plays every pass of the campaign as a person would reach it: the loading button, the
// main menu, the map, the parchments, the cells of the board, the roll menu; it gives up some
// attempts on purpose so that lives are lost and games end, plays a built monument in free play once
// per pass, and leaves every completed campaign through the congratulations and the high scores.

#include "tools/botkit/UBoardBot.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantero {

class TGWidget;
class TGameScreen;
class TManager;
class TVanteroForm;

namespace soak {

class TSkippingBackend;

struct TSoakOptions {
	// How the bot plays: its pace and imperfection (play/UBoardBot.h) and its policy.
	TBotProfile Profile;
	TBotPolicy Policy = TBotPolicy::Greedy;
	// Passes of the whole campaign (49 sublevels each).
	int Passes = 3;
	// Stops after this many attempts (0: no limit), for a short run.
	int MaxAttempts = 0;
	// Stops at the end of the attempt during which this many minutes of wall time have passed (0: no limit).
	double MaxMinutes = 0;
	double Step = 0.02;
	// Every Nth frame is drawn (the others are made but not rasterised); 1 draws every frame.
	int DrawEvery = 10;
	uint32_t Seed = 1;
	// Progress lines on standard error.
	bool Verbose = false;
};

// What the soak saw.
struct TSoakFigures {
	int Attempts = 0;
	int Wins = 0;
	int Losses = 0;
	// Attempts given up on purpose (counted among the losses too).
	int GivenUp = 0;
	int GameOvers = 0;
	int FreePlayAttempts = 0;
	int Monuments = 0;
	int Congratulations = 0;
	int Passes = 0;
	// The run was cut short by --attempts, --minutes or a termination signal.
	bool CutShort = false;
	long long Frames = 0;
	long long DrawnFrames = 0;
	double GameSeconds = 0;
	double WallSeconds = 0;
};

class TSoakDriver {
public:
	// Takes the form after FormCreate; its manager exists once loading is over.
	TSoakDriver(TVanteroForm &Form, const TSoakOptions &Options);
	~TSoakDriver();
	TSoakDriver(const TSoakDriver &) = delete;
	TSoakDriver &operator=(const TSoakDriver &) = delete;

	// Runs the soak to the end; false with Error set when the game stalled or went somewhere unexpected.
	bool Run();

	const TSoakFigures &Figures() const { return Counts; }
	const std::string &Error() const { return Failure; }

private:
	// --- Frames and input (window coordinates are game-area coordinates here) ---
	void Frame();
	void Frames(double Seconds);
	void Click(int X, int Y);
	void Key(int Key);
	// Presses the visible button Name of the current screen; false when it is not there.
	bool PressButton(const std::string &Name);

	// --- What is on screen ---
	TManager &Manager() const;
	TGameScreen *Game() const;
	bool On(const TGWidget *Screen) const;

	// --- The steps of the soak (each returns false after setting Failure) ---
	bool PassTheLoadingScreen();
	// Handles whatever screen is current until the game screen shows; Plan says where to go.
	bool NavigateToGame(bool FreePlay, int Monument);
	// Plays the current game screen until it is left; Budget limits the free-play sublevels.
	bool PlayGame(int FreePlaySublevels);
	// One attempt from the intro parchment to its end.
	bool PlayAttempt(TGameScreen &Game, bool GiveUp);
	// Leaves a running free-play game through the roll menu.
	bool LeaveThroughRollMenu(TGameScreen &Game);
	// Whether the bot gives this campaign attempt up (lives lost, game overs on purpose).
	bool ShouldGiveUp(int Pass, int Monument, int SubLevel) const;
	// Whether the run should stop early (a limit reached, or SIGTERM/SIGINT).
	bool OutOfBudget() const;
	// Frames until the predicate holds, at most Seconds of game time; false on time out.
	template <typename P> bool RunUntil(P Predicate, double Seconds);
	bool Fail(const std::string &What);
	void Progress(const std::string &Line) const;

private:
	// The game under test (held).
	TVanteroForm &Form;
	TSoakOptions Options;
	// The figures and the first failure.
	TSoakFigures Counts;
	std::string Failure;
	// Attempts given up so far at each place of the plan (-1: that place's game is over).
	std::vector<int> GivenUpAt;
	// When the run started.
	std::chrono::steady_clock::time_point Started;
	// The backend in front of the game's, once loading is over (owned by the render device).
	TSkippingBackend *Backend = nullptr;
};

} // namespace soak
} // namespace vantero
