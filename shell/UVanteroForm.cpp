#include "shell/UVanteroForm.h"

#include "audio/IGSoundEngine.h"
#include "audio/UBassEngine.h"
#include "config/UConfig.h"
#include "config/UConfigKeyParser.h"
#include "config/UConfigKeys.h"
#include "config/UConfigPreprocessor.h"
#include "config/UFolders.h"
#include "config/UGRegistry.h"
#include "config/ULanguage.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "game/UProgressLog.h"
#include "platform/PHeap.h"
#include "platform/PPaths.h"
#include "platform/PSystem.h"
#include "platform/PTolvane.h"
#include "play/UBoardInput.h"
#include "render/UBundleCache.h"
#include "render/UD3DDevice.h"
#include "render/UFont.h"
#include "render/UFontText.h"
#include "render/UGSoftwareSurface.h"
#include "render/UGraphicsFile.h"
#include "render/UPictureSet.h"
#include "render/UPictureSetSwitch.h"
#include "render/USpritePool.h"
#include "scene/UFader.h"
#include "scene/UGButton.h"
#include "text/UTextConvert.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <exception>
#include <string_view>
#include <thread>

namespace vantero {

bool FullScreenSetting = true;
bool BlackWhiteCursorWanted = false;
bool DevFlag1 = false;
bool DevFlag2 = false;
bool DevFlag6 = false;
bool DevFlag9 = false;

namespace {

// How long a close waits for the loading thread to reach its next step.
constexpr auto LoadingStopWait = std::chrono::milliseconds(1200);

// The window's caption and the picture of its icon, in the game's folder.
constexpr const char *WindowCaption = "Vantero Vista";
constexpr const char *WindowIconFile = "vantero-vista.png";

// Gives the window the game's icon; a missing or broken icon file leaves the system's.
void SetWindowIcon(platform::TPlatformWindow &window)
{
	std::error_code ignored;
	if (!std::filesystem::is_regular_file(WindowIconFile, ignored))
		return;
	try {
		const std::vector<uint8_t> bytes = ReadFileBytes(WindowIconFile);
		const TPNGFIle icon(WindowIconFile, bytes.data(), bytes.size());
		const TGSoftwareSurface &picture = icon.Picture(0);
		const TGSoftwareSurface *const alpha = icon.AlphaPicture(0);
		std::vector<uint32_t> argb(static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height()));
		for (int y = 0; y < picture.Height(); ++y)
			for (int x = 0; x < picture.Width(); ++x) {
				const uint32_t a = alpha != nullptr ? alpha->Pixel(x, y) & 0xFFu : 0xFFu;
				argb[static_cast<size_t>(y) * static_cast<size_t>(picture.Width()) + static_cast<size_t>(x)] =
					a << 24 | (picture.Pixel(x, y) & 0xFFFFFFu);
			}
		window.SetIcon(argb.data(), picture.Width(), picture.Height());
	} catch (const std::exception &) {
		// The icon is a nicety: the game starts without it.
	}
}

} // namespace

void ResetIdleCountdown()
{
	IdleCountdown = ConfigReal("ShowHighScoresTime");
}

TVanteroForm::TVanteroForm() : MainWindow(std::make_unique<platform::TPlatformWindow>(*this))
{
	KeyHeldHandler = [this](int Key) { return IsKeyHeld(Key); };
}

TVanteroForm::~TVanteroForm()
{
	KeyHeldHandler = nullptr;
	InitControllerInput(nullptr);
	if (LoadingThread) {
		LoadingStopRequested = true;
		LoadingThread->WaitFor();
	}
	// A set still loading creates textures on the device.
	PictureSwitch.reset();
	if (RenderDevice == Device.get())
		RenderDevice = nullptr;
	if (SpritePool == GamePool.get())
		SpritePool = nullptr;
}

void TVanteroForm::Run()
{
	MainWindow->Show();
	MainWindow->Run();
}

// --- Start-up ---

