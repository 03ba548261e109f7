// The map: which pins open for whom, the signs over closed pins, the Play delay and the departure,
// the path to a newly reached monument, the trophies and the timeline, and the historian.

#include "../game/ManagerTestKit.h"

#include "game/UScreenFactory.h"
#include "scene/UFader.h"
#include "scene/UGButton.h"
#include "scenery/UHistorian.h"
#include "screens/UGMapScreen.h"
#include "screens/UMapTables.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace vantero {
namespace {

using animtest::DrawLog;

class MapScreenTest : public managertest::ManagerTest {
protected:
	void SetUp() override
	{
		ManagerTest::SetUp();
		if (HasFatalFailure())
			return;
		std::ostringstream xml;
		xml << R"(<Vantero ShowHighScoresTime="1000" InitialLevel="1" InitialSubLevel="1" InitialLifeCount="3"
			InitialPass="0" Ranks="300, 200, 100" ButtonPressSound="" BlinkMinTime="1" BlinkMaxTime="2"
			MapDX="240" MapDY="60" MapTimeLineDX="0" MapTimeLineDY="0" MapScreenPlayX="900" MapScreenPlayY="600"
			MapScreenExitX="260" MapScreenExitY="600" MapScreenLegendPhotoX="770" MapScreenLegendPhotoY="80"
			MapScreenNfoScrollX="765" MapScreenNfoScrollY="390" MapScreenNfoScrollPicX="790" MapScreenNfoScrollPicY="418"
			MapScreenPercentX="980" MapScreenPercentY="405" MapHistorianX="260" MapHistorianY="480"
			PixelsPerYear="0,1" GameBigTrophyBigX="640" GameBigTrophyBigY="360">)";
		xml << R"(<ExitText X="10" Y="20" Width="280">EXIT</ExitText>)";
		for (int i = 1; i <= 10; ++i)
			xml << "<Tip Id=\"" << i << "\">T</Tip>";
		for (const char *list : {"MapScreenTitle", "LegendText", "WhitePinsText", "YellowPinsText", "YellowPinsTextSmall"})
			for (int i = 1; i <= 7; ++i)
				xml << "<" << list << " Id=\"" << i << "\" X=\"10\" Y=\"20\" Width=\"200\" Height=\"20\">"
						<< "M" << i << "</" << list << ">";
		xml << "</Vantero>";
		XmlText = xml.str();
		ASSERT_TRUE(MapDocument.load_string(XmlText.c_str()));
		MapRoot = GetVantero(MapDocument);
		Config = MapRoot.get();

		for (int i = 1; i <= 7; ++i) {
			for (const char *colour : {"RedPin", "YellowPin", "GreenPin"})
				AddSequence("ui/mapscreen/" + std::string(colour) + TwoDigits(i), 1, 16, 16);
			AddSequence("ui/mapscreen/trophy" + TwoDigits(i), 1, 150, 185);
			AddSequence("ui/mapscreen/smalltrophy" + TwoDigits(i), 1, 44, 54);
			AddSequence("ui/mapscreen/timelinefill" + TwoDigits(i), 1, 30, 40);
		}
		AddSequence("ui/mapscreen/trophyring", 1, 56, 64);
		AddSequence("ui/mapscreen/trophyribbon", 3, 30, 30);
		AddSequence("ui/mapscreen/timelineindicator", 1, 40, 12);
		for (int i = 1; i <= 3; ++i)
			AddSequence("ui/mapscreen/mark" + TwoDigits(i), 1, 30, 12);
		// The paths at the sizes of the game's pictures, 5 px past their farthest point (their widths
		// and heights pace the arrow).
		for (int i = 1; i <= 6; ++i) {
			int width = 12, height = 12;
			for (const map::TMapPoint &point : map::Paths()[static_cast<size_t>(i - 1)].Points) {
				width = std::max(width, point.X + 5);
				height = std::max(height, point.Y + 5);
			}
			AddSequence("ui/mapscreen/path" + TwoDigits(i), 1, width, height);
		}
		// The timeline's year number.
		std::ofstream(Folder / "cfg/no-tfx/fonts/font05.des") << "0123456789\r\n6*6*6*6*6*6*6*6*6*6";
		AddSequence("fonts/font05", 1, 60, 10);
		for (int i = 1; i <= 5; ++i)
			AddSequence("characters/master" + TwoDigits(i), 30, 80, 120);
		AddSequence("ui/mapscreen/arrow", 72, 24, 24);
		AddSequence("ui/mapscreen/selection", 10, 60, 60);
		AddSequence("ui/mapscreen/nfoscroll", 14, 260, 200);
		AddSequence("ui/mapscreen/percentssm", 8, 60, 24);
		AddSequence("ui/mapscreen/locked", 1, 90, 30);
		AddSequence("ui/mapscreen/completed", 1, 90, 30);
		AddSequence("ui/mapscreen/btplay", 4, 120, 40);
		AddSequence("ui/mapscreen/btexit", 4, 120, 40);
	}

