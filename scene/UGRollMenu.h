#pragma once
// The in-game menu of the game screen: the menu button unrolls a picture that offers resume,
// options, help and exit. The menu owns its own options dialog and exit confirmation, turns the
// space bar into the pause key and, while it is closed, hands the other keys to the game screen.

#include "scene/UGWidget.h"

#include <cstdint>

namespace vantero {

class IManager;
class TGConfirmExit;
class TGOptions;

// Roll menu states (TGRollMenu::MenuState).
constexpr uint8_t MS_Closed = 0;
constexpr uint8_t MS_Open = 1;
constexpr uint8_t MS_Unrolling = 2;
constexpr uint8_t MS_RollingUp = 3;

// Key code of the space bar.
constexpr int KeySpace = 32;

class TGRollMenu : public TGWidgetScreen {
public:
	// Closed and enabled; the picture hidden, the four menu buttons and both dialogs hidden.
	// FreePlay: the exit confirmation does not say that the game will be saved.
	TGRollMenu(IManager &Manager, bool FreePlay);
	TGRollMenu(const TGRollMenu &) = delete;
	TGRollMenu &operator=(const TGRollMenu &) = delete;
	std::string GetTypeName() const override { return "TGRollMenu"; }

	// Closed: the picture unrolls downwards in 0.2 s and stands for 0.3 s; "bt_menu" takes the focus.
	void Unroll();
	// Open: closes its dialogs, hides the buttons and rolls the picture up.
	void RollUp();
	// "bt_menu": opens (OnOpen) or closes (OnClose) the menu; nothing while it moves.
	void MenuClick();
	// "bt_resume": rolls up, then OnResume.
	void ResumeClick();
	// "bt_options": shows the options dialog.
	void OptionsClick();
	// The options dialog's OK or Cancel: hides it.
	void OptionsClosed();
	// "bt_help": the help screen, opened from the game.
	void HelpClick();
	// "bt_exit": shows the exit confirmation.
	void ExitClick();
	// The exit confirmation's no: hides it.
	void ExitNo();
	// The exit confirmation's yes: hides it, rolls up, then OnExitYes.
	void ExitYes();
	// Shows or hides "bt_resume", "bt_options", "bt_help" and "bt_exit".
	void SetButtonsVisible(bool Value);
	// The back button: closes an open dialog of the menu, otherwise OnResume.
	void Back() override;
	// Finishes unrolling and rolling up.
	void BeforeRender() override;

public:
	// 0 closed, 1 open, 2 unrolling, 3 rolling up.
	uint8_t MenuState = MS_Closed;
	// The menu's own dialogs (children of the menu).
	TGConfirmExit *ExitDialog = nullptr;
	TGOptions *Options = nullptr;
	// The manager the menu was created with.
	IManager &Manager;
	// Events for the game screen, called with the menu as sender when set.
	TNotifyEvent<TGWidget> OnResume;
	TNotifyEvent<TGWidget> OnOpen;
	TNotifyEvent<TGWidget> OnClose;
	TNotifyEvent<TGWidget> OnExitYes;
	// Cleared by the game screen when the menu must no longer react to the player.
	bool Enabled = true;

protected:
	// Space pauses; while the menu is not closed the focus moves and Escape steps back through the
	// dialogs; while it is closed every key goes to the game screen.
	void OnKeyMessage(TGMessage &Message) override;

private:
	// The three keys of a roll: clip height From to To in 0.2 s, then 0.3 s standing.
	void AddRollKeys(bool Downwards);
	// Adds a menu button with its one four-frame sequence at the configured position.
	void AddMenuButton(const std::string &ButtonName, const std::string &Number, void (TGRollMenu::*Handler)());
};

} // namespace vantero
