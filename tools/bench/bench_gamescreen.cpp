// The game screen at its busiest, in the real game: the main form, the manager and the game screen on
// the staged game folder, headless on the software renderer, at a fixed frame time of 1/60 s, on
// monument 2 (the level with the most background animations; six workers on its first sublevel).
//
// screen:0, the busiest play: over and over, two bonuses side by side are swapped as a player would,
// their fireballs run along the row and down the columns into a third bonus that fires along
// another row, the board falls and refills (and cascades where the refill matches); every tile is
// kept worn to at least its first letter so that every removal throws bricks, a box waits in the
// bottom row whenever the conveyor is free, the time bar never runs out. Every worker of the
// sublevel on the site. The hawker, the girl and the crazy man are kept away.
// screen:1, the busiest screen: the same, with the hawker selling, the girl and the crazy man on the
// site together, the medics fetching a worker floored by a heavy stone, the message roll out, and
// every background animation of the level started again as soon as it has played out.
//
// Per frame: the game's own work (the whole frame of the form, with the draws dropped at the render
// backend: every update and every draw list; the main thread's CPU time) and the drawing: draw_cpu,
// what a frame drawn in full costs in CPU time more than one whose draws were dropped, and draw, the
// wall time spent inside the software rasteriser's calls (full_own is the rest of those frames in
// wall time, which a busy machine stretches, as it stretches draw). own_page_faults counts the pages
// a frame touched for the first time (their cost is inside its CPU time). The counters also
// give what was on screen, averaged over the measured frames, so that the busy state can be checked.
// The child's every figure goes to standard error as "gamescreen <case> <name> <value>".
//
// The form and its globals start once a process: each layout runs in a child process (the bench
// program itself, with VANTERO_BENCH_GAMESCREEN set to the layout), which prints its figures.
// Needs the staged game folder ("game" beside the program or above it, or VANTERO_GAME_DIR).

#include "MeasuringBackend.h"

#include "config/ULanguage.h"
#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "game/UManager.h"
#include "game/UManagerSetup.h"
#include "game/UPlayer.h"
#include "game/UPlayerData.h"
#include "game/UPlayerStore.h"
#include "play/IBlockCarrying.h"
#include "play/IBrick.h"
#include "play/UField.h"
#include "play/UFieldElement.h"
#include "play/UGameScreen.h"
#include "play/UParticleExplosion.h"
#include "play/UTimeBar.h"
#include "play/UWorkerManagement.h"
#include "play/UWorkers.h"
#include "platform/PFrameRecorder.h"
#include "platform/PHeap.h"
#include "platform/PMemoryReport.h"
#include "platform/PRenderBackend.h"
#include "render/UD3DDevice.h"
#include "scene/UGButton.h"
#include "scenery/UAmbulance.h"
#include "scenery/UBackgroundAnimations.h"
#include "scenery/UHawker.h"
#include "scenery/UMessageRoll.h"
#include "shell/UVanteroForm.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vantero::gamescreenbench {

namespace fs = std::filesystem;

// The environment variable that makes the bench program a child of this benchmark.
constexpr const char *ChildVariable = "VANTERO_BENCH_GAMESCREEN";
// Frame time, monument and sublevel of the measured game.
constexpr double Step = 1.0 / 60.0;
constexpr int Monument = 2;
constexpr int SubLevelNo = 1;
// Frames of warm-up and measured frames of each kind, per case.
// (VANTERO_BENCH_GAMESCREEN_FRAMES sets the measured frames for a quick look or a profile.)
constexpr int WarmUpFrames = 1500;
int MeasuredFrames = 1200;
constexpr int EnterKey = 0x0D;

// ---------------------------------------------------------------------------------------------
// The child: the real game and its busiest frames.
// ---------------------------------------------------------------------------------------------