void TVanteroForm::FormCreate()
{
	// The window exists before the form's creation handler runs; it stays hidden until shown.
	MainWindow->Create(WindowCaption, GameWidth, GameHeight);
	SetWindowIcon(*MainWindow);

	// 1-2: input guards and controllers.
	InjectingMouse = false;
	FrameCounter = 0;
	InitControllerInput(this);
	ControllerPresent = PollControllers();
	EmptyKeyStack();

	// 3: single instance.
	if (!IsSingleInstance("Vantero Vista"))
		FatalError("Vantero already running!");

	try {
		// 4
		RecentInput = true;
		Stage = stCreated;
		LeftFullScreen = false;

		// 5: video memory decides the quality level.
		const double memory = static_cast<double>(ProbeVideoMemory(MainWindow->Handle(), MainWindow->Handle()));
		Reduced = memory < 128000000.0;
		if (memory < 64000001.0) {
			LowDetail = true;
			VideoMemoryLow = true;
		} else if (memory < 128000000.0)
			VideoMemoryMedium = true;

		// 6: resolution, configuration, layout values.
		ChooseResolution();
		LoadConfig();
		ReadLayoutValues();
		if (ConfigEquals("AllocConsole", "1") || ConfigEquals("AllocConsole", "true"))
			AllocDebugConsole();

		// 7-8: Vista-only and parental-control checks.
		if (!IsVista && ConfigEquals("RunOnlyOnVista", "1"))
			FatalError(ConfigText("MsgApplicationIsOnlyVistaCompatible"));
		if (IsVista && platform::CallVerifyAccess(Utf8ToUtf16(ProgramPath())) == 1)
			FatalError(ConfigText("MsgParentalControlFailed"));

		// 9
		TimerInterval = 10;
		MainWindow->SetTimer(TimerInterval, true);

		// 10: sound engine; one that cannot start is replaced silently.
		if (ConfigInteger("SoundsEnabled") == 1) {
			try {
				SoundEngine = std::make_shared<TGBassEngine>(*Config, platform::TWindowHandle{}, 55, 45);
			} catch (const std::exception &error) {
				ErrorRaised = false;
				DebugLine(std::string("Sound engine unavailable: ") + error.what());
				SoundEngine = std::make_shared<TGSilentBassEngine>();
			}
		} else
			SoundEngine = std::make_shared<TGSilentBassEngine>();

		// 11
		LoadingThread.reset();
		Fader = std::make_unique<TFader>();
		Stage = stStarting;

		// 12-13: caption, device object, hooks.
		MainWindow->SetCaption(WindowCaption);
		Device = std::make_unique<TD3DDevice>();
		RenderDevice = Device.get();
		Device->OnCreate = [](TD3DDevice &) {};
		Device->OnLost = [](TD3DDevice &) {};
		Device->OnReset = [](TD3DDevice &) {};
		Device->OnDestroy = [](TD3DDevice &) {};
		Device->BundleCheck = [](const TD3DDevice &device) { return CheckBundles(device); };

		// 14-18, with the registry store open. FullScreenSetting keeps the mode the player chose,
		// so that a close while switched away to the desktop does not store the momentary window.
		TGRegistry registry;
		bool fullScreen = true;
		const int stored = registry.ReadInteger("FullScreen", 1);
		if (MediaCenterMode)
			FullScreenSetting = stored == 1;
		else {
			fullScreen = stored != 0;
			FullScreenSetting = fullScreen;
		}
		int width = ScreenWidth;
		int height = ScreenHeight;
		if (!fullScreen) {
			width = GameWidth;
			height = GameHeight;
			GameOffsetX = 0;
			GameOffsetY = 0;
		}
		// Filling the screen: the full-screen window is the desktop, and a window opens at the
		// largest of the scales 1, 1.5, 2 and 3 that fits the desktop's usable area.
		Device->FillScreen = LayoutFillsScreen();
		Device->FullScreenWidth = DisplayWidth;
		Device->FullScreenHeight = DisplayHeight;
		if (Device->FillScreen) {
			// Also before full screen: the window comes back at this size.
			const double scale = WindowOpeningScale();
			const int windowWidth = RoundHalfEven(GameWidth * scale), windowHeight = RoundHalfEven(GameHeight * scale);
			MainWindow->SetClientSize(windowWidth, windowHeight);
			MainWindow->SetPosition(std::max(0, (DisplayWidth - windowWidth) / 2), std::max(0, (DisplayHeight - windowHeight) / 2));
			// The dense pictures when the canvas is shown larger than 1:1 (chosen for the run).
			const double shownScale = fullScreen
				? std::min(static_cast<double>(DisplayWidth) / width, static_cast<double>(DisplayHeight) / height)
				: scale;
			// VANTERO_DENSE_PICTURES=0 keeps the normal set (to compare the two).
			const char *dense = std::getenv("VANTERO_DENSE_PICTURES");
			const bool denseWanted = dense == nullptr || std::string_view(dense) != "0";
			const bool denseThere = denseWanted && platform::FolderExists(DenseFolder);
			UsePictureDensity(ChoosePictureDensity(shownScale, denseThere));
			// The set follows the scale from then on (UVanteroPictures.cpp).
			Device->CanvasDensityChanges = denseThere;
			if (denseThere)
				PictureSwitch = std::make_unique<TPictureSetSwitch>();
		} else {
			MainWindow->SetClientSize(width, height);
			UsePictureDensity(1);
		}
		Device->CanvasDensity = PictureDensity();

		FirstRun = GraphicsChanged();
		const bool graphicsChanged = FirstRun;
		Device->Open(width, height, MainWindow->Handle(), MainWindow->Handle(), FirstRun, fullScreen, false, Reduced);
		// Unchanged graphics with bundles missing: a first start in another language or layout.
		OnlyMissingBundles = FirstRun && !graphicsChanged;

		// 17: the cursor's and the frame's own pools (drawn in screen coordinates).
		CursorPool = std::make_unique<TSpritePool>(true);
		CursorPool->LoadFolder("no-gfx/base/arrows", FlattenPath("no-gfx/base/arrows"), false, false);
		if (FramedLayout) {
			BorderPool = std::make_unique<TSpritePool>(true);
			BorderPool->LoadFolder("no-gfx/base/backtextures", FlattenPath("no-gfx/base/backtextures"), false, false);
		}

		StartSplash(registry);
	} catch (const std::exception &error) {
		FatalError(error.what());
	}

	// 19
	KeyStackTime = 0.0;
	ResetFrameTimer();
}

