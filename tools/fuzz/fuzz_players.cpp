// libFuzzer harness of the stored player data (the "DataVista" value). Not part of the normal
// build: see build.sh. Every input is read as the game reads it at start; what reads in full must
// write back to a value that reads the same, and what is read (in full or in part) must stay
// within what the game writes. With FUZZ_STORE=1 every input also goes through the store, whose
// copy of a damaged value must hold the input unchanged. Run with --make-seeds=DIR first.

#include "config/UConfig.h"
#include "config/UGRegistry.h"
#include "config/UUtils.h"
#include "game/UPlayerData.h"
#include "game/UPlayerStore.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace vantero;
namespace fs = std::filesystem;

namespace {

pugi::xml_document Document;
std::unique_ptr<TXMLVanteroType> Root;
bool ThroughStore = false;
fs::path Work;

[[noreturn]] void Fail(const char *what)
{
	std::fprintf(stderr, "fuzz_players: %s\n", what);
	std::abort();
}

void Check(bool condition, const char *what)
{
	if (!condition)
		Fail(what);
}

bool SameData(const TPlayerData &a, const TPlayerData &b)
{
	if (a.SoundVolume != b.SoundVolume || a.MusicVolume != b.MusicVolume || a.FullScreen != b.FullScreen
		|| !(a.HighScores == b.HighScores) || a.CurrentPlayerIdx != b.CurrentPlayerIdx)
		return false;
	for (int i = 1; i < PlayerSlotCount; ++i)
		if (!a.Player(i).SameStoredData(b.Player(i)))
			return false;
	return true;
}

void CheckValues(const TPlayerData &data, bool damaged)
{
	Check(data.CurrentPlayerIdx >= -1 && data.CurrentPlayerIdx < PlayerSlotCount, "current player out of range");
	if (damaged && data.CurrentPlayerIdx > 0)
		Check(!data.Player(data.CurrentPlayerIdx).Empty, "a lost current profile was not replaced");
	for (const auto &entry : data.HighScores)
		Check(entry.Name.size() <= MaxStoredNameLength && entry.Score >= 0 && entry.Rank >= -1, "bad high-score entry");
	for (int i = 1; i < PlayerSlotCount; ++i) {
		const TPlayer &p = data.Player(i);
		Check(p.Name.size() <= MaxStoredNameLength, "name too long");
		Check(p.Level >= 1 && p.Level <= 7 && p.SubLevel >= 1 && p.SubLevel <= 7, "monument or level out of range");
		Check(p.Lives >= 0 && p.Pass >= 0, "negative lives or pass");
		Check(std::isfinite(p.Score) && p.Score >= 0 && std::isfinite(p.LifePoints) && p.LifePoints >= 0, "bad score");
		for (const auto &monument : p.Years)
			for (const double years : monument)
				Check(std::isfinite(years) && years >= 0, "bad years");
	}
}

// A value with every kind of item: non-ASCII names in each text form, reals, all integer sizes.
std::vector<uint8_t> Seed()
{
	TPlayerData data;
	data.SoundVolume = 150;
	data.MusicVolume = -3;
	const char16_t *names[] = {u"anna", u"Jos\u00e9", u"\u738b\u5c0f\u660e", u"bob", u"\u0418\u0432\u0430\u043d", u"", u"zo\u00eb"};
	const int scores[] = {2000000, 40000, 32767, 128, 127, 1, 0};
	for (int i = 0; i < HighScoreTableSize; ++i)
		data.HighScores[static_cast<size_t>(i)] = THighScoreRec{names[i], i % 3, scores[i], i == 5 ? -1 : i + 1};
	for (int i = 1; i < PlayerSlotCount; i += 2) {
		TPlayer &p = data.Player(i);
		p.Empty = false;
		p.Name = names[i % 7];
		p.Level = i;
		p.Score = 1234.5 * i;
		p.Trophies[2] = 300;
		p.Years[1][2] = 12.5;
		p.GetTips().SetTipsOff(true);
	}
	data.CurrentPlayerIdx = 3;
	return data.Encode();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	Document.load_string("<Vantero InitialLevel=\"1\" InitialSubLevel=\"1\" InitialLifeCount=\"3\" InitialPass=\"0\" Ranks=\"300,200,100\"/>");
	Root = GetVantero(Document);
	Config = Root.get();
	const char *store = std::getenv("FUZZ_STORE");
	ThroughStore = store && std::strcmp(store, "1") == 0;
	Work = fs::temp_directory_path() / "vantero-fuzz-players";
	fs::create_directories(Work);
	for (int i = 1; i < *argc; ++i) {
		if (std::strncmp((*argv)[i], "--make-seeds=", 13) == 0) {
			const fs::path folder = (*argv)[i] + 13;
			fs::create_directories(folder);
			const auto seed = Seed();
			std::ofstream(folder / "seed-players", std::ios::binary)
				.write(reinterpret_cast<const char *>(seed.data()), static_cast<std::streamsize>(seed.size()));
			std::exit(0);
		}
	}
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::vector<uint8_t> bytes(data, data + size);
	TPlayerData loaded;
	const std::string problem = loaded.Decode(bytes);
	CheckValues(loaded, !problem.empty());
	if (problem.empty()) {
		TPlayerData again;
		Check(again.Decode(loaded.Encode()).empty(), "a value written back does not read");
		Check(SameData(again, loaded), "a value written back reads differently");
	}
	if (ThroughStore) {
		const std::string file = (Work / "fz.store").string();
		fs::remove_all(Work);
		fs::create_directories(Work);
		TGRegistry(file).WriteBinary("DataVista", bytes);
		TPlayerStore store(file);
		TPlayerData viaStore;
		store.Load(viaStore);
		Check(store.LoadProblem().empty() == problem.empty(), "the store and the reader disagree");
		if (!problem.empty()) {
			Check(store.AsideFiles().size() == 1, "no copy kept");
			std::ifstream kept(store.AsideFiles()[0], std::ios::binary);
			const std::vector<uint8_t> copy((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
			Check(copy == bytes, "the copy differs from the damaged value");
		}
		Check(store.Save(viaStore), "the store could not save");
	}
	ErrorRaised = false;
	return 0;
}
