/*
 * Tests the exit confirmation, the resolution confirmation with its countdown, and the info dialog
 * for the resolution and fill settings. Keys, clicks and rendered frames drive them on a host
 * screen, and the tests read the drawn text. The host builders wire the answers as the manager
 * does and return the host on the heap, since the handlers capture references to it.
 */
#include "DialogTestKit.h"

#include "scene/UGChangeResolutionConfirm.h"
#include "scene/UGConfirmExit.h"
#include "scene/UGInfoDialog.h"

using namespace vantero;
using namespace vantero::dialogtest;

namespace {

class Dialogs : public DialogTest {
protected:
	// A host screen with a button beneath the dialog's yes button, and an exit dialog over it,
	// shown the way the manager shows it; Answers records "yes" / "no" with the sender.
	struct THost {
		TGWidgetScreen Screen;
		TGButton *Beneath = nullptr;
		TGConfirmExit *Dialog = nullptr;
		std::vector<std::string> Answers;
		int BeneathClicks = 0;
	};

	std::unique_ptr<THost> MakeExitHost(bool showSaveNote)
	{
		// Heap storage keeps the host's address fixed when the pointer is returned, so the
		// captured references stay valid.
		auto host = std::make_unique<THost>();
		THost &h = *host;
		h.Beneath = &h.Screen.AddChild<TGButton>();
		TKey &key = h.Beneath->AddKey(false, 0);
		key.X = 250;
		key.Y = 300;
		h.Beneath->SetPictures("ui/confirm/btyes");
		h.Beneath->OnClick = [&h](TGWidget &) { ++h.BeneathClicks; };
		h.Dialog = &h.Screen.AddChild<TGConfirmExit>(showSaveNote, Manager);
		// An empty sender name means the dialog itself answered, as Escape and Back do; a named
		// sender is one of its buttons.
		h.Dialog->SetOnYes([&h](TGWidget &sender) { h.Answers.push_back(sender.Name.empty() ? "yes(dialog)" : "yes"); });
		h.Dialog->SetOnNo([&h](TGWidget &sender) {
			h.Answers.push_back(sender.Name.empty() ? "no(dialog)" : "no");
			h.Dialog->SetVisible(false);
		});
		h.Dialog->SetVisible(false);
		h.Dialog->SetVisible(true);
		return host;
	}

	// A resolution confirmation counting down from 15 s on a host screen, answered as the manager
	// answers it (no returns to the window, yes keeps full screen; both hide it); the answers are counted.
	struct TResolutionHost {
		TGWidgetScreen Screen;
		TGChangeResolutionConfirm *Dialog = nullptr;
		int Reverted = 0;
		int Kept = 0;
	};

	std::unique_ptr<TResolutionHost> MakeResolutionHost()
	{
		auto host = std::make_unique<TResolutionHost>();
		TResolutionHost &h = *host;
		h.Dialog = &h.Screen.AddChild<TGChangeResolutionConfirm>(Manager);
		h.Dialog->SetOnNo([&h](TGWidget &) {
			++h.Reverted;
			h.Dialog->SetVisible(false);
		});
		h.Dialog->SetOnYes([&h](TGWidget &) {
			++h.Kept;
			h.Dialog->SetVisible(false);
		});
		// Countdown is set directly, and each rendered frame takes its step off it.
		h.Dialog->Countdown = 15.0;
		return host;
	}
};

} // namespace

TEST_F(Dialogs, CentredWithHalvesRoundedToEven)
{
	struct TCase {
		int GameWidth;
		int GameHeight;
		int Left;
		int Top;
	};
	// The picture is 301 x 250.
	const TCase cases[] = {
		{800, 600, 250, 175},  // 249.5 -> 250
		{802, 601, 250, 176},  // 250.5 -> 250, 175.5 -> 176
		{1280, 720, 490, 235}, // 489.5 -> 490
	};
	// Left is (GameWidth - 301) / 2 and Top is (GameHeight - 250) / 2, with halves rounded to
	// even. bt_no keeps the offset (186, 180) from that corner.
	for (const TCase &c : cases) {
		GameWidth = c.GameWidth;
		GameHeight = c.GameHeight;
		TGConfirmExit dialog(false, Manager);
		EXPECT_EQ(dialog.Left, c.Left) << c.GameWidth;
		EXPECT_EQ(dialog.Top, c.Top) << c.GameHeight;
		const TKey &no = dialog.FindChild("bt_no").GetCurrent();
		EXPECT_EQ(no.X, c.Left + 186);
		EXPECT_EQ(no.Y, c.Top + 180);
	}
}

