/*
 * Tests the widget tree: which widget takes a press, the order in which a message is passed
 * through the tree, hit testing against the picture, keyboard focus movement and Enter handling,
 * mouse capture, the show and hide callbacks, and drawing order. The WidgetTest fixture's helpers
 * (Press, Move, Key, Send, AddBoxButton) drive the widgets through messages, while CapturedWidget,
 * Tick and FrameTime are read or set directly. Tests with tables of cases build a new screen for
 * each case, so focus, capture and click counts do not carry over from one case to the next.
 */
#include "scene/UGButton.h"
#include "scene/UGWidget.h"

#include "WidgetTestKit.h"

#include <string>
#include <tuple>
#include <vector>

using namespace vantero;
using namespace vantero::widgettest;

namespace {

// A widget that logs the mouse moves it handles.
class TLoggingWidget : public TGWidget {
public:
	// Log is a reference, so the vector passed in must outlive the widget; Name is set in the body
	// because it belongs to the base class.
	TLoggingWidget(std::string name, std::vector<std::string> &log) : Log(log) { Name = std::move(name); }

protected:
	// Records only its own name, so the test sees the order in which widgets handle the move.
	void OnMouseMoveMessage(TGMessage &) override { Log.push_back(Name); }

private:
	std::vector<std::string> &Log;
};

// Index of the single focused control child (-1 when none; fails when several).
int FocusedIndex(const TGWidget &screen)
{
	// Stays -1 when no child is a focused control; every child is checked, so a second focused one
	// is reported.
	int found = -1;
	for (int i = 0; i < screen.ChildCount(); ++i) {
		// Plain TGWidget children fail the cast and are skipped, since only control widgets carry
		// a focus flag.
		const auto *control = dynamic_cast<const TGControlWidget *>(&screen.ChildAt(i));
		if (control != nullptr && control->Focused) {
			// Fails the test without stopping it; the later index is then returned.
			EXPECT_EQ(found, -1) << "two focused controls";
			found = i;
		}
	}
	return found;
}

} // namespace

TEST_F(WidgetTest, BaseWidgetClicksOnPressAndTheTopmostConsumes)
{
	TGWidget root;
	TGWidget &back = root.AddChild<TGWidget>();
	back.SetSprite("box");
	TGWidget &front = root.AddChild<TGWidget>();
	front.SetSprite("box");
	TGDummyWidget &decoration = root.AddChild<TGDummyWidget>();
	decoration.SetSprite("box");
	std::vector<std::string> clicked;
	back.OnClick = [&clicked](TGWidget &) { clicked.push_back("back"); };
	front.OnClick = [&clicked](TGWidget &) { clicked.push_back("front"); };
	decoration.OnClick = [&clicked](TGWidget &) { clicked.push_back("decoration"); };

	// The dummy widget is added last but must not take the press, so front, the topmost clickable
	// child, is clicked and captures the mouse.
	EXPECT_EQ(Press(root, 10, 10), GM_Consumed);
	EXPECT_EQ(clicked, std::vector<std::string>{"front"});
	EXPECT_EQ(CapturedWidget, &front);
	Send(root, TGMessage::Mouse(GM_MouseUp, 10, 10));
	EXPECT_EQ(CapturedWidget, nullptr); // the captured widget releases itself

	// With front no longer clickable, the same press falls through to back.
	front.Clickable = false;
	Press(root, 10, 10);
	EXPECT_EQ(clicked, (std::vector<std::string>{"front", "back"}));
}

TEST_F(WidgetTest, BroadcastReachesChildrenLastToFirstBeforeTheParentAndPassesHiddenWidgets)
{
	std::vector<std::string> log;
	TLoggingWidget root("root", log);
	TLoggingWidget &first = root.AddChild<TLoggingWidget>("first", log);
	first.AddChild<TLoggingWidget>("first.child", log);
	root.AddChild<TLoggingWidget>("second", log);

	// Expected order: children from last to first, each child's own children before the child
	// itself, and the parent after all of them.
	Move(root, 0, 0);
	EXPECT_EQ(log, (std::vector<std::string>{"second", "first.child", "first", "root"}));

	// A hidden widget does not handle the message, but its children still see it.
	log.clear();
	// Only first stops handling the message; its child still logs.
	first.Visible = false;
	Move(root, 0, 0);
	EXPECT_EQ(log, (std::vector<std::string>{"second", "first.child", "root"}));
}

