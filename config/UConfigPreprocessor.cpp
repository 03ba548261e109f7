#include "config/UConfigPreprocessor.h"

#include "config/UConfig.h"
#include "config/UUtils.h"
#include "text/UTextConvert.h"
#include "text/UUnicode.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace vantero {

std::u16string ChangeResolutionTemplate;

namespace fs = std::filesystem;

namespace {

// The loaded configuration document and its binding; Config points into them.
std::unique_ptr<pugi::xml_document> ConfigDocument;
std::unique_ptr<TXMLVanteroType> ConfigBinding;

const std::string MsgPrefix = "Config preprocessing: ";

// A directive path as a file-system path: "\" is accepted as a separator.
fs::path ToFsPath(std::u16string_view path)
{
	std::string text = Utf16ToUtf8(path);
	std::replace(text.begin(), text.end(), '\\', '/');
	return fs::path(text);
}

std::u16string FromFsPath(const fs::path &path)
{
	return Utf8ToUtf16(path.string());
}

// The absolute form of a path; empty when there is none (the current folder is gone).
fs::path MakeAbsolute(std::u16string_view path)
{
	std::error_code error;
	const fs::path absolute = fs::absolute(ToFsPath(path), error);
	return error ? fs::path() : absolute.lexically_normal();
}

std::string Quoted(const std::u16string &text)
{
	return "\"" + Utf16ToUtf8(text) + "\"";
}

bool IsRegularFile(const fs::path &path)
{
	std::error_code error;
	return fs::is_regular_file(path, error);
}

bool IsHidden(const fs::path &name)
{
	const std::string text = name.filename().string();
	return !text.empty() && text[0] == '.';
}

// ASCII case-insensitive test whether the text begins with the keyword.
bool StartsWithKeyword(std::u16string_view text, std::u16string_view keyword)
{
	if (text.size() < keyword.size())
		return false;
	for (size_t i = 0; i < keyword.size(); ++i) {
		char16_t c = text[i];
		if (c >= u'a' && c <= u'z')
			c = static_cast<char16_t>(c - u'a' + u'A');
		if (c != keyword[i])
			return false;
	}
	return true;
}

bool SameKeyword(std::u16string_view text, std::u16string_view keyword)
{
	return text.size() == keyword.size() && StartsWithKeyword(text, keyword);
}

bool HasWildcards(std::u16string_view mask)
{
	return mask.find_first_of(u"*?") != std::u16string_view::npos;
}

// File-name mask matching with "*" and "?", ignoring case.
bool MatchesMask(std::u16string_view name, std::u16string_view mask)
{
	const std::u16string n = WideUpperCase(name);
	const std::u16string m = WideUpperCase(mask);
	size_t ni = 0, mi = 0;
	size_t starMask = std::u16string::npos, starName = 0;
	while (ni < n.size()) {
		if (mi < m.size() && (m[mi] == u'?' || m[mi] == n[ni])) {
			++ni;
			++mi;
		} else if (mi < m.size() && m[mi] == u'*') {
			starMask = mi++;
			starName = ni;
		} else if (starMask != std::u16string::npos) {
			mi = starMask + 1;
			ni = ++starName;
		} else
			return false;
	}
	while (mi < m.size() && m[mi] == u'*')
		++mi;
	return mi == m.size();
}

// The path that identifies a file on the include chain: links and "." / ".." resolved.
std::u16string ChainName(const fs::path &path)
{
	std::error_code error;
	const fs::path canonical = fs::weakly_canonical(path, error);
	return FromFsPath(error ? path : canonical);
}

// Replaces the extension (after the last dot of the last path component) or appends one.
std::u16string ChangeFileExt(std::u16string_view path, std::u16string_view extension)
{
	const size_t separator = path.find_last_of(u"/\\");
	const size_t dot = path.rfind(u'.');
	const bool hasExtension = dot != std::u16string_view::npos && (separator == std::u16string_view::npos || dot > separator);
	return std::u16string(path.substr(0, hasExtension ? dot : path.size())) + std::u16string(extension);
}

// Makes the folder that was current before a change current again when the guard ends.
class TCurrentDirGuard {
public:
	explicit TCurrentDirGuard(fs::path previous) : Previous(std::move(previous)) {}
	~TCurrentDirGuard()
	{
		std::error_code error;
		fs::current_path(Previous, error);
	}
	TCurrentDirGuard(const TCurrentDirGuard &) = delete;
	TCurrentDirGuard &operator=(const TCurrentDirGuard &) = delete;

private:
	fs::path Previous;
};

// Keeps a file on the include chain for the lifetime of the guard.
class TChainGuard {
public:
	TChainGuard(std::vector<std::u16string> &chain, std::u16string name) : Chain(chain) { Chain.push_back(std::move(name)); }
	~TChainGuard() { Chain.pop_back(); }
	TChainGuard(const TChainGuard &) = delete;
	TChainGuard &operator=(const TChainGuard &) = delete;

private:
	std::vector<std::u16string> &Chain;
};

// Joins tokens with single blanks; a token that would not survive SplitTokens again is quoted.
std::u16string JoinTokens(const std::vector<std::u16string> &tokens, size_t first)
{
	std::u16string out;
	for (size_t i = first; i < tokens.size(); ++i) {
		if (i > first)
			out.push_back(u' ');
		const std::u16string &token = tokens[i];
		const bool needsQuotes = token.empty() || std::any_of(token.begin(), token.end(), [](char16_t c) { return c <= u' '; });
		out += needsQuotes ? u"\"" + token + u"\"" : token;
	}
	return out;
}

} // namespace