TEST_F(Dialogs, ExitDialogAnswers)
{
	struct TCase {
		const char *Name;
		std::function<void(THost &)> Act;
		std::vector<std::string> Answers;
	};
	// Focus starts on bt_no, so Enter pressed at once answers no.
	const TCase cases[] = {
		{"Escape answers no", [](THost &h) { EXPECT_TRUE(PressKey(h.Screen, KeyEscape)); }, {"no(dialog)"}},
		{"Enter at once answers no", [](THost &h) { PressKey(h.Screen, KeyEnter); }, {"no"}},
		// "bt_yes" lies left of "bt_no": Left moves the focus to it, Right finds nothing.
		{"Left, then Enter answers yes",
			[](THost &h) {
				PressKey(h.Screen, KeyLeft);
				PressKey(h.Screen, KeyEnter);
			},
			{"yes"}},
		{"Right, then Enter still answers no",
			[](THost &h) {
				PressKey(h.Screen, KeyRight);
				PressKey(h.Screen, KeyEnter);
			},
			{"no"}},
		{"Back answers no", [](THost &h) { h.Dialog->Back(); }, {"no(dialog)"}},
		{"a click on yes", [](THost &h) { ClickButton(h.Screen, h.Dialog->FindChild("bt_yes")); }, {"yes"}},
		{"a click on no", [](THost &h) { ClickButton(h.Screen, h.Dialog->FindChild("bt_no")); }, {"no"}},
		{"a click outside does nothing", [](THost &h) { Click(h.Screen, 5, 5); }, {}},
	};
	for (const TCase &c : cases) {
		// Each case gets a fresh host, so answers and focus do not carry over.
		std::unique_ptr<THost> host = MakeExitHost(false);
		c.Act(*host);
		EXPECT_EQ(host->Answers, c.Answers) << c.Name;
	}
}

TEST_F(Dialogs, ExitDialogIsModalForTheMouse)
{
	std::unique_ptr<THost> host = MakeExitHost(false);
	// The button beneath lies outside the dialog's buttons: neither a click nor a move reaches it.
	const TKey &beneath = host->Beneath->GetCurrent();
	const int x = static_cast<int>(beneath.X) + 5, y = static_cast<int>(beneath.Y) + 5;
	// The point must miss bt_yes, so that only the dialog's modality keeps it from the button
	// beneath. All three messages are consumed.
	ASSERT_FALSE(static_cast<TGButton &>(host->Dialog->FindChild("bt_yes")).ButtonHitTest(x, y));
	EXPECT_TRUE(Send(host->Screen, TGMessage::Mouse(GM_MouseMove, x, y)));
	EXPECT_TRUE(Send(host->Screen, TGMessage::Mouse(GM_MouseDown, x, y)));
	EXPECT_TRUE(Send(host->Screen, TGMessage::Mouse(GM_MouseUp, x, y)));
	EXPECT_EQ(host->BeneathClicks, 0);
	EXPECT_EQ(host->Beneath->State, BS_Normal);

	// Once answered and hidden, the screen beneath works again.
	PressKey(host->Screen, KeyEscape);
	// Escape answers no, and the no handler hides the dialog, so this click reaches the button.
	ClickButton(host->Screen, *host->Beneath);
	EXPECT_EQ(host->BeneathClicks, 1);
}

TEST_F(Dialogs, ExitDialogDrawsTheSaveNoteOnlyWhenAsked)
{
	for (const bool note : {false, true}) {
		std::unique_ptr<THost> host = MakeExitHost(note);
		// The drawn text gains SAVE only when the dialog was built with the note.
		EXPECT_EQ(RenderTreeFrame(host->Screen, 0.01), note ? u"EXITSAVE" : u"EXIT");
	}
}