namespace {

struct THitCase {
	uint8_t Align;
	double X;
	double Y;
	bool Hit;
};

} // namespace

// Worked case for align 0: key (10, 20) plus parent (100, 200) puts the top-left corner at (110,
// 220), and the 40 x 30 picture ends at (150, 250). Both ends are excluded, so x from 111 to 149
// and y from 221 to 249 hit. Centred: 110 - 20 = 90 and 220 - 15 = 205.
TEST_F(WidgetTest, HitTestIsStrictAndAddsAnchorAndParent)
{
	// Picture "box" 40 x 30, key at (10, 20), parent's current position (100, 200).
	const std::vector<THitCase> cases = {
		{0, 110, 220, false}, // left and top edge pixels
		{0, 111, 221, true},
		{0, 149, 249, true},
		{0, 150, 249, false}, // right edge
		{0, 149, 250, false}, // bottom edge
		{0, 30, 40, false}, // where it would be without the parent
		{5, 91, 206, true}, // centred: top-left at (90, 205) + parent
		{5, 90, 206, false},
		{5, 129, 234, true},
		{5, 130, 234, false},
	};
	for (const THitCase &c : cases) {
		SCOPED_TRACE(testing::Message() << "align " << int(c.Align) << " at " << c.X << "," << c.Y);
		// HitTest adds the parent's last key position, so the parent only needs a key, not a
		// picture.
		TAnimation parent;
		parent.LastKey().X = 100;
		parent.LastKey().Y = 200;
		TGWidget widget;
		widget.Parent = &parent;
		widget.SetSprite("box");
		widget.LastKey().X = 10;
		widget.LastKey().Y = 20;
		widget.LastKey().Align = c.Align;
		EXPECT_EQ(widget.HitTest(c.X, c.Y), c.Hit);
	}
}

namespace {

struct TNavCase {
	const char *Name;
	std::vector<std::pair<int, int>> Positions;
	std::vector<int> Disabled;
	int Focused; // -1: none
	int Key;
	uint8_t Shift;
	int ExpectFocused;
	bool ExpectConsumed;
};

} // namespace

