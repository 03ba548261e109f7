#pragma once
// The main menu, the hub of the game: start or continue the campaign, free play, the player list,
// the options, the help, the high scores and leaving. It greets the current player, describes the
// button under the pointer, shows eighteen little workers under a flickering light, and owns the
// dialogs it opens over itself: the player list, the keyboard name entry, the options and the
// welcome dialog. Left idle, it opens the high scores by itself.

#include "game/UScreenFactory.h"
#include "render/UFontLayout.h"
#include "scene/UGWidget.h"

#include <array>
#include <string>

namespace vantero {

class TGButton;
class TGNewPlayer;
class TGOptions;
class TGPlayAs;
class TGreetings;
class TXMLTextType;

// The greeting line: "Welcome to the site," and the current player's name.
class TGWellcome : public TGWidget {
public:
	explicit TGWellcome(IManager &Manager) : Manager(Manager) {}
	std::string GetTypeName() const override { return "TGWellcome"; }
	// Draws the name beside "WelcomeMenuText".
	void AfterRender() override;
	// The name as greeted: lower case, the language's "GuestName" ("guest") for an empty name,
	// followed by its "GreetingMark" ("!").
	static std::u16string GreetingOf(const std::u16string &Name);

private:
	IManager &Manager;
};

class TGMainMenuScreen : public TGWidgetScreen, public IMainMenuScreen {
public:
	// Builds the menu; with only the guest (first start) the name entry opens at once.
	explicit TGMainMenuScreen(IManager &Manager);
	~TGMainMenuScreen() override;
	TGMainMenuScreen(const TGMainMenuScreen &) = delete;
	TGMainMenuScreen &operator=(const TGMainMenuScreen &) = delete;
	std::string GetTypeName() const override { return "TGMainMenuScreen"; }

	// Menu music, the free-play button and a fresh description; a controller name entry still open
	// is shown again.
	void Show() override;
	// The idle countdown: below 0 the high scores open by themselves.
	void BeforeRender() override;
	// The description plate (800 x 600 only), the greeting and the hovered button's description.
	void AfterRender() override;

	// --- Button handlers ---
	void OnStartClick();
	void OnFreePlayClick();
	void OnPlayerClick();
	void OnOptionsClick();
	void OnHelpClick();
	void OnScoresClick();
	void OnExitClick();
	// A menu button is hovered or focused (or loses the focus); the pointer left a menu button.
	void OnButtonEnter(TGWidget &Button);
	void OnButtonLeave(TGWidget &Button);
	// Forgets the hover of a pointer that left with another screen; the focused button keeps its description.
	void ForgetHover();

	// --- Player creation and the dialogs ---
	// Opens the name entry: the controller screen when a controller is connected, else NewPlayer.
	void CreatePlayer();
	// Opens the name entry preset with the current player's name, to rename the profile.
	void RenamePlayer();
	void OnNewPlayerOk();
	void OnNewPlayerCancel();
	void OnPlayAsClose();
	void OnOptionsClose();
	void OnGreetingsOk();
	// "bt_play_any" is disabled until the current player has finished the first monument.
	void UpdateFreePlayButton();

	// The description shown: 0 none, 1..8 as DescriptionOf.
	int GetHoveredButton() const { return HoveredButton; }
	bool GetShowSubtext() const { return ShowSubtext; }
	// The description text of HoveredButton 1..8.
	static TXMLTextType &DescriptionOf(int Hovered);

	// The dialogs (owned by the child list).
	TGPlayAs &GetPlayAs() const { return *PlayAs; }
	TGNewPlayer &GetNewPlayer() const { return *NewPlayer; }
	TGOptions &GetOptions() const { return *Options; }
	TGreetings &GetGreetings() const { return *Greetings; }

public:
	// A player is being created because Start or Free play was pressed by the guest.
	bool StartAfterCreate = false;
	// A player is being created because the menu was built while the guest was current.
	bool FirstPlayerPending = false;
	// The current player creation or renaming runs on the controller name-entry screen.
	bool UseController = false;
	// The name entry renames the current profile instead of creating one.
	bool Renaming = false;

protected:
	// Escape closes the topmost dialog; Enter confirms the welcome dialog.
	void OnKeyMessage(TGMessage &Message) override;

private:
	// Opens the keyboard or controller name entry preset with Name.
	void OpenNameEntry(const std::u16string &Name);
	// Leaves the controller name entry for the menu.
	void CloseControllerEntry();

	IManager &Manager;
	// The dialogs (owned by the child list).
	TGPlayAs *PlayAs = nullptr;
	TGNewPlayer *NewPlayer = nullptr;
	TGOptions *Options = nullptr;
	TGreetings *Greetings = nullptr;
	// The description shown and whether a menu button is hovered or focused.
	int HoveredButton = 0;
	bool ShowSubtext = false;
	// The button whose description shows (null: none); only its leave hides the description.
	TGWidget *DescribedButton = nullptr;
	// The controller name entry is open on behalf of the menu (the manager shows it again when
	// it shows the menu meanwhile, as it does right after creating its screens).
	bool ControllerEntryOpen = false;
	// Layouts of the eight descriptions and of "WelcomeMenuText".
	std::array<TFontCache, 8> DescriptionCaches;
	TFontCache WelcomeCache;
};

} // namespace vantero