TEST_F(Dialogs, ResolutionCountdownAnswersNoWhenItRunsOut)
{
	const std::unique_ptr<TResolutionHost> h = MakeResolutionHost();
	TGWidgetScreen &host = h->Screen;
	std::vector<std::u16string> shown;
	int frames = 0;
	// The cap of 100 frames stops a countdown that never answers. The answer comes on exactly
	// frame 60, and the number shown falls from 15 to 0.
	while (h->Dialog->Visible && frames < 100) {
		const std::u16string text = RenderTreeFrame(host, 0.25);
		shown.push_back(text);
		++frames;
		EXPECT_EQ(h->Reverted, frames == 60 ? 1 : 0) << "frame " << frames;
	}
	EXPECT_EQ(frames, 60); // 15 s at 0.25 s per frame
	EXPECT_EQ(shown.front(), u"KEEP15");
	EXPECT_EQ(shown[4], u"KEEP14");
	EXPECT_EQ(shown.back(), u"KEEP0");
	// The second resolution text is left holding the last number shown.
	EXPECT_EQ(Config->ChangeResolutionText2().Text(), u"0");
	// Hidden, it is neither drawn nor counting: the answer is not repeated.
	EXPECT_EQ(RenderTreeFrame(host, 0.25), u"");
	EXPECT_EQ(h->Reverted, 1);
	EXPECT_EQ(h->Kept, 0);
}

TEST_F(Dialogs, ResolutionConfirmedInTimeIsKept)
{
	const std::unique_ptr<TResolutionHost> h = MakeResolutionHost();
	TGWidgetScreen &host = h->Screen;
	TGChangeResolutionConfirm &dialog = *h->Dialog;
	for (int i = 0; i < 50; ++i)
		RenderTreeFrame(host, 0.25);
	// Yes at 12.5 s keeps the setting. The frames after it would pass 15 s, but the hidden dialog
	// no longer counts down.
	ClickButton(host, dialog.FindChild("bt_yes"));
	for (int i = 0; i < 40; ++i)
		RenderTreeFrame(host, 0.25);
	EXPECT_EQ(h->Kept, 1);
	EXPECT_EQ(h->Reverted, 0);

	// Escape and Back answer no.
	for (const bool useBack : {false, true}) {
		// Each round shows the dialog again with a full 15 s.
		dialog.SetVisible(true);
		dialog.Countdown = 15.0;
		h->Reverted = 0;
		if (useBack)
			dialog.Back();
		else
			PressKey(host, KeyEscape);
		EXPECT_EQ(h->Reverted, 1) << (useBack ? "Back" : "Escape");
	}
}

TEST(CountdownText, FormatsTheFirstIntegerAndNothingElse)
{
	struct TCase {
		std::u16string Template;
		std::u16string Expected;
	};
	const TCase cases[] = {
		{u"%d", u"7"},
		{u"Back in %d seconds", u"Back in 7 seconds"},
		{u"%3d|%-3d|", u"  7|%-3d|"},
		{u"100%% in %i", u"100% in 7"},
		// Conversions that would read missing arguments stay text.
		{u"%s %d %n %x", u"%s 7 %n %x"},
		{u"%d %d", u"7 %d"},
		{u"no number", u"no number"},
		{u"%", u"%"},
		{u"", u""},
	};
	// Only the first %d or %i, with its flags and width, gets the number. %% becomes %, and any
	// other or later conversion, a lone % and an empty template pass through as text.
	for (const TCase &c : cases)
		EXPECT_EQ(FormatCountdownText(c.Template, 7), c.Expected) << Utf16ToUtf8(c.Template);
}

TEST_F(Dialogs, InfoDialogStepsThroughTheThreeSettingsWithoutWrapping)
{
	struct TCase {
		uint8_t Start;
		const char *Button;
		std::vector<int> Settings;
	};
	const TCase cases[] = {
		{0, "bt_next", {1, 2, 2}},
		{2, "bt_prev", {1, 0, 0}},
	};
	for (const TCase &c : cases) {
		TGWidgetScreen host;
		auto &dialog = host.AddChild<TGInfoDialog>(Manager);
		// Three steps from each end: next stops at 2 and prev stops at 0 instead of wrapping.
		ScreenResolutionSetting = c.Start;
		std::vector<int> seen;
		for (int i = 0; i < 3; ++i) {
			ClickButton(host, dialog.FindChild(c.Button));
			seen.push_back(ScreenResolutionSetting);
		}
		EXPECT_EQ(seen, c.Settings) << c.Button;
	}
}

