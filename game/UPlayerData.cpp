#include "game/UPlayerData.h"

#include "config/UUtils.h"
#include "render/UValueStream.h"

namespace vantero {

namespace {

// Bounds of what the game writes into the table; anything else marks a damaged value.
constexpr int MaxStoredPass = 1000000;

THighScoreRec ReadHighScore(TValueReader &R)
{
	THighScoreRec entry;
	entry.Name = R.ReadWideString(MaxStoredNameLength * 3);
	if (entry.Name.size() > MaxStoredNameLength)
		throw EStreamError("Invalid player data: a high-score name of " + std::to_string(entry.Name.size()) + " characters");
	entry.Score = R.ReadInteger();
	entry.Pass = R.ReadInteger();
	entry.Rank = R.ReadInteger();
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
	if (Index < -1 || Index >= PlayerSlotCount || (Index == 0 && AnyProfile()))
		RaiseGameError("TManager.SetPlayerIdx failed");
	CurrentPlayerIdx = Index;
}

std::vector<uint8_t> TPlayerData::Encode() const
{
	TMemorySink sink;
	{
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
	try {
		SoundVolume = r.ReadInteger();
		MusicVolume = r.ReadInteger();
		FullScreen = r.ReadBoolean();
		for (THighScoreRec &entry : HighScores)
			entry = ReadHighScore(r);
		const int index = r.ReadInteger();
		if (index < -1 || index >= PlayerSlotCount)
			throw EStreamError("Invalid player data: current player " + std::to_string(index) + " outside -1..7");
		// Set before the profiles are read, as the slots are still fresh (SetPlayerIdx's rule holds).
		CurrentPlayerIdx = index;
		for (int i = 1; i < PlayerSlotCount; ++i)
			Players[static_cast<size_t>(i)] = TPlayer::CreateFromReader(r);
		if (!r.AtEnd())
			throw EStreamError("Invalid player data: bytes after the last player");
	} catch (const EStreamError &error) {
		// A current profile that could not be read: make the first readable profile current, or
		// the guest when there is none, so that the guest never stands beside a profile.
		if (CurrentPlayerIdx > 0 && Player(CurrentPlayerIdx).Empty) {
			CurrentPlayerIdx = 0;
			for (int i = 1; i < PlayerSlotCount && CurrentPlayerIdx == 0; ++i)
				if (!Player(i).Empty)
					CurrentPlayerIdx = i;
		}
		return error.what();
	}
	return std::string();
}

} // namespace vantero