TEST_F(WidgetTest, FocusNavigationChoosesTheNextControl)
{
	// Grid: 0 (100,100)  1 (200,100)  2 (300,100)
	//           3 (150,200)  4 (250,200)
	const std::vector<std::pair<int, int>> grid = {{100, 100}, {200, 100}, {300, 100}, {150, 200}, {250, 200}};
	// From 0 (100,100), Down picks row 200 and then 3 at x 150 over 4 at x 250. From 4 (250,200),
	// Up finds 1 and 2 both 50 pixels away and takes the earlier child. In the "without a same-row
	// control" case, no control lies at y 100, x 200 is nearest, and y 120 beats y 150.
	const std::vector<TNavCase> cases = {
		{"first key only focuses", grid, {}, -1, KeyRight, 0, 0, true},
		{"first Enter only focuses", grid, {}, -1, KeyEnter, 0, 0, true},
		{"first key skips a disabled control", grid, {0}, -1, KeyDown, 0, 1, true},
		{"right to the neighbour", grid, {}, 0, KeyRight, 0, 1, true},
		{"left to the neighbour", grid, {}, 1, KeyLeft, 0, 0, true},
		{"right skips a disabled control", grid, {1}, 0, KeyRight, 0, 2, true},
		{"nothing further right: stays, consumed", grid, {}, 2, KeyRight, 0, 2, true},
		{"down: nearest row, then nearest column", grid, {}, 0, KeyDown, 0, 3, true},
		{"up: equal distances, the earlier child", grid, {}, 4, KeyUp, 0, 1, true},
		{"right prefers the same row over a nearer control", {{100, 100}, {400, 100}, {150, 130}}, {}, 0, KeyRight,
			0, 1, true},
		{"right without a same-row control: nearest, then closest row",
			{{100, 100}, {200, 150}, {200, 120}, {300, 101}}, {}, 0, KeyRight, 0, 2, true},
		{"Alt+Enter is left to the main form", grid, {}, 0, KeyEnter, AltBit, 0, false},
		{"other keys are consumed", grid, {}, 0, 65, 0, 0, true},
	};
	// Button i sits at child index i + 1 because a plain widget is added first, hence the + 1 in
	// the disabling, focusing and checking below.
	for (const TNavCase &c : cases) {
		SCOPED_TRACE(c.Name);
		TGWidgetScreen screen;
		screen.AddChild<TGWidget>(); // a plain child is no control
		int clicks = 0;
		for (const auto &[x, y] : c.Positions) {
			TGButton &button = AddBoxButton(screen, x, y);
			button.OnClick = [&clicks](TGWidget &) { ++clicks; };
		}
		for (const int index : c.Disabled)
			static_cast<TGButton &>(screen.ChildAt(index + 1)).SetDisabled(true);
		if (c.Focused >= 0)
			static_cast<TGButton &>(screen.ChildAt(c.Focused + 1)).SetFocused(true);

		// Alt+Enter is the one case expected to come back unconsumed.
		EXPECT_EQ(Key(screen, c.Key, c.Shift) == GM_Consumed, c.ExpectConsumed);
		EXPECT_EQ(FocusedIndex(screen), c.ExpectFocused + 1);
		// Moving the focus, or taking it with Enter when nothing had it, must never click.
		EXPECT_EQ(clicks, 0);
	}
}

TEST_F(WidgetTest, KeyboardNavigationOffLeavesKeysAlone)
{
	TGWidgetScreen screen;
	AddBoxButton(screen, 0, 0);
	screen.KeyboardNavigation = false;
	// With navigation off, the arrow comes back as an unconsumed key-down and no control gains the
	// focus.
	EXPECT_EQ(Key(screen, KeyRight), GM_KeyDown);
	EXPECT_EQ(FocusedIndex(screen), -1);
}

TEST_F(WidgetTest, EnterClicksTheFocusedButtonOrDoubleClicksWithoutOnClick)
{
	TGWidgetScreen screen;
	TGButton &withClick = AddBoxButton(screen, 0, 0);
	TGButton &dblOnly = AddBoxButton(screen, 100, 0);
	std::vector<std::string> log;
	withClick.OnClick = [&log](TGWidget &) { log.push_back("click"); };
	withClick.OnDblClick = [&log](TGWidget &) { log.push_back("dbl"); };
	dblOnly.OnDblClick = [&log](TGWidget &) { log.push_back("dbl only"); };
	withClick.SetFocused(true);
	// Enter on withClick fires OnClick only; Right then moves the focus to dblOnly, whose Enter
	// falls back to OnDblClick because it has no OnClick.
	Key(screen, KeyEnter);
	Key(screen, KeyRight);
	Key(screen, KeyEnter);
	EXPECT_EQ(log, (std::vector<std::string>{"click", "dbl only"}));
	// Disabled while it has the focus: Enter does not press it.
	dblOnly.SetDisabled(true);
	// The Enter is still consumed, but nothing is fired.
	EXPECT_EQ(Key(screen, KeyEnter), GM_Consumed);
	EXPECT_EQ(log, (std::vector<std::string>{"click", "dbl only"}));
}

namespace {

struct TEnterCase {
	const char *Name;
	uint32_t Gap;
	bool ArrowBetween;
	std::vector<std::string> Expected;
};

} // namespace

