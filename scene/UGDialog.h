#pragma once
// The frame shared by the modal dialogs: a picture centred in the game area, the screen behind it
// darkened, the keyboard focus moved between its buttons, Escape answered by the dialog, and every
// mouse press, release and move taken while it is visible.

#include "scene/UGWidget.h"

#include <string>

namespace vantero {

class IManager;
class TGButton;

// Key code of Escape.
constexpr int KeyEscape = 27;

class TGDialog : public TGWidgetScreen {
public:
	// Centres the picture in the game area (halves to even) and gives it a key at (Left, Top).
	TGDialog(IManager &Manager, const std::string &PictureName);
	TGDialog(const TGDialog &) = delete;
	TGDialog &operator=(const TGDialog &) = delete;

	std::string GetTypeName() const override { return "TGDialog"; }
	// Darkens everything drawn before the dialog in this frame.
	void BeforeRender() override;

	// Adds a button named Name at (Left + DX, Top + DY) with SetPictures(Pictures).
	TGButton &AddButton(const std::string &ButtonName, int DX, int DY, const std::string &Pictures);
	// Runs the OnClick of the child button of that name (when it is set) with the dialog as sender.
	void ClickButton(const std::string &ButtonName);

public:
	// Top-left of the dialog picture in game-area coordinates.
	int Left = 0;
	int Top = 0;
	// The manager the dialog was created with.
	IManager &Manager;

protected:
	// Focus navigation, then Escape answers through EscapePressed; the key is consumed.
	void OnKeyMessage(TGMessage &Message) override;
	// The dialog is modal: mouse messages never reach what lies beneath it.
	void OnMouseUpMessage(TGMessage &Message) override;
	void OnMouseDownMessage(TGMessage &Message) override;
	void OnMouseMoveMessage(TGMessage &Message) override;
	// What Escape does in this dialog.
	virtual void EscapePressed() = 0;
};

// The children every yes/no dialog has: "bt_no", "bt_yes", then the blinks of "confirm_exit".
void AddYesNoChildren(TGDialog &Dialog);

// Half-even rounded top-left of a Width x Height picture centred in the game area.
int CentredLeft(int Width);
int CentredTop(int Height);

} // namespace vantero
