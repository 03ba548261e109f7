/*
 * Keeps one player's campaign progress and converts it to and from the stored value stream. The
 * constructor and Reset fill the fields from the configuration. AssignTo copies a profile between
 * slots, and SameStoredData compares exactly the fields that Save writes. CreateFromReader reads
 * those fields back in the same order and range-checks each one, throwing EStreamError on damaged
 * data. TotalYears and GetRank turn the years of one pass into a rank taken from the configured
 * Ranks list.
 */
#include "game/UPlayer.h"

#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "render/UValueStream.h"

#include <cmath>
#include <cstring>

namespace vantero {

namespace {

// Size of the raw block of years: 21 little-endian IEEE doubles.
constexpr size_t YearsBlockSize = MonumentCount * YearPassCount * 8;

// Bounds of what the game writes; anything else marks a damaged value.
constexpr int MaxStoredLives = 1000;
// Upper bound for Pass and for each trophy count when reading.
constexpr int MaxStoredCount = 1000000;

[[noreturn]] void Invalid(const std::string &what)
{
	throw EStreamError("Invalid player data: " + what);
}

// Reads one integer and rejects it when it falls outside the inclusive range low..high; for
// example, Lives 1001 fails against 0..1000.
int CheckedInteger(TValueReader &R, const char *name, int low, int high)
{
	const int value = R.ReadInteger();
	if (value < low || value > high)
		Invalid(std::string(name) + " " + std::to_string(value) + " outside " + std::to_string(low) + ".."
			+ std::to_string(high));
	return value;
}

// Rejects NaN, infinities and negative values, and returns any other value unchanged.
double CheckedReal(double value, const char *name)
{
	if (!std::isfinite(value) || value < 0)
		Invalid(std::string(name) + " " + std::to_string(value) + " is not a finite number of 0 or more");
	return value;
}

} // namespace

TPlayer::TPlayer() : FTips(std::make_unique<TTipQueue>())
{
	Reset();
}

TPlayer::~TPlayer() = default;

void TPlayer::Reset()
{
	ResetCampaign();
	FTips->Reset();
}

void TPlayer::ResetCampaign()
{
	Level = Config->InitialLevel();
	SubLevel = Config->InitialSubLevel();
	Lives = Config->InitialLifeCount();
	Score = 0;
	LifePoints = 0;
	Pass = ConfigInteger("InitialPass");
	Marked = false;
	EasterEgg = false;
	Trophies.fill(0);
	for (auto &monument : Years)
		monument.fill(0);
}

// Copies every field, EasterEgg included, but from the tip queue only the tips-off flag; the
// destination keeps its own queue.
void TPlayer::AssignTo(TPlayer &Dest) const
{
	Dest.Empty = Empty;
	Dest.Name = Name;
	Dest.Level = Level;
	Dest.SubLevel = SubLevel;
	Dest.Lives = Lives;
	Dest.Score = Score;
	Dest.LifePoints = LifePoints;
	Dest.Pass = Pass;
	Dest.Marked = Marked;
	Dest.EasterEgg = EasterEgg;
	Dest.Trophies = Trophies;
	Dest.Years = Years;
	// The choice belongs to the profile: a profile moved to another slot keeps it.
	if (Dest.FTips->GetTipsOff() != FTips->GetTipsOff())
		Dest.FTips->SetTipsOff(FTips->GetTipsOff());
}

// EasterEgg is left out here because Save does not write it either.
bool TPlayer::SameStoredData(const TPlayer &Other) const
{
	return Empty == Other.Empty && Name == Other.Name && Level == Other.Level && SubLevel == Other.SubLevel
		&& Lives == Other.Lives && Score == Other.Score && LifePoints == Other.LifePoints && Pass == Other.Pass
		&& Marked == Other.Marked && Trophies == Other.Trophies && Years == Other.Years
		&& FTips->GetTipsOff() == Other.FTips->GetTipsOff();
}

void TPlayer::Save(TValueWriter &W) const
{
	W.WriteBoolean(Empty);
	W.WriteWideString(Name);
	W.WriteInteger(Level);
	W.WriteInteger(SubLevel);
	W.WriteInteger(Lives);
	W.WriteFloat(Score);
	W.WriteFloat(LifePoints);
	W.WriteInteger(Pass);
	W.WriteBoolean(Marked);
	for (const int trophies : Trophies)
		W.WriteInteger(trophies);
	// Each double goes in least significant byte first, so the block is little-endian whatever the
	// host's byte order is.
	uint8_t block[YearsBlockSize];
	size_t at = 0;
	for (const auto &monument : Years) {
		for (const double years : monument) {
			uint64_t bits = 0;
			std::memcpy(&bits, &years, sizeof bits);
			for (int i = 0; i < 8; ++i)
				block[at++] = static_cast<uint8_t>(bits >> (8 * i));
		}
	}
	W.WriteRaw(block, sizeof block);
	W.WriteBoolean(FTips->GetTipsOff());
}

std::unique_ptr<TPlayer> TPlayer::CreateFromReader(TValueReader &R)
{
	auto player = std::make_unique<TPlayer>();
	TPlayer &p = *player;
	p.Empty = R.ReadBoolean();
	// The read is limited to three times MaxStoredNameLength; the decoded character count is then
	// held to MaxStoredNameLength itself.
	p.Name = R.ReadWideString(MaxStoredNameLength * 3);
	if (p.Name.size() > MaxStoredNameLength)
		Invalid("a name of " + std::to_string(p.Name.size()) + " characters");
	p.Level = CheckedInteger(R, "Level", 1, MonumentCount);
	p.SubLevel = CheckedInteger(R, "SubLevel", 1, MonumentCount);
	p.Lives = CheckedInteger(R, "Lives", 0, MaxStoredLives);
	p.Score = CheckedReal(R.ReadNumber(), "Score");
	p.LifePoints = CheckedReal(R.ReadNumber(), "LifePoints");
	p.Pass = CheckedInteger(R, "Pass", 0, MaxStoredCount);
	p.Marked = R.ReadBoolean();
	for (int &trophies : p.Trophies)
		trophies = CheckedInteger(R, "Trophies", 0, MaxStoredCount);
	// Decodes the bytes in the same least-significant-first order that Save used.
	uint8_t block[YearsBlockSize];
	R.ReadRaw(block, sizeof block);
	size_t at = 0;
	for (auto &monument : p.Years) {
		for (double &years : monument) {
			uint64_t bits = 0;
			for (int i = 0; i < 8; ++i)
				bits |= static_cast<uint64_t>(block[at++]) << (8 * i);
			std::memcpy(&years, &bits, sizeof years);
			// A single damaged year throws, and the unique_ptr frees the half-filled player.
			CheckedReal(years, "Years");
		}
	}
	p.FTips->SetTipsOff(R.ReadBoolean());
	return player;
}

// A Pass outside 0..YearPassCount-1 yields 0; otherwise the result is that pass's column summed
// over every monument.
double TotalYears(const TPlayer &P, int Pass)
{
	if (Pass < 0 || Pass >= YearPassCount)
		return 0;
	double sum = 0;
	for (const auto &monument : P.Years)
		sum += monument[static_cast<size_t>(Pass)];
	return sum;
}

// Empty tokens between separators are skipped. The result is the 1-based index of the first limit
// that the rounded total exceeds, else the count of limits. With "100,50,0", a total of 75 gives 2
// and a total of 0 gives 3. An empty list gives 0.
int GetRankFrom(std::string_view Ranks, double TotalYearsValue)
{
	std::vector<int> limits;
	size_t at = 0;
	while (at < Ranks.size()) {
		const size_t end = Ranks.find_first_of(", \t\r\n", at);
		const std::string_view token = Ranks.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
		if (!token.empty()) {
			const auto value = ParseInteger(token);
			if (!value)
				RaiseGameError("'" + std::string(token) + "' is not a valid integer value");
			limits.push_back(*value);
		}
		if (end == std::string_view::npos)
			break;
		at = end + 1;
	}
	// Compared as a real: a huge total must not overflow an integer.
	const double years = std::nearbyint(TotalYearsValue);
	for (size_t i = 0; i < limits.size(); ++i)
		if (years > limits[i])
			return static_cast<int>(i) + 1;
	return static_cast<int>(limits.size());
}

// The rank limits come from the Ranks configuration text.
int GetRank(const TPlayer &P, int Pass)
{
	return GetRankFrom(ConfigText("Ranks"), TotalYears(P, Pass));
}

} // namespace vantero
