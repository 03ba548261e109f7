#pragma once
// Test doubles for the dialogs, the options and the roll menu: a stand-in manager that records what
// the dialogs ask of it, a player with a real tip queue, a stand-in game screen, and a fixture with
// the pictures, a bitmap font whose drawn glyphs can be read back as text, and the game data texts.

#include "AnimationTestKit.h"

#include "config/UConfig.h"
#include "config/UConfigPreprocessor.h"
#include "config/UResolution.h"
#include "game/UNullManager.h"
#include "play/UNullGameScreen.h"
#include "render/UD3DDevice.h"
#include "render/UFontText.h"
#include "scene/UGButton.h"
#include "scene/UGWidget.h"
#include "scene/UTipQueue.h"
#include "text/UTextConvert.h"
#include "text/UUnicode.h"

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace vantero::dialogtest {

class TFakePlayer : public IPlayer {
public:
	TTipQueue &GetTips() override { return Tips; }
	bool GetEasterEgg() const override { return false; }
	void SetEasterEgg(bool) override {}

	TTipQueue Tips;
};

// Records the calls the scene makes; the volumes behave as the manager's (stored unclamped).
class TFakeManager : public TNullManager {
public:
	TFakeManager()
	{
		SoundVolume = 55;
		MusicVolume = 45;
	}
	void ShowHelp(bool FromGame) override { HelpShown.push_back(FromGame); }
	void ShowCredits(int Value) override { CreditsShown.push_back(Value); }
	void PauseGame(bool FromMenu) override { PauseCalls.push_back(FromMenu); }
	IPlayer &GetPlayer(int) override { return Player; }
	IPlayer &CurrentPlayer() override { return Player; }
	void SetSoundVolume(int V) override
	{
		SoundVolume = V;
		SoundVolumesSet.push_back(V);
	}
	void SetMusicVolume(int V) override
	{
		MusicVolume = V;
		MusicVolumesSet.push_back(V);
	}
	IGameScreen *GetGameScreen() override { return GameScreen; }
	void Checkpoint() override { ++Checkpoints; }

	TFakePlayer Player;
	IGameScreen *GameScreen = nullptr;
	// Every volume set, in order (the engine hears each of them at once).
	std::vector<int> SoundVolumesSet;
	std::vector<int> MusicVolumesSet;
	std::vector<bool> HelpShown;
	std::vector<int> CreditsShown;
	std::vector<bool> PauseCalls;
	int Checkpoints = 0;
};

// A widget screen that is also a game screen; it records the keys its own handler receives.
class TFakeGameScreen : public TGWidgetScreen, public TNullGameScreen {
public:
	std::vector<int> Keys;

protected:
	void OnKeyMessage(TGMessage &Message) override { Keys.push_back(Message.Data.value_or(-1)); }
};

// A widget that records every key message it is handed.
class TKeySpy : public TGWidget {
public:
	std::vector<int> Keys;

protected:
	void OnKeyMessage(TGMessage &Message) override { Keys.push_back(Message.Data.value_or(-1)); }
};

// The glyphs of the test font, 6 pixels wide each, in picture order.
inline const std::u16string FontGlyphs = u" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ%";
constexpr int GlyphWidth = 6;

// An 800 x 600 game area, the dialog pictures (confirm 301 x 250, options 400 x 520), an unopened
// render device, the game data texts and the font "DebugFont", in a scratch working folder.
class DialogTest : public animtest::AnimationTest {
protected:
	void SetUp() override
	{
		AnimationTest::SetUp();
		Scratch.emplace("vantero-dialogs-");
		AddDebugFont(FontGlyphs, GlyphWidth);
		AddSequence("ui/confirm/confirm", 1, 301, 250);
		for (const char *name : {"ui/confirm/btno", "ui/confirm/btyes", "ui/options/arr_left", "ui/options/arr_right",
				 "ui/options/btok", "ui/options/btcancel", "ui/options/btcredits", "ui/options/btresolutions"})
			AddSequence(name, 4, 100, 40);
		for (const char *name : {"ui/options/sound", "ui/options/sound_hot", "ui/options/music", "ui/options/music_hot"})
			AddSequence(name, 1, 20, 30);
		for (const char *name : {"ui/options/green", "ui/options/red", "ui/options/greenhot", "ui/options/redhot"})
			AddSequence(name, 1, 40, 40);
		AddSequence("ui/options/options", 1, 400, 520);
		AddSequence("ui/rollmenu/menuani", 6, 200, 300);
		for (const char *name : {"ui/rollmenu/btmenu00", "ui/rollmenu/btmenu01", "ui/rollmenu/btmenu02",
				 "ui/rollmenu/btmenu03", "ui/rollmenu/btmenu04"})
			AddSequence(name, 4, 80, 30);

		SavedGame = {GameWidth, GameHeight};
		GameWidth = 800;
		GameHeight = 600;
		SavedSetting = ScreenResolutionSetting;
		ScreenResolutionSetting = 1;
		SavedDevice = RenderDevice;
		RenderDevice = &Device;
		SavedCapture = CapturedWidget;
		SetCapture(nullptr);

		SavedConfig = Config;
		const char *xml = R"(<Vantero ButtonPressSound="" BlinkMinTime="1" BlinkMaxTime="2"
			RollMenuAniX="560" RollMenuAniY="40"
			RollMenu00X="600" RollMenu00Y="0" RollMenu01X="600" RollMenu01Y="100" RollMenu02X="600" RollMenu02Y="150"
			RollMenu03X="600" RollMenu03Y="200" RollMenu04X="600" RollMenu04Y="250">
			<ExitText X="10" Y="20" Width="280">EXIT</ExitText>
			<GameWillSaveText X="10" Y="60" Width="280">SAVE</GameWillSaveText>
			<ChangeResolutionText1 X="10" Y="20" Width="280">KEEP</ChangeResolutionText1>
			<ChangeResolutionText2 X="10" Y="60" Width="280">%d</ChangeResolutionText2>
			<ResolutionTitle X="10" Y="10" Width="280">TITLE</ResolutionTitle>
			<ChangeResolutionText X="10" Y="40" Width="280">INFO</ChangeResolutionText>
			<Resolution0 X="10" Y="90" Width="280">R0</Resolution0>
			<Resolution1 X="10" Y="90" Width="280">R1</Resolution1>
			<Resolution2 X="10" Y="90" Width="280">R2</Resolution2>
			<ScreenFill0 X="10" Y="130" Width="280">ORIGINAL</ScreenFill0>
			<ScreenFill1 X="10" Y="130" Width="280">FILL</ScreenFill1>
			<OptionsText X="200" Y="100" Width="380">OPTIONS</OptionsText>
			<FullScreenText X="300" Y="360" Width="190">FULL</FullScreenText>
			<TipsText X="300" Y="410" Width="190">TIPS</TipsText>
			</Vantero>)";
		ASSERT_TRUE(Document.load_string(xml));
		Root = GetVantero(Document);
		Config = Root.get();
		SavedTemplate = ChangeResolutionTemplate;
		ChangeResolutionTemplate = u"%d";
	}

	void TearDown() override
	{
		FreeSharedFonts();
		ChangeResolutionTemplate = SavedTemplate;
		Config = SavedConfig;
		SetCapture(SavedCapture);
		RenderDevice = SavedDevice;
		ScreenResolutionSetting = SavedSetting;
		GameWidth = SavedGame[0];
		GameHeight = SavedGame[1];
		Scratch.reset();
		AnimationTest::TearDown();
	}

	// The text drawn in the font during the last frame(s) logged, read back from the glyph rectangles.
	static std::u16string DrawnText()
	{
		std::u16string text;
		for (const animtest::TDrawCall &call : animtest::DrawLog())
			if (call.Sequence == "fonts/debugfont")
				text.push_back(FontGlyphs[static_cast<size_t>(call.Source.Left / GlyphWidth)]);
		return text;
	}

	// Renders the tree once with the frame time and returns the text drawn in that frame.
	static std::u16string RenderTreeFrame(TGWidget &root, double frameTime)
	{
		FrameTime = frameTime;
		animtest::DrawLog().clear();
		root.RenderTree();
		return DrawnText();
	}

	// Broadcasts a message through the tree as the manager does and reports whether it was consumed.
	static bool Send(TGWidget &root, TGMessage message)
	{
		const uint16_t kind = message.Msg;
		root.Broadcast(message);
		if (kind == GM_MouseUp)
			SetCapture(nullptr);
		return message.Msg == GM_Consumed;
	}
	static bool PressKey(TGWidget &root, int key) { return Send(root, TGMessage::Key(key)); }
	// Press and release at a point.
	static void Click(TGWidget &root, int x, int y)
	{
		Send(root, TGMessage::Mouse(GM_MouseDown, x, y));
		Send(root, TGMessage::Mouse(GM_MouseUp, x, y));
	}
	// Press and release in the middle of a button.
	static void ClickButton(TGWidget &root, TGWidget &button)
	{
		const TKey &key = button.GetCurrent();
		Click(root, static_cast<int>(key.X) + key.Width / 2, static_cast<int>(key.Y) + key.Height / 2);
	}

	TD3DDevice Device;
	TFakeManager Manager;

private:
	std::optional<animtest::TScratchFolder> Scratch;
	std::array<int, 2> SavedGame{};
	uint8_t SavedSetting = 0;
	TD3DDevice *SavedDevice = nullptr;
	TGWidget *SavedCapture = nullptr;
	pugi::xml_document Document;
	std::unique_ptr<TXMLVanteroType> Root;
	TXMLVanteroType *SavedConfig = nullptr;
	std::u16string SavedTemplate;
};

} // namespace vantero::dialogtest