double ThreadSeconds()
{
	timespec now{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The figures of the attempt's ambient cast and message roll (owned by the game screen).
struct TCastSeen {
	IHawker *Hawker = nullptr;
	IAmbientFigure *Girl = nullptr;
	IAmbientFigure *CrazyMan = nullptr;
	TAmbulance *Ambulance = nullptr;
	TMessageRoll *Roll = nullptr;
};
TCastSeen Cast;

// What is on screen in one frame.
struct TBusyCount {
	int WorkersOnSite = 0;
	int WorkersBusy = 0;
	int WorkersCollapsed = 0;
	int BricksInFlight = 0;
	int BricksOnGround = 0;
	int FireBalls = 0;
	int Explosions = 0;
	int BoardBursts = 0;
	int Particles = 0;
	bool ConveyorBusy = false;
	bool Hawker = false;
	bool Girl = false;
	bool CrazyMan = false;
	bool Medics = false;
	bool Roll = false;
	int Scenes = 0;
	int ScenesShowing = 0;
};

void CountExplosion(const TParticleExplosion &e, TBusyCount &count)
{
	if (e.Finished)
		return;
	++count.Explosions;
	count.Particles += static_cast<int>(e.Count());
}

TBusyCount CountBusy(TGameScreen &game)
{
	TBusyCount count;
	TWorkerCrew &crew = game.GetCrew();
	for (int i = 0; i < crew.Count(); ++i) {
		const uint8_t state = crew.Worker(i).GetState();
		if (state == wsWaiting || state == wsGone || state == wsExploded)
			continue;
		++count.WorkersOnSite;
		count.WorkersCollapsed += state == wsCollapsed ? 1 : 0;
		if (state == wsGoingToBrick || state == wsCarrying || state == wsGoingToHawker || state == wsEating)
			++count.WorkersBusy;
	}
	for (int i = 0; i < game.BrickCount(); ++i) {
		const uint8_t state = game.GetBrick(i)->GetState();
		if (state == bsRolling)
			++count.BricksInFlight;
		else if (state != bsGone)
			++count.BricksOnGround;
	}
	TField &board = *game.GetBoard();
	for (const auto &ball : board.FireBalls)
		count.FireBalls += ball ? 1 : 0;
	for (const auto &e : game.GetExplosions())
		CountExplosion(*e, count);
	for (int r = 0; r < 10; ++r)
		for (int c = 0; c < 10; ++c)
			if (board.Cell(r, c).Explosion) {
				CountExplosion(*board.Cell(r, c).Explosion, count);
				count.BoardBursts += board.Cell(r, c).Explosion->Finished ? 0 : 1;
			}
	count.ConveyorBusy = game.GetBlockCarrying()->IsBusy() != 0;
	count.Hawker = Cast.Hawker != nullptr && !Cast.Hawker->IsAbsent();
	count.Girl = Cast.Girl != nullptr && !Cast.Girl->IsFinished();
	count.CrazyMan = Cast.CrazyMan != nullptr && !Cast.CrazyMan->IsFinished();
	count.Medics = Cast.Ambulance != nullptr && Cast.Ambulance->GetState() != asIdle;
	count.Roll = Cast.Roll != nullptr && Cast.Roll->GetPhase() != rpIdle;
	if (auto *scenes = dynamic_cast<TBgAnimations *>(game.GetBgAnimations())) {
		count.Scenes = static_cast<int>(scenes->Items().size());
		for (const auto &scene : scenes->Items())
			count.ScenesShowing += scene->IsFinished() ? 0 : 1;
	}
	return count;
}

// The next cascade when the board rests: worn tiles, a box for the conveyor, three bonuses of which
// the two side by side are swapped.
void PlantCascade(TField &board, std::mt19937 &random)
{
	for (int r = 0; r < 10; ++r)
		for (int c = 0; c < 10; ++c)
			if (!board.Cell(r, c).Hole && board.Cell(r, c).TileLevel == 0)
				board.Cell(r, c).TileLevel = 1;
	const auto gemAt = [&](int r, int c) {
		const TElement *e = board.ElementAt(r, c);
		return e != nullptr && e->Kind == ekGem && !e->Dying;
	};
	// The bottom-most row with a cell on the board gets a box when the conveyor is free.
	if (board.Screen.GetBlockCarrying()->IsBusy() == 0 && board.BoxesInBottomRow() == 0)
		for (int r = 9, placed = 0; r >= 0 && !placed; --r)
			for (int c = 0; c < 10 && !placed; ++c)
				if (!board.Cell(r, c).Hole) {
					if (gemAt(r, c)) {
						board.Cell(r, c).Element = TElement::CreateBox(1 + static_cast<int>(random() % 2), c, r);
						placed = 1;
					} else if (c == 9)
						placed = 1;
				}
	for (int attempt = 0; attempt < 200; ++attempt) {
		const int r = static_cast<int>(random() % 10);
		const int c = static_cast<int>(random() % 9);
		const int r3 = static_cast<int>(random() % 10);
		const int c3 = c + static_cast<int>(random() % 2);
		if (r3 == r || !gemAt(r, c) || !gemAt(r, c + 1) || !gemAt(r3, c3))
			continue;
		board.Cell(r, c).Element = TElement::CreateBonus(2, c, r);
		board.Cell(r, c + 1).Element = TElement::CreateBonus(2, c + 1, r);
		board.Cell(r3, c3).Element = TElement::CreateBonus(1, c3, r3);
		board.FirstCell = TCellPos{c, r};
		board.SecondCell = TCellPos{c + 1, r};
		board.State = fsSwap;
		return;
	}
}

// Keeps the game at its busiest before each frame; Ambient calls every ambient figure in, else
// keeps them away.
void KeepBusy(TGameScreen &game, bool ambient, std::mt19937 &random)
{
	TTimeBar &bar = game.GetTimeBarObject();
	if (bar.GetState() == tbRunning && bar.FillLevel < 0.5)
		bar.FillLevel = 0.9;
	TField &board = *game.GetBoard();
	if (board.State == fsIdle && board.IsSettled() && board.FireBalls.empty() && board.DelayedRemovals.empty())
		PlantCascade(board, random);
	if (!ambient) {
		game.HawkerTimer = 0;
		game.GirlTimer = 0;
		game.CrazyManTimer = 0;
		game.CrazyManPending = false;
		return;
	}
	// The screen's own timers call the figures in; the medics come for a worker floored by a stone.
	if (Cast.Hawker != nullptr && Cast.Hawker->GetState() == hsAbsent)
		game.HawkerTimer = 1e6;
	if (Cast.Girl != nullptr && Cast.Girl->IsFinished())
		game.GirlTimer = 1e6;
	if (Cast.CrazyMan != nullptr && Cast.CrazyMan->IsFinished()) {
		game.CrazyManPending = true;
		game.CrazyManTimer = 1e6;
	}
	// The next heavy stone floors its carrier once the medics are free and nobody lies on the site.
	bool anyoneDown = false;
	for (int i = 0; i < game.GetCrew().Count(); ++i)
		anyoneDown = anyoneDown || game.GetCrew().Worker(i).GetState() == wsCollapsed;
	if (Cast.Ambulance != nullptr && Cast.Ambulance->GetState() == asIdle && !anyoneDown)
		DevCollapse = true;
	if (Cast.Roll != nullptr && Cast.Roll->GetPhase() == rpIdle)
		game.ShowMessage(0, false, false);
	if (auto *scenes = dynamic_cast<TBgAnimations *>(game.GetBgAnimations()))
		for (const auto &scene : scenes->Items())
			if (scene->IsFinished() && scene->PeriodClock > 0)
				scene->PeriodClock = 0;
}

// A profile "bench" in slot 1, current, in the store under XDG_CONFIG_HOME.
bool WriteBenchPlayer()
{
	pugi::xml_document document;
	document.load_string(R"(<Vantero InitialLevel="1" InitialSubLevel="1" InitialLifeCount="3" InitialPass="0"/>)");
	const auto configRoot = GetVantero(document);
	Config = configRoot.get();
	TPlayerStore store;
	TPlayerData data;
	store.Load(data);
	TPlayer &player = data.Player(1);
	player.Empty = false;
	player.Name = u"bench";
	data.CurrentPlayerIdx = 1;
	const bool saved = store.Save(data);
	Config = nullptr;
	return saved;
}

fs::path FindGameFolder()
{
	if (const char *env = std::getenv("VANTERO_GAME_DIR"))
		return fs::path(env);
	for (fs::path at = fs::path(ProgramPath()).parent_path(); !at.empty(); at = at.parent_path()) {
		if (fs::exists(at / "game" / "Vantero.cfg"))
			return at / "game";
		if (at == at.parent_path())
			break;
	}
	return {};
}

double Median(std::vector<double> values)
{
	if (values.empty())
		return 0;
	std::sort(values.begin(), values.end());
	const size_t n = values.size();
	return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
double Mean(const std::vector<double> &values)
{
	double sum = 0;
	for (double v : values)
		sum += v;
	return values.empty() ? 0 : sum / static_cast<double>(values.size());
}
double Quantile(std::vector<double> values, double q)
{
	if (values.empty())
		return 0;
	std::sort(values.begin(), values.end());
	return values[std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())))];
}

