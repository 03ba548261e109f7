#include "scene/UFader.h"

#include "../render/RenderTestKit.h"

#include <optional>
#include <vector>

using namespace vantero;
using namespace vantero::rendertest;

namespace {

class FaderTest : public RenderTest {
protected:
	void SetUp() override
	{
		RenderTest::SetUp();
		FrameTime = 0;
		GameOffsetX = 0;
		GameOffsetY = 0;
	}
	void TearDown() override
	{
		FrameTime = 0;
		RenderTest::TearDown();
	}

	// Renders the fader once, with that frame time, over a white back buffer.
	void Frame(TFader &fader, double frameTime)
	{
		Backend().Clear(Rgb(255, 255, 255));
		ASSERT_TRUE(Device->BeginFrame());
		FrameTime = frameTime;
		fader.Render();
		Device->EndFrame();
	}

	// Red channel of a pixel: 255 - the fade's alpha there on the white background.
	int Level(int x, int y) { return static_cast<int>((PixelAt(x, y) >> 16) & 255); }

	// Whether every pixel has that red level (within the tolerance).
	bool AllPixels(int level, int tolerance = 0)
	{
		for (const uint32_t pixel : Backend().ReadPixels())
			if (std::abs(static_cast<int>((pixel >> 16) & 255) - level) > tolerance)
				return false;
		return true;
	}
};

struct TPlainCase {
	bool FadeIn;
	std::vector<double> Frames;
	int Level; // 255 - alpha
};

} // namespace

TEST_F(FaderTest, PlainFadeAlphaOverTime)
{
	const std::vector<TPlainCase> cases = {
		{false, {0.5}, 255 - 128}, // 127.5 rounds to even
		{true, {0.5}, 255 - 127},
		{false, {0.25}, 255 - 64}, // 63.75
		{false, {0.5, 0.5, 0.5}, 0}, // finished fade-out stays black
		{true, {0.5, 0.5, 0.5}, 255}, // finished fade-in stays clear
	};
	OpenDevice();
	for (const TPlainCase &c : cases) {
		SCOPED_TRACE(testing::Message() << (c.FadeIn ? "in" : "out") << " after " << c.Frames.size() << " frames");
		TFader fader;
		fader.Start(c.FadeIn, std::nullopt, 1.0, FK_Plain, 0);
		for (const double step : c.Frames)
			Frame(fader, step);
		EXPECT_TRUE(AllPixels(c.Level));
	}
}

TEST_F(FaderTest, StartIsIgnoredWhileAFadeRuns)
{
	OpenDevice();
	TFader fader;
	fader.Start(false, std::nullopt, 1.0, FK_Plain, 0);
	Frame(fader, 0.25);
	fader.Start(true, TGPoint{10, 10}, 0.1, FK_Iris, 5);
	EXPECT_FALSE(fader.FadeIn);
	EXPECT_EQ(fader.Kind, FK_Plain);
	Frame(fader, 0.25);
	EXPECT_TRUE(AllPixels(255 - 128));
	Frame(fader, 0.6);
	EXPECT_TRUE(fader.IsDone());
	// Done: the next Start takes effect.
	fader.Start(true, std::nullopt, 1.0, FK_Plain, 0);
	EXPECT_TRUE(fader.FadeIn);
	EXPECT_FALSE(fader.IsDone());
}

struct TDoneCase {
	double Duration;
	double Hold;
	int Frames; // of 0.25 s
	bool Done;
};

TEST_F(FaderTest, IsDoneOnlyAfterDurationAndHoldTimeHavePassed)
{
	const std::vector<TDoneCase> cases = {
		{0.5, 0.0, 2, false}, // exactly at the end: not yet
		{0.5, 0.0, 3, true},
		{0.5, 0.5, 3, false},
		{0.5, 0.5, 4, false},
		{0.5, 0.5, 5, true},
	};
	OpenDevice();
	for (const TDoneCase &c : cases) {
		SCOPED_TRACE(testing::Message() << c.Duration << " + " << c.Hold << " after " << c.Frames << " frames");
		TFader fader;
		EXPECT_TRUE(fader.IsDone());
		fader.Start(false, std::nullopt, c.Duration, FK_Plain, c.Hold);
		EXPECT_FALSE(fader.IsDone());
		for (int i = 0; i < c.Frames; ++i)
			Frame(fader, 0.25);
		EXPECT_EQ(fader.IsDone(), c.Done);
	}
}

TEST_F(FaderTest, ResetDrawsNothingAndAZeroLengthFadeIsComplete)
{
	OpenDevice();
	TFader fader;
	fader.Start(false, std::nullopt, 1.0, FK_Plain, 0);
	Frame(fader, 2.0);
	fader.Reset();
	Frame(fader, 0.1);
	EXPECT_TRUE(AllPixels(255));

	// No division by zero: a fade without length is at its end state at once.
	fader.Start(false, std::nullopt, 0.0, FK_Plain, 0);
	Frame(fader, 0.0);
	EXPECT_TRUE(AllPixels(0));
	fader.Reset();
	fader.Start(false, TGPoint{10, 10}, 0.0, FK_Iris, 0);
	Frame(fader, 0.0);
	EXPECT_TRUE(AllPixels(0));
}

TEST_F(FaderTest, IrisEndStates)
{
	TDeviceOptions options;
	options.Width = 320;
	options.Height = 240;
	OpenDevice(options);

	TFader closing;
	closing.Start(false, TGPoint{100, 100}, 1.0, FK_Iris, 0);
	Frame(closing, 1.0); // r = 0: all black
	EXPECT_TRUE(AllPixels(0));
	Frame(closing, 1.0); // and it stays black after the end
	EXPECT_TRUE(AllPixels(0));

	TFader opening;
	opening.Start(true, TGPoint{100, 100}, 1.0, FK_Iris, 0);
	Frame(opening, 0.0); // r = 0: starts all black
	EXPECT_TRUE(AllPixels(0));
	Frame(opening, 0.99);
	EXPECT_FALSE(AllPixels(255));
	Frame(opening, 0.01); // r = h: fully open, nothing drawn
	EXPECT_TRUE(AllPixels(255));
}

TEST_F(FaderTest, IrisHoleIsClearAtItsCentreInWindowCoordinates)
{
	TDeviceOptions options;
	options.Width = 320;
	options.Height = 240;
	OpenDevice(options);
	GameOffsetX = 40;
	GameOffsetY = 20;
	TFader fader;
	fader.Start(false, TGPoint{60, 80}, 1.0, FK_Iris, 0);
	EXPECT_EQ(fader.CenterX, 100);
	EXPECT_EQ(fader.CenterY, 100);
	Frame(fader, 0.9); // r = 16: the edge lies 66..86 pixels from the centre
	EXPECT_GE(Level(100, 100), 250);
	EXPECT_GT(Level(110, 100), Level(130, 100)); // darker towards the edge
	EXPECT_LE(Level(0, 0), 2);
	EXPECT_LE(Level(319, 239), 2);
	EXPECT_LE(Level(100, 200), 2);
}
