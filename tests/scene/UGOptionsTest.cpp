#include "DialogTestKit.h"

#include "scene/UGInfoDialog.h"
#include "scene/UGOptions.h"

using namespace vantero;
using namespace vantero::dialogtest;

namespace {

class Options : public DialogTest {
protected:
	// The options dialog on a host screen that is the manager's current widget, shown and opened as
	// the main menu does; OK and Cancel hide it and are counted.
	struct THost {
		TGWidgetScreen Screen;
		TGOptions *Dialog = nullptr;
		int Oks = 0;
		int Cancels = 0;

		TGTrackedButton &Knob(const char *name) { return static_cast<TGTrackedButton &>(Dialog->FindChild(name)); }
		TGToggleButton &Switch(const char *name) { return static_cast<TGToggleButton &>(Dialog->FindChild(name)); }
	};

	std::unique_ptr<THost> MakeHost(bool fromGame = false)
	{
		auto host = std::make_unique<THost>();
		THost &h = *host;
		h.Dialog = &h.Screen.AddChild<TGOptions>(Manager, fromGame);
		h.Dialog->OnOk = [&h](TGWidget &) {
			++h.Oks;
			h.Dialog->SetVisible(false);
		};
		h.Dialog->OnCancel = [&h](TGWidget &) {
			++h.Cancels;
			h.Dialog->SetVisible(false);
		};
		h.Dialog->SetVisible(false);
		Manager.Current = &h.Screen;
		h.Dialog->SetVisible(true);
		h.Dialog->Open();
		return host;
	}

	// Drags a knob from its middle by dx pixels in two moves, then releases it.
	static void Drag(THost &h, TGTrackedButton &knob, int dx)
	{
		const TKey &key = knob.GetCurrent();
		const int x = static_cast<int>(key.X) + key.Width / 2, y = static_cast<int>(key.Y) + key.Height / 2;
		Send(h.Screen, TGMessage::Mouse(GM_MouseDown, x, y));
		Send(h.Screen, TGMessage::Mouse(GM_MouseMove, x + dx / 2, y));
		Send(h.Screen, TGMessage::Mouse(GM_MouseMove, x + dx, y));
		Send(h.Screen, TGMessage::Mouse(GM_MouseUp, x + dx, y));
	}
};

} // namespace

TEST_F(Options, KnobAndVolumeMapOntoEachOtherAtBothEnds)
{
	std::unique_ptr<THost> host = MakeHost();
	TGTrackedButton &knob = host->Knob("bt_sound");
	// The dialog (400 x 520) is centred at (200, 40): the knob runs from 268 to 465, 197 pixels.
	ASSERT_EQ(knob.MinX, 268);
	ASSERT_EQ(knob.MaxX, 465);

	const std::pair<int, int> knobToVolume[] = {{0, 0}, {197, 100}, {98, 50}, {1, 1}, {99, 50}, {148, 75}};
	for (const auto &[dx, volume] : knobToVolume) {
		knob.SetKnobX(knob.MinX + dx);
		EXPECT_EQ(host->Dialog->KnobToVolume(knob), volume) << "knob at MinX + " << dx;
	}
	// 50 gives 98.5 pixels, rounded to even; volumes outside 0..100 keep the knob on its slider.
	const std::pair<int, int> volumeToKnob[] = {{0, 0}, {100, 197}, {50, 98}, {55, 108}, {150, 197}, {-20, 0}};
	for (const auto &[volume, dx] : volumeToKnob)
		EXPECT_EQ(host->Dialog->VolumeToKnob(knob, volume), knob.MinX + dx) << "volume " << volume;

	// Open puts the knobs at the manager's volumes as they are now, and changes no volume.
	Manager.SoundVolume = 150;
	Manager.MusicVolume = 50;
	host->Dialog->Open();
	EXPECT_EQ(host->Knob("bt_sound").PositionX(), knob.MaxX);
	EXPECT_EQ(host->Knob("bt_music").PositionX(), knob.MinX + 98);
	EXPECT_EQ(Manager.SoundVolume, 150);
	EXPECT_TRUE(Manager.SoundVolumesSet.empty());
}

