#pragma once
// Buttons: a four-state button with a picture per state and sounds, a slider knob that is dragged
// along x, and a two-state toggle button.

#include "scene/UGWidget.h"

#include <cstdint>
#include <string>

namespace vantero {

// Button states (TGButton::State).
constexpr uint8_t BS_Normal = 0;
constexpr uint8_t BS_Highlighted = 1;
constexpr uint8_t BS_Pressed = 2;
constexpr uint8_t BS_Disabled = 3;

// A button: normal, highlighted (hovered or focused), pressed, disabled. A click is a press and a
// release both on the button.
class TGButton : public TGControlWidget {
public:
	// State normal, no pictures.
	TGButton();
	std::string GetTypeName() const override { return "TGButton"; }
	// Hiding also returns a pressed or highlighted button to the normal state.
	void SetVisible(bool Value) override;
	// Stores the focus, highlights (or un-highlights) the button and calls OnFocus.
	void SetFocused(bool Value) override;
	// Also true while pressed or disabled.
	bool CannotFocus() const override;

	// Sets the state and appends a key with its picture (or its frame when there is one sequence).
	void SetLook(uint8_t S);
	// SetLook(State).
	void Refresh();
	// Whether the state is disabled.
	bool IsDisabled() const { return State == BS_Disabled; }
	// Disables (state 3) or enables (state 0) the button.
	void SetDisabled(bool B);
	// Base + "01".."04" as the four pictures when the pool has Base + "01", else the one sequence Base.
	void SetPictures(const std::string &Base);
	// The normal, highlighted and pressed pictures := PictureName.
	void SetAllPictures(const std::string &PictureName);
	// Setters of the four pictures (each refreshes the look).
	void SetSpriteNormal(const std::string &Value);
	void SetSpriteHover(const std::string &Value);
	void SetSpritePressed(const std::string &Value);
	void SetSpriteDisabled(const std::string &Value);
	// The current key's X, rounded.
	int PositionX();
	// Strictly inside the current key's picture at its X, Y (anchor and parent not applied).
	bool ButtonHitTest(double X, double Y);

public:
	// 0 normal, 1 highlighted, 2 pressed, 3 disabled.
	uint8_t State = BS_Normal;
	// One picture per state; SpriteNormal empty: one sequence whose frames 0..3 are the states.
	std::string SpriteNormal;
	std::string SpriteHover;
	std::string SpritePressed;
	std::string SpriteDisabled;
	// Hover start or focus change; hover end; every press on the button.
	TNotifyEvent<TGWidget> OnFocus;
	TNotifyEvent<TGWidget> OnLeave;
	TNotifyEvent<TGWidget> OnPress;
	// The mouse is over the button.
	bool Hovered = false;
	// Played when hovering starts (not when disabled); played on press (empty: "ButtonPressSound").
	std::string HoverSound;
	std::string PressSound;

protected:
	void OnMouseDownMessage(TGMessage &Message) override;
	void OnMouseMoveMessage(TGMessage &Message) override;
	void OnMouseUpMessage(TGMessage &Message) override;
};

// A slider knob: dragged along x between MinX and MaxX, or moved by the left and right keys.
class TGTrackedButton : public TGButton {
public:
	TGTrackedButton() = default;
	std::string GetTypeName() const override { return "TGTrackedButton"; }
	// Appends a key with X := V.
	void SetKnobX(int V);

public:
	// Called whenever the knob moved.
	TNotifyEvent<TGWidget> OnTrack;
	// Range of the knob's x.
	int MinX = 0;
	int MaxX = 0;
	// Where the knob was grabbed, relative to its position.
	double GrabDX = 0;
	double GrabDY = 0;

protected:
	void OnMouseDownMessage(TGMessage &Message) override;
	void OnMouseMoveMessage(TGMessage &Message) override;
	void OnKeyMessage(TGMessage &Message) override;
};

// A two-state button: a click (or Enter) flips Checked; the pictures follow the state.
class TGToggleButton : public TGButton {
public:
	TGToggleButton() = default;
	std::string GetTypeName() const override { return "TGToggleButton"; }
	// Flips Checked and updates the look.
	void Toggle();
	// Sets Checked and updates the look.
	void SetChecked(bool B);
	// Setters of the on, off and disabled pictures (each updates the look).
	void SetSpriteOn(const std::string &Value);
	void SetSpriteOff(const std::string &Value);
	void SetSpriteToggleDisabled(const std::string &Value);
	// Pictures for the current Checked and disabled state.
	void UpdateLook();

public:
	// Highlighted pictures of the two states.
	std::string SpriteOnHover;
	std::string SpriteOffHover;
	// Pictures of the two states and of the disabled button.
	std::string SpriteOn;
	std::string SpriteOff;
	std::string SpriteToggleDisabled;
	bool Checked = false;

protected:
	void OnMouseUpMessage(TGMessage &Message) override;
};

} // namespace vantero