bool TVanteroForm::GraphicsChanged()
{
	TGRegistry registry;
	const uint32_t stored = registry.ValueExists("CheckSum") ? static_cast<uint32_t>(registry.ReadInteger("CheckSum", 0)) : 0u;
	return PictureSetsChecksum() != stored;
}

void TVanteroForm::StartSplash(TGRegistry &registry)
{
	// 1: the loading screen's own pool, filled from the no-gfx folders.
	LoadingPool = std::make_unique<TSpritePool>(false);
	const std::string folders[] = {
		"no-gfx/" + LanguageFolder + "/" + ResolutionTag + "/loading",
		"no-gfx/base/loading",
		"no-gfx/" + LanguageFolder + "/loading",
		"no-gfx/base/" + ResolutionTag + "/loading",
	};
	for (const std::string &folder : folders)
		LoadingPool->LoadFolder(folder, "loading", false, false);

	// 2-3
	MainWindow->ShowSystemCursor(false);
	InputEnabled = 1;
	TimerInterval = 20;
	MainWindow->SetTimer(TimerInterval, true);

	// 4
	if (registry.ReadInteger("SplashScreen", 1) != 0) {
		Stage = stSplash;
		SplashRemaining = ConfigStrToFloat(ConfigText("SplashScreenTimeout"));
	} else
		StartLoading();
}

void TVanteroForm::StartLoading()
{
	if (FirstRun)
		LoadingExpected = 75.0;
	else {
		TGRegistry registry;
		LoadingExpected = registry.ReadInteger("LoadingTime", 10000) * 0.001;
		if (LoadingExpected < 1.0)
			LoadingExpected = 10.0;
	}
	LoadingElapsed = 0.0;
	FirstRunDuration = 0.0;
	Stage = stLoading;
	LoadingThread = std::make_unique<TInitialLoading>([this] { LoadResources(); });
	LoadingThread->OnTerminate = [this] { LoadingFinished(); };
}

