// The picture set of the main form follows the scale the canvas is shown at: a window resized across
// 1:1, or a switch to full screen on a larger desktop, loads the other set beside play and puts it in
// between two frames.

#include "shell/UVanteroForm.h"

#include "render/UD3DDevice.h"
#include "render/UPictureSet.h"
#include "render/UPictureSetSwitch.h"
#include "render/USpritePool.h"

#include <chrono>
#include <cstdio>

namespace vantero {

namespace {

// How long the shown scale must stay on one side of 1 before the other set is loaded: a window
// dragged by its border passes many sizes.
constexpr uint32_t PictureWishSettleMs = 300;

// Texels sent to the graphics card ahead of drawing in one frame: on Mesa's llvmpipe (the slowest
// here) 2 MB, 8 textures, take about 1.7 ms.
constexpr size_t UploadBytesPerFrame = size_t{2} << 20;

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
		PictureTimes.LoadEnded();
		if (PictureSwitch->Density() != wish) {
			PictureSwitch->Discard();
			LoadedSetQueued = false;
			return;
		}
		// The new set's textures go to the graphics card a slice a frame before it is put in: the
		// first frame drawn from it would send them all at once.
		if (!LoadedSetQueued) {
			Device->Device->QueueUploads(PictureSwitch->LoadedTextures());
			UploadsWaiting = Device->Device->UploadQueued(0);
			LoadedSetQueued = true;
		}
		if (UploadsWaiting > 0)
			return;
		PictureTimes.UploadEnded();
		LoadedSetQueued = false;
		const auto started = std::chrono::steady_clock::now();
		if (PictureSwitch->Apply(SwitchedPools())) {
			Device->SetCanvasDensity(wish);
			PictureTimes.PutIn(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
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
	PictureTimes.LoadStarted();
}

void TVanteroForm::UploadPictures()
{
	if (Stage < stLoaded || !Device || !Device->Device)
		return;
	// Generations only grow (one counter for every pool), so their sum changes with any of them; the
	// frames in between allocate nothing here.
	uint64_t generations = 0;
	for (const TSpritePool *pool : {GamePool.get(), LoadingPool.get(), CursorPool.get(), BorderPool.get()})
		generations += pool ? pool->Generation() : 0;
	if (generations != UploadedGenerations) {
		std::vector<platform::TBackendTexture *> textures;
		for (const TSpritePool *pool : SwitchedPools())
			pool->CollectDrawableTextures(textures);
		Device->Device->QueueUploads(textures);
		UploadedGenerations = generations;
	}
	UploadsWaiting = Device->Device->UploadQueued(UploadBytesPerFrame);
}

void TVanteroForm::TimePictureSwitch(double frameSeconds)
{
	PictureTimes.Frame(frameSeconds, PictureSwitch && PictureSwitch->Busy());
	const std::string report = PictureTimes.TakeReport(SetName(PictureDensity()));
	if (!report.empty())
		std::fputs(report.c_str(), stderr);
}

} // namespace vantero
