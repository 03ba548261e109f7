#pragma once
// Stand-in screens for the headless players and the tests: each shows its name and a few lines in
// the debug font and leads back (Escape, the controller's back button) the way the real screen
// would, so that the whole screen flow can be walked without the real screens' pictures. The main-menu stand-in lists the other screens:
// a digit key, or the arrows and Enter, or a click on a line opens one; Escape asks to leave.
// It owns the options dialog as the real menu does ("0" or "O"), and "T" shows the next tip.

#include "game/UScreenFactory.h"
#include "scene/UGWidget.h"

#include <functional>
#include <string>
#include <vector>

namespace vantero {

class TGOptions;

// Key codes of the stand-ins.
constexpr int KeyBackspace = 8;
constexpr int KeyEscapeCode = 27;

class TGStandInScreen : public TGWidgetScreen {
public:
	// A screen titled Title whose type name is TypeName.
	TGStandInScreen(IManager &Manager, std::string Title, std::string TypeName = "TGStandInScreen");
	std::string GetTypeName() const override { return TypeName; }
	// The back button leaves as Escape does.
	void Back() override { Leave(); }
	// Clears the game area.
	void BeforeRender() override;
	// Draws the title and the lines in the debug font (nothing without the font).
	void AfterRender() override;

	// The lines drawn under the title, top to bottom.
	const std::vector<std::string> &GetLines() const { return Lines; }

protected:
	// Escape leaves; other keys go to KeyPressed.
	void OnKeyMessage(TGMessage &Message) override;
	// Where Escape and the back button lead (the main menu here).
	virtual void Leave();
	// A key other than Escape.
	virtual void KeyPressed(TGMessage &) {}

	IManager &Manager;
	std::vector<std::string> Lines;

private:
	std::string Title;
	std::string TypeName;
};

class TGStandInMainMenu : public TGStandInScreen, public IMainMenuScreen {
public:
	explicit TGStandInMainMenu(IManager &Manager);
	// Shows the current player.
	void Show() override;
	// The idle countdown: after "ShowHighScoresTime" seconds without input the high scores show.
	void BeforeRender() override;
	// Opens entry Index (0-based) of the list.
	void Choose(int Index);
	// Number of entries.
	int EntryCount() const { return static_cast<int>(Entries.size()); }
	// The highlighted entry.
	int GetSelected() const { return Selected; }
	// The options dialog, a hidden child shown over the menu.
	TGOptions &GetOptions() const { return *Options; }

protected:
	void Leave() override;
	void KeyPressed(TGMessage &Message) override;
	void OnMouseDownMessage(TGMessage &Message) override;

private:
	// Rewrites Lines from the entries and the selection.
	void UpdateLines();

	struct TEntry {
		std::string Label;
		std::function<void()> Open;
	};
	std::vector<TEntry> Entries;
	int Selected = 0;
	// Owned by the child list.
	TGOptions *Options = nullptr;
};

class TGStandInMap : public TGStandInScreen, public IMapScreen {
public:
	explicit TGStandInMap(IManager &Manager);
	void Show(bool FreePlay, int TrophyMonument, bool GameComplete) override;
	bool IsLeaving() const override { return false; }

protected:
	// To the congratulations after a completed campaign, else to the main menu.
	void Leave() override;
	// Enter plays: the campaign, or free play of monument 1.
	void KeyPressed(TGMessage &Message) override;

private:
	bool FreePlay = false;
	bool GameComplete = false;
};

class TGStandInHelp : public TGStandInScreen, public IHelpScreen {
public:
	explicit TGStandInHelp(IManager &Manager) : TGStandInScreen(Manager, "HELP") {}
	void Show(bool Value) override { FromGame = Value; }

protected:
	// Back to the game when opened from it, else to the main menu.
	void Leave() override;

private:
	bool FromGame = false;
};

class TGStandInCredits : public TGStandInScreen, public ICreditsScreen {
public:
	explicit TGStandInCredits(IManager &Manager) : TGStandInScreen(Manager, "CREDITS") {}
	void Show(int Value) override { FromGame = Value != 0; }

protected:
	// Back to the game when opened from it, else to the main menu.
	void Leave() override;

private:
	bool FromGame = false;
};

class TGStandInHighScores : public TGStandInScreen, public IHighScoresScreen {
public:
	explicit TGStandInHighScores(IManager &Manager) : TGStandInScreen(Manager, "HIGH SCORES") {}
	// Lists the table.
	void Show(int A, int B) override;
};

class TGStandInCongratulations : public TGStandInScreen, public ICongratulationsScreen {
public:
	explicit TGStandInCongratulations(IManager &Manager) : TGStandInScreen(Manager, "CONGRATULATIONS") {}
	void Show() override {}
};

class TGStandInEnterName : public TGStandInScreen, public IControllerEnterName {
public:
	explicit TGStandInEnterName(IManager &Manager);
	void Show() override { UpdateLines(); }
	void SetHandlers(std::function<void()> OnDone, std::function<void()> OnCancel) override;
	std::u16string GetText() const override { return Text; }
	void SetText(const std::u16string &Value) override;

protected:
	// Cancel (the main menu when no handler is set).
	void Leave() override;
	// Letters and digits type (at most 8), Backspace deletes, Enter is OK.
	void KeyPressed(TGMessage &Message) override;

private:
	// OK without a handler: the name becomes a new profile in the first empty slot and the
	// current player (nothing when it is empty, already used, or no slot is free).
	void AddProfile();
	void UpdateLines();

	std::u16string Text;
	std::function<void()> OnDone;
	std::function<void()> OnCancel;
};

class TGStandInGameScreen : public TGStandInScreen, public IGameScreenControl {
public:
	// A game screen's place holder (its type name is "TGameScreen", so the level bundles follow it).
	TGStandInGameScreen(IManager &Manager, const TGameStart &Start);
	IGameScreen *GameScreen() override { return nullptr; }
	void AddOrRemoveLife(bool) override {}

	const TGameStart &GetStart() const { return Start; }

protected:
	// "H" opens the help from the game, "T" shows the next tip.
	void KeyPressed(TGMessage &Message) override;

private:
	TGameStart Start;
};

// Every screen a stand-in (tests and tools walk the flow with it).
TScreenFactory StandInScreenFactory();

} // namespace vantero