void TVanteroForm::LoadResources()
{
	// A close during loading stops the work at the next step.
	const auto stopped = [this] { return LoadingStopRequested.load(); };
	// 1: the first run rebuilds the bundle cache from the graphics folders.
	if (FirstRun) {
		if (OnlyMissingBundles)
			CompleteBundleCache(Device->Use16Bit);
		else
			RebuildBundleCache();
		FirstRunDuration = LoadingElapsed.load();
	}
	// 2: the game's pool from the cached bundles. A damaged bundle is not the player's fault: it is
	// written again from its folders (here and whenever a level's bundles load); should that fail,
	// the whole cache is rebuilt, once, and loading goes on.
	EnableBundleRepair(true);
	GamePool = std::make_unique<TSpritePool>(false);
	const std::string packs[] = {
		"base",
		LanguageFolder,
		FlattenPath(LanguageFolder + "/" + ResolutionTag),
		FlattenPath("base/" + ResolutionTag + "/"),
	};
	for (bool rebuilt = FirstRun;;) {
		try {
			for (const std::string &packId : packs) {
				if (stopped())
					return;
				GamePool->LoadBundle(packId, false);
			}
			break;
		} catch (const EGameError &error) {
			if (rebuilt || stopped())
				throw;
			std::fprintf(stderr, "The graphics cache in \"%s\" is damaged (%s); it is being rebuilt.\n",
				CacheFolder().c_str(), error.what());
			GamePool->Clear();
			ErrorRaised = false;
			const double before = LoadingElapsed.load();
			RebuildBundleCache();
			FirstRunDuration = FirstRunDuration.load() + LoadingElapsed.load() - before;
			rebuilt = true;
		}
	}
	SpritePool = GamePool.get();
	// 3-5
	LoadingRealTime = LoadingElapsed.load() - FirstRunDuration.load();
	if (stopped())
		return;
	DebugFont = std::make_unique<TFont>("font04");
	if (SoundEngine && !stopped())
		SoundEngine->LoadSounds();
}

void TVanteroForm::CheckLoadingThread()
{
	if (!LoadingThread || !LoadingThread->Finished() || !LoadingThread->OnTerminate)
		return;
	LoadingThread->WaitFor();
	const auto onTerminate = std::move(LoadingThread->OnTerminate);
	LoadingThread->OnTerminate = nullptr;
	onTerminate();
}

void TVanteroForm::LoadingFinished()
{
	// 1-2
	Stage = stLoaded;
	LastInputTick = Now();
	RecentInput = true;
	if (CreateManager && LoadingThread->ErrorMessage().empty())
		Manager = CreateManager(*this);
	TimerInterval = 10;
	MainWindow->SetTimer(TimerInterval, true);

	// 3
	if (!LoadingThread->ErrorMessage().empty())
		FatalError(LoadingThread->ErrorMessage());

	// 4: the button that starts the game.
	LoadingButton = std::make_unique<TGButton>();
	LoadingButton->Name = "bt_loading";
	TKey &place = LoadingButton->LastKey();
	place.X = ConfigInteger("LoadingBarX");
	place.Y = ConfigInteger("LoadingBarY");
	LoadingButton->SetPictures(LanguageFolder + (ControllerPresent ? "/loading/Press" : "/loading/click"));
	LoadingButton->OnClick = [this](TGWidget &) { LoadingButtonClick(); };
	if (Manager)
		Manager->SetCurrentWidget(LoadingButton.get());
	progresslog::Screen("loading");

	// 5-6
	LoadingExpected = LoadingElapsed;
	DebugLine("Loading time: " + std::to_string(LoadingElapsed.load()));
	DebugLine("Initial time: " + std::to_string(FirstRunDuration.load()));
	DebugLine("Real time: " + std::to_string(LoadingRealTime.load()));

	// 7
	TGRegistry registry;
	registry.WriteInteger("LoadingTime", RoundHalfEven(LoadingRealTime * 1000.0));
	registry.WriteInteger("CheckSum", static_cast<int>(PictureSetsChecksum()));
	// What the loading thread decoded and freed on its way.
	platform::ReleaseFreeHeap();
}

void TVanteroForm::LoadingButtonClick()
{
	if (Stage != stLoaded)
		return;
	Stage = stLeavingLoading;
	Fader->Start(false, std::nullopt, 0.5, FK_Plain, 0.0);
}

void TVanteroForm::SetInputEnabled(uint8_t value)
{
	InputEnabled = value;
}

bool TVanteroForm::StopLoadingThread()
{
	if (!LoadingThread)
		return true;
	LoadingStopRequested = true;
	const auto until = std::chrono::steady_clock::now() + LoadingStopWait;
	while (!LoadingThread->Finished() && std::chrono::steady_clock::now() < until)
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	if (!LoadingThread->Finished())
		return false;
	LoadingThread->WaitFor();
	LoadingThread->OnTerminate = nullptr;
	return true;
}

// --- Activation ---

void TVanteroForm::OnDeactivate()
{
	WindowFocused = false;
	// Keys released while another window had the focus never report it here.
	HeldKeys.clear();
	AppDeactivate();
}

void TVanteroForm::OnActivate()
{
	WindowFocused = true;
	if (ActivateFakeInstalled)
		AppActivateFake();
	else
		AppActivate();
}

