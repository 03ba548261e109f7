/*
 * Fills each maker with a capture-free lambda that builds the game's own screen for that role. The
 * lambda passes the manager, and for the game screen the start values, to the screen's
 * constructor.
 */
#include "game/UScreenFactory.h"

#include "tools/botkit/UStandInScreen.h"
#include "play/UGameScreen.h"
#include "screens/ControllerEnterName.h"
#include "screens/UGHelpScreen.h"
#include "screens/UGCongratulationsScreen.h"
#include "screens/UGCreditsScreen.h"
#include "screens/UGHighScoresScreen.h"
#include "screens/UGMainMenuScreen.h"
#include "screens/UGMapScreen.h"

namespace vantero {

TScreenFactory DefaultScreenFactory()
{
	TScreenFactory f;
	f.ControllerEnterName = [](IManager &m) { return MakeScreen<IControllerEnterName, TControllerEnterName>(m); };
	f.MainMenu = [](IManager &m) { return MakeScreen<IMainMenuScreen, TGMainMenuScreen>(m); };
	f.Help = [](IManager &m) { return MakeScreen<IHelpScreen, TGHelpScreen>(m); };
	f.Map = [](IManager &m) { return MakeScreen<IMapScreen, TMapScreen>(m); };
	f.Credits = [](IManager &m) { return MakeScreen<ICreditsScreen, TGCreditsScreen>(m); };
	f.HighScores = [](IManager &m) { return MakeScreen<IHighScoresScreen, TGHighScoresScreen>(m); };
	f.Congratulations = [](IManager &m) { return MakeScreen<ICongratulationsScreen, TCongratulationsScreen>(m); };
	// MakeScreen returns the same object twice: owned as a widget and seen through the role. The
	// role pointer is therefore valid exactly as long as the widget is held.
	f.GameScreen = [](IManager &m, const TGameStart &start) { return MakeScreen<IGameScreenControl, TGameScreen>(m, start); };
	return f;
}

} // namespace vantero
