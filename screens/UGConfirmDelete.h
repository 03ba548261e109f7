#pragma once
// The yes/no question before a player profile is deleted; a hidden child of the player list.

#include "render/UFontLayout.h"
#include "scene/UGDialog.h"

namespace vantero {

class TGConfirmDelete : public TGDialog {
public:
	// Picture, "bt_no", "bt_yes" and the blinks of "confirm_delete".
	explicit TGConfirmDelete(IManager &Manager);
	std::string GetTypeName() const override { return "TGConfirmDelete"; }

	// The handlers of "bt_yes" and "bt_no".
	void SetOnYes(TNotifyEvent<TGWidget> Handler);
	void SetOnNo(TNotifyEvent<TGWidget> Handler);
	// The back button answers no.
	void Back() override;
	// Draws "AreYouSureText" on the picture.
	void AfterRender() override;

protected:
	// Escape answers no.
	void EscapePressed() override;

private:
	// Layout of "AreYouSureText".
	TFontCache TextCache;
};

} // namespace vantero
