// The real main form driven with SDL events on the dummy video driver, in the framed layout of a
// 1920x1080 desktop: the mouse reaches the manager in game-area coordinates and is filtered while
// the player is idle; keys, the developer keys and Alt+Enter; a virtual game controller's arrows,
// cursor and requests; the key stack's replay rate; the close request. One form serves the whole
// suite (the game allows one instance per process); the last test closes it.

#include "FakeManager.h"

#include "config/UGRegistry.h"
#include "config/ULanguage.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "platform/PController.h"
#include "play/UBoardInput.h"
#include "render/UD3DDevice.h"
#include "scene/UGButton.h"
#include "shell/UVanteroForm.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace vantero;
using vantero::testing::TFakeManager;
using vantero::testing::TRecordedMouse;

namespace {

constexpr int VkReturn = 13;
constexpr int VkRight = 39;
constexpr int VkDown = 40;
constexpr int VkF5 = 0x74;
constexpr int VkF8 = 0x77;

class FormInput : public ::testing::Test {
protected:
	static void SetUpTestSuite()
	{
		Root = fs::temp_directory_path() / ("vantero-forminput-" + std::to_string(::getpid()));
		fs::remove_all(Root);
		const fs::path game = Root / "game";
		fs::create_directories(game);
		for (const char *sub : {"config", "cache", "runtime"})
			fs::create_directories(Root / sub);
		const fs::path bin = VANTERO_BINARY_DIR;
		const std::string quiet = " >" + (Root / "setup.log").string() + " 2>&1";
		Ready = std::system(("'" + (bin / "tools/cfgbuild/cfgbuild").string() + "' '" VANTERO_SOURCE_DIR "/data' '"
					+ game.string() + "'" + quiet).c_str()) == 0
			&& std::system(("'" + (bin / "tools/artgen/artgen").string() + "' --out '" + (game / "graphics").string()
					+ "' --module loading --module border --module cursor --module fonts --quiet" + quiet).c_str()) == 0;
		if (!Ready)
			return;

		SetEnvironment("SDL_VIDEODRIVER", "dummy");
		SetEnvironment("SDL_AUDIODRIVER", "dummy");
		SetEnvironment("VANTERO_RENDERER", "software");
		SetEnvironment("VANTERO_DESKTOP", "1920x1080");
		SetEnvironment("XDG_CONFIG_HOME", (Root / "config").string());
		SetEnvironment("XDG_CACHE_HOME", (Root / "cache").string());
		SetEnvironment("XDG_RUNTIME_DIR", (Root / "runtime").string());
		// No splash: its three seconds of full-size frames would only slow every test down.
		TGRegistry().WriteInteger("SplashScreen", 0);
		// The framed layout at its original size: client and back buffer are the same pixels.
		TGRegistry().WriteInteger("ScreenFill", 0);
		StartFolder = fs::current_path();
		fs::current_path(game);
		char name[] = "VanteroVista";
		char *argv[] = {name, nullptr};
		InitUtils(1, argv);
		SetFixedFrameStep(0.02);
		ChooseLanguage();

		Form = new TVanteroForm();
		Form->TickCount = [] { return Tick; };
		Form->CreateManager = [](TVanteroForm &) {
			auto manager = std::make_unique<TFakeManager>();
			Manager = manager.get();
			return std::unique_ptr<IManager>(std::move(manager));
		};
		Form->CurrentPlayerName = [](IManager &) { return PlayerName; };
		Form->FormCreate();
		Form->Window().Show();
		for (int n = 0; n < 6000 && Form->GetStage() < stLoaded; ++n) {
			Frames(1);
			std::this_thread::sleep_for(std::chrono::milliseconds(Form->GetStage() == stLoading ? 10 : 0));
		}
		// Frame rate and clock of the device fixed at 60 frames per second.
		const uint32_t measured = RenderDevice->FpsTick;
		RenderDevice->Clock = [measured] { return measured; };
		RenderDevice->Fps = 60.0;
	}

	static void TearDownTestSuite()
	{
		delete Form;
		Form = nullptr;
		if (!StartFolder.empty())
			fs::current_path(StartFolder);
		// Other suites of this binary start programs that inherit the environment.
		for (const auto &[name, value] : SavedEnvironment) {
			if (value)
				::setenv(name.c_str(), value->c_str(), 1);
			else
				::unsetenv(name.c_str());
		}
		SavedEnvironment.clear();
		fs::remove_all(Root);
	}