class TChild {
public:
	explicit TChild(TVanteroForm &form) : Form(form) {}

	void Frame() { Form.GameTimerTimer(); }
	void Frames(int n)
	{
		for (int i = 0; i < n; ++i)
			Frame();
	}
	template <class P> bool RunUntil(P done, int frames)
	{
		for (int i = 0; i < frames && !done(); ++i)
			Frame();
		return done();
	}
	TManager &Manager() { return dynamic_cast<TManager &>(*Form.GetManager()); }
	TGameScreen *Game() { return dynamic_cast<TGameScreen *>(Manager().GameScreenWidget()); }

	// Loading, the loading button, the game of the measured monument up to its running sublevel.
	std::string Start()
	{
		for (int n = 0; n < 60000 && Form.GetStage() < stLoaded; ++n) {
			Frame();
			if (Form.GetStage() == stLoading)
				std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		if (Form.GetStage() < stLoaded || Form.GetManager() == nullptr || RenderDevice == nullptr || !RenderDevice->Device)
			return "the game did not load";
		auto backend = std::make_unique<TMeasuringBackend>(std::move(RenderDevice->Device));
		Backend = backend.get();
		// VANTERO_BENCH_GAMESCREEN_RECORDER=1: the game's frame recorder records every frame in front
		// of the measuring backend, unpaced: the own work then holds the recording, and a frame drawn
		// in full is the redraw of what changed.
		if (std::getenv("VANTERO_BENCH_GAMESCREEN_RECORDER")) {
			auto recorder = std::make_unique<platform::TFrameRecorder>(std::move(backend));
			recorder->Paced = false;
			RenderDevice->Device = std::move(recorder);
		} else {
			RenderDevice->Device = std::move(backend);
		}
		Backend->Rasterise = false;
		TGButton *button = Form.GetLoadingButton();
		if (button == nullptr)
			return "no loading button";
		Frames(12);
		bool pressed = false;
		for (int y = 1; y < GameHeight && !pressed; y += 3)
			for (int x = 1; x < GameWidth && !pressed; x += 3)
				if (button->HitTest(x, y)) {
					Form.OnMouseMove(x + 6, y + 6);
					Form.OnMouseDown(platform::TMouseButton::Left, x + 6, y + 6);
					Form.OnMouseUp(platform::TMouseButton::Left, x + 6, y + 6);
					pressed = true;
				}
		if (!pressed || !RunUntil([&] { return Form.GetStage() == stRunning && Manager().GetCurrentWidget() != nullptr; }, 3000))
			return "the loading screen did not give way";

		// The cast and the roll of each attempt, seen as the screen makes them.
		auto castMaker = AmbientCastMaker;
		auto rollMaker = MessageRollMaker;
		if (!castMaker || !rollMaker)
			return "no scenery makers installed";
		AmbientCastMaker = [castMaker](IGameScreen &screen) {
			TAmbientCast cast = castMaker(screen);
			Cast.Hawker = cast.Hawker.get();
			Cast.Girl = cast.Girl.get();
			Cast.CrazyMan = cast.CrazyMan.get();
			Cast.Ambulance = dynamic_cast<TAmbulance *>(cast.Ambulance.get());
			return cast;
		};
		MessageRollMaker = [rollMaker](IGameScreen &screen) {
			std::unique_ptr<IMessageRoll> roll = rollMaker(screen);
			Cast.Roll = dynamic_cast<TMessageRoll *>(roll.get());
			return roll;
		};

		TPlayer &player = Manager().CurrentPlayer();
		player.Level = Monument;
		player.SubLevel = SubLevelNo;
		player.Pass = 0;
		player.Lives = 3;
		player.GetTips().SetTipsOff(true);
		// Found already: the secret's own board transformation would interrupt the cascades.
		player.SetEasterEgg(true);
		// The same board and play every run (the start seeds the generator from the system).
		SeedRandom(7);
		Manager().ContinueCampaign();
		const auto atIntro = [&] {
			TGameScreen *game = Game();
			return game != nullptr && Manager().GetCurrentWidget() == Manager().GameScreenWidget() &&
				game->EndState == esIntro && game->Shutter == shClosed;
		};
		if (!RunUntil(atIntro, 3000))
			return "the game screen's parchment did not come";
		Frames(30);
		Form.OnKeyDown(EnterKey, 0, false);
		if (!RunUntil([&] { return Game()->EndState == esPlaying && Game()->Shutter == shOpen; }, 3000))
			return "the sublevel did not start";
		if (Cast.Hawker == nullptr || Cast.Girl == nullptr || Cast.CrazyMan == nullptr || Cast.Ambulance == nullptr ||
			Cast.Roll == nullptr)
			return "the attempt has no full ambient cast";
		return {};
	}

	// Warm-up, then frames with the draws dropped and frames drawn in full; the figures as lines
	// "gamescreen <case> <name> <value>" on standard output.
	std::string Measure(const std::string &name, bool ambient)
	{
		TGameScreen &game = *Game();
		std::mt19937 random(7);
		const auto frame = [&] {
			KeepBusy(game, ambient, random);
			Frame();
			if (game.EndState != esPlaying)
				throw std::runtime_error("the sublevel ended during the measurement");
		};
		Backend->Rasterise = false;
		for (int i = 0; i < WarmUpFrames; ++i)
			frame();

		std::vector<double> ownCpu, ownWall, fullWall, fullCpu, raster, fullOwn, ownFaults;
		std::map<std::string, double> sums;
		std::map<std::string, double> lows;
		std::map<std::string, double> highs;
		int allFigures = 0;
		const auto note = [&](const std::string &key, double value) {
			sums[key] += value;
			lows[key] = lows.count(key) ? std::min(lows[key], value) : value;
			highs[key] = highs.count(key) ? std::max(highs[key], value) : value;
		};
		long long draws = 0;
		long long points = 0;
		// VANTERO_BENCH_GAMESCREEN_SPIKES=<file>: the monotonic start and end of every frame without draws
		// that took more than 1 ms of own work, so that a profile taken with the same clock can be cut
		// down to the costly frames, with the bricks the frame threw and the particles it moved.
		FILE *spikes = nullptr;
		if (const char *path = std::getenv("VANTERO_BENCH_GAMESCREEN_SPIKES"))
			spikes = std::fopen(path, "a");
		const auto monotonic = [] {
			timespec now{};
			clock_gettime(CLOCK_MONOTONIC, &now);
			return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
		};
		// VANTERO_BENCH_GAMESCREEN_FRAMECOSTS=<file>: the own work of every measured frame, one line each
		// ("<case> <frame> <µs>"). The frames are the same in every run (the game is seeded), so several
		// runs give each frame's cost with the machine's noise taken out (tools/bench/framecosts.py).
		FILE *frameCosts = nullptr;
		if (const char *path = std::getenv("VANTERO_BENCH_GAMESCREEN_FRAMECOSTS"))
			frameCosts = std::fopen(path, "a");
		// The heap in use before and after the measured frames: the busy state should not keep growing.
		const double heapStart = static_cast<double>(platform::ReadProcessMemory().HeapInUse) / 1e6;
		for (int pass = 0; pass < 2; ++pass) {
			const bool full = pass == 1;
			Backend->Rasterise = full;
			for (int i = 0; i < MeasuredFrames; ++i) {
				KeepBusy(game, ambient, random);
				Backend->RasterSeconds = 0;
				Backend->Draws = 0;
				Backend->Points = 0;
				const double start = spikes != nullptr ? monotonic() : 0.0;
				const int bricksBefore = game.GetCrew().BricksThrown;
				const long faults0 = platform::ThreadPageFaults();
				const double cpu0 = ThreadSeconds();
				const auto wall0 = std::chrono::steady_clock::now();
				Frame();
				const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
				const double cpu = ThreadSeconds() - cpu0;
				const long faults = platform::ThreadPageFaults() - faults0;
				if (spikes != nullptr && !full && cpu > 1e-3) {
					const TBusyCount c = CountBusy(game);
					std::fprintf(spikes, "%s %.6f %.6f %.1f bricks_made=%d particles=%d explosions=%d page_faults=%ld\n",
						name.c_str(), start, monotonic(), cpu * 1e6, game.GetCrew().BricksThrown - bricksBefore, c.Particles,
						c.Explosions, faults);
				}
				if (game.EndState != esPlaying)
					return "the sublevel ended during the measurement";
				if (full) {
					fullWall.push_back(wall * 1e6);
					fullCpu.push_back(cpu * 1e6);
					raster.push_back(Backend->RasterSeconds * 1e6);
					fullOwn.push_back((wall - Backend->RasterSeconds) * 1e6);
					continue;
				}
				if (frameCosts != nullptr)
					std::fprintf(frameCosts, "%s %d %.1f\n", name.c_str(), i, cpu * 1e6);
				ownCpu.push_back(cpu * 1e6);
				ownFaults.push_back(static_cast<double>(faults));
				ownWall.push_back(wall * 1e6);
				draws += Backend->Draws;
				points += Backend->Points;
				const TBusyCount c = CountBusy(game);
				note("workers_on_site", c.WorkersOnSite);
				note("workers_busy", c.WorkersBusy);
				note("workers_collapsed", c.WorkersCollapsed);
				note("bricks_in_flight", c.BricksInFlight);
				note("bricks_on_ground", c.BricksOnGround);
				note("fireballs", c.FireBalls);
				note("explosions", c.Explosions);
				note("board_bursts", c.BoardBursts);
				note("particles", c.Particles);
				note("conveyor_busy", c.ConveyorBusy);
				note("hawker", c.Hawker);
				note("girl", c.Girl);
				note("crazy_man", c.CrazyMan);
				note("medics", c.Medics);
				note("message_roll", c.Roll);
				note("scenes", c.Scenes);
				note("scenes_showing", c.ScenesShowing);
				if (c.Hawker && c.Girl && c.CrazyMan && c.Medics && c.Roll)
					++allFigures;
			}
		}
		if (spikes != nullptr)
			std::fclose(spikes);
		if (frameCosts != nullptr)
			std::fclose(frameCosts);
		const auto put = [&](const std::string &key, double value) {
			std::printf("gamescreen %s %s %.3f\n", name.c_str(), key.c_str(), value);
		};
		const double n = MeasuredFrames;
		put("frames", n);
		put("own_cpu_median_us", Median(ownCpu));
		put("own_cpu_mean_us", Mean(ownCpu));
		put("own_cpu_p95_us", Quantile(ownCpu, 0.95));
		put("own_cpu_max_us", Quantile(ownCpu, 1.0));
		put("own_page_faults_mean", Mean(ownFaults));
		put("own_page_faults_max", Quantile(ownFaults, 1.0));
		put("own_wall_median_us", Median(ownWall));
		put("own_wall_mean_us", Mean(ownWall));
		put("full_wall_median_us", Median(fullWall));
		put("full_wall_mean_us", Mean(fullWall));
		put("full_cpu_median_us", Median(fullCpu));
		put("draw_median_us", Median(raster));
		put("draw_mean_us", Mean(raster));
		put("full_own_median_us", Median(fullOwn));
		put("full_own_mean_us", Mean(fullOwn));
		put("full_cpu_mean_us", Mean(fullCpu));
		// The drawing in CPU time: what a drawn frame costs more than one whose draws were dropped.
		put("draw_cpu_median_us", Median(fullCpu) - Median(ownCpu));
		put("draw_cpu_mean_us", Mean(fullCpu) - Mean(ownCpu));
		put("draw_calls", static_cast<double>(draws) / n);
		put("points", static_cast<double>(points) / n);
		for (const auto &[key, sum] : sums) {
			put(key, sum / n);
			put(key + "_min", lows[key]);
			put(key + "_max", highs[key]);
		}
		put("all_figures_share", allFigures / n);
		put("heap_in_use_start_mb", heapStart);
		put("heap_in_use_end_mb", static_cast<double>(platform::ReadProcessMemory().HeapInUse) / 1e6);
		std::fflush(stdout);
		return {};
	}

	TMeasuringBackend *Backend = nullptr;

private:
	TVanteroForm &Form;
};

} // namespace vantero::gamescreenbench

