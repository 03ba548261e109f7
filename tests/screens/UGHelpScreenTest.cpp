// The help page: where its way out leads, the block-dragging sound, the board pieces by layout,
// the loops of its demonstrations and their clocks across visits, a missing help text.

#include "../game/ManagerTestKit.h"

#include "game/UScreenFactory.h"
#include "scene/UGDialog.h"
#include "screens/UGHelpScreen.h"
#include "screens/UHelpSamples.h"

#include "config/UConfigPreprocessor.h"

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <tuple>

namespace vantero::managertest {
namespace {

// Plays the sounds it is told are playing and records what is stopped.
class TDraggingEngine : public TVolumeEngine {
public:
	bool IsSoundPlaying(const std::string &name) override { return Playing.count(name) != 0; }
	void StopSound(const std::string &name, double fadeTime) override
	{
		Stopped.push_back({name, fadeTime});
		Playing.erase(name);
	}

	std::set<std::string> Playing;
	std::vector<std::pair<std::string, double>> Stopped;
};

// What one widget shows at a moment: picture, frame, place, hidden, alpha.
using TLook = std::tuple<std::string, int, long, long, bool, long>;

class HelpScreenTest : public ManagerTest {
protected:
	void SetUp() override
	{
		ManagerTest::SetUp();
		UseDocument(Keys(), 6);
		for (const char *sequence : {"base/r800x600/elements/marble11kill", "base/r800x600/elements/marble12kill",
				 "base/r1280x720/ui/help/elementsforhelp/marble11kill",
				 "base/r1280x720/ui/help/elementsforhelp/marble12kill"})
			AddSequence(sequence, 12, 50, 50);
		AddSequence("ui/help/btdone", 4, 110, 36);
		AddSequence("characters/workerbasta02", 30, 44, 68);
	}

	// The help keys of the 800 x 600 layout and the keys the manager and its stand-ins read.
	static std::string Keys()
	{
		return R"(ShowHighScoresTime="1000" InitialLevel="1" InitialSubLevel="1" InitialLifeCount="3"
			InitialPass="0" Ranks="300, 200, 100" ButtonPressSound="" BlinkMinTime="1" BlinkMaxTime="2"
			HelpScreenDoneX="340" HelpScreenDoneY="530" HelpScreenCaptionX="290" HelpScreenCaptionY="10"
			HelpMatchSampleX="60" HelpMatchSampleY="100" HelpPushBlockSampleX="60" HelpPushBlockSampleY="-95"
			Shutter1X="40" Shutter1Y="265" HelpScreenBastaSampleX="110" HelpScreenBastaSampleY="440"
			HelpWalkMoveY="311" HelpScreenBonusSampleX="440" HelpScreenBonusSampleY="100"
			HelpScreenSuperBonusSampleX="705" HelpScreenSuperBonusSampleY="295")";
	}

