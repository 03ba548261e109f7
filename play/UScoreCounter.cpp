#include "play/UScoreCounter.h"

#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "play/ULives.h"

#include <algorithm>
#include <cmath>

namespace vantero {

double TScoreCounter::CountSpeed(double Distance)
{
	if (Distance < 100)
		return 100;
	if (Distance < 500)
		return 500;
	return 5000;
}

void TScoreCounter::CountScore(TLives &Lives)
{
	const double d = std::abs(Score - DisplayedScore);
	const double step = std::copysign(std::min(FrameTime * CountSpeed(d), d), Score - DisplayedScore);
	DisplayedScore += step;
	LifePoints += step;
	const int pointsForLife = ConfigInteger("PointsForLife");
	if (LifePoints > pointsForLife) {
		// At the most lives the points toward a life are spent without one.
		LifePoints -= pointsForLife;
		Lives.EarnLife();
	}
}

} // namespace vantero