namespace vantero {

// The child's run: one layout ("wide" or "narrow"), both cases; 0 when every figure was printed.
int RunGameScreenBenchChild(const std::string &layout)
{
	using namespace gamescreenbench;
	// The heap as the game's own start sets it up.
	platform::KeepLargeBlocksApart();
	const fs::path game = FindGameFolder();
	if (!fs::exists(game / "Vantero.cfg") || !fs::is_directory(game / "graphics")) {
		std::printf("gamescreen error no staged game folder at %s\n", game.string().c_str());
		return 2;
	}
	const fs::path home = fs::temp_directory_path() / ("vantero-bench-" + std::to_string(::getpid()));
	std::error_code ignored;
	for (const char *sub : {"config", "cache", "runtime"})
		fs::create_directories(home / sub, ignored);
	::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
	::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
	::setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
	::setenv("SDL_VIDEODRIVER", "dummy", 1);
	::setenv("SDL_AUDIODRIVER", "dummy", 1);
	::setenv("VANTERO_RENDERER", "software", 1);
	// The plain software backend under the measuring one; the frame recorder goes in front of both
	// when asked for (Start).
	::setenv("VANTERO_FULL_FRAMES", "1", 1);
	::setenv("VANTERO_DESKTOP", layout == "wide" ? "1280x720" : "800x600", 1);
	if (const char *frames = std::getenv("VANTERO_BENCH_GAMESCREEN_FRAMES"))
		MeasuredFrames = std::max(1, std::atoi(frames));
	int status = 0;
	std::string failure;
	if (!WriteBenchPlayer())
		failure = "cannot write the player store";
	else {
		fs::current_path(game);
		char name[] = "VanteroVista";
		char *argv[] = {name, nullptr};
		InitUtils(1, argv);
		SetFixedFrameStep(Step);
		ChooseLanguage();
		TVanteroForm form;
		InstallManager(form);
		form.FormCreate();
		form.Window().Show();
		TChild child(form);
		try {
			failure = child.Start();
			if (failure.empty())
				std::printf("gamescreen layout %dx%d\n", GameWidth, GameHeight);
			if (failure.empty())
				failure = child.Measure("play", false);
			if (failure.empty())
				failure = child.Measure("screen", true);
		} catch (const std::exception &error) {
			failure = error.what();
		}
	}
	if (!failure.empty()) {
		std::printf("gamescreen error %s\n", failure.c_str());
		status = 1;
	}
	std::fflush(stdout);
	fs::current_path(fs::temp_directory_path(), ignored);
	fs::remove_all(home, ignored);
	// The form's globals are not taken down: the process ends here.
	std::_Exit(status);
}

} // namespace vantero