	static void SetEnvironment(const std::string &name, const std::string &value)
	{
		const char *old = std::getenv(name.c_str());
		SavedEnvironment.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
		::setenv(name.c_str(), value.c_str(), 1);
	}

	void SetUp() override
	{
		ASSERT_TRUE(Ready) << "see " << (Root / "setup.log");
		ASSERT_NE(Form, nullptr);
		ASSERT_GE(Form->GetStage(), stLoaded);
		ASSERT_NE(Manager, nullptr);
		ASSERT_TRUE(FramedLayout) << "a 1920x1080 desktop frames the game area";
	}

	// Runs n timer ticks, handing the queued SDL events to the form first.
	static void Frames(int n)
	{
		for (int i = 0; i < n; ++i) {
			Form->Window().ProcessPendingEvents();
			Form->GameTimerTimer();
		}
	}

	// Clicks the loading button with Enter when the form still shows the loading screen.
	static void EnsureRunning()
	{
		if (Form->GetStage() == stLoaded)
			Key(SDLK_RETURN, KMOD_NONE);
		for (int n = 0; n < 100 && Form->GetStage() != stRunning; ++n)
			Frames(1);
		ASSERT_EQ(Form->GetStage(), stRunning);
	}

	static uint32_t WindowId() { return SDL_GetWindowID(Form->Window().Handle().Window); }

	static void Push(SDL_Event event)
	{
		ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
	}

	static void Key(SDL_Keycode key, uint16_t mod)
	{
		SDL_Event event{};
		event.type = SDL_KEYDOWN;
		event.key.windowID = WindowId();
		event.key.state = SDL_PRESSED;
		event.key.keysym.sym = key;
		event.key.keysym.mod = mod;
		Push(event);
		Form->Window().ProcessPendingEvents();
	}

	static void MouseMove(int x, int y)
	{
		SDL_Event event{};
		event.type = SDL_MOUSEMOTION;
		event.motion.windowID = WindowId();
		event.motion.x = x;
		event.motion.y = y;
		Push(event);
		Form->Window().ProcessPendingEvents();
	}

	static void MouseButton(bool down, int x, int y, int clicks = 1)
	{
		SDL_Event event{};
		event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
		event.button.windowID = WindowId();
		event.button.button = SDL_BUTTON_LEFT;
		event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
		event.button.clicks = static_cast<Uint8>(clicks);
		event.button.x = x;
		event.button.y = y;
		Push(event);
		Form->Window().ProcessPendingEvents();
	}

	// Puts the cursor at a window point with the player active (a click wakes a hidden cursor),
	// and forgets what the manager saw.
	static void PlaceCursor(int x, int y)
	{
		MouseButton(true, Form->GetMouseX(), Form->GetMouseY());
		MouseButton(false, Form->GetMouseX(), Form->GetMouseY());
		Frames(1);
		MouseMove(x, y);
		Frames(1);
		Manager->Clear();
	}

	// Three seconds without input: the next frame hides the cursor.
	static void GoIdle()
	{
		Tick += 3001;
		Frames(1);
	}

	static inline fs::path Root;
	static inline fs::path StartFolder;
	static inline std::vector<std::pair<std::string, std::optional<std::string>>> SavedEnvironment;
	static inline bool Ready = false;
	static inline TVanteroForm *Form = nullptr;
	static inline TFakeManager *Manager = nullptr;
	static inline uint32_t Tick = 100000;
	static inline std::u16string PlayerName = u"guest";
};

} // namespace

TEST_F(FormInput, LoadingScreenStartsOnEnterButNotOnAltEnter)
{
	if (Form->GetStage() != stLoaded)
		GTEST_SKIP() << "the loading screen was left by an earlier test";
	ASSERT_NE(Form->GetLoadingButton(), nullptr);
	EXPECT_EQ(Manager->GetCurrentWidget(), Form->GetLoadingButton()) << "the loading button is the manager's widget";
	EXPECT_NE(Form->GetLoadingButton()->GetSpriteName().find("loading/click"), std::string::npos)
		<< "without a controller the button asks for a click";
	const bool fullScreen = FullScreenSetting;

	Key(SDLK_RETURN, KMOD_LALT);
	Frames(2);
	EXPECT_EQ(Form->GetStage(), stLoaded) << "Alt+Enter does not start the game";
	EXPECT_EQ(FullScreenSetting, fullScreen) << "Alt+Enter switches nothing on the loading screen";

	Key(SDLK_RETURN, KMOD_NONE);
	EXPECT_EQ(Form->GetStage(), stLeavingLoading);
	// The loading screen fades out in half a second (frames of 0.02 s).
	Frames(20);
	EXPECT_EQ(Form->GetStage(), stLeavingLoading);
	Frames(10);
	EXPECT_EQ(Form->GetStage(), stRunning);
	EXPECT_EQ(Manager->ShowMainMenuCount, 1);
}

