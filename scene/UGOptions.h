#pragma once
// The options dialog: two sliders set the effect and music volumes while the player listens, two
// switches choose full screen and tips, buttons open the credits and the screen-layout dialog.
// OK applies the switches; Cancel puts the volumes and the layout setting back.

#include "render/UFontLayout.h"
#include "scene/UGDialog.h"

#include <cstdint>

namespace vantero {

class TGTrackedButton;
class TGToggleButton;

class TGOptions : public TGDialog {
public:
	// Builds the buttons, sliders (at the manager's volumes) and switches; FromGame: the roll menu's dialog.
	TGOptions(IManager &Manager, bool FromGame);
	std::string GetTypeName() const override { return "TGOptions"; }

	// Called by the owner right after showing the dialog: remembers the volumes and the layout
	// setting, sets the switches from the device and the current player, puts the knobs at the volumes.
	void Open();
	// Called by the owner after hiding the dialog (nothing to do).
	void Finish() {}
	// Applies full screen and tips, stores the player data (the manager's checkpoint), then OnOk.
	void OkClick();
	// Restores the volumes and the layout setting, then OnCancel; the switches are not applied.
	void CancelClick();
	// The credits (from the game or the main menu).
	void CreditsClick();
	// Shows the current screen's "ResolutionInfoDlg", made on the first use.
	void ResolutionClick();
	// The knobs moved: the volumes follow at once.
	void SoundTrack();
	void MusicTrack();
	// The back button: OnCancel without restoring anything.
	void Back() override;
	// Draws OptionsText and the names of the two switches.
	void AfterRender() override;

	// The volume a knob stands for: round(MaxVolume x (x - MinX) / (MaxX - MinX)).
	int KnobToVolume(TGTrackedButton &Knob);
	// The knob x of a volume: round(V / MaxVolume x (MaxX - MinX)) + MinX, kept on the slider.
	int VolumeToKnob(const TGTrackedButton &Knob, int Volume);

public:
	// Called after OK has applied the settings; after Cancel has restored them, and by Back.
	TNotifyEvent<TGWidget> OnOk;
	TNotifyEvent<TGWidget> OnCancel;
	// What Open found, for Cancel.
	int SavedSoundVolume = 0;
	int SavedMusicVolume = 0;
	uint8_t SavedResolutionSetting = 0;
	uint8_t SavedFillSetting = 1;
	// The roll menu's dialog (passed on to the credits).
	bool FromGame = false;

protected:
	// Escape cancels.
	void EscapePressed() override;

private:
	// The children the handlers work with (owned by the child list).
	TGTrackedButton *SoundKnob = nullptr;
	TGTrackedButton *MusicKnob = nullptr;
	TGToggleButton *FullScreenSwitch = nullptr;
	TGToggleButton *TipsSwitch = nullptr;
	// Layouts of OptionsText, FullScreenText and TipsText.
	TFontCache TextCache;
	TFontCache FullScreenCache;
	TFontCache TipsCache;
};

} // namespace vantero