	// A manager whose map is the real one, with the current player in slot 1 at that progress.
	TMapScreen &MakeMap(int Monument, int Level, int Pass = 0)
	{
		Manager.reset();
		TScreenFactory factory = Screens();
		factory.Map = [](IManager &m) { return MakeScreen<IMapScreen, TMapScreen>(m); };
		Manager = std::make_unique<TManager>([this](bool on) { InputSwitches.push_back(on); }, factory,
			std::make_unique<TPlayerStore>(StoreFile()));
		Manager->LoadPack = [](const std::string &) {};
		Manager->RemovePack = [](const std::string &) {};
		AddProfile(1, u"ann");
		Manager->SetPlayerIdx(1);
		Progress().Level = Monument;
		Progress().SubLevel = Level;
		Progress().Pass = Pass;
		return Map();
	}

	TMapScreen &Map() { return dynamic_cast<TMapScreen &>(*Manager->MapWidget()); }
	TPlayer &Progress() { return Manager->GetPlayer(1); }

	// "Red", "Yellow" or "Green" for each pin, and whether a click on it does anything.
	std::string Colours()
	{
		std::string colours;
		for (int i = 1; i <= 7; ++i) {
			const std::string &picture = Map().Pin(i).SpriteOn;
			colours += picture.find("RedPin") != std::string::npos ? 'R' : picture.find("YellowPin") != std::string::npos ? 'Y' : 'G';
		}
		return colours;
	}

	// Clicks pin i (its OnClick after the toggle, as a mouse click does).
	void ClickPin(int i)
	{
		TGToggleButton &pin = Map().Pin(i);
		pin.Toggle();
		if (pin.OnClick) {
			const TNotifyEvent<TGWidget> handler = pin.OnClick;
			handler(pin);
		}
	}

	// The draws of one frame of the map whose picture names contain Part, as "name:frame@x,y".
	std::vector<std::string> Drawn(const std::string &Part)
	{
		DrawLog().clear();
		Frame(0.02);
		std::vector<std::string> drawn;
		for (const animtest::TDrawCall &call : DrawLog())
			if (call.Sequence.find(Part) != std::string::npos)
				drawn.push_back(call.Sequence.substr(call.Sequence.rfind('/') + 1) + ":" + std::to_string(call.Frame) + "@" +
					std::to_string(static_cast<int>(call.X)) + "," + std::to_string(static_cast<int>(call.Y)));
		return drawn;
	}

	// The sign's picture now ("" when hidden or none).
	std::string SignNow()
	{
		TKey &current = Map().GetSign().GetCurrent();
		return current.Hidden || current.Alpha <= 0 ? "" : current.SpriteName;
	}

	// Takes element Id out of the list and binds the configuration again.
	void RemoveText(const char *List, const char *Id)
	{
		pugi::xml_node root = MapDocument.child("Vantero");
		ASSERT_TRUE(root.remove_child(root.find_child_by_attribute(List, "Id", Id)));
		MapRoot = GetVantero(MapDocument);
		Config = MapRoot.get();
	}

private:
	std::string XmlText;
	pugi::xml_document MapDocument;
	std::unique_ptr<TXMLVanteroType> MapRoot;
};

TEST_F(MapScreenTest, PinsOpenByModeAndProgress)
{
	struct TCase {
		const char *Name;
		int Monument, Level, Pass;
		bool FreePlay, Complete;
		const char *Colours;
		// Pins whose click does something (a yellow campaign pin has no click).
		const char *Clickable;
	};
	const TCase cases[] = {
		{"new player", 1, 1, 0, false, false, "YRRRRRR", "-xxxxxx"},
		{"campaign at monument 4", 4, 3, 0, false, false, "GGGYRRR", "xxx-xxx"},
		{"free play, monument 3 under way", 3, 2, 0, true, false, "YYRRRRR", "xxxxxxx"},
		{"free play after a whole campaign", 2, 1, 1, true, false, "YYYYYYY", "xxxxxxx"},
		{"game complete", 1, 1, 1, false, true, "GGGGGGG", "xxxxxxx"},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.Name);
		MakeMap(c.Monument, c.Level, c.Pass);
		Manager->ShowMap(c.FreePlay, -1, c.Complete);
		EXPECT_EQ(Colours(), c.Colours);
		std::string clickable;
		for (int i = 1; i <= 7; ++i)
			clickable += Map().Pin(i).OnClick ? 'x' : '-';
		EXPECT_EQ(clickable, c.Clickable);
		EXPECT_EQ(Map().FindChild("bt_play").Visible, !c.Complete);
	}
}

