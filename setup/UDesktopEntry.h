#pragma once
// Desktop entry files: groups of keys, the escapes of string values and the quoting of Exec
// command lines.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantero {

// The keys of a desktop entry file by group, in file order. Values are held as written in the
// file (escaped); comments and blank lines are not kept.
class TDesktopEntry {
public:
	// The groups and keys of Text; lines before the first group and malformed lines are skipped.
	static TDesktopEntry Parse(const std::string &text);
	// The file text: every group with its keys, a blank line between groups.
	std::string Text() const;

	// The unescaped value of Key in Group; none when either is missing.
	std::optional<std::string> Value(const std::string &group, const std::string &key) const;
	// Sets Key in Group to the value as written (already escaped), adding the group and key at
	// the end when they are missing.
	void SetRaw(const std::string &group, const std::string &key, const std::string &raw);
	// Sets Key in Group to Value, escaped as a string.
	void Set(const std::string &group, const std::string &key, const std::string &value);
	// Removes Key from Group when it is there.
	void RemoveKey(const std::string &group, const std::string &key);
	// Removes every group whose name begins with Prefix.
	void RemoveGroups(const std::string &prefix);

private:
	struct TGroup {
		std::string Name;
		std::vector<std::pair<std::string, std::string>> Keys;
	};
	TGroup *FindGroup(const std::string &name);
	const TGroup *FindGroup(const std::string &name) const;

	// The groups in file order.
	std::vector<TGroup> Groups;
};

// Value escaped as a string value: backslash, newline, tab, carriage return, and a leading blank.
std::string EscapeDesktopString(const std::string &value);
// The value of an escaped string.
std::string UnescapeDesktopString(const std::string &raw);
// Whether Text holds a control character, which no value may carry.
bool HasControlCharacters(const std::string &text);
// The Exec value (already escaped as a string) that runs Program with one Argument, or with
// none when Argument is empty: each is quoted when it holds a reserved character, and a literal
// percent sign is doubled.
std::string DesktopExecValue(const std::string &program, const std::string &argument);

} // namespace vantero