	// A configuration of the keys with "Help" texts of Id 1 to HelpCount.
	void UseDocument(const std::string &keys, int HelpCount)
	{
		std::ostringstream xml;
		xml << "<Vantero " << keys << R"(>
			<ExitText X="10" Y="20" Width="280">EXIT</ExitText>
			<ChangeResolutionText1 X="10" Y="20" Width="280">KEEP</ChangeResolutionText1>
			<ChangeResolutionText2 X="10" Y="60" Width="280">%d</ChangeResolutionText2>)";
		for (int i = 1; i <= 10; ++i)
			xml << "<Tip Id=\"" << i << "\">T</Tip>";
		for (int i = 1; i <= HelpCount; ++i)
			xml << "<Help Id=\"" << i << R"(" X="230" Y=")" << 80 * i << R"(" Width="200" Height="60">HELP )" << i
				<< "</Help>";
		xml << "</Vantero>";
		Text = xml.str();
		ASSERT_TRUE(HelpDocument.load_string(Text.c_str()));
		HelpRoot = GetVantero(HelpDocument);
		Config = HelpRoot.get();
	}

	// A manager whose help page is the real one (the game screens are counted stand-ins).
	TManager &MakeHelpManager()
	{
		Manager.reset();
		TScreenFactory factory = Screens();
		factory.Help = [](IManager &m) { return MakeScreen<IHelpScreen, TGHelpScreen>(m); };
		Manager = std::make_unique<TManager>([](bool) {}, factory, std::make_unique<TPlayerStore>(StoreFile()));
		Manager->LoadPack = [](const std::string &) {};
		Manager->RemovePack = [](const std::string &) {};
		return *Manager;
	}

	TGHelpScreen &Help() { return dynamic_cast<TGHelpScreen &>(*Manager->HelpWidget()); }

	// What every child of Page shows now.
	static std::vector<TLook> Looks(TGWidget &Page)
	{
		std::vector<TLook> looks;
		for (int i = 0; i < Page.ChildCount(); ++i) {
			const TKey &k = Page.ChildAt(i).GetCurrent();
			looks.emplace_back(k.SpriteName, k.FrameIndex(), std::lround(k.X), std::lround(k.Y), k.Hidden,
				std::lround(k.Alpha));
		}
		return looks;
	}

	// Renders Page for Seconds in steps of 1/8 s (exact in binary, so that the clocks meet their
	// loop ends exactly).
	static void Run(TGWidget &Page, double Seconds)
	{
		FrameTime = Step;
		for (int i = 0; i < static_cast<int>(Seconds / Step + 0.5); ++i)
			Page.RenderTree();
	}

	static constexpr double Step = 0.125;

private:
	std::string Text;
	pugi::xml_document HelpDocument;
	std::unique_ptr<TXMLVanteroType> HelpRoot;
};

TEST_F(HelpScreenTest, EveryWayOutLeadsWhereThePageWasOpenedFrom)
{
	enum class TFrom { Menu, Game, MenuAfterGame };
	struct TCase {
		const char *What;
		TFrom From;
		std::function<void()> Leave;
	};
	const auto escape = [this] { Manager->KeyDown(KeyEscape, 0); };
	const auto back = [this] {
		Frames(1.0); // past the back request's guard
		Manager->Back();
	};
	const auto done = [this] {
		TGWidget &button = Help().FindChild("bt_done");
		ASSERT_TRUE(button.OnClick);
		button.OnClick(button);
	};
	const std::vector<TCase> cases = {
		{"Escape from the menu's help", TFrom::Menu, escape},
		{"back request from the menu's help", TFrom::Menu, back},
		{"Done from the menu's help", TFrom::Menu, done},
		{"Escape from the game's help", TFrom::Game, escape},
		{"back request from the game's help", TFrom::Game, back},
		{"Done from the game's help", TFrom::Game, done},
		// A game still lives, but this time the page was opened from the menu.
		{"Escape from the menu after a visit from the game", TFrom::MenuAfterGame, escape},
		{"Done from the menu after a visit from the game", TFrom::MenuAfterGame, done},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.What);
		TManager &m = MakeHelpManager();
		if (c.From == TFrom::Menu) {
			m.ShowMainMenu();
			m.ShowHelp(false);
		} else {
			m.StartFreePlay(1);
			m.ShowHelp(true);
			if (c.From == TFrom::MenuAfterGame) {
				m.KeyDown(KeyEscape, 0);
				ASSERT_EQ(m.GetCurrentWidget(), m.GameScreenWidget());
				m.ShowMainMenu();
				m.ShowHelp(false);
			}
		}
		TGWidget *const game = m.GameScreenWidget();
		ASSERT_EQ(m.GetCurrentWidget(), m.HelpWidget());
		c.Leave();
		if (c.From == TFrom::Game) {
			EXPECT_EQ(m.GetCurrentWidget(), game) << "back to the same game";
			EXPECT_EQ(TCountedGameScreen::Live, 1);
		} else
			EXPECT_EQ(m.GetCurrentWidget(), m.MainMenuWidget());
	}
}

