/*
 * Implements a file-backed store in which every call takes a process mutex and an flock on the
 * file's folder, then loads the whole file. After loading, a call either looks up one name, or
 * changes one value and saves them all. Parse and Serialise convert between the text format and a
 * sorted map from names to integer or byte-array variants. Load moves aside anything Parse
 * rejects, so the store starts over empty. Save writes a temporary file, syncs it, renames it over
 * the store and syncs the folder.
 */
#include "platform/PKeyValueStore.h"

#include "platform/PPaths.h"
#include "platform/PRegularFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <variant>

namespace vantero::platform {

namespace {

using TValue = std::variant<int32_t, std::vector<uint8_t>>;
using TValues = std::map<std::string, TValue, std::less<>>;

const char *const kVersionLine = "VanteroStore 1";

// A function-local static, so the hook exists before its first use; it stays empty unless a test
// sets it, and then Save calls it between fsync and rename.
std::function<void()> &CommitHook()
{
	static std::function<void()> hook;
	return hook;
}

// Serialises the store's users inside this process (flock serialises processes).
std::mutex &ProcessLock()
{
	static std::mutex lock;
	return lock;
}

// The folder part of a path, used for locking and creating it: "a/b.txt" gives "a", "/b.txt" gives
// "/", and a bare "b.txt" gives ".".
std::string FolderOf(const std::string &path)
{
	const size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return ".";
	return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Holds the process lock and an flock on the store's folder for one operation.
class TStoreLock {
public:
	// Guard is declared first, so the mutex is taken before the folder is opened; when the folder
	// cannot be opened, only callers inside this process are serialised. An EINTR retries the
	// blocking flock.
	explicit TStoreLock(const std::string &path) : Guard(ProcessLock())
	{
		FolderHandle = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if (FolderHandle >= 0) {
			while (::flock(FolderHandle, LOCK_EX) != 0 && errno == EINTR) {
			}
		}
	}
	// Runs before Guard is destroyed, so the flock is dropped while the mutex is still held.
	~TStoreLock()
	{
		if (FolderHandle >= 0)
			::close(FolderHandle); // releases the flock
	}
	TStoreLock(const TStoreLock &) = delete;
	TStoreLock &operator=(const TStoreLock &) = delete;

	// The folder's handle, for syncing a rename; -1 when the folder could not be opened.
	int Folder() const { return FolderHandle; }

private:
	std::lock_guard<std::mutex> Guard;
	int FolderHandle = -1;
};

int HexDigit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

// Keeps printable ASCII except '%' and writes every other byte as %XX, so a name never contains
// the blank that separates fields: "a b" becomes "a%20b" and "%" becomes "%25".
std::string EncodeName(std::string_view name)
{
	static const char digits[] = "0123456789ABCDEF";
	std::string result;
	for (const char c : name) {
		const auto byte = static_cast<unsigned char>(c);
		if (byte > ' ' && byte < 0x7F && byte != '%') {
			result += c;
		} else {
			result += '%';
			result += digits[byte >> 4];
			result += digits[byte & 15];
		}
	}
	return result;
}

// Rejects any raw blank, control or non-ASCII byte, and any '%' not followed by two hex digits of
// either case: for "a%2", the '%' sits at index 1, 1+2 >= 3, and the result is nothing.
std::optional<std::string> DecodeName(std::string_view text)
{
	std::string result;
	for (size_t i = 0; i < text.size(); ++i) {
		const auto byte = static_cast<unsigned char>(text[i]);
		if (byte == '%') {
			if (i + 2 >= text.size())
				return std::nullopt;
			const int high = HexDigit(text[i + 1]);
			const int low = HexDigit(text[i + 2]);
			if (high < 0 || low < 0)
				return std::nullopt;
			result += static_cast<char>(high * 16 + low);
			i += 2;
		} else if (byte > ' ' && byte < 0x7F) {
			result += text[i];
		} else {
			return std::nullopt;
		}
	}
	return result;
}

// Two hex digits per byte, of either case; an odd length or a non-hex digit rejects the whole
// value, while an empty text gives an empty array.
std::optional<std::vector<uint8_t>> DecodeHex(std::string_view text)
{
	if (text.size() % 2 != 0)
		return std::nullopt;
	std::vector<uint8_t> bytes;
	bytes.reserve(text.size() / 2);
	for (size_t i = 0; i < text.size(); i += 2) {
		const int high = HexDigit(text[i]);
		const int low = HexDigit(text[i + 1]);
		if (high < 0 || low < 0)
			return std::nullopt;
		bytes.push_back(static_cast<uint8_t>(high * 16 + low));
	}
	return bytes;
}

// Whole-text decimal through from_chars: empty text, a leading '+' or blank, trailing characters,
// or a value outside T (2147483648 for int32_t) each give nothing.
template <typename T>
std::optional<T> DecodeNumber(std::string_view text)
{
	T value{};
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	if (text.empty() || error != std::errc() || end != text.data() + text.size())
		return std::nullopt;
	return value;
}

// Splits one line into exactly three fields separated by single blanks.
bool SplitLine(std::string_view line, std::string_view &kind, std::string_view &name, std::string_view &value)
{
	// "B key " splits into kind "B", name "key" and an empty value; a doubled or trailing extra
	// blank adds a third blank, and the line is refused.
	const size_t first = line.find(' ');
	if (first == std::string_view::npos)
		return false;
	const size_t second = line.find(' ', first + 1);
	if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
		return false;
	kind = line.substr(0, first);
	name = line.substr(first + 1, second - first - 1);
	value = line.substr(second + 1);
	return true;
}

// The first line must be the version line, and each later line is a value line until the trailer,
// whose count must equal the value lines seen. An empty text, a missing final newline, a missing
// trailer, text after the trailer, or any bad field rejects the whole file. "VanteroStore 1\nI a
// 5\nend 1\n" yields a=5.
std::optional<TValues> Parse(std::string_view text)
{
	TValues values;
	size_t position = 0;
	size_t lineNumber = 0;
	size_t valueLines = 0;
	bool ended = false;
	while (position < text.size()) {
		const size_t end = text.find('\n', position);
		if (end == std::string_view::npos || ended)
			return std::nullopt; // an unterminated line, or text after the trailer
		const std::string_view line = text.substr(position, end - position);
		position = end + 1;
		if (lineNumber++ == 0) {
			if (line != kVersionLine)
				return std::nullopt;
			continue;
		}
		if (line.substr(0, 4) == "end ") {
			const auto count = DecodeNumber<size_t>(line.substr(4));
			if (!count || *count != valueLines)
				return std::nullopt;
			ended = true;
			continue;
		}
		std::string_view kind, encodedName, encodedValue;
		if (!SplitLine(line, kind, encodedName, encodedValue))
			return std::nullopt;
		auto name = DecodeName(encodedName);
		if (!name)
			return std::nullopt;
		if (kind == "I") {
			const auto number = DecodeNumber<int32_t>(encodedValue);
			if (!number)
				return std::nullopt;
			// A repeated name keeps its last value but still counts as a line, so the trailer must
			// count both lines.
			values[*name] = *number;
		} else if (kind == "B") {
			auto bytes = DecodeHex(encodedValue);
			if (!bytes)
				return std::nullopt;
			values[*name] = std::move(*bytes);
		} else {
			return std::nullopt;
		}
		++valueLines;
	}
	if (!ended)
		return std::nullopt;
	return values;
}

// Lines come out in the map's name order with bytes in lower-case hex, and the trailer counts the
// map's entries, which Parse then checks against the lines it read.
std::string Serialise(const TValues &values)
{
	static const char digits[] = "0123456789abcdef";
	std::string text = std::string(kVersionLine) + "\n";
	for (const auto &[name, value] : values) {
		if (const auto *number = std::get_if<int32_t>(&value)) {
			text += "I " + EncodeName(name) + " " + std::to_string(*number) + "\n";
		} else {
			text += "B " + EncodeName(name) + " ";
			for (const uint8_t byte : std::get<std::vector<uint8_t>>(value)) {
				text += digits[byte >> 4];
				text += digits[byte & 15];
			}
			text += "\n";
		}
	}
	text += "end " + std::to_string(values.size()) + "\n";
	return text;
}

enum class TReadState { Missing, Loaded, Unreadable };

std::string ErrorText(int error)
{
	return std::strerror(error);
}

// Reads the whole file; Unreadable (and Reason) when it exists but cannot be read or is no
// regular file (a FIFO or a device there must not hang the start).
TReadState ReadWholeFile(const std::string &path, std::string &text, std::string &reason)
{
	switch (ReadRegularFile(path, text, reason)) {
	case TRegularOpen::Missing:
		return TReadState::Missing;
	case TRegularOpen::Refused:
		return TReadState::Unreadable;
	case TRegularOpen::Opened:
		break;
	}
	return TReadState::Loaded;
}

// Moves the file to "<path>.corrupt", or the first of "<path>.corrupt.2", ".3", ... that is free;
// an earlier copy is never replaced. The copy's path, or nothing (and Reason).
std::optional<std::string> MoveAside(const std::string &path, std::string &reason)
{
	// Tries ".corrupt" first, then ".corrupt.2" up to ".corrupt.99999", and the first free name
	// wins; EEXIST moves on to the next number.
	for (int number = 1; number < 100000; ++number) {
		const std::string aside = path + ".corrupt" + (number == 1 ? std::string() : "." + std::to_string(number));
		// link fails on an existing name, so no copy is replaced even by another process.
		if (::link(path.c_str(), aside.c_str()) == 0) {
			::unlink(path.c_str());
			return aside;
		}
		if (errno == EEXIST)
			continue;
		// Only the errors that mean the file system has no hard links fall through to renaming;
		// any other error stops the search with Reason set.
		if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) {
			reason = "cannot be moved aside to \"" + aside + "\": " + ErrorText(errno);
			return std::nullopt;
		}
		// A file system without hard links: rename to a name that is free now.
		struct stat info {};
		// rename would replace an existing name, so a name in use, even by a dangling symbolic
		// link, is skipped first.
		if (::lstat(aside.c_str(), &info) == 0)
			continue;
		if (::rename(path.c_str(), aside.c_str()) == 0)
			return aside;
		reason = "cannot be moved aside to \"" + aside + "\": " + ErrorText(errno);
		return std::nullopt;
	}
	reason = "cannot be moved aside: too many earlier copies";
	return std::nullopt;
}

// The store's values (call with the store lock held). A file that cannot be parsed is moved
// aside and counts as empty; nothing (and Reason) when the file cannot be read at all.
std::optional<TValues> Load(const std::string &path, std::string &reason)
{
	std::string text;
	switch (ReadWholeFile(path, text, reason)) {
	case TReadState::Missing:
		return TValues();
	case TReadState::Unreadable:
		return std::nullopt;
	case TReadState::Loaded:
		break;
	}
	// An existing but empty file fails Parse, because Parse needs the version line and the
	// trailer, so it is moved aside like any other bad file; a file that cannot be read returned
	// earlier and is never moved.
	if (auto values = Parse(text))
		return values;
	const auto aside = MoveAside(path, reason);
	if (!aside) {
		reason = "it cannot be parsed and " + reason;
		return std::nullopt; // cannot be set aside: do not write over what might still be saved
	}
	std::fprintf(stderr, "The settings file \"%s\" could not be read and was moved to \"%s\".\n", path.c_str(),
		aside->c_str());
	return TValues();
}

std::optional<TValues> Load(const std::string &path)
{
	std::string reason;
	return Load(path, reason);
}

// Replaces the store file with the values (call with the store lock held); false (and Reason)
// when it could not, the file then being as it was.
bool Save(const std::string &path, const TValues &values, int folderHandle, std::string &reason)
{
	// The temporary name sits beside the store, so the rename stays within one file system, and
	// the store lock keeps two writers from sharing that name.
	const std::string temporary = path + ".tmp";
	// Without waiting: a FIFO left at the temporary name must not hang the game.
	const int handle = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
	if (handle < 0) {
		reason = "\"" + temporary + "\" cannot be created: " + ErrorText(errno);
		return false;
	}
	struct stat info {};
	if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
		reason = "\"" + temporary + "\" cannot be created: " + NotARegularFileReason(info.st_mode);
		::close(handle);
		return false;
	}
	// errno may be zero when WriteWhole stops without a system error, and EIO is reported then.
	bool written = WriteWhole(handle, Serialise(values));
	if (!written)
		reason = "\"" + temporary + "\" cannot be written: " + ErrorText(errno ? errno : EIO);
	else if (::fsync(handle) != 0) {
		written = false;
		reason = "\"" + temporary + "\" cannot be flushed to disk: " + ErrorText(errno);
	}
	// close can report a deferred write error, so it is checked even after a good fsync; on any
	// failure the temporary file is unlinked and the store file is left as it was.
	const bool closed = ::close(handle) == 0;
	if (written && !closed)
		reason = "\"" + temporary + "\" cannot be written: " + ErrorText(errno);
	if (!written || !closed) {
		::unlink(temporary.c_str());
		return false;
	}
	// The hook runs when the new contents are synced but not yet named, the point at which a crash
	// must leave the old file whole.
	if (CommitHook())
		CommitHook()();
	// rename replaces the store file in one step, so a reader sees either the old contents or the
	// new ones.
	if (::rename(temporary.c_str(), path.c_str()) != 0) {
		reason = "\"" + temporary + "\" cannot replace the store file: " + ErrorText(errno);
		::unlink(temporary.c_str());
		return false;
	}
	// When the folder could not be opened, the folder is not synced after the rename, and Save
	// still reports success.
	if (folderHandle >= 0)
		::fsync(folderHandle); // makes the rename itself durable
	return true;
}

template <typename T>
std::optional<T> Lookup(const std::string &path, std::string_view name)
{
	// Each lookup reloads the whole file under the lock; an unreadable file, a missing name and a
	// value of the other type all give nothing.
	const TStoreLock lock(path);
	const auto values = Load(path);
	if (!values)
		return std::nullopt;
	const auto found = values->find(name);
	if (found == values->end())
		return std::nullopt;
	if (const auto *value = std::get_if<T>(&found->second))
		return *value;
	return std::nullopt;
}

bool Store(const std::string &path, std::string_view name, TValue value, std::string &reason)
{
	const TStoreLock lock(path);
	// A store that cannot be read is not written over, because saving would drop the values Load
	// could not see; the store's path goes in front of the reason.
	auto values = Load(path, reason);
	if (!values) {
		reason = "\"" + path + "\": " + reason;
		return false;
	}
	(*values)[std::string(name)] = std::move(value);
	return Save(path, *values, lock.Folder(), reason);
}

} // namespace

