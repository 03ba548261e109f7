#pragma once
// The widget tree: every screen, dialog and button is an animation object that owns its child
// widgets. The manager renders the current tree each frame and broadcasts every input event
// through it as a widget message; children see a message before their parent, later children
// before earlier ones.

#include "config/UEvents.h"
#include "scene/UAnimation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vantero {

// --- Widget message numbers ---
// Consumed: no widget handles it any more.
constexpr uint16_t GM_Consumed = 1000;
// A key was pressed (Data holds the key code).
constexpr uint16_t GM_KeyDown = 1001;
// A mouse button was released.
constexpr uint16_t GM_MouseUp = 1002;
// A mouse button was pressed.
constexpr uint16_t GM_MouseDown = 1003;
// The mouse moved.
constexpr uint16_t GM_MouseMove = 1004;
// Double click.
constexpr uint16_t GM_DoubleClick = 1005;

// --- Shift state bits of key messages ---
constexpr uint8_t ShiftBit = 1;
constexpr uint8_t AltBit = 2;
constexpr uint8_t CtrlBit = 4;

// --- Key codes the widgets react to ---
constexpr int KeyEnter = 13;
constexpr int KeyLeft = 37;
constexpr int KeyUp = 38;
constexpr int KeyRight = 39;
constexpr int KeyDown = 40;

// A point in game-area pixels.
struct TGPoint {
	int X = 0;
	int Y = 0;
};

// One input event handed through a widget tree.
struct TGMessage {
	// Message number (GM_*); GM_Consumed once a widget has consumed it.
	uint16_t Msg = GM_Consumed;
	// Key messages: the key code; other messages: none.
	std::optional<int> Data;
	// Mouse messages: the position in game-area coordinates; key messages: 0.
	int X = 0;
	int Y = 0;
	// Key messages: ShiftBit | AltBit | CtrlBit.
	uint8_t Shift = 0;

	// A key message.
	static TGMessage Key(int key, uint8_t shift = 0) { return TGMessage{GM_KeyDown, key, 0, 0, shift}; }
	// A mouse message (GM_MouseUp, GM_MouseDown, GM_MouseMove or GM_DoubleClick).
	static TGMessage Mouse(uint16_t msg, int x, int y) { return TGMessage{msg, std::nullopt, x, y, 0}; }
};

class TGWidget;
class TGControlWidget;
class TGButton;

// The widget that took the last mouse press (none at start); cleared on mouse release.
extern TGWidget *CapturedWidget;
// Sets the captured widget (null clears it).
void SetCapture(TGWidget *W);

// Millisecond tick count used to time a double Enter on a toggle button (unset: the system tick count).
extern std::function<uint32_t()> WidgetTickCount;

class TGWidget : public TAnimation {
public:
	// Visible, clickable, keyboard navigation on, no children.
	TGWidget();
	// Frees the children; clears the capture when it names this widget.
	~TGWidget() override;

	// --- Virtual slots ---
	// Shows or hides this widget and its whole subtree, then DoShow / DoHide.
	virtual void SetVisible(bool Value);
	// Called after the widget was shown (does nothing here).
	virtual void DoShow() {}
	// Called after the widget was hidden (does nothing here).
	virtual void DoHide() {}
	// The class name ("TGWidget"; subclasses return their own).
	virtual std::string GetTypeName() const { return "TGWidget"; }
	// Reaction to the back button (does nothing here).
	virtual void Back() {}

	// --- Children ---
	// Appends W to the children (this widget owns it) and returns it.
	template <class T>
	T &AddChild(std::unique_ptr<T> W);
	// Creates a T from the arguments, appends it and returns it.
	template <class T, class... Args>
		requires std::is_constructible_v<T, Args...>
	T &AddChild(Args &&...args);
	// Removes W from the children and frees it (nothing when it is not a child).
	void RemoveChild(TGWidget &W);
	// Frees every child.
	void ClearChildren();
	// The first child with that name; "Child widget "<name>" not found!" when none.
	TGWidget &FindChild(const std::string &ChildName) const;
	// The first child with that name, or null.
	TGWidget *FindChildOrNone(const std::string &ChildName) const;
	// Number of children.
	int ChildCount() const { return static_cast<int>(Children.size()); }
	// The child at Index (0-based, must exist).
	TGWidget &ChildAt(int Index) const { return *Children[static_cast<size_t>(Index)]; }

	// --- Looks ---
	// AddKey(false, 0) and sets that key's sprite.
	void SetSprite(const std::string &SpriteName);
	// The current key's sprite name.
	std::string GetSpriteName();

