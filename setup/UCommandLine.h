#pragma once
// Ostrelin's command line: options are matched by name without regard to case; values keep
// their case, since paths and web addresses are case-sensitive here.

#include <string>
#include <vector>

namespace vantero {

// What the command line asks for.
struct TOstrelinOptions {
	std::string Gdf;      // "-gdf": the game's program; empty when missing
	std::string Support;  // "-support": web address of the support page
	std::string HomePage; // "-homepage": web address of the home page
	bool AllUsers = false; // "-all": for all users instead of the current user
	bool Remove = false;   // "-r": remove instead of add
};

// A parameter as the options see it: double quotes removed (they only group blanks), then
// blanks and control characters trimmed from both ends.
std::string NormaliseParameter(const std::string &parameter);
// The value of the first parameter that begins with Name (matched without regard to case):
// the rest of it, trimmed; empty when no parameter begins with Name.
std::string PrefixOption(const std::vector<std::string> &parameters, const std::string &name);
// Whether a whole parameter is Name (matched without regard to case).
bool SwitchOption(const std::vector<std::string> &parameters, const std::string &name);
// The options of Parameters (the program's arguments without the program name).
TOstrelinOptions ParseCommandLine(const std::vector<std::string> &parameters);

} // namespace vantero