TEST_F(FormInput, MouseReachesTheManagerInGameAreaCoordinates)
{
	EnsureRunning();
	ASSERT_GT(GameOffsetX, 0);
	ASSERT_GT(GameOffsetY, 0);
	const struct {
		int WindowX, WindowY;
	} points[] = {{GameOffsetX + 10, GameOffsetY + 20}, {GameOffsetX, GameOffsetY}, {5, 7},
		{GameOffsetX + GameWidth - 1, GameOffsetY + GameHeight - 1}};
	for (const auto &point : points) {
		SCOPED_TRACE(std::to_string(point.WindowX) + "," + std::to_string(point.WindowY));
		PlaceCursor(point.WindowX + 40, point.WindowY + 40);
		MouseMove(point.WindowX, point.WindowY);
		MouseButton(true, point.WindowX, point.WindowY);
		MouseButton(false, point.WindowX, point.WindowY);
		MouseButton(true, point.WindowX, point.WindowY, 2);
		const int x = point.WindowX - GameOffsetX;
		const int y = point.WindowY - GameOffsetY;
		const std::vector<TRecordedMouse> expected = {{GM_MouseMove, x, y}, {GM_MouseDown, x, y}, {GM_MouseUp, x, y},
			{GM_MouseDown, x, y}, {GM_DoubleClick, x, y}};
		EXPECT_EQ(Manager->Mouse, expected);
		EXPECT_EQ(Form->GetMouseX(), point.WindowX) << "the cursor is drawn in window coordinates";
		MouseButton(false, point.WindowX, point.WindowY);
	}
}

TEST_F(FormInput, IdleCursorHidesAndTheInputThatWakesItStillActs)
{
	EnsureRunning();
	const int x = GameOffsetX + 300;
	const int y = GameOffsetY + 300;
	const struct {
		const char *Name;
		bool Idle;
		bool AfterPad;
		int Dx, Dy;
		bool Click;
		bool Delivered;
		bool AwakeAfter;
	} cases[] = {
		{"a click on a still pointer after 3 s acts where the pointer is", true, false, 0, 0, true, true, true},
		{"a click after 3 s of a pad's play only wakes the cursor", true, true, 0, 0, true, false, true},
		{"a move under 10 pixels after 3 s is ignored", true, false, 9, -9, false, false, false},
		{"a move of 10 pixels after 3 s wakes the cursor and moves the hover", true, false, 10, 0, false, true, true},
		{"an active player's small move arrives", false, false, 3, 0, false, true, true},
		{"an active player's click arrives", false, false, 0, 0, true, true, true},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.Name);
		PlaceCursor(x, y);
		if (c.AfterPad) {
			platform::TVirtualPad pad;
			ASSERT_TRUE(pad.Attached()) << SDL_GetError();
			Frames(1);
			pad.SetButtons(platform::PadB, true);
			Frames(1);
			pad.Reset();
			Frames(1);
			Manager->Clear();
		}
		if (c.Idle)
			GoIdle();
		EXPECT_EQ(Form->IsRecentInput(), !c.Idle);
		if (c.Click) {
			MouseButton(true, x + c.Dx, y + c.Dy);
			MouseButton(false, x + c.Dx, y + c.Dy);
		} else
			MouseMove(x + c.Dx, y + c.Dy);
		EXPECT_EQ(!Manager->Mouse.empty(), c.Delivered);
		if (c.Delivered && c.Click) {
			const std::vector<TRecordedMouse> expected = {
				{GM_MouseDown, x - GameOffsetX, y - GameOffsetY}, {GM_MouseUp, x - GameOffsetX, y - GameOffsetY}};
			EXPECT_EQ(Manager->Mouse, expected) << "press and release both reach the manager";
		}
		Frames(1);
		EXPECT_EQ(Form->IsRecentInput(), c.AwakeAfter);
		EXPECT_EQ(Form->GetMouseX(), c.AwakeAfter ? x + c.Dx : x) << "the cursor is drawn where the pointer woke it";
	}
}

