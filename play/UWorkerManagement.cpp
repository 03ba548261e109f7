/*
 * Keeps the crew of workers for one attempt of a sublevel, with BricksThrown and IdleTime as
 * counters shared with the game screen. StartSubLevel builds one worker per Worker entry.
 * ManageWorkers and DispatchWorkers then run during play: the first lets waiting workers arrive
 * and sends home at most one worker per call, and the second gives each idle worker a task from
 * the bricks on the board. The remaining calls act on the whole crew at the end of a sublevel.
 */
#include "play/UWorkerManagement.h"

#include "audio/IGSoundEngine.h"
#include "config/UConfigKeys.h"
#include "config/UConfigLevels.h"
#include "config/UUtils.h"
#include "play/IBrick.h"
#include "play/IGameScreen.h"
#include "play/IHawker.h"
#include "play/UBoardInput.h"
#include "play/UParticleExplosion.h"

namespace vantero {

void WorkerExplode(TAnimation &Figure, std::vector<std::unique_ptr<TParticleExplosion>> &Explosions)
{
	// The vibration stops even for a figure outside the game area, which gets no explosion.
	Vibrate(0, 0);
	const double x = Figure.GetCurrent().X;
	// Only a figure strictly inside counts: x = 0 or x = GameWidth gets no burst and no sound.
	if (!(x > 0 && x < GameWidth))
		return;
	Explosions.push_back(std::make_unique<TParticleExplosion>());
	Explosions.back()->Explode(Figure);
	if (SoundEngine)
		SoundEngine->PlaySound("fx/worker explode", -1);
}

TWorkerCrew::TWorkerCrew(IGameScreen &Screen) : Screen(Screen) {}

void TWorkerCrew::StartSubLevel()
{
	Workers.clear();
	const int count = Screen.GetSubLevel().Worker().Count();
	for (int i = 0; i < count; ++i)
		AddWorker();
	WorkersArriving = true;
	BricksThrown = 0;
	IdleTime = 0;
}

TWorker &TWorkerCrew::AddWorker()
{
	Workers.push_back(std::make_unique<TWorker>(Screen));
	return *Workers.back();
}

void TWorkerCrew::BrickThrown()
{
	++BricksThrown;
	IdleTime = 0;
}

void TWorkerCrew::ManageWorkers(bool CheatActive)
{
	if (Screen.GetEndState() != esPlaying)
		return;
	TXMLList<TXMLWorkerType> &entries = Screen.GetSubLevel().Worker();
	const int count = Count();
	if (WorkersArriving) {
		bool waiting = false;
		for (int i = 0; i < count; ++i) {
			TWorker &w = *Workers[static_cast<size_t>(i)];
			if (w.GetState() != wsWaiting)
				continue;
			// Worker i arrives once BricksThrown reaches the Bricks of entry i. For example,
			// Bricks 0 and 3 bring the first worker at once and the second after the third brick.
			// A worker beyond the entries keeps the crew arriving.
			if (i < entries.Count() && entries.Item(i).Bricks() <= BricksThrown)
				w.Arrive();
			else
				waiting = true;
		}
		WorkersArriving = waiting;
	}
	// Because of the break below, only the first worker that is neither gone nor flagged is
	// checked, and a waiting one counts. Flagging it restarts IdleTime, so the next worker needs
	// another full LeavingTime.
	for (int i = 0; i < count; ++i) {
		TWorker &w = *Workers[static_cast<size_t>(i)];
		if (w.GetState() == wsGone || w.GetLeaveFlag() != 0)
			continue;
		if (i < entries.Count() && IdleTime > AttributeReal(entries.Item(i), "LeavingTime")) {
			w.SetLeaveFlag(1);
			IdleTime = 0;
		}
		break;
	}
	// A sublevel without any worker entry counts as everybody gone: it is lost at once.
	if (CheatActive)
		return;
	// Losing needs every worker gone with its keys played out, so the last one has finished
	// walking off before the message shows.
	for (const auto &w : Workers)
		if (w->GetState() != wsGone || !w->IsFinished())
			return;
	Screen.ShowMessage(4, true, false);
	Screen.LoseSubLevel();
}

void TWorkerCrew::DispatchWorkers()
{
	const int brickCount = Screen.BrickCount();
	for (const auto &w : Workers) {
		if (w->GetState() != wsIdle)
			continue;
		bool anyBrick = false;
		IBrick *lying = nullptr;
		for (int i = 0; i < brickCount; ++i) {
			IBrick *b = Screen.GetBrick(i);
			if (b == nullptr || b->GetState() == bsGone)
				continue;
			anyBrick = true;
			if (lying == nullptr && b->GetState() == bsLying)
				lying = b;
		}
		if (!anyBrick) {
			w->IdleNoBricks();
		} else if (w->IsTired()) {
			IHawker *hawker = Screen.GetHawker();
			if (hawker != nullptr && hawker->GetState() == 1 && !VideoMemoryLow)
				w->GoEat();
			// The hawker had no food left for this one: it wanders instead of standing about.
			if (w->GetState() == wsIdle)
				w->Wander();
		} else if (lying != nullptr) {
			w->CarryBrick(*lying);
		} else {
			w->Wander();
		}
	}
}

void TWorkerCrew::SendAllAway(bool Win)
{
	WorkersArriving = false;
	// Workers already gone take no turn, so the 0.4 s spacing closes up over them.
	double delay = 0.5;
	for (const auto &w : Workers) {
		if (w->IsGone())
			continue;
		w->SendAway(Win, delay);
		delay += 0.4;
	}
}

void TWorkerCrew::CelebrateAll()
{
	for (const auto &w : Workers)
		w->Celebrate();
}

void TWorkerCrew::SetIdleAll()
{
	// Workers that have not arrived or have gone home stay so: made idle they would be given tasks
	// and come back onto the site.
	for (const auto &w : Workers)
		if (!w->IsGone())
			w->SetIdle();
}

bool TWorkerCrew::AllGone() const
{
	for (const auto &w : Workers)
		if (!w->IsGone())
			return false;
	return true;
}

void TWorkerCrew::SetPaused(bool Value)
{
	for (const auto &w : Workers)
		w->SetPaused(Value);
}

} // namespace vantero
