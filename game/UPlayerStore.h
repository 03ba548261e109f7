#pragma once
// Where the player data lives: the "DataVista" value of the settings key. Loading never lets a
// damaged value stop the game: its bytes are copied, unchanged, into a file of their own beside
// the store, stderr says what was wrong, and the game goes on with what could be read.
// Saving is cheap enough for checkpoints: the value is written (atomically) only when its bytes
// changed since the last load or save.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantero {

class TGRegistry;
class TPlayerData;

// Name of the value in the settings key.
inline constexpr const char *PlayerDataValueName = "DataVista";

class TPlayerStore {
public:
	// Opens the settings key (TGRegistry's errors); the second form opens that store file (tests).
	TPlayerStore();
	explicit TPlayerStore(const std::string &storeFile);
	~TPlayerStore();
	TPlayerStore(const TPlayerStore &) = delete;
	TPlayerStore &operator=(const TPlayerStore &) = delete;

	// Reads "DataVista" into Data (which holds the defaults); absent or not a byte array: Data
	// stays as it is. A value that cannot be read in full is first kept aside (AsideFiles) and
	// reported on stderr; Data then holds what could be read. When the copy cannot be written,
	// the stored value is left untouched by every later Save.
	void Load(TPlayerData &Data);
	// Writes "DataVista" when its bytes differ from those last loaded or saved. True when the
	// stored value now holds Data; false (and a line on stderr) when it could not be written,
	// or when a damaged value could not be kept aside.
	bool Save(const TPlayerData &Data);

	// What the last Load found wrong (empty when the value was read in full or absent).
	const std::string &LoadProblem() const { return FLoadProblem; }
	// The copies of damaged values this object has written, in order.
	const std::vector<std::string> &AsideFiles() const { return FAsideFiles; }
	// The store file.
	const std::string &StoreFile() const;
	// How many times this object has written the value.
	long long WriteCount() const { return FWriteCount; }

private:
	// The settings key.
	std::unique_ptr<TGRegistry> FRegistry;
	// The bytes of "DataVista" as last loaded or saved (empty when absent), for cheap checkpoints.
	std::vector<uint8_t> FStoredBytes;
	// What Load found: the problem, the copies kept aside, and whether the stored value must be
	// left alone because its copy could not be written.
	std::string FLoadProblem;
	std::vector<std::string> FAsideFiles;
	bool FWriteBlocked = false;
	// Writes done.
	long long FWriteCount = 0;
};

} // namespace vantero
