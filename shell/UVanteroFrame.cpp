// The frame loop of the main form: the timer tick, one frame, and its drawing by stage.

#include "shell/UVanteroForm.h"

#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "platform/PMemoryReport.h"
#include "platform/PSystem.h"
#include "render/UD3DDevice.h"
#include "render/UFont.h"
#include "render/USpritePool.h"
#include "scene/UFader.h"
#include "scene/UGButton.h"
#include "shell/UMemoryReport.h"
#include "text/UTextConvert.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>

namespace vantero {

namespace {

constexpr int BorderSize = 30;
constexpr uint32_t ShadeColour = 0x90000000u;

} // namespace

void TVanteroForm::GameTimerTimer()
{
	// The loading thread's end is reported even after an error, so that its message is shown.
	CheckLoadingThread();
	if (ErrorRaised)
		return;
	if (platform::TakeMemoryReportRequest()) {
		const std::string report = MemoryReport({{"game", GamePool.get()}, {"loading", LoadingPool.get()},
			{"cursor", CursorPool.get()}, {"border", BorderPool.get()}});
		std::fputs(report.c_str(), stderr);
		std::fflush(stderr);
	}
	if (AppActive && MainWindow->IsMinimized())
		AppDeactivate();
	if (!AppActive && WindowFocused && !MainWindow->IsMinimized() && MainWindow->IsVisible()) {
		DebugLine("GameTimer Activate");
		AppActivate();
	}
	RunFrame();
	// 5: the player confirmed leaving.
	if (Manager && !MainWindow->Closed() && Manager->QuitRequested())
		MainWindow->Close();
}

void TVanteroForm::FormPaint()
{
	// The window lost its picture: the next frame is shown whole, changed or not.
	if (Device && Device->Device)
		Device->Device->Invalidate();
	RunFrame();
}

void TVanteroForm::RunFrame()
{
	try {
		if (ErrorRaised)
			return;
		// A minimised window stays mapped: hidden, it would lose its taskbar entry and could not be restored.

		// 2: controllers; a pad plugged in or out drops the highlights and presses of the buttons.
		const bool present = PollControllers();
		if (present != ControllerPresent) {
			ControllerPresent = present;
			if (Manager)
				Manager->ReleaseButtons();
		}

		// 3-4: the key stack is replayed every n frames and dropped when it grows old.
		const double fps = MeasuredFps();
		const int n = RoundHalfEven(fps * 10.0 / 60.0);
		++FrameCounter;
		if (n == 0 || FrameCounter % n == 0) {
			ReplayKeyStack();
			KeyStackTime = 0.0;
		}
		KeyStackTime += FrameTime;
		if (KeyStackTime > 0.1) {
			DropHeldKeys();
			KeyStackTime = 0.0;
		}
		StackedLastFrame.swap(StackedThisFrame);
		StackedThisFrame.clear();

		// 5
		RecentInput = Now() - LastInputTick < 3000u;

		// The picture set changes, if it does, at this frame boundary.
		const auto begun = std::chrono::steady_clock::now();
		UpdatePictureSet();
		RenderFrame();
		UploadPictures();
		TimePictureSwitch(std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
	} catch (const std::exception &error) {
		FatalError(error.what());
	}
}

void TVanteroForm::RenderFrame()
{
	if (!Device)
		return;
	// 1: inactive, only present; inactive time is not counted.
	if (!AppActive) {
		Device->Present();
		ResetFrameTimer();
		return;
	}
	// 2: while loading, the frame runs under the resource lock.
	const bool locked = Stage == stLoading;
	if (locked)
		Lock();
	std::exception_ptr failure;
	try {
		// 3
		if (Device->BeginFrame()) {
			try {
				// 4
				TickFrameTimer();
				DrawStageFrame();
			} catch (...) {
				failure = std::current_exception();
			}
			// 11: the frame is ended and presented also when a step above raised.
			Device->EndFrame();
			Device->Present();
			// While the game is active, the mode it shows is the player's choice (Alt+Enter, the
			// options); the windowed mode of a game switched away from is not.
			if (!MediaCenterMode)
				FullScreenSetting = Device->IsFullScreen;
		}
	} catch (...) {
		if (!failure)
			failure = std::current_exception();
	}
	if (locked)
		Unlock();
	if (failure)
		std::rethrow_exception(failure);
}

void TVanteroForm::DrawStageFrame()
{
	// 5
	if (FramedLayout) {
		if (Stage < stLoading)
			Device->ShadeScreen();
		else
			DrawBorder();
	}
	// 6: the loading screen has faded out.
	if (Stage == stLeavingLoading && Fader->IsDone()) {
		LoadingPool.reset();
		Stage = stRunning;
		Fader->Reset();
		if (Manager)
			Manager->ShowMainMenu();
	}
	// 7
	if (Stage >= stSplash && Stage <= stLeavingLoading) {
		if (!FramedLayout)
			ShadeGameScreen();
		if (Stage == stSplash || Stage == stSplashFading)
			DrawSplash();
		else {
			DrawSequenceFrame(*LoadingPool, "loading/loadingscreen", 0, 0, 255);
			DrawSequenceFrame(*LoadingPool, "loading/loadingscreen_sign", ConfigInteger("LoadingScreenCaptionX"),
				ConfigInteger("LoadingScreenCaptionY"), 255);
			DrawLoadingBar();
			// Until a manager exists the form shows the loading button itself.
			if (Manager)
				Manager->RenderCurrent();
			else if (LoadingButton)
				LoadingButton->RenderTree();
		}
	}
	// 8
	if (Stage == stRunning) {
		if (Manager)
			Manager->RenderCurrent();
		DrawDebugOverlay();
	}
	// 9
	Fader->Render();
	// 10
	DrawCursor();
}

void TVanteroForm::DrawSplash()
{
	SubFrameTime(SplashRemaining);
	if (SplashRemaining < 0.0) {
		Fader->Reset();
		ShadeGameScreen();
		StartLoading();
		return;
	}
	if (SplashRemaining < 1.0 && Stage == stSplash) {
		Fader->Start(false, std::nullopt, 1.0, FK_Plain, 0.0);
		Stage = stSplashFading;
	}
	ShadeGameScreen();
	const TSequence &splash = LoadingPool->GetSequence("loading/splashscreen");
	DrawSpriteAt(splash.Frame(0), (GameWidth - splash.Width) / 2, (GameHeight - splash.Height) / 2);
}

void TVanteroForm::DrawDebugOverlay()
{
	const std::string version = ConfigText("Version");
	if (!DebugOverlay || !DebugFont)
		return;
	const double fps = MeasuredFps();
	const std::string lines[] = {
		Format("v%s fps: %f", version.c_str(), fps),
		Format("pixel format: %s", Device->TextureDepth == 2 ? "32 bit" : "16 bit"),
		Format("video memory free: %f mb (f9)", VideoMemoryFree / 1048576.0),
		Format("screen: %d x %d", Device->Width, Device->Height),
		Format("language id: %d)", LanguageId),
		Format("textures: %d)", TextureCount),
	};
	int y = 0;
	for (const std::string &line : lines) {
		DebugFont->DrawText(Utf8ToUtf16(line), 0, y);
		y += 20;
	}
}

void TVanteroForm::DrawCursor()
{
	if (IsLoading())
		return;
	if (InputEnabled == 0 && Manager && !Manager->MapScreenBusy())
		InputEnabled = 1;
	if (RecentInput && InputEnabled == 1 && CursorPool)
		DrawSequenceFrame(*CursorPool, BlackWhiteCursorWanted ? "no-gfx/base/arrows/bw_arrow" : "no-gfx/base/arrows/arrow",
			MouseX, MouseY, 255);
}

void TVanteroForm::DrawSequenceFrame(TSpritePool &pool, const std::string &name, int x, int y, int alpha)
{
	DrawSprite(pool.GetSequence(name).Frame(0), alpha, 0, 1.0, x, y);
}

void TVanteroForm::ShadeGameScreen()
{
	Device->FillRect(TRect{0, 0, Device->Width, Device->Height}, {ShadeColour, ShadeColour, ShadeColour, ShadeColour});
}

void TVanteroForm::DrawLoadingBar()
{
	LoadingElapsed = LoadingElapsed.load() + FrameTime;
	const double elapsed = LoadingElapsed.load();
	double p = LoadingExpected > 0.0 ? elapsed / LoadingExpected : 1.0;
	if (p > 1.0)
		p = 1.0;
	const int x = ConfigInteger("LoadingBarX");
	const int y = ConfigInteger("LoadingBarY");
	LoadingPool->GetSequence("loading/loadingbar").Frame(0).Draw(TRect{0, 0, RoundHalfEven(p * 359.0), 46}, 255, 0, 1.0, x, y);
	if (Stage == stLoading) {
		double a = std::fabs(std::cos(4.0 * elapsed));
		if (a < 0.5)
			a = 0.5;
		DrawSequenceFrame(*LoadingPool, FirstRun ? "loading/initialization" : "loading/loading", x, y, RoundHalfEven(a * 255.0));
	}
}

void TVanteroForm::DrawBorder()
{
	if (!Device->IsFullScreen || !BorderPool)
		return;
	auto find = [this](const char *name) -> TSequence & {
		return BorderPool->GetSequence(std::string("base/backtextures/") + name);
	};
	TSequence &mainBack = find("mainback");
	for (int i = 0; i <= ScreenWidth / mainBack.Width; ++i)
		for (int j = 0; j <= ScreenHeight / mainBack.Height; ++j)
			DrawSpriteAt(mainBack.Frame(0), i * mainBack.Width, j * mainBack.Height);

	const int b = BorderSize;
	DrawSpriteAt(find("upleftcorner").Frame(0), GameOffsetX - b, GameOffsetY - b);

	TSequence &up = find("upbricks");
	TSequence &down = find("downbricks");
	int k = (GameWidth - b) / up.Width;
	for (int s = 0; s < k; ++s) {
		DrawSpriteAt(up.Frame(0), GameOffsetX + b + s * up.Width, GameOffsetY - b);
		DrawSpriteAt(down.Frame(0), GameOffsetX + b + s * down.Width, GameOffsetY + GameHeight);
	}
	const TRect horizontalRest{0, 0, (GameWidth - b) % up.Width, up.Height};
	up.Frame(0).Draw(horizontalRest, 255, 0, 1.0, GameOffsetX + b + k * up.Width, GameOffsetY - b);
	down.Frame(0).Draw(horizontalRest, 255, 0, 1.0, GameOffsetX + b + k * down.Width, GameOffsetY + GameHeight);

	TSequence &upRight = find("uprightcorner");
	DrawSpriteAt(upRight.Frame(0), GameOffsetX + GameWidth - (upRight.Width - b), GameOffsetY - b);

	TSequence &left = find("leftbricks");
	TSequence &right = find("rightbricks");
	k = (GameHeight - b) / left.Height;
	for (int s = 0; s < k; ++s) {
		const int y = GameOffsetY + b + s * left.Height;
		DrawSpriteAt(left.Frame(0), GameOffsetX - b, y);
		DrawSpriteAt(right.Frame(0), GameOffsetX + GameWidth - (right.Width - b), y);
	}
	const TRect verticalRest{0, 0, left.Width, (GameHeight - b) % left.Height};
	const int restY = GameOffsetY + b + k * left.Height;
	left.Frame(0).Draw(verticalRest, 255, 0, 1.0, GameOffsetX - b, restY);
	right.Frame(0).Draw(verticalRest, 255, 0, 1.0, GameOffsetX + GameWidth - (right.Width - b), restY);

	TSequence &downLeft = find("downleftcorner");
	TSequence &downRight = find("downrightcorner");
	DrawSpriteAt(downLeft.Frame(0), GameOffsetX - b, GameOffsetY + GameHeight - (downLeft.Height - b));
	DrawSpriteAt(downRight.Frame(0), GameOffsetX + GameWidth - (downRight.Width - b),
		GameOffsetY + GameHeight - (downRight.Height - b));
}

} // namespace vantero
