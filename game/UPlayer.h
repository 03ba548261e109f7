#pragma once
// A player slot: the guest (slot 0, never stored) or a named profile with its campaign progress,
// trophies, building years and tip queue.

#include "game/IManager.h"
#include "scene/UTipQueue.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace vantero {

class TValueReader;
class TValueWriter;

// Monuments of the campaign, and the passes whose building years are kept.
inline constexpr int MonumentCount = 7;
inline constexpr int YearPassCount = 3;

class TPlayer : public IPlayer {
public:
	// An empty slot with a fresh tip queue, then Reset (reads the configuration).
	TPlayer();
	~TPlayer() override;
	TPlayer(const TPlayer &) = delete;
	TPlayer &operator=(const TPlayer &) = delete;

	// Reads one stored profile (every field Save writes, in its order). EStreamError when the
	// bytes end early, hold an unexpected type or a value the game never writes (a monument
	// outside 1..7, negative lives, a name longer than MaxStoredNameLength, ...).
	static std::unique_ptr<TPlayer> CreateFromReader(TValueReader &R);

	// Campaign back to the start (configuration "InitialLevel", "InitialSubLevel",
	// "InitialLifeCount", "InitialPass"), score, trophies and years 0, tips on and none shown.
	// Empty and Name are kept.
	void Reset();
	// The same but for the tips.
	void ResetCampaign();
	// Pass := N.
	void SetPass(int N) { Pass = N; }
	// Copies the profile into Dest (moving profiles between slots): every field, the tips-off
	// choice included. The tip queue's shown set and open tips stay Dest's own.
	void AssignTo(TPlayer &Dest) const;
	// Writes the profile.
	void Save(TValueWriter &W) const;

	// IPlayer.
	TTipQueue &GetTips() override { return *FTips; }
	const TTipQueue &GetTips() const { return *FTips; }
	bool GetEasterEgg() const override { return EasterEgg; }
	void SetEasterEgg(bool Value) override { EasterEgg = Value; }

	// Whether every stored field equals Other's (tips-off included; EasterEgg and the queue's
	// shown set are not stored and not compared).
	bool SameStoredData(const TPlayer &Other) const;

public:
	// --- The profile (Trophies and Years are indexed monument - 1; Years[m - 1][pass], pass 0..2) ---
	bool Empty = true;
	std::u16string Name;
	int Level = 0;
	int SubLevel = 0;
	int Lives = 0;
	double Score = 0;
	double LifePoints = 0;
	int Pass = 0;
	bool Marked = false;
	// Never stored: the board's hidden transformation happened in this run.
	bool EasterEgg = false;
	std::array<int, MonumentCount> Trophies{};
	std::array<std::array<double, YearPassCount>, MonumentCount> Years{};

private:
	// The player's tips, and whether they are switched off (stored with the profile).
	std::unique_ptr<TTipQueue> FTips;
};

// The longest name (UTF-16 units) a stored profile or high-score entry may carry.
inline constexpr size_t MaxStoredNameLength = 255;

// Sum of the player's years over the seven monuments in that pass; 0 for a pass outside 0..2.
double TotalYears(const TPlayer &P, int Pass);
// Rank title index (1-based) of the player's years in that pass against the configuration's
// "Ranks" list: the first i with round(TotalYears) > t[i], else the list's length; 0 for an empty list.
int GetRank(const TPlayer &P, int Pass);
// The same against a given "Ranks" text (integers separated by commas or blanks) and total.
int GetRankFrom(std::string_view Ranks, double TotalYearsValue);

} // namespace vantero
