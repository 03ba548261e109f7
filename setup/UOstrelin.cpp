/*
 * Runs the registration tool: RunOstrelin parses the options, then either registers the game with
 * its Play and web tasks or removes it. It prints one line per step and waits for Enter at the
 * end. Registry results are only reported, not acted on, so later steps still run after an earlier
 * one failed.
 */
#include "setup/UOstrelin.h"

#include "setup/UCommandLine.h"

#include <exception>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>

namespace vantero {

namespace fs = std::filesystem;

namespace {

void WaitForEnter(const TConsole &console)
{
	std::string line;
	// End of input also ends the wait.
	std::getline(console.In, line);
}

void Report(const TConsole &console, const std::string &what, int result)
{
	// Any non-negative code counts as success, matching the registry's result codes.
	console.Out << what << (result >= 0 ? " succeeded" : " failed") << std::endl;
}

void ReportTask(const TConsole &console, int result)
{
	Report(console, "Adding task", result);
}

void PrintUsage(const TConsole &console)
{
	console.Out << "Syntax: Ostrelin [options ...] -gdf\"GdfFileName\" [-support\"WWWSupportPage\"] "
				   "[-homepage\"WWWHomePage\"]"
				<< std::endl;
	console.Out << "-all install for all users" << std::endl;
	console.Out << "-r remove game" << std::endl;
	WaitForEnter(console);
}

} // namespace

TOpenerLookup FindUrlOpener(const std::string &searchPath)
{
	TOpenerLookup lookup;
	std::istringstream folders(searchPath);
	std::string folder;
	while (std::getline(folders, folder, ':')) {
		// Only absolute folders: a relative one would name a different file from elsewhere.
		if (!fs::path(folder).is_absolute())
			continue;
		// The search path counts as known once any absolute folder is seen, even if none holds the
		// opener. For "bin:/usr/bin", bin is skipped and /usr/bin/xdg-open is checked.
		lookup.SearchPathKnown = true;
		const fs::path file = fs::path(folder) / "xdg-open";
		if (IsRunnableFile(file)) {
			lookup.File = file.lexically_normal().string();
			break;
		}
	}
	return lookup;
}

void RegisterGame(TDesktopRegistry &registry, const TConsole &console, const std::string &program,
	const std::string &support, const std::string &homePage, bool allUsers, const TOpenerLookup &opener)
{
	const int scope = allUsers ? kScopeAllUsers : kScopeCurrentUser;
	const std::string path = ProgramKey(program);
	std::string id;
	// The working folder is the program's own folder with a trailing slash. If the path cannot be
	// made absolute, AddToDesktop fails on the empty key. The id then stays empty, and every task
	// below fails on the id check.
	Report(console, "Adding game", registry.AddToDesktop(path, fs::path(path).parent_path().string() + "/", scope, id));
	ReportTask(console, registry.CreateTask(scope, id, false, 0, "Play", path, ""));

	if (!opener.SearchPathKnown) {
		console.Out << "SpecialFolder failed" << std::endl;
		WaitForEnter(console);
	}
	// Without an opener, the web tasks are left out without a message. With one, they are added as
	// support actions 0 and 1.
	if (opener.File) {
		if (!homePage.empty())
			ReportTask(console, registry.CreateTask(scope, id, true, 0, "Home Page", *opener.File, homePage));
		if (!support.empty())
			ReportTask(console, registry.CreateTask(scope, id, true, 1, "Support", *opener.File, support));
	}
}

void RemoveGame(TDesktopRegistry &registry, const TConsole &console, const std::string &program)
{
	std::string id;
	// If the lookup fails, id stays empty and both removals fail on it too. Each still prints its
	// line.
	Report(console, "RetrieveGUIDForApplicationA", registry.RetrieveIdForApplication(program, id));
	Report(console, "RemoveFromGameExplorer", registry.RemoveFromDesktop(id));
	Report(console, "RemoveTasks", registry.RemoveTasks(id));
}

int RunOstrelin(const std::vector<std::string> &parameters, TDesktopRegistry &registry, const TConsole &console,
	const std::optional<std::string> &searchPath)
{
	const TOstrelinOptions options = ParseCommandLine(parameters);
	if (options.Gdf.empty()) {
		PrintUsage(console);
		return 0;
	}
	try {
		if (options.Remove)
			RemoveGame(registry, console, options.Gdf);
		else
			RegisterGame(registry, console, options.Gdf, options.Support, options.HomePage, options.AllUsers,
				FindUrlOpener(searchPath.value_or("")));
		// Reached only when no exception was thrown; otherwise the message is printed and Enter is
		// awaited in the handler instead.
		console.Out << "Press any key" << std::endl;
		WaitForEnter(console);
	} catch (const std::exception &error) {
		console.Out << error.what() << std::endl;
		WaitForEnter(console);
	}
	return 0;
}

} // namespace vantero
