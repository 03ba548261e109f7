/*
 * TManager implements IManager: it owns the player data, its store and the screens made by the
 * factory, and it routes input, rendering and game-screen requests to the current widget or the
 * game screen. The constructor sets default volumes, loads the store over them, applies the loaded
 * volumes, builds the screens, hooks the render device and shows the main menu. Changes to
 * players, scores and volumes are persisted through Checkpoint and SaveData, which also runs in
 * the destructor once the screens are gone. Each player's tip queue is hosted on the current
 * widget and is closed when the widget or the player changes.
 */
#include "game/UManager.h"

#include "audio/IGSoundEngine.h"
#include "config/UUtils.h"
#include "game/UHighScores.h"
#include "game/UPlayerData.h"
#include "game/UPlayerStore.h"
#include "game/UProgressLog.h"
#include "play/IGameScreen.h"
#include "render/UD3DDevice.h"
#include "scene/UGWidget.h"
#include "shell/UFormShared.h"

#include <algorithm>
#include <cstdio>

namespace vantero {

// --- Creation and destruction ---

TManager::TManager(std::function<void(bool)> Switch, TScreenFactory ScreenFactory, std::unique_ptr<TPlayerStore> Store)
	: Factory(std::move(ScreenFactory)), InputSwitch(std::move(Switch))
{
	ExitAllowed = true;
	ResolutionDialogOpen = false;
	// TipCounter cycles through 1 to 10 in ShowNextTip.
	TipCounter = 1;
	// The eight fresh players (the guest current) and the default volumes, heard at once.
	PlayerData = std::make_unique<TPlayerData>();
	// If MaxVolume is 100, the defaults are 45 for music and 55 for sound, and they are sent to
	// the sound engine at once.
	SetMusicVolume(RoundHalfEven(MaxVolume() * 0.45));
	SetSoundVolume(RoundHalfEven(MaxVolume() * 0.55));
	// The stored data may replace the volumes, the table, players 1 to 7 and the current index.
	PlayerStore = Store ? std::move(Store) : std::make_unique<TPlayerStore>();
	PlayerStore->Load(*PlayerData);
	if (progresslog::Enabled() && PlayerData->CurrentPlayerIdx > 0)
		progresslog::Loaded(PlayerData->CurrentPlayerIdx, PlayerData->Player(PlayerData->CurrentPlayerIdx));
	// The volumes are applied again so the sound engine uses the loaded values rather than the
	// defaults.
	SetSoundVolume(PlayerData->SoundVolume);
	SetMusicVolume(PlayerData->MusicVolume);

	// The screens are built only after the data has loaded, and each one receives this manager.
	ControllerEnterName = Factory.ControllerEnterName(*this);
	MainMenuScreen = Factory.MainMenu(*this);
	MapScreen = Factory.Map(*this);
	HelpScreen = Factory.Help(*this);
	CreditsScreen = Factory.Credits(*this);
	HighScoresScreen = Factory.HighScores(*this);
	CongratulationsScreen = Factory.Congratulations(*this);

	// The render device asks for the full-screen confirmation through the manager.
	if (RenderDevice) {
		// Both callbacks capture this, so the destructor clears them before the manager goes away.
		RenderDevice->ShowResolutionConfirm = [this] { ShowResolutionConfirm(); };
		RenderDevice->ResolutionDialogShowing = [this] { return ResolutionDialogOpen; };
	}

	ResetIdleCountdown();
	ShowMainMenu();
	// BackTimer is zeroed after ShowMainMenu, so counting starts from the menu being shown.
	BackTimer = 0;
}

TManager::~TManager()
{
	if (RenderDevice) {
		RenderDevice->ShowResolutionConfirm = nullptr;
		RenderDevice->ResolutionDialogShowing = nullptr;
	}
	// The tips waiting in the queues are owned by the screens freed below; so may be the handlers
	// a game screen installed in them.
	for (int i = 0; i < PlayerSlotCount; ++i) {
		TTipQueue &tips = PlayerData->Player(i).GetTips();
		try {
			// Errors from closing tips are swallowed so the destructor can go on to release
			// everything else.
			tips.CloseAll();
		} catch (...) {
		}
		tips.FHost = nullptr;
		tips.FOnShowTip = nullptr;
		tips.FOnHideTip = nullptr;
	}
	// The raw widget pointers are cleared before the screens that own those widgets are released.
	CurrentWidget = nullptr;
	ExitDialog = nullptr;
	ResolutionDialog = nullptr;
	MapScreen = {};
	MainMenuScreen = {};
	GameScreen = {};
	HelpScreen = {};
	CreditsScreen = {};
	ControllerEnterName = {};
	HighScoresScreen = {};
	CongratulationsScreen = {};
	// Saving happens after the screens are gone but before PlayerData is reset, because SaveData
	// reads PlayerData.
	SaveData();
	PlayerData.reset();
}

void TManager::SaveData() noexcept
{
	try {
		PlayerData->FullScreen = FullScreenSetting;
		// Comparing the write count before and after tells whether Save really wrote anything. The
		// progress log records a store only in that case, and never for slot 0.
		const long long writes = PlayerStore->WriteCount();
		const bool saved = PlayerStore->Save(*PlayerData);
		const int slot = PlayerData->CurrentPlayerIdx;
		if (saved && PlayerStore->WriteCount() != writes && slot > 0 && progresslog::Enabled())
			progresslog::Stored(slot, PlayerData->Player(slot));
	} catch (const std::exception &error) {
		// SaveData is noexcept, so a failed save is only reported on stderr.
		std::fprintf(stderr, "The players and high scores could not be saved: %s\n", error.what());
	} catch (...) {
		std::fprintf(stderr, "The players and high scores could not be saved.\n");
	}
}

void TManager::Checkpoint()
{
	SaveData();
}

// --- Current widget and input ---

void TManager::SetCurrentWidget(TGWidget *W)
{
	CloseStrandedDialogs(W);
	// Both the leaving screen and the arriving screen move their focus to their first control.
	if (auto *old = dynamic_cast<TGWidgetScreen *>(CurrentWidget))
		old->FocusFirst();
	CurrentWidget = W;
	if (auto *screen = dynamic_cast<TGWidgetScreen *>(W))
		screen->FocusFirst();
	// An index of -1 means there is no current player, and then there are no tips to move.
	if (PlayerData->CurrentPlayerIdx >= 0) {
		TTipQueue &tips = CurrentPlayer().GetTips();
		tips.CloseAll();
		tips.FHost = W;
	}
	if (RenderDevice)
		RenderDevice->RequestEvict();
	// The black-and-white cursor is kept only while the game screen is current.
	if (W == nullptr || W != GameScreen.Widget.get())
		BlackWhiteCursorWanted = false;
}

void TManager::RenderCurrent()
{
	// BackTimer grows with every rendered frame, even when there is no current widget.
	AddFrameTime(BackTimer);
	if (CurrentWidget)
		CurrentWidget->RenderTree();
}

void TManager::SendMessage(TGMessage Message)
{
	if (CurrentWidget)
		CurrentWidget->Broadcast(Message);
}

void TManager::KeyDown(int Key, uint8_t Shift)
{
	SendMessage(TGMessage::Key(Key, Shift));
}

void TManager::MouseMove(int X, int Y)
{
	SendMessage(TGMessage::Mouse(GM_MouseMove, X, Y));
}

void TManager::MouseDown(int X, int Y)
{
	SendMessage(TGMessage::Mouse(GM_MouseDown, X, Y));
}

void TManager::DoubleClick(int X, int Y)
{
	SendMessage(TGMessage::Mouse(GM_DoubleClick, X, Y));
}

void TManager::MouseUp(int X, int Y)
{
	SendMessage(TGMessage::Mouse(GM_MouseUp, X, Y));
	// Mouse capture is released after every button release.
	SetCapture(nullptr);
}

void TManager::SwitchInput(bool On)
{
	if (InputSwitch)
		InputSwitch(On);
}

void TManager::ReleaseButtons()
{
	if (CurrentWidget)
		CurrentWidget->ReleaseButtons();
}

// --- Players, scores and volumes ---

void TManager::GetHighScore(int Index, THighScoreRec &Entry)
{
	// at() throws std::out_of_range when Index lies outside the seven entries.
	Entry = PlayerData->HighScores.at(static_cast<size_t>(Index));
}

int TManager::HighScoreCount()
{
	return HighScoreTableSize;
}

void TManager::AddHighScore(const std::u16string &Name, int Score, int Pass, int Rank)
{
	vantero::AddHighScore(PlayerData->HighScores, Name, Score, Pass, Rank);
	// The table is persisted right after each entry.
	Checkpoint();
}

TPlayer &TManager::GetPlayer(int Index)
{
	return PlayerData->Player(Index);
}

int TManager::CurrentPlayerIndex()
{
	return PlayerData->CurrentPlayerIdx;
}

TPlayer &TManager::CurrentPlayer()
{
	if (PlayerData->CurrentPlayerIdx == -1)
		RaiseGameError("Current player not defined");
	return PlayerData->Player(PlayerData->CurrentPlayerIdx);
}

void TManager::SetPlayerIdx(int Index)
{
	const int old = PlayerData->CurrentPlayerIdx;
	PlayerData->SetPlayerIdx(Index);
	// The new player's tips show on what is on screen; the old player's waiting tips go.
	if (Index != old) {
		if (old >= 0)
			PlayerData->Player(old).GetTips().CloseAll();
		if (Index >= 0)
			PlayerData->Player(Index).GetTips().FHost = CurrentWidget;
	}
	Checkpoint();
}

int TManager::GetSoundVolume()
{
	return PlayerData->SoundVolume;
}

void TManager::SetSoundVolume(int V)
{
	PlayerData->SoundVolume = V;
	// The stored value is kept unclamped, while the engine gets the clamped one: with a maximum of
	// 100, 150 is heard as 100 and -5 as 0.
	if (SoundEngine)
		SoundEngine->SetSoundVolume(std::clamp(V, 0, MaxVolume()));
}

int TManager::GetMusicVolume()
{
	return PlayerData->MusicVolume;
}

void TManager::SetMusicVolume(int V)
{
	PlayerData->MusicVolume = V;
	if (SoundEngine)
		SoundEngine->SetMusicVolume(std::clamp(V, 0, MaxVolume()));
}

void TManager::ShowNextTip()
{
	// The tip is placed at half the game area's width and 65% of its height, which is (400, 390)
	// for an 800x600 area.
	CurrentPlayer().GetTips().ShowTip(TipCounter, 0, 0.5 * GameWidth, 0.65 * GameHeight, 0, 0, 0);
	// After tip 10 the cycle goes back to 1.
	TipCounter = TipCounter >= 10 ? 1 : TipCounter + 1;
}

// --- The game screen ---

IGameScreen *TManager::GetGameScreen()
{
	// When there are no game-screen Ops, the result is null.
	return GameScreen.Ops ? GameScreen.Ops->GameScreen() : nullptr;
}

void TManager::WinSubLevel()
{
	IGameScreen *const game = GetGameScreen();
	// A win is passed on only while the game screen is the current widget, but an evict is
	// requested either way.
	if (game && CurrentWidget == GameScreen.Widget.get())
		game->WinSubLevel();
	if (RenderDevice)
		RenderDevice->RequestEvict();
}

void TManager::LoseSubLevel()
{
	if (IGameScreen *const game = GetGameScreen())
		game->LoseSubLevel();
}

void TManager::PauseGame(bool FromMenu)
{
	IGameScreen *const game = GetGameScreen();
	if (game && CurrentWidget == GameScreen.Widget.get())
		game->TogglePause(FromMenu);
	if (RenderDevice)
		RenderDevice->RequestEvict();
}

void TManager::ControllerPause()
{
	IGameScreen *const game = GetGameScreen();
	if (game && CurrentWidget == GameScreen.Widget.get())
		game->ControllerPause();
}

void TManager::ChangeLives(bool Up)
{
	// Unlike the pause and win requests, a life change does not require the game screen to be
	// current.
	if (GameScreen.Ops)
		GameScreen.Ops->AddOrRemoveLife(Up);
}

void TManager::GameScreenShutter()
{
	if (IGameScreen *const game = GetGameScreen())
		game->LowerParchAndPause();
}

bool TManager::IsGamePaused()
{
	IGameScreen *const game = GetGameScreen();
	return game && game->IsGamePaused();
}

bool TManager::MapScreenBusy()
{
	return MapScreen.Ops && MapScreen.Ops->IsLeaving();
}

// --- The controller name entry ---

void TManager::ShowControllerEnterName()
{
	// The entry widget is made current first, so it takes the focus and the tips before it is
	// shown.
	SetCurrentWidget(ControllerEnterName.Widget.get());
	ControllerEnterName.Ops->Show();
}

void TManager::SetEnterNameHandlers(std::function<void()> OnDone, std::function<void()> OnCancel)
{
	ControllerEnterName.Ops->SetHandlers(std::move(OnDone), std::move(OnCancel));
}

void TManager::GetEnteredName(std::u16string &Name)
{
	Name = ControllerEnterName.Ops->GetText();
}

void TManager::SetEnteredName(const std::u16string &Name)
{
	ControllerEnterName.Ops->SetText(Name);
}

} // namespace vantero
