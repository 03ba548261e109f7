/*
 * Keeps the game's desktop entry in an XDG applications folder chosen from the environment or
 * given to the constructor. AddToDesktop builds a fresh entry and records the program's normalised
 * path under a private key. FindInFolder later finds the entry by reading that key from each
 * ostrelin-*.desktop file. CreateTask and RemoveTasks read an existing entry, edit its groups and
 * write it back through WriteEntry, which replaces the file in one rename. Identifiers are file
 * names without the suffix.
 */
#include "setup/UDesktopRegistry.h"

#include "setup/UDesktopEntry.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace vantero {

namespace fs = std::filesystem;

namespace {

// The game definition the entry carries: what the game's program file holds for its registration.
const char *const kGameName = "Vantero Vista";
const char *const kGameGenericName = "Puzzle Game";
const char *const kGameComment = "Match gems on the building site and raise seven monuments stone by stone";
const char *const kGameIcon = "vantero-vista";

// The generic name and comment in the languages the game speaks, for the desktop's own language.
struct TDesktopWords {
	const char *Language;
	const char *GenericName;
	const char *Comment;
};
const TDesktopWords kTranslatedWords[] = {
#include "setup/UDesktopWords.inc"
};
const char *const kGameCategories = "Game;LogicGame;";

// Entry keys and groups.
const char *const kMainGroup = "Desktop Entry";
const char *const kActionGroupPrefix = "Desktop Action ";
const char *const kProgramKey = "X-Ostrelin-Program";
const char *const kEntryPrefix = "ostrelin-";
const char *const kEntrySuffix = ".desktop";

std::string Env(const char *name)
{
	const char *value = std::getenv(name);
	return value ? value : "";
}

// The absolute folders of a colon-separated list.
std::vector<fs::path> AbsoluteFolders(const std::string &list)
{
	std::vector<fs::path> folders;
	std::istringstream parts(list);
	std::string part;
	while (std::getline(parts, part, ':'))
		if (fs::path(part).is_absolute())
			folders.emplace_back(part);
	return folders;
}

// A new identifier: the prefix and a random version-4 GUID in its text form.
std::string NewEntryId()
{
	std::random_device source;
	uint8_t bytes[16];
	for (uint8_t &byte : bytes)
		byte = static_cast<uint8_t>(source());
	// Sets the version nibble 4 in byte 6 and the top two bits 10 in byte 8, the marks of a random
	// GUID.
	bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
	bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
	std::string id = kEntryPrefix;
	const char *const hex = "0123456789abcdef";
	for (int i = 0; i < 16; ++i) {
		// Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 digit groups, for example
		// ostrelin-3f2a9c01-7b4e-4d1a-9f00-0123456789ab.
		if (i == 4 || i == 6 || i == 8 || i == 10)
			id += '-';
		id += hex[bytes[i] >> 4];
		id += hex[bytes[i] & 15];
	}
	return id;
}

// Whether Id can name an entry file: no folder parts, nothing hidden.
bool IsEntryId(const std::string &id)
{
	// Ids are joined to folder paths, so a slash or a leading dot would reach another folder or a
	// hidden file. The empty id of a failed lookup is refused here too.
	return !id.empty() && id.front() != '.' && id.find('/') == std::string::npos && !HasControlCharacters(id);
}

std::optional<TDesktopEntry> ReadEntry(const fs::path &file)
{
	std::ifstream in(file, std::ios::binary);
	if (!in)
		return std::nullopt;
	std::ostringstream text;
	text << in.rdbuf();
	return TDesktopEntry::Parse(text.str());
}

// Writes the entry to a new file beside File and renames it over File, so the desktop never
// sees half an entry.
bool WriteEntry(const fs::path &file, const TDesktopEntry &entry)
{
	std::error_code error;
	// A failure here shows up later, when the temporary file cannot be opened.
	fs::create_directories(file.parent_path(), error);
	// The temporary name starts with a dot and lacks the ostrelin- prefix, so FindInFolder never
	// takes it for an entry. It sits in the same folder, so the rename stays on one file system
	// and replaces File whole.
	const fs::path temp = file.parent_path() / ("." + file.filename().string() + "." + std::to_string(std::random_device{}()));
	{
		std::ofstream out(temp, std::ios::binary | std::ios::trunc);
		out << entry.Text();
		out.close();
		// The check comes after close, so a failed open, write or flush all count as failure.
		if (!out) {
			fs::remove(temp, error);
			return false;
		}
	}
	fs::rename(temp, file, error);
	if (error) {
		fs::remove(temp, error);
		return false;
	}
	return true;
}

// Whether a semicolon-separated list holds Item.
bool ListHas(const std::string &list, const std::string &item)
{
	std::istringstream parts(list);
	std::string part;
	while (std::getline(parts, part, ';'))
		if (part == item)
			return true;
	return false;
}

} // namespace