TEST_F(FormInput, HeldPadDirectionGivesOneArrowPerReplayNotPerFrame)
{
	EnsureRunning();
	platform::TVirtualPad pad;
	ASSERT_TRUE(pad.Attached()) << SDL_GetError();
	Frames(1);
	ASSERT_TRUE(Form->IsControllerPresent());
	Manager->Clear();
	pad.SetButtons(platform::PadRight, true);
	// At 60 frames per second the stack is replayed every 10th frame.
	Frames(60);
	EXPECT_EQ(Manager->CountKey(VkRight), 6);
	EXPECT_EQ(Manager->Keys.size(), 6u) << "nothing but the right arrow";
	pad.Reset();
	Frames(2);
}

// A quick tap on the pad just after a replay is still sent at the next replay: the stack's 0.1 s
// limit drops only keys that are held, not a new press that has not been replayed yet.
TEST_F(FormInput, QuickPadTapBetweenTwoReplaysIsSentOnce)
{
	EnsureRunning();
	platform::TVirtualPad pad;
	ASSERT_TRUE(pad.Attached()) << SDL_GetError();
	Frames(1);
	ASSERT_TRUE(Form->IsControllerPresent());
	// Held until the first replay sends it: the next replay is a whole period away.
	pad.SetButtons(platform::PadRight, true);
	Manager->Clear();
	for (int frame = 0; frame < 30 && Manager->CountKey(VkRight) == 0; ++frame)
		Frames(1);
	ASSERT_EQ(Manager->CountKey(VkRight), 1);
	pad.Reset();
	Frames(1);
	Manager->Clear();
	for (const int tapFrames : {1, 2}) {
		SCOPED_TRACE(tapFrames);
		pad.SetButtons(platform::PadDown, true);
		Frames(tapFrames);
		pad.Reset();
		Frames(30);
		EXPECT_EQ(Manager->CountKey(VkDown), 1) << "a tap is one arrow, neither lost nor repeated";
		Manager->Clear();
	}
}

TEST_F(FormInput, ControllerButtonsAndSticks)
{
	EnsureRunning();
	platform::TVirtualPad pad;
	ASSERT_TRUE(pad.Attached()) << SDL_GetError();
	const int x = GameOffsetX + 400;
	const int y = GameOffsetY + 300;

	// A held and the stick pushed right: one Enter for the press, one arrow and one cell of cursor
	// for the push, however long both are held.
	PlaceCursor(x, y);
	pad.SetButtons(platform::PadA, true);
	Frames(3);
	pad.SetLeftStick(20000, 0);
	Frames(10);
	EXPECT_EQ(Manager->CountKey(VkReturn), 1);
	EXPECT_EQ(Manager->CountKey(VkRight), 1);
	EXPECT_EQ(Form->GetMouseX(), x + CellSize);
	EXPECT_TRUE(Manager->Mouse.empty()) << "the cell jump moves the cursor silently";
	// Released and pushed again: the next step.
	pad.SetLeftStick(0, 0);
	Frames(2);
	pad.SetLeftStick(20000, 0);
	Frames(5);
	EXPECT_EQ(Manager->CountKey(VkRight), 2);
	EXPECT_EQ(Manager->CountKey(VkReturn), 1);
	pad.Reset();
	Frames(2);

	// Without an action button the stick moves the cursor 5 pixels a frame (up is up) and the
	// manager sees the moves; a stick inside its dead zone does nothing.
	PlaceCursor(x, y);
	pad.SetLeftStick(0, 20000);
	Frames(4);
	EXPECT_EQ(Form->GetMouseY(), y - 20);
	EXPECT_EQ(Manager->Mouse.back(), (TRecordedMouse{GM_MouseMove, x - GameOffsetX, y - 20 - GameOffsetY}));
	pad.SetLeftStick(LeftStickDeadZone, -LeftStickDeadZone);
	Frames(4);
	EXPECT_EQ(Form->GetMouseY(), y - 20);
	pad.Reset();
	Frames(1);

	// Start and B: the pause and back requests; Start answers the press, not the hold.
	Manager->Clear();
	pad.SetButtons(platform::PadStart, true);
	Frames(5);
	pad.Reset();
	pad.SetButtons(platform::PadB, true);
	Frames(1);
	pad.Reset();
	Frames(1);
	EXPECT_EQ(Manager->PauseCount, 1);
	EXPECT_EQ(Manager->BackCount, 1);
}

