// playerstore: writes a player profile into the per-user store, so that a screen can be looked at
// (tools/shot) for a player who has come some way through the campaign.

#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "game/UPlayer.h"
#include "game/UPlayerData.h"
#include "game/UPlayerStore.h"
#include "text/UTextConvert.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace vantero;

namespace {

// Printed for -h and after every error, in which case it follows the message on stderr.
const char *const Usage =
	"usage: playerstore --home DIR [options]\n"
	"Writes one player profile into the store kept under DIR (the folder tools/shot --home uses)\n"
	"and makes it the current player; other profiles in the store are kept.\n"
	"\n"
	"options:\n"
	"  --home DIR          the settings folder root (DIR/config holds the store)\n"
	"  --slot N            profile slot 1..7 (default 1)\n"
	"  --name NAME         the player's name (default \"tester\")\n"
	"  --monument M        the monument the campaign is building, 1..7 (default 1)\n"
	"  --score S           the score the campaign has reached (default 0)\n"
	"  --level L           the level reached within it, 1..7 (default 1)\n"
	"  --pass P            campaigns finished (default 0)\n"
	"  --trophies LIST     seven trophy counts, comma-separated\n"
	"  --years P:LIST      seven building years of pass P (0..2), comma-separated; repeatable\n"
	"  --tips-off          the player has switched the tips off\n"
	"  -h, --help          this text\n";

// Each comma-separated item goes through atof, so text that is not a number counts as 0. Exactly
// seven items are needed: "1,2,,3,4,5,6" has seven (the empty one is 0), while a trailing comma
// adds no item.
std::vector<double> NumberList(const std::string &Text)
{
	std::vector<double> values;
	std::stringstream stream(Text);
	std::string item;
	while (std::getline(stream, item, ','))
		values.push_back(std::atof(item.c_str()));
	if (values.size() != 7)
		throw std::runtime_error("seven values expected: " + Text);
	return values;
}

} // namespace

int main(int argc, char **argv)
{
	try {
		std::string home;
		int slot = 1;
		std::u16string name = u"tester";
		int monument = 1, level = 1, pass = 0;
		double score = 0;
		bool tipsOff = false;
		// Seven zeros by default, so the copy into Trophies below has seven values even without
		// --trophies.
		std::vector<double> trophies(7, 0);
		std::vector<std::pair<int, std::vector<double>>> years;
		for (int i = 1; i < argc; ++i) {
			const std::string arg = argv[i];
			// next takes the following argument and moves i past it, so a value is never read
			// again as an option. It throws when the option is last.
			const auto next = [&]() -> std::string {
				if (i + 1 >= argc)
					throw std::runtime_error(arg + " needs a value");
				return argv[++i];
			};
			if (arg == "-h" || arg == "--help") {
				std::cout << Usage;
				return 0;
			} else if (arg == "--home")
				home = next();
			else if (arg == "--slot")
				slot = std::atoi(next().c_str());
			else if (arg == "--name")
				name = Utf8ToUtf16(next());
			else if (arg == "--tips-off")
				tipsOff = true;
			else if (arg == "--monument")
				monument = std::atoi(next().c_str());
			else if (arg == "--score")
				score = std::atof(next().c_str());
			else if (arg == "--level")
				level = std::atoi(next().c_str());
			else if (arg == "--pass")
				pass = std::atoi(next().c_str());
			else if (arg == "--trophies")
				trophies = NumberList(next());
			else if (arg == "--years") {
				const std::string value = next();
				const size_t colon = value.find(':');
				if (colon == std::string::npos)
					throw std::runtime_error("--years wants P:LIST");
				// The pass number is checked only when the years are applied, after the store has
				// been loaded.
				years.emplace_back(std::atoi(value.substr(0, colon).c_str()), NumberList(value.substr(colon + 1)));
			} else
				throw std::runtime_error("unknown option " + arg);
		}
		if (home.empty())
			throw std::runtime_error("--home is required");
		// Score, trophies and years values are not range-checked here.
		if (slot < 1 || slot > 7 || monument < 1 || monument > 7 || level < 1 || level > 7 || pass < 0)
			throw std::runtime_error("slot, monument or level out of range");

		const std::filesystem::path root = std::filesystem::absolute(home);
		// XDG_CONFIG_HOME is set before TPlayerStore is constructed, so the store that the usage
		// places under DIR/config is looked up there.
		std::filesystem::create_directories(root / "config");
		::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);

		// The fresh profiles read their starting values.
		pugi::xml_document document;
		document.load_string(R"(<Vantero InitialLevel="1" InitialSubLevel="1" InitialLifeCount="3" InitialPass="0"/>)");
		const auto configRoot = GetVantero(document);
		Config = configRoot.get();

		TPlayerStore store;
		TPlayerData data;
		// Loading first keeps the other profiles and settings, which are then saved back together
		// with the changed slot.
		store.Load(data);
		TPlayer &player = data.Player(slot);
		player.Empty = false;
		player.Name = name;
		// --monument is stored in Level and --level in SubLevel.
		player.Level = monument;
		player.SubLevel = level;
		player.Pass = pass;
		player.Score = score;
		for (size_t i = 0; i < 7; ++i)
			player.Trophies[i] = static_cast<int>(trophies[i]);
		for (const auto &[p, list] : years) {
			if (p < 0 || p > 2)
				throw std::runtime_error("years pass out of range");
			for (size_t i = 0; i < 7; ++i)
				player.Years[i][static_cast<size_t>(p)] = list[i];
		}
		player.GetTips().SetTipsOff(tipsOff);
		data.CurrentPlayerIdx = slot;
		// Exit codes are 1 when the save fails, 2 for any error, and 0 on success.
		if (!store.Save(data))
			return 1;
		std::cout << "wrote " << store.StoreFile() << "\n";
		// Config is cleared while configRoot still exists, so the global never points at the freed
		// root.
		Config = nullptr;
		return 0;
	} catch (const std::exception &error) {
		std::cerr << "playerstore: " << error.what() << "\n" << Usage;
		return 2;
	}
}
