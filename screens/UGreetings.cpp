/*
 * Builds the welcome screen from parchment pictures placed by config values and an OK button named
 * "bt_ok". SetOnOk later finds that button by name to attach the owner's handler. Each frame the
 * screen darkens what lies behind it and then draws the current player's name above the welcome
 * text. Input handlers consume keys and mouse messages so the menu beneath gets none, except
 * Escape.
 */
#include "screens/UGreetings.h"

#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "game/UPlayer.h"
#include "render/UD3DDevice.h"
#include "render/UFontText.h"
#include "scene/UGButton.h"
#include "scene/UGDialog.h"
#include "screens/UScreenDrawing.h"

namespace vantero {

TGreetings::TGreetings(IManager &Manager) : Manager(Manager)
{
	// The screen's own first key carries the middle parchment piece; the other pieces are separate
	// children with one key each.
	TKey &own = AddKey(false, 0);
	own.SetSprite("ui/credits/credits_2");
	own.X = 0;
	own.Y = ConfigInteger("Credits_2Y");

	const auto addPicture = [this](const std::string &picture, double x, double y) {
		TGDummyWidget &widget = AddChild<TGDummyWidget>();
		TKey &key = widget.AddKey(false, 0);
		key.SetSprite(picture);
		key.X = x;
		key.Y = y;
	};
	addPicture("ui/credits/credits_1", 0, 0);
	addPicture("ui/credits/credits_3", 0, ConfigInteger("Credits_3Y"));
	addPicture("ui/congrats/welcome", ConfigInteger("CreditScreenTitleX"), ConfigInteger("CreditScreenTitleY"));

	TGButton &ok = AddChild<TGButton>();
	ok.Name = "bt_ok";
	TKey &key = ok.AddKey(false, 0);
	key.X = ConfigInteger("WelcomeOkX");
	key.Y = ConfigInteger("WelcomeOkY");
	ok.SetPictures("ui/options/btok");
}

void TGreetings::SetOnOk(TNotifyEvent<TGWidget> Handler)
{
	// Depends on the constructor having named the button "bt_ok"; the new handler replaces any
	// previous OnClick.
	FindChild("bt_ok").OnClick = std::move(Handler);
}

void TGreetings::BeforeRender()
{
	TGWidgetScreen::BeforeRender();
	// Without a render device only the shading is skipped.
	if (RenderDevice)
		RenderDevice->ShadeScreen();
}

void TGreetings::AfterRender()
{
	TGWidgetScreen::AfterRender();
	const TXMLTextType &text = Config->WelcometText();
	const std::u16string name = ProfileOf(Manager.CurrentPlayer()).Name;
	TFont &font = GetSharedFont("font03");
	// Centred horizontally: with a game width of 800 and a name 200 pixels wide, x is (800 - 200)
	// / 2 = 300. The name sits 20 pixels above the text's layout Y.
	font.DrawText(name, (GameWidth - font.TextWidth(name)) / 2.0, ReadTextElementLayout(text).Y - 20);
	TTextBounds bounds;
	DrawTextElement(TextCache, text, bounds, 0, 0);
}

void TGreetings::OnKeyMessage(TGMessage &Message)
{
	// Escape belongs to the main menu, which closes the welcome and forgets the creation's wishes:
	// the focus navigation would consume it on the way.
	if (Message.Data == KeyEscape)
		return;
	TGWidgetScreen::OnKeyMessage(Message);
	// Consumed after the base handler has used it for focus navigation, so the key goes no
	// further.
	Consume(Message);
}

void TGreetings::OnMouseUpMessage(TGMessage &Message)
{
	// The base handler is not called; the message is only consumed.
	Consume(Message);
}

void TGreetings::OnMouseDownMessage(TGMessage &Message)
{
	Consume(Message);
}

void TGreetings::OnMouseMoveMessage(TGMessage &Message)
{
	Consume(Message);
}

} // namespace vantero
