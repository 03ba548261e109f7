#include "tools/botkit/UStandInScreen.h"

#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "game/UHighScores.h"
#include "game/UPlayer.h"
#include "render/UD3DDevice.h"
#include "render/UFontText.h"
#include "render/USpritePool.h"
#include "scene/UGOptions.h"
#include "text/UTextConvert.h"

namespace vantero {

namespace {

// Where the stand-ins draw: the title, then one line every LineStep pixels.
constexpr int TextLeft = 40;
constexpr int TitleTop = 30;
constexpr int LinesTop = 70;
constexpr int LineStep = 20;

// The debug font shows capitals only.
std::u16string DebugFontText(const std::string &text)
{
	// Only ASCII a to z are raised; other characters pass unchanged.
	std::u16string wide = Utf8ToUtf16(text);
	for (char16_t &c : wide)
		if (c >= u'a' && c <= u'z')
			c = static_cast<char16_t>(c - u'a' + u'A');
	return wide;
}

// The profile behind a player of the manager (the manager's players are TPlayer).
TPlayer &ProfileOf(IPlayer &Player)
{
	// A reference dynamic_cast throws std::bad_cast when the player is not a TPlayer.
	return dynamic_cast<TPlayer &>(Player);
}

// Draws a line in the debug font when its glyph picture is loaded.
void DrawDebugLine(const std::string &text, int x, int y)
{
	if (SpritePool == nullptr || SpritePool->FindSequence("fonts/debugfont") == nullptr)
		return;
	DrawFontText("DebugFont", DebugFontText(text), x, y);
}

} // namespace

// --- TGStandInScreen ---

TGStandInScreen::TGStandInScreen(IManager &Manager, std::string Title, std::string TypeName)
	: Manager(Manager), Title(std::move(Title)), TypeName(std::move(TypeName))
{
	Lines = {"escape: back"};
}

void TGStandInScreen::BeforeRender()
{
	// The base renders first, then the black fill covers the game area at its offsets.
	TGWidgetScreen::BeforeRender();
	// The screen has no picture: clear the game area under the text.
	if (RenderDevice) {
		const uint32_t black = 0xFF000000u;
		RenderDevice->FillRect(TRect{GameOffsetX, GameOffsetY, GameOffsetX + GameWidth, GameOffsetY + GameHeight},
			{black, black, black, black});
	}
}

void TGStandInScreen::AfterRender()
{
	TGWidgetScreen::AfterRender();
	// Drawn after the base, so the text lies over everything else.
	DrawDebugLine(Title + " (STAND-IN)", TextLeft, TitleTop);
	for (size_t i = 0; i < Lines.size(); ++i)
		DrawDebugLine(Lines[i], TextLeft, LinesTop + LineStep * static_cast<int>(i));
}

void TGStandInScreen::OnKeyMessage(TGMessage &Message)
{
	// Escape is consumed and handled here; every other key goes to the screen's KeyPressed.
	if (Message.Data == KeyEscapeCode) {
		Consume(Message);
		Leave();
		return;
	}
	KeyPressed(Message);
}

void TGStandInScreen::Leave()
{
	Manager.ShowMainMenu();
}

// --- TGStandInMainMenu ---

TGStandInMainMenu::TGStandInMainMenu(IManager &Manager) : TGStandInScreen(Manager, "MAIN MENU", "TGStandInMainMenu")
{
	IManager &m = Manager;
	// The order sets the keys: entries 1 to 9 take digits 1 to 9, and "options", the tenth, takes
	// 0.
	Entries = {
		{"map, campaign", [&m] { m.ShowMap(false, -1, false); }},
		{"map, free play", [&m] { m.ShowMap(true, -1, false); }},
		{"play the campaign", [&m] { m.ContinueCampaign(); }},
		{"help", [&m] { m.ShowHelp(false); }},
		{"high scores", [&m] { m.ShowHighScores(0, 0); }},
		{"credits", [&m] { m.ShowCredits(0); }},
		{"congratulations", [&m] { m.ShowCongratulations(); }},
		{"name entry", [&m] { m.ShowControllerEnterName(); }},
		{"exit", [&m] { m.ShowConfirmExit(); }},
		{"options", [this] {
			 // Options is assigned below in the constructor, before any entry can be chosen.
			 Options->SetVisible(true);
			 Options->Open();
		 }},
	};
	// The options dialog as the real menu has it: both of its close handlers hide it.
	Options = &AddChild(std::make_unique<TGOptions>(Manager, false));
	// Both close handlers hide the dialog and then call Finish.
	Options->OnOk = Options->OnCancel = [this](TGWidget &) {
		Options->SetVisible(false);
		Options->Finish();
	};
	Options->SetVisible(false);
	UpdateLines();
}


void TGStandInMainMenu::BeforeRender()
{
	TGStandInScreen::BeforeRender();
	// When the countdown drops below zero, it restarts from ShowHighScoresTime and the high scores
	// open with a first argument of 1.
	SubFrameTime(IdleCountdown);
	if (IdleCountdown < 0) {
		IdleCountdown = ConfigReal("ShowHighScoresTime");
		Manager.ShowHighScores(1, 0);
	}
}

void TGStandInMainMenu::Choose(int Index)
{
	if (Index < 0 || Index >= EntryCount())
		return;
	Selected = Index;
	UpdateLines();
	// A copy: the call may lead anywhere.
	const std::function<void()> open = Entries[static_cast<size_t>(Index)].Open;
	open();
}

void TGStandInMainMenu::Leave()
{
	Manager.ShowConfirmExit();
}

void TGStandInMainMenu::KeyPressed(TGMessage &Message)
{
	const int key = Message.Data.value_or(0);
	Consume(Message);
	// The entries' keys are 1 to 9, then 0; "O" opens the options too.
	if (key >= '1' && key <= '9')
		Choose(key - '1');
	else if (key == '0' || key == 'O')
		Choose(EntryCount() - 1);
	else if (key == 'T')
		Manager.ShowNextTip();
	else if (key == KeyEnter && (Message.Shift & AltBit) == 0)
		Choose(Selected);
	else if (key == KeyUp || key == KeyDown) {
		// Up adds count − 1 modulo count, so it wraps: with 10 entries, Up from 0 selects 9.
		Selected = (Selected + (key == KeyDown ? 1 : EntryCount() - 1)) % EntryCount();
		UpdateLines();
	}
}

void TGStandInMainMenu::OnMouseDownMessage(TGMessage &Message)
{
	if (Message.Y < LinesTop + LineStep || Message.X < TextLeft)
		return;
	const int index = (Message.Y - LinesTop) / LineStep - 1;
	if (index >= EntryCount())
		return;
	Consume(Message);
	Choose(index);
}

void TGStandInMainMenu::Show()
{
	UpdateLines();
}

void TGStandInMainMenu::UpdateLines()
{
	Lines.clear();
	const int index = Manager.CurrentPlayerIndex();
	// A negative index means no current player, shown as "guest".
	const std::u16string name = index < 0 ? u"" : ProfileOf(Manager.CurrentPlayer()).Name;
	Lines.push_back("player: " + (name.empty() ? std::string("guest") : Utf16ToUtf8(name)));
	for (size_t i = 0; i < Entries.size(); ++i)
		Lines.push_back((static_cast<int>(i) == Selected ? "> " : "  ") + std::to_string((i + 1) % 10) + " " + Entries[i].Label);
	Lines.push_back("t: next tip");
}

// --- TGStandInMap ---

TGStandInMap::TGStandInMap(IManager &Manager) : TGStandInScreen(Manager, "MAP")
{
	Show(false, -1, false);
}

void TGStandInMap::Show(bool Value, int TrophyMonument, bool Complete)
{
	FreePlay = Value;
	GameComplete = Complete;
	Lines = {FreePlay ? "free play" : "campaign", "trophy " + std::to_string(TrophyMonument),
		FreePlay ? "enter: play monument 1" : "enter: play", "escape: back"};
}

void TGStandInMap::Leave()
{
	// A finished game leaves for the congratulations rather than the menu.
	if (GameComplete)
		Manager.ShowCongratulations();
	else
		Manager.ShowMainMenu();
}

void TGStandInMap::KeyPressed(TGMessage &Message)
{
	// Only a plain Enter, without Alt, starts a game; other keys are left unconsumed.
	if (Message.Data != KeyEnter || (Message.Shift & AltBit) != 0)
		return;
	Consume(Message);
	if (FreePlay)
		Manager.StartFreePlay(1);
	else
		Manager.ContinueCampaign();
}

// --- Help and credits ---

void TGStandInHelp::Leave()
{
	// Help opened from the game goes back to it.
	if (FromGame)
		Manager.ReturnToGameScreen();
	else
		Manager.ShowMainMenu();
}

void TGStandInCredits::Leave()
{
	if (FromGame)
		Manager.ReturnToGameScreen();
	else
		Manager.ShowMainMenu();
}

// --- TGStandInHighScores ---

void TGStandInHighScores::Show(int A, int)
{
	Lines.clear();
	// A nonzero first argument adds a note that the idle countdown opened the list.
	if (A != 0)
		Lines.push_back("(opened by the idle countdown)");
	for (int i = 0; i < Manager.HighScoreCount(); ++i) {
		THighScoreRec entry;
		Manager.GetHighScore(i, entry);
		Lines.push_back(std::to_string(i + 1) + " " + Utf16ToUtf8(entry.Name) + " " + std::to_string(entry.Score));
	}
	Lines.push_back("escape: back");
}

// --- TGStandInEnterName ---

TGStandInEnterName::TGStandInEnterName(IManager &Manager) : TGStandInScreen(Manager, "NAME ENTRY")
{
	UpdateLines();
}

void TGStandInEnterName::SetHandlers(std::function<void()> Done, std::function<void()> Cancel)
{
	OnDone = std::move(Done);
	OnCancel = std::move(Cancel);
}

void TGStandInEnterName::SetText(const std::u16string &Value)
{
	Text = Value;
	UpdateLines();
}

void TGStandInEnterName::Leave()
{
	if (OnCancel) {
		// Copied before the call, as in Choose, because the handler may lead anywhere.
		const std::function<void()> cancel = OnCancel;
		cancel();
	} else
		Manager.ShowMainMenu();
}

void TGStandInEnterName::KeyPressed(TGMessage &Message)
{
	const int key = Message.Data.value_or(0);
	// Alt and Ctrl combinations are left unconsumed.
	if ((Message.Shift & (AltBit | CtrlBit)) != 0)
		return;
	Consume(Message);
	if (key == KeyEnter) {
		if (OnDone) {
			const std::function<void()> done = OnDone;
			done();
		} else {
			AddProfile();
			Manager.ShowMainMenu();
		}
		return;
	}
	// At most 8 characters: A to Z are stored lowercase, digits as they are, and backspace removes
	// the last one.
	if (key == KeyBackspace && !Text.empty())
		Text.pop_back();
	else if (Text.size() < 8 && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')))
		Text.push_back(static_cast<char16_t>(key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key));
	UpdateLines();
}

void TGStandInEnterName::AddProfile()
{
	if (Text.empty())
		return;
	int slot = 0;
	// Slots 1 to 7 are scanned. A name already in use stops it, and the first empty slot is taken.
	// With slots 1 and 2 used, the name goes to slot 3, and with none empty nothing happens.
	for (int i = 1; i < 8; ++i) {
		auto &player = ProfileOf(Manager.GetPlayer(i));
		if (!player.Empty && player.Name == Text)
			return;
		if (player.Empty && slot == 0)
			slot = i;
	}
	if (slot == 0)
		return;
	TPlayer &player = ProfileOf(Manager.GetPlayer(slot));
	player.Reset();
	player.Empty = false;
	player.Name = Text;
	// The new player becomes current before Checkpoint.
	Manager.SetPlayerIdx(slot);
	Manager.Checkpoint();
}

void TGStandInEnterName::UpdateLines()
{
	Lines = {"name: " + Utf16ToUtf8(Text), "letters type, backspace deletes", "enter: ok, escape: cancel"};
}

// --- TGStandInGameScreen ---

TGStandInGameScreen::TGStandInGameScreen(IManager &Manager, const TGameStart &Value)
	: TGStandInScreen(Manager, "GAME", "TGameScreen"), Start(Value)
{
	Lines = {std::string(Start.FreePlay ? "free play" : "campaign") + ", monument " + std::to_string(Start.Level)
			+ ", sublevel " + std::to_string(Start.SubLevel),
		"lives " + std::to_string(Start.Lives) + ", score " + std::to_string(RoundHalfEven(Start.Score)),
		"h: help, t: next tip, escape: main menu"};
}

void TGStandInGameScreen::KeyPressed(TGMessage &Message)
{
	// Only H or T without any modifier are handled.
	if ((Message.Data != 'H' && Message.Data != 'T') || Message.Shift != 0)
		return;
	Consume(Message);
	if (Message.Data == 'H')
		Manager.ShowHelp(true);
	else
		Manager.ShowNextTip();
}

TScreenFactory StandInScreenFactory()
{
	TScreenFactory f;
	f.ControllerEnterName = [](IManager &m) { return MakeScreen<IControllerEnterName, TGStandInEnterName>(m); };
	f.MainMenu = [](IManager &m) { return MakeScreen<IMainMenuScreen, TGStandInMainMenu>(m); };
	f.Map = [](IManager &m) { return MakeScreen<IMapScreen, TGStandInMap>(m); };
	f.Help = [](IManager &m) { return MakeScreen<IHelpScreen, TGStandInHelp>(m); };
	f.Credits = [](IManager &m) { return MakeScreen<ICreditsScreen, TGStandInCredits>(m); };
	f.HighScores = [](IManager &m) { return MakeScreen<IHighScoresScreen, TGStandInHighScores>(m); };
	f.Congratulations = [](IManager &m) { return MakeScreen<ICongratulationsScreen, TGStandInCongratulations>(m); };
	f.GameScreen = [](IManager &m, const TGameStart &start) {
		return MakeScreen<IGameScreenControl, TGStandInGameScreen>(m, start);
	};
	return f;
}

} // namespace vantero
