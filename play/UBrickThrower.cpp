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
	int waiting = 0;
	for (const std::unique_ptr<TBrick> &brick : Bricks)
		if (brick->IsUseful() && brick->GetState() != bsGone)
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

void TBrickThrower::ClearList()
{
	for (std::unique_ptr<TBrick> &brick : Bricks)
		Retired.push_back(std::move(brick));
	Bricks.clear();
}

void TBrickThrower::FreeAll()
{
	Bricks.clear();
	Retired.clear();
}

} // namespace vantero
