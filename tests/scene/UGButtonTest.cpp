/*
 * Tests TGButton and its toggle and tracked-knob variants through the kit's mouse and key
 * messages. They cover click, hover and drag sequences with their sounds and states, overlapping
 * buttons, the hit test, knob dragging and key stepping, state pictures, and ReleaseButtons.
 */
#include "scene/UGButton.h"

#include "WidgetTestKit.h"

#include <string>
#include <vector>

using namespace vantero;
using namespace vantero::widgettest;

namespace {

class ButtonTest : public WidgetTest {};

struct TMouseStep {
	uint16_t Msg;
	bool Inside;
};

// With PressSound empty, the cases expect the default ui/press. Every sound is expected at volume
// -1.
struct TButtonMouseCase {
	const char *Name;
	bool Disabled;
	std::string PressSound;
	std::vector<TMouseStep> Steps;
	int Clicks;
	uint8_t FinalState;
	std::vector<std::string> Sounds;
};

} // namespace

TEST_F(ButtonTest, ButtonMouseSequences)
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
	// Each case gets a fresh tree and a cleared sound log, so nothing carries over between cases.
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
			// Inside points fall in the box at (100, 50); outside points lie well away from it.
			const int x = step.Inside ? 120 : 300;
			const int y = step.Inside ? 65 : 300;
			if (step.Msg == GM_MouseUp)
				Release(root, x, y);
			else
				Send(root, TGMessage::Mouse(step.Msg, x, y));
		}
		// A click needs both the press and the release inside. Leaving and re-entering while
		// pressed plays the hover sound and still clicks, and a disabled button does nothing.
		// Capture is released in every case.
		EXPECT_EQ(clicks, c.Clicks);
		EXPECT_EQ(button.State, c.FinalState);
		EXPECT_EQ(Sound->Played, c.Sounds);
		EXPECT_EQ(Sound->Volumes, std::vector<int>(c.Sounds.size(), -1));
		EXPECT_EQ(CapturedWidget, nullptr);
	}
}

TEST_F(ButtonTest, ButtonWithoutSoundEngineOrConfigurationStillClicks)
{
	// Hover, press and click must work with neither the sound engine nor the configuration.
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

TEST_F(ButtonTest, OverlappingButtonsTheLaterChildTakesThePress)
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

	// The later child captures the press; the earlier one still gets OnPress but stays BS_Normal.
	Press(root, 120, 65);
	EXPECT_EQ(CapturedWidget, &above);
	EXPECT_EQ(above.State, BS_Pressed);
	EXPECT_EQ(below.State, BS_Normal);
	EXPECT_EQ(belowPresses, 1); // it sees the press, but does not take it
	Release(root, 120, 65);
	EXPECT_EQ(aboveClicks, 1);
	EXPECT_EQ(belowClicks, 0);
}

TEST_F(ButtonTest, ButtonHitTestIgnoresAnchorAndParent)
{
	TAnimation parent;
	parent.LastKey().X = 100;
	TGButton button;
	button.Parent = &parent;
	button.SetSprite("box");
	button.LastKey().X = 10;
	button.LastKey().Y = 20;
	button.LastKey().Align = 5;
	// The hit test uses the 40 x 30 box at (10, 20) and ignores Align 5 and the parent's X 100. At
	// x 10 it misses and at 11 it hits; at 49 it hits and at 50 it misses, so the left edge counts
	// as outside.
	EXPECT_FALSE(button.ButtonHitTest(10, 21));
	EXPECT_TRUE(button.ButtonHitTest(11, 21));
	EXPECT_TRUE(button.ButtonHitTest(49, 49));
	EXPECT_FALSE(button.ButtonHitTest(50, 49));
	EXPECT_FALSE(button.ButtonHitTest(111, 21));
}

TEST_F(ButtonTest, ToggleFlipsOnAClickOnly)
{
	TGWidget root;
	TGToggleButton &toggle = root.AddChild<TGToggleButton>();
	toggle.SetPictures("box");
	bool checkedAtClick = false;
	// Checked flips before OnClick, so the handler sees the new value. A release outside is no
	// click and flips nothing.
	toggle.OnClick = [&](TGWidget &) { checkedAtClick = toggle.Checked; };
	Press(root, 5, 5);
	Release(root, 5, 5);
	EXPECT_TRUE(toggle.Checked);
	EXPECT_TRUE(checkedAtClick);
	Press(root, 5, 5);
	Release(root, 500, 5);
	EXPECT_TRUE(toggle.Checked);
}

TEST_F(ButtonTest, KnobDraggedByTheMouseStaysInItsRange)
{
	// Each pair is a mouse x and the knob x it should give.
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

	// The grab offset is kept. Mouse 300 gives 290, clamped to 200; mouse 0 gives -10, clamped to
	// 50; mouse 160 gives 150. Moves after the release do not drag.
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

namespace {

struct TKnobKeyCase {
	int StartX;
	int Key;
	bool Focused;
	int ExpectX;
	bool ExpectConsumed;
};

} // namespace

TEST_F(ButtonTest, KnobMovedByKeysStaysInItsRange)
{
	// Left and Right move a focused knob 10 pixels, clamped to 50..200. Other keys, or an
	// unfocused knob, leave the key unconsumed and OnTrack uncalled.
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

TEST_F(ButtonTest, ButtonPicturesFollowTheState)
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
	// ui/btn picks ui/btn01 to ui/btn04 by state. Walk has no numbered sequences, so the sprite
	// stays walk and the state picks the frame index instead.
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

TEST_F(ButtonTest, TogglePicturesFollowChecked)
{
	TGToggleButton toggle;
	toggle.SpriteOnHover = "spin";
	toggle.SetSpriteOn("walk");
	toggle.SetSpriteOff("box");
	// Unchecked shows the off picture and checked the on picture; highlighted while checked shows
	// SpriteOnHover.
	EXPECT_EQ(toggle.GetSpriteName(), "box");
	toggle.SetChecked(true);
	EXPECT_EQ(toggle.GetSpriteName(), "walk");
	toggle.SetLook(BS_Highlighted);
	EXPECT_EQ(toggle.GetSpriteName(), "spin");
}

TEST_F(ButtonTest, ReleaseButtonsUnpressesAndUnfocusesEnabledButtons)
{
	TGWidget root;
	TGButton &pressed = AddBoxButton(root, 0, 0);
	TGButton &disabled = AddBoxButton(root, 100, 0);
	disabled.SetDisabled(true);
	disabled.Focused = true;
	// The pressed button loses its capture, its pressed state and its focus; the disabled one
	// keeps its focus and BS_Disabled.
	Press(root, 5, 5);
	root.ReleaseButtons();
	EXPECT_EQ(CapturedWidget, nullptr);
	EXPECT_EQ(pressed.State, BS_Normal);
	EXPECT_FALSE(pressed.Focused);
	EXPECT_TRUE(disabled.Focused);
	EXPECT_EQ(disabled.State, BS_Disabled);
}
