#pragma once
// The pace of presents: no faster than the display refreshes. The frame loop ticks every 10 ms; a
// tick may present when its time has come on a running schedule of refresh intervals, so that
// ticks of 10 ms give as many presents as the display shows frames (60 a second at 60 Hz).

namespace vantero::platform {

class TPresentClock {
public:
	// A clock for a display of refreshHz (0 or less: 60 Hz).
	explicit TPresentClock(double refreshHz);

	// Whether a present is due at nowSeconds; when it is, the next is scheduled from it.
	bool Due(double nowSeconds);
	// The seconds between two presents.
	double Interval() const { return FInterval; }

private:
	// Seconds between presents, how early a tick may take its turn, and when the next is due.
	double FInterval;
	double FSlack;
	double FNext = 0;
	bool FStarted = false;
};

} // namespace vantero::platform
