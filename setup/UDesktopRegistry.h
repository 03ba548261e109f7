#pragma once
// The desktop's registry of programs: XDG desktop entries under "applications" in the user's
// data folder (current user) or the system's (all users). A registered game is one entry whose
// file identifier plays the role of the game's identifier; its Play task is the entry's main
// command, its other tasks are desktop actions. Every operation answers with a result code that
// counts as success when it is not negative.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantero {

// Install scopes.
constexpr int kScopeCurrentUser = 2;
constexpr int kScopeAllUsers = 3;
// Result codes.
constexpr int kRegistryOk = 0;
constexpr int kRegistryFailed = static_cast<int>(0x80004005u);

class TDesktopRegistry {
public:
	// The folders the environment names: $XDG_DATA_HOME (else ~/.local/share) for the current
	// user, the first folder of $XDG_DATA_DIRS (else /usr/local/share) for all users, and every
	// folder of $XDG_DATA_DIRS (else /usr/local/share and /usr/share) to look for entries in.
	TDesktopRegistry();
	// The given "applications" folders: the user's (may be empty: none), the one written for all
	// users, and the rest searched after them.
	TDesktopRegistry(std::filesystem::path userFolder, std::vector<std::filesystem::path> systemFolders);
	TDesktopRegistry(const TDesktopRegistry &) = delete;
	TDesktopRegistry &operator=(const TDesktopRegistry &) = delete;

	// Writes the game's entry for Program (an existing program file, by absolute path) with
	// InstallFolder as its working folder, in the folder of Scope, and sets Id to its identifier.
	// An entry of the same program in that folder is replaced and keeps its identifier.
	int AddToDesktop(const std::string &program, const std::string &installFolder, int scope, std::string &id);
	// Adds a task to the entry Id of Scope: Play task 0 becomes the entry's main command, every
	// other task a desktop action ("play-N" or "support-N") named Name. The task runs Program
	// with Argument (none when empty).
	int CreateTask(int scope, const std::string &id, bool supportTask, int index, const std::string &name,
		const std::string &program, const std::string &argument);
	// Sets Id to the identifier of the entry registered for Program (by absolute path), looked
	// for in the user's folder first.
	int RetrieveIdForApplication(const std::string &program, std::string &id);
	// Removes the entry Id.
	int RemoveFromDesktop(const std::string &id);
	// Removes the desktop actions of the entry Id; an entry that is gone has none left.
	int RemoveTasks(const std::string &id);

	// The "applications" folder entries of Scope are written to; empty when there is none.
	std::filesystem::path ApplicationsFolder(int scope) const;
	// The file of entry Id, looked for in the user's folder, then the system's; none when missing.
	std::optional<std::filesystem::path> EntryFile(const std::string &id) const;

private:
	// The folders searched, the user's first; empty paths are skipped.
	std::vector<std::filesystem::path> SearchFolders() const;
	// The identifier of the entry in Folder registered for Program; empty when there is none.
	std::string FindInFolder(const std::filesystem::path &folder, const std::string &program) const;

	// Where entries live: the user's folder and the system's, the first of them written for all users.
	std::filesystem::path UserFolder;
	std::vector<std::filesystem::path> SystemFolders;
};

// Whether File is a regular file that someone may run.
bool IsRunnableFile(const std::filesystem::path &file);
// The absolute, normalised form of a program path by which entries are found.
std::string ProgramKey(const std::string &program);

} // namespace vantero
