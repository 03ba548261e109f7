/*
 * Sets the sound and music volumes live through two tracked knobs and chooses full screen and tips
 * through two toggle switches. It also opens the credits and a screen-layout dialog. Open must run
 * after the dialog is shown: it snapshots the volumes and layout settings and syncs every control.
 * OkClick hands the switches to the render device and the tip queue, then checkpoints. CancelClick
 * puts the snapshot back. Knob positions map to volumes over Left+68..Left+265.
 */
#include "scene/UGOptions.h"

#include "config/UConfig.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "render/UD3DDevice.h"
#include "render/UFontText.h"
#include "scene/UBlink.h"
#include "scene/UGButton.h"
#include "scene/UGInfoDialog.h"
#include "scene/UTipQueue.h"

#include <algorithm>

namespace vantero {

namespace {

// The knobs' range, relative to the dialog's left edge.
constexpr int KnobMinDX = 68;
constexpr int KnobMaxDX = 265;

// The current player's tip queue as the scene implements it (null for another kind of queue).
TTipQueue *CurrentTipQueue(IManager &Manager)
{
	// The dynamic_cast yields null when the player's queue is of another type.
	return dynamic_cast<TTipQueue *>(&Manager.CurrentPlayer().GetTips());
}

} // namespace

TGOptions::TGOptions(IManager &Manager, bool FromGame) : TGDialog(Manager, "ui/options/options"), FromGame(FromGame)
{
	// "bt_cancel" is the first child, so it receives the initial focus.
	AddButton("bt_cancel", 198, 450, "ui/options/btcancel").OnClick = [this](TGWidget &) { CancelClick(); };
	AddButton("bt_ok", 74, 450, "ui/options/btok").OnClick = [this](TGWidget &) { OkClick(); };
	AddButton("bt_credits", 74, 402, "ui/options/btcredits").OnClick = [this](TGWidget &) { CreditsClick(); };
	AddButton("bt_resolution", 198, 402, "ui/options/BtResolutions").OnClick = [this](TGWidget &) {
		ResolutionClick();
	};

	const auto addKnob = [this](const std::string &knobName, int y, const std::string &picture, int volume) {
		TGTrackedButton &knob = AddChild<TGTrackedButton>();
		knob.Name = knobName;
		knob.MinX = Left + KnobMinDX;
		knob.MaxX = Left + KnobMaxDX;
		TKey &key = knob.AddKey(false, 0);
		// The knob's x already includes Left, while y is given as Top plus an offset by the
		// caller.
		key.X = VolumeToKnob(knob, volume);
		key.Y = y;
		knob.SetAllPictures(picture);
		knob.SetSpriteHover(picture + "_hot");
		return &knob;
	};
	SoundKnob = addKnob("bt_sound", Top + 170, "ui/options/sound", Manager.GetSoundVolume());
	SoundKnob->OnTrack = [this](TGWidget &) { SoundTrack(); };
	MusicKnob = addKnob("bt_music", Top + 249, "ui/options/music", Manager.GetMusicVolume());
	MusicKnob->OnTrack = [this](TGWidget &) { MusicTrack(); };

	const auto addSwitch = [this](const std::string &switchName, int dy) {
		TGToggleButton &button = AddChild<TGToggleButton>();
		button.Name = switchName;
		TKey &key = button.AddKey(false, 0);
		key.X = Left + 67;
		key.Y = Top + dy;
		button.SpriteOnHover = "ui/options/greenhot";
		button.SpriteOffHover = "ui/options/redhot";
		button.SetSpriteOn("ui/options/green");
		button.SetSpriteOff("ui/options/red");
		return &button;
	};
	FullScreenSwitch = addSwitch("bt_fullscreen", 321);
	TipsSwitch = addSwitch("bt_tips", 370);

	AddBlinks(*this, "options");
}

int TGOptions::KnobToVolume(TGTrackedButton &Knob)
{
	// Equal ends would divide by zero, so such a knob reads as volume 0.
	if (Knob.MaxX == Knob.MinX)
		return 0;
	// With a MaxVolume of 100 and a span of 197, a knob 99 pixels past MinX gives 100 × 99 / 197 =
	// 50.25, which rounds to 50.
	return RoundHalfEven(static_cast<double>(Manager.MaxVolume()) * (Knob.PositionX() - Knob.MinX) /
		(Knob.MaxX - Knob.MinX));
}

int TGOptions::VolumeToKnob(const TGTrackedButton &Knob, int Volume)
{
	const int maxVolume = Manager.MaxVolume();
	if (maxVolume <= 0)
		return Knob.MinX;
	// For volume 50 of 100, 0.5 × 197 = 98.5, which rounds half-even to 98, so x is MinX + 98.
	const int x = RoundHalfEven(static_cast<double>(Volume) / maxVolume * (Knob.MaxX - Knob.MinX)) + Knob.MinX;
	// A stored volume outside 0..MaxVolume still puts the knob on its slider.
	return std::clamp(x, Knob.MinX, std::max(Knob.MinX, Knob.MaxX));
}

void TGOptions::Open()
{
	SavedSoundVolume = Manager.GetSoundVolume();
	SavedMusicVolume = Manager.GetMusicVolume();
	SavedResolutionSetting = ScreenResolutionSetting;
	SavedFillSetting = ScreenFillSetting;
	// Without a render device the switch shows windowed.
	FullScreenSwitch->SetChecked(RenderDevice && RenderDevice->IsFullScreen);
	SoundKnob->SetKnobX(VolumeToKnob(*SoundKnob, SavedSoundVolume));
	MusicKnob->SetKnobX(VolumeToKnob(*MusicKnob, SavedMusicVolume));
	const TTipQueue *tips = CurrentTipQueue(Manager);
	// The switch shows off when there is no TTipQueue.
	TipsSwitch->SetChecked(tips && !tips->GetTipsOff());
	if (RenderDevice)
		RenderDevice->RequestEvict();
}

void TGOptions::OkClick()
{
	if (RenderDevice)
		RenderDevice->RequestFullScreen(FullScreenSwitch->Checked);
	// The tips choice is stored only for a TTipQueue and is otherwise dropped.
	if (TTipQueue *tips = CurrentTipQueue(Manager))
		tips->SetTipsOff(!TipsSwitch->Checked);
	// The volumes and the tips choice are kept at once, not only when the game ends.
	Manager.Checkpoint();
	// OnOk runs after the checkpoint, so the owner sees the settings already stored.
	CallEvent<TGWidget>(OnOk, *this);
}

void TGOptions::CancelClick()
{
	// Each setter is called only when the volume differs from the snapshot.
	if (Manager.GetMusicVolume() != SavedMusicVolume)
		Manager.SetMusicVolume(SavedMusicVolume);
	if (Manager.GetSoundVolume() != SavedSoundVolume)
		Manager.SetSoundVolume(SavedSoundVolume);
	// The layout dialog changes these globals at once, so Cancel must put them back; the switches
	// were never applied and need no undo.
	ScreenResolutionSetting = SavedResolutionSetting;
	ScreenFillSetting = SavedFillSetting;
	CallEvent<TGWidget>(OnCancel, *this);
}

void TGOptions::CreditsClick()
{
	Manager.ShowCredits(FromGame ? 1 : 0);
}

void TGOptions::ResolutionClick()
{
	// Without a current widget nothing is shown.
	TGWidget *const host = Manager.GetCurrentWidget();
	if (!host)
		return;
	// The layout dialog is a child of the current screen, not of this dialog, and is reused by its
	// name.
	TGWidget *dialog = host->FindChildOrNone("ResolutionInfoDlg");
	if (!dialog) {
		auto info = std::make_unique<TGInfoDialog>(Manager);
		info->Name = "ResolutionInfoDlg";
		info->InfoText = &Config->ChangeResolutionText();
		dialog = &host->AddChild(std::move(info));
	}
	dialog->SetVisible(true);
}

void TGOptions::SoundTrack()
{
	Manager.SetSoundVolume(KnobToVolume(*SoundKnob));
}

void TGOptions::MusicTrack()
{
	Manager.SetMusicVolume(KnobToVolume(*MusicKnob));
}

void TGOptions::Back()
{
	TGDialog::Back();
	// The base Back runs first; nothing is restored here, unlike CancelClick.
	CallEvent<TGWidget>(OnCancel, *this);
}

void TGOptions::EscapePressed()
{
	CancelClick();
}

void TGOptions::AfterRender()
{
	TGDialog::AfterRender();
	TTextBounds bounds;
	// These texts are drawn at offset 0,0, whereas the layout dialog draws at Left, Top.
	DrawTextElement(TextCache, Config->OptionsText(), bounds, 0, 0);
	DrawTextElement(FullScreenCache, Config->FullScreenText(), bounds, 0, 0);
	DrawTextElement(TipsCache, Config->TipsText(), bounds, 0, 0);
}

} // namespace vantero