bool IsRunnableFile(const fs::path &file)
{
	std::error_code error;
	const fs::file_status status = fs::status(file, error);
	// fs::status follows symbolic links, so a link to a program counts, and any one execute bit is
	// enough.
	return !error && fs::is_regular_file(status) &&
		(status.permissions() & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
			fs::perms::none;
}

std::string ProgramKey(const std::string &program)
{
	std::error_code error;
	const fs::path absolute = fs::absolute(program, error);
	// Relative paths resolve against the current folder, and lexically_normal folds . and ..
	// without touching the disk: bin/../vv from /opt gives /opt/vv. The key stored in an entry and
	// the key looked up both come from here, so they compare equal.
	return error ? std::string() : absolute.lexically_normal().string();
}

TDesktopRegistry::TDesktopRegistry()
{
	fs::path dataHome = Env("XDG_DATA_HOME");
	// A relative or unset XDG_DATA_HOME falls back to HOME/.local/share. With no absolute HOME
	// either, the user folder stays empty and current-user operations fail.
	if (!dataHome.is_absolute()) {
		const fs::path home = Env("HOME");
		dataHome = home.is_absolute() ? home / ".local" / "share" : fs::path();
	}
	if (!dataHome.empty())
		UserFolder = dataHome / "applications";
	std::vector<fs::path> dataDirs = AbsoluteFolders(Env("XDG_DATA_DIRS"));
	if (dataDirs.empty())
		dataDirs = {"/usr/local/share", "/usr/share"};
	for (const fs::path &folder : dataDirs)
		SystemFolders.push_back(folder / "applications");
}

TDesktopRegistry::TDesktopRegistry(fs::path userFolder, std::vector<fs::path> systemFolders)
	: UserFolder(std::move(userFolder)), SystemFolders(std::move(systemFolders))
{
}

fs::path TDesktopRegistry::ApplicationsFolder(int scope) const
{
	if (scope == kScopeCurrentUser)
		return UserFolder;
	// Any other scope, or no system folder, gives an empty path, which makes the callers fail.
	if (scope == kScopeAllUsers && !SystemFolders.empty())
		return SystemFolders.front();
	return {};
}

std::vector<fs::path> TDesktopRegistry::SearchFolders() const
{
	std::vector<fs::path> folders;
	if (!UserFolder.empty())
		folders.push_back(UserFolder);
	folders.insert(folders.end(), SystemFolders.begin(), SystemFolders.end());
	return folders;
}

std::optional<fs::path> TDesktopRegistry::EntryFile(const std::string &id) const
{
	if (!IsEntryId(id))
		return std::nullopt;
	std::error_code error;
	for (const fs::path &folder : SearchFolders())
		if (fs::is_regular_file(folder / (id + kEntrySuffix), error))
			return folder / (id + kEntrySuffix);
	return std::nullopt;
}

std::string TDesktopRegistry::FindInFolder(const fs::path &folder, const std::string &program) const
{
	std::error_code error;
	// A missing or unreadable folder, or an error partway through, ends the scan with no result
	// instead of throwing.
	for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
		const fs::path file = it->path();
		const std::string name = file.filename().string();
		if (!name.starts_with(kEntryPrefix) || file.extension() != kEntrySuffix)
			continue;
		if (const auto entry = ReadEntry(file))
			if (entry->Value(kMainGroup, kProgramKey) == program)
				return file.stem().string();
	}
	return {};
}