TEST_F(HelpScreenTest, OpeningTheHelpStopsTheBlockDraggingSoundAtOnce)
{
	auto engine = std::make_shared<TDraggingEngine>();
	SoundEngine = engine;
	TManager &m = MakeHelpManager();
	m.StartFreePlay(1);
	engine->Playing.insert("fx/dragging the block");
	m.ShowHelp(true);
	ASSERT_EQ(engine->Stopped.size(), 1u);
	EXPECT_EQ(engine->Stopped[0].first, "fx/dragging the block");
	EXPECT_EQ(engine->Stopped[0].second, 0);
	// Nothing to stop when it is silent.
	m.ReturnToGameScreen();
	m.ShowHelp(true);
	EXPECT_EQ(engine->Stopped.size(), 1u);
}

TEST_F(HelpScreenTest, BoardPiecesComeFromTheLayoutsFolderButTheRightKillPicture)
{
	EXPECT_EQ(HelpElementPath("marble11"), "Elements/marble11");
	struct TCase {
		int Width;
		const char *Pieces; // where the left and middle kill pictures come from
	};
	for (const TCase &c : {TCase{800, "base/r800x600/elements/"}, TCase{1280, "base/r1280x720/ui/help/elementsforhelp/"},
			 TCase{1024, "base/r1280x720/ui/help/elementsforhelp/"}}) {
		SCOPED_TRACE(c.Width);
		GameWidth = c.Width;
		EXPECT_EQ(HelpElementPath("bonus01"), std::string(c.Width == 800 ? "Elements/" : "ElementsForHelp/") + "bonus01");
		TGWidget page;
		AddMatchSample(page);
		// 1.3 s: the upper row vanishes; children 1..3 are its tiles A, B (swapped down), C.
		Run(page, 1.3);
		EXPECT_EQ(page.ChildAt(1).GetCurrent().Sequence->Name, std::string(c.Pieces) + "marble11kill");
		EXPECT_EQ(page.ChildAt(3).GetCurrent().Sequence->Name, "base/r800x600/elements/marble11kill");
		// The second phase vanishes with the other kind.
		Run(page, 2.25);
		EXPECT_EQ(page.ChildAt(1).GetCurrent().Sequence->Name, std::string(c.Pieces) + "marble12kill");
		EXPECT_EQ(page.ChildAt(3).GetCurrent().Sequence->Name, "base/r800x600/elements/marble12kill");
	}
}

TEST_F(HelpScreenTest, EachDemonstrationRepeatsAfterItsPeriodAndNotBefore)
{
	struct TCase {
		const char *What;
		void (*Add)(TGWidget &);
		double Period;
		// A moment inside the loop, and a shorter time after which the picture differs.
		double Moment;
		double Differs;
	};
	const TCase cases[] = {
		{"match of three, two tile kinds", AddMatchSample, 4.5, 1.0, 2.25},
		{"the box story, told with both boxes", AddPushBlockSample, 24, 3.0, 12},
		{"bonuses of four and five", AddBonusSample, 8.5, 2.0, 4.25},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.What);
		TGWidget page;
		c.Add(page);
		Run(page, c.Moment);
		const std::vector<TLook> first = Looks(page);
		Run(page, c.Differs);
		EXPECT_NE(Looks(page), first);
		Run(page, c.Period - c.Differs);
		EXPECT_EQ(Looks(page), first);
		Run(page, 3 * c.Period);
		EXPECT_EQ(Looks(page), first) << "and after more rounds";
	}
}

TEST_F(HelpScreenTest, DemonstrationsPauseWhileThePageIsNotShownAndGoOnWhereTheyStopped)
{
	TManager &m = MakeHelpManager();
	m.ShowHelp(false);
	Frames(1.0, Step);
	const std::vector<TLook> before = Looks(Help());
	m.KeyDown(KeyEscape, 0);
	Frames(2.0, Step);
	m.ShowHelp(false);
	EXPECT_EQ(Looks(Help()), before);
	Frames(0.5, Step);
	EXPECT_NE(Looks(Help()), before);
}

