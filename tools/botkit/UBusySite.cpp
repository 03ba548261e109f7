/*
 * Keeps a display site busy without a player: eight workers that never tire, forty bricks on the
 * ground, a conveyor handed a box whenever it is free, a time bar kept from running low, and three
 * particle explosions bursting the workers' pictures in turn. The constructor needs Config loaded;
 * it takes the level's sublevel from its first pass, fills the time bar and sets the construction
 * to half its progress. Frame tops everything up through KeepBusy, then updates and draws the time
 * bar and construction, renders the depth-sorted figures and the explosions. WarmUp runs frames in
 * advance, and the counters report the site's state for checks.
 */
#include "tools/botkit/UBusySite.h"

#include "config/UConfig.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "play/UBlockCarrying.h"
#include "play/UMechanic.h"
#include "play/UTimeBar.h"
#include "scene/UAnimationSorter.h"

#include <algorithm>

namespace vantero {

namespace {

// How busy the site is kept.
constexpr int kWorkers = 8;
constexpr int kBricks = 40;
constexpr int kExplosions = 3;

} // namespace

TBusySite::TBusySite(IManager &Manager, int Level, int SubLevelNo) : Level(Level), SubLevelNo(SubLevelNo)
{
	if (Config == nullptr)
		RaiseGameError("TBusySite: no configuration");
	// Level and SubLevelNo are counted from 1: level 1, sublevel 2 reads Item(0) and then Item(1)
	// of pass 0.
	LevelNode = &Config->Level().Item(Level - 1);
	SubLevel = &LevelNode->Pass().Item(0).Item(SubLevelNo - 1);

	TimeBar = std::make_unique<TTimeBar>(*this, Manager);
	TimeBar->Fill();
	Construction = std::make_unique<TConstruction>(*this);
	Construction->SetProgress(SubLevelNo, 0.5);
	Mechanic = std::make_unique<TMechanic>();
	Conveyor = std::make_unique<TBlockCarrying>(*this);
	for (int i = 0; i < kWorkers; ++i) {
		Workers.push_back(std::make_unique<TWorker>(*this));
		// Nobody gets hungry: there is no hawker on this site.
		Workers.back()->SetTireTime(1e9);
		Workers.back()->Arrive();
	}
	for (int i = 0; i < kExplosions; ++i)
		Explosions.push_back(std::make_unique<TParticleExplosion>());
}

TBusySite::~TBusySite() = default;

IMechanic *TBusySite::GetMechanic() { return Mechanic.get(); }
ITimeBar *TBusySite::GetTimeBar() { return TimeBar.get(); }
IBlockCarrying *TBusySite::GetBlockCarrying() { return Conveyor.get(); }

void TBusySite::AddBrick(double X, double Y)
{
	Bricks.push_back(std::make_unique<TBrick>(*this, X, Y, true));
}

void TBusySite::WorkerExplode(TAnimation &Figure)
{
	// The first finished explosion takes the figure; when all three are still running the request
	// is dropped.
	for (const std::unique_ptr<TParticleExplosion> &e : Explosions)
		if (e->Finished) {
			e->Explode(Figure);
			return;
		}
}

void TBusySite::KeepBusy()
{
	// Gone bricks leave the ground list; new ones keep forty there, thrown from the board.
	for (auto it = Bricks.begin(); it != Bricks.end();)
		if ((*it)->GetState() == bsGone) {
			// Gone bricks stay owned in GoneBricks rather than being destroyed.
			GoneBricks.push_back(std::move(*it));
			it = Bricks.erase(it);
		} else
			++it;
	// With a CellSize of 40, new bricks land between FieldX and FieldX + 400 across and between
	// FieldY + 200 and FieldY + 400 down.
	while (static_cast<int>(Bricks.size()) < kBricks)
		AddBrick(FieldX + RandomReal(0, 10 * CellSize), FieldY + RandomReal(5, 10) * CellSize);

	// A box on the conveyor whenever it is free.
	if (Conveyor->IsBusy() == bcFree)
		Conveyor->PushBlock(1 + RandomInt(2), FieldX + RandomInt(10) * CellSize, FieldY + 9 * CellSize);

	// The bar never runs out and shows all its bubbles.
	if (TimeBar->State == tbRunning && TimeBar->FillLevel < 0.5)
		TimeBar->FillLevel = 0.9;
	// Bubbles are switched on only while the bar holds more than 0.05, each at a random height up
	// to the current fill level.
	for (TTimeBarBubble &bubble : TimeBar->Bubbles)
		if (!bubble.Active && TimeBar->FillLevel > 0.05) {
			bubble.Active = true;
			bubble.Height = RandomReal(0, TimeBar->FillLevel);
			bubble.Speed = RandomReal(0.1, 0.2);
			bubble.Size = 1 + RandomInt(3);
		}

	// Three figures bursting at any time: the next worker's picture when one has finished.
	for (const std::unique_ptr<TParticleExplosion> &e : Explosions)
		if (e->Finished) {
			// NextBurst cycles through the workers, from 7 back to 0, so several explosions that
			// finished together start on consecutive workers in the same call.
			e->Explode(*Workers[static_cast<size_t>(NextBurst)]);
			NextBurst = (NextBurst + 1) % kWorkers;
		}

	// Idle workers fetch the first lying brick, or stroll when none lies.
	for (const std::unique_ptr<TWorker> &w : Workers) {
		// Only idle workers get orders, and each is sent to the first lying brick in list order.
		if (w->GetState() != wsIdle)
			continue;
		auto lying = std::find_if(Bricks.begin(), Bricks.end(), [](const std::unique_ptr<TBrick> &b) {
			return b->GetState() == bsLying;
		});
		if (lying != Bricks.end())
			w->CarryBrick(**lying);
		else
			w->Wander();
	}
}

void TBusySite::Frame()
{
	// KeepBusy runs first so that this frame's new bricks and box are already sorted and drawn.
	KeepBusy();
	TimeBar->Update();
	TimeBar->Draw();
	Construction->Draw();
	TAnimationSorter sorter;
	sorter.Add(*Mechanic);
	Conveyor->UpdateAndSort(sorter);
	for (const std::unique_ptr<TBrick> &b : Bricks)
		sorter.Add(*b);
	for (const std::unique_ptr<TWorker> &w : Workers)
		sorter.Add(*w);
	sorter.SortByY();
	sorter.RenderAll();
	for (const std::unique_ptr<TParticleExplosion> &e : Explosions)
		e->UpdateAndDraw();
}

void TBusySite::WarmUp(double Seconds)
{
	// The frame count is rounded to the nearest whole: 2 s at a FrameTime of 0.02 gives 100
	// frames.
	const int frames = static_cast<int>(Seconds / FrameTime + 0.5);
	for (int i = 0; i < frames; ++i)
		Frame();
}

int TBusySite::CarryingWorkers()
{
	// Workers walking to a brick count as well as those carrying one.
	return static_cast<int>(std::count_if(Workers.begin(), Workers.end(),
		[](const std::unique_ptr<TWorker> &w) { return w->GetState() == wsCarrying || w->GetState() == wsGoingToBrick; }));
}

int TBusySite::BricksOnGround()
{
	// Bricks in any state but bsGone count, including those not yet moved to GoneBricks by
	// KeepBusy.
	return static_cast<int>(std::count_if(Bricks.begin(), Bricks.end(),
		[](const std::unique_ptr<TBrick> &b) { return b->GetState() != bsGone; }));
}

int TBusySite::LiveExplosions() const
{
	return static_cast<int>(std::count_if(Explosions.begin(), Explosions.end(),
		[](const std::unique_ptr<TParticleExplosion> &e) { return !e->Finished; }));
}

int TBusySite::ActiveBubbles() const
{
	return static_cast<int>(std::count_if(TimeBar->Bubbles.begin(), TimeBar->Bubbles.end(),
		[](const TTimeBarBubble &b) { return b.Active; }));
}

} // namespace vantero
