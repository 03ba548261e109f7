#pragma once
// The configuration preprocessor and the start-up loading of the configuration document.
// Directive tags "[%" ... "%]" in the text are expanded: IFDEF, INCLUDE_RUNTIME, INCLUDE, CURRENTDIR.

#include "config/UConfigKeyParser.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantero {

// How far one expansion may go before it fails with a configuration error: a damaged or hostile
// configuration must end with a message, not exhaust the stack, the memory or the time.
struct TPreprocessorLimits {
	// Files under expansion at once (an INCLUDE chain), and folders deep for the recursive form.
	int MaxDepth = 128;
	// Files expanded in all (a file included twice counts twice).
	int MaxFiles = 10000;
	// Characters of expanded text in all.
	size_t MaxExpandedSize = size_t{32} << 20;
	// Folder entries listed in all by INCLUDE (each folder is listed once).
	size_t MaxListedEntries = 20000;
};

class TGConfigPreprocessor {
public:
	TGConfigPreprocessor() = default;
	TGConfigPreprocessor(const TGConfigPreprocessor &) = delete;
	TGConfigPreprocessor &operator=(const TGConfigPreprocessor &) = delete;

	// Appends the lower-cased name to the defines.
	void AddDefine(std::u16string_view name);
	// Whether the name is defined (compared in lower case).
	bool IsDefined(std::u16string_view name) const;
	// The defined names, lower-cased, in order of definition.
	const std::vector<std::u16string> &Defines() const { return DefineList; }
	// Full paths (links resolved) of the files being expanded, outermost first.
	const std::vector<std::u16string> &IncludeChain() const { return Chain; }

	// Expands every tag of a text that comes from no file; SourceName names it in error messages.
	std::u16string ProcessText(std::u16string_view text, std::u16string_view sourceName = u"");
	// Reads and expands a file with its folder as the current directory.
	std::u16string ProcessFile(std::u16string_view fileName);
	// Dispatches a directive text by its keyword; Enabled false suppresses inclusion.
	std::u16string ExpandDirective(std::u16string_view directive, bool enabled);
	// IFDEF name rest...: the rest, enabled only when the name is defined.
	std::u16string DoIfDef(std::u16string_view directive, bool enabled);
	// INCLUDE_RUNTIME path [R]: regenerates the snapshot from path when it exists, then inserts it.
	std::u16string DoIncludeRuntime(std::u16string_view directive, bool enabled);
	// INCLUDE pattern [R]: the expansions of every matching file, in subfolders too with "R".
	std::u16string DoInclude(std::u16string_view directive);
	// CURRENTDIR: the current directory without a trailing separator; any other text: nothing.
	std::u16string DoCurrentDir(std::u16string_view directive) const;
	// The concatenated expansions of the files matching the pattern (sorted by name).
	std::u16string IncludeFiles(std::u16string_view pattern, bool recursive);

	// The bounds of one expansion (tests lower them).
	TPreprocessorLimits Limits;

private:
	// Expands the tags of one text (top level or file content).
	std::u16string Expand(std::u16string_view text);
	// Counts characters of expanded text against the size bound.
	void Count(size_t characters);
	// Appends expanded text to Out, counting it against the size bound.
	void Emit(std::u16string &out, std::u16string_view text);
	// The file being expanded (or the top-level source), quoted, for error messages.
	std::string CurrentSource() const;
	// Raises "Config preprocessing: " + What + " in file <current source>".
	[[noreturn]] void Fail(const std::string &what) const;
	// One entry of a folder listing: its name, whether it is a file and whether a folder (not a link).
	struct TFolderEntry {
		std::u16string Name;
		bool File = false;
		bool Folder = false;
	};
	// The entries of a folder sorted by name (hidden ones left out), listed once per expansion;
	// none when it cannot be listed.
	const std::vector<TFolderEntry> &FolderEntries(const std::u16string &folder);
	// An absolute path as it exists on disk, components looked up ignoring case where the exact name
	// is missing (configurations are written on case-insensitive file systems); unchanged when some
	// component is found neither way.
	std::u16string ResolveCase(const std::u16string &absolute);
	// IncludeFiles below Depth folders of a recursive walk.
	std::u16string IncludeFilesAt(std::u16string_view pattern, bool recursive, int depth);

	// Defined names, lower-cased.
	std::vector<std::u16string> DefineList;
	// Files under expansion, outermost first.
	std::vector<std::u16string> Chain;
	// What this expansion has used of its limits: files expanded, characters emitted, entries listed.
	int FilesExpanded = 0;
	size_t Emitted = 0;
	size_t EntriesListed = 0;
	// The name of the top-level text (empty: none), and the folder listings made so far, by folder.
	std::u16string TopLevelName;
	std::map<std::u16string, std::vector<TFolderEntry>> Listings;
};

// The text of the root's child element ChangeResolutionText2 as loaded (empty when absent).
extern std::u16string ChangeResolutionTemplate;

// The first steps of LoadConfig: scrambles "Config.xml" into "Vantero.cfg" when present, then reads
// "Vantero.cfg" and expands it with ResolutionTag and LanguageFolder defined; returns the expanded text.
std::u16string ExpandConfigFile();
// Builds the configuration document from "Config.xml" / "Vantero.cfg" in the current directory,
// with ResolutionTag and LanguageFolder defined; sets Config and ChangeResolutionTemplate.
void LoadConfig();
// Releases the configuration document; Config becomes null.
void FreeConfig();

} // namespace vantero
