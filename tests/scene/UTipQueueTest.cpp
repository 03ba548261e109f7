#include "scene/UGButton.h"
#include "scene/UGDialog.h"
#include "scene/UTip.h"
#include "scene/UTipQueue.h"

#include "../render/UFontTestKit.h"
#include "WidgetTestKit.h"

#include <memory>
#include <string>
#include <vector>

using namespace vantero;
using namespace vantero::widgettest;

namespace {

// Bubble 240 x 230 in an 800 x 600 game area; tips 1, 2, 3 and 11 exist.
class TipTest : public WidgetTest {
protected:
	void SetUp() override
	{
		WidgetTest::SetUp();
		AddSequence("ui/tips/bg02", 1, 240, 230);
		AddSequence("ui/tips/btntipsoff", 4, 150, 30);
		for (const char *state : {"01", "02", "03", "04"})
			AddSequence(std::string("ui/tips/btnclose") + state, 1, 30, 30);
		for (const char *arrow : {"ui/tips/arrow1", "ui/tips/arrow2", "ui/tips/arrow3"})
			AddSequence(arrow, 3, 20, 20);
		UseConfig("<Vantero ButtonPressSound=\"ui/press\">"
				  "<Tip Id=\"1\" X=\"10\" Y=\"10\">One</Tip>"
				  "<Tip Id=\"2\" X=\"10\" Y=\"10\">Two</Tip>"
				  "<Tip Id=\"3\" X=\"10\" Y=\"10\">Three</Tip>"
				  "<Tip Id=\"11\" X=\"10\" Y=\"10\">Eleven</Tip>"
				  "</Vantero>");
		Queue = std::make_unique<TTipQueue>();
		Queue->FHost = &Host;
		Queue->FOnShowTip = [this](TTip &tip) { Events.push_back("show " + std::to_string(tip.Index())); };
		Queue->FOnHideTip = [this](TTip &tip) { Events.push_back("hide " + std::to_string(tip.Index())); };
	}
	void TearDown() override
	{
		Queue.reset();
		WidgetTest::TearDown();
	}

	// Requests a tip centred in the game area without an arrow.
	void Request(int index) { Queue->ShowTip(index, 0, 400, 300, 0, 0, 0); }
	// The tip most recently added to the host.
	TTip &LastTip() { return dynamic_cast<TTip &>(Host.ChildAt(Host.ChildCount() - 1)); }

	TGWidgetScreen Host;
	std::unique_ptr<TTipQueue> Queue;
	std::vector<std::string> Events;
};

} // namespace

TEST_F(TipTest, TipsWaitInOrderAndEachIsShownOnce)
{
	Request(2);
	Request(3);
	Request(2);
	ASSERT_EQ(Host.ChildCount(), 2);
	TTip &two = dynamic_cast<TTip &>(Host.ChildAt(0));
	TTip &three = dynamic_cast<TTip &>(Host.ChildAt(1));
	EXPECT_TRUE(two.Visible);
	EXPECT_FALSE(three.Visible);
	EXPECT_EQ(Events, std::vector<std::string>{"show 2"});

	Queue->CloseFirst();
	EXPECT_EQ(Events, (std::vector<std::string>{"show 2", "hide 2", "show 3"}));
	EXPECT_FALSE(two.Visible); // closed: hidden, still the host's child
	EXPECT_TRUE(three.Visible);
	EXPECT_EQ(Host.ChildCount(), 2);
	ASSERT_EQ(Queue->TipCount(), 1);
	EXPECT_EQ(&Queue->TipAt(0), &three);

	// Hide and show the visible one (paused play).
	Queue->HideFirst();
	EXPECT_FALSE(three.Visible);
	Queue->ShowFirst();
	EXPECT_TRUE(three.Visible);
	EXPECT_EQ(Events.back(), "show 3");
	EXPECT_EQ(Queue->TipCount(), 1);
}

TEST_F(TipTest, TipsOffBlocksRequestsWithoutRecordingThem)
{
	Request(2);
	Request(3);
	Events.clear();
	Queue->SetTipsOff(true);
	EXPECT_TRUE(Queue->IsEmpty());
	EXPECT_EQ(Events, (std::vector<std::string>{"hide 2", "show 3", "hide 3"}));

	Request(1);
	EXPECT_EQ(Host.ChildCount(), 2);
	Queue->SetTipsOff(false);
	Request(1); // never shown before: it appears now
	EXPECT_EQ(Host.ChildCount(), 3);
	Request(2); // shown before the switch
	EXPECT_EQ(Host.ChildCount(), 3);

	Queue->Reset(); // a player's reset: every tip may be shown again
	EXPECT_TRUE(Queue->IsEmpty());
	Request(2);
	EXPECT_EQ(Host.ChildCount(), 4);
}

