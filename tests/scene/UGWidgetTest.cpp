#include "scene/UGButton.h"
#include "scene/UGWidget.h"

#include "WidgetTestKit.h"

#include <string>
#include <tuple>
#include <vector>

using namespace vantero;
using namespace vantero::widgettest;

namespace {

// A button with the 40 x 30 picture "box" whose top-left is at (x, y).
TGButton &AddBoxButton(TGWidget &parent, int x, int y)
{
	TGButton &button = parent.AddChild<TGButton>();
	button.SetPictures("box");
	TKey &key = button.AddKey(false, 0);
	key.X = x;
	key.Y = y;
	return button;
}

// A widget that logs the mouse moves it handles.
class TLoggingWidget : public TGWidget {
public:
	TLoggingWidget(std::string name, std::vector<std::string> &log) : Log(log) { Name = std::move(name); }

protected:
	void OnMouseMoveMessage(TGMessage &) override { Log.push_back(Name); }

private:
	std::vector<std::string> &Log;
};

// Index of the single focused control child (-1 when none; fails when several).
int FocusedIndex(const TGWidget &screen)
{
	int found = -1;
	for (int i = 0; i < screen.ChildCount(); ++i) {
		const auto *control = dynamic_cast<const TGControlWidget *>(&screen.ChildAt(i));
		if (control != nullptr && control->Focused) {
			EXPECT_EQ(found, -1) << "two focused controls";
			found = i;
		}
	}
	return found;
}

} // namespace

// --- Mouse on a button ---

struct TMouseStep {
	uint16_t Msg;
	bool Inside;
};

struct TButtonMouseCase {
	const char *Name;
	bool Disabled;
	std::string PressSound;
	std::vector<TMouseStep> Steps;
	int Clicks;
	uint8_t FinalState;
	std::vector<std::string> Sounds;
};

TEST_F(WidgetTest, ButtonMouseSequences)
{
	const std::vector<TButtonMouseCase> cases = {
		{"click", false, "", {{GM_MouseDown, true}, {GM_MouseUp, true}}, 1, BS_Highlighted, {"ui/press"}},
		{"release outside", false, "", {{GM_MouseDown, true}, {GM_MouseUp, false}}, 0, BS_Normal, {"ui/press"}},
		{"press outside", false, "", {{GM_MouseDown, false}, {GM_MouseUp, true}}, 0, BS_Normal, {}},
		{"own press sound", false, "ui/mine", {{GM_MouseDown, true}, {GM_MouseUp, true}}, 1, BS_Highlighted,
			{"ui/mine"}},
		{"dragged out and back", false, "",
			{{GM_MouseDown, true}, {GM_MouseMove, false}, {GM_MouseMove, true}, {GM_MouseUp, true}}, 1,
			BS_Highlighted, {"ui/press", "ui/hover"}},
		{"hover", false, "", {{GM_MouseMove, true}}, 0, BS_Highlighted, {"ui/hover"}},
		{"hover and leave", false, "", {{GM_MouseMove, true}, {GM_MouseMove, false}}, 0, BS_Normal, {"ui/hover"}},
		{"disabled click", true, "", {{GM_MouseDown, true}, {GM_MouseUp, true}}, 0, BS_Disabled, {}},
		{"disabled hover", true, "", {{GM_MouseMove, true}}, 0, BS_Disabled, {}},
	};
	for (const TButtonMouseCase &c : cases) {
		SCOPED_TRACE(c.Name);
		TGWidget root;
		TGButton &button = AddBoxButton(root, 100, 50);
		button.HoverSound = "ui/hover";
		button.PressSound = c.PressSound;
		button.SetDisabled(c.Disabled);
		int clicks = 0;
		button.OnClick = [&clicks](TGWidget &) { ++clicks; };
		Sound->Played.clear();
		Sound->Volumes.clear();
		for (const TMouseStep &step : c.Steps) {
			const int x = step.Inside ? 120 : 300;
			const int y = step.Inside ? 65 : 300;
			if (step.Msg == GM_MouseUp)
				Release(root, x, y);
			else
				Send(root, TGMessage::Mouse(step.Msg, x, y));
		}
		EXPECT_EQ(clicks, c.Clicks);
		EXPECT_EQ(button.State, c.FinalState);
		EXPECT_EQ(Sound->Played, c.Sounds);
		EXPECT_EQ(Sound->Volumes, std::vector<int>(c.Sounds.size(), -1));
		EXPECT_EQ(CapturedWidget, nullptr);
	}
}