	// --- Drawing and messages ---
	// Nothing when hidden; otherwise renders this widget, then each child's tree in list order.
	void RenderTree();
	// Hands the message to the children from the last to the first, then to this widget's handler when visible.
	void Broadcast(TGMessage &Message);
	// Runs the handler of the message's number (nothing for GM_Consumed or unknown numbers).
	virtual void HandleMessage(TGMessage &Message);
	// Marks the message as consumed.
	static void Consume(TGMessage &Message) { Message.Msg = GM_Consumed; }
	// Strictly inside the current key's picture (anchor and parent position applied; scale and clip ignored).
	bool HitTest(double X, double Y);
	// For every enabled button child, last to first: clears the capture, takes the focus, unpresses it.
	void ReleaseButtons();

public:
	// Name for FindChild.
	std::string Name;
	// Hidden widgets are neither drawn nor given messages (their children still get them).
	bool Visible = true;
	// Events of the base handlers.
	TNotifyEvent<TGWidget> OnClick;
	TNotifyEvent<TGWidget> OnDblClick;
	// True only while the widget's constructor runs.
	bool Constructing = false;
	// Whether the base press and double-click handlers react.
	bool Clickable = true;
	// Whether a widget screen moves the focus on keys.
	bool KeyboardNavigation = true;

protected:
	// --- Handlers by message number; subclasses override and may call the parent's ---
	// GM_KeyDown (nothing here).
	virtual void OnKeyMessage(TGMessage &) {}
	// GM_MouseUp: releases the capture when it names this widget.
	virtual void OnMouseUpMessage(TGMessage &Message);
	// GM_MouseDown: when clickable, hit and nothing is captured: capture, consume, OnClick.
	virtual void OnMouseDownMessage(TGMessage &Message);
	// GM_MouseMove (nothing here).
	virtual void OnMouseMoveMessage(TGMessage &) {}
	// GM_DoubleClick: when clickable and hit: consume, OnDblClick.
	virtual void OnDoubleClickMessage(TGMessage &Message);

	// The child list in drawing order (owned).
	std::vector<std::unique_ptr<TGWidget>> Children;
};

// Decoration: never takes a mouse press.
class TGDummyWidget : public TGWidget {
public:
	TGDummyWidget() = default;
	std::string GetTypeName() const override { return "TGDummyWidget"; }

protected:
	void OnMouseDownMessage(TGMessage &) override {}
};

// A screen or dialog: moves the keyboard focus between its control children.
class TGWidgetScreen : public TGWidget {
public:
	TGWidgetScreen() = default;
	std::string GetTypeName() const override { return "TGWidgetScreen"; }
	// SetVisible of the base, then FocusFirst.
	void SetVisible(bool Value) override;
	// Visible: refocuses the focused control child, or focuses the first control child (a hidden
	// focused control loses the focus first).
	// Hidden: takes the focus from every focused control child, last to first.
	void FocusFirst();
	// The first control child that has the focus, or null.
	TGControlWidget *FocusedControl() const;

public:
	// Tick of the last Enter on a toggle button (0: none), for the double-Enter test.
	uint32_t LastEnterTick = 0;

protected:
	// Focus navigation: arrows move the focus, Enter presses the focused button.
	void OnKeyMessage(TGMessage &Message) override;

private:
	// Enter on an enabled focused button: OnClick (OnDblClick without one); a toggle button flips
	// first and double-clicks on a second Enter within 200 ms.
	void PressByEnter(TGButton &Button);
};

// A widget that can hold the keyboard focus.
class TGControlWidget : public TGWidget {
public:
	TGControlWidget() = default;
	std::string GetTypeName() const override { return "TGControlWidget"; }
	// Gives or takes the focus (here it only stores Focused).
	virtual void SetFocused(bool Value) { Focused = Value; }
	// Whether focus navigation skips this control (disabled or hidden here).
	virtual bool CannotFocus() const { return Disabled || !Visible; }

public:
	bool Focused = false;
	bool Disabled = false;
};

// --- Template implementation ---

template <class T>
T &TGWidget::AddChild(std::unique_ptr<T> W)
{
	static_assert(std::is_base_of_v<TGWidget, T>, "children are widgets");
	T &result = *W;
	Children.push_back(std::move(W));
	return result;
}

template <class T, class... Args>
	requires std::is_constructible_v<T, Args...>
T &TGWidget::AddChild(Args &&...args)
{
	return AddChild(std::make_unique<T>(std::forward<Args>(args)...));
}

} // namespace vantero