struct TPlacementCase {
	const char *Name;
	uint8_t Flags;
	double CenterX;
	double CenterY;
	double ArrowX;
	double ArrowY;
	double Distance;
	double X; // top-left of the bubble
	double Y;
};

TEST_F(TipTest, BubblePlacement)
{
	const std::vector<TPlacementCase> cases = {
		{"centred", 0, 400, 300, 0, 0, 0, 280, 185},
		{"moved to 200 px from the arrow", 8, 400, 300, 100, 300, 200, 180, 185},
		{"moved along a diagonal", 8, 400, 400, 100, 0, 250, 130, 85},
		{"arrow on the centre: not moved", 8, 400, 300, 400, 300, 200, 280, 185},
		{"no move without bit 8", 1, 400, 300, 100, 300, 200, 280, 185},
		{"pushed off the right edge", 0, 790, 300, 0, 0, 0, 560, 185},
		{"pushed off the bottom edge", 0, 400, 590, 0, 0, 0, 280, 370},
		{"pushed off the left and top edges", 0, 10, 10, 0, 0, 0, 0, 0},
	};
	for (const TPlacementCase &c : cases) {
		SCOPED_TRACE(c.Name);
		TTip tip(1, c.Flags, c.CenterX, c.CenterY, c.ArrowX, c.ArrowY, c.Distance);
		EXPECT_DOUBLE_EQ(tip.LastKey().X, c.X);
		EXPECT_DOUBLE_EQ(tip.LastKey().Y, c.Y);
		auto &tipsOff = dynamic_cast<TGButton &>(tip.ChildAt(tip.ChildCount() - 2));
		auto &close = dynamic_cast<TGButton &>(tip.ChildAt(tip.ChildCount() - 1));
		EXPECT_DOUBLE_EQ(tipsOff.LastKey().X, c.X + 30);
		EXPECT_DOUBLE_EQ(tipsOff.LastKey().Y, c.Y + 203);
		EXPECT_DOUBLE_EQ(close.LastKey().X, c.X + 190);
		EXPECT_DOUBLE_EQ(close.LastKey().Y, c.Y + 15);
	}
}

// The bubble fades in over a third of a second; its buttons come with the whole bubble.
TEST_F(TipTest, BubbleFadesInOverAThirdOfASecond)
{
	TTip tip(1, 0, 400, 300, 0, 0, 0);
	tip.FElement = nullptr; // no text: the test pool has no fonts
	EXPECT_EQ(RenderOne(tip, 0.15).Alpha, 0);
	EXPECT_FALSE(tip.ChildAt(0).Visible);
	EXPECT_EQ(RenderOne(tip, 0.15).Alpha, 128); // 127.5 at 0.15 s
	EXPECT_FALSE(tip.ChildAt(1).Visible);
	EXPECT_EQ(RenderOne(tip, 0.15).Alpha, 255);
	EXPECT_TRUE(tip.ChildAt(0).Visible);
	EXPECT_TRUE(tip.ChildAt(1).Visible);
}

TEST_F(TipTest, EscapeClosesTheTipAndGoesNoFurther)
{
	Request(1);
	Request(2);
	Key(Host, KeyEscape);
	EXPECT_EQ(Queue->TipCount(), 1);
	EXPECT_FALSE(Queue->GetTipsOff());
	EXPECT_TRUE(LastTip().Visible) << "the next tip shows";
}

struct TArrowCase {
	uint8_t Flags;
	const char *Sprite; // null: no arrow
	uint8_t Align;
};

TEST_F(TipTest, ArrowFollowsTheLowestArrowBit)
{
	const std::vector<TArrowCase> cases = {
		{0, nullptr, 0},
		{8, nullptr, 0},
		{1, "ui/tips/arrow3", 4},
		{9, "ui/tips/arrow3", 4},
		{10, "ui/tips/arrow2", 5},
		{12, "ui/tips/arrow1", 5},
		{6, "ui/tips/arrow2", 5},
	};
	for (const TArrowCase &c : cases) {
		SCOPED_TRACE(testing::Message() << "flags " << int(c.Flags));
		TTip tip(1, c.Flags, 400, 300, 120, 140, 200);
		if (c.Sprite == nullptr) {
			EXPECT_EQ(tip.ChildCount(), 2);
			continue;
		}
		ASSERT_EQ(tip.ChildCount(), 3);
		auto &arrow = dynamic_cast<TGDummyWidget &>(tip.ChildAt(0));
		const TKey &key = arrow.LastKey();
		EXPECT_EQ(key.SpriteName, c.Sprite);
		EXPECT_EQ(key.Align, c.Align);
		EXPECT_EQ(key.X, 120);
		EXPECT_EQ(key.Y, 140);
		EXPECT_TRUE(key.AnimateWhenIdle);
		EXPECT_EQ(key.FrameRate, 10);
	}
}

