/*
 * Reads, edits and writes desktop entry files as ordered groups of raw key values. Parse and Text
 * convert between the file text and the Groups list. Value and Set go through
 * UnescapeDesktopString and EscapeDesktopString, while SetRaw stores text that is already escaped.
 * DesktopExecValue produces such text by quoting each Exec argument and then escaping the whole
 * line as a string.
 */
#include "setup/UDesktopEntry.h"

#include <algorithm>
#include <sstream>

namespace vantero {

TDesktopEntry TDesktopEntry::Parse(const std::string &text)
{
	TDesktopEntry entry;
	std::istringstream lines(text);
	std::string line;
	while (std::getline(lines, line)) {
		// With CRLF line ends, getline leaves the carriage return on the line. Dropping it lets
		// the group and key tests below see the real last character.
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		if (line.empty() || line.front() == '#')
			continue;
		if (line.front() == '[' && line.back() == ']') {
			entry.Groups.push_back({line.substr(1, line.size() - 2), {}});
			continue;
		}
		const std::size_t equals = line.find('=');
		if (entry.Groups.empty() || equals == std::string::npos)
			continue;
		std::string key = line.substr(0, equals);
		// Blanks around the equals sign are dropped: trailing ones of the key here, leading ones
		// of the value below. An all-blank value becomes empty, because the npos result is capped
		// at the value's size.
		while (!key.empty() && key.back() == ' ')
			key.pop_back();
		std::string raw = line.substr(equals + 1);
		raw.erase(0, std::min(raw.find_first_not_of(' '), raw.size()));
		entry.Groups.back().Keys.emplace_back(std::move(key), std::move(raw));
	}
	return entry;
}

std::string TDesktopEntry::Text() const
{
	std::string text;
	for (const TGroup &group : Groups) {
		if (!text.empty())
			text += '\n';
		text += "[" + group.Name + "]\n";
		for (const auto &[key, raw] : group.Keys)
			text += key + "=" + raw + "\n";
	}
	return text;
}

std::optional<std::string> TDesktopEntry::Value(const std::string &group, const std::string &key) const
{
	if (const TGroup *found = FindGroup(group))
		for (const auto &[name, raw] : found->Keys)
			if (name == key)
				return UnescapeDesktopString(raw);
	return std::nullopt;
}

void TDesktopEntry::SetRaw(const std::string &group, const std::string &key, const std::string &raw)
{
	TGroup *found = FindGroup(group);
	if (!found) {
		Groups.push_back({group, {}});
		found = &Groups.back();
	}
	// An existing key keeps its place in the file and only its value changes. With duplicate keys,
	// only the first is set.
	for (auto &[name, value] : found->Keys)
		if (name == key) {
			value = raw;
			return;
		}
	found->Keys.emplace_back(key, raw);
}

void TDesktopEntry::Set(const std::string &group, const std::string &key, const std::string &value)
{
	SetRaw(group, key, EscapeDesktopString(value));
}

void TDesktopEntry::RemoveKey(const std::string &group, const std::string &key)
{
	if (TGroup *found = FindGroup(group))
		std::erase_if(found->Keys, [&](const auto &pair) { return pair.first == key; });
}

void TDesktopEntry::RemoveGroups(const std::string &prefix)
{
	std::erase_if(Groups, [&](const TGroup &group) { return group.Name.starts_with(prefix); });
}

TDesktopEntry::TGroup *TDesktopEntry::FindGroup(const std::string &name)
{
	const auto found = std::find_if(Groups.begin(), Groups.end(), [&](const TGroup &g) { return g.Name == name; });
	return found == Groups.end() ? nullptr : &*found;
}

const TDesktopEntry::TGroup *TDesktopEntry::FindGroup(const std::string &name) const
{
	return const_cast<TDesktopEntry *>(this)->FindGroup(name);
}

std::string EscapeDesktopString(const std::string &value)
{
	std::string raw;
	for (std::size_t i = 0; i < value.size(); ++i) {
		const char c = value[i];
		if (c == '\\')
			raw += "\\\\";
		else if (c == '\n')
			raw += "\\n";
		else if (c == '\t')
			raw += "\\t";
		else if (c == '\r')
			raw += "\\r";
		else if (c == ' ' && i == 0)
			raw += "\\s";
		else
			raw += c;
	}
	return raw;
}

std::string UnescapeDesktopString(const std::string &raw)
{
	std::string value;
	for (std::size_t i = 0; i < raw.size(); ++i) {
		// A backslash at the very end has nothing to escape and is kept as it stands.
		if (raw[i] != '\\' || i + 1 == raw.size()) {
			value += raw[i];
			continue;
		}
		switch (raw[++i]) {
		case 's': value += ' '; break;
		case 'n': value += '\n'; break;
		case 't': value += '\t'; break;
		case 'r': value += '\r'; break;
		// Any other escaped character stands for itself, so a doubled backslash gives one
		// backslash.
		default: value += raw[i]; break;
		}
	}
	return value;
}

bool HasControlCharacters(const std::string &text)
{
	return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

namespace {

// One argument of an Exec line before the string escapes.
std::string QuoteExecArgument(const std::string &argument)
{
	const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
	std::string quoted;
	// An empty argument is quoted as "" so it still counts as an argument.
	const bool needsQuotes = argument.empty() || argument.find_first_of(reserved) != std::string::npos;
	for (const char c : argument) {
		if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\'))
			quoted += '\\';
		quoted += c;
		// A percent sign starts a field code in Exec, so every literal one is doubled, quoted or
		// not.
		if (c == '%')
			quoted += '%';
	}
	return needsQuotes ? "\"" + quoted + "\"" : quoted;
}

} // namespace

std::string DesktopExecValue(const std::string &program, const std::string &argument)
{
	std::string line = QuoteExecArgument(program);
	if (!argument.empty())
		line += " " + QuoteExecArgument(argument);
	// There are two levels: the quoting is for the Exec line, and the string escape is for the
	// file. The argument a\b is quoted to "a\\b" and written to the file as "a\\\\b".
	return EscapeDesktopString(line);
}

} // namespace vantero
