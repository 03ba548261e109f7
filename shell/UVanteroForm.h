#pragma once
// The main form: the start-up sequence, the splash and loading screens, the timer-driven
// frame loop, activation and minimising, input from mouse, keyboard and game controllers,
// and the orderly shutdown. Start-up, loading and closing live in UVanteroForm.cpp, the frame
// loop and its drawing in UVanteroFrame.cpp, the input handlers and the key stack in
// UVanteroInput.cpp.

#include "platform/PScreenFit.h"
#include "platform/PWindow.h"
#include "shell/UFormShared.h"
#include "shell/UControllers.h"
#include "shell/UInitialLoading.h"
#include "shell/UPictureSwitchTimes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantero {

class IManager;
class TD3DDevice;
class TFader;
class TFont;
class TGButton;
class TGRegistry;
class TPictureSetSwitch;
class TSpritePool;


// Stages of the form, compared as numbers: below stLoaded, loading is not over.
enum TStage : uint8_t {
	stCreated = 0,
	stStarting = 1,
	stSplash = 2,
	stSplashFading = 3,
	stLoading = 4,
	stLoaded = 5,
	stLeavingLoading = 6,
	stRunning = 7,
};

// One key waiting in the key stack.
struct TKeyStackEntry {
	uint16_t Key = 0;
	uint8_t Shift = 0;
	// The entry moves the cursor instead of sending a key.
	bool Analog = false;
	// The key was not held at the frame before it came: a new press, kept until it is replayed, so
	// that a quick tap between two replays is never lost to the stack's time limit.
	bool Pressed = false;
};

class TVanteroForm : public platform::IWindowHandler, public IControllerInput {
public:
	TVanteroForm();
	~TVanteroForm() override;
	TVanteroForm(const TVanteroForm &) = delete;
	TVanteroForm &operator=(const TVanteroForm &) = delete;

	// The whole start-up sequence; every failure ends the program through FatalError.
	void FormCreate();
	// Runs the message loop until the window closes.
	void Run();

	// One frame: timing, controller poll, render. Called by the timer and by FormPaint.
	void RunFrame();
	// Draws one frame according to Stage.
	void RenderFrame();
	// Timer tick: activation bookkeeping, then RunFrame.
	void GameTimerTimer();

	// Application activation handlers.
	void AppActivate();
	void AppActivateFake();
	void AppDeactivate();

	// Sets InputEnabled (handed to the manager as its input-enable callback).
	void SetInputEnabled(uint8_t value);
	// True while Stage is below stLoaded.
	bool IsLoading() const { return Stage < stLoaded; }
	// Volumes to 0 on deactivation and back on activation (through the manager).
	void MuteVolumes();
	void RestoreVolumes();

	// Whether the pictures of either set changed since the last run (checksum against "CheckSum").
	static bool GraphicsChanged();

	// --- Input (UVanteroInput.cpp) ---
	// The window's handlers, in client coordinates.
	void FormKeyDown(int Key, uint8_t Shift);
	void FormMouseDown(platform::TMouseButton Button, uint8_t Shift, int X, int Y);
	void FormMouseMove(uint8_t Shift, int X, int Y);
	void FormMouseUp(platform::TMouseButton Button, uint8_t Shift, int X, int Y);
	void FormDblClick();
	// Queues a controller key for the next replay (one entry per Key and Shift); more than 500
	// entries raise "TVanteroForm.AddButtonToStack".
	void AddButtonToStack(int Key, uint8_t Shift, bool Analog);
	// Sends every queued key (or cursor move) and empties the stack.
	void ReplayKeyStack();
	// Empties the stack.
	void EmptyKeyStack();
	// The stack's time limit: drops the keys that are only held, keeping new presses for the replay.
	void DropHeldKeys();
	// Moves the cursor Distance pixels in the arrow key's direction unless that leaves the
	// window; unless Silent, the move reaches FormMouseMove.
	void MoveCursor(int Key, uint8_t Shift, bool Silent, int Distance);