TEST_F(Options, VolumesFollowTheKnobWhileItIsDragged)
{
	struct TCase {
		const char *Knob;
		std::vector<int> TFakeManager::*Set;
	};
	const TCase cases[] = {{"bt_sound", &TFakeManager::SoundVolumesSet}, {"bt_music", &TFakeManager::MusicVolumesSet}};
	for (const TCase &c : cases) {
		Manager.SoundVolume = 0;
		Manager.MusicVolume = 0;
		Manager.SoundVolumesSet.clear();
		Manager.MusicVolumesSet.clear();
		std::unique_ptr<THost> host = MakeHost();
		// Half-way after the first move, then far past the right end: 100 at once, before the release.
		Drag(*host, host->Knob(c.Knob), 1000);
		EXPECT_EQ(Manager.*c.Set, (std::vector<int>{100, 100})) << c.Knob;
		Drag(*host, host->Knob(c.Knob), -98);
		EXPECT_EQ((Manager.*c.Set).back(), 50) << c.Knob;
		Drag(*host, host->Knob(c.Knob), -1000);
		EXPECT_EQ((Manager.*c.Set).back(), 0) << c.Knob;
	}
}

TEST_F(Options, OkKeepsWhatCancelAndEscapePutBackAndBackLeaves)
{
	struct TCase {
		const char *Name;
		std::function<void(THost &)> Close;
		int Music;
		uint8_t Setting;
		bool FullScreenRequested;
		int Oks;
		int Cancels;
		int Checkpoints;
	};
	const TCase cases[] = {
		{"OK", [](THost &h) { ClickButton(h.Screen, h.Dialog->FindChild("bt_ok")); }, 100, 0, true, 1, 0, 1},
		{"Cancel", [](THost &h) { ClickButton(h.Screen, h.Dialog->FindChild("bt_cancel")); }, 45, 1, false, 0, 1, 0},
		{"Escape", [](THost &h) { PressKey(h.Screen, KeyEscape); }, 45, 1, false, 0, 1, 0},
		{"Back", [](THost &h) { h.Dialog->Back(); }, 100, 0, false, 0, 1, 0},
	};
	for (const TCase &c : cases) {
		Manager.MusicVolume = 45;
		ScreenResolutionSetting = 1;
		ScreenFillSetting = 1;
		Device.IsFullScreen = false;
		Device.ToggleRequested = false;
		Manager.Checkpoints = 0;
		std::unique_ptr<THost> host = MakeHost();
		ASSERT_FALSE(host->Switch("bt_fullscreen").Checked);

		// Music to the right end, the layout setting down to 0 in its dialog, the full-screen switch on.
		Drag(*host, host->Knob("bt_music"), 1000);
		ClickButton(host->Screen, host->Dialog->FindChild("bt_resolution"));
		auto *info = dynamic_cast<TGInfoDialog *>(host->Screen.FindChildOrNone("ResolutionInfoDlg"));
		ASSERT_NE(info, nullptr);
		ClickButton(host->Screen, info->FindChild("bt_prev"));
		ClickButton(host->Screen, info->FindChild("bt_fill_prev"));
		ClickButton(host->Screen, info->FindChild("bt_ok"));
		ASSERT_FALSE(info->Visible);
		ClickButton(host->Screen, host->Dialog->FindChild("bt_fullscreen"));
		ASSERT_TRUE(host->Switch("bt_fullscreen").Checked);
		ASSERT_EQ(Manager.MusicVolume, 100);
		ASSERT_EQ(ScreenResolutionSetting, 0);
		ASSERT_EQ(ScreenFillSetting, 0);

		c.Close(*host);
		EXPECT_EQ(Manager.MusicVolume, c.Music) << c.Name;
		EXPECT_EQ(ScreenResolutionSetting, c.Setting) << c.Name;
		// The picture's choice is kept or given back with the layout's.
		EXPECT_EQ(ScreenFillSetting, c.Setting) << c.Name;
		EXPECT_EQ(Device.ToggleRequested, c.FullScreenRequested) << c.Name;
		EXPECT_EQ(host->Oks, c.Oks) << c.Name;
		EXPECT_EQ(host->Cancels, c.Cancels) << c.Name;
		EXPECT_EQ(Manager.Checkpoints, c.Checkpoints) << c.Name;
		EXPECT_FALSE(host->Dialog->Visible) << c.Name;
	}
}

