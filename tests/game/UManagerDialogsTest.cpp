// The manager's exit and full-screen confirmations and the controller's back request.

#include "ManagerTestKit.h"

#include "scene/UGChangeResolutionConfirm.h"
#include "scene/UGConfirmExit.h"

using namespace vantero;
using namespace vantero::managertest;

namespace {

// What answers a dialog: keys through the manager, or the controller's back request.
struct TAnswer {
	const char *What;
	std::vector<int> Keys;
	bool Back = false;
};

void Answer(ManagerTest &, TManager &m, const TAnswer &answer)
{
	for (const int key : answer.Keys)
		m.KeyDown(key, 0);
	if (answer.Back)
		m.Back();
}

} // namespace

TEST_F(ManagerTest, ExitConfirmationOpensOnceAndItsAnswerDecidesTheQuit)
{
	struct TCase {
		TAnswer How;
		bool Quit;
	} const cases[] = {
		{{"escape answers no", {KeyEscape}}, false},
		{{"enter at once answers no (the focus starts on no)", {KeyEnter}}, false},
		{{"left then enter answers yes", {KeyLeft, KeyEnter}}, true},
		{{"the back button answers no", {}, true}, false},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.How.What);
		TManager &m = MakeManager();
		TGWidgetScreen &menu = *m.MainMenuWidget();
		const int children = menu.ChildCount();
		m.ShowConfirmExit();
		ASSERT_TRUE(m.GetExitDialogOpen());
		TGConfirmExit *dialog = m.GetExitDialog();
		ASSERT_NE(dialog, nullptr);
		EXPECT_TRUE(dialog->Visible);
		EXPECT_EQ(&menu.ChildAt(menu.ChildCount() - 1), dialog);
		// Closing the window again while it is open opens no second one.
		m.ShowConfirmExit();
		EXPECT_EQ(menu.ChildCount(), children + 1);
		// A click beneath the dialog reaches nothing of the menu.
		m.MouseDown(60, 70 + 20 * 3 + 5);
		m.MouseUp(60, 70 + 20 * 3 + 5);
		EXPECT_EQ(m.GetCurrentWidget(), &menu);

		Frames(0.5); // the back request's guard
		Answer(*this, m, c.How);
		EXPECT_FALSE(m.GetExitDialogOpen());
		EXPECT_FALSE(dialog->Visible);
		EXPECT_EQ(m.QuitRequested(), c.Quit);
		if (c.Quit)
			continue;
		// Asked again on the same screen, the answered dialog shows again.
		m.ShowConfirmExit();
		EXPECT_TRUE(m.GetExitDialogOpen());
		EXPECT_EQ(m.GetExitDialog(), dialog);
		EXPECT_TRUE(dialog->Visible);
		EXPECT_EQ(menu.ChildCount(), children + 1);
	}
}

TEST_F(ManagerTest, ExitConfirmationOnlyWhileExitIsAllowed)
{
	TManager &m = MakeManager();
	m.SetExitAllowed(false);
	m.ShowConfirmExit();
	EXPECT_FALSE(m.GetExitDialogOpen());
	EXPECT_EQ(m.GetExitDialog(), nullptr);
	m.SetExitAllowed(true);
	m.ShowConfirmExit();
	EXPECT_TRUE(m.GetExitDialogOpen());
}

TEST_F(ManagerTest, BackActsAtMostTwiceASecond)
{
	// On the main menu the back request asks to leave; asked again it answers the dialog no.
	TManager &m = MakeManager();
	struct TStep {
		double Wait;
		bool Open;
	} const steps[] = {
		{0.0, false}, // just made: the guard runs from creation
		{0.5, true},  // acts
		{0.0, true},  // a second press at once does nothing
		{0.49, true}, // nor just before half a second
		{0.02, false}, // acts: answers no
		{0.6, true},  // acts: asks again
	};
	int i = 0;
	for (const TStep &step : steps) {
		SCOPED_TRACE(i++);
		if (step.Wait > 0)
			Frame(step.Wait);
		m.Back();
		EXPECT_EQ(m.GetExitDialogOpen(), step.Open);
	}
	EXPECT_FALSE(m.QuitRequested());
}

