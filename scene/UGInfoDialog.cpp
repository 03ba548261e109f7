/*
 * Lets the player step ScreenResolutionSetting through 0..2 and set ScreenFillSetting to 0 or 1.
 * The arrow buttons write these values at once, so OK or Escape only hides the dialog. Each frame,
 * BeforeRender disables the arrows that lead past an end. AfterRender then draws the title, the
 * optional info text and the current settings' texts, offset by the picture's corner.
 */
#include "scene/UGInfoDialog.h"

#include "config/UConfig.h"
#include "config/UResolution.h"
#include "render/UFontText.h"
#include "scene/UGButton.h"

namespace vantero {

TGInfoDialog::TGInfoDialog(IManager &Manager) : TGDialog(Manager, "ui/confirm/confirm")
{
	AddButton("bt_prev", 57, 82, "ui/options/arr_left").OnClick = [this](TGWidget &) { Previous(); };
	AddButton("bt_next", 272, 82, "ui/options/arr_right").OnClick = [this](TGWidget &) { Next(); };
	AddButton("bt_fill_prev", 57, 126, "ui/options/arr_left").OnClick = [this](TGWidget &) { ChooseFill(0); };
	AddButton("bt_fill_next", 272, 126, "ui/options/arr_right").OnClick = [this](TGWidget &) { ChooseFill(1); };
	AddButton("bt_ok", 131, 180, "ui/options/BtOk").OnClick = [this](TGWidget &) { Confirm(); };
}

void TGInfoDialog::ChooseFill(uint8_t setting)
{
	// Any nonzero argument counts as 1.
	ScreenFillSetting = setting != 0 ? 1 : 0;
}

void TGInfoDialog::Previous()
{
	// Only 1 and 2 step down, so a value outside 0..2 is left unchanged.
	if (ScreenResolutionSetting == 1 || ScreenResolutionSetting == 2)
		--ScreenResolutionSetting;
}

void TGInfoDialog::Next()
{
	if (ScreenResolutionSetting == 0 || ScreenResolutionSetting == 1)
		++ScreenResolutionSetting;
}

void TGInfoDialog::Confirm()
{
	SetVisible(false);
}

void TGInfoDialog::EscapePressed()
{
	ClickButton("bt_ok");
}

void TGInfoDialog::BeforeRender()
{
	TGDialog::BeforeRender();
	// An arrow that leads past the end of the list looks disabled (and takes no focus).
	const auto showEnd = [this](const char *name, bool atEnd) {
		TGButton &arrow = static_cast<TGButton &>(FindChild(name));
		// SetDisabled is called only when the state actually changes, not on every frame.
		if (arrow.IsDisabled() != atEnd)
			arrow.SetDisabled(atEnd);
	};
	showEnd("bt_prev", ScreenResolutionSetting == 0);
	showEnd("bt_next", ScreenResolutionSetting >= 2);
	showEnd("bt_fill_prev", ScreenFillSetting == 0);
	showEnd("bt_fill_next", ScreenFillSetting != 0);
}

void TGInfoDialog::AfterRender()
{
	TGDialog::AfterRender();
	TTextBounds bounds;
	DrawTextElement(TitleCache, Config->ResolutionTitle(), bounds, Left, Top);
	if (InfoText)
		DrawTextElement(TextCache, *InfoText, bounds, Left, Top);
	static const char *const SettingTexts[] = {"Resolution0", "Resolution1", "Resolution2"};
	// The guard keeps the index inside the three-entry table.
	if (ScreenResolutionSetting <= 2)
		DrawTextElementOnce(Config->TextElement(SettingTexts[ScreenResolutionSetting]), bounds, Left, Top);
	DrawTextElementOnce(Config->TextElement(ScreenFillSetting != 0 ? "ScreenFill1" : "ScreenFill0"), bounds, Left, Top);
}

} // namespace vantero
