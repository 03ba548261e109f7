/*
 * Turns a shot script into a list of commands. The text is cut into lines, everything from '#' is
 * dropped, and each line is split on ';'. Each piece then yields a verb and its
 * whitespace-separated arguments. "pad" pieces go through CheckPad, and every other verb must be
 * in the arity table with exactly its argument count; wait, move, click, down and up also need
 * unsigned decimal arguments. ShotKeyCode, ShotPadButton and ShotPadAxis map names to codes and
 * return 0, 0 and -1 for unknown names, and CheckPad relies on those returns.
 */
#include "ShotScript.h"

#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>

namespace vantero::shot {

namespace {

// Each verb maps to its exact argument count; "pad" is not listed and is checked on its own.
const std::map<std::string, size_t> &Arity()
{
	static const std::map<std::string, size_t> arity{
		{"wait", 1}, {"loaded", 0}, {"move", 2}, {"click", 2}, {"down", 2}, {"up", 2}, {"key", 1}, {"save", 1}, {"stage", 0}};
	return arity;
}

// Only unsigned decimal digits are accepted, and empty text is rejected, so "-5" or "+5" fails for
// the numeric verbs.
bool IsNumber(const std::string &text)
{
	if (text.empty())
		return false;
	for (const char c : text)
		if (!std::isdigit(static_cast<unsigned char>(c)))
			return false;
	return true;
}

// Throws naming the line when a pad command is not one of its three forms.
void CheckPad(const TShotCommand &command)
{
	const std::vector<std::string> &a = command.Arguments;
	const std::string where = "line " + std::to_string(command.Line) + ": ";
	if (a.size() == 1 && (a[0] == "attach" || a[0] == "detach"))
		return;
	if (a.size() == 3 && a[0] == "button") {
		if (ShotPadButton(a[1]) == 0)
			throw std::runtime_error(where + "unknown pad button \"" + a[1] + "\"");
		if (a[2] != "down" && a[2] != "up")
			throw std::runtime_error(where + "a pad button goes \"down\" or \"up\"");
		return;
	}
	if (a.size() == 3 && a[0] == "axis") {
		if (ShotPadAxis(a[1]) < 0)
			throw std::runtime_error(where + "unknown pad axis \"" + a[1] + "\"");
		const std::string digits = !a[2].empty() && a[2][0] == '-' ? a[2].substr(1) : a[2];
		// The digit count is limited to five before stoi, so stoi cannot overflow. "-40000" passes
		// that test but fails the range, and "123456" fails on length.
		if (!IsNumber(digits) || digits.size() > 5 || std::stoi(a[2]) < -32768 || std::stoi(a[2]) > 32767)
			throw std::runtime_error(where + "\"" + a[2] + "\" is not an axis value (-32768..32767)");
		return;
	}
	throw std::runtime_error(where + "pad takes attach, detach, button NAME down|up or axis NAME VALUE");
}

} // namespace

std::vector<TShotCommand> ParseShotScript(const std::string &text)
{
	std::vector<TShotCommand> commands;
	std::istringstream lines(text);
	std::string wholeLine;
	int number = 0;
	// All pieces are gathered before any is parsed, each paired with the number of the line it
	// came from.
	std::vector<std::pair<std::string, int>> pieces;
	// A comment runs to the end of its line, ';' included; the commands of a line share its number.
	while (std::getline(lines, wholeLine)) {
		++number;
		if (const size_t hash = wholeLine.find('#'); hash != std::string::npos)
			wholeLine.erase(hash);
		std::istringstream parts(wholeLine);
		for (std::string piece; std::getline(parts, piece, ';');)
			pieces.emplace_back(piece, number);
	}
	for (const auto &[line, lineNumber] : pieces) {
		std::istringstream words(line);
		TShotCommand command;
		command.Line = lineNumber;
		// A blank piece is skipped, such as the one after a trailing ';' or on a line that holds
		// only a comment.
		if (!(words >> command.Verb))
			continue;
		for (std::string word; words >> word;)
			command.Arguments.push_back(word);
		if (command.Verb == "pad") {
			CheckPad(command);
			commands.push_back(std::move(command));
			continue;
		}
		const auto known = Arity().find(command.Verb);
		if (known == Arity().end())
			throw std::runtime_error("line " + std::to_string(number) + ": unknown command \"" + command.Verb + "\"");
		if (command.Arguments.size() != known->second)
			throw std::runtime_error("line " + std::to_string(number) + ": \"" + command.Verb + "\" takes "
				+ std::to_string(known->second) + " argument(s)");
		const bool numeric = command.Verb == "wait" || command.Verb == "move" || command.Verb == "click"
			|| command.Verb == "down" || command.Verb == "up";
		for (const std::string &argument : command.Arguments)
			if (numeric && !IsNumber(argument))
				throw std::runtime_error("line " + std::to_string(number) + ": \"" + argument + "\" is not a number");
		commands.push_back(std::move(command));
	}
	return commands;
}

int ShotKeyCode(const std::string &name)
{
	// A single letter or digit maps to its upper-case code: "a" gives 65. A lone "F" ends here as
	// well, before the function-key test.
	if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
		return std::toupper(static_cast<unsigned char>(name[0]));
	static const std::map<std::string, int> keys{{"Enter", 0x0D}, {"Escape", 0x1B}, {"Space", 0x20}, {"Left", 0x25},
		{"Up", 0x26}, {"Right", 0x27}, {"Down", 0x28}, {"Tab", 0x09}, {"Back", 0x08}};
	if (const auto found = keys.find(name); found != keys.end())
		return found->second;
	// F1 to F12 give 0x6F + n, so F3 is 0x72. "F0" and "F13" fall through to 0.
	if (name.size() >= 2 && name[0] == 'F' && IsNumber(name.substr(1))) {
		const int n = std::stoi(name.substr(1));
		if (n >= 1 && n <= 12)
			return 0x6F + n;
	}
	return 0;
}

int ShotPadButton(const std::string &name)
{
	static const std::map<std::string, int> buttons{{"UP", 0x0001}, {"DOWN", 0x0002}, {"LEFT", 0x0004},
		{"RIGHT", 0x0008}, {"START", 0x0010}, {"BACK", 0x0020}, {"LS", 0x0040}, {"RS", 0x0080}, {"LB", 0x0100},
		{"RB", 0x0200}, {"A", 0x1000}, {"B", 0x2000}, {"X", 0x4000}, {"Y", 0x8000}};
	const auto found = buttons.find(name);
	// 0 means an unknown name; no button in the table has the value 0.
	return found != buttons.end() ? found->second : 0;
}

int ShotPadAxis(const std::string &name)
{
	static const std::map<std::string, int> axes{{"LEFTX", 0}, {"LEFTY", 1}, {"RIGHTX", 2}, {"RIGHTY", 3}};
	const auto found = axes.find(name);
	// -1 marks an unknown name, because 0 is a valid axis (LEFTX).
	return found != axes.end() ? found->second : -1;
}

} // namespace vantero::shot
