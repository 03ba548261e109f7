#pragma once
// The full-screen confirmation: after the switch to full screen it asks whether to stay, and
// answers no by itself when its countdown runs out.

#include "render/UFontLayout.h"
#include "scene/UGDialog.h"

#include <string>
#include <string_view>

namespace vantero {

class TGChangeResolutionConfirm : public TGDialog {
public:
	// Picture, "bt_no", "bt_yes" and the blinks of "confirm_exit".
	explicit TGChangeResolutionConfirm(IManager &Manager);
	std::string GetTypeName() const override { return "TGChangeResolutionConfirm"; }

	// The handlers of "bt_yes" (keep full screen) and "bt_no" (back to the window).
	void SetOnYes(TNotifyEvent<TGWidget> Handler);
	void SetOnNo(TNotifyEvent<TGWidget> Handler);
	// The back button answers no.
	void Back() override;
	// Draws ChangeResolutionText1 and the seconds left, counts down, and answers no at 0.
	void AfterRender() override;

public:
	// Seconds left before the dialog answers no by itself (set by the opener).
	double Countdown = 0;

protected:
	// Escape answers no.
	void EscapePressed() override;

private:
	// Layout of ChangeResolutionText1.
	TFontCache TextCache;
};

// The countdown text: the first integer conversion of the template ("%d", "%i" or "%u", with
// flags, width and precision) becomes Seconds and "%%" becomes "%"; any other "%" text stays
// as it is, so a template edited by hand cannot read arguments that are not there.
std::u16string FormatCountdownText(std::u16string_view Template, int Seconds);

} // namespace vantero
