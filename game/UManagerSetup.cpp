#include "game/UManagerSetup.h"

#include "game/UManager.h"
#include "scenery/UAmbientCast.h"
#include "scenery/UBackgroundAnimations.h"
#include "shell/UVanteroForm.h"

namespace vantero {

void InstallManager(TVanteroForm &Form)
{
	// The game screens it makes have their ambient figures and message roll.
	InstallScenery();
	// ... and the level's background animations.
	InstallBackgroundAnimations();
	Form.CreateManager = [](TVanteroForm &form) -> std::unique_ptr<IManager> {
		return std::make_unique<TManager>([&form](bool on) { form.SetInputEnabled(on ? 1 : 0); });
	};
	// No name (so no developer key) while no player is current.
	Form.CurrentPlayerName = [](IManager &manager) {
		auto *const m = dynamic_cast<TManager *>(&manager);
		return m == nullptr || m->CurrentPlayerIndex() < 0 ? std::u16string() : m->CurrentPlayer().Name;
	};
}

} // namespace vantero