TEST_F(FormInput, OnlyTheFirstConnectedPadIsRead)
{
	EnsureRunning();
	Frames(1);
	const int released = Manager->ReleaseButtonsCount;
	auto first = std::make_unique<platform::TVirtualPad>();
	platform::TVirtualPad second;
	ASSERT_TRUE(first->Attached() && second.Attached()) << SDL_GetError();
	Frames(1);
	EXPECT_EQ(Manager->ReleaseButtonsCount, released + 1) << "a pad plugged in drops the button highlights";
	Manager->Clear();
	second.SetButtons(platform::PadB, true);
	Frames(2);
	second.Reset();
	Frames(1);
	EXPECT_EQ(Manager->BackCount, 0) << "pad 2 is not read while pad 1 is connected";
	first->SetButtons(platform::PadB, true);
	Frames(1);
	first->Reset();
	Frames(1);
	EXPECT_EQ(Manager->BackCount, 1);
	// Pad 1 unplugged: the other pad is the first connected one now.
	first.reset();
	Frames(1);
	EXPECT_TRUE(Form->IsControllerPresent());
	second.SetButtons(platform::PadB, true);
	Frames(1);
	second.Reset();
	Frames(1);
	EXPECT_EQ(Manager->BackCount, 2);
}

TEST_F(FormInput, StickCannotPushTheCursorOutOfTheWindow)
{
	EnsureRunning();
	platform::TVirtualPad pad;
	ASSERT_TRUE(pad.Attached()) << SDL_GetError();
	int width = 0;
	int height = 0;
	Form->Window().GetClientSize(width, height);
	const struct {
		int X, Y;
		int16_t StickX, StickY;
	} edges[] = {{3, 300, -30000, 0}, {width - 2, 300, 30000, 0}, {500, 4, 0, 30000}, {500, height - 1, 0, -30000}};
	for (const auto &edge : edges) {
		SCOPED_TRACE(std::to_string(edge.X) + "," + std::to_string(edge.Y));
		PlaceCursor(edge.X, edge.Y);
		pad.SetLeftStick(edge.StickX, edge.StickY);
		Frames(10);
		EXPECT_EQ(Form->GetMouseX(), edge.X);
		EXPECT_EQ(Form->GetMouseY(), edge.Y);
		pad.Reset();
		Frames(1);
	}
}

TEST_F(FormInput, VibrationReachesThePadAndStopsByItself)
{
	EnsureRunning();
	platform::TVirtualPad pad;
	ASSERT_TRUE(pad.Attached()) << SDL_GetError();
	Frames(1);
	Vibrate(0xFFFF, 0.05);
	EXPECT_EQ(pad.LowRumble(), 0xFFFF);
	EXPECT_EQ(pad.HighRumble(), 0xFFFF);
	Frames(4);
	EXPECT_EQ(pad.LowRumble(), 0);
	EXPECT_EQ(pad.HighRumble(), 0);
}

TEST_F(FormInput, DeveloperKeysOnlyForMintaro)
{
	EnsureRunning();
	const struct {
		std::u16string Name;
		bool Acts;
	} players[] = {{u"mintaro", true}, {u"Mintaro", false}, {u"mintaro ", false}, {u"guest", false}};
	for (const auto &player : players) {
		SCOPED_TRACE(std::string(player.Name.begin(), player.Name.end()));
		PlayerName = player.Name;
		DevForceBonus1 = false;
		Manager->WinCount = 0;
		const bool overlay = Form->IsDebugOverlay();
		Key(SDLK_3, KMOD_LCTRL);
		Key(SDLK_F5, KMOD_NONE);
		Key(SDLK_F8, KMOD_NONE);
		EXPECT_EQ(DevForceBonus1, player.Acts);
		EXPECT_EQ(Manager->WinCount, player.Acts ? 1 : 0);
		EXPECT_EQ(Form->IsDebugOverlay(), player.Acts ? !overlay : overlay);
		EXPECT_EQ(Manager->CountKey(VkF5), 1) << "the manager gets the key either way";
		Manager->Clear();
		// The overlay is drawn with the developer font.
		Frames(2);
		if (Form->IsDebugOverlay())
			Key(SDLK_F8, KMOD_NONE);
	}
	// A digit without Ctrl is no developer key.
	PlayerName = u"mintaro";
	DevForceBonus1 = false;
	Key(SDLK_3, KMOD_NONE);
	EXPECT_FALSE(DevForceBonus1);
	DevForceBonus1 = false;
	PlayerName = u"guest";
	Frames(2);
}

