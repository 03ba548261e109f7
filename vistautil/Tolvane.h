#pragma once
// Tolvane: the game's system utilities, exported by name with C linkage.
// Texts are UTF-16 and zero-terminated.

#include <cstdint>

#define TOLVANE_EXPORT __attribute__((visibility("default")))

// The result VerifyAccess and GenerateGUID give for a null argument (E_INVALIDARG).
#define TOLVANE_E_INVALIDARG static_cast<int32_t>(0x80070057u)
// The result GenerateGUID gives when the system's random source fails (E_FAIL).
#define TOLVANE_E_FAIL static_cast<int32_t>(0x80004005u)
// The result WriteSavedGame gives when the file could not be written completely.
#define TOLVANE_SAVE_FAILED 1

extern "C" {

// A GUID in its standard memory layout: 32-bit, 16-bit and 16-bit little-endian, then 8 bytes.
struct TolvaneGUID {
	uint32_t Data1;
	uint16_t Data2;
	uint16_t Data3;
	uint8_t Data4[8];
};

// 0 when the system is Windows NT 6 (Vista) or later, 1 otherwise (always 1 here).
TOLVANE_EXPORT int32_t CheckIsVistaRunning(void);
// Whether parental controls let the current user run the program at Path: 0 allowed,
// 1 refused or not determinable, TOLVANE_E_INVALIDARG for a null Path.
TOLVANE_EXPORT int32_t VerifyAccess(const char16_t *path);
// Writes FileName in the saved-games folder ("My Games/Vantero" in the user's documents folder,
// created when missing): the 8232-byte saved-game header, DataSize bytes of Data, then the bytes
// of the file at ThumbnailPath when it can be read. The file is replaced as a whole, never left
// half written. 0 when written, TOLVANE_SAVE_FAILED when not (no folder, a FileName that is not a
// plain file name, null Data with a size, a write error). Null texts count as empty.
TOLVANE_EXPORT int32_t WriteSavedGame(const char16_t *fileName, const char16_t *thumbnailPath,
	const char16_t *gameId, const char16_t *gameName, const char16_t *saveName, const char16_t *levelName,
	const char16_t *comments, const uint8_t *data, uint32_t dataSize);
// Fills Guid with a new random (version 4) GUID from the system's random source: 0 on success,
// TOLVANE_E_FAIL when the source fails, TOLVANE_E_INVALIDARG for a null Guid.
TOLVANE_EXPORT int32_t GenerateGUID(TolvaneGUID *guid);

} // extern "C"
