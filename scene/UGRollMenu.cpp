#include "scene/UGRollMenu.h"

#include "config/UConfigKeys.h"
#include "game/IManager.h"
#include "play/IGameScreen.h"
#include "scene/UGButton.h"
#include "scene/UGConfirmExit.h"
#include "scene/UGDialog.h"
#include "scene/UGOptions.h"

namespace vantero {

namespace {

// The frame of the menu picture shown throughout a roll (its fifth picture).
constexpr double RollFrame = 4.999;
// Seconds of the roll itself and of the standing picture after it.
constexpr double RollTime = 0.2;
constexpr double StandTime = 0.3;

const char *const MenuButtonNames[] = {"bt_resume", "bt_options", "bt_help", "bt_exit"};

} // namespace

TGRollMenu::TGRollMenu(IManager &Manager, bool FreePlay) : Manager(Manager)
{
	TKey &key = AddKey(false, 0);
	key.SetSprite("ui/rollmenu/menuani");
	key.X = ConfigInteger("RollMenuAniX");
	key.Y = ConfigInteger("RollMenuAniY");
	key.FrameRate = 10;
	key.Hidden = true;

	AddMenuButton("bt_menu", "00", &TGRollMenu::MenuClick);
	AddMenuButton("bt_resume", "01", &TGRollMenu::ResumeClick);
	AddMenuButton("bt_options", "02", &TGRollMenu::OptionsClick);
	AddMenuButton("bt_help", "03", &TGRollMenu::HelpClick);
	AddMenuButton("bt_exit", "04", &TGRollMenu::ExitClick);
	SetButtonsVisible(false);

	ExitDialog = &AddChild<TGConfirmExit>(!FreePlay, Manager);
	Options = &AddChild<TGOptions>(Manager, true);
	ExitDialog->SetOnYes([this](TGWidget &) { ExitYes(); });
	ExitDialog->SetOnNo([this](TGWidget &) { ExitNo(); });
	ExitDialog->SetVisible(false);
	Options->OnOk = [this](TGWidget &) { OptionsClosed(); };
	Options->OnCancel = [this](TGWidget &) { OptionsClosed(); };
	Options->SetVisible(false);
}

void TGRollMenu::AddMenuButton(const std::string &ButtonName, const std::string &Number, void (TGRollMenu::*Handler)())
{
	TGButton &button = AddChild<TGButton>();
	button.Name = ButtonName;
	TKey &key = button.AddKey(false, 0);
	key.X = ConfigInteger("RollMenu" + Number + "X");
	key.Y = ConfigInteger("RollMenu" + Number + "Y");
	key.SetSprite("ui/rollmenu/btmenu" + Number);
	button.OnClick = [this, Handler](TGWidget &) { (this->*Handler)(); };
}

void TGRollMenu::AddRollKeys(bool Downwards)
{
	TKey &start = AddKey(false, 0);
	start.Frame = RollFrame;
	start.Hidden = false;
	start.ClipLeft = 0;
	start.ClipTop = 0;
	start.ClipRight = start.Width;
	start.ClipBottom = Downwards ? 0 : start.Height;
	TKey &rolled = AddKey(false, RollTime);
	rolled.Frame = RollFrame;
	rolled.ClipBottom = Downwards ? rolled.Height : 0;
	AddKey(false, StandTime).Frame = RollFrame;
}

void TGRollMenu::Unroll()
{
	if (MenuState != MS_Closed)
		return;
	MenuState = MS_Unrolling;
	AddRollKeys(true);
	static_cast<TGButton &>(FindChild("bt_menu")).SetFocused(true);
}

void TGRollMenu::RollUp()
{
	if (MenuState != MS_Open)
		return;
	if (Options->Visible)
		OptionsClosed();
	if (ExitDialog->Visible)
		ExitNo();
	SetButtonsVisible(false);
	MenuState = MS_RollingUp;
	AddRollKeys(false);
}

void TGRollMenu::BeforeRender()
{
	TGWidgetScreen::BeforeRender();
	if (MenuState == MS_Unrolling && IsFinished()) {
		MenuState = MS_Open;
		SetButtonsVisible(true);
	}
	if (MenuState == MS_RollingUp) {
		MenuState = MS_Closed;
		AddKey(false, 0).Hidden = true;
	}
}

void TGRollMenu::MenuClick()
{
	if (!Enabled)
		return;
	if (MenuState == MS_Closed) {
		Unroll();
		CallEvent<TGWidget>(OnOpen, *this);
	} else if (MenuState == MS_Open) {
		RollUp();
		CallEvent<TGWidget>(OnClose, *this);
	}
}

void TGRollMenu::ResumeClick()
{
	if (!Enabled)
		return;
	RollUp();
	CallEvent<TGWidget>(OnResume, *this);
}

void TGRollMenu::OptionsClick()
{
	if (!Enabled)
		return;
	Options->SetVisible(true);
	Options->Open();
}

// Closing a dialog is not gated on Enabled: a menu disabled while a dialog is open must still be
// able to close it, or the dialog would stay on screen taking every key and click.
void TGRollMenu::OptionsClosed()
{
	Options->SetVisible(false);
	Options->Finish();
}

void TGRollMenu::HelpClick()
{
	if (!Enabled)
		return;
	Manager.ShowHelp(true);
}

void TGRollMenu::ExitClick()
{
	if (!Enabled)
		return;
	ExitDialog->SetVisible(true);
}

void TGRollMenu::ExitNo()
{
	ExitDialog->SetVisible(false);
}

void TGRollMenu::ExitYes()
{
	if (!Enabled)
		return;
	ExitNo();
	RollUp();
	CallEvent<TGWidget>(OnExitYes, *this);
}

void TGRollMenu::SetButtonsVisible(bool Value)
{
	for (const char *buttonName : MenuButtonNames)
		FindChild(buttonName).SetVisible(Value);
}

void TGRollMenu::Back()
{
	TGWidgetScreen::Back();
	if (MenuState == MS_Unrolling || MenuState == MS_RollingUp)
		return;
	if (Options->Visible)
		Options->Back();
	else if (ExitDialog->Visible)
		ExitDialog->Back();
	else
		CallEvent<TGWidget>(OnResume, *this);
}

void TGRollMenu::OnKeyMessage(TGMessage &Message)
{
	if (Message.Data == KeySpace) {
		Manager.PauseGame(false);
		Consume(Message);
		return;
	}
	if (MenuState != MS_Closed) {
		TGWidgetScreen::OnKeyMessage(Message);
		if (Enabled && Message.Data == KeyEscape) {
			if (Options->Visible)
				OptionsClosed();
			else if (ExitDialog->Visible)
				ExitNo();
			else
				ExitClick();
		}
		return;
	}
	// Closed: the key belongs to the game screen's own handler, not to its other children. It is
	// consumed here so that the game screen, this menu's host, does not handle it a second time.
	if (IGameScreen *const gameScreen = Manager.GetGameScreen())
		if (auto *const screen = dynamic_cast<TGWidget *>(gameScreen); screen && screen->Visible && screen != this)
			screen->HandleMessage(Message);
	Consume(Message);
}

} // namespace vantero