TEST_F(FormInput, AltEnterWhileRunningSwitchesAndIsTheNewChoice)
{
	EnsureRunning();
	const bool before = RenderDevice->IsFullScreen;
	Key(SDLK_RETURN, KMOD_RALT);
	Frames(1);
	EXPECT_NE(RenderDevice->IsFullScreen, before);
	EXPECT_EQ(FullScreenSetting, RenderDevice->IsFullScreen);
	EXPECT_EQ(Manager->CountKey(VkReturn), 0) << "Alt+Enter goes no further";
	Key(SDLK_RETURN, KMOD_RALT);
	Frames(1);
	EXPECT_EQ(RenderDevice->IsFullScreen, before);
	EXPECT_EQ(FullScreenSetting, before);

	// A switch asked of the device (the options screen) is the player's choice as well.
	RenderDevice->RequestFullScreen(!before);
	Frames(1);
	EXPECT_EQ(FullScreenSetting, !before);
	RenderDevice->RequestFullScreen(before);
	Frames(1);
	EXPECT_EQ(FullScreenSetting, before);
}

TEST_F(FormInput, OneCloseClickIsOneRequest)
{
	EnsureRunning();
	Manager->Clear();
	// The close button, and the quit event an SDL may add to it.
	SDL_Event close{};
	close.type = SDL_WINDOWEVENT;
	close.window.windowID = WindowId();
	close.window.event = SDL_WINDOWEVENT_CLOSE;
	SDL_Event quit{};
	quit.type = SDL_QUIT;
	Push(close);
	Push(quit);
	Form->Window().ProcessPendingEvents();
	EXPECT_EQ(Manager->ConfirmExitCount, 1) << "the manager asks once";
	EXPECT_FALSE(Form->Window().Closed());
	Frames(1);
	EXPECT_EQ(Form->GetStage(), stRunning);
}

TEST_F(FormInput, SwitchingAwayMutesAndComingBackRestoresTheVolumes)
{
	EnsureRunning();
	Manager->MusicVolume = 30;
	Manager->SoundVolume = 70;
	Form->OnDeactivate();
	EXPECT_FALSE(Form->IsAppActive());
	EXPECT_EQ(Manager->MusicVolume, 0);
	EXPECT_EQ(Manager->SoundVolume, 0);
	Form->OnActivate();
	EXPECT_TRUE(Form->IsAppActive());
	EXPECT_EQ(Manager->MusicVolume, 30);
	EXPECT_EQ(Manager->SoundVolume, 70);
	EXPECT_TRUE(RenderDevice->IsFullScreen) << "coming back returns to full screen";
	Frames(2);
}

TEST_F(FormInput, KeyStackKeepsOneEntryPerKeyAndRefusesTheFiveHundredAndFirst)
{
	EnsureRunning();
	Form->EmptyKeyStack();
	for (int key = 0; key < 500; ++key) {
		Form->AddButtonToStack(key, 0, false);
		Form->AddButtonToStack(key, 0, true);
	}
	EXPECT_EQ(Form->GetKeyStack().size(), 500u) << "an entry with the same key and shift is not added again";
	Form->AddButtonToStack(7, 0, false);
	try {
		Form->AddButtonToStack(500, 0, false);
		ADD_FAILURE() << "the 501st entry was accepted";
	} catch (const EGameError &error) {
		EXPECT_STREQ(error.what(), "TVanteroForm.AddButtonToStack");
	}
	ErrorRaised = false;
	Form->EmptyKeyStack();
}

// Runs last: it closes the form.
TEST_F(FormInput, ClosingAfterSwitchingAwayKeepsTheFullScreenChoice)
{
	EnsureRunning();
	ASSERT_TRUE(FullScreenSetting);
	// Switching to another window takes a full-screen game out of full screen.
	Form->OnDeactivate();
	ASSERT_FALSE(RenderDevice->IsFullScreen);
	Manager->Quit = true;
	Frames(1);
	ASSERT_TRUE(Form->Window().Closed()) << "the manager's quit closes the window";
	TGRegistry registry;
	EXPECT_EQ(registry.ReadInteger("FullScreen", -1), 1) << "the player's choice, not the momentary window";
	EXPECT_EQ(registry.ReadInteger("ScreenResolution", -1), ScreenResolutionSetting);
}
