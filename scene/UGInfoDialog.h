#pragma once
// The screen-layout dialog of the options: arrow buttons choose among the three layout settings
// (0: 800x600 only; 1 and 2: 1280x720 allowed) and, on a second row, whether the layout fills the
// screen or keeps its original size; OK closes it.

#include "render/UFontLayout.h"
#include "scene/UGDialog.h"

namespace vantero {

class TXMLTextType;

class TGInfoDialog : public TGDialog {
public:
	// Picture, "bt_prev", "bt_next", "bt_fill_prev", "bt_fill_next" and "bt_ok" with their handlers.
	explicit TGInfoDialog(IManager &Manager);
	std::string GetTypeName() const override { return "TGInfoDialog"; }

	// ScreenResolutionSetting one lower, not below 0.
	void Previous();
	// ScreenResolutionSetting one higher, not above 2.
	void Next();
	// ScreenFillSetting to 0 (original size) or 1 (fill the screen).
	void ChooseFill(uint8_t setting);
	// Hides the dialog; the setting stays as chosen.
	void Confirm();
	// Darkens the screen behind and shows the arrows disabled at the ends of the list.
	void BeforeRender() override;
	// Draws ResolutionTitle, InfoText and the texts of the current settings.
	void AfterRender() override;

public:
	// The text drawn under the title (set by the opener; nothing is drawn while unset).
	const TXMLTextType *InfoText = nullptr;

protected:
	// Escape presses OK.
	void EscapePressed() override;

private:
	// Layouts of ResolutionTitle and InfoText.
	TFontCache TitleCache;
	TFontCache TextCache;
};

} // namespace vantero