void TGConfigPreprocessor::AddDefine(std::u16string_view name)
{
	DefineList.push_back(WideLowerCase(name));
}

bool TGConfigPreprocessor::IsDefined(std::u16string_view name) const
{
	const std::u16string lower = WideLowerCase(name);
	return std::find(DefineList.begin(), DefineList.end(), lower) != DefineList.end();
}

std::u16string TGConfigPreprocessor::ProcessText(std::u16string_view text, std::u16string_view sourceName)
{
	TopLevelName = sourceName;
	FilesExpanded = 0;
	Emitted = 0;
	EntriesListed = 0;
	Listings.clear();
	return Expand(text);
}

std::string TGConfigPreprocessor::CurrentSource() const
{
	if (!Chain.empty())
		return Quoted(Chain.back());
	return TopLevelName.empty() ? std::string("(top level)") : Quoted(TopLevelName);
}

void TGConfigPreprocessor::Fail(const std::string &what) const
{
	throw EGameError(MsgPrefix + what + " in file " + CurrentSource());
}

void TGConfigPreprocessor::Count(size_t characters)
{
	Emitted += characters;
	if (Emitted > Limits.MaxExpandedSize)
		Fail("Expanded text longer than " + std::to_string(Limits.MaxExpandedSize) + " characters");
}

void TGConfigPreprocessor::Emit(std::u16string &out, std::u16string_view text)
{
	Count(text.size());
	out += text;
}

const std::vector<TGConfigPreprocessor::TFolderEntry> &TGConfigPreprocessor::FolderEntries(const std::u16string &folder)
{
	if (const auto found = Listings.find(folder); found != Listings.end())
		return found->second;
	std::vector<TFolderEntry> entries;
	std::error_code error;
	for (fs::directory_iterator it(ToFsPath(folder), error), end; !error && it != end; it.increment(error)) {
		if (++EntriesListed > Limits.MaxListedEntries)
			Fail("More than " + std::to_string(Limits.MaxListedEntries) + " folder entries listed while including " +
				Quoted(folder));
		if (IsHidden(it->path()))
			continue;
		std::error_code typeError;
		TFolderEntry entry;
		entry.Name = FromFsPath(it->path().filename());
		entry.File = it->is_regular_file(typeError);
		entry.Folder = it->is_directory(typeError) && !it->is_symlink(typeError);
		entries.push_back(std::move(entry));
	}
	std::sort(entries.begin(), entries.end(), [](const TFolderEntry &a, const TFolderEntry &b) { return a.Name < b.Name; });
	return Listings.emplace(folder, std::move(entries)).first->second;
}

