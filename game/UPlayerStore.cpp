/*
 * Loads and saves the player data as one binary value in the registry store, and remembers the
 * bytes last read or written so that Save skips unchanged data. When Decode reports a problem,
 * Load first copies the raw bytes to a new numbered file. If that copy fails, FWriteBlocked is set
 * and never cleared, so every later Save refuses to write over the damaged value.
 */
#include "game/UPlayerStore.h"

#include "config/UGRegistry.h"
#include "game/UPlayerData.h"
#include "platform/PKeyValueStore.h"

#include <cstdio>

namespace vantero {

TPlayerStore::TPlayerStore() : FRegistry(std::make_unique<TGRegistry>()) {}

TPlayerStore::TPlayerStore(const std::string &storeFile) : FRegistry(std::make_unique<TGRegistry>(storeFile)) {}

TPlayerStore::~TPlayerStore() = default;

const std::string &TPlayerStore::StoreFile() const
{
	return FRegistry->StoreFile();
}

void TPlayerStore::Load(TPlayerData &Data)
{
	FLoadProblem.clear();
	const auto bytes = FRegistry->FindBinary(PlayerDataValueName);
	if (!bytes) {
		FStoredBytes.clear();
		return;
	}
	// The damaged bytes are remembered as well, so Save writes only once the data encodes
	// differently from them.
	FStoredBytes = *bytes;
	const std::string problem = Data.Decode(*bytes);
	if (problem.empty())
		return;
	FLoadProblem = problem;
	// Keep the damaged bytes, unchanged, before anything can write over them.
	std::string reason;
	const auto aside = platform::WriteNewNumberedFile(
		StoreFile() + "." + PlayerDataValueName, ".unreadable", *bytes, reason);
	if (aside) {
		FAsideFiles.push_back(*aside);
		std::fprintf(stderr,
			"The players and high scores (\"%s\" in \"%s\") could not be read in full: %s. The stored bytes "
			"were copied to \"%s\"; the game goes on with what could be read.\n",
			PlayerDataValueName, StoreFile().c_str(), FLoadProblem.c_str(), aside->c_str());
	} else {
		FWriteBlocked = true;
		std::fprintf(stderr,
			"The players and high scores (\"%s\" in \"%s\") could not be read in full: %s; and no copy could "
			"be kept (%s). The game goes on with what could be read and leaves the stored value as it is.\n",
			PlayerDataValueName, StoreFile().c_str(), FLoadProblem.c_str(), reason.c_str());
	}
}

bool TPlayerStore::Save(const TPlayerData &Data)
{
	if (FWriteBlocked)
		return false;
	std::vector<uint8_t> bytes = Data.Encode();
	// An unchanged encoding counts as saved without touching the store or WriteCount.
	if (bytes == FStoredBytes)
		return true;
	// On failure FStoredBytes keeps the old bytes, so the next Save tries the write again.
	if (!FRegistry->TryWriteBinary(PlayerDataValueName, bytes)) {
		std::fprintf(stderr, "The players and high scores could not be saved in \"%s\".\n", StoreFile().c_str());
		return false;
	}
	FStoredBytes = std::move(bytes);
	++FWriteCount;
	return true;
}

} // namespace vantero
