/*
 * Converts the player data to and from one byte value. Encode writes the volumes, the full-screen
 * choice, the high-score entries, the current index and slots 1..7 in a fixed order, and Decode
 * reads them back in that same order, so the two must change together. Decode remembers which item
 * it is reading and where that item began, so a fault becomes a message naming both. Each item is
 * assigned only once it has been read whole, so earlier items are kept and later ones keep their
 * defaults.
 */
#include "game/UPlayerData.h"

#include "config/UUtils.h"
#include "render/UValueStream.h"

namespace vantero {

namespace {

// Bounds of what the game writes into the table; anything else marks a damaged value.
constexpr int MaxStoredPass = 1000000;

// Reads one entry in Encode's field order. The reader is given three times the name limit, and the
// limit itself is checked on the result, so a 300-unit name fails here with its length in the
// message.
THighScoreRec ReadHighScore(TValueReader &R)
{
	THighScoreRec entry;
	entry.Name = R.ReadWideString(MaxStoredNameLength * 3);
	if (entry.Name.size() > MaxStoredNameLength)
		throw EStreamError("Invalid player data: a high-score name of " + std::to_string(entry.Name.size()) + " characters");
	entry.Score = R.ReadInteger();
	entry.Pass = R.ReadInteger();
	entry.Rank = R.ReadInteger();
	// A rank of -1 passes. A rank below -1, a negative score or a pass above the bound rejects the
	// whole entry.
	if (entry.Score < 0 || entry.Pass < 0 || entry.Pass > MaxStoredPass || entry.Rank < -1)
		throw EStreamError("Invalid player data: a high-score entry with score " + std::to_string(entry.Score)
			+ ", pass " + std::to_string(entry.Pass) + ", rank " + std::to_string(entry.Rank));
	return entry;
}

} // namespace

TPlayerData::TPlayerData()
{
	for (auto &player : Players)
		player = std::make_unique<TPlayer>();
}

TPlayerData::~TPlayerData() = default;

bool TPlayerData::AnyProfile() const
{
	for (int i = 1; i < PlayerSlotCount; ++i)
		if (!Player(i).Empty)
			return true;
	return false;
}

void TPlayerData::SetPlayerIdx(int Index)
{
	// -1 is accepted. 0 (the guest) is accepted only while slots 1..7 are all empty.
	if (Index < -1 || Index >= PlayerSlotCount || (Index == 0 && AnyProfile()))
		RaiseGameError("TManager.SetPlayerIdx failed");
	CurrentPlayerIdx = Index;
}

std::vector<uint8_t> TPlayerData::Encode() const
{
	TMemorySink sink;
	{
		// The writer lives in its own scope, so it is gone before the sink's bytes are moved out.
		TValueWriter w(sink);
		w.WriteInteger(SoundVolume);
		w.WriteInteger(MusicVolume);
		w.WriteBoolean(FullScreen);
		for (const THighScoreRec &entry : HighScores) {
			w.WriteWideString(entry.Name);
			w.WriteInteger(entry.Score);
			w.WriteInteger(entry.Pass);
			w.WriteInteger(entry.Rank);
		}
		w.WriteInteger(CurrentPlayerIdx);
		for (int i = 1; i < PlayerSlotCount; ++i)
			Player(i).Save(w);
		w.FlushBuffer();
	}
	return std::move(sink.Bytes);
}

std::string TPlayerData::Decode(const std::vector<uint8_t> &Bytes)
{
	TMemorySource source(Bytes.data(), Bytes.size());
	TValueReader r(source);
	// What is being read, for the message about a damaged value.
	std::string item = "the sound volume";
	size_t itemStart = 0;
	// Called before each item: it records the item's name and the reader's position, which the
	// message reports as the starting byte.
	auto next = [&](std::string what) {
		item = std::move(what);
		itemStart = r.Position();
	};
	try {
		SoundVolume = r.ReadInteger();
		next("the music volume");
		MusicVolume = r.ReadInteger();
		next("the full-screen choice");
		FullScreen = r.ReadBoolean();
		for (size_t i = 0; i < HighScores.size(); ++i) {
			next("high-score entry " + std::to_string(i + 1));
			HighScores[i] = ReadHighScore(r);
		}
		next("the current player");
		const int index = r.ReadInteger();
		if (index < -1 || index >= PlayerSlotCount)
			throw EStreamError("Invalid player data: current player " + std::to_string(index) + " outside -1..7");
		// Set before the profiles are read, as the slots are still fresh (SetPlayerIdx's rule holds).
		CurrentPlayerIdx = index;
		for (int i = 1; i < PlayerSlotCount; ++i) {
			next("player " + std::to_string(i));
			// The slot is replaced only after the whole profile has been read, so a profile that
			// throws leaves the fresh player in place.
			Players[static_cast<size_t>(i)] = TPlayer::CreateFromReader(r);
		}
		next("the end of the value");
		if (!r.AtEnd())
			throw EStreamError("Invalid player data: bytes after the last player");
	} catch (const EStreamError &error) {
		// A current profile that could not be read: make the first readable profile current, or
		// the guest when there is none, so that the guest never stands beside a profile.
		if (CurrentPlayerIdx > 0 && Player(CurrentPlayerIdx).Empty) {
			// For example, index 5 was stored but reading stopped in player 3, so slot 5 is still
			// fresh. Slots 1 and 2 were read, and if slot 1 holds a profile it becomes current. An
			// index of -1 is left as it is.
			CurrentPlayerIdx = 0;
			for (int i = 1; i < PlayerSlotCount && CurrentPlayerIdx == 0; ++i)
				if (!Player(i).Empty)
					CurrentPlayerIdx = i;
		}
		const std::string what = error.what();
		// The reader's own messages become plain reasons, and this file's messages lose their
		// 21-character "Invalid player data: " prefix.
		const std::string reason = what == "Stream read error" ? "the value ends early"
			: what == "Invalid property value"                 ? "a value of an unexpected type"
			: what == "Text too long"                          ? "a text too long for a name"
			: what.rfind("Invalid player data: ", 0) == 0       ? what.substr(21)
																: what;
		return reason + " (in " + item + ", from byte " + std::to_string(itemStart) + " of " + std::to_string(Bytes.size()) + ")";
	}
	return std::string();
}

} // namespace vantero
