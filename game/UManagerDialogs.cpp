// The manager's dialogs (the exit and full-screen confirmations) and the controller's back request.
//
// A dialog is added to the widget that is current when it opens and stays there, hidden, once it is
// answered; opening it again on the same widget shows it again. An open dialog always lies on the
// current widget: when another widget becomes current, it is answered no first.

#include "game/UManager.h"

#include "render/UD3DDevice.h"
#include "scene/UGChangeResolutionConfirm.h"
#include "scene/UGConfirmExit.h"
#include "scene/UGWidget.h"

namespace vantero {

namespace {

// Seconds the back request waits after it acted.
constexpr double BackGuard = 0.5;
// Seconds the full-screen confirmation waits before it answers no.
constexpr double ResolutionCountdown = 15.0;

// Dialog when it is (still) a child of Host and Host is the current widget; else null. Only
// addresses are compared until the dialog is found among the live children.
template <class T>
T *LiveDialog(T *Dialog, TGWidget *Host, TGWidget *Current)
{
	if (Dialog == nullptr || Host == nullptr || Host != Current)
		return nullptr;
	for (int i = 0; i < Host->ChildCount(); ++i) {
		TGWidget &child = Host->ChildAt(i);
		if (static_cast<TGWidget *>(Dialog) == &child)
			return dynamic_cast<T *>(&child);
	}
	return nullptr;
}

} // namespace

void TManager::ShowConfirmExit()
{
	if (!ExitAllowed || ExitDialogOpen || CurrentWidget == nullptr)
		return;
	ExitDialogOpen = true;
	TGConfirmExit *dialog = LiveDialog(ExitDialog, ExitDialogHost, CurrentWidget);
	if (dialog == nullptr) {
		auto made = std::make_unique<TGConfirmExit>(false, *this);
		made->SetOnYes([this](TGWidget &) { ConfirmExitYes(); });
		made->SetOnNo([this](TGWidget &) { ConfirmExitNo(); });
		made->SetVisible(false);
		dialog = &CurrentWidget->AddChild(std::move(made));
		ExitDialog = dialog;
		ExitDialogHost = CurrentWidget;
	}
	dialog->SetVisible(true);
}

void TManager::ConfirmExitNo()
{
	// Only an open dialog can be answered, and an open dialog lies on the current widget.
	if (TGConfirmExit *const dialog = LiveDialog(ExitDialog, ExitDialogHost, CurrentWidget))
		dialog->SetVisible(false);
	ExitDialogOpen = false;
}

void TManager::ConfirmExitYes()
{
	ConfirmExitNo();
	Quit = true;
}

void TManager::ShowResolutionConfirm()
{
	if (ResolutionDialogOpen || CurrentWidget == nullptr)
		return;
	ResolutionDialogOpen = true;
	TGChangeResolutionConfirm *dialog = LiveDialog(ResolutionDialog, ResolutionDialogHost, CurrentWidget);
	if (dialog == nullptr) {
		auto made = std::make_unique<TGChangeResolutionConfirm>(*this);
		made->SetOnYes([this](TGWidget &) { ResolutionKeep(); });
		made->SetOnNo([this](TGWidget &) { ResolutionRevert(); });
		made->SetVisible(false);
		dialog = &CurrentWidget->AddChild(std::move(made));
		ResolutionDialog = dialog;
		ResolutionDialogHost = CurrentWidget;
	}
	dialog->SetVisible(true);
	dialog->Countdown = ResolutionCountdown;
}

void TManager::ResolutionKeep()
{
	if (TGChangeResolutionConfirm *const dialog = LiveDialog(ResolutionDialog, ResolutionDialogHost, CurrentWidget))
		dialog->SetVisible(false);
	ResolutionDialogOpen = false;
}

void TManager::ResolutionRevert()
{
	ResolutionKeep();
	if (RenderDevice)
		RenderDevice->RequestFullScreen(false);
}

void TManager::CloseStrandedDialogs(TGWidget *W)
{
	if (W == CurrentWidget)
		return;
	if (ExitDialogOpen && LiveDialog(ExitDialog, ExitDialogHost, CurrentWidget))
		ConfirmExitNo();
	if (ResolutionDialogOpen && LiveDialog(ResolutionDialog, ResolutionDialogHost, CurrentWidget))
		ResolutionRevert();
}

void TManager::ForgetDialogsOf(const TGWidget *Host)
{
	if (ExitDialogHost == Host) {
		if (ExitDialogOpen && ExitDialog)
			ExitDialogOpen = false;
		ExitDialog = nullptr;
		ExitDialogHost = nullptr;
	}
	if (ResolutionDialogHost == Host) {
		if (ResolutionDialogOpen && ResolutionDialog)
			ResolutionDialogOpen = false;
		ResolutionDialog = nullptr;
		ResolutionDialogHost = nullptr;
	}
}

void TManager::Back()
{
	if (BackTimer < BackGuard)
		return;
	BackTimer = 0;
	if (TGConfirmExit *const dialog = LiveDialog(ExitDialog, ExitDialogHost, CurrentWidget); dialog && dialog->Visible) {
		dialog->Back();
		return;
	}
	if (TGChangeResolutionConfirm *const dialog = LiveDialog(ResolutionDialog, ResolutionDialogHost, CurrentWidget);
		dialog && dialog->Visible) {
		dialog->Back();
		return;
	}
	if (CurrentWidget == nullptr)
		return;
	for (int i = 0; i < CurrentWidget->ChildCount(); ++i) {
		TGWidget &child = CurrentWidget->ChildAt(i);
		if (child.Visible && dynamic_cast<TGWidgetScreen *>(&child)) {
			child.Back();
			return;
		}
	}
	CurrentWidget->Back();
}

} // namespace vantero
