#include "screens/UGNewPlayer.h"

#include "config/UConfig.h"
#include "config/UUtils.h"
#include "render/UFontText.h"
#include "scene/UBlink.h"
#include "scene/UGButton.h"

namespace vantero {

namespace {

// Where the texts of the dialog are placed.
constexpr double TextShiftX = 215;
constexpr double TextShiftY = 150;
// Key codes of the number pad's digits 0..9.
constexpr int KeyPad0 = 0x60;
constexpr int KeyPad9 = 0x69;

} // namespace

char16_t NameCharOfKey(int Key)
{
	if (Key == ' ' || (Key >= '0' && Key <= '9'))
		return static_cast<char16_t>(Key);
	if (Key >= 'A' && Key <= 'Z')
		return static_cast<char16_t>(Key - 'A' + 'a');
	// The number pad's digits (their codes would otherwise read as the letters "`" to "i"); the
	// codes above them are the pad's operators and the function keys, which type nothing.
	if (Key >= KeyPad0 && Key <= KeyPad9)
		return static_cast<char16_t>('0' + Key - KeyPad0);
	return 0;
}

TGNewPlayer::TGNewPlayer(IManager &Manager) : TGDialog(Manager, "ui/newplayer/newplayer")
{
	AddButton("bt_ok", 62, 177, "ui/options/btok");
	AddButton("bt_cancel", 184, 177, "ui/options/btcancel");
	AddBlinks(*this, "new_player");
}

void TGNewPlayer::SetOnOk(TNotifyEvent<TGWidget> Handler)
{
	FindChild("bt_ok").OnClick = std::move(Handler);
}

void TGNewPlayer::SetOnCancel(TNotifyEvent<TGWidget> Handler)
{
	FindChild("bt_cancel").OnClick = std::move(Handler);
}

void TGNewPlayer::Back()
{
	TGDialog::Back();
	ClickButton("bt_cancel");
}

void TGNewPlayer::EscapePressed()
{
	ClickButton("bt_cancel");
}

void TGNewPlayer::OnKeyMessage(TGMessage &Message)
{
	TGDialog::OnKeyMessage(Message);
	const int key = Message.Data.value_or(0);
	// Shortcuts held with Alt or Ctrl type nothing.
	if ((Message.Shift & (AltBit | CtrlBit)) != 0)
		return;
	if (key == KeyBackspaceCode) {
		if (!Name.empty())
			Name.pop_back();
		return;
	}
	const char16_t c = NameCharOfKey(key);
	if (c != 0 && Name.size() < KeyboardNameLimit)
		Name.push_back(c);
}

std::u16string TGNewPlayer::ShownText() const
{
	const bool cursor = RoundHalfEven(CursorTime * 20) % 10 >= 6;
	return cursor ? Name + u"_" : Name;
}

void TGNewPlayer::AfterRender()
{
	TGDialog::AfterRender();
	AddFrameTime(CursorTime);
	TFont &font = GetSharedFont("font03");
	const double x = RoundHalfEven(CurrentKey.X);
	const double y = RoundHalfEven(CurrentKey.Y);
	font.DrawText(ShownText(), x + 50 + (270 - font.TextWidth(Name)) / 2, y + 98);
	TTextBounds bounds;
	DrawTextElement(EnterCache, Config->EnterYourNameText(), bounds, TextShiftX, TextShiftY);
	if (!RefusedName.empty() && RefusedName == Name)
		DrawTextElement(TakenCache, Config->NameTakenText(), bounds, TextShiftX, TextShiftY);
	else
		DrawTextElement(LimitCache, Config->LimitCharactersText(), bounds, TextShiftX, TextShiftY);
}

} // namespace vantero