void TVanteroForm::AppActivate()
{
	DebugLine("AppActivate");
	if (ErrorRaised || AppActive)
		return;
	ActivateFakeInstalled = true;
	if (LeftFullScreen && Device && !Device->IsFullScreen) {
		LeftFullScreen = false;
		Device->ToggleFullScreen();
	}
	AppActive = true;
	MainWindow->Show();
	if (Device && Device->IsFullScreen)
		MainWindow->Maximize();
	else
		MainWindow->Restore();
	RestoreVolumes();
	if (Device)
		Device->ResetDevice(false);
	if (Device && Device->IsFullScreen)
		MainWindow->SetPosition(0, 0);
}

void TVanteroForm::AppActivateFake()
{
	DebugLine("AppActivateFake");
	if (ErrorRaised)
		return;
	if (!MainWindow->IsMinimized()) {
		AppActivate();
		return;
	}
	if (LeftFullScreen && ActivatePending) {
		ActivatePending = false;
		AppActivate();
		return;
	}
	ActivatePending = true;
}

void TVanteroForm::AppDeactivate()
{
	DebugLine("AppDeactivate");
	if (ErrorRaised || !AppActive)
		return;
	if (Device && Device->IsFullScreen) {
		LeftFullScreen = true;
		Device->ToggleFullScreen();
		ActivatePending = false;
	}
	// Leaving full screen minimises the game; a game in a window only pauses, since desktops here
	// move the focus freely (a window minimised on every focus change would be lost).
	if (LeftFullScreen)
		MainWindow->Minimize();
	MuteVolumes();
	AppActive = false;
	if (Manager && !Manager->IsGamePaused())
		Manager->PauseGame(false);
}

void TVanteroForm::MuteVolumes()
{
	if (VolumesMuted || !Manager)
		return;
	SavedMusicVolume = Manager->GetMusicVolume();
	SavedSoundVolume = Manager->GetSoundVolume();
	Manager->SetMusicVolume(0);
	Manager->SetSoundVolume(0);
	VolumesMuted = true;
}

void TVanteroForm::RestoreVolumes()
{
	if (!VolumesMuted || !Manager)
		return;
	Manager->SetMusicVolume(SavedMusicVolume);
	Manager->SetSoundVolume(SavedSoundVolume);
	VolumesMuted = false;
}

// --- Closing ---

bool TVanteroForm::FormCloseQuery()
{
	// Without a manager (splash, loading) there is nobody to ask: the close button ends the game.
	if (!Manager)
		return true;
	if (Manager->QuitRequested())
		return true;
	if (Stage == stLoaded || Stage == stRunning)
		Manager->ShowConfirmExit();
	return false;
}

void TVanteroForm::OnTerminate()
{
	DebugLine("Terminate");
	FormClose();
}

void TVanteroForm::WriteWindowSettings()
{
	TGRegistry registry;
	registry.WriteInteger("ScreenResolution", ScreenResolutionSetting);
	registry.WriteInteger("ScreenFill", ScreenFillSetting);
	registry.WriteInteger("FullScreen", FullScreenSetting ? 1 : 0);
}

void TVanteroForm::FormClose()
{
	MainWindow->SetTimer(TimerInterval, false);
	if (Stage < stSplash)
		std::_Exit(0);
	// A loading thread that does not reach its next step in time is inside the cache rebuild: the
	// settings are written and the process ends; "CheckSum" is not stored yet, so the next start
	// rebuilds the cache again.
	const bool loadingStopped = StopLoadingThread();
	try {
		WriteWindowSettings();
	} catch (const std::exception &error) {
		DebugLine(std::string("Settings not written: ") + error.what());
	}
	if (!loadingStopped) {
		std::fflush(nullptr);
		std::_Exit(0);
	}
	PictureSwitch.reset();
	Fader.reset();
	// Volumes muted while switched away are put back first, so the store keeps the player's own.
	RestoreVolumes();
	// The manager stores the players and scores as it goes.
	Manager.reset();
	LoadingButton.reset();
	DebugFont.reset();
	FreeSharedFonts();
	SpritePool = nullptr;
	GamePool.reset();
	LoadingPool.reset();
	CursorPool.reset();
	BorderPool.reset();
	RenderDevice = nullptr;
	Device.reset();
	SoundEngine.reset();
	InitControllerInput(nullptr);
	platform::CloseControllers();
	RestoreDisplayIfChanged();
	if (MediaCenterMode)
		RunMediaCenter();
}

} // namespace vantero
