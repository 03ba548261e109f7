#pragma once
// Shared by the tests of the screens around play: the manager fixture with a configuration that
// also holds the menu's keys and texts, the fonts "font03" and "font04", the pictures the tests
// click or look for, and a manager whose main menu and controller name entry are the real ones.

#include "../game/ManagerTestKit.h"

#include "game/UScreenFactory.h"
#include "tools/botkit/UStandInScreen.h"
#include "play/UBoardInput.h"
#include "scene/UGButton.h"
#include "screens/ControllerEnterName.h"
#include "screens/UGConfirmDelete.h"
#include "screens/UGMainMenuScreen.h"
#include "screens/UGNewPlayer.h"
#include "screens/UGPlayAs.h"
#include "screens/UGreetings.h"
#include "scene/UGOptions.h"

#include <sstream>

namespace vantero::screenstest {

class ScreensTest : public managertest::ManagerTest {
protected:
	void SetUp() override
	{
		ManagerTest::SetUp();
		// Fonts with blanks, digits and both cases, 6 pixels a glyph.
		std::u16string glyphs = u" 0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ%!_,.";
		std::u16string widths;
		for (size_t i = 0; i < glyphs.size(); ++i)
			widths += i ? u"*6" : u"6";
		for (const char *font : {"font03", "font04"}) {
			std::ofstream(Folder / "cfg/no-tfx/fonts" / (std::string(font) + ".des"))
				<< Utf16ToUtf8(glyphs + u"\r\n" + widths);
			AddSequence(std::string("fonts/") + font, 1, static_cast<int>(glyphs.size()) * 6, 12);
		}
		AddSequence("ui/mainmenu/subtext", 1, 200, 120);
		for (const char *button : {"btn02", "btn03", "btn05"})
			AddSequence(std::string("ui/mainmenu/") + button, 4, 190, 40);
		AddSequence("ui/playas/playas", 1, 384, 490);
		AddSequence("ui/newplayer/newplayer", 1, 370, 300);

		std::ostringstream xml;
		xml << R"(<Vantero ShowHighScoresTime="2" InitialLevel="1" InitialSubLevel="1" InitialLifeCount="3"
			InitialPass="0" Ranks="300, 200, 100" ButtonPressSound="" BlinkMinTime="1" BlinkMaxTime="2" MaxLevelCount="7"
			MenuStartX="560" MenuStartY="120" MenuFreePlayX="560" MenuFreePlayY="180" MenuPlayerX="560"
			MenuPlayerY="230" MenuOptionsX="560" MenuOptionsY="280" MenuHelpX="560" MenuHelpY="330"
			MenuScoresX="560" MenuScoresY="380" MenuExitX="560" MenuExitY="430" MenuLightBigX="80" MenuLightBigY="40"
			Credits_2Y="90" Credits_3Y="480" CreditScreenTitleX="300" CreditScreenTitleY="20" WelcomeOkX="340"
			WelcomeOkY="500" PlayAsStatParchX="250" PlayAsStatParchY="45" ControllerEnterNameBtnsFont="font03"
			ControllerEnterNameFont="font03" ControllerEnterNameChars="abcdefghijklmnopqrstuvwxyz0123456789"
			ControllerEnterNameBtnsX="190" ControllerEnterNameBtnsY="250" ControllerEnterNameCancelX="250"
			ControllerEnterNameCancelY="500" ControllerEnterNameOkX="450" ControllerEnterNameOkY="500"
			ControllerEnterNameCharDX="14" ControllerEnterNameCharDY="8" ControllerEnterNameTextX="250"
			ControllerEnterNameTextY="180" ControllerEnterNameWidth="300")";
		for (int i = 1; i <= 18; ++i)
			xml << " MenuWorker" << i << "X=\"" << 10 * i << "\" MenuWorker" << i << "Y=\"300\"";
		xml << ">\n";
		for (const char *text : {"ExitText", "OptionsText", "FullScreenText", "TipsText", "WelcomeMenuText", "PlayBtnDescr",
				 "FreePlayDisableBtnDescr", "FreePlayEnableBtnDescr", "PlayerBtnDescr", "OptionsBtnDescr",
				 "HelpBtnDescr", "ScoresBtnDescr", "ExitBtnDescr", "WelcometText", "EnterYourNameText",
				 "LimitCharactersText", "NameTakenText", "ControllerEnterYourNameText", "PlayAsText", "AdventureText",
				 "AreYouSureText"})
			xml << "<" << text << R"( X="10" Y="20" Width="280" Height="40" FontName="font04">)" << text << "</" << text
				<< ">\n";
		for (int i = 1; i <= 7; ++i)
			xml << "<LevelNameText Id=\"" << i << R"(" X="10" Y="20" Width="280" FontName="font04">monument</LevelNameText>)";
		for (int i = 1; i <= 10; ++i)
			xml << "<Tip Id=\"" << i << "\">T</Tip>";
		xml << "</Vantero>";
		XmlText = xml.str();
		ASSERT_TRUE(MenuDocument.load_string(XmlText.c_str()));
		MenuRoot = GetVantero(MenuDocument);
		Config = MenuRoot.get();
		ControllerConnectedHandler = nullptr;
		IdleCountdown = ConfigReal("ShowHighScoresTime");
	}

	void TearDown() override
	{
		ControllerConnectedHandler = nullptr;
		ManagerTest::TearDown();
	}

	// Stand-ins but for the main menu and the controller name entry.
	static TScreenFactory MenuScreens()
	{
		TScreenFactory factory = StandInScreenFactory();
		factory.ControllerEnterName = [](IManager &m) {
			return MakeScreen<IControllerEnterName, TControllerEnterName>(m);
		};
		factory.MainMenu = [](IManager &m) { return MakeScreen<IMainMenuScreen, TGMainMenuScreen>(m); };
		return factory;
	}

	// A new manager over the test store with the real menu (the previous one is freed first).
	TManager &MakeMenuManager()
	{
		Manager.reset();
		Manager = std::make_unique<TManager>([](bool) {}, MenuScreens(), std::make_unique<TPlayerStore>(StoreFile()));
		Manager->LoadPack = [](const std::string &) {};
		Manager->RemovePack = [](const std::string &) {};
		return *Manager;
	}

	// A store file that already holds these profiles in slots 1.. and the first one current.
	void StoreProfiles(const std::vector<std::u16string> &Names)
	{
		TPlayerData data;
		for (size_t i = 0; i < Names.size(); ++i) {
			data.Player(static_cast<int>(i) + 1).Empty = false;
			data.Player(static_cast<int>(i) + 1).Name = Names[i];
		}
		data.CurrentPlayerIdx = Names.empty() ? 0 : 1;
		TPlayerStore(StoreFile()).Save(data);
	}

	// The names of profiles 1..7 as the store holds them ("" for an empty slot), and its current index.
	std::vector<std::u16string> StoredNames(int *Current = nullptr)
	{
		TPlayerData data;
		TPlayerStore(StoreFile()).Load(data);
		std::vector<std::u16string> names;
		for (int i = 1; i <= 7; ++i)
			names.push_back(data.Player(i).Empty ? u"" : data.Player(i).Name);
		if (Current)
			*Current = data.CurrentPlayerIdx;
		return names;
	}

	// The names of profiles 1..7 as the manager holds them.
	std::vector<std::u16string> Names()
	{
		std::vector<std::u16string> names;
		for (int i = 1; i <= 7; ++i)
			names.push_back(Manager->GetPlayer(i).Empty ? u"" : Manager->GetPlayer(i).Name);
		return names;
	}

	TGMainMenuScreen &Menu() { return dynamic_cast<TGMainMenuScreen &>(*Manager->MainMenuWidget()); }
	TControllerEnterName &ControllerEntry()
	{
		return dynamic_cast<TControllerEnterName &>(*Manager->ControllerEnterNameWidget());
	}

	// Runs the OnClick of the named button of Parent, as a click on it does.
	static void Click(TGWidget &Parent, const std::string &ButtonName)
	{
		TGWidget &button = Parent.FindChild(ButtonName);
		ASSERT_TRUE(button.OnClick) << ButtonName << " has no click handler";
		const TNotifyEvent<TGWidget> handler = button.OnClick;
		handler(button);
	}

	// Types the keys through the manager.
	void Type(std::initializer_list<int> Keys)
	{
		for (const int key : Keys)
			Manager->KeyDown(key, 0);
	}

private:
	std::string XmlText;
	pugi::xml_document MenuDocument;
	std::unique_ptr<TXMLVanteroType> MenuRoot;
};

} // namespace vantero::screenstest
