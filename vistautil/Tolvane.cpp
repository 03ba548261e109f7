#include "vistautil/Tolvane.h"

#include "vistautil/USavedGame.h"
#include "vistautil/UTolvaneSystem.h"

#include <system_error>

// This system is not Windows: there is no Windows version to read, and no Game Explorer and
// no parental-control policy to ask, so every program is allowed.

using namespace vantero::tolvane;

namespace {

// A saved game's file name must name a file in the saved-games folder, nothing above or below it.
bool IsPlainFileName(const std::string &name)
{
	return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

extern "C" {

TOLVANE_EXPORT int32_t CheckIsVistaRunning(void)
{
	return 1;
}

TOLVANE_EXPORT int32_t VerifyAccess(const char16_t *path)
{
	if (!path)
		return TOLVANE_E_INVALIDARG;
	return 0;
}

TOLVANE_EXPORT int32_t WriteSavedGame(const char16_t *fileName, const char16_t *thumbnailPath,
	const char16_t *gameId, const char16_t *gameName, const char16_t *saveName, const char16_t *levelName,
	const char16_t *comments, const uint8_t *data, uint32_t dataSize)
{
	try {
		const auto name = Utf16ToUtf8Strict(fileName);
		const auto folder = SavedGamesFolder();
		if (!name || !IsPlainFileName(*name) || !folder || (!data && dataSize > 0))
			return TOLVANE_SAVE_FAILED;
		std::error_code error;
		std::filesystem::create_directories(*folder, error);
		if (!std::filesystem::is_directory(*folder, error))
			return TOLVANE_SAVE_FAILED;

		const auto thumbnail = ReadThumbnail(thumbnailPath);
		TSavedGameInfo info;
		info.GameId = ParseGameId(gameId);
		info.GameName = TextOrEmpty(gameName);
		info.SaveName = TextOrEmpty(saveName);
		info.LevelName = TextOrEmpty(levelName);
		info.Comments = TextOrEmpty(comments);
		info.DataSize = dataSize;
		info.ThumbnailSize = thumbnail ? static_cast<uint32_t>(thumbnail->size()) : 0;
		const std::vector<uint8_t> header = BuildSavedGameHeader(info);

		std::span<const uint8_t> pieces[] = {header, {data, dataSize}, {}};
		if (thumbnail)
			pieces[2] = *thumbnail;
		return ReplaceFileWith(*folder / *name, pieces) ? 0 : TOLVANE_SAVE_FAILED;
	} catch (...) {
		// Nothing may leave the library: a caller in another language could not catch it.
		return TOLVANE_SAVE_FAILED;
	}
}

TOLVANE_EXPORT int32_t GenerateGUID(TolvaneGUID *guid)
{
	if (!guid)
		return TOLVANE_E_INVALIDARG;
	uint8_t bytes[16];
	if (!SystemRandomBytes(bytes, sizeof(bytes)))
		return TOLVANE_E_FAIL;
	guid->Data1 = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
	guid->Data2 = static_cast<uint16_t>(bytes[4] | bytes[5] << 8);
	// Version 4 (random) in the top four bits of the third group, variant 10 in the first byte
	// of the last eight.
	guid->Data3 = static_cast<uint16_t>(((bytes[6] | bytes[7] << 8) & 0x0FFF) | 0x4000);
	for (int i = 0; i < 8; ++i)
		guid->Data4[i] = bytes[8 + i];
	guid->Data4[0] = static_cast<uint8_t>((guid->Data4[0] & 0x3F) | 0x80);
	return 0;
}

} // extern "C"