TEST_F(HelpScreenTest, AMissingHelpTextFailsTheCreationWithItsMessage)
{
	UseDocument(Keys(), 5);
	try {
		MakeHelpManager();
		FAIL() << "created without help text 6";
	} catch (const EGameError &e) {
		EXPECT_STREQ(e.what(), "TGHelpScreen.GetHelpText");
	}
}

// The shipped configuration of a layout, expanded from a copy of the source tree's data.
std::string ShippedText(const std::string &Tag)
{
	namespace fs = std::filesystem;
	const fs::path folder = fs::temp_directory_path() / ("vantero-help-" + std::to_string(std::random_device{}()));
	fs::create_directories(folder);
	fs::copy(fs::path(VANTERO_SOURCE_DIR) / "data", folder, fs::copy_options::recursive);
	const fs::path previous = fs::current_path();
	const std::string savedTag = ResolutionTag;
	ResolutionTag = Tag;
	fs::current_path(folder);
	std::string text;
	try {
		text = Utf16ToUtf8(ExpandConfigFile());
	} catch (...) {
		text.clear();
	}
	fs::current_path(previous);
	ResolutionTag = savedTag;
	fs::remove_all(folder);
	return text;
}

TEST_F(HelpScreenTest, TheShippedLayoutsKeepEveryDemonstrationOnThePageForAWholeStory)
{
	struct TCase {
		const char *Tag;
		int Width;
		int Height;
	};
	for (const TCase &c : {TCase{"R800x600", 800, 600}, TCase{"R1280x720", 1280, 720}}) {
		SCOPED_TRACE(c.Tag);
		const std::string text = ShippedText(c.Tag);
		pugi::xml_document document;
		ASSERT_TRUE(document.load_buffer(text.data(), text.size()));
		const std::unique_ptr<TXMLVanteroType> root = GetVantero(document);
		Config = root.get();
		GameWidth = c.Width;
		GameHeight = c.Height;
		// The walks must end before the workers hide at 6 s ("AddKey failed" otherwise).
		TGWidget page;
		ASSERT_NO_THROW({
			AddMatchSample(page);
			AddPushBlockSample(page);
			AddBastaSample(page);
			AddBonusSample(page);
			AddSuperBonusSample(page);
		});
		// Every picture shown during the 24-second story has its top-left corner on the page, with
		// room below it for a figure (68 pixels) or a board piece.
		FrameTime = Step;
		for (double t = 0; t < 24; t += Step) {
			page.RenderTree();
			for (int i = 0; i < page.ChildCount(); ++i) {
				const TKey &k = page.ChildAt(i).GetCurrent();
				if (k.SpriteName.empty() || k.Hidden || k.Alpha < 1 || k.Align == 5)
					continue;
				const bool figure = k.SpriteName.str().rfind("characters/", 0) == 0;
				ASSERT_TRUE(k.X >= 0 && k.X + 40 <= c.Width && k.Y >= 0 && k.Y + (figure ? 68 : 50) <= c.Height)
					<< k.SpriteName << " at " << k.X << ", " << k.Y << " after " << t << " s";
				// A gem shows only inside its board (falling in, it slides out under the top edge).
				const std::string &name = k.SpriteName.str();
				if (name.find("marble1") == std::string::npos || name.find("kill") != std::string::npos)
					continue;
				const bool bonus = k.X > ConfigInteger("HelpMatchSampleX") + 150 + 10;
				const double boardTop = bonus ? ConfigInteger("HelpScreenBonusSampleY") : ConfigInteger("HelpMatchSampleY");
				EXPECT_GE(k.Y + k.ClipTop, boardTop - 1) << name << " above its board after " << t << " s";
			}
		}
	}
}

} // namespace
} // namespace vantero::managertest