	// IControllerInput
	void ControllerKey(int Key, uint8_t Shift, bool Analog, bool Immediate, bool JumpCursor) override;
	void ControllerStart() override;
	void ControllerBack() override;
	double MeasuredFps() const override;

	// --- The manager (made once loading is over) ---
	// Makes the manager; unset, the game goes on without one (the loading button still starts it).
	std::function<std::unique_ptr<IManager>(TVanteroForm &)> CreateManager;
	// The current player's name; unset or without a manager no developer key acts.
	std::function<std::u16string(IManager &)> CurrentPlayerName;
	// The manager, or null.
	IManager *GetManager() const { return Manager.get(); }
	// Millisecond tick count of the idle filter (unset: the system tick count; tests set it).
	std::function<uint32_t()> TickCount;

	// Read access for tests and tools.
	TStage GetStage() const { return Stage; }
	bool IsAppActive() const { return AppActive; }
	bool IsFirstRun() const { return FirstRun; }
	double GetLoadingExpected() const { return LoadingExpected; }
	int GetMouseX() const { return MouseX; }
	int GetMouseY() const { return MouseY; }
	bool IsRecentInput() const { return RecentInput; }
	// Whether that key of the keyboard is held down.
	bool IsKeyHeld(int Key) const;
	bool IsControllerPresent() const { return ControllerPresent; }
	bool IsDebugOverlay() const { return DebugOverlay; }
	const std::vector<TKeyStackEntry> &GetKeyStack() const { return KeyStack; }
	TGButton *GetLoadingButton() const { return LoadingButton.get(); }
	platform::TPlatformWindow &Window() { return *MainWindow; }

	// IWindowHandler
	void OnTimer() override { GameTimerTimer(); }
	void OnPaint() override { FormPaint(); }
	void OnActivate() override;
	void OnDeactivate() override;
	bool OnCloseQuery() override { return FormCloseQuery(); }
	void OnClose() override { FormClose(); }
	void OnTerminate() override;
	void OnKeyDown(int key, uint8_t shift, bool repeat) override;
	void OnKeyUp(int key) override;
	// Mouse positions arrive in client pixels and go on in back-buffer pixels (the same where the
	// picture is shown at its own size).
	void OnMouseDown(platform::TMouseButton button, int x, int y) override;
	void OnMouseMove(int x, int y) override;
	void OnMouseUp(platform::TMouseButton button, int x, int y) override;
	void OnResize() override;
	void OnDoubleClick() override { FormDblClick(); }

private:
	// Published handlers of the form.
	void FormPaint();
	bool FormCloseQuery();
	void FormClose();

	// Start-up and loading steps.
	void StartSplash(TGRegistry &registry);
	void StartLoading();
	void LoadResources();
	void LoadingFinished();
	void LoadingButtonClick();
	void CheckLoadingThread();
	// Asks the loading thread to stop at its next step and waits a moment; true when it ended.
	bool StopLoadingThread();
	// Writes "ScreenResolution", "ScreenFill" and "FullScreen" (the close's settings).
	void WriteWindowSettings();

	// The picture set follows the shown scale (UVanteroPictures.cpp): once a frame, starts loading the
	// other set when the scale has settled across 1, and puts it in at this frame boundary once loaded.
	void UpdatePictureSet();
	// The pools whose pictures change with the set.
	std::vector<TSpritePool *> SwitchedPools() const;
	// Once a frame, after it is shown: hands the textures of pools filled or changed since the last
	// frame to the device, and sends a slice of the textures waiting to the graphics card.
	void UploadPictures();
	// Notes how long a frame took, and tells a switch's figures once the frames after it are counted.
	void TimePictureSwitch(double frameSeconds);

	// Drawing helpers of RenderFrame (UVanteroFrame.cpp).
	void DrawStageFrame();
	void DrawSplash();
	void ShadeGameScreen();
	void DrawLoadingBar();
	void DrawBorder();
	void DrawDebugOverlay();
	void DrawCursor();
	void DrawSequenceFrame(TSpritePool &pool, const std::string &name, int x, int y, int alpha);

