#pragma once
// Fixture for widget tests: the recording sprite pool and sound engine of the animation tests, a
// game-data document set by the test, the layout globals, a hand-driven tick count and a clean capture.

#include "AnimationTestKit.h"

#include "config/UConfig.h"
#include "scene/UGButton.h"
#include "scene/UGWidget.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace vantero::widgettest {

class WidgetTest : public animtest::AnimationTest {
protected:
	void SetUp() override
	{
		AnimationTest::SetUp();
		SavedConfig = Config;
		SavedLayout = {GameWidth, GameHeight, GameOffsetX, GameOffsetY};
		GameWidth = 800;
		GameHeight = 600;
		GameOffsetX = 0;
		GameOffsetY = 0;
		CapturedWidget = nullptr;
		Tick = 100000;
		WidgetTickCount = [this] { return Tick; };
		UseConfig("<Vantero ButtonPressSound=\"ui/press\"/>");
	}
	void TearDown() override
	{
		CapturedWidget = nullptr;
		WidgetTickCount = nullptr;
		Config = SavedConfig;
		GameWidth = SavedLayout[0];
		GameHeight = SavedLayout[1];
		GameOffsetX = SavedLayout[2];
		GameOffsetY = SavedLayout[3];
		AnimationTest::TearDown();
	}

	// Replaces the game data by the document text.
	void UseConfig(const std::string &text)
	{
		Root.reset();
		ASSERT_TRUE(Document.load_string(text.c_str()));
		Root = GetVantero(Document);
		Config = Root.get();
	}

	// Broadcasts one message to the tree; returns its number afterwards (GM_Consumed when consumed).
	static uint16_t Send(TGWidget &root, TGMessage message)
	{
		root.Broadcast(message);
		return message.Msg;
	}
	static uint16_t Press(TGWidget &root, int x, int y) { return Send(root, TGMessage::Mouse(GM_MouseDown, x, y)); }
	static uint16_t Move(TGWidget &root, int x, int y) { return Send(root, TGMessage::Mouse(GM_MouseMove, x, y)); }
	// A release as the manager sends it: broadcast, then the capture is cleared.
	static uint16_t Release(TGWidget &root, int x, int y)
	{
		const uint16_t result = Send(root, TGMessage::Mouse(GM_MouseUp, x, y));
		SetCapture(nullptr);
		return result;
	}
	static uint16_t Key(TGWidget &root, int key, uint8_t shift = 0) { return Send(root, TGMessage::Key(key, shift)); }

	// The tick count WidgetTickCount returns, in milliseconds.
	uint32_t Tick = 0;

private:
	pugi::xml_document Document;
	std::unique_ptr<TXMLVanteroType> Root;
	TXMLVanteroType *SavedConfig = nullptr;
	std::array<int, 4> SavedLayout{};
};

// A button with the 40 x 30 picture "box" whose top-left is at (x, y).
inline TGButton &AddBoxButton(TGWidget &parent, int x, int y)
{
	TGButton &button = parent.AddChild<TGButton>();
	button.SetPictures("box");
	TKey &key = button.AddKey(false, 0);
	key.X = x;
	key.Y = y;
	return button;
}

// Expects the call to raise the game error with the message.
using animtest::ExpectGameError;

} // namespace vantero::widgettest
