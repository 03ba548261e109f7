#pragma once
// Shared by the tests of the high scores, the credits and the congratulations: a configuration with
// their keys and texts, the fonts "font01" to "font03" (6 pixels a glyph, so a drawn glyph tells its
// character by where it is cut from), the pictures of the three screens, and a manager on stand-ins
// but for these three screens.

#include "../game/ManagerTestKit.h"

#include "game/UScreenFactory.h"
#include "tools/botkit/UStandInScreen.h"
#include "play/UBoardInput.h"
#include "screens/UGCongratulationsScreen.h"
#include "screens/UGCreditsScreen.h"
#include "screens/UGHighScoresScreen.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace vantero::endscreenstest {

using animtest::DrawLog;
using animtest::TDrawCall;

// The glyphs of the test fonts, in picture order.
inline const std::u16string FontGlyphs = u" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-!@";
// Height of a glyph (and so of a credit line).
inline constexpr int GlyphHeight = 12;
// The logo of the credits.
inline constexpr int LogoHeight = 100;

class EndScreensTest : public managertest::ManagerTest {
protected:
	void SetUp() override
	{
		ManagerTest::SetUp();
		std::u16string widths;
		for (size_t i = 0; i < FontGlyphs.size(); ++i)
			widths += i ? u"*6" : u"6";
		for (const char *font : {"font01", "font02", "font03"}) {
			std::ofstream(Folder / "cfg/no-tfx/fonts" / (std::string(font) + ".des"))
				<< Utf16ToUtf8(FontGlyphs + u"\r\n" + widths);
			AddSequence(std::string("fonts/") + font, 1, static_cast<int>(FontGlyphs.size()) * 6, GlyphHeight);
		}
		for (const char *picture : {"ui/highscores/highscores", "ui/credits/credits_1", "ui/credits/credits_2",
				 "ui/credits/credits_3"})
			AddSequence(picture, 1, 800, 600);
		for (const char *button : {"ui/help/btdone", "ui/credits/btmmenu", "ui/options/btok"})
			for (int i = 1; i <= 4; ++i)
				AddSequence(button + TwoDigits(i), 1, 110, 36);
		AddSequence("stuff/parch", 1, 500, 520);
		AddSequence("ui/highscores/parchrank", 1, 420, 480);
		AddSequence("ui/highscores/parchrank_sign", 1, 300, 60);
		AddSequence("ui/highscores/highscores_sign", 1, 300, 60);
		AddSequence("ui/highscores/medals", 1, 132, 75);
		for (int i = 1; i <= 7; ++i) {
			AddSequence("ui/highscores/rank" + TwoDigits(i), 1, 40, 40);
			AddSequence("ui/highscores/ranktxt" + TwoDigits(i), 1, 300, 30 + i);
		}
		AddSequence("ui/credits/credits", 1, 300, 60);
		AddSequence("ui/credits/korvanelogo", 1, 200, LogoHeight);
		AddSequence("ui/congrats/welldone", 1, 300, 60);

		SetDocument(CongratsIds);
		SavedVibrate = VibrateHandler;
		VibrateHandler = [this](uint16_t speed, double seconds) { Vibrations.push_back({speed, seconds}); };
	}

	void TearDown() override
	{
		VibrateHandler = SavedVibrate;
		ManagerTest::TearDown();
	}