	// Input helpers (UVanteroInput.cpp).
	uint32_t Now() const;
	bool DeveloperKey(int Key, uint8_t Shift);
	bool LoadingButtonIsCurrent() const;
	void SendToLoadingButton(uint16_t Msg, int X, int Y);
	int CursorStep() const;
	// A client pixel as a back-buffer pixel (through the device's scale).
	platform::TPixelPoint ClientToBackBuffer(int x, int y) const;

private:
	// The window and its loop.
	std::unique_ptr<platform::TPlatformWindow> MainWindow;
	int TimerInterval = 100;

	// Stage and activation.
	TStage Stage = stCreated;
	bool AppActive = false;
	bool LeftFullScreen = false;
	bool ActivatePending = false;
	bool ActivateFakeInstalled = false;
	// The window has the input focus (as far as its focus events tell).
	bool WindowFocused = true;

	// Input bookkeeping.
	uint8_t InputEnabled = 0;
	bool RecentInput = true;
	uint32_t LastInputTick = 0;
	int MouseX = 0;
	int MouseY = 0;
	bool ControllerPresent = false;
	int FrameCounter = 0;
	double KeyStackTime = 0.0;
	// Controller keys waiting for the next replay.
	std::vector<TKeyStackEntry> KeyStack;
	// The controller keys sent this frame and the frame before (key and shift), which tell a new
	// press from a held key.
	std::vector<uint32_t> StackedThisFrame;
	std::vector<uint32_t> StackedLastFrame;
	// True while the form moves the cursor itself.
	bool InjectingMouse = false;
	// The last input came from a controller, which may have left the pointer anywhere.
	bool LastInputFromController = false;
	// The keyboard's keys held down now (virtual-key codes).
	std::vector<int> HeldKeys;

	// Splash and loading clocks (seconds); the loading thread reads LoadingElapsed and writes the
	// two it measures.
	double SplashRemaining = 0.0;
	double LoadingExpected = 0.0;
	std::atomic<double> LoadingElapsed{0.0};
	std::atomic<double> FirstRunDuration{0.0};
	std::atomic<double> LoadingRealTime{0.0};
	bool FirstRun = false;
	// The first run only completes the bundle cache (the graphics have not changed).
	bool OnlyMissingBundles = false;
	bool Reduced = false;
	// The close asks the loading thread to stop at its next step.
	std::atomic<bool> LoadingStopRequested{false};

	// Owned subsystems.
	std::unique_ptr<TInitialLoading> LoadingThread;
	std::unique_ptr<TSpritePool> LoadingPool;
	std::unique_ptr<TSpritePool> BorderPool;
	std::unique_ptr<TSpritePool> CursorPool;
	std::unique_ptr<TSpritePool> GamePool;
	std::unique_ptr<TD3DDevice> Device;
	std::unique_ptr<TFader> Fader;
	std::unique_ptr<IManager> Manager;
	std::unique_ptr<TGButton> LoadingButton;
	std::unique_ptr<TFont> DebugFont;

	// Volumes saved while deactivated.
	bool VolumesMuted = false;
	int SavedMusicVolume = 0;
	int SavedSoundVolume = 0;

	// The switch of the picture set (null: the set never changes), the set the shown scale asked for
	// and since when, a set that failed to load (not asked for again), and the switch's figures.
	std::unique_ptr<TPictureSetSwitch> PictureSwitch;
	int PictureWish = 0;
	uint32_t PictureWishSince = 0;
	int PictureSetFailed = 0;
	TPictureSwitchTimes PictureTimes;
	// The sum of the pools' generations whose textures were handed over for upload ahead of drawing,
	// whether a loaded set's textures were, and the bytes of texels still waiting after the last slice.
	uint64_t UploadedGenerations = 0;
	bool LoadedSetQueued = false;
	size_t UploadsWaiting = 0;

	// The developer overlay and its last measurements (F9).
	bool DebugOverlay = false;
	int VideoMemoryFree = 0;
	int TextureCount = 0;
};

} // namespace vantero
