#include "config/ULanguage.h"
#include "config/UUtils.h"
#include "game/UManagerSetup.h"
#include "platform/PHeap.h"
#include "platform/PPaths.h"
#include "platform/PSystem.h"
#include "shell/UVanteroForm.h"

#include <exception>
#include <filesystem>
#include <system_error>

int main(int argc, char **argv)
{
	using namespace vantero;
	platform::KeepLargeBlocksApart();
	// SIGTERM and SIGINT close the game through its normal path, from the very start.
	platform::InstallTerminationHandlers();
	// ... and within a bounded time even from a step that does not look at the request.
	platform::SetTerminationDeadline(2);
	// The game's folder (graphics/, audio/, cfg/, Vantero.cfg) is the program's own folder.
	const std::string folder = platform::ProgramFolder();
	if (!folder.empty()) {
		std::error_code ignored;
		std::filesystem::current_path(folder, ignored);
	}
	try {
		InitUtils(argc, argv);
		ChooseLanguage();
		TVanteroForm form;
		InstallManager(form);
		form.FormCreate();
		form.Run();
	} catch (const std::exception &error) {
		FatalError(error.what());
	}
	return 0;
}
