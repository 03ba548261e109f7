/*
 * Implements the button state machine. SetLook stores the state and appends a key showing the
 * state's picture or, with no pictures, the frame numbered by the state. A mouse down on a
 * visible, enabled button presses it and takes the capture. Moves change the highlight only while
 * nothing holds the capture, and a release over the captured button highlights it and fires
 * OnClick. The slider knob adds dragging and arrow-key steps clamped to MinX..MaxX. The toggle
 * button flips Checked on a completed click before the base release runs.
 */
#include "scene/UGButton.h"

#include "audio/IGSoundEngine.h"
#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "render/USpritePool.h"

namespace vantero {

namespace {

void PlayButtonSound(const std::string &name)
{
	// Nothing plays for an empty name or without a sound engine.
	if (!name.empty() && SoundEngine)
		SoundEngine->PlaySound(name, -1);
}

// The configured press sound; none without a configuration.
std::string DefaultPressSound()
{
	return Config != nullptr ? ConfigText("ButtonPressSound") : std::string();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TGButton

TGButton::TGButton() = default;

void TGButton::SetVisible(bool Value)
{
	TGControlWidget::SetVisible(Value);
	// Pressed or highlighted return to normal; a disabled button stays disabled.
	if (!Value && State != BS_Normal && State != BS_Disabled)
		SetLook(BS_Normal);
}

void TGButton::SetFocused(bool Value)
{
	Focused = Value;
	// A disabled button keeps its look: focus changes must not enable it.
	if (!IsDisabled())
		SetLook(Value ? BS_Highlighted : BS_Normal);
	// OnFocus is called on losing focus too, so handlers must read Focused.
	CallEvent(OnFocus, static_cast<TGWidget &>(*this));
}

bool TGButton::CannotFocus() const
{
	return TGControlWidget::CannotFocus() || State == BS_Pressed || State == BS_Disabled;
}

void TGButton::SetLook(uint8_t S)
{
	State = S;
	// Every call appends a key, so each Refresh adds one as well.
	TKey &key = AddKey(false, 0);
	// With no normal picture, the state number selects a frame of the current sequence, e.g.
	// pressed shows frame 2.
	if (SpriteNormal.empty()) {
		key.Frame = S;
		return;
	}
	switch (S) {
	case BS_Normal:
		key.SetSprite(SpriteNormal);
		break;
	case BS_Highlighted:
		// Missing hover and pressed pictures fall back to the normal one; the disabled picture has
		// no such fallback.
		key.SetSprite(SpriteHover.empty() ? SpriteNormal : SpriteHover);
		break;
	case BS_Pressed:
		key.SetSprite(SpritePressed.empty() ? SpriteNormal : SpritePressed);
		break;
	case BS_Disabled:
		key.SetSprite(SpriteDisabled);
		break;
	default:
		break;
	}
}

void TGButton::Refresh()
{
	SetLook(State);
}

void TGButton::SetDisabled(bool B)
{
	// Enabling always returns to normal, even while the mouse is over the button.
	SetLook(B ? BS_Disabled : BS_Normal);
}

void TGButton::SetPictures(const std::string &Base)
{
	if (Base.empty())
		return;
	// Example: Base "ui/ok" with "ui/ok01" in the pool gives "ui/ok01" to "ui/ok04"; without a
	// pool the single-sequence form is used.
	if (SpritePool != nullptr && SpritePool->FindSequence(Base + "01") != nullptr) {
		SpriteNormal = Base + "01";
		SpriteHover = Base + "02";
		SpritePressed = Base + "03";
		SpriteDisabled = Base + "04";
	} else {
		// The names are cleared so SetLook picks frames of Base by state.
		SpriteNormal.clear();
		SpriteHover.clear();
		SpritePressed.clear();
		SpriteDisabled.clear();
		SetSprite(Base);
	}
	Refresh();
}

void TGButton::SetAllPictures(const std::string &PictureName)
{
	// The disabled picture is left as it was.
	SpriteNormal = PictureName;
	SpriteHover = PictureName;
	SpritePressed = PictureName;
	Refresh();
}

void TGButton::SetSpriteNormal(const std::string &Value)
{
	SpriteNormal = Value;
	Refresh();
}

void TGButton::SetSpriteHover(const std::string &Value)
{
	SpriteHover = Value;
	Refresh();
}

void TGButton::SetSpritePressed(const std::string &Value)
{
	SpritePressed = Value;
	Refresh();
}

void TGButton::SetSpriteDisabled(const std::string &Value)
{
	SpriteDisabled = Value;
	Refresh();
}

int TGButton::PositionX()
{
	return RoundHalfEven(GetCurrent().X);
}

bool TGButton::ButtonHitTest(double X, double Y)
{
	const TKey &k = GetCurrent();
	// Border points miss, e.g. X equal to k.X.
	return k.X < X && X < k.X + k.Width && k.Y < Y && Y < k.Y + k.Height;
}

void TGButton::OnMouseDownMessage(TGMessage &Message)
{
	if (!Visible)
		return;
	const bool inside = ButtonHitTest(Message.X, Message.Y);
	// OnPress fires for any press inside, even on a disabled button or while another widget holds
	// the capture.
	if (inside)
		CallEvent(OnPress, static_cast<TGWidget &>(*this));
	if (!inside || CapturedWidget != nullptr || State == BS_Disabled)
		return;
	SetLook(BS_Pressed);
	SetCapture(this);
	PlayButtonSound(PressSound.empty() ? DefaultPressSound() : PressSound);
}

void TGButton::OnMouseMoveMessage(TGMessage &Message)
{
	if (!Visible)
		return;
	const bool inside = ButtonHitTest(Message.X, Message.Y);
	// Hover tracking runs regardless of capture; leaving also clears Focused.
	if (inside && !Hovered) {
		if (State != BS_Disabled)
			PlayButtonSound(HoverSound);
		Hovered = true;
		CallEvent(OnFocus, static_cast<TGWidget &>(*this));
	} else if (!inside && Hovered) {
		Hovered = false;
		CallEvent(OnLeave, static_cast<TGWidget &>(*this));
		Focused = false;
	}
	// While any widget holds the capture the look stays, so a pressed button dragged off stays
	// pressed.
	if (CapturedWidget != nullptr || State == BS_Disabled)
		return;
	if (inside && State == BS_Normal) {
		SetLook(BS_Highlighted);
		Focused = true;
	} else if (!inside && State == BS_Highlighted) {
		SetLook(BS_Normal);
		Focused = false;
	}
}

void TGButton::OnMouseUpMessage(TGMessage &Message)
{
	if (!Visible || CapturedWidget != this || State == BS_Disabled)
		return;
	SetCapture(nullptr);
	// Releasing outside the button cancels the click.
	if (ButtonHitTest(Message.X, Message.Y)) {
		SetLook(BS_Highlighted);
		CallEvent(OnClick, static_cast<TGWidget &>(*this));
	} else {
		SetLook(BS_Normal);
	}
}

// ---------------------------------------------------------------------------------------------
// TGTrackedButton

void TGTrackedButton::SetKnobX(int V)
{
	AddKey(false, 0).X = V;
}

void TGTrackedButton::OnMouseDownMessage(TGMessage &Message)
{
	TGButton::OnMouseDownMessage(Message);
	// Only a press the base accepted starts a drag; the grab offset keeps the knob from jumping to
	// the cursor.
	if (CapturedWidget != this)
		return;
	const TKey &current = GetCurrent();
	GrabDX = Message.X - current.X;
	GrabDY = Message.Y - current.Y;
}

void TGTrackedButton::OnMouseMoveMessage(TGMessage &Message)
{
	if (CapturedWidget == this) {
		// Example: knob at 100 grabbed at 110 gives GrabDX 10; the mouse at 300 with MaxX 250 puts
		// it at 250.
		double x = Message.X - GrabDX;
		if (x < MinX)
			x = MinX;
		else if (x > MaxX)
			x = MaxX;
		AddKey(false, 0).X = x;
		CallEvent(OnTrack, static_cast<TGWidget &>(*this));
	}
	TGButton::OnMouseMoveMessage(Message);
}

void TGTrackedButton::OnKeyMessage(TGMessage &Message)
{
	if (!Focused)
		return;
	// A message without data counts as no key.
	const int key = Message.Data.value_or(0);
	if (key == KeyLeft) {
		Consume(Message);
		// Keys step 10 pixels from the rounded position and then clamp, e.g. at 5 with MinX 0,
		// left gives -5 and then 0.
		SetKnobX(PositionX() - 10);
	} else if (key == KeyRight) {
		Consume(Message);
		SetKnobX(PositionX() + 10);
	} else {
		return;
	}
	const int x = PositionX();
	if (x < MinX)
		SetKnobX(MinX);
	else if (x > MaxX)
		SetKnobX(MaxX);
	CallEvent(OnTrack, static_cast<TGWidget &>(*this));
}

// ---------------------------------------------------------------------------------------------
// TGToggleButton

void TGToggleButton::Toggle()
{
	Checked = !Checked;
	UpdateLook();
}

void TGToggleButton::SetChecked(bool B)
{
	Checked = B;
	UpdateLook();
}

void TGToggleButton::SetSpriteOn(const std::string &Value)
{
	SpriteOn = Value;
	UpdateLook();
}

void TGToggleButton::SetSpriteOff(const std::string &Value)
{
	SpriteOff = Value;
	UpdateLook();
}

void TGToggleButton::SetSpriteToggleDisabled(const std::string &Value)
{
	SpriteToggleDisabled = Value;
	UpdateLook();
}

void TGToggleButton::UpdateLook()
{
	// The disabled picture goes through SetPictures, so a numbered set or a single sequence both
	// work.
	if (IsDisabled()) {
		SetPictures(SpriteToggleDisabled);
		return;
	}
	const std::string &picture = Checked ? SpriteOn : SpriteOff;
	// Without a picture for this state, the current pictures are shown again.
	if (picture.empty()) {
		Refresh();
		return;
	}
	const std::string chosen = picture;
	// SetPictures may set all four numbered pictures. Normal and hover are then replaced by the
	// state's picture and the state's hover picture, which falls back to normal when empty.
	SetPictures(chosen);
	SpriteNormal = chosen;
	SpriteHover = Checked ? SpriteOnHover : SpriteOffHover;
	Refresh();
}

void TGToggleButton::OnMouseUpMessage(TGMessage &Message)
{
	// The flip happens before the base release, so OnClick handlers already see the new Checked.
	if (CapturedWidget == this && !IsDisabled() && ButtonHitTest(Message.X, Message.Y))
		Toggle();
	TGButton::OnMouseUpMessage(Message);
}

} // namespace vantero