std::u16string TGConfigPreprocessor::ResolveCase(const std::u16string &absolutePath)
{
	const fs::path absolute = ToFsPath(absolutePath);
	std::error_code error;
	if (fs::exists(absolute, error))
		return absolutePath;
	fs::path resolved = absolute.root_path();
	for (const fs::path &component : absolute.relative_path()) {
		fs::path next = resolved / component;
		if (!fs::exists(next, error)) {
			// The first entry in name order whose name equals the component ignoring case.
			const std::u16string name = FromFsPath(component);
			const std::vector<TFolderEntry> &entries = FolderEntries(FromFsPath(resolved));
			const auto found = std::find_if(entries.begin(), entries.end(),
				[&](const TFolderEntry &entry) { return WideSameText(entry.Name, name); });
			if (found == entries.end())
				return absolutePath;
			next = resolved / ToFsPath(found->Name);
		}
		resolved = std::move(next);
	}
	return FromFsPath(resolved);
}

std::u16string TGConfigPreprocessor::Expand(std::u16string_view text)
{
	TGConfigKeyParser parser;
	parser.Parse(text);
	if (parser.Count() == 0) {
		Count(text.size());
		return std::u16string(text);
	}
	// Only the text of the files themselves and what CURRENTDIR and snapshots insert is counted:
	// an included file's expansion was counted while it was made.
	std::u16string out;
	Emit(out, text.substr(0, static_cast<size_t>(parser.Items(0).Start - 1)));
	for (int i = 0; i < parser.Count(); ++i) {
		const TGConfigKey &key = parser.Items(i);
		out += ExpandDirective(key.Text, true);
		const size_t after = static_cast<size_t>(key.Start - 1 + key.Length);
		const size_t next = i + 1 < parser.Count() ? static_cast<size_t>(parser.Items(i + 1).Start - 1) : text.size();
		Emit(out, text.substr(after, next - after));
	}
	return out;
}

std::u16string TGConfigPreprocessor::ProcessFile(std::u16string_view fileName)
{
	if (WideTrim(fileName).empty())
		Fail("Empty file name");
	const fs::path requested = MakeAbsolute(fileName);
	if (requested.empty())
		Fail("Cannot make the path absolute: " + Quoted(std::u16string(fileName)));
	const fs::path path = ToFsPath(ResolveCase(FromFsPath(requested)));
	if (!IsRegularFile(path))
		throw EGameError(MsgPrefix + "File not found: " + Quoted(FromFsPath(requested)));
	// Circles are judged on the files themselves, so "a.xml" beside "A.xml" is another file.
	const std::u16string name = ChainName(path);
	if (std::find(Chain.begin(), Chain.end(), name) != Chain.end())
		throw EGameError(MsgPrefix + " Circular reference. File " + Quoted(Chain.back()) + " references file " +
			Quoted(name) + ", which includes " + Quoted(Chain.back()));
	if (static_cast<int>(Chain.size()) >= Limits.MaxDepth)
		Fail("Includes nested more than " + std::to_string(Limits.MaxDepth) + " deep, including " + Quoted(name));
	if (++FilesExpanded > Limits.MaxFiles)
		Fail("More than " + std::to_string(Limits.MaxFiles) + " files included, including " + Quoted(name));
	const TChainGuard chainGuard(Chain, name);
	TWideStringList lines;
	lines.LoadFromFile(path.string());
	std::error_code error;
	const fs::path previous = fs::current_path(error);
	fs::current_path(path.parent_path(), error);
	if (error)
		Fail("Cannot enter the folder of the file (" + error.message() + ")");
	const TCurrentDirGuard dirGuard(previous);
	return Expand(lines.Text());
}

std::u16string TGConfigPreprocessor::ExpandDirective(std::u16string_view directive, bool enabled)
{
	if (StartsWithKeyword(directive, u"IFDEF"))
		return DoIfDef(directive, enabled);
	if (StartsWithKeyword(directive, u"INCLUDE_RUNTIME"))
		return DoIncludeRuntime(directive, enabled);
	if (StartsWithKeyword(directive, u"INCLUDE"))
		return DoInclude(directive);
	std::u16string dir = DoCurrentDir(directive);
	Count(dir.size());
	return dir;
}