TEST_F(WidgetTest, EnterOnAToggleClicksOnceAndTwiceQuicklyDoubleClicks)
{
	// Both Enters flip Checked, so the toggle ends unchecked. A gap of 150 ms is under 200, so the
	// second Enter fires OnDblClick; at exactly 200 it is a second click.
	const std::vector<TEnterCase> cases = {
		{"within 200 ms", 150, false, {"click on", "dbl off"}},
		{"exactly 200 ms", 200, false, {"click on", "click off"}},
		{"an arrow key in between", 50, true, {"click on", "click off"}},
	};
	for (const TEnterCase &c : cases) {
		SCOPED_TRACE(c.Name);
		TGWidgetScreen screen;
		TGToggleButton &toggle = screen.AddChild<TGToggleButton>();
		toggle.SetPictures("box");
		std::vector<std::string> log;
		toggle.OnClick = [&log, &toggle](TGWidget &) { log.push_back(toggle.Checked ? "click on" : "click off"); };
		toggle.OnDblClick = [&log, &toggle](TGWidget &) { log.push_back(toggle.Checked ? "dbl on" : "dbl off"); };
		toggle.SetFocused(true);

		Key(screen, KeyEnter);
		// Tick is the clock used to time the two Enters.
		Tick += c.Gap;
		// A key between the two Enters breaks the pair even within the time limit.
		if (c.ArrowBetween)
			Key(screen, KeyUp);
		Key(screen, KeyEnter);
		EXPECT_EQ(log, c.Expected);
		EXPECT_FALSE(toggle.Checked);
	}
}

TEST_F(WidgetTest, ShowingAScreenFocusesItsFirstFocusableControl)
{
	TGWidgetScreen screen;
	TGButton &disabled = AddBoxButton(screen, 0, 0);
	TGButton &second = AddBoxButton(screen, 100, 0);
	disabled.SetDisabled(true);
	// Showing the screen again focuses the first control that can take the focus, passing over the
	// disabled one.
	screen.SetVisible(false);
	screen.SetVisible(true);
	EXPECT_TRUE(second.Focused);
	EXPECT_EQ(second.State, BS_Highlighted);
	EXPECT_FALSE(disabled.Focused);
	EXPECT_EQ(disabled.State, BS_Disabled);

	// Hiding takes the focus away and puts the button back to its normal state.
	screen.SetVisible(false);
	EXPECT_FALSE(second.Focused);
	EXPECT_EQ(second.State, BS_Normal);
	// Focus changes never enable a disabled button.
	disabled.SetFocused(true);
	EXPECT_EQ(disabled.State, BS_Disabled);
}

namespace {

struct THiddenCase {
	const char *Name;
	int Key;
	int ExpectFocused; // -1: none
};

} // namespace

TEST_F(WidgetTest, AHiddenControlNeitherKeepsNorTakesTheFocusNorTakesEnter)
{
	// Buttons 0 (0,0), 1 (100,0), 2 (200,0); 0 has the focus, then 0 and 2 are hidden.
	const std::vector<THiddenCase> cases = {
		{"Enter only moves the focus off the hidden button", KeyEnter, 1},
		{"an arrow moves it off too", KeyRight, 1},
		{"a second Enter presses the visible one", -1, 1},
	};
	for (const THiddenCase &c : cases) {
		SCOPED_TRACE(c.Name);
		TGWidgetScreen screen;
		std::vector<int> clicks;
		for (int i = 0; i < 3; ++i) {
			TGButton &button = AddBoxButton(screen, 100 * i, 0);
			button.OnClick = [&clicks, i](TGWidget &) { clicks.push_back(i); };
		}
		static_cast<TGButton &>(screen.ChildAt(0)).SetFocused(true);
		screen.ChildAt(0).SetVisible(false);
		screen.ChildAt(2).SetVisible(false);
		if (c.Key >= 0) {
			EXPECT_EQ(Key(screen, c.Key), GM_Consumed);
			EXPECT_TRUE(clicks.empty());
		} else {
			// The first Enter only moves the focus to 1; the second presses it.
			Key(screen, KeyEnter);
			Key(screen, KeyEnter);
			EXPECT_EQ(clicks, (std::vector<int>{1}));
		}
		EXPECT_EQ(FocusedIndex(screen), c.ExpectFocused);
		// Arrows never land on a hidden button either.
		Key(screen, KeyRight);
		Key(screen, KeyLeft);
		EXPECT_EQ(FocusedIndex(screen), 1);
	}
	// Showing the screen again passes over a hidden focused control.
	TGWidgetScreen screen;
	TGButton &first = AddBoxButton(screen, 0, 0);
	TGButton &second = AddBoxButton(screen, 100, 0);
	first.SetFocused(true);
	first.SetVisible(false);
	// FocusFirst must drop the focus from the hidden first button and give it to the visible one.
	screen.FocusFirst();
	EXPECT_FALSE(first.Focused);
	EXPECT_TRUE(second.Focused);
}