TEST_F(Dialogs, InfoDialogChoosesBetweenFillingTheScreenAndTheOriginalSize)
{
	TGWidgetScreen host;
	auto &dialog = host.AddChild<TGInfoDialog>(Manager);
	dialog.InfoText = &Config->ChangeResolutionText();
	struct TStep {
		const char *Button;
		int Setting;
		bool PrevDisabled, NextDisabled;
	};
	ScreenFillSetting = 1;
	const TStep steps[] = {{"bt_fill_prev", 0, true, false}, {"bt_fill_prev", 0, true, false},
		{"bt_fill_next", 1, false, true}, {"bt_fill_next", 1, false, true}};
	// Fill setting 1 goes down to 0 and stays, then goes up to 1 and stays. Each click and each
	// check sit between rendered frames.
	for (const TStep &step : steps) {
		SCOPED_TRACE(step.Button);
		// A disabled arrow takes no click; the choice stays at its end.
		RenderTreeFrame(host, 0.01);
		ClickButton(host, dialog.FindChild(step.Button));
		RenderTreeFrame(host, 0.01);
		EXPECT_EQ(ScreenFillSetting, step.Setting);
		EXPECT_EQ(static_cast<TGButton &>(dialog.FindChild("bt_fill_prev")).IsDisabled(), step.PrevDisabled);
		EXPECT_EQ(static_cast<TGButton &>(dialog.FindChild("bt_fill_next")).IsDisabled(), step.NextDisabled);
	}
	// The layout setting is a row of its own.
	ScreenResolutionSetting = 1;
	ClickButton(host, dialog.FindChild("bt_fill_prev"));
	EXPECT_EQ(ScreenResolutionSetting, 1);
	// ScreenFillSetting is global, so it is left at 1 after the test.
	ScreenFillSetting = 1;
}

TEST_F(Dialogs, InfoDialogArrowsLookDisabledAtTheEndsOfTheList)
{
	struct TCase {
		uint8_t Setting;
		bool PrevDisabled;
		bool NextDisabled;
	};
	// Prev is disabled at 0 and next at 2. Returning to 0 switches both back, so the look follows
	// the setting from frame to frame.
	const TCase cases[] = {{0, true, false}, {1, false, false}, {2, false, true}, {0, true, false}};
	TGWidgetScreen host;
	auto &dialog = host.AddChild<TGInfoDialog>(Manager);
	dialog.InfoText = &Config->ChangeResolutionText();
	for (const TCase &c : cases) {
		ScreenResolutionSetting = c.Setting;
		RenderTreeFrame(host, 0.01);
		EXPECT_EQ(static_cast<TGButton &>(dialog.FindChild("bt_prev")).IsDisabled(), c.PrevDisabled) << int(c.Setting);
		EXPECT_EQ(static_cast<TGButton &>(dialog.FindChild("bt_next")).IsDisabled(), c.NextDisabled) << int(c.Setting);
	}
}

TEST_F(Dialogs, InfoDialogDrawsTheChosenSettingAndCloses)
{
	TGWidgetScreen host;
	auto &dialog = host.AddChild<TGInfoDialog>(Manager);
	dialog.InfoText = &Config->ChangeResolutionText();
	ScreenResolutionSetting = 2;
	ScreenFillSetting = 1;
	// With fill 1 the resolution choice and FILL are drawn; with fill 0 only ORIGINAL is drawn,
	// even for setting 7.
	EXPECT_EQ(RenderTreeFrame(host, 0.01), u"TITLEINFOR2FILL");
	ScreenResolutionSetting = 7;
	ScreenFillSetting = 0;
	EXPECT_EQ(RenderTreeFrame(host, 0.01), u"TITLEINFOORIGINAL");
	ScreenFillSetting = 1;

	// The back button changes nothing; Escape is OK, which closes the dialog and keeps the setting.
	ScreenResolutionSetting = 0;
	dialog.Back();
	EXPECT_TRUE(dialog.Visible);
	EXPECT_EQ(ScreenResolutionSetting, 0);
	PressKey(host, KeyEscape);
	EXPECT_FALSE(dialog.Visible);
	EXPECT_EQ(ScreenResolutionSetting, 0);
}
