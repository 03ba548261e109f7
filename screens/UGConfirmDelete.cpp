#include "screens/UGConfirmDelete.h"

#include "config/UConfig.h"
#include "render/UFontText.h"
#include "scene/UBlink.h"
#include "scene/UGButton.h"

namespace vantero {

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
	TTextBounds bounds;
	DrawTextElement(TextCache, Config->AreYouSureText(), bounds, Left, Top);
}

} // namespace vantero
