/*
 * Turns the program's arguments into Ostrelin's options. Each parameter is normalised first:
 * quotes are dropped and both ends are trimmed. It is then matched against an option name in lower
 * case, and either its remainder becomes a value or its presence sets a switch. ParseCommandLine
 * calls the helpers, which keep no state.
 */
#include "setup/UCommandLine.h"

#include <algorithm>

namespace vantero {

namespace {

std::string Trim(const std::string &text)
{
	// Every byte up to the blank counts as blank, control characters included. The unsigned cast
	// keeps the bytes of multi-byte UTF-8 characters from counting.
	const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
	const auto first = std::find_if_not(text.begin(), text.end(), blank);
	const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
	// For an all-blank text, first ends at the end and last at the start, so the result is empty.
	return first < last ? std::string(first, last) : std::string();
}

std::string AsciiLower(std::string text)
{
	for (char &c : text)
		if (c >= 'A' && c <= 'Z')
			c = static_cast<char>(c - 'A' + 'a');
	return text;
}

} // namespace

std::string NormaliseParameter(const std::string &parameter)
{
	std::string unquoted;
	std::copy_if(parameter.begin(), parameter.end(), std::back_inserter(unquoted), [](char c) { return c != '"'; });
	return Trim(unquoted);
}

std::string PrefixOption(const std::vector<std::string> &parameters, const std::string &name)
{
	for (const std::string &raw : parameters) {
		const std::string parameter = NormaliseParameter(raw);
		// Only the match ignores case. The value is cut from the parameter before lowering, so
		// -GDF"/Opt/Vv" gives /Opt/Vv. Name must be in lower case to match at all.
		if (AsciiLower(parameter).starts_with(name))
			return Trim(parameter.substr(name.size()));
	}
	return {};
}

bool SwitchOption(const std::vector<std::string> &parameters, const std::string &name)
{
	return std::any_of(parameters.begin(), parameters.end(),
		[&](const std::string &raw) { return AsciiLower(NormaliseParameter(raw)) == name; });
}

TOstrelinOptions ParseCommandLine(const std::vector<std::string> &parameters)
{
	TOstrelinOptions options;
	options.Gdf = PrefixOption(parameters, "-gdf");
	options.Support = PrefixOption(parameters, "-support");
	options.HomePage = PrefixOption(parameters, "-homepage");
	options.AllUsers = SwitchOption(parameters, "-all");
	options.Remove = SwitchOption(parameters, "-r");
	return options;
}

} // namespace vantero
