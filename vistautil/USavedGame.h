#pragma once
// Saved games with the Rich Saved Games header: the header's layout, the game identifier's
// byte order, and the folder the files go to.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantero::tolvane {

// Size of the header at the start of every saved game.
constexpr std::size_t kSavedGameHeaderSize = 8232;
// UTF-16 units a text field keeps before its terminating zero.
constexpr std::size_t kSavedGameTextLength = 1023;

// What the header says about the data and the thumbnail that follow it.
struct TSavedGameInfo {
	std::array<uint8_t, 16> GameId{};
	std::u16string GameName;
	std::u16string SaveName;
	std::u16string LevelName;
	std::u16string Comments;
	uint32_t DataSize = 0;
	uint32_t ThumbnailSize = 0;
};

// The 16 bytes of a braced GUID text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in its memory
// layout; sixteen zeros unless all eleven numbers are read. Null counts as empty.
std::array<uint8_t, 16> ParseGameId(const char16_t *text);
// The header for Info: magic, version, size, thumbnail offset and size, identifier and the four
// texts, each cut to kSavedGameTextLength units (never between the halves of a surrogate pair).
std::vector<uint8_t> BuildSavedGameHeader(const TSavedGameInfo &info);
// The user's documents folder as the XDG user-dirs name it (DOCUMENTS), else ~/Documents;
// none when the home folder is unknown.
std::optional<std::filesystem::path> DocumentsFolder();
// "My Games/Vantero" in the documents folder; none when there is no documents folder.
std::optional<std::filesystem::path> SavedGamesFolder();
// The UTF-8 form of a zero-terminated UTF-16 text; none for a lone surrogate. Null is empty.
std::optional<std::string> Utf16ToUtf8Strict(const char16_t *text);
// The text up to its terminating zero; empty for null.
std::u16string TextOrEmpty(const char16_t *text);
// The bytes of the regular file at Path when it can be read whole and fits a 32-bit size;
// none otherwise.
std::optional<std::vector<uint8_t>> ReadThumbnail(const char16_t *path);

} // namespace vantero::tolvane
