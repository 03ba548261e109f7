/*
 * Tests ChooseResolution by giving it a made-up desktop size and settings, then checking the
 * globals it sets. The fixture builds a scratch graphics folder that holds only the 800x600 and
 * 1280x720 layouts. Table rows add and remove any other layout around their own call. Input
 * records every display switch ChooseResolution asks for, so tests can check that no switch
 * happened or that exactly one did. VideoMemoryMedium and LowDetail are globals that outlive a
 * test, so the fixture clears them on both construction and destruction.
 */
#include "config/UResolution.h"

#include "LayoutTestSupport.h"
#include "config/UConfig.h"
#include "config/UGRegistry.h"
#include "config/UUtils.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <unistd.h>

#include <vector>

using namespace vantero;
using namespace vantero::testing;

namespace {

// A graphics folder with the 800x600 and 1280x720 layouts, and more on request.
class ResolutionTest : public ::testing::Test {
protected:
	ResolutionTest()
	{
		// These two layout folders are the baseline every test starts from; FatalErrors deletes
		// them to provoke the missing-layout messages.
		MakeFolder(Temp / "graphics/base/R800x600");
		MakeFolder(Temp / "graphics/base/R1280x720");
		VideoMemoryMedium = false;
		LowDetail = false;
	}
	~ResolutionTest() override
	{
		VideoMemoryMedium = false;
		LowDetail = false;
	}

	// The framed original-size choice unless fill is given.
	TResolutionInput Input(int width, int height, int screenResolution = 1, int fill = 0)
	{
		TResolutionInput input;
		input.DesktopWidth = width;
		input.DesktopHeight = height;
		input.ScreenResolution = screenResolution;
		input.ScreenFill = fill;
		input.GraphicsFolder = Graphics();
		// The callback appends each requested size to Changes and returns ChangeSucceeds, which
		// decides whether the switch worked; FatalErrors sets it false to reach the
		// minimum-resolution error.
		input.ChangeDisplay = [this](int w, int h) {
			Changes.emplace_back(w, h);
			return ChangeSucceeds;
		};
		return input;
	}
	std::string Graphics() const { return Temp / "graphics"; }
	// The globals ChooseResolution sets: the screen (or canvas), the game area and its offsets.
	static void ExpectChoice(bool framed, int screenWidth, int screenHeight, int gameWidth, int gameHeight, int offsetX,
		int offsetY)
	{
		EXPECT_EQ(FramedLayout, framed);
		EXPECT_EQ(ScreenWidth, screenWidth);
		EXPECT_EQ(ScreenHeight, screenHeight);
		EXPECT_EQ(GameWidth, gameWidth);
		EXPECT_EQ(GameHeight, gameHeight);
		EXPECT_EQ(GameOffsetX, offsetX);
		EXPECT_EQ(GameOffsetY, offsetY);
		// The tag follows the game area, not the screen: a 1920x1080 screen with a 1280x720 area
		// must give "R1280x720".
		EXPECT_EQ(ResolutionTag, Format("R%dx%d", gameWidth, gameHeight));
	}

