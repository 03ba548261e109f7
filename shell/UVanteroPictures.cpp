// The picture set of the main form follows the scale the canvas is shown at: a window resized across
// 1:1, or a switch to full screen on a larger desktop, loads the other set beside play and puts it in
// between two frames.

#include "shell/UVanteroForm.h"

#include "render/UD3DDevice.h"
#include "render/UPictureSet.h"
#include "render/UPictureSetSwitch.h"
#include "render/USpritePool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace vantero {

namespace {

// How long the shown scale must stay on one side of 1 before the other set is loaded: a window
// dragged by its border passes many sizes.
constexpr uint32_t PictureWishSettleMs = 300;
// The frames after a switch that still count to its figures (the first draws every texture anew).
constexpr int FramesTimedAfterSwitch = 10;

double Seconds()
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const char *SetName(int density)
{
	return density == 2 ? "dense" : "normal";
}

} // namespace

std::vector<TSpritePool *> TVanteroForm::SwitchedPools() const
{
	std::vector<TSpritePool *> pools;
	for (TSpritePool *pool : {GamePool.get(), LoadingPool.get(), CursorPool.get(), BorderPool.get()})
		if (pool)
			pools.push_back(pool);
	return pools;
}

void TVanteroForm::UpdatePictureSet()
{
	// Before the end of loading the loading thread fills the game's pool; a minimised or inactive
	// window shows no scale worth a switch.
	if (!PictureSwitch || Stage < stLoaded || !Device || !GamePool || !AppActive || MainWindow->IsMinimized())
		return;
	const int current = PictureDensity();
	const int wish = NextPictureDensity(Device->ClientFit().Scale(), current, true);
	if (wish != PictureWish) {
		PictureWish = wish;
		PictureWishSince = Now();
	}
	if (PictureSwitch->Busy()) {
		if (!PictureSwitch->Loaded())
			return;
		if (PictureSwitchLoaded == 0.0)
			PictureSwitchLoaded = Seconds();
		if (PictureSwitch->Density() != wish) {
			PictureSwitch->Discard();
			return;
		}
		const auto started = std::chrono::steady_clock::now();
		if (PictureSwitch->Apply(SwitchedPools())) {
			Device->SetCanvasDensity(wish);
			PictureSwitchFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
			PictureFramesAfterSwitch = 0;
		} else if (!PictureSwitch->Error().empty()) {
			std::fprintf(stderr, "The %s pictures could not be put in (%s); the game goes on with the %s ones.\n",
				SetName(wish), PictureSwitch->Error().c_str(), SetName(current));
			PictureSetFailed = wish;
		}
		// Otherwise a level's pictures came or went while the set loaded: it is loaded again.
		return;
	}
	if (wish == current || wish == PictureSetFailed || Now() - PictureWishSince < PictureWishSettleMs)
		return;
	const std::vector<TSpritePool *> pools = SwitchedPools();
	PictureSwitch->Start(wish, std::vector<const TSpritePool *>(pools.begin(), pools.end()), Device->Use16Bit);
	PictureSwitchStarted = Seconds();
	PictureSwitchLoaded = 0.0;
	PictureLongestWhileLoading = 0.0;
	PictureLongestBefore = std::max(RecentLongestFrame, EarlierLongestFrame);
	PictureLongestAfter = 0.0;
	PictureFramesAfterSwitch = -1;
}

void TVanteroForm::TimePictureSwitch(double frameSeconds)
{
	const bool loading = PictureSwitch && PictureSwitch->Busy();
	if (!loading && PictureFramesAfterSwitch < 0) {
		// The frames of play without a switch, to compare with: the longest of the last two seconds.
		const double now = Seconds();
		if (now - RecentFramesSince > 1.0) {
			EarlierLongestFrame = RecentLongestFrame;
			RecentLongestFrame = 0.0;
			RecentFramesSince = now;
		}
		RecentLongestFrame = std::max(RecentLongestFrame, frameSeconds);
		return;
	}
	if (PictureFramesAfterSwitch < 0) {
		PictureLongestWhileLoading = std::max(PictureLongestWhileLoading, frameSeconds);
		return;
	}
	PictureLongestAfter = std::max(PictureLongestAfter, frameSeconds);
	if (++PictureFramesAfterSwitch < FramesTimedAfterSwitch)
		return;
	std::fprintf(stderr,
		"Pictures: the %s set in use; loaded in %.2f s beside play (longest frame meanwhile %.1f ms, in the "
		"two seconds before %.1f ms), put in within %.1f ms; the longest of the %d frames from then on took %.1f ms.\n",
		SetName(PictureDensity()), PictureSwitchLoaded - PictureSwitchStarted, PictureLongestWhileLoading * 1000.0,
		PictureLongestBefore * 1000.0,
		PictureSwitchFrame * 1000.0, FramesTimedAfterSwitch, PictureLongestAfter * 1000.0);
	PictureFramesAfterSwitch = -1;
}

} // namespace vantero