namespace {

using namespace vantero::gamescreenbench;

// The figures of one layout, from its child process (run once, on first use).
struct TLayoutFigures {
	std::map<std::string, double> Values;
	std::string Error;
};

TLayoutFigures &Figures(bool wide)
{
	static std::map<bool, TLayoutFigures> figures;
	if (auto it = figures.find(wide); it != figures.end())
		return it->second;
	TLayoutFigures &result = figures[wide];
	char self[4096] = {};
	const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
	if (length <= 0) {
		result.Error = "cannot find the bench program";
		return result;
	}
	const std::string command = std::string(ChildVariable) + "=" + (wide ? "wide" : "narrow") + " '" +
		std::string(self, static_cast<size_t>(length)) + "'";
	FILE *pipe = ::popen(command.c_str(), "r");
	if (pipe == nullptr) {
		result.Error = "cannot start the child";
		return result;
	}
	char line[1024];
	while (std::fgets(line, sizeof(line), pipe) != nullptr) {
		std::fputs(line, stderr);
		std::istringstream in(line);
		std::string tag, name, key;
		in >> tag >> name;
		if (tag != "gamescreen")
			continue;
		if (name == "error") {
			std::getline(in, result.Error);
			continue;
		}
		if (name == "layout")
			continue;
		double value = 0;
		if (in >> key >> value)
			result.Values[name + "." + key] = value;
	}
	const int status = ::pclose(pipe);
	if (result.Error.empty() && (status != 0 || result.Values.empty()))
		result.Error = "the child ended with status " + std::to_string(status);
	return result;
}

// screen:0 the busiest play, screen:1 the busiest screen; wide:0 800x600, wide:1 1280x720. The
// time is the game's own work per frame (mean); the counters give the rest (microseconds, counts
// averaged over the measured frames, "_min" the fewest in any frame, "_max" the most, shares in [0, 1]).
void BM_GameScreen(benchmark::State &state)
{
	const bool screen = state.range(0) != 0;
	TLayoutFigures &figures = Figures(state.range(1) != 0);
	if (!figures.Error.empty()) {
		state.SkipWithError(figures.Error.c_str());
		return;
	}
	const std::string prefix = screen ? "screen." : "play.";
	const auto value = [&](const std::string &key) {
		auto it = figures.Values.find(prefix + key);
		return it == figures.Values.end() ? 0.0 : it->second;
	};
	for (auto _ : state)
		state.SetIterationTime(value("own_cpu_mean_us") * 1e-6);
	for (const char *key : {"own_cpu_median_us", "own_cpu_mean_us", "own_cpu_p95_us", "own_cpu_max_us", "own_page_faults_max",
			 "draw_cpu_median_us", "draw_cpu_mean_us", "draw_median_us", "draw_calls", "workers_on_site",
			 "bricks_in_flight", "bricks_on_ground", "fireballs", "particles", "conveyor_busy", "scenes_showing",
			 "all_figures_share"})
		state.counters[key] = value(key);
}
BENCHMARK(BM_GameScreen)
	->ArgNames({"screen", "wide"})
	->ArgsProduct({{0, 1}, {0, 1}})
	->Iterations(1)
	->UseManualTime()
	->Unit(benchmark::kMicrosecond);

} // namespace
