#include "screens/UGConfirmDelete.h"

#include "config/UConfig.h"
#include "game/IManager.h"
#include "game/UPlayer.h"
#include "render/UFont.h"
#include "render/UFontText.h"
#include "scene/UBlink.h"
#include "scene/UGButton.h"
#include "screens/UScreenDrawing.h"

namespace vantero {

namespace {

// The dialog picture's width, and where the builder's name stands on it.
constexpr double DialogWidth = 356;
constexpr double NameY = 34;

} // namespace

TGConfirmDelete::TGConfirmDelete(IManager &Manager) : TGDialog(Manager, "ui/confirm/confirm")
{
	AddButton("bt_no", 186, 180, "ui/confirm/btno");
	AddButton("bt_yes", 64, 180, "ui/confirm/btyes");
	AddBlinks(*this, "confirm_delete");
}

void TGConfirmDelete::SetOnYes(TNotifyEvent<TGWidget> Handler)
{
	FindChild("bt_yes").OnClick = std::move(Handler);
}

void TGConfirmDelete::SetOnNo(TNotifyEvent<TGWidget> Handler)
{
	FindChild("bt_no").OnClick = std::move(Handler);
}

void TGConfirmDelete::Back()
{
	TGDialog::Back();
	ClickButton("bt_no");
}

void TGConfirmDelete::EscapePressed()
{
	ClickButton("bt_no");
}

void TGConfirmDelete::AfterRender()
{
	TGDialog::AfterRender();
	// The question names the builder it would send home: the current one, whom the list deletes.
	const std::u16string &name = ProfileOf(Manager.CurrentPlayer()).Name;
	TFont &font = GetSharedFont("font03");
	font.DrawText(name, Left + (DialogWidth - font.TextWidth(name)) / 2.0, Top + NameY);
	TTextBounds bounds;
	DrawTextElement(TextCache, Config->AreYouSureText(), bounds, Left, Top);
}

} // namespace vantero