TEST_F(ManagerTest, BackReachesTheCurrentScreen)
{
	TManager &m = MakeManager();
	m.ShowHelp(false);
	Frames(0.5);
	m.Back();
	EXPECT_EQ(m.GetCurrentWidget(), m.MainMenuWidget());
	m.StartFreePlay(1);
	m.KeyDown('H', 0);
	Frames(0.5);
	m.Back(); // the help opened from the game goes back to it
	EXPECT_EQ(m.GetCurrentWidget(), m.GameScreenWidget());
}

TEST_F(ManagerTest, ResolutionConfirmationKeepsOrReturnsToTheWindow)
{
	struct TCase {
		TAnswer How;
		// Seconds of frames before the answer (the countdown answers no by itself at 15 s).
		double Wait;
		bool Revert;
	} const cases[] = {
		{{"left then enter keeps full screen", {KeyLeft, KeyEnter}}, 1.0, false},
		{{"escape returns to the window", {KeyEscape}}, 1.0, true},
		{{"the back button returns to the window", {}, true}, 1.0, true},
		{{"the countdown returns to the window", {}}, 15.5, true},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.How.What);
		TManager &m = MakeManager();
		Device.IsFullScreen = true;
		Device.ToggleRequested = false;
		// The device asks through the manager after switching to full screen.
		ASSERT_TRUE(Device.ShowResolutionConfirm);
		Device.ShowResolutionConfirm();
		EXPECT_TRUE(m.GetResolutionDialogOpen());
		EXPECT_TRUE(Device.ResolutionDialogShowing());
		TGChangeResolutionConfirm *dialog = m.GetResolutionDialog();
		ASSERT_NE(dialog, nullptr);
		EXPECT_EQ(dialog->Countdown, 15.0);
		m.ShowResolutionConfirm(); // no second one
		EXPECT_EQ(m.GetResolutionDialog(), dialog);

		Frames(14.5);
		EXPECT_TRUE(m.GetResolutionDialogOpen());
		Frames(c.Wait - 14.5 > 0 ? c.Wait - 14.5 : 0);
		Answer(*this, m, c.How);
		EXPECT_FALSE(m.GetResolutionDialogOpen());
		EXPECT_FALSE(Device.ResolutionDialogShowing());
		EXPECT_FALSE(dialog->Visible);
		EXPECT_EQ(Device.ToggleRequested, c.Revert);
	}
	Manager.reset();
	EXPECT_FALSE(Device.ShowResolutionConfirm); // the device no longer reaches a freed manager
}

TEST_F(ManagerTest, AnOpenDialogDoesNotStayBehindWhenTheScreenChanges)
{
	TManager &m = MakeManager();
	m.ShowConfirmExit();
	// The idle countdown of the main menu moves on to the high scores.
	IdleCountdown = 0.05;
	Frames(0.1);
	ASSERT_EQ(m.GetCurrentWidget(), m.HighScoresWidget());
	EXPECT_FALSE(m.GetExitDialogOpen());
	m.ShowConfirmExit();
	EXPECT_TRUE(m.GetExitDialogOpen());
	EXPECT_EQ(&m.HighScoresWidget()->ChildAt(m.HighScoresWidget()->ChildCount() - 1), m.GetExitDialog());
	m.KeyDown(KeyEscape, 0);

	// A dialog open on a game screen goes with it when a new game replaces it.
	m.StartFreePlay(1);
	m.ShowConfirmExit();
	m.StartFreePlay(2);
	EXPECT_FALSE(m.GetExitDialogOpen());
	EXPECT_EQ(m.GetExitDialog(), nullptr);
	m.ShowConfirmExit();
	EXPECT_TRUE(m.GetExitDialogOpen());
	Frames(0.5);
	m.Back();
	EXPECT_FALSE(m.GetExitDialogOpen());
	EXPECT_FALSE(m.QuitRequested());
}
