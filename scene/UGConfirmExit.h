#pragma once
// The exit confirmation: asks whether the player really wants to leave, with yes and no; in a
// campaign game it also says that the game will be saved.

#include "render/UFontLayout.h"
#include "scene/UGDialog.h"

namespace vantero {

class TGConfirmExit : public TGDialog {
public:
	// Picture, "bt_no", "bt_yes" and the blinks of "confirm_exit"; ShowSaveNote adds the save note.
	TGConfirmExit(bool ShowSaveNote, IManager &Manager);
	std::string GetTypeName() const override { return "TGConfirmExit"; }

	// The handlers of "bt_yes" and "bt_no"; both must be set before the dialog is used.
	void SetOnYes(TNotifyEvent<TGWidget> Handler);
	void SetOnNo(TNotifyEvent<TGWidget> Handler);
	// The back button answers no.
	void Back() override;
	// Draws ExitText, then (with the note) GameWillSaveText.
	void AfterRender() override;

public:
	// Also show the text that the game will be saved.
	bool ShowSaveNote = false;

protected:
	// Escape answers no.
	void EscapePressed() override;

private:
	// Layouts of ExitText and GameWillSaveText.
	TFontCache TextCache;
	TFontCache NoteCache;
};

} // namespace vantero
