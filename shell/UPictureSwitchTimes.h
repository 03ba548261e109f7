#pragma once
// The figures of a change of picture set while the game runs: how long the other set loaded beside
// play and how long its textures then took to reach the graphics card, the longest frame meanwhile
// beside the longest of the two seconds before, how long putting it in took on the main thread, and
// the longest of the frames right after. Told on one line.

#include <string>

namespace vantero {

class TPictureSwitchTimes {
public:
	// Frames after the switch that still count (the first draws every texture anew).
	static constexpr int FramesAfter = 10;

	// A frame of play took seconds; loading: a set is loading beside it.
	void Frame(double seconds, bool loading);
	// The loading of the other set begins, ends, and the set went in after seconds of work.
	void LoadStarted();
	void LoadEnded();
	// Its textures have gone to the graphics card (ahead of the first frame drawn from it).
	void UploadEnded();
	void PutIn(double seconds);
	// Once FramesAfter frames have followed the switch: the line telling its figures (then empty
	// until the next switch); set: the name of the set now in use.
	std::string TakeReport(const char *set);

private:
	// Seconds on a steady clock.
	static double Now();

	// The loading's start and end.
	double Started = 0.0;
	double Loaded = 0.0;
	double Uploaded = 0.0;
	// The main thread's work putting the set in, and the longest frames: meanwhile, before, after.
	double PutInTime = 0.0;
	double LongestWhileLoading = 0.0;
	double LongestBefore = 0.0;
	double LongestAfter = 0.0;
	// Frames since the switch (-1: none under way).
	int FramesSinceSwitch = -1;
	// The longest frame of play without a switch, by second: this one and the one before.
	double RecentLongest = 0.0;
	double EarlierLongest = 0.0;
	double RecentSince = 0.0;
};

} // namespace vantero