TEST_F(WidgetTest, ButtonWithoutSoundEngineOrConfigurationStillClicks)
{
	SoundEngine = nullptr;
	Config = nullptr;
	TGWidget root;
	TGButton &button = AddBoxButton(root, 0, 0);
	button.HoverSound = "ui/hover";
	int clicks = 0;
	button.OnClick = [&clicks](TGWidget &) { ++clicks; };
	Move(root, 5, 5);
	Press(root, 5, 5);
	Release(root, 5, 5);
	EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, OverlappingButtonsTheLaterChildTakesThePress)
{
	TGWidget root;
	TGButton &below = AddBoxButton(root, 100, 50);
	TGButton &above = AddBoxButton(root, 110, 55);
	int belowClicks = 0;
	int aboveClicks = 0;
	int belowPresses = 0;
	below.OnClick = [&belowClicks](TGWidget &) { ++belowClicks; };
	above.OnClick = [&aboveClicks](TGWidget &) { ++aboveClicks; };
	below.OnPress = [&belowPresses](TGWidget &) { ++belowPresses; };

	Press(root, 120, 65);
	EXPECT_EQ(CapturedWidget, &above);
	EXPECT_EQ(above.State, BS_Pressed);
	EXPECT_EQ(below.State, BS_Normal);
	EXPECT_EQ(belowPresses, 1); // it sees the press, but does not take it
	Release(root, 120, 65);
	EXPECT_EQ(aboveClicks, 1);
	EXPECT_EQ(belowClicks, 0);
}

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

	EXPECT_EQ(Press(root, 10, 10), GM_Consumed);
	EXPECT_EQ(clicked, std::vector<std::string>{"front"});
	EXPECT_EQ(CapturedWidget, &front);
	Send(root, TGMessage::Mouse(GM_MouseUp, 10, 10));
	EXPECT_EQ(CapturedWidget, nullptr); // the captured widget releases itself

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

	Move(root, 0, 0);
	EXPECT_EQ(log, (std::vector<std::string>{"second", "first.child", "first", "root"}));

	// A hidden widget does not handle the message, but its children still see it.
	log.clear();
	first.Visible = false;
	Move(root, 0, 0);
	EXPECT_EQ(log, (std::vector<std::string>{"second", "first.child", "root"}));
}

// --- Hit tests ---

struct THitCase {
	uint8_t Align;
	double X;
	double Y;
	bool Hit;
};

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

TEST_F(WidgetTest, ButtonHitTestIgnoresAnchorAndParent)
{
	TAnimation parent;
	parent.LastKey().X = 100;
	TGButton button;
	button.Parent = &parent;
	button.SetSprite("box");
	button.LastKey().X = 10;
	button.LastKey().Y = 20;
	button.LastKey().Align = 5;
	EXPECT_FALSE(button.ButtonHitTest(10, 21));
	EXPECT_TRUE(button.ButtonHitTest(11, 21));
	EXPECT_TRUE(button.ButtonHitTest(49, 49));
	EXPECT_FALSE(button.ButtonHitTest(50, 49));
	EXPECT_FALSE(button.ButtonHitTest(111, 21));
}

// --- Focus navigation ---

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

TEST_F(WidgetTest, FocusNavigationChoosesTheNextControl)
{
	// Grid: 0 (100,100)  1 (200,100)  2 (300,100)
	//           3 (150,200)  4 (250,200)
	const std::vector<std::pair<int, int>> grid = {{100, 100}, {200, 100}, {300, 100}, {150, 200}, {250, 200}};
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

		EXPECT_EQ(Key(screen, c.Key, c.Shift) == GM_Consumed, c.ExpectConsumed);
		EXPECT_EQ(FocusedIndex(screen), c.ExpectFocused + 1);
		EXPECT_EQ(clicks, 0);
	}
}

TEST_F(WidgetTest, KeyboardNavigationOffLeavesKeysAlone)
{
	TGWidgetScreen screen;
	AddBoxButton(screen, 0, 0);
	screen.KeyboardNavigation = false;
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
	Key(screen, KeyEnter);
	Key(screen, KeyRight);
	Key(screen, KeyEnter);
	EXPECT_EQ(log, (std::vector<std::string>{"click", "dbl only"}));
}

struct TEnterCase {
	const char *Name;
	uint32_t Gap;
	bool ArrowBetween;
	std::vector<std::string> Expected;
};

TEST_F(WidgetTest, EnterOnAToggleClicksOnceAndTwiceQuicklyDoubleClicks)
{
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
		Tick += c.Gap;
		if (c.ArrowBetween)
			Key(screen, KeyUp);
		Key(screen, KeyEnter);
		EXPECT_EQ(log, c.Expected);
		EXPECT_FALSE(toggle.Checked);
	}
}