TEST_F(MapScreenTest, ClosedPinsShowLockedOrCompletedThenFade)
{
	struct TCase {
		bool FreePlay;
		int Pin;
		const char *Sign;
	};
	// Campaign at monument 4; in free play the player has built monuments 1 to 3.
	const TCase cases[] = {
		{false, 2, "ui/mapscreen/completed"},
		{false, 6, "ui/mapscreen/locked"},
		{true, 5, "ui/mapscreen/locked"},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.Pin);
		MakeMap(4, 3);
		Manager->ShowMap(c.FreePlay, -1, false);
		ClickPin(c.Pin);
		Frames(0.5);
		EXPECT_EQ(SignNow(), c.Sign);
		Frames(1.2);
		EXPECT_NE(SignNow(), "") << "still fading";
		Frames(0.5);
		EXPECT_EQ(SignNow(), "");
	}
	// A sign still up when the map is left does not greet the next visit.
	ClickPin(6);
	Frames(0.5);
	Manager->ShowMap(true, -1, false);
	Frame(0.1);
	EXPECT_EQ(SignNow(), "");
}

TEST_F(MapScreenTest, FreePlayPicksOnlyBuiltMonumentsAndStartsTheChosenOne)
{
	MakeMap(3, 2);
	Manager->ShowMap(true, -1, false);
	EXPECT_EQ(Map().GetSelectedMonument(), 1);
	EXPECT_TRUE(Map().Pin(1).Checked);
	// A locked pin changes nothing.
	ClickPin(4);
	EXPECT_EQ(Map().GetSelectedMonument(), 1);
	ClickPin(2);
	EXPECT_EQ(Map().GetSelectedMonument(), 2);
	EXPECT_EQ(Map().GetShownMonument(), 2);
	EXPECT_FALSE(Map().Pin(1).Checked);
	EXPECT_TRUE(Map().Pin(2).Checked);
	// No progress indicator in free play.
	EXPECT_TRUE(Map().GetPercent().LastKey().SpriteName.empty());

	Map().OnPlayClick();
	Frames(1.5);
	auto *game = dynamic_cast<TGStandInGameScreen *>(Manager->GetCurrentWidget());
	ASSERT_NE(game, nullptr);
	EXPECT_TRUE(game->GetStart().FreePlay);
	EXPECT_EQ(game->GetStart().Level, 2);
}

TEST_F(MapScreenTest, PlayIsAcceptedOnceAndTheMapIsBusyUntilShownAgain)
{
	MakeMap(2, 3);
	Manager->ShowMap(false, -1, false);
	Frames(0.5);
	EXPECT_FALSE(Manager->MapScreenBusy());
	InputSwitches.clear();

	Map().OnPlayClick();
	Map().OnPlayClick();
	EXPECT_TRUE(Manager->MapScreenBusy());
	EXPECT_FALSE(Manager->GetExitAllowed());
	EXPECT_EQ(InputSwitches, std::vector<bool>{false}) << "the second press within a second is ignored";
	// Escape while leaving does not take the player back to the menu.
	Manager->KeyDown(27, 0);
	EXPECT_EQ(Manager->GetCurrentWidget(), Manager->MapWidget());

	Frames(0.5);
	EXPECT_EQ(Manager->GetCurrentWidget(), Manager->MapWidget()) << "the fade-out is still running";
	Frames(1.0);
	auto *game = dynamic_cast<TGStandInGameScreen *>(Manager->GetCurrentWidget());
	ASSERT_NE(game, nullptr);
	EXPECT_FALSE(game->GetStart().FreePlay);
	EXPECT_EQ(game->GetStart().Level, 2);
	EXPECT_EQ(managertest::TCountedGameScreen::Peak, 1);

	Manager->ShowMap(false, -1, false);
	EXPECT_FALSE(Manager->MapScreenBusy());
	EXPECT_TRUE(Manager->GetExitAllowed());
}