std::u16string TGConfigPreprocessor::DoIfDef(std::u16string_view directive, bool enabled)
{
	// IFDEFs in a row are taken in one pass over the tokens (a long row must not cost a level of
	// recursion and a copy of the rest each).
	const std::vector<std::u16string> tokens = SplitTokens(directive);
	bool condition = enabled;
	size_t first = 0;
	for (;;) {
		if (tokens.size() < first + 2)
			throw EGameError(MsgPrefix + "Missing name in directive " +
				Quoted(first == 0 ? std::u16string(directive) : JoinTokens(tokens, first)));
		condition = condition && IsDefined(tokens[first + 1]);
		first += 2;
		// The rest begins with the next token as it is written again (a quoted token begins with no keyword).
		const bool nextIsIfDef = first < tokens.size() && !tokens[first].empty() &&
			std::none_of(tokens[first].begin(), tokens[first].end(), [](char16_t c) { return c <= u' '; }) &&
			StartsWithKeyword(tokens[first], u"IFDEF");
		if (!nextIsIfDef)
			return ExpandDirective(JoinTokens(tokens, first), condition);
	}
}

std::u16string TGConfigPreprocessor::DoIncludeRuntime(std::u16string_view directive, bool enabled)
{
	const std::vector<std::u16string> tokens = SplitTokens(directive);
	if (tokens.size() < 2)
		throw EGameError(MsgPrefix + "Missing path in directive " + Quoted(std::u16string(directive)));
	const std::u16string &source = tokens[1];
	std::u16string snapshotPath = ChangeFileExt(source, u".tfx");
	if (snapshotPath.starts_with(u"cfg"))
		snapshotPath.erase(0, std::min<size_t>(4, snapshotPath.size()));
	const std::u16string snapshotName = u"cfg/" + FlattenPath(snapshotPath);
	const fs::path snapshot = ToFsPath(snapshotName);

	if (IsRegularFile(ToFsPath(source))) {
		const std::u16string content = DoInclude(directive);
		std::error_code error;
		fs::create_directories(snapshot.parent_path(), error);
		WriteWideTextFile(snapshot.string(), ScrambleText(content));
		// A listing made before the snapshot was written would not show it.
		Listings.clear();
	}
	if (!IsRegularFile(snapshot))
		throw EGameError("Tfx file <" + Utf16ToUtf8(snapshotName) + "> was not found!");
	if (!enabled)
		return {};
	// Read without line splitting: a scrambled text is not line-structured.
	std::u16string content = ScrambleText(ReadWideTextFile(snapshot.string()));
	Count(content.size());
	return content;
}

std::u16string TGConfigPreprocessor::DoInclude(std::u16string_view directive)
{
	const std::vector<std::u16string> tokens = SplitTokens(directive);
	if (tokens.size() < 2)
		return {};
	const std::u16string path = WideTrim(tokens[1]);
	if (path.empty())
		Fail("Empty path in directive " + Quoted(std::u16string(directive)));
	const bool recursive = tokens.size() == 3 && SameKeyword(tokens[2], u"R");
	const fs::path pattern = MakeAbsolute(path);
	if (pattern.empty())
		Fail("Cannot make the path absolute: " + Quoted(path));
	return IncludeFiles(FromFsPath(pattern), recursive);
}

std::u16string TGConfigPreprocessor::DoCurrentDir(std::u16string_view directive) const
{
	if (!SameKeyword(directive, u"CURRENTDIR"))
		return {};
	std::error_code error;
	std::string dir = fs::current_path(error).string();
	while (dir.size() > 1 && dir.back() == '/')
		dir.pop_back();
	return Utf8ToUtf16(dir);
}

std::u16string TGConfigPreprocessor::IncludeFiles(std::u16string_view pattern, bool recursive)
{
	return IncludeFilesAt(pattern, recursive, 0);
}