int TDesktopRegistry::AddToDesktop(const std::string &program, const std::string &installFolder, int scope,
	std::string &id)
{
	const fs::path folder = ApplicationsFolder(scope);
	const std::string key = ProgramKey(program);
	if (folder.empty() || key.empty() || !IsRunnableFile(key) || HasControlCharacters(key) ||
		HasControlCharacters(installFolder))
		return kRegistryFailed;
	// Reusing the id of an entry for the same program keeps its file name, so that entry is
	// replaced rather than duplicated.
	std::string entryId = FindInFolder(folder, key);
	if (entryId.empty())
		entryId = NewEntryId();

	// The entry is built anew, so the actions of a replaced entry are gone until CreateTask adds
	// them again.
	TDesktopEntry entry;
	entry.Set(kMainGroup, "Type", "Application");
	entry.Set(kMainGroup, "Version", "1.4");
	entry.Set(kMainGroup, "Name", kGameName);
	entry.Set(kMainGroup, "GenericName", kGameGenericName);
	entry.Set(kMainGroup, "Comment", kGameComment);
	for (const TDesktopWords &words : kTranslatedWords) {
		entry.Set(kMainGroup, std::string("GenericName[") + words.Language + "]", words.GenericName);
		entry.Set(kMainGroup, std::string("Comment[") + words.Language + "]", words.Comment);
	}
	entry.Set(kMainGroup, "Icon", kGameIcon);
	// SetRaw is used because DesktopExecValue has already escaped the line; Set would double its
	// backslashes again.
	entry.SetRaw(kMainGroup, "Exec", DesktopExecValue(key, ""));
	if (!installFolder.empty())
		entry.Set(kMainGroup, "Path", installFolder);
	entry.Set(kMainGroup, "Terminal", "false");
	entry.Set(kMainGroup, "Categories", kGameCategories);
	entry.Set(kMainGroup, kProgramKey, key);
	if (!WriteEntry(folder / (entryId + kEntrySuffix), entry))
		return kRegistryFailed;
	// Id is set only after a successful write; on failure the caller's id is left unchanged.
	id = entryId;
	return kRegistryOk;
}

int TDesktopRegistry::CreateTask(int scope, const std::string &id, bool supportTask, int index,
	const std::string &name, const std::string &program, const std::string &argument)
{
	const fs::path folder = ApplicationsFolder(scope);
	if (folder.empty() || !IsEntryId(id) || index < 0 || name.empty() || program.empty() ||
		HasControlCharacters(name) || HasControlCharacters(program) || HasControlCharacters(argument))
		return kRegistryFailed;
	const fs::path file = folder / (id + kEntrySuffix);
	auto entry = ReadEntry(file);
	// A file without Type in its main group is refused, and so is a file with no main group at
	// all.
	if (!entry || !entry->Value(kMainGroup, "Type"))
		return kRegistryFailed;

	const std::string exec = DesktopExecValue(program, argument);
	if (!supportTask && index == 0) {
		entry->SetRaw(kMainGroup, "Exec", exec);
	} else {
		const std::string action = (supportTask ? "support-" : "play-") + std::to_string(index);
		const std::string group = kActionGroupPrefix + action;
		// Drops the old group of this action, and any other group whose name begins the same way.
		// Set and SetRaw then add it back at the end of the file with only the new keys.
		entry->RemoveGroups(group);
		entry->Set(group, "Name", name);
		entry->SetRaw(group, "Exec", exec);
		std::string actions = entry->Value(kMainGroup, "Actions").value_or("");
		// Actions is a list of items each ended by a semicolon. Adding support-1 after support-0
		// gives "support-0;support-1;", and a repeated task is not listed twice.
		if (!ListHas(actions, action))
			actions += action + ";";
		entry->Set(kMainGroup, "Actions", actions);
	}
	return WriteEntry(file, *entry) ? kRegistryOk : kRegistryFailed;
}

int TDesktopRegistry::RetrieveIdForApplication(const std::string &program, std::string &id)
{
	const std::string key = ProgramKey(program);
	if (key.empty())
		return kRegistryFailed;
	for (const fs::path &folder : SearchFolders()) {
		const std::string found = FindInFolder(folder, key);
		if (!found.empty()) {
			id = found;
			return kRegistryOk;
		}
	}
	return kRegistryFailed;
}

int TDesktopRegistry::RemoveFromDesktop(const std::string &id)
{
	const auto file = EntryFile(id);
	std::error_code error;
	if (!file || !fs::remove(*file, error))
		return kRegistryFailed;
	return kRegistryOk;
}

int TDesktopRegistry::RemoveTasks(const std::string &id)
{
	if (!IsEntryId(id))
		return kRegistryFailed;
	const auto file = EntryFile(id);
	// With no file left in any searched folder there is nothing to strip, which counts as success,
	// as after RemoveFromDesktop removed the only copy.
	if (!file)
		return kRegistryOk;
	auto entry = ReadEntry(*file);
	if (!entry)
		return kRegistryFailed;
	entry->RemoveKey(kMainGroup, "Actions");
	// Removing the Actions list together with every action group leaves no list item naming a
	// missing group.
	entry->RemoveGroups(kActionGroupPrefix);
	return WriteEntry(*file, *entry) ? kRegistryOk : kRegistryFailed;
}

} // namespace vantero