TEST_F(MapScreenTest, LeavingGoesToTheMenuOrToTheCongratulations)
{
	for (const bool complete : {false, true}) {
		SCOPED_TRACE(complete);
		MakeMap(1, 1, complete ? 1 : 0);
		Manager->ShowMap(false, -1, complete);
		Manager->KeyDown(27, 0);
		EXPECT_EQ(Manager->GetCurrentWidget(), complete ? Manager->CongratulationsWidget() : Manager->MainMenuWidget());
	}
}

TEST_F(MapScreenTest, ArrivingAtAMonumentDrawsThePathThenShowsTheNewMonument)
{
	for (const int trophy : {-1, 3}) {
		SCOPED_TRACE(trophy);
		MakeMap(4, 1);
		if (trophy != -1)
			Progress().Trophies[2] = 0;
		Manager->ShowMap(false, trophy, false);
		const double wait = trophy == -1 ? 0 : 1.5;
		// The built monument 3 shows while the arrow runs.
		EXPECT_EQ(Map().GetShownMonument(), 3);
		EXPECT_EQ(Map().GetScrollPicture().LastKey().SpriteName, "ui/mapscreen/nfoscrollpic32");
		Frames(wait + 1.0);
		EXPECT_EQ(Map().GetArrow().GetCurrent().SpriteName, "ui/mapscreen/arrow");
		const TKey &half = Map().GetPath().GetCurrent();
		EXPECT_GT(half.ClipLeft, 0) << "path 3 opens leftwards";
		EXPECT_LT(half.ClipLeft, half.Width);
		EXPECT_EQ(Map().GetShownMonument(), 3);
		EXPECT_EQ(Map().GetSelection().GetCurrent().SpriteName, "") << "the marker waits for the path";
		Frames(1.2);
		EXPECT_EQ(Map().GetShownMonument(), 4);
		EXPECT_EQ(Map().GetPath().GetCurrent().ClipLeft, 0);
		EXPECT_EQ(Map().GetSelection().GetCurrent().SpriteName, "ui/mapscreen/selection");
		EXPECT_EQ(Map().GetPercent().LastKey().Frame, 0) << "level 1 of the new monument";
	}
}

TEST_F(MapScreenTest, ArrowTurnsTheShortWayAlongEveryPath)
{
	MakeMap(1, 1);
	for (int from = 1; from <= 6; ++from) {
		SCOPED_TRACE(from);
		Map().GetArrow().ClearKeys();
		Map().AnimatePath(from, 0, 2);
		const TKeyCollection &keys = Map().GetArrow().Keys;
		// The keys of the path's points are the centred ones.
		int first = 0;
		while (first < keys.Count() && keys[first].Align != 5)
			++first;
		ASSERT_LT(first + 1, keys.Count());
		double total = 0;
		for (int k = first + 1; k < keys.Count(); ++k) {
			EXPECT_LE(std::abs(keys[k].Frame - keys[k - 1].Frame), 36.0) << "key " << k;
			total += keys[k].Time - keys[k - 1].Time;
		}
		EXPECT_LE(total, 2.0 + 1e-9) << "the arrow never falls behind the path";
	}
}

TEST_F(MapScreenTest, TrophyRowShowsThePlayersRecordInEveryModeTheTimelineInTheCampaignOnly)
{
	MakeMap(4, 2);
	Progress().Trophies = {2, 0, 5, 0, 0, 0, 0};
	for (const bool freePlay : {false, true}) {
		SCOPED_TRACE(freePlay ? "free play" : "campaign");
		Manager->ShowMap(freePlay, -1, false);
		EXPECT_EQ(Drawn("trophyring").size(), 7u);
		// Slots are 57 pixels apart, shifted by the map's offset (240, 60).
		EXPECT_EQ(Drawn("smalltrophy"), (std::vector<std::string>{"smalltrophy01:0@282,157", "smalltrophy03:0@396,157"}));
		EXPECT_EQ(Drawn("trophyribbon"), (std::vector<std::string>{"trophyribbon:1@295,204", "trophyribbon:2@409,204"}));
		EXPECT_EQ(Drawn("timeline").empty(), freePlay);
	}
}