TEST_F(TipTest, ErrorTexts)
{
	ExpectGameError([this] { Request(4); }, "TTip.Create - Tip not was found!");
	ExpectGameError([this] { Request(11); }, "TTip.Create failed");
	EXPECT_EQ(Host.ChildCount(), 0);
	TTip stray(1, 0, 400, 300, 0, 0, 0);
	ExpectGameError([this, &stray] { Queue->OnCloseTip(stray); }, "TTipQueue.OnCloseTip failed: FTips = nil");
	Request(1);
	Request(2);
	ExpectGameError([this] { Queue->OnCloseTip(LastTip()); }, "TTipQueue.OnCloseTip failed: Sender <> FTips[0]");
	Queue->FHost = nullptr;
	ExpectGameError([this] { Request(3); }, "TTipQueue.ShowTip failed");
	// A failed request is not recorded: the tip can still be shown.
	Queue->FHost = &Host;
	Request(3);
	EXPECT_EQ(Host.ChildCount(), 3);
}

TEST_F(TipTest, ButtonsAndThePressOnTheBubble)
{
	// Bubble at (280, 185): close button at (470, 200), tips-off button at (310, 388).
	Request(1);
	Request(2);
	Request(3);
	Press(Host, 480, 210);
	Release(Host, 480, 210);
	EXPECT_EQ(Queue->TipCount(), 2); // tip 1 closed by its close button

	Press(Host, 300, 300); // on tip 2's bubble, off its buttons
	Release(Host, 300, 300);
	EXPECT_EQ(Queue->TipCount(), 1);

	Press(Host, 320, 395); // tips off
	Release(Host, 320, 395);
	EXPECT_TRUE(Queue->IsEmpty());
	EXPECT_TRUE(Queue->GetTipsOff());
}

TEST_F(TipTest, KeysMoveBetweenTheTwoButtonsAndEnterPressesOne)
{
	Request(1);
	Request(2);
	TTip &one = dynamic_cast<TTip &>(Host.ChildAt(0));
	auto &tipsOff = dynamic_cast<TGButton &>(one.ChildAt(0));
	auto &close = dynamic_cast<TGButton &>(one.ChildAt(1));
	EXPECT_TRUE(tipsOff.Focused); // the first control takes the focus when shown
	Key(Host, KeyUp);
	EXPECT_TRUE(close.Focused);
	Key(Host, KeyEnter);
	EXPECT_EQ(Queue->TipCount(), 1);
	EXPECT_FALSE(Queue->GetTipsOff());
}

TEST_F(TipTest, QueueAndHostMayBeFreedInEitherOrder)
{
	// Host first: the queue forgets the freed tips.
	{
		auto host = std::make_unique<TGWidget>();
		Queue->FHost = host.get();
		Request(1);
		Request(2);
		host.reset();
		EXPECT_TRUE(Queue->IsEmpty());
		Queue->CloseAll();
	}
	// Queue first: the tips left on the host are hidden and no longer call into it.
	Queue->FHost = &Host;
	Queue->Reset();
	Request(1);
	TTip &tip = LastTip();
	Queue.reset();
	EXPECT_FALSE(tip.Visible);
	tip.Close();
	tip.TipsOff();
}

// The text is drawn with the tip's element at the bubble's top-left plus the element's own offset.
class TipTextTest : public fonttest::FontTest {};

TEST_F(TipTextTest, TextIsDrawnInsideTheBubble)
{
	const std::array<int, 2> savedSize{GameWidth, GameHeight};
	GameWidth = 800;
	GameHeight = 600;
	AddTestFont();
	auto background = std::make_unique<TSequence>("ui/tips/bg02", true);
	background->AddFrame(std::make_unique<animtest::TRecordingSprite>("ui/tips/bg02", 0, 240, 230));
	Pool.AddSequence("test", std::move(background));
	UseConfig("<Vantero><Tip Id=\"1\" X=\"10\" Y=\"12\" Width=\"200\" Height=\"100\" FontName=\"t\">Hi</Tip></Vantero>");
	std::vector<fonttest::TDrawnLine> whileFading;
	{
		TTip tip(1, 0, 400, 300, 0, 0, 0);
		// Drawn at 0 and 0.1 s of its 0.3 s fade, then after it.
		FrameTime = 0.1;
		tip.Render();
		tip.Render();
		whileFading = DrawnLines();
		FrameTime = 0.5;
		tip.Render();
		tip.Render();
		FrameTime = 0;
	}
	GameWidth = savedSize[0];
	GameHeight = savedSize[1];
	EXPECT_TRUE(whileFading.empty()) << "no text before its bubble stands";
	EXPECT_EQ(DrawnLines(), (std::vector<fonttest::TDrawnLine>{{u"Hi", 290, 197}}));
}
