/*
 * Gives the modal dialogs their shared frame. The constructor centres the picture's key and
 * records Left and Top, and AddButton then places each button relative to that corner. Before each
 * frame the screen behind is shaded, but only when a render device exists. Keys pass through the
 * screen's focus navigation before Escape reaches the subclass, and every key and mouse message is
 * consumed.
 */
#include "scene/UGDialog.h"

#include "config/UUtils.h"
#include "render/UD3DDevice.h"
#include "scene/UBlink.h"
#include "scene/UGButton.h"

namespace vantero {

int CentredLeft(int Width)
{
	// Rounds half to even, so a spare width of 499 gives 249.5, which becomes 250.
	return RoundHalfEven((GameWidth - Width) / 2.0);
}

int CentredTop(int Height)
{
	return RoundHalfEven((GameHeight - Height) / 2.0);
}

void AddYesNoChildren(TGDialog &Dialog)
{
	// "bt_no" is added first, so when the dialog is shown FocusFirst focuses it before "bt_yes".
	Dialog.AddButton("bt_no", 186, 180, "ui/confirm/btno");
	Dialog.AddButton("bt_yes", 64, 180, "ui/confirm/btyes");
	AddBlinks(Dialog, "confirm_exit");
}

TGDialog::TGDialog(IManager &Manager, const std::string &PictureName) : Manager(Manager)
{
	// The key at time 0 holds the picture, and its Width and Height are read only after SetSprite.
	TKey &key = AddKey(false, 0);
	key.SetSprite(PictureName);
	Left = CentredLeft(key.Width);
	Top = CentredTop(key.Height);
	key.X = Left;
	key.Y = Top;
}

void TGDialog::BeforeRender()
{
	if (RenderDevice)
		RenderDevice->ShadeScreen();
}

TGButton &TGDialog::AddButton(const std::string &ButtonName, int DX, int DY, const std::string &Pictures)
{
	TGButton &button = AddChild<TGButton>();
	button.Name = ButtonName;
	TKey &key = button.AddKey(false, 0);
	key.X = Left + DX;
	key.Y = Top + DY;
	button.SetPictures(Pictures);
	return button;
}

void TGDialog::ClickButton(const std::string &ButtonName)
{
	// FindChild raises a game error for an unknown name.
	CallEvent<TGWidget>(FindChild(ButtonName).OnClick, *this);
}

void TGDialog::OnKeyMessage(TGMessage &Message)
{
	TGWidgetScreen::OnKeyMessage(Message);
	if (Message.Data == KeyEscape)
		EscapePressed();
	// The message is consumed for every key, handled or not.
	Consume(Message);
}

void TGDialog::OnMouseUpMessage(TGMessage &Message)
{
	Consume(Message);
}

void TGDialog::OnMouseDownMessage(TGMessage &Message)
{
	Consume(Message);
}

void TGDialog::OnMouseMoveMessage(TGMessage &Message)
{
	Consume(Message);
}

} // namespace vantero