TEST_F(MapScreenTest, WonTrophyIsCountedOnceAndFliesToItsSlot)
{
	MakeMap(3, 1);
	Progress().Trophies = {1, 0, 0, 0, 0, 0, 0};
	Manager->ShowMap(false, 2, false);
	EXPECT_EQ(Progress().Trophies[1], 1);
	// In the first campaign the slot stays empty until the flying trophy lands.
	EXPECT_EQ(Drawn("smalltrophy"), std::vector<std::string>{"smalltrophy01:0@282,157"});
	Frames(0.5);
	EXPECT_FALSE(Map().GetBigTrophy().GetCurrent().Hidden);
	Frames(0.7);
	EXPECT_TRUE(Map().GetBigTrophy().GetCurrent().Hidden);
	EXPECT_EQ(Drawn("smalltrophy").size(), 2u);
	// Showing the map again without a new trophy counts nothing.
	Manager->ShowMap(false, -1, false);
	EXPECT_EQ(Progress().Trophies[1], 1);
	// The trophy is in the store at once.
	TPlayerData stored;
	TPlayerStore(StoreFile()).Load(stored);
	EXPECT_EQ(stored.Player(1).Trophies[1], 1);
}

TEST_F(MapScreenTest, RibbonCountsBuildsUpToThree)
{
	struct TCase {
		int Count;
		bool Flying;
		int Frame;
	};
	const TCase cases[] = {{1, false, 0}, {2, false, 1}, {3, false, 2}, {5, false, 2}, {1, true, 0}, {2, true, 0},
		{4, true, 2}};
	for (const TCase &c : cases)
		EXPECT_EQ(TMapScreen::RibbonFrame(c.Count, c.Flying), c.Frame) << c.Count << " " << c.Flying;
}

TEST_F(MapScreenTest, TimelineStacksTheCurrentPassAndMarksEarlierOnes)
{
	TPlayer player;
	for (int i = 0; i < 7; ++i)
		player.Years[static_cast<size_t>(i)] = {100.0 + i, 200, 50};
	struct TCase {
		int Passes;
		const char *Steps;
	};
	// "m" a mark of an earlier pass, "c" the current pass with its fill and year number.
	const TCase cases[] = {{0, "c"}, {1, "mc"}, {2, "mmc"}, {3, "mmm"}, {6, "mmm"}, {-1, ""}};
	for (const TCase &c : cases) {
		std::string steps;
		for (const auto &step : TMapScreen::TimelineSteps(player, c.Passes, 0.1))
			steps += step.Current ? 'c' : 'm';
		EXPECT_EQ(steps, c.Steps) << c.Passes;
	}
	// Drawn: the current pass's segments at half alpha, cut to their height, stacked from the bottom.
	MakeMap(2, 3, 1);
	Progress().Years = player.Years;
	Manager->ShowMap(false, -1, false);
	DrawLog().clear();
	Frame(0.02);
	std::vector<int> heights;
	for (const animtest::TDrawCall &call : DrawLog())
		if (call.Sequence.find("timelinefill") != std::string::npos) {
			EXPECT_EQ(call.Alpha, 128);
			heights.push_back(call.Source.Bottom - call.Source.Top);
		}
	EXPECT_EQ(heights, std::vector<int>(7, 20));
	EXPECT_EQ(Drawn("mark"), std::vector<std::string>{"mark01:0@685,513"});

	const auto steps = TMapScreen::TimelineSteps(player, 1, 0.1);
	// 10.0, 10.1, ..., 10.6 years of pixels, each rounded half to even: 10 10 10 10 10 10 11.
	EXPECT_EQ(steps[0].Height, 71);
	EXPECT_DOUBLE_EQ(steps[0].Years, 721);
	EXPECT_EQ(steps[1].Height, 140);
}

TEST_F(MapScreenTest, MissingTextNamesItsLookup)
{
	RemoveText("WhitePinsText", "7");
	try {
		MakeMap(1, 1);
		FAIL() << "no error";
	} catch (const EGameError &error) {
		EXPECT_STREQ(error.what(), "TMapScreen.GetWhiteSpinText");
	}
}

TEST_F(MapScreenTest, HistorianGesturesFollowTheirWeights)
{
	std::map<std::string, int> counts;
	THistorian historian;
	for (int i = 0; i < 4000; ++i) {
		historian.NextGesture();
		++counts[historian.LastKey().SpriteName];
	}
	EXPECT_TRUE(historian.LastKey().Mirror);
	const double third = counts["characters/master03"];
	EXPECT_NEAR(counts["characters/master04"] / third, 3.0, 0.6);
	EXPECT_NEAR(counts["characters/master01"] / third, 2.0, 0.5);
}

} // namespace
} // namespace vantero