	TTempFolder Temp;
	TFatalErrorThrows FatalThrows;
	// Every size passed to ChangeDisplay, in call order.
	std::vector<std::pair<int, int>> Changes;
	bool ChangeSucceeds = true;
};

struct TResolutionCase {
	const char *Name;
	int DesktopWidth, DesktopHeight, ScreenResolution;
	bool Medium, Low;
	const char *ExtraLayout; // folder or file below graphics/ that gives the desktop its layout
	bool Framed;
	int ScreenWidth, ScreenHeight, GameWidth, GameHeight, OffsetX, OffsetY;
};

// Framed offsets centre the game area on the desktop, e.g. 1920x1080 with 1280x720 gives
// (1920-1280)/2=320 and (1080-720)/2=180, and 1366x768 with 800x600 gives 283 and 84; an
// ExtraLayout of "" or nullptr adds nothing beyond the two baseline layouts.
const TResolutionCase kCases[] = {
	{"1024x768 with its layout", 1024, 768, 1, false, false, "base/R1024x768", false, 1024, 768, 1024, 768, 0, 0},
	{"1024x768 with a packed layout", 1024, 768, 1, false, false, "base-R1024x768-l.gfx", false, 1024, 768, 1024, 768, 0, 0},
	{"1024x768 without a layout", 1024, 768, 1, false, false, nullptr, false, 800, 600, 800, 600, 0, 0},
	{"1152x864 without a layout", 1152, 864, 1, false, false, nullptr, false, 800, 600, 800, 600, 0, 0},
	{"1920x1080 allowing 1280x720", 1920, 1080, 1, false, false, nullptr, true, 1920, 1080, 1280, 720, 320, 180},
	{"1920x1080 allowing 800x600 only", 1920, 1080, 0, false, false, nullptr, true, 1920, 1080, 800, 600, 560, 240},
	{"only the low byte of the setting counts", 1920, 1080, 256, false, false, nullptr, true, 1920, 1080, 800, 600, 560, 240},
	{"1920x1080 with medium video memory", 1920, 1080, 1, true, false, nullptr, true, 1920, 1080, 800, 600, 560, 240},
	{"1920x1080 with low detail", 1920, 1080, 1, false, true, nullptr, false, 800, 600, 800, 600, 0, 0},
	{"1366x768 allowing 1280x720", 1366, 768, 1, false, false, nullptr, true, 1366, 768, 1280, 720, 43, 24},
	{"1366x768 allowing 800x600 only", 1366, 768, 0, false, false, nullptr, true, 1366, 768, 800, 600, 283, 84},
	{"1280x720 with its layout", 1280, 720, 1, false, false, "", false, 1280, 720, 1280, 720, 0, 0},
	{"1280x720 allowing 800x600 only", 1280, 720, 0, false, false, "", false, 800, 600, 800, 600, 0, 0},
	{"1280x720 with medium video memory", 1280, 720, 1, true, false, "", true, 1280, 720, 800, 600, 240, 60},
	{"odd desktop sizes round half offsets to even", 1601, 901, 0, false, false, nullptr, true, 1601, 901, 800, 600, 400, 150},
};

} // namespace

TEST_F(ResolutionTest, ChoosesScreenAndGameArea)
{
	for (const TResolutionCase &c : kCases) {
		SCOPED_TRACE(c.Name);
		if (c.ExtraLayout && *c.ExtraLayout) {
			const std::string path = Graphics() + "/" + c.ExtraLayout;
			// A name ending in ".gfx" is written as a file, standing for a packed layout; any
			// other name becomes a folder.
			if (std::string(c.ExtraLayout).ends_with(".gfx"))
				WriteTextFile(path, "packed");
			else
				MakeFolder(path);
		}
		VideoMemoryMedium = c.Medium;
		LowDetail = c.Low;
		// Set to -1 so a row whose offsets are never written fails, instead of passing on the
		// previous row's zeros.
		GameOffsetX = GameOffsetY = -1;

		ChooseResolution(Input(c.DesktopWidth, c.DesktopHeight, c.ScreenResolution));

		ExpectChoice(c.Framed, c.ScreenWidth, c.ScreenHeight, c.GameWidth, c.GameHeight, c.OffsetX, c.OffsetY);
		EXPECT_FALSE(RestoreDisplayAtExit);
		EXPECT_TRUE(Changes.empty());

		// Removed so the layout cannot leak into later rows, e.g. "1024x768 without a layout" must
		// not see the R1024x768 folder from the rows before it.
		if (c.ExtraLayout && *c.ExtraLayout)
			std::filesystem::remove_all(Graphics() + "/" + c.ExtraLayout);
	}
}

// Filling the screen: the layout chosen as before, the canvas of the desktop's shape in game pixels,
// the full-screen window as large as the desktop, the bars framed with the border art.
struct TFillCase {
	int DesktopWidth, DesktopHeight, ScreenResolution;
	bool Framed;
	int CanvasWidth, CanvasHeight, GameWidth, GameHeight, OffsetX, OffsetY;
};

