/*
 * Builds the Rich Saved Games header, turns a braced GUID text into its byte layout and finds the
 * folder saved games go to. ParseGameId and TextOrEmpty supply a TSavedGameInfo, and
 * BuildSavedGameHeader writes its fields into a zero-filled buffer at fixed offsets through PutLe
 * and PutText. SavedGamesFolder relies on DocumentsFolder, which reads the XDG user-dirs file
 * relative to HOME. Utf16ToUtf8Strict turns UTF-16 paths into UTF-8, and ReadThumbnail relies on
 * it.
 */
#include "vistautil/USavedGame.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace vantero::tolvane {

namespace fs = std::filesystem;

namespace {

// Header field offsets.
constexpr std::size_t kMagicAt = 0;
constexpr std::size_t kVersionAt = 4;
constexpr std::size_t kHeaderSizeAt = 8;
constexpr std::size_t kThumbnailOffsetAt = 12;
constexpr std::size_t kThumbnailSizeAt = 20;
constexpr std::size_t kGameIdAt = 24;
constexpr std::size_t kGameNameAt = 40;
// The four text fields are 2048 bytes, or 1024 UTF-16 units, each, starting at 40. This gives 40 +
// 4 × 2048 = 8232, which is exactly kSavedGameHeaderSize.
constexpr std::size_t kTextFieldSize = 2048;

// Writes the low byte first. For example, 8232 (0x2028) with size 4 becomes 28 20 00 00. The
// caller must keep at + size inside bytes.
void PutLe(std::vector<uint8_t> &bytes, std::size_t at, uint64_t value, int size)
{
	for (int i = 0; i < size; ++i)
		bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutText(std::vector<uint8_t> &bytes, std::size_t at, const std::u16string &text)
{
	// At most 1023 units are written, so the 1024th unit slot keeps the zero from the header's
	// fill and terminates the text.
	std::size_t length = std::min(text.size(), kSavedGameTextLength);
	// A high surrogate whose low half was cut away would leave a broken character.
	if (length < text.size() && length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
		--length;
	for (std::size_t i = 0; i < length; ++i)
		PutLe(bytes, at + 2 * i, text[i], 2);
}

std::string EnvOrEmpty(const char *name)
{
	const char *value = std::getenv(name);
	// An unset variable gives an empty string, which is not absolute, so callers treat it as
	// missing.
	return value ? value : "";
}

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs file: "$HOME/…" or an absolute path in
// double quotes, with backslash escapes.
std::optional<fs::path> DocumentsFromUserDirs(const fs::path &file, const fs::path &home)
{
	std::ifstream in(file);
	std::string line;
	std::optional<fs::path> found;
	// A missing file ends the loop at once and gives none. Each matching line overwrites found, so
	// the last valid one wins.
	while (std::getline(in, line)) {
		const std::string key = "XDG_DOCUMENTS_DIR=";
		const std::size_t start = line.find_first_not_of(" \t");
		if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
			continue;
		std::string raw = line.substr(start + key.size());
		if (raw.size() < 2 || raw.front() != '"')
			continue;
		std::string value;
		bool closed = false;
		for (std::size_t i = 1; i < raw.size(); ++i) {
			// A backslash takes the next character literally. A backslash that is the final
			// character is kept as is.
			if (raw[i] == '\\' && i + 1 < raw.size())
				value += raw[++i];
			else if (raw[i] == '"') {
				closed = true;
				break;
			} else
				value += raw[i];
		}
		// A value without a closing quote is skipped, and anything after the closing quote is
		// ignored.
		if (!closed)
			continue;
		// "$HOME/Docs" gives substr(5) = "/Docs", whose relative path "Docs" is joined to home.
		// "$HOMEX" and other relative values are ignored.
		if (value == "$HOME" || value.starts_with("$HOME/"))
			found = home / fs::path(value.substr(5)).relative_path();
		else if (value.starts_with("/"))
			found = fs::path(value);
	}
	return found;
}

} // namespace

std::array<uint8_t, 16> ParseGameId(const char16_t *text)
{
	std::array<uint8_t, 16> id{};
	// Characters outside ASCII can never be part of the pattern.
	std::string narrow;
	for (const char16_t unit : TextOrEmpty(text))
		narrow += unit < 0x80 ? static_cast<char>(unit) : '?';
	unsigned int n[11] = {};
	// Field widths are maximums, so shorter digit groups are also accepted. Success is judged only
	// by the count of numbers read.
	const int read = std::sscanf(narrow.c_str(), "{%8X-%4X-%4X-%2X%2X-%2X%2X%2X%2X%2X%2X}", &n[0], &n[1],
		&n[2], &n[3], &n[4], &n[5], &n[6], &n[7], &n[8], &n[9], &n[10]);
	if (read != 11)
		return id;
	// The first three groups are stored little-endian; "{01234567-…" gives bytes 67 45 23 01. The
	// last eight bytes keep their text order.
	for (int i = 0; i < 4; ++i)
		id[i] = static_cast<uint8_t>(n[0] >> (8 * i));
	for (int i = 0; i < 2; ++i) {
		id[4 + i] = static_cast<uint8_t>(n[1] >> (8 * i));
		id[6 + i] = static_cast<uint8_t>(n[2] >> (8 * i));
	}
	for (int i = 0; i < 8; ++i)
		id[8 + i] = static_cast<uint8_t>(n[3 + i]);
	return id;
}

std::vector<uint8_t> BuildSavedGameHeader(const TSavedGameInfo &info)
{
	std::vector<uint8_t> header(kSavedGameHeaderSize, 0);
	header[kMagicAt + 0] = 'R';
	header[kMagicAt + 1] = 'G';
	header[kMagicAt + 2] = 'M';
	header[kMagicAt + 3] = 'H';
	PutLe(header, kVersionAt, 1, 4);
	PutLe(header, kHeaderSizeAt, kSavedGameHeaderSize, 4);
	// The thumbnail follows the data; its offset counts from the end of the header.
	PutLe(header, kThumbnailOffsetAt, info.DataSize, 8);
	PutLe(header, kThumbnailSizeAt, info.ThumbnailSize, 4);
	for (std::size_t i = 0; i < info.GameId.size(); ++i)
		header[kGameIdAt + i] = info.GameId[i];
	PutText(header, kGameNameAt + 0 * kTextFieldSize, info.GameName);
	PutText(header, kGameNameAt + 1 * kTextFieldSize, info.SaveName);
	PutText(header, kGameNameAt + 2 * kTextFieldSize, info.LevelName);
	PutText(header, kGameNameAt + 3 * kTextFieldSize, info.Comments);
	return header;
}

std::optional<fs::path> DocumentsFolder()
{
	const fs::path home = EnvOrEmpty("HOME");
	// An unset or relative HOME gives no documents folder, so no saved-games folder either.
	if (!home.is_absolute())
		return std::nullopt;
	fs::path config = EnvOrEmpty("XDG_CONFIG_HOME");
	if (!config.is_absolute())
		config = home / ".config";
	if (auto documents = DocumentsFromUserDirs(config / "user-dirs.dirs", home))
		return documents;
	// This is returned whether or not the folder exists. Creating it is left to the caller.
	return home / "Documents";
}

std::optional<fs::path> SavedGamesFolder()
{
	const auto documents = DocumentsFolder();
	if (!documents)
		return std::nullopt;
	return *documents / "My Games" / "Vantero";
}

std::optional<std::string> Utf16ToUtf8Strict(const char16_t *text)
{
	std::string out;
	// Null gives an empty string, not none.
	if (!text)
		return out;
	for (const char16_t *p = text; *p; ++p) {
		uint32_t c = *p;
		if (c >= 0xDC00 && c <= 0xDFFF)
			return std::nullopt;
		if (c >= 0xD800 && c <= 0xDBFF) {
			// The next unit must be a low surrogate. At the terminator p[1] is 0 and is refused,
			// so reading never passes the end.
			if (p[1] < 0xDC00 || p[1] > 0xDFFF)
				return std::nullopt;
			// For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is then
			// written as four bytes.
			c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
			++p;
		}
		if (c < 0x80)
			out += static_cast<char>(c);
		else if (c < 0x800) {
			out += static_cast<char>(0xC0 | (c >> 6));
			out += static_cast<char>(0x80 | (c & 0x3F));
		} else if (c < 0x10000) {
			out += static_cast<char>(0xE0 | (c >> 12));
			out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
			out += static_cast<char>(0x80 | (c & 0x3F));
		} else {
			out += static_cast<char>(0xF0 | (c >> 18));
			out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
			out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
			out += static_cast<char>(0x80 | (c & 0x3F));
		}
	}
	return out;
}

std::u16string TextOrEmpty(const char16_t *text)
{
	return text ? std::u16string(text) : std::u16string();
}

std::optional<std::vector<uint8_t>> ReadThumbnail(const char16_t *path)
{
	const auto name = Utf16ToUtf8Strict(path);
	// An invalid or empty path means no thumbnail rather than an error.
	if (!name || name->empty())
		return std::nullopt;
	std::error_code error;
	if (!fs::is_regular_file(*name, error))
		return std::nullopt;
	const auto size = fs::file_size(*name, error);
	// Larger files cannot be described by the header's 4-byte thumbnail size.
	if (error || size > std::numeric_limits<uint32_t>::max())
		return std::nullopt;
	std::ifstream in(*name, std::ios::binary);
	std::vector<uint8_t> bytes(size);
	// A short read also gives none, never part of the file.
	if (!in || !in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(size)))
		return std::nullopt;
	return bytes;
}

} // namespace vantero::tolvane