std::unique_ptr<TKeyValueStore> TKeyValueStore::Open(const std::string &path)
{
	std::string reason;
	return Open(path, reason);
}

std::unique_ptr<TKeyValueStore> TKeyValueStore::Open(const std::string &path, std::string &reason)
{
	// An empty path is rejected here, before FolderOf would turn it into ".".
	if (path.empty()) {
		reason = "no store file";
		return nullptr;
	}
	if (!ForceFolders(FolderOf(path))) {
		reason = "its folder \"" + FolderOf(path) + "\" cannot be created: " + ErrorText(errno);
		return nullptr;
	}
	{
		// One locked load at opening reports an unreadable file now rather than on later calls,
		// and moves a corrupt file aside before any value is read; the loaded values are then
		// dropped.
		const TStoreLock lock(path);
		if (!Load(path, reason))
			return nullptr;
	}
	return std::make_unique<TKeyValueStore>(TPasskey(), path);
}

std::optional<int32_t> TKeyValueStore::Integer(std::string_view name) const
{
	return Lookup<int32_t>(FilePath, name);
}

std::optional<std::vector<uint8_t>> TKeyValueStore::Bytes(std::string_view name) const
{
	return Lookup<std::vector<uint8_t>>(FilePath, name);
}

bool TKeyValueStore::Contains(std::string_view name) const
{
	// The same reload as Lookup, but true for a value of either type; a failed load counts as
	// absent.
	const TStoreLock lock(FilePath);
	const auto values = Load(FilePath);
	return values && values->find(name) != values->end();
}

