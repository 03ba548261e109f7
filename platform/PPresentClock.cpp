#include "platform/PPresentClock.h"

#include <algorithm>

namespace vantero::platform {

namespace {

// Half a tick of the frame loop: a tick this close to its turn takes it rather than wait 10 ms.
constexpr double TickSlack = 0.005;

} // namespace

TPresentClock::TPresentClock(double refreshHz)
	: FInterval(1.0 / (refreshHz > 0 ? refreshHz : 60.0)), FSlack(std::min(TickSlack, FInterval / 2))
{
}

bool TPresentClock::Due(double nowSeconds)
{
	if (FStarted && nowSeconds + FSlack < FNext)
		return false;
	// On schedule the next turn follows this one by an interval; after a pause it counts from now.
	FNext = FStarted && nowSeconds - FNext < FInterval ? FNext + FInterval : nowSeconds + FInterval;
	FStarted = true;
	return true;
}

} // namespace vantero::platform