	// The configuration, with the "CongratsText" elements of these ids only.
	void SetDocument(const std::vector<int> &Congrats)
	{
		std::ostringstream xml;
		xml << R"(<Vantero ShowHighScoresTime="1000" InitialLevel="1" InitialSubLevel="1" InitialLifeCount="3"
			InitialPass="0" Ranks="300, 200, 100" ButtonPressSound="" BlinkMinTime="1" BlinkMaxTime="2"
			HighScoresCaptionX="250" HighScoresCaptionY="10" HighScoresDoneX="640" HighScoresDoneY="540"
			HighScoresMedalsX="560" HighScoresMedalsY="100" HighScoresRankX="500" HighScoresRankY="104"
			HighScoresRankShutterX="150" CloseHighScoresTime="5" HighScoresStripeHeight="60"
			HighScoresPlayerNameX="100" HighScoresPlayerNameY="110" HighScoresScoresX="400" HighScoresScoresY="111"
			NonePLayerName="---" Credits_2Y="90" Credits_3Y="480" CreditScreenTitleX="250" CreditScreenTitleY="20"
			CreditScreenMenuX="640" CreditScreenMenuY="540" CreditTextXDelta="0" CongratulationTitleX="250"
			CongratulationTitleY="20" CongratulationMenuX="640" CongratulationMenuY="540" CongratulationRankX="250"
			FireWorkParticleCount="20" FireWorkParticleMinVel="50" FireWorkParticleMaxVel="100"
			FireWorkParticleMinAcc="-20" FireWorkParticleMaxAcc="-10" FireWorkParticleMinTime="1"
			FireWorkParticleMaxTime="2" FireWorkFallTime="0,5">
			<CreditText FontName="font03">TITLE
 
  Indented
Last line
 </CreditText>
			)";
		for (int i = 1; i <= 10; ++i)
			xml << "<Tip Id=\"" << i << "\">T</Tip>";
		for (const int id : Congrats)
			xml << "<CongratsText Id=\"" << id << R"(" X="100" Y="50" Width="600" Height="20" FontName="font03">text)"
				<< id << "</CongratsText>";
		xml << "</Vantero>";
		XmlText = xml.str();
		ASSERT_TRUE(Document.load_string(XmlText.c_str()));
		Root = GetVantero(Document);
		Config = Root.get();
	}

	// Stand-ins but for the high scores, the credits and the congratulations.
	static TScreenFactory EndScreens()
	{
		TScreenFactory factory = StandInScreenFactory();
		factory.Credits = [](IManager &m) { return MakeScreen<ICreditsScreen, TGCreditsScreen>(m); };
		factory.HighScores = [](IManager &m) { return MakeScreen<IHighScoresScreen, TGHighScoresScreen>(m); };
		factory.Congratulations = [](IManager &m) {
			return MakeScreen<ICongratulationsScreen, TCongratulationsScreen>(m);
		};
		return factory;
	}

	// A new manager over the test store with the three screens (the previous one is freed first).
	TManager &MakeEndManager()
	{
		Manager.reset();
		Manager = std::make_unique<TManager>([](bool) {}, EndScreens(), std::make_unique<TPlayerStore>(StoreFile()));
		Manager->LoadPack = [](const std::string &) {};
		Manager->RemovePack = [](const std::string &) {};
		return *Manager;
	}

	// A current profile "Tom" with Pass completed campaigns, Years years in the last of them.
	TPlayer &MakePlayer(int Pass, double Years)
	{
		AddProfile(1, u"Tom");
		Manager->SetPlayerIdx(1);
		TPlayer &player = Manager->GetPlayer(1);
		player.Pass = Pass;
		if (Pass > 0)
			player.Years[0][static_cast<size_t>(std::min(Pass, 3) - 1)] = Years;
		return player;
	}

	TGHighScoresScreen &Scores() { return dynamic_cast<TGHighScoresScreen &>(*Manager->HighScoresWidget()); }
	TGCreditsScreen &Credits() { return dynamic_cast<TGCreditsScreen &>(*Manager->CreditsWidget()); }
	TCongratulationsScreen &Congrats()
	{
		return dynamic_cast<TCongratulationsScreen &>(*Manager->CongratulationsWidget());
	}

	// One frame; returns what it drew.
	std::vector<TDrawCall> DrawnFrame(double Seconds)
	{
		DrawLog().clear();
		Frame(Seconds);
		return DrawLog();
	}

	// The text drawn in the font at height Y, glyphs left to right.
	static std::u16string TextAt(const std::vector<TDrawCall> &Calls, const std::string &Font, double Y)
	{
		std::vector<std::pair<double, char16_t>> glyphs;
		for (const TDrawCall &call : Calls)
			if (call.Sequence == "fonts/" + Font && call.Y == Y)
				glyphs.emplace_back(call.X, FontGlyphs.at(static_cast<size_t>(call.Source.Left / 6)));
		std::sort(glyphs.begin(), glyphs.end());
		std::u16string text;
		for (const auto &glyph : glyphs)
			text += glyph.second;
		return text;
	}

	// The calls that drew the named picture.
	static std::vector<TDrawCall> CallsOf(const std::vector<TDrawCall> &Calls, const std::string &Sequence)
	{
		std::vector<TDrawCall> found;
		std::copy_if(Calls.begin(), Calls.end(), std::back_inserter(found),
			[&](const TDrawCall &call) { return call.Sequence == Sequence; });
		return found;
	}

	// Runs the OnClick of the named button of the screen.
	static void Click(TGWidget &Screen, const std::string &ButtonName)
	{
		TGWidget &button = Screen.FindChild(ButtonName);
		ASSERT_TRUE(button.OnClick) << ButtonName;
		const TNotifyEvent<TGWidget> handler = button.OnClick;
		handler(button);
	}

	inline static const std::vector<int> CongratsIds{1, 2, 3, 4, 5, 6};
	std::vector<std::pair<uint16_t, double>> Vibrations;

private:
	std::string XmlText;
	pugi::xml_document Document;
	std::unique_ptr<TXMLVanteroType> Root;
	std::function<void(uint16_t, double)> SavedVibrate;
};

} // namespace vantero::endscreenstest
