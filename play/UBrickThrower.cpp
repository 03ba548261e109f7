#include "play/UBrickThrower.h"

#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "play/IGameScreen.h"
#include "play/IWorker.h"

namespace vantero {

TBrickThrower::TBrickThrower(IGameScreen &Screen, int &BricksThrown, double &IdleTime)
	: Screen(Screen), BricksThrown(BricksThrown), IdleTime(IdleTime)
{
}

int TBrickThrower::BusyWorkers()
{
	int busy = 0;
	const int count = Screen.WorkerCount();
	for (int i = 0; i < count; ++i) {
		const uint8_t state = Screen.GetWorker(i)->GetState();
		if (state != 0 && state != 2)
			++busy;
	}
	return busy;
}

int TBrickThrower::WaitingBricks() const
{
	// A gone brick stays gone, so the bricks before the first one still in play are never looked at
	// again: a chain that throws dozens of bricks at once counts only the few that are still about.
	while (FirstInPlay < Bricks.size() && Bricks[FirstInPlay]->GetState() == bsGone)
		++FirstInPlay;
	int waiting = 0;
	for (size_t i = FirstInPlay; i < Bricks.size(); ++i)
		if (Bricks[i]->IsUseful() && Bricks[i]->GetState() != bsGone)
			++waiting;
	return waiting;
}

bool TBrickThrower::NextBrickUseful()
{
	const int waiting = WaitingBricks();
	const double rate = ConfigStrToFloat(ConfigText("BrickRate"));
	return !(waiting >= ConfigInteger("MinBricks") && waiting >= RoundHalfEven(BusyWorkers() * rate));
}

TBrick &TBrickThrower::AddBrick(double X, double Y)
{
	const bool useful = NextBrickUseful();
	Bricks.push_back(std::make_unique<TBrick>(Screen, X, Y, useful));
	++BricksThrown;
	IdleTime = 0;
	return *Bricks.back();
}

void TBrickThrower::FreeGone()
{
	// A gone brick is never drawn, counted or offered again: kept to the end of the sublevel, every
	// thrown brick would hold its memory for minutes and be walked past by every frame.
	size_t kept = 0;
	for (size_t i = 0; i < Bricks.size(); ++i) {
		if (Bricks[i]->GetState() != bsGone) {
			if (kept != i)
				Bricks[kept] = std::move(Bricks[i]);
			++kept;
		} else if (!Bricks[i]->IsReleased()) {
			Retired.push_back(std::move(Bricks[i]));
		}
	}
	Bricks.resize(kept);
	FirstInPlay = 0;
}

void TBrickThrower::ClearList()
{
	for (std::unique_ptr<TBrick> &brick : Bricks)
		Retired.push_back(std::move(brick));
	Bricks.clear();
	FirstInPlay = 0;
}

void TBrickThrower::FreeAll()
{
	Bricks.clear();
	Retired.clear();
	FirstInPlay = 0;
}

} // namespace vantero
