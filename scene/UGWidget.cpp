#include "scene/UGWidget.h"

#include "config/UUtils.h"
#include "platform/PSystem.h"
#include "scene/UGButton.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vantero {

TGWidget *CapturedWidget = nullptr;
std::function<uint32_t()> WidgetTickCount;

void SetCapture(TGWidget *W)
{
	CapturedWidget = W;
}

namespace {

uint32_t TickNow()
{
	return WidgetTickCount ? WidgetTickCount() : platform::GetTickCount32();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TGWidget

TGWidget::TGWidget()
{
	Constructing = true;
	// Only the flag: no subtree yet, and DoShow is not called while constructing.
	Visible = true;
	Constructing = false;
}

TGWidget::~TGWidget()
{
	// A freed widget must not stay captured: the next release would reach freed memory.
	if (CapturedWidget == this)
		CapturedWidget = nullptr;
}

void TGWidget::SetVisible(bool Value)
{
	if (!Value && CapturedWidget == this)
		SetCapture(nullptr);
	Visible = Value;
	for (size_t i = 0; i < Children.size(); ++i)
		Children[i]->SetVisible(Value);
	if (Constructing)
		return;
	if (Value)
		DoShow();
	else
		DoHide();
}

void TGWidget::RemoveChild(TGWidget &W)
{
	const auto found = std::find_if(Children.begin(), Children.end(),
		[&W](const std::unique_ptr<TGWidget> &child) { return child.get() == &W; });
	if (found == Children.end())
		return;
	// Out of the list first, so that the list is consistent while the child is freed.
	std::unique_ptr<TGWidget> removed = std::move(*found);
	Children.erase(found);
}

void TGWidget::ClearChildren()
{
	std::vector<std::unique_ptr<TGWidget>> removed = std::move(Children);
	Children.clear();
}

TGWidget &TGWidget::FindChild(const std::string &ChildName) const
{
	TGWidget *const child = FindChildOrNone(ChildName);
	if (child == nullptr)
		RaiseGameError("Child widget \"" + ChildName + "\" not found!");
	return *child;
}

TGWidget *TGWidget::FindChildOrNone(const std::string &ChildName) const
{
	for (const std::unique_ptr<TGWidget> &child : Children)
		if (child->Name == ChildName)
			return child.get();
	return nullptr;
}

void TGWidget::SetSprite(const std::string &SpriteName)
{
	AddKey(false, 0).SetSprite(SpriteName);
}

std::string TGWidget::GetSpriteName()
{
	return GetCurrent().SpriteName;
}

void TGWidget::RenderTree()
{
	if (!Visible)
		return;
	Render();
	// By index: a handler run while drawing may add children (a tip added to its host).
	for (size_t i = 0; i < Children.size(); ++i)
		Children[i]->RenderTree();
}

void TGWidget::Broadcast(TGMessage &Message)
{
	// By index and re-checked: a handler may add or remove children.
	for (size_t i = Children.size(); i > 0; --i) {
		if (i - 1 < Children.size())
			Children[i - 1]->Broadcast(Message);
	}
	if (Visible)
		HandleMessage(Message);
}

void TGWidget::HandleMessage(TGMessage &Message)
{
	switch (Message.Msg) {
	case GM_KeyDown:
		OnKeyMessage(Message);
		break;
	case GM_MouseUp:
		OnMouseUpMessage(Message);
		break;
	case GM_MouseDown:
		OnMouseDownMessage(Message);
		break;
	case GM_MouseMove:
		OnMouseMoveMessage(Message);
		break;
	case GM_DoubleClick:
		OnDoubleClickMessage(Message);
		break;
	default:
		break;
	}
}

bool TGWidget::HitTest(double X, double Y)
{
	const TKey &k = GetCurrent();
	double left = k.X - k.AnchorOffsetX();
	double top = k.Y - k.AnchorOffsetY();
	const int width = k.Width;
	const int height = k.Height;
	if (Parent != nullptr) {
		const TKey &p = Parent->GetCurrent();
		left += p.X;
		top += p.Y;
	}
	return left < X && X < left + width && top < Y && Y < top + height;
}

void TGWidget::ReleaseButtons()
{
	for (size_t i = Children.size(); i > 0; --i) {
		auto *const button = dynamic_cast<TGButton *>(Children[i - 1].get());
		if (button == nullptr || button->IsDisabled())
			continue;
		SetCapture(nullptr);
		button->SetFocused(false);
		if (button->State == BS_Pressed)
			button->State = BS_Normal;
	}
}

void TGWidget::OnMouseUpMessage(TGMessage &)
{
	if (CapturedWidget == this)
		SetCapture(nullptr);
}

void TGWidget::OnMouseDownMessage(TGMessage &Message)
{
	if (!Clickable || CapturedWidget != nullptr || !HitTest(Message.X, Message.Y))
		return;
	SetCapture(this);
	Consume(Message);
	CallEvent(OnClick, *this);
}

void TGWidget::OnDoubleClickMessage(TGMessage &Message)
{
	if (!Clickable || !HitTest(Message.X, Message.Y))
		return;
	Consume(Message);
	CallEvent(OnDblClick, *this);
}

// ---------------------------------------------------------------------------------------------
// TGWidgetScreen

void TGWidgetScreen::SetVisible(bool Value)
{
	TGWidget::SetVisible(Value);
	FocusFirst();
}

TGControlWidget *TGWidgetScreen::FocusedControl() const
{
	for (const std::unique_ptr<TGWidget> &child : Children) {
		auto *const control = dynamic_cast<TGControlWidget *>(child.get());
		if (control != nullptr && control->Focused)
			return control;
	}
	return nullptr;
}

void TGWidgetScreen::FocusFirst()
{
	if (Visible) {
		if (TGControlWidget *const focused = FocusedControl()) {
			if (focused->Visible) {
				focused->SetFocused(true);
				return;
			}
			// A hidden control can neither be seen nor pressed: it gives the focus up.
			focused->SetFocused(false);
		}
		// Disabled controls are passed over: focusing one would not make it usable.
		for (size_t i = 0; i < Children.size(); ++i) {
			auto *const control = dynamic_cast<TGControlWidget *>(Children[i].get());
			if (control != nullptr && !control->CannotFocus()) {
				control->SetFocused(true);
				return;
			}
		}
		return;
	}
	for (size_t i = Children.size(); i > 0; --i) {
		auto *const control = dynamic_cast<TGControlWidget *>(Children[i - 1].get());
		if (control != nullptr && control->Focused)
			control->SetFocused(false);
	}
}

namespace {

// The rounded target position (last key) of a control.
struct TTarget {
	int X;
	int Y;
};

TTarget TargetOf(const TGControlWidget &control)
{
	const TKey &last = control.LastKey();
	return TTarget{RoundHalfEven(last.X), RoundHalfEven(last.Y)};
}

} // namespace

void TGWidgetScreen::PressByEnter(TGButton &Button)
{
	auto *const toggle = dynamic_cast<TGToggleButton *>(&Button);
	if (toggle == nullptr) {
		if (Button.OnClick)
			Button.OnClick(Button);
		else
			CallEvent(Button.OnDblClick, static_cast<TGWidget &>(Button));
		return;
	}
	toggle->Toggle();
	const uint32_t now = TickNow();
	if (LastEnterTick != 0 && now - LastEnterTick < 200 && toggle->OnDblClick) {
		LastEnterTick = 0;
		toggle->OnDblClick(*toggle);
	} else {
		LastEnterTick = now;
		CallEvent(toggle->OnClick, static_cast<TGWidget &>(*toggle));
	}
}

void TGWidgetScreen::OnKeyMessage(TGMessage &Message)
{
	if (!KeyboardNavigation)
		return;
	const int key = Message.Data.value_or(0);
	TGControlWidget *focused = FocusedControl();
	// A control hidden while it had the focus gives it up and is never pressed by Enter.
	if (focused != nullptr && !focused->Visible) {
		focused->SetFocused(false);
		focused = nullptr;
	}
	if (focused == nullptr) {
		for (size_t i = 0; i < Children.size(); ++i) {
			auto *const control = dynamic_cast<TGControlWidget *>(Children[i].get());
			if (control != nullptr && !control->CannotFocus()) {
				control->SetFocused(true);
				break;
			}
		}
		Consume(Message);
		return;
	}

	std::vector<TGControlWidget *> candidates;
	for (const std::unique_ptr<TGWidget> &child : Children) {
		auto *const control = dynamic_cast<TGControlWidget *>(child.get());
		if (control != nullptr && control != focused && !control->CannotFocus())
			candidates.push_back(control);
	}
	const TTarget from = TargetOf(*focused);
	TGControlWidget *choice = nullptr;

	if (key == KeyLeft || key == KeyRight) {
		LastEnterTick = 0;
		const int sign = key == KeyLeft ? 1 : -1;
		int best = 1000000;
		// First the same row exactly, then anything in that direction.
		for (TGControlWidget *candidate : candidates) {
			const TTarget to = TargetOf(*candidate);
			const int d = sign * (from.X - to.X);
			if (d > 0 && to.Y == from.Y && std::abs(d) < best) {
				best = std::abs(d);
				choice = candidate;
			}
		}
		if (choice == nullptr) {
			int bestRow = 1000000;
			for (TGControlWidget *candidate : candidates) {
				const TTarget to = TargetOf(*candidate);
				const int d = sign * (from.X - to.X);
				const int row = std::abs(from.Y - to.Y);
				if (d > 0 && (d < best || (d == best && row < bestRow))) {
					best = d;
					bestRow = row;
					choice = candidate;
				}
			}
		}
	} else if (key == KeyUp || key == KeyDown) {
		LastEnterTick = 0;
		const int sign = key == KeyUp ? 1 : -1;
		int best = 1000000;
		int bestColumn = 1000000;
		for (TGControlWidget *candidate : candidates) {
			const TTarget to = TargetOf(*candidate);
			const int e = sign * (from.Y - to.Y);
			const int column = std::abs(from.X - to.X);
			if (e > 0 && (e < best || (e == best && column < bestColumn))) {
				best = e;
				bestColumn = column;
				choice = candidate;
			}
		}
	} else if (key == KeyEnter) {
		// Alt+Enter belongs to the main form (full screen).
		if ((Message.Shift & AltBit) != 0)
			return;
		// A toggle button is clicked once, after it flipped, as by the mouse; other buttons
		// fall back to OnDblClick when they have no OnClick. A button disabled while it had
		// the focus is not pressed.
		auto *const focusedButton = dynamic_cast<TGButton *>(focused);
		if (focusedButton != nullptr && !focusedButton->IsDisabled())
			PressByEnter(*focusedButton);
	}

	if (choice != nullptr) {
		focused->SetFocused(false);
		choice->SetFocused(true);
	}
	Consume(Message);
}

} // namespace vantero