// The canvas keeps the desktop's shape at the game area's height or width, e.g. 2560x1080 around
// 1280x720 gives 720*2560/1080≈1706.7, expected as 1707, with an X offset of 214; 1280x800 keeps
// width 1280 and puts the 720-high area 40 pixels down.
const TFillCase kFillCases[] = {
	{800, 600, 1, false, 800, 600, 800, 600, 0, 0},
	{1024, 768, 1, false, 800, 600, 800, 600, 0, 0},
	{1280, 720, 1, false, 1280, 720, 1280, 720, 0, 0},
	{1280, 720, 0, true, 1067, 600, 800, 600, 134, 0},
	{1280, 800, 1, true, 1280, 800, 1280, 720, 0, 40},
	{1366, 768, 1, true, 1281, 720, 1280, 720, 0, 0},
	{1920, 1080, 1, false, 1280, 720, 1280, 720, 0, 0},
	{1920, 1080, 0, true, 1067, 600, 800, 600, 134, 0},
	{1920, 1200, 1, true, 1280, 800, 1280, 720, 0, 40},
	{2560, 1080, 1, true, 1707, 720, 1280, 720, 214, 0},
	{2560, 1440, 1, false, 1280, 720, 1280, 720, 0, 0},
	{3840, 2160, 1, false, 1280, 720, 1280, 720, 0, 0},
};

// Fill is 1 in every row; the display stays the desktop's own size while the canvas changes shape,
// so no row may request a switch.
TEST_F(ResolutionTest, FillingTheScreenKeepsTheLayoutAndShapesTheCanvas)
{
	for (const TFillCase &c : kFillCases) {
		SCOPED_TRACE(Format("%dx%d setting %d", c.DesktopWidth, c.DesktopHeight, c.ScreenResolution));
		ChooseResolution(Input(c.DesktopWidth, c.DesktopHeight, c.ScreenResolution, 1));

		EXPECT_TRUE(LayoutFillsScreen());
		ExpectChoice(c.Framed, c.CanvasWidth, c.CanvasHeight, c.GameWidth, c.GameHeight, c.OffsetX, c.OffsetY);
		EXPECT_EQ(DisplayWidth, c.DesktopWidth);
		EXPECT_EQ(DisplayHeight, c.DesktopHeight);
		// No desktop above 800x600 changes its size.
		EXPECT_TRUE(Changes.empty());
	}
}

// With fill 0 the screen is the desktop itself; with fill 1 the 640x480 desktop is still switched
// up, and afterwards screen and display match.
TEST_F(ResolutionTest, OriginalSizeShowsTheDesktopPixelForPixel)
{
	ChooseResolution(Input(1920, 1080, 1, 0));
	EXPECT_FALSE(LayoutFillsScreen());
	EXPECT_EQ(DisplayWidth, 1920);
	EXPECT_EQ(DisplayHeight, 1080);
	EXPECT_EQ(ScreenWidth, 1920);
	EXPECT_EQ(ScreenHeight, 1080);

	// A desktop below the minimum is switched to 800x600 in either choice; then nothing is scaled.
	ChooseResolution(Input(640, 480, 1, 1));
	EXPECT_FALSE(LayoutFillsScreen());
	EXPECT_EQ(DisplayWidth, 800);
	EXPECT_EQ(DisplayHeight, 600);
	EXPECT_EQ(ScreenWidth, 800);
	EXPECT_EQ(ScreenHeight, 600);
}

// The one switch goes to 800x600; the old 640x480 is saved so it can be set back at exit.
TEST_F(ResolutionTest, SmallDesktopIsSwitchedTo800x600AndRestoredAtExit)
{
	ChooseResolution(Input(640, 480));

	ASSERT_EQ(Changes, (std::vector<std::pair<int, int>>{{800, 600}}));
	EXPECT_TRUE(RestoreDisplayAtExit);
	EXPECT_EQ(SavedDisplayWidth, 640);
	EXPECT_EQ(SavedDisplayHeight, 480);
	EXPECT_FALSE(FramedLayout);
	EXPECT_EQ(ScreenWidth, 800);
	EXPECT_EQ(ScreenHeight, 600);
	EXPECT_EQ(GameWidth, 800);
	EXPECT_EQ(GameHeight, 600);
	EXPECT_EQ(GameOffsetX, 0);
	EXPECT_EQ(GameOffsetY, 0);
	EXPECT_EQ(ResolutionTag, "R800x600");
}