bool TKeyValueStore::SetInteger(std::string_view name, int32_t value)
{
	// Store writes its failure reason into FLastFailure; nothing here clears that text after a
	// later success.
	return Store(FilePath, name, value, FLastFailure);
}

bool TKeyValueStore::SetBytes(std::string_view name, const std::vector<uint8_t> &bytes)
{
	return Store(FilePath, name, bytes, FLastFailure);
}

std::optional<std::string> WriteNewNumberedFile(const std::string &stem, const std::string &suffix,
	const std::vector<uint8_t> &bytes, std::string &reason)
{
	for (int number = 1; number < 100000; ++number) {
		const std::string path = stem + "." + std::to_string(number) + suffix;
		// O_EXCL makes creation fail on any existing name, even one another process just made, so
		// the loop settles on the smallest free number: with "s.1.x" present, stem "s" and suffix
		// ".x" give "s.2.x".
		const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
		if (handle < 0 && errno == EEXIST)
			continue;
		if (handle < 0) {
			reason = "\"" + path + "\" cannot be created: " + ErrorText(errno);
			return std::nullopt;
		}
		const std::string text(bytes.begin(), bytes.end());
		const bool written = WriteWhole(handle, text) && ::fsync(handle) == 0;
		// errno is saved before close, so the reason names the write or fsync error and not what
		// close left behind.
		const int error = errno;
		const bool closed = ::close(handle) == 0;
		if (!written || !closed) {
			::unlink(path.c_str());
			reason = "\"" + path + "\" cannot be written: " + ErrorText(written ? errno : error);
			return std::nullopt;
		}
		const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if (folder >= 0) {
			::fsync(folder); // makes the new name durable
			::close(folder);
		}
		return path;
	}
	reason = "too many earlier copies of \"" + stem + "\"";
	return std::nullopt;
}

void SetStoreCommitHookForTesting(std::function<void()> hook)
{
	CommitHook() = std::move(hook);
}

} // namespace vantero::platform
