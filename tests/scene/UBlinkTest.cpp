/*
 * Tests TBlink, which waits, draws one of two sparkle sequences once and waits again, and
 * AddBlinks, which builds blinks from the configuration's Blink elements. BlinkMinTime and
 * BlinkMaxTime are both 2 s here, which fixes the wait.
 */
#include "scene/UBlink.h"
#include "scene/UGButton.h"

#include "WidgetTestKit.h"

#include <vector>

using namespace vantero;
using namespace vantero::widgettest;

namespace {

class BlinkTest : public WidgetTest {
protected:
	void SetUp() override
	{
		WidgetTest::SetUp();
		AddSequence("stuff/meblink01", 4, 20, 20);
		AddSequence("stuff/meblink02", 4, 20, 20);
		UseConfig("<Vantero BlinkMinTime=\"2\" BlinkMaxTime=\"2\">"
				  "<Blink Place=\"map\" X=\"10\" Y=\"20\"/>"
				  "<Blink Place=\"game\" X=\"1\" Y=\"1\"/>"
				  "<Blink Place=\"map\" X=\"30\" Y=\"40\"/>"
				  "<Blink Place=\"Map\" X=\"5\" Y=\"5\"/>"
				  "<Blink Place=\"map\" X=\"50\" Y=\"60\"/>"
				  "</Vantero>");
	}
};

} // namespace

// Place must match exactly, case included. The game and Map elements are skipped, and the map
// blinks keep document order.
TEST_F(BlinkTest, AddBlinksTakesTheElementsOfTheExactPlaceInOrder)
{
	TGWidget screen;
	AddBlinks(screen, "map");
	ASSERT_EQ(screen.ChildCount(), 3);
	const std::vector<std::pair<double, double>> expected = {{10, 20}, {30, 40}, {50, 60}};
	for (int i = 0; i < 3; ++i) {
		const auto &blink = dynamic_cast<const TBlink &>(screen.ChildAt(i));
		EXPECT_EQ(blink.PosX, expected[static_cast<size_t>(i)].first);
		EXPECT_EQ(blink.PosY, expected[static_cast<size_t>(i)].second);
	}
	TGWidget other;
	AddBlinks(other, "options");
	EXPECT_EQ(other.ChildCount(), 0);
}

TEST_F(BlinkTest, WaitsThenSparklesOnceAndStartsAgain)
{
	TBlink blink(10, 20);
	// Clock 0 .. 1.5: the first wait of 2 s draws nothing.
	for (int i = 0; i < 4; ++i)
		EXPECT_TRUE(RenderFrame(blink, 0.5).empty()) << "frame " << i;
	const animtest::TDrawCall sparkle = RenderOne(blink, 0.1); // clock 2.0
	EXPECT_TRUE(sparkle.Sequence == "stuff/meblink01" || sparkle.Sequence == "stuff/meblink02") << sparkle.Sequence;
	EXPECT_EQ(sparkle.Mode, 2);
	EXPECT_EQ(sparkle.Frame, 0);
	// The 20 x 20 picture centred on (10, 20) has its corner at (0, 10).
	EXPECT_EQ(sparkle.X, 0); // centred on (10, 20)
	EXPECT_EQ(sparkle.Y, 10);
	EXPECT_EQ(RenderOne(blink, 0.1).Frame, 1); // 15 frames per second
	// The sparkle (4 frames at 15 per second) ends; the next cycle waits again.
	RenderFrame(blink, 0.1);
	// The sparkle is over by clock 2.3 and a new 2 s wait begins. Clock 4.3 lies past that wait.
	EXPECT_TRUE(RenderFrame(blink, 0.1).empty()); // clock 2.3: a new wait
	EXPECT_TRUE(RenderFrame(blink, 1.9).empty());
	EXPECT_EQ(RenderFrame(blink, 0.1).size(), 1u); // clock 4.3
}

TEST_F(BlinkTest, AVisibleSparkleTakesThePressFromAButtonBeneath)
{
	TGWidget screen;
	TGButton &button = screen.AddChild<TGButton>();
	button.SetPictures("box");
	int clicks = 0;
	button.OnClick = [&clicks](TGWidget &) { ++clicks; };
	TBlink &blink = screen.AddChild<TBlink>(10, 20);

	// While waiting the blink has no picture: the button takes the press.
	RenderFrame(blink, 0.5);
	Press(screen, 10, 20);
	Release(screen, 10, 20);
	EXPECT_EQ(clicks, 1);

	RenderFrame(blink, 1.5);
	RenderOne(blink, 0.05); // sparkling
	Press(screen, 10, 20);
	// Once drawn, the sparkle is hit and captures the press ahead of the button, so no click
	// follows.
	EXPECT_EQ(CapturedWidget, &blink);
	EXPECT_NE(button.State, BS_Pressed);
	Release(screen, 10, 20);
	EXPECT_EQ(clicks, 1);
}