TEST_F(WidgetTest, FindChildByExactName)
{
	TGWidget root;
	root.AddChild<TGWidget>().Name = "bt_ok";
	TGButton &menu = root.AddChild<TGButton>();
	menu.Name = "bt_menu";
	EXPECT_EQ(&root.FindChild("bt_menu"), &menu);
	// Names are matched exactly, so a different case is not found.
	EXPECT_EQ(root.FindChildOrNone("BT_MENU"), nullptr);
	// FindChild raises a game error naming the missing child where FindChildOrNone returns null.
	ExpectGameError([&root] { root.FindChild("bt_cancel"); }, "Child widget \"bt_cancel\" not found!");
}

TEST_F(WidgetTest, CaptureIsDroppedWhenTheCapturedWidgetIsHiddenOrFreed)
{
	TGWidget root;
	TGButton &first = AddBoxButton(root, 0, 0);
	Press(root, 5, 5);
	ASSERT_EQ(CapturedWidget, &first);
	// Hiding an ancestor is enough to release the capture held by its child.
	root.SetVisible(false);
	EXPECT_EQ(CapturedWidget, nullptr);
	EXPECT_EQ(first.State, BS_Normal); // hiding un-presses

	root.SetVisible(true);
	TGButton &second = AddBoxButton(root, 100, 0);
	Press(root, 105, 5);
	ASSERT_EQ(CapturedWidget, &second);
	// Removing the captured child frees it and clears the capture, so nothing keeps pointing at
	// the freed widget.
	root.RemoveChild(second);
	EXPECT_EQ(CapturedWidget, nullptr);
	EXPECT_EQ(root.ChildCount(), 1);
}

TEST_F(WidgetTest, ShowAndHideCallDoShowAndDoHideOnTheWholeTree)
{
	// Counts the callbacks without calling the base versions.
	struct TCounting : TGWidget {
		int Shown = 0;
		int Hidden = 0;
		void DoShow() override { ++Shown; }
		void DoHide() override { ++Hidden; }
	};
	TCounting root;
	TCounting &child = root.AddChild<TCounting>();
	// Adding a child calls neither callback.
	EXPECT_EQ(root.Shown + child.Shown, 0); // not on creation
	// SetVisible on the root runs DoHide and then DoShow once on the child as well.
	root.SetVisible(false);
	root.SetVisible(true);
	EXPECT_EQ(child.Hidden, 1);
	EXPECT_EQ(child.Shown, 1);
	EXPECT_TRUE(child.Visible);
}

TEST_F(WidgetTest, RenderTreeDrawsParentThenChildrenAndSkipsHiddenSubtrees)
{
	TGWidget root;
	root.SetSprite("box");
	TGWidget &first = root.AddChild<TGWidget>();
	first.SetSprite("walk");
	first.AddChild<TGWidget>().SetSprite("spin");
	root.AddChild<TGWidget>().SetSprite("spin");
	// The draw log is cleared first so that only this frame's calls are compared.
	FrameTime = 0.01;
	animtest::DrawLog().clear();
	root.RenderTree();
	std::vector<std::string> drawn;
	for (const auto &call : animtest::DrawLog())
		drawn.push_back(call.Sequence);
	// Each parent is drawn before its children, in child order: root, first, first's child, then
	// the second child.
	EXPECT_EQ(drawn, (std::vector<std::string>{"box", "walk", "spin", "spin"}));

	first.Visible = false;
	animtest::DrawLog().clear();
	root.RenderTree();
	// Hiding first skips both its picture and its child's, leaving the root and the second child.
	EXPECT_EQ(animtest::DrawLog().size(), 2u);
}
