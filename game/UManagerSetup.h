#pragma once
// Connects the main form to the game's manager: the form makes a TManager (on the screens of
// DefaultScreenFactory, over the per-user store) when loading is over, with its mouse-input switch,
// and reads the current player's name for the developer keys through it.

namespace vantero {

class TVanteroForm;

// Sets the form's CreateManager and CurrentPlayerName; call it before FormCreate.
void InstallManager(TVanteroForm &Form);

} // namespace vantero
