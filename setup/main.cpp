// Ostrelin: adds the game to the desktop's registry of programs, or removes it (-r).

#include "setup/UOstrelin.h"

#include <cstdlib>
#include <exception>
#include <iostream>

int main(int argc, char **argv)
{
	try {
		std::vector<std::string> parameters(argv + (argc > 0 ? 1 : 0), argv + argc);
		vantero::TDesktopRegistry registry;
		const char *searchPath = std::getenv("PATH");
		vantero::RunOstrelin(parameters, registry, {std::cin, std::cout},
			searchPath ? std::optional<std::string>(searchPath) : std::nullopt);
	} catch (const std::exception &error) {
		std::cout << error.what() << std::endl;
	}
	// The installer that runs this tool goes on whatever happened: the lines above say it.
	return 0;
}