std::u16string TGConfigPreprocessor::IncludeFilesAt(std::u16string_view pattern, bool recursive, int depth)
{
	if (depth > Limits.MaxDepth)
		Fail("Folders nested more than " + std::to_string(Limits.MaxDepth) + " deep below an INCLUDE, at " + Quoted(std::u16string(pattern)));
	const fs::path path = ToFsPath(pattern);
	const std::u16string folderName = ResolveCase(FromFsPath(path.parent_path()));
	const fs::path folder = ToFsPath(folderName);
	const std::u16string mask = FromFsPath(path.filename());
	std::u16string out;
	if (!mask.empty() && !HasWildcards(mask)) {
		// A plain name names one file: the exact name wins over one that differs only in case.
		const fs::path exact = folder / path.filename();
		if (IsRegularFile(exact))
			out += ProcessFile(FromFsPath(exact));
		else {
			const std::vector<TFolderEntry> &entries = FolderEntries(folderName);
			const auto found = std::find_if(entries.begin(), entries.end(),
				[&](const TFolderEntry &entry) { return WideSameText(entry.Name, mask); });
			if (found != entries.end() && IsRegularFile(folder / ToFsPath(found->Name)))
				out += ProcessFile(FromFsPath(folder / ToFsPath(found->Name)));
			else if (!recursive)
				// A single file named without wildcards must exist: report it rather than include nothing.
				return ProcessFile(pattern);
		}
	} else {
		// A copy: expanding a file may list other folders and move the listings.
		const std::vector<TFolderEntry> entries = FolderEntries(folderName);
		for (const TFolderEntry &entry : entries)
			if (entry.File && MatchesMask(entry.Name, mask))
				out += ProcessFile(FromFsPath(folder / ToFsPath(entry.Name)));
	}
	if (recursive) {
		const std::vector<TFolderEntry> entries = FolderEntries(folderName);
		for (const TFolderEntry &entry : entries)
			// Linked folders are not followed, so a link back to a parent cannot recurse forever.
			if (entry.Folder)
				out += IncludeFilesAt(FromFsPath(folder / ToFsPath(entry.Name) / ToFsPath(mask)), true, depth + 1);
	}
	return out;
}

std::u16string ExpandConfigFile()
{
	TGConfigPreprocessor preprocessor;
	preprocessor.AddDefine(Utf8ToUtf16(ResolutionTag));
	preprocessor.AddDefine(Utf8ToUtf16(LanguageFolder));

	if (IsRegularFile("Config.xml")) {
		TWideStringList source;
		source.LoadFromFile("Config.xml");
		WriteWideTextFile("Vantero.cfg", ScrambleText(source.Text()));
	}
	// Read without line splitting: a scrambled text is not line-structured.
	const std::u16string plain = ScrambleText(ReadWideTextFile("Vantero.cfg"));
	return preprocessor.ProcessText(plain, FromFsPath(MakeAbsolute(u"Vantero.cfg")));
}

void LoadConfig()
{
	const std::string expanded = Utf16ToUtf8(ExpandConfigFile());

	auto document = std::make_unique<pugi::xml_document>();
	const pugi::xml_parse_result result =
		document->load_buffer(expanded.data(), expanded.size(), pugi::parse_default, pugi::encoding_utf8);
	if (!result)
		throw EGameError(Format("Configuration document is not well-formed XML: %s (offset %lld)", result.description(),
			static_cast<long long>(result.offset)));
	std::unique_ptr<TXMLVanteroType> binding = GetVantero(*document);
	std::u16string resolutionTemplate = Utf8ToUtf16(binding->DomNode().child("ChangeResolutionText2").text().get());

	Config = binding.get();
	ConfigBinding = std::move(binding);
	ConfigDocument = std::move(document);
	ChangeResolutionTemplate = std::move(resolutionTemplate);
}

void FreeConfig()
{
	Config = nullptr;
	ConfigBinding.reset();
	ConfigDocument.reset();
	ChangeResolutionTemplate.clear();
}

} // namespace vantero
