#pragma once
// Ostrelin: adds the game to the desktop's registry of programs, with its Play task and its web
// tasks, or removes it again, printing one line for each step.

#include "setup/UDesktopRegistry.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vantero {

// Where Ostrelin talks to the person running it: lines out, and Enter awaited in.
struct TConsole {
	std::istream &In;
	std::ostream &Out;
};

// Where the URL opener was looked for.
struct TOpenerLookup {
	bool SearchPathKnown = false;   // false: there was no search path to look through
	std::optional<std::string> File; // the opener's file when it was found
};

// Looks for the desktop's URL opener ("xdg-open") in the folders of SearchPath (a PATH value).
TOpenerLookup FindUrlOpener(const std::string &searchPath);
// Adds the game at Program with its Play task and, when the URL opener exists, its Home Page
// and Support tasks for the addresses that are not empty.
void RegisterGame(TDesktopRegistry &registry, const TConsole &console, const std::string &program,
	const std::string &support, const std::string &homePage, bool allUsers, const TOpenerLookup &opener);
// Removes the game registered for Program and its tasks.
void RemoveGame(TDesktopRegistry &registry, const TConsole &console, const std::string &program);
// The whole tool on Parameters (without the program name); the URL opener is looked for on
// SearchPath. Always 0.
int RunOstrelin(const std::vector<std::string> &parameters, TDesktopRegistry &registry, const TConsole &console,
	const std::optional<std::string> &searchPath);

} // namespace vantero
