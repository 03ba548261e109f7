/*
 * Supplies the bot's building site: blank sprite sequences for every figure the site animates, a
 * timed medic errand, and a game screen that records messages, settles the end state once and runs
 * the site's share of each frame. TBotSite::Frame is called once per frame. It manages and
 * dispatches the crew, passes the mechanic, the conveyor's boxes, the bricks still in play and the
 * workers to one sorter that orders them by Y and renders them, then advances the medics by
 * FrameTime. Finally it compares each worker's state with the previous frame's to count leavers
 * and collapses.
 */
#include "tools/botkit/UBotSite.h"

#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "play/IBrick.h"
#include "play/IWorker.h"
#include "play/UWorkers.h"
#include "render/UBlankSequence.h"
#include "render/USpritePool.h"
#include "scene/UAnimationSorter.h"

#include <algorithm>

namespace vantero {

namespace {

void AddBlank(TSpritePool &pool, const std::string &name, int frames, int width, int height)
{
	// Every blank sequence of the site goes into the pool under the group "botsite".
	AddBlankSequence(pool, "botsite", name, frames, width, height);
}

// Medics: 60 px/s, picking up 15 frames at 10 fps.
constexpr double MedicSpeed = 60;
constexpr double MedicPickUp = 1.5;

} // namespace

void AddSiteSequences(TSpritePool &Pool)
{
	struct TEntry {
		const char *Name;
		int Frames;
		int Width;
		int Height;
	};
	// An entry is added only when the pool has no sequence of that name, so pictures already
	// loaded stay and a repeated call adds nothing.
	static const TEntry entries[] = {
		{"characters/shadow", 1, 32, 10}, {"characters/shadowsmall", 1, 16, 5},
		{"characters/workerwalk", 16, 40, 64}, {"characters/workerturn", 8, 40, 64},
		{"characters/workerwalkwithfood", 16, 40, 64}, {"characters/workerturnwithfood", 8, 40, 64},
		{"characters/workercarry01", 10, 40, 64}, {"characters/workercarry02", 15, 40, 64},
		{"characters/workercarry03", 15, 40, 64}, {"characters/workercarry04", 15, 40, 64},
		{"characters/workertravmate", 21, 40, 64}, {"characters/workertakefood", 10, 40, 64},
		{"characters/workereat", 92, 40, 64}, {"characters/worker01", 24, 40, 64},
		{"characters/worker02", 24, 40, 64}, {"characters/worker03", 24, 40, 64},
		{"characters/worker04", 30, 40, 64}, {"characters/workerbasta02", 30, 40, 64},
		{"characters/workerout01", 16, 40, 64}, {"characters/workerout02", 17, 40, 64},
		{"characters/workerhappy01", 36, 40, 64}, {"characters/workerhappy02", 23, 40, 64},
		{"characters/workerhappy03", 55, 40, 64}, {"characters/workerhappy04", 57, 40, 64},
		{"characters/workerhappy05", 48, 40, 64}, {"characters/workerhappy06", 48, 40, 64},
		{"characters/servicewalk", 16, 40, 64}, {"characters/serviceturn", 8, 40, 64},
		{"characters/service01", 24, 40, 64}, {"characters/service02", 24, 40, 64},
		{"characters/service03", 24, 40, 64}, {"characters/service04", 24, 40, 64},
		{"characters/servicepraying", 30, 40, 64}, {"characters/servicepush", 20, 40, 64},
		{"characters/stone01", 19, 130, 50}, {"characters/stone02", 19, 130, 50},
		{"characters/medicrun", 16, 110, 70}, {"characters/medicpickingup", 15, 110, 70},
		{"characters/mediccarrying", 16, 110, 70},
	};
	for (const TEntry &e : entries)
		if (Pool.FindSequence(e.Name) == nullptr)
			AddBlank(Pool, e.Name, e.Frames, e.Width, e.Height);
	// Bricks come in four variants; the variant number, formatted by TwoDigits, ends each of the
	// three names, and every frame is 16 by 16.
	for (int v = 1; v <= 4; ++v) {
		const std::string nn = TwoDigits(v);
		for (const auto &[name, frames] : {std::pair{"bricks/brickroll" + nn, 16}, std::pair{"bricks/brickfall" + nn, 6},
				 std::pair{"bricks/brickcrack" + nn, 8}})
			if (Pool.FindSequence(name) == nullptr)
				AddBlank(Pool, name, frames, 16, 16);
	}
}

// --- Medics ---

void TBotAmbulance::Rescue(IWorker &Worker)
{
	// Only one errand at a time: a call while a patient is held or the medics are still returning
	// is dropped and not counted in Rescues.
	if (Patient != nullptr || BusyLeft > 0)
		return;
	++Rescues;
	Patient = &Worker;
	// A worker at x = 120 is picked up after 120 / 60 + 1.5 = 3.5 s; with GameScreenOverRightX at
	// 800 the medics stay busy 3.5 + 680 / 60 ≈ 14.8 s. A negative x counts as 0.
	const double x = std::max(0.0, Worker.GetCurrent().X);
	PickUpLeft = x / MedicSpeed + MedicPickUp;
	BusyLeft = PickUpLeft + std::max(0.0, ConfigReal("GameScreenOverRightX") - x) / MedicSpeed;
}

void TBotAmbulance::Advance(double Seconds)
{
	if (Patient != nullptr) {
		PickUpLeft -= Seconds;
		// The patient is released first, so a later Rescue can be accepted once BusyLeft has also
		// run out.
		if (PickUpLeft <= 0) {
			IWorker *patient = Patient;
			Patient = nullptr;
			// A worker sent away meanwhile is no longer lying there.
			if (patient->GetState() == wsCollapsed)
				patient->Recover();
		}
	}
	// BusyLeft goes on falling after the pickup, which covers the carry to the right edge.
	if (BusyLeft > 0)
		BusyLeft -= Seconds;
}

// --- The site ---

TBotSite::TBotSite(TXMLLevelType &Level, TXMLSubLevelType &SubLevel, int LevelNo)
	: Level(Level), SubLevel(SubLevel), LevelNo(LevelNo), Conveyor(*this), Crew(*this),
	  Thrower(*this, Crew.BricksThrown, Crew.IdleTime)
{
	// The conveyor and crew are started before LastStates is sized, because Frame indexes
	// LastStates by worker. Every entry starts as wsWaiting, so a worker already gone or collapsed
	// is counted on the first frame.
	Conveyor.Reset();
	Crew.StartSubLevel();
	LastStates.assign(static_cast<size_t>(Crew.Count()), wsWaiting);
}

TBotSite::~TBotSite() = default;

void TBotSite::AddBrick(double X, double Y)
{
	Thrower.AddBrick(X, Y);
}

void TBotSite::ShowMessage(uint8_t Number, bool, bool)
{
	Messages.push_back(Number);
}

void TBotSite::WinSubLevel()
{
	// Whichever of WinSubLevel and LoseSubLevel comes first decides; later calls leave EndState
	// unchanged.
	if (EndState == esPlaying)
		EndState = esWon;
}

void TBotSite::LoseSubLevel()
{
	if (EndState == esPlaying)
		EndState = esLost;
}

void TBotSite::Frame()
{
	Crew.ManageWorkers(false);
	Crew.DispatchWorkers();
	TAnimationSorter sorter;
	sorter.Add(Mechanic);
	Conveyor.UpdateAndSort(sorter);
	// Gone bricks are freed before the sorter is filled, and any brick still marked bsGone is
	// skipped below.
	Thrower.FreeGone();
	for (int i = 0; i < Thrower.BrickCount(); ++i) {
		IBrick *brick = Thrower.GetBrick(i);
		if (brick->GetState() != bsGone)
			sorter.Add(*brick);
	}
	for (int i = 0; i < Crew.Count(); ++i)
		sorter.Add(Crew.Worker(i));
	sorter.SortByY();
	sorter.RenderAll();
	Ambulance.Advance(FrameTime);
	// IdleTime is the crew field the thrower was given at construction; it stops growing once the
	// sublevel is won or lost.
	if (EndState == esPlaying)
		Crew.IdleTime += FrameTime;
	for (int i = 0; i < Crew.Count(); ++i) {
		const uint8_t state = Crew.Worker(i).GetState();
		uint8_t &last = LastStates[static_cast<size_t>(i)];
		// Only a change of state counts, so a worker who stays gone counts once, while one who
		// collapses again after recovering counts again.
		if (state == wsGone && last != wsGone)
			++WorkersLeft;
		if (state == wsCollapsed && last != wsCollapsed)
			++Collapses;
		last = state;
	}
}

} // namespace vantero
