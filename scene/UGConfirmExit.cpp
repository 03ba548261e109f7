/*
 * Builds the exit confirmation on the shared yes/no dialog and turns back and escape into a click
 * on "bt_no". AfterRender draws the exit text and, with ShowSaveNote, the save note, each from its
 * own layout cache.
 */
#include "scene/UGConfirmExit.h"

#include "config/UConfig.h"
#include "render/UFontText.h"
#include "scene/UGButton.h"

namespace vantero {

TGConfirmExit::TGConfirmExit(bool ShowSaveNote, IManager &Manager)
	: TGDialog(Manager, "ui/confirm/confirm"), ShowSaveNote(ShowSaveNote)
{
	AddYesNoChildren(*this);
}

void TGConfirmExit::SetOnYes(TNotifyEvent<TGWidget> Handler)
{
	FindChild("bt_yes").OnClick = std::move(Handler);
}

void TGConfirmExit::SetOnNo(TNotifyEvent<TGWidget> Handler)
{
	FindChild("bt_no").OnClick = std::move(Handler);
}

void TGConfirmExit::Back()
{
	TGDialog::Back();
	ClickButton("bt_no");
}

void TGConfirmExit::EscapePressed()
{
	ClickButton("bt_no");
}

void TGConfirmExit::AfterRender()
{
	TGDialog::AfterRender();
	TTextBounds bounds;
	DrawTextElement(TextCache, Config->ExitText(), bounds, Left, Top);
	// The note reuses the bounds filled in by the exit text.
	if (ShowSaveNote)
		DrawTextElement(NoteCache, Config->GameWillSaveText(), bounds, Left, Top);
}

} // namespace vantero
