/*
 * Times one picture-set switch. LoadStarted resets the figures, and LoadEnded and UploadEnded
 * stamp only their first call. PutIn starts the frame count, and TakeReport gives one line once
 * FramesAfter frames have passed, then stays empty until the next switch.
 */
#include "shell/UPictureSwitchTimes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace vantero {

double TPictureSwitchTimes::Now()
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void TPictureSwitchTimes::Frame(double seconds, bool loading)
{
	// Each frame feeds one figure by phase: after a put-in it goes to LongestAfter, during a load
	// to LongestWhileLoading, otherwise to the rolling one-second maximum.
	if (FramesSinceSwitch >= 0) {
		LongestAfter = std::max(LongestAfter, seconds);
		++FramesSinceSwitch;
	} else if (loading) {
		LongestWhileLoading = std::max(LongestWhileLoading, seconds);
	} else {
		const double now = Now();
		// A window older than a second moves into EarlierLongest, so LoadStarted sees up to about
		// two seconds of frames.
		if (now - RecentSince > 1.0) {
			EarlierLongest = RecentLongest;
			RecentLongest = 0.0;
			RecentSince = now;
		}
		RecentLongest = std::max(RecentLongest, seconds);
	}
}

void TPictureSwitchTimes::LoadStarted()
{
	Started = Now();
	Loaded = 0.0;
	Uploaded = 0.0;
	LongestBefore = std::max(RecentLongest, EarlierLongest);
	LongestWhileLoading = 0.0;
	LongestAfter = 0.0;
	FramesSinceSwitch = -1;
}

void TPictureSwitchTimes::LoadEnded()
{
	if (Loaded == 0.0)
		Loaded = Now();
}

void TPictureSwitchTimes::UploadEnded()
{
	if (Uploaded == 0.0)
		Uploaded = Now();
}

void TPictureSwitchTimes::PutIn(double seconds)
{
	PutInTime = seconds;
	FramesSinceSwitch = 0;
}

std::string TPictureSwitchTimes::TakeReport(const char *set)
{
	if (FramesSinceSwitch < FramesAfter)
		return "";
	FramesSinceSwitch = -1;
	char line[400];
	std::snprintf(line, sizeof line,
		"Pictures: the %s set in use; loaded in %.2f s beside play, uploaded in %.2f s more (longest frame "
		"meanwhile %.1f ms, in the two seconds before %.1f ms), put in within %.1f ms; the longest of the %d "
		"frames from then on took %.1f ms.\n",
		set, Loaded - Started, std::max(0.0, Uploaded - Loaded), LongestWhileLoading * 1000.0, LongestBefore * 1000.0,
		PutInTime * 1000.0, FramesAfter, LongestAfter * 1000.0);
	return line;
}

} // namespace vantero