TEST_F(Options, TipsSwitchReachesThePlayersTipQueueOnlyOnOk)
{
	struct TCase {
		bool TipsOff;
		bool Ok;
		bool TipsOffAfter;
	};
	const TCase cases[] = {
		{false, true, true},
		{true, true, false},
		{false, false, false},
		{true, false, true},
	};
	for (const TCase &c : cases) {
		Manager.Player.Tips.SetTipsOff(c.TipsOff);
		std::unique_ptr<THost> host = MakeHost();
		EXPECT_EQ(host->Switch("bt_tips").Checked, !c.TipsOff);
		ClickButton(host->Screen, host->Dialog->FindChild("bt_tips"));
		ClickButton(host->Screen, host->Dialog->FindChild(c.Ok ? "bt_ok" : "bt_cancel"));
		EXPECT_EQ(Manager.Player.Tips.GetTipsOff(), c.TipsOffAfter) << c.TipsOff << " " << c.Ok;
	}
}

TEST_F(Options, TheLayoutDialogIsMadeOncePerScreen)
{
	std::unique_ptr<THost> host = MakeHost();
	ScreenFillSetting = 1;
	const int children = host->Screen.ChildCount();
	ClickButton(host->Screen, host->Dialog->FindChild("bt_resolution"));
	TGWidget *const first = host->Screen.FindChildOrNone("ResolutionInfoDlg");
	ASSERT_NE(first, nullptr);
	PressKey(host->Screen, KeyEscape);
	EXPECT_FALSE(first->Visible);
	EXPECT_TRUE(host->Dialog->Visible); // Escape went to the layout dialog only
	ClickButton(host->Screen, host->Dialog->FindChild("bt_resolution"));
	EXPECT_EQ(host->Screen.FindChildOrNone("ResolutionInfoDlg"), first);
	EXPECT_EQ(host->Screen.ChildCount(), children + 1);
	EXPECT_TRUE(first->Visible);
	// It explains the settings with ChangeResolutionText, over the options and the names of their switches.
	const std::u16string drawn = RenderTreeFrame(host->Screen, 0.01);
	EXPECT_EQ(drawn, u"OPTIONSFULLTIPSTITLEINFOR1FILL");
}

TEST_F(Options, BothSwitchesAreNamedWhicheverWayTheyStand)
{
	std::unique_ptr<THost> host = MakeHost();
	for (const char *flipped : {"", "bt_fullscreen", "bt_tips"}) {
		if (*flipped)
			ClickButton(host->Screen, host->Dialog->FindChild(flipped));
		EXPECT_EQ(RenderTreeFrame(host->Screen, 0.01), u"OPTIONSFULLTIPS") << flipped;
	}
}

TEST_F(Options, CreditsKnowWhetherTheyWereOpenedFromTheGame)
{
	for (const bool fromGame : {false, true}) {
		Manager.CreditsShown.clear();
		std::unique_ptr<THost> host = MakeHost(fromGame);
		ClickButton(host->Screen, host->Dialog->FindChild("bt_credits"));
		EXPECT_EQ(Manager.CreditsShown, std::vector<int>{fromGame ? 1 : 0});
	}
}