TEST_F(WidgetTest, ToggleFlipsOnAClickOnly)
{
	TGWidget root;
	TGToggleButton &toggle = root.AddChild<TGToggleButton>();
	toggle.SetPictures("box");
	bool checkedAtClick = false;
	toggle.OnClick = [&](TGWidget &) { checkedAtClick = toggle.Checked; };
	Press(root, 5, 5);
	Release(root, 5, 5);
	EXPECT_TRUE(toggle.Checked);
	EXPECT_TRUE(checkedAtClick);
	Press(root, 5, 5);
	Release(root, 500, 5);
	EXPECT_TRUE(toggle.Checked);
}

TEST_F(WidgetTest, ShowingAScreenFocusesItsFirstFocusableControl)
{
	TGWidgetScreen screen;
	TGButton &disabled = AddBoxButton(screen, 0, 0);
	TGButton &second = AddBoxButton(screen, 100, 0);
	disabled.SetDisabled(true);
	screen.SetVisible(false);
	screen.SetVisible(true);
	EXPECT_TRUE(second.Focused);
	EXPECT_EQ(second.State, BS_Highlighted);
	EXPECT_FALSE(disabled.Focused);
	EXPECT_EQ(disabled.State, BS_Disabled);

	screen.SetVisible(false);
	EXPECT_FALSE(second.Focused);
	EXPECT_EQ(second.State, BS_Normal);
	// Focus changes never enable a disabled button.
	disabled.SetFocused(true);
	EXPECT_EQ(disabled.State, BS_Disabled);
}

// --- Slider knob ---

TEST_F(WidgetTest, KnobDraggedByTheMouseStaysInItsRange)
{
	const std::vector<std::pair<int, int>> moves = {{300, 200}, {0, 50}, {160, 150}};
	TGWidget root;
	TGTrackedButton &knob = root.AddChild<TGTrackedButton>();
	knob.SetPictures("box");
	knob.SetKnobX(100);
	knob.LastKey().Y = 50;
	knob.MinX = 50;
	knob.MaxX = 200;
	int tracks = 0;
	knob.OnTrack = [&tracks](TGWidget &) { ++tracks; };

	Press(root, 110, 60); // grabbed 10 pixels right of its x
	for (const auto &[mouseX, expectedX] : moves) {
		Move(root, mouseX, 60);
		EXPECT_EQ(knob.PositionX(), expectedX) << "mouse at " << mouseX;
	}
	EXPECT_EQ(tracks, 3);
	Release(root, 160, 60);
	Move(root, 300, 60);
	EXPECT_EQ(knob.PositionX(), 150);
	EXPECT_EQ(tracks, 3);
}

struct TKnobKeyCase {
	int StartX;
	int Key;
	bool Focused;
	int ExpectX;
	bool ExpectConsumed;
};

TEST_F(WidgetTest, KnobMovedByKeysStaysInItsRange)
{
	const std::vector<TKnobKeyCase> cases = {
		{100, KeyRight, true, 110, true},
		{100, KeyLeft, true, 90, true},
		{195, KeyRight, true, 200, true},
		{55, KeyLeft, true, 50, true},
		{100, KeyUp, true, 100, false},
		{100, KeyRight, false, 100, false},
	};
	for (const TKnobKeyCase &c : cases) {
		SCOPED_TRACE(testing::Message() << "from " << c.StartX << " key " << c.Key);
		TGWidget root;
		TGTrackedButton &knob = root.AddChild<TGTrackedButton>();
		knob.SetPictures("box");
		knob.SetKnobX(c.StartX);
		knob.MinX = 50;
		knob.MaxX = 200;
		knob.Focused = c.Focused;
		int tracks = 0;
		knob.OnTrack = [&tracks](TGWidget &) { ++tracks; };
		EXPECT_EQ(Key(root, c.Key) == GM_Consumed, c.ExpectConsumed);
		EXPECT_EQ(knob.PositionX(), c.ExpectX);
		EXPECT_EQ(tracks, c.ExpectConsumed ? 1 : 0);
	}
}

// --- Pictures ---