// The TFatalErrorThrows member makes these fatal errors reach the test as EGameError; the order
// matters, since 1920x1080 needs R1280x720, and once that is gone 1024x768 falls back to R800x600,
// which is then deleted too.
TEST_F(ResolutionTest, FatalErrors)
{
	ChangeSucceeds = false;
	try {
		ChooseResolution(Input(800, 480));
		FAIL() << "no fatal error";
	} catch (const EGameError &error) {
		EXPECT_STREQ(error.what(), "Minimal resolution requirement for this game is 800x600!");
	}

	// The message names the game area's layout that is missing.
	std::filesystem::remove_all(Graphics() + "/base/R1280x720");
	try {
		ChooseResolution(Input(1920, 1080));
		FAIL() << "no fatal error";
	} catch (const EGameError &error) {
		EXPECT_STREQ(error.what(), "Can not find \"graphics/R1280x720\"");
	}
	std::filesystem::remove_all(Graphics() + "/base/R800x600");
	try {
		ChooseResolution(Input(1024, 768));
		FAIL() << "no fatal error";
	} catch (const EGameError &error) {
		EXPECT_STREQ(error.what(), "Can not find \"graphics/R800x600\"");
	}
}

// The registry store is placed under the scratch XDG_CONFIG_HOME, and the working folder moves to
// the scratch folder so the relative "graphics" folder is found; the stored 256 must read back as
// 0 because only its low byte counts.
TEST_F(ResolutionTest, RealRunReadsTheRegistrySetting)
{
	const TScopedEnv config("XDG_CONFIG_HOME", Temp / "config");
	TGRegistry(RegistryStoreFile()).WriteInteger("ScreenResolution", 256);
	const std::string oldFolder = std::filesystem::current_path();
	std::filesystem::current_path(Temp.Path());

	ChooseResolution(); // any desktop of 800x600 or more ends with the 800x600 game area

	std::filesystem::current_path(oldFolder);
	EXPECT_EQ(ScreenResolutionSetting, 0);
	EXPECT_EQ(ResolutionTag, "R800x600");
	// Filling the screen is the default; the stored choice is read.
	EXPECT_EQ(ScreenFillSetting, 1);
	TGRegistry(RegistryStoreFile()).WriteInteger("ScreenFill", 0);
	std::filesystem::current_path(Temp.Path());
	// The second run reads the ScreenFill value of 0 that was just stored, in place of the default
	// 1.
	ChooseResolution();
	std::filesystem::current_path(oldFolder);
	EXPECT_EQ(ScreenFillSetting, 0);
}

TEST(Resolution, ReadLayoutValuesReadsEveryKey)
{
	// names and values must stay in the same order, because index i pairs a key with its global.
	const char *names[] = {"CellSize", "ConveyerY", "GroundY", "LifeX", "LifeY", "TimeLineX", "TimeLineY", "FieldX",
		"FieldY", "LeftBound", "RightBound", "ParchX", "ParchY", "ParchYOut", "ParchPercentX", "MechanicY",
		"BrickAverageY"};
	const int *values[] = {&CellSize, &ConveyerY, &GroundY, &LifeX, &LifeY, &TimeLineX, &TimeLineY, &FieldX, &FieldY,
		&LeftBound, &RightBound, &ParchX, &ParchY, &ParchYOut, &ParchPercentX, &MechanicY, &BrickAverageY};
	pugi::xml_document document;
	pugi::xml_node node = document.append_child("Vantero");
	for (size_t i = 0; i < std::size(names); ++i)
		node.append_attribute(names[i]) = static_cast<int>(100 + i);
	TXMLVanteroType root(node);
	// Config is swapped for the test document; ADD_FAILURE, unlike FAIL, does not return, so the
	// restore at the end still runs.
	TXMLVanteroType *const oldConfig = Config;
	Config = &root;

	ReadLayoutValues();
	for (size_t i = 0; i < std::size(names); ++i)
		EXPECT_EQ(*values[i], static_cast<int>(100 + i)) << names[i];

	node.remove_attribute("BrickAverageY");
	try {
		ReadLayoutValues();
		ADD_FAILURE() << "a missing key was not reported";
	} catch (const EGameError &error) {
		// The error must name the missing key; only the key is matched, not the full wording.
		EXPECT_NE(std::string(error.what()).find("BrickAverageY"), std::string::npos) << error.what();
	}
	Config = oldConfig;
}
