#pragma once
// Everything stored as the "DataVista" value: the two volumes, the full-screen choice, the
// high-score table, the current player index and the eight player slots (slot 0, the guest,
// is never stored). The value is a sequence of tagged items (render/UValueStream.h).

#include "game/UHighScores.h"
#include "game/UPlayer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantero {

// Number of player slots, the guest included.
inline constexpr int PlayerSlotCount = 8;

class TPlayerData {
public:
	// Defaults: volumes 55 (sound) and 45 (music), windowed, an empty table, the guest current,
	// eight fresh players (reads the configuration).
	TPlayerData();
	~TPlayerData();
	TPlayerData(const TPlayerData &) = delete;
	TPlayerData &operator=(const TPlayerData &) = delete;

	// The value's bytes.
	std::vector<uint8_t> Encode() const;

	// Reads the value's bytes into this object (which should hold the defaults). Reads as far as it
	// can: every item read in full before a fault is kept, a player cut off by the fault stays
	// fresh. Returns the empty text when everything was read, else what was wrong.
	std::string Decode(const std::vector<uint8_t> &Bytes);

	// Player slot Index (0..7).
	TPlayer &Player(int Index) { return *Players.at(static_cast<size_t>(Index)); }
	const TPlayer &Player(int Index) const { return *Players.at(static_cast<size_t>(Index)); }
	// Whether any of players 1..7 holds a profile.
	bool AnyProfile() const;
	// CurrentPlayerIdx := Index; raises "TManager.SetPlayerIdx failed" when Index is 0 while a
	// profile exists, and when Index is outside -1..7.
	void SetPlayerIdx(int Index);

public:
	// --- The stored state ---
	int SoundVolume = 55;
	int MusicVolume = 45;
	// Read back and ignored at start: the registry's "FullScreen" governs the window mode.
	bool FullScreen = false;
	THighScoreTable HighScores{};
	int CurrentPlayerIdx = 0;
	// The eight slots, always all present.
	std::array<std::unique_ptr<TPlayer>, PlayerSlotCount> Players;
};

} // namespace vantero