TEST_F(WidgetTest, ButtonPicturesFollowTheState)
{
	AddSequence("ui/btn01", 1, 40, 30);
	AddSequence("ui/btn02", 1, 40, 30);
	AddSequence("ui/btn03", 1, 40, 30);
	AddSequence("ui/btn04", 1, 40, 30);
	TGButton four;
	four.SetPictures("ui/btn");
	TGButton single;
	single.SetPictures("walk");
	const std::vector<std::string> names = {"ui/btn01", "ui/btn02", "ui/btn03", "ui/btn04"};
	for (uint8_t state = 0; state < 4; ++state) {
		four.SetLook(state);
		single.SetLook(state);
		EXPECT_EQ(four.GetSpriteName(), names[state]);
		EXPECT_EQ(single.GetSpriteName(), "walk");
		EXPECT_EQ(single.GetCurrent().FrameIndex(), state);
	}
	// Only a normal picture: highlighted and pressed fall back to it, disabled shows nothing.
	TGButton plain;
	plain.SetSpriteNormal("box");
	const std::vector<std::string> plainNames = {"box", "box", "box", ""};
	for (uint8_t state = 0; state < 4; ++state) {
		plain.SetLook(state);
		EXPECT_EQ(plain.GetSpriteName(), plainNames[state]);
	}
}

TEST_F(WidgetTest, TogglePicturesFollowChecked)
{
	TGToggleButton toggle;
	toggle.SpriteOnHover = "spin";
	toggle.SetSpriteOn("walk");
	toggle.SetSpriteOff("box");
	EXPECT_EQ(toggle.GetSpriteName(), "box");
	toggle.SetChecked(true);
	EXPECT_EQ(toggle.GetSpriteName(), "walk");
	toggle.SetLook(BS_Highlighted);
	EXPECT_EQ(toggle.GetSpriteName(), "spin");
}

// --- Children and capture ---

TEST_F(WidgetTest, FindChildByExactName)
{
	TGWidget root;
	root.AddChild<TGWidget>().Name = "bt_ok";
	TGButton &menu = root.AddChild<TGButton>();
	menu.Name = "bt_menu";
	EXPECT_EQ(&root.FindChild("bt_menu"), &menu);
	EXPECT_EQ(root.FindChildOrNone("BT_MENU"), nullptr);
	ExpectGameError([&root] { root.FindChild("bt_cancel"); }, "Child widget \"bt_cancel\" not found!");
}

TEST_F(WidgetTest, CaptureIsDroppedWhenTheCapturedWidgetIsHiddenOrFreed)
{
	TGWidget root;
	TGButton &first = AddBoxButton(root, 0, 0);
	Press(root, 5, 5);
	ASSERT_EQ(CapturedWidget, &first);
	root.SetVisible(false);
	EXPECT_EQ(CapturedWidget, nullptr);
	EXPECT_EQ(first.State, BS_Normal); // hiding un-presses

	root.SetVisible(true);
	TGButton &second = AddBoxButton(root, 100, 0);
	Press(root, 105, 5);
	ASSERT_EQ(CapturedWidget, &second);
	root.RemoveChild(second);
	EXPECT_EQ(CapturedWidget, nullptr);
	EXPECT_EQ(root.ChildCount(), 1);
}

TEST_F(WidgetTest, ReleaseButtonsUnpressesAndUnfocusesEnabledButtons)
{
	TGWidget root;
	TGButton &pressed = AddBoxButton(root, 0, 0);
	TGButton &disabled = AddBoxButton(root, 100, 0);
	disabled.SetDisabled(true);
	disabled.Focused = true;
	Press(root, 5, 5);
	root.ReleaseButtons();
	EXPECT_EQ(CapturedWidget, nullptr);
	EXPECT_EQ(pressed.State, BS_Normal);
	EXPECT_FALSE(pressed.Focused);
	EXPECT_TRUE(disabled.Focused);
	EXPECT_EQ(disabled.State, BS_Disabled);
}

TEST_F(WidgetTest, ShowAndHideCallDoShowAndDoHideOnTheWholeTree)
{
	struct TCounting : TGWidget {
		int Shown = 0;
		int Hidden = 0;
		void DoShow() override { ++Shown; }
		void DoHide() override { ++Hidden; }
	};
	TCounting root;
	TCounting &child = root.AddChild<TCounting>();
	EXPECT_EQ(root.Shown + child.Shown, 0); // not on creation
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
	FrameTime = 0.01;
	animtest::DrawLog().clear();
	root.RenderTree();
	std::vector<std::string> drawn;
	for (const auto &call : animtest::DrawLog())
		drawn.push_back(call.Sequence);
	EXPECT_EQ(drawn, (std::vector<std::string>{"box", "walk", "spin", "spin"}));

	first.Visible = false;
	animtest::DrawLog().clear();
	root.RenderTree();
	EXPECT_EQ(animtest::DrawLog().size(), 2u);
}
