#include "screens/UGMainMenuScreen.h"

#include "audio/IGSoundEngine.h"
#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "game/UPlayer.h"
#include "play/UBoardInput.h"
#include "render/UFontText.h"
#include "scene/UGButton.h"
#include "scene/UGDialog.h"
#include "scene/UGOptions.h"
#include "screens/UGNewPlayer.h"
#include "screens/UGPlayAs.h"
#include "screens/UGreetings.h"
#include "screens/UScreenDrawing.h"
#include "shell/UControllers.h"
#include "text/UTextConvert.h"
#include "text/UUnicode.h"

#include <algorithm>

namespace vantero {

namespace {

// The menu buttons in the order of their descriptions (the free-play button has two: 2 and 3).
const std::array<const char *, 8> DescriptionButtonNames = {
	"bt_start", "bt_play_any", "", "bt_player", "bt_options", "bt_help", "bt_scores", "bt_exit"};

// Number of little workers in the menu's picture.
constexpr int MenuWorkerCount = 18;
// Where the description plate goes in the 800 x 600 layout.
constexpr double SubtextX = 582;
constexpr double SubtextY = 465;

// Whether the player has finished the first monument (free play is open).
bool FreePlayOpen(const TPlayer &Player)
{
	return !(Player.Level <= 1 && Player.Pass <= 0);
}

} // namespace

// --- TGWellcome ---

std::u16string TGWellcome::GreetingOf(const std::u16string &Name)
{
	// The language's word for a builder without a name, and its mark after the name (French sets a
	// blank before "!"); English's when the language does not give them.
	const std::u16string guest = Utf8ToUtf16(ConfigValue("GuestName").value_or("guest"));
	const std::u16string mark = Utf8ToUtf16(ConfigValue("GreetingMark").value_or("!"));
	return (Name.empty() ? guest : WideLowerCase(Name)) + mark;
}

void TGWellcome::AfterRender()
{
	TGWidget::AfterRender();
	// The name goes on the greeting's second line, flush with its first: set in by a few pixels it
	// read as a line that begins with a blank.
	const TTextElementLayout layout = ReadTextElementLayout(Config->WelcomeMenuText());
	GetSharedFont("font04").DrawText(GreetingOf(ProfileOf(Manager.CurrentPlayer()).Name), layout.X, layout.Y + 15);
}

// --- TGMainMenuScreen: creation ---

TGMainMenuScreen::TGMainMenuScreen(IManager &Manager) : Manager(Manager)
{
	SetSprite("ui/MainMenu/MainMenu");

	TGDummyWidget &light = AddChild<TGDummyWidget>();
	TKey &lightKey = light.AddKey(false, 0);
	lightKey.SetSprite("ui/mainmenu/lighbig");
	lightKey.X = ConfigInteger("MenuLightBigX");
	lightKey.Y = ConfigInteger("MenuLightBigY");
	lightKey.FrameRate = 15;
	lightKey.Scale = 1;
	lightKey.DrawMode = 2;
	lightKey.AnimateWhenIdle = true;

	const auto addButton = [this](const std::string &buttonName, const std::string &keyPrefix) -> TGButton & {
		TGButton &button = AddChild<TGButton>();
		button.Name = buttonName;
		TKey &key = button.AddKey(false, 0);
		key.X = ConfigInteger(keyPrefix + "X");
		key.Y = ConfigInteger(keyPrefix + "Y");
		button.HoverSound = "fx/menu item";
		button.OnFocus = [this](TGWidget &sender) { OnButtonEnter(sender); };
		button.OnLeave = [this](TGWidget &sender) { OnButtonLeave(sender); };
		return button;
	};
	const auto addMenuButton = [this, &addButton](const std::string &buttonName, const std::string &keyPrefix,
								   const std::string &picture, void (TGMainMenuScreen::*handler)()) {
		TGButton &button = addButton(buttonName, keyPrefix);
		button.LastKey().SetSprite(picture);
		button.Refresh();
		button.OnClick = [this, handler](TGWidget &) { (this->*handler)(); };
	};

	TGButton &start = addButton("bt_start", "MenuStart");
	start.LastKey().FrameRate = 5;
	start.LastKey().AnimateWhenIdle = true;
	start.SpriteHover = "ui/MainMenu/btn01on";
	start.SpritePressed = "ui/MainMenu/btn01press";
	start.SetSpriteNormal("ui/MainMenu/btn01def");
	start.PressSound = "fx/gong";
	start.OnClick = [this](TGWidget &) { OnStartClick(); };
	addMenuButton("bt_play_any", "MenuFreePlay", "ui/MainMenu/btn02", &TGMainMenuScreen::OnFreePlayClick);
	addMenuButton("bt_player", "MenuPlayer", "ui/MainMenu/btn03", &TGMainMenuScreen::OnPlayerClick);
	addMenuButton("bt_options", "MenuOptions", "ui/MainMenu/btn04", &TGMainMenuScreen::OnOptionsClick);
	addMenuButton("bt_help", "MenuHelp", "ui/MainMenu/btn05", &TGMainMenuScreen::OnHelpClick);
	addMenuButton("bt_scores", "MenuScores", "ui/MainMenu/btn06", &TGMainMenuScreen::OnScoresClick);
	addMenuButton("bt_exit", "MenuExit", "ui/MainMenu/btn07", &TGMainMenuScreen::OnExitClick);

	AddChild<TGWellcome>(Manager);

	for (int i = 1; i <= MenuWorkerCount; ++i) {
		TGDummyWidget &worker = AddChild<TGDummyWidget>();
		TKey &key = worker.AddKey(false, 0);
		key.FrameRate = 10;
		key.AnimateWhenIdle = true;
		key.SetSprite("characters/small" + TwoDigits(RandomInt(6) + 1));
		key.Mirror = RandomBoolean();
		key.X = ConfigInteger("MenuWorker" + std::to_string(i) + "X");
		key.Y = ConfigInteger("MenuWorker" + std::to_string(i) + "Y");
	}

	Options = &AddChild<TGOptions>(Manager, false);
	Options->OnOk = [this](TGWidget &) { OnOptionsClose(); };
	Options->OnCancel = [this](TGWidget &) { OnOptionsClose(); };
	Options->SetVisible(false);

	PlayAs = &AddChild<TGPlayAs>(Manager);
	PlayAs->OnNewRequest = [this](TGWidget &) { CreatePlayer(); };
	PlayAs->OnRenameRequest = [this](TGWidget &) { RenamePlayer(); };
	PlayAs->OnOk = [this](TGWidget &) { OnPlayAsClose(); };
	PlayAs->OnCancel = [this](TGWidget &) { OnPlayAsClose(); };
	PlayAs->SetVisible(false);

	NewPlayer = &AddChild<TGNewPlayer>(Manager);
	NewPlayer->SetOnOk([this](TGWidget &) { OnNewPlayerOk(); });
	NewPlayer->SetOnCancel([this](TGWidget &) { OnNewPlayerCancel(); });
	NewPlayer->SetVisible(false);

	if (Manager.CurrentPlayerIndex() == 0) {
		FirstPlayerPending = true;
		CreatePlayer();
	}

	Greetings = &AddChild<TGreetings>(Manager);
	Greetings->SetVisible(false);
	Greetings->SetOnOk([this](TGWidget &) { OnGreetingsOk(); });
}

TGMainMenuScreen::~TGMainMenuScreen() = default;

// --- Showing and drawing ---

void TGMainMenuScreen::Show()
{
	if (SoundEngine) {
		if (!SoundEngine->IsSoundPlaying("tracks/menu"))
			SoundEngine->PlaySound("tracks/menu", -1);
	}
	UpdateFreePlayButton();
	ForgetHover();
	if (SoundEngine && SoundEngine->IsSoundPlaying("fx/dragging the block"))
		SoundEngine->StopSound("fx/dragging the block", 0);
	// The name entry asked for while the menu was being built is still waiting for its name.
	if (ControllerEntryOpen)
		Manager.ShowControllerEnterName();
}

void TGMainMenuScreen::ForgetHover()
{
	// The pointer left the menu with the screen it opened: nothing is under it until it moves, so
	// only the keyboard's focus keeps a description.
	ShowSubtext = false;
	HoveredButton = 0;
	DescribedButton = nullptr;
	TGButton *focused = nullptr;
	for (int i = 0; i < ChildCount(); ++i) {
		auto *const button = dynamic_cast<TGButton *>(&ChildAt(i));
		if (button == nullptr)
			continue;
		if (button->Hovered) {
			button->Hovered = false;
			if (button->State == BS_Highlighted && !button->Focused)
				button->SetLook(BS_Normal);
		}
		if (button->Focused && button->Visible)
			focused = button;
	}
	if (focused != nullptr)
		OnButtonEnter(*focused);
}

void TGMainMenuScreen::BeforeRender()
{
	TGWidgetScreen::BeforeRender();
	// A dialog that waits for the player (a half-typed name) is not run over by the high scores.
	if (PlayAs->Visible || NewPlayer->Visible || Options->Visible || Greetings->Visible)
		return;
	SubFrameTime(IdleCountdown);
	if (IdleCountdown < 0) {
		IdleCountdown = ConfigReal("ShowHighScoresTime");
		Manager.ShowHighScores(1, 0);
	}
}

TXMLTextType &TGMainMenuScreen::DescriptionOf(int Hovered)
{
	switch (Hovered) {
	case 1: return Config->PlayBtnDescr();
	case 2: return Config->FreePlayDisableBtnDescr();
	case 3: return Config->FreePlayEnableBtnDescr();
	case 4: return Config->PlayerBtnDescr();
	case 5: return Config->OptionsBtnDescr();
	case 6: return Config->HelpBtnDescr();
	case 7: return Config->ScoresBtnDescr();
	case 8: return Config->ExitBtnDescr();
	default: RaiseGameError("TGMainMenuScreen.AfterRender");
	}
}

void TGMainMenuScreen::AfterRender()
{
	TGWidgetScreen::AfterRender();
	CursorSpeed = 5;
	if (ShowSubtext && GameWidth == 800 && GameHeight == 600)
		DrawPicture("ui/MainMenu/subtext", SubtextX, SubtextY);
	TTextBounds bounds;
	DrawTextElement(WelcomeCache, Config->WelcomeMenuText(), bounds, 0, 0);
	if (HoveredButton != 0)
		DrawTextElement(DescriptionCaches.at(static_cast<size_t>(std::clamp(HoveredButton, 1, 8) - 1)),
			DescriptionOf(HoveredButton), bounds, 0, 0);
}

// --- Buttons ---

void TGMainMenuScreen::OnButtonEnter(TGWidget &Button)
{
	// The focus handler also runs when a button loses the focus: then it is a leave, unless the
	// pointer is still over the button.
	if (auto *const button = dynamic_cast<TGButton *>(&Button); button && !button->Focused && !button->Hovered) {
		OnButtonLeave(Button);
		return;
	}
	ShowSubtext = true;
	HoveredButton = 0;
	DescribedButton = &Button;
	for (size_t i = 0; i < DescriptionButtonNames.size(); ++i)
		if (DescriptionButtonNames[i][0] != '\0' && Button.Name == DescriptionButtonNames[i]) {
			HoveredButton = static_cast<int>(i) + 1;
			break;
		}
	if (HoveredButton == 2) {
		auto *const button = dynamic_cast<TGButton *>(&Button);
		if (button && !button->IsDisabled())
			HoveredButton = 3;
	}
}

void TGMainMenuScreen::OnButtonLeave(TGWidget &Button)
{
	// A button left late (it was hovered when a dialog took the pointer) must not take away the
	// description of the button that is under the pointer now.
	if (DescribedButton != nullptr && DescribedButton != &Button)
		return;
	DescribedButton = nullptr;
	ShowSubtext = false;
	HoveredButton = 0;
}

void TGMainMenuScreen::OnStartClick()
{
	if (Manager.CurrentPlayerIndex() != 0) {
		if (ConfigInteger("MaxLevelCount") < ProfileOf(Manager.CurrentPlayer()).Level)
			return;
		Manager.ShowMap(false, -1, false);
		return;
	}
	StartAfterCreate = true;
	CreatePlayer();
}

void TGMainMenuScreen::OnFreePlayClick()
{
	if (!FreePlayOpen(ProfileOf(Manager.CurrentPlayer())))
		return;
	if (Manager.CurrentPlayerIndex() != 0) {
		Manager.ShowMap(true, -1, false);
		return;
	}
	StartAfterCreate = true;
	CreatePlayer();
}

void TGMainMenuScreen::OnPlayerClick()
{
	PlayAs->SetVisible(true);
}

void TGMainMenuScreen::OnOptionsClick()
{
	Options->SetVisible(true);
	Options->Open();
}

void TGMainMenuScreen::OnOptionsClose()
{
	Options->SetVisible(false);
	Options->Finish();
}

void TGMainMenuScreen::OnHelpClick()
{
	Manager.ShowHelp(false);
}

void TGMainMenuScreen::OnScoresClick()
{
	Manager.ShowHighScores(0, 0);
}

void TGMainMenuScreen::OnExitClick()
{
	Manager.ShowConfirmExit();
}

void TGMainMenuScreen::UpdateFreePlayButton()
{
	auto &button = dynamic_cast<TGButton &>(FindChild("bt_play_any"));
	button.SetDisabled(!FreePlayOpen(ProfileOf(Manager.CurrentPlayer())));
}

// --- Player creation ---

void TGMainMenuScreen::OpenNameEntry(const std::u16string &Name)
{
	UseController = ControllerConnected();
	if (UseController) {
		Manager.SetEnterNameHandlers([this] { OnNewPlayerOk(); }, [this] { OnNewPlayerCancel(); });
		Manager.SetEnteredName(Name);
		ControllerEntryOpen = true;
		Manager.ShowControllerEnterName();
		return;
	}
	NewPlayer->Name = Name;
	NewPlayer->CursorTime = 0;
	PlayAs->SetVisible(false);
	NewPlayer->SetVisible(true);
}

void TGMainMenuScreen::CloseControllerEntry()
{
	ControllerEntryOpen = false;
	Manager.ShowMainMenu();
}

void TGMainMenuScreen::CreatePlayer()
{
	Renaming = false;
	OpenNameEntry(u"");
}

void TGMainMenuScreen::RenamePlayer()
{
	if (Manager.CurrentPlayerIndex() < 1)
		return;
	Renaming = true;
	OpenNameEntry(ProfileOf(Manager.CurrentPlayer()).Name);
}

void TGMainMenuScreen::OnNewPlayerOk()
{
	std::u16string name;
	if (UseController)
		Manager.GetEnteredName(name);
	else
		name = NewPlayer->Name;
	if (Renaming) {
		if (!PlayAs->RenamePlayer(name)) {
			NewPlayer->RefuseName();
			return;
		}
		Renaming = false;
		if (UseController)
			CloseControllerEntry();
		NewPlayer->SetVisible(false);
		PlayAs->SetVisible(true);
		return;
	}
	if (!PlayAs->AddPlayer(name)) {
		NewPlayer->RefuseName();
		return;
	}
	if (UseController)
		CloseControllerEntry();
	NewPlayer->SetVisible(false);
	Greetings->SetVisible(true);
	UpdateFreePlayButton();
}

void TGMainMenuScreen::OnNewPlayerCancel()
{
	const bool backToList = Renaming || (!StartAfterCreate && !FirstPlayerPending);
	Renaming = false;
	StartAfterCreate = false;
	FirstPlayerPending = false;
	if (UseController)
		CloseControllerEntry();
	else
		NewPlayer->SetVisible(false);
	// The list is shown again for a named player only: for the guest it would ask for a name at once.
	if (backToList && Manager.CurrentPlayerIndex() > 0)
		PlayAs->SetVisible(true);
}

void TGMainMenuScreen::OnPlayAsClose()
{
	PlayAs->SetVisible(false);
	UpdateFreePlayButton();
}

void TGMainMenuScreen::OnGreetingsOk()
{
	Greetings->SetVisible(false);
	if (FirstPlayerPending)
		FirstPlayerPending = false;
	else if (StartAfterCreate) {
		StartAfterCreate = false;
		Manager.ShowMap(false, -1, false);
	}
}

void TGMainMenuScreen::OnKeyMessage(TGMessage &Message)
{
	TGWidgetScreen::OnKeyMessage(Message);
	const int key = Message.Data.value_or(0);
	if (key == KeyEscape) {
		if (Greetings->Visible) {
			// Closing the welcome without OK goes nowhere: the creation is over.
			Greetings->SetVisible(false);
			StartAfterCreate = false;
			FirstPlayerPending = false;
		} else if (PlayAs->Visible)
			OnPlayAsClose();
		else if (NewPlayer->Visible)
			OnNewPlayerCancel();
		else if (Options->Visible)
			OnOptionsClose();
	} else if (key == KeyEnter && (Message.Shift & AltBit) == 0) {
		if (Greetings->Visible && !NewPlayer->Visible)
			OnGreetingsOk();
	}
}

} // namespace vantero
