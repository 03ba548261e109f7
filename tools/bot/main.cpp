// bot: plays every sublevel of the game data headlessly on the real board, clicking like a person,
// and reports per sublevel whether it was won in time, with the play statistics, and a summary per
// monument and pass.

#include "config/UConfig.h"
#include "config/UConfigPreprocessor.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "tools/botkit/UBoardBot.h"
#include "tools/botkit/UBotSite.h"
#include "tools/botkit/UScreenBot.h"
#include "render/USpritePool.h"

#include <cstdio>
#include <map>
#include <tuple>
#include <vector>
#include <filesystem>
#include <iostream>
#include <string>

using namespace vantero;

namespace {

// Printed by --help to stdout, and after an unknown option, a missing value or a bad value to
// stderr.
const char *const Usage =
	"Usage: bot [options]\n"
	"\n"
	"Plays every sublevel of the game data (7 monuments x 3 passes x 7 sublevels) on the real board with\n"
	"a fixed frame time of 0.01 s, clicking the two cells of each move as a person would, and reports per\n"
	"sublevel: won (all tiles cleared and all boxes out) within the TimeLimit, seconds of play, moves,\n"
	"cascades, bonuses made, super bonuses, reshuffles, points, and of the site: bricks thrown, boxes\n"
	"delivered, workers that went home, workers floored by a stone; then a summary per monument and pass.\n"
	"The board plays on the real site: the conveyor, the mechanic, the carriers, the workers and the\n"
	"bricks; a sublevel is lost when every worker has gone home (won column \"gone\"). Medics that fetch\n"
	"a floored worker are timed stand-ins; there is no hawker, so tired workers wander.\n"
	"\n"
	"Options:\n"
	"  --data DIR        configuration source folder with Config.xml (default: the source tree's data/)\n"
	"  --layout RES      layout, R800x600 (default) or R1280x720\n"
	"  --policy NAME     greedy (default) or findmove (the board's hint search)\n"
	"  --think SECONDS   time the player looks at an idle board before a move (default 0.5)\n"
	"  --gap SECONDS     time between the two clicks of a move (default 0.15)\n"
	"  --seed N          random seed of each sublevel (default 1)\n"
	"  --runs N          plays each sublevel N times with seeds N, N+1, ... (default 1)\n"
	"  --level L         only monument L (1..7)\n"
	"  --pass P          only pass P (0..2)\n"
	"  --no-limit        play on past the TimeLimit (up to 1200 s) to see how long a win takes\n"
	"  --help            this text\n"
	"\n"
	"Exit status: 0 when every sublevel played was won in time, 1 otherwise, 2 on bad usage.\n";

// Sums of one monument and pass over all its sublevels and runs, printed as one summary row.
// WorstMargin starts at 1e9 so the first std::min takes the first real margin. Gone counts
// attempts, while Left counts workers.
struct TTotals {
	int Played = 0;
	int Won = 0;
	double Seconds = 0;
	double Limit = 0;
	int Moves = 0;
	int Cascades = 0;
	int Bonuses = 0;
	int Super = 0;
	int Reshuffles = 0;
	double Points = 0;
	double WorstMargin = 1e9;
	int Bricks = 0;
	int Boxes = 0;
	int Left = 0;
	int Collapses = 0;
	int Gone = 0;
};

// Plays every chosen sublevel once per seed on the real game screen; 0 when every attempt was won in time.
int PlayOnScreen(const std::string &data, const std::string &layout, const TBotOptions &options, uint32_t firstSeed,
	uint32_t lastSeed, double step, int onlyLevel, int onlyPass, bool noLimit)
{
	// Any exception from the rig, the config or the bot ends the screen run with its message and
	// status 1.
	try {
		TScreenBotRig rig(data, layout);
		// Applies --think and --gap on top of the chosen profile.
		const TBotProfile profile = EffectiveProfile(options);
		// Per sublevel over all seeds. Share sums the fraction of the TimeLimit used, with a loss
		// counting as 1. WorstShare keeps the largest raw fraction, including losses.
		struct TSum {
			int Attempts = 0;
			int Wins = 0;
			int Gone = 0;
			double Share = 0;
			double WorstShare = 0;
		};
		// std::map orders the tuples by level, then pass, then sublevel, which fixes the print
		// order of the second table.
		std::map<std::tuple<int, int, int>, TSum> perSub;
		bool allWon = true;
		std::printf("%-8s %5s %5s %7s %6s %6s %5s %4s %6s\n", "sublevel", "seed", "won", "bar s", "limit", "share", "moves",
			"off", "clear%");
		// Monuments are numbered from 1 here, while the config's items are indexed from 0.
		const int levels = Config->Level().Count();
		for (int l = 1; l <= levels; ++l) {
			if (onlyLevel != 0 && onlyLevel != l)
				continue;
			TXMLLevelType &level = Config->Level().Item(l - 1);
			// At most three passes are read, matching the three pass columns printed below.
			for (int p = 0; p < level.Pass().Count() && p < 3; ++p) {
				if (onlyPass >= 0 && onlyPass != p)
					continue;
				TXMLPassType &pass = level.Pass().Item(p);
				for (int s = 1; s <= pass.Count(); ++s) {
					TXMLSubLevelType &subLevel = pass.Item(s - 1);
					const int limit = subLevel.TimeLimit();
					for (uint32_t seed = firstSeed; seed <= lastSeed; ++seed) {
						// The raised limit is put back right after the attempt, and limit keeps
						// the config's own value, so a late win with --no-limit still counts as
						// not in time.
						if (noLimit)
							subLevel.SetTimeLimit(1500);
						// Mixes the seed with the sublevel's number l*100 + p*10 + s. For example,
						// seed 1 on sublevel 2.1.3 gives 1000003 + 213 = 1000216, so each sublevel
						// gets its own game seed.
						const uint32_t gameSeed = seed * 1000003u + static_cast<uint32_t>(l * 100 + p * 10 + s);
						rig.StartAt(l, p, s, 3, gameSeed);
						TScreenBot bot(rig.GetManager(), profile, options.Policy, gameSeed, step);
						bot.Guard = [&rig](const std::function<void()> &action) { rig.Guarded(action); };
						const bool ended = bot.PlayOneAttempt(1600 + 30);
						subLevel.SetTimeLimit(limit);
						// An attempt that never ends stops the whole run at once with status 1.
						// The tables are not printed.
						if (!ended) {
							std::fprintf(stderr, "bot: %d.%d.%d seed %u: the attempt did not end\n", l, p, s, seed);
							return 1;
						}
						const TScreenAttempt &a = bot.Attempts.front();
						// Counts only a win within the original limit. For example, 90 s of a 120
						// s limit gives a share of 0.75, while any loss gives 1.0.
						const bool won = a.Won && a.BarSeconds <= limit;
						const double share = won ? a.BarSeconds / limit : 1.0;
						allWon = allWon && won;
						// The won column shows "gone" when all workers left and "NO" for other
						// losses. The share column prints the raw fraction, which can exceed 1.
						std::printf("%d.%d.%d    %5u %5s %7.1f %6d %6.3f %5d %4d %6.1f\n", l, p, s, seed,
							won ? "yes" : (a.WorkersGone ? "gone" : "NO"), a.BarSeconds, limit, a.BarSeconds / limit, a.Moves,
							a.OffBestMoves, 100 * a.ClearedFraction);
						// Flushed so that each attempt's line shows up as it finishes, even when
						// stdout is piped.
						std::fflush(stdout);
						TSum &sum = perSub[{l, p, s}];
						++sum.Attempts;
						sum.Wins += won ? 1 : 0;
						sum.Gone += a.WorkersGone ? 1 : 0;
						sum.Share += share;
						sum.WorstShare = std::max(sum.WorstShare, a.BarSeconds / limit);
					}
				}
			}
		}
		std::printf("\nPer sublevel (profile %s, seeds %u-%u, step %.3f s): wins/attempts, mean and largest share of the "
					"TimeLimit used (a loss counts as 1):\n",
			profile.Name.c_str(), firstSeed, lastSeed, step);
		std::printf("%-8s %7s %5s %6s %6s\n", "sublevel", "won", "gone", "mean", "most");
		// Per monument and pass: the sum of the per-sublevel mean shares and the number of
		// sublevels, so that each sublevel weighs equally in the cell's mean.
		std::map<std::pair<int, int>, std::pair<double, int>> table;
		std::map<int, std::pair<int, int>> perPass;
		for (const auto &[key, sum] : perSub) {
			const auto [l, p, s] = key;
			std::printf("%d.%d.%d    %3d/%-3d %5d %6.3f %6.3f\n", l, p, s, sum.Wins, sum.Attempts, sum.Gone,
				sum.Share / sum.Attempts, sum.WorstShare);
			auto &cell = table[{l, p}];
			cell.first += sum.Share / sum.Attempts;
			cell.second += 1;
			perPass[p].first += sum.Wins;
			perPass[p].second += sum.Attempts;
		}
		std::printf("\nMean share of the TimeLimit used, per monument (rows) and pass (columns):\n");
		std::printf("%-9s %7s %7s %7s\n", "monument", "pass 0", "pass 1", "pass 2");
		// The grid is always 7 rows by 3 columns, and combinations with no played sublevel print
		// "-".
		for (int l = 1; l <= 7; ++l) {
			std::printf("%-9d", l);
			for (int p = 0; p < 3; ++p) {
				const auto found = table.find({l, p});
				if (found == table.end())
					std::printf(" %7s", "-");
				else
					std::printf(" %7.3f", found->second.first / found->second.second);
			}
			std::printf("\n");
		}
		for (const auto &[p, wins] : perPass)
			std::printf("pass %d: %d/%d attempts won (%.1f%%)\n", p, wins.first, wins.second,
				100.0 * wins.first / std::max(wins.second, 1));
		return allWon ? 0 : 1;
	} catch (const std::exception &error) {
		std::cerr << "bot: " << error.what() << "\n";
		return 1;
	}
}

} // namespace

// Parses the options. --screen plays on the game screen through PlayOnScreen; otherwise each
// sublevel is played with PlaySubLevel on the board and the bot site.
int main(int argc, char **argv)
{
	// BOT_DEFAULT_DATA comes from the build.
	std::string data = BOT_DEFAULT_DATA;
	std::string layout = "R800x600";
	TBotOptions options;
	int runs = 1;
	int onlyLevel = 0;
	int onlyPass = -1;
	bool noLimit = false;
	bool screen = false;
	uint32_t firstSeed = 1;
	uint32_t lastSeed = 1;
	// Used only by --screen, where --step accepts values in (0, 0.1].
	double step = 0.02;
	for (int i = 1; i < argc; ++i) {
		const std::string arg = argv[i];
		// Takes the option's value. A missing value prints the usage and exits with 2 straight
		// from inside the lambda.
		const auto next = [&]() -> std::string {
			if (i + 1 >= argc) {
				std::cerr << "bot: " << arg << " needs a value\n" << Usage;
				std::exit(2);
			}
			return argv[++i];
		};
		// Failures of std::stod, std::stoi and std::stoul, and the explicit throws, all land in
		// the catch below, which exits with status 2.
		try {
			if (arg == "--help" || arg == "-h") {
				std::cout << Usage;
				return 0;
			} else if (arg == "--data") {
				data = next();
			} else if (arg == "--layout") {
				layout = next();
			} else if (arg == "--policy") {
				const std::string name = next();
				if (name == "greedy")
					options.Policy = TBotPolicy::Greedy;
				else if (name == "findmove")
					options.Policy = TBotPolicy::FindMove;
				else
					throw std::invalid_argument(name);
			} else if (arg == "--profile") {
				options.Profile = BotProfile(next());
			} else if (arg == "--think") {
				options.ThinkTime = std::stod(next());
			} else if (arg == "--gap") {
				options.ClickGap = std::stod(next());
			} else if (arg == "--seed") {
				options.Seed = static_cast<uint32_t>(std::stoul(next()));
			} else if (arg == "--runs") {
				// Clamped so that --runs 0 or a negative count still plays once.
				runs = std::max(1, std::stoi(next()));
			} else if (arg == "--level") {
				onlyLevel = std::stoi(next());
			} else if (arg == "--pass") {
				onlyPass = std::stoi(next());
			} else if (arg == "--screen") {
				screen = true;
			} else if (arg == "--seeds") {
				// Takes "A-B" or a single "A". "3-7" plays seeds 3 to 7, "5" plays only 5, and B
				// below A is rejected.
				const std::string range = next();
				const size_t dash = range.find('-');
				firstSeed = static_cast<uint32_t>(std::stoul(range.substr(0, dash)));
				lastSeed = dash == std::string::npos ? firstSeed : static_cast<uint32_t>(std::stoul(range.substr(dash + 1)));
				if (lastSeed < firstSeed)
					throw std::invalid_argument(range);
			} else if (arg == "--step") {
				step = std::stod(next());
				// Written as a negated test, so NaN is rejected as well.
				if (!(step > 0 && step <= 0.1))
					throw std::invalid_argument("step");
			} else if (arg == "--no-limit") {
				noLimit = true;
			} else {
				std::cerr << "bot: unknown option " << arg << "\n" << Usage;
				return 2;
			}
		} catch (const std::exception &) {
			std::cerr << "bot: bad value for " << arg << "\n" << Usage;
			return 2;
		}
	}

	if (screen)
		return PlayOnScreen(data, layout, options, firstSeed, lastSeed, step, onlyLevel, onlyPass, noLimit);

	std::string temp;
	try {
		// Loads the config from a temporary copy of the data with language L1033. The copy is
		// removed at the end of main.
		temp = LoadGameDataCopy(data, layout, "L1033");
	} catch (const std::exception &error) {
		std::cerr << "bot: loading the game data failed: " << error.what() << "\n";
		return 1;
	}
	// The board and the site get blank art. AddBoardSequences with MaxLetter 2 registers field
	// pictures a to c. The global SpritePool points at this stack object until it is reset at the
	// end.
	TSpritePool pool(true);
	AddBoardSequences(pool, CellSize, 2);
	AddSiteSequences(pool);
	SpritePool = &pool;

	// Indexed [monument - 1][pass].
	TTotals summary[7][3];
	bool allWon = true;
	std::printf("%-8s %5s %4s %5s %7s %7s %5s %5s %5s %5s %4s %8s %6s %6s %5s %4s %5s\n", "sublevel", "won", "clr", "boxes",
		"seconds", "limit", "moves", "casc", "bonus", "super", "resh", "points", "clear%", "bricks", "deliv", "left", "floor");
	const int levels = Config->Level().Count();
	for (int l = 0; l < levels; ++l) {
		if (onlyLevel != 0 && onlyLevel != l + 1)
			continue;
		TXMLLevelType &level = Config->Level().Item(l);
		for (int p = 0; p < level.Pass().Count() && p < 3; ++p) {
			if (onlyPass >= 0 && onlyPass != p)
				continue;
			TXMLPassType &pass = level.Pass().Item(p);
			for (int s = 0; s < pass.Count(); ++s) {
				TXMLSubLevelType &subLevel = pass.Item(s);
				for (int run = 0; run < runs; ++run) {
					TBotOptions playOptions = options;
					// Run n plays with seed Seed + n.
					playOptions.Seed = options.Seed + static_cast<uint32_t>(run);
					// PlaySubLevel uses this limit instead of the sublevel's, while limit below
					// still reads the config, so a win past the real limit is printed as not in
					// time.
					if (noLimit)
						playOptions.TimeLimit = 1200;
					TBotResult r;
					try {
						r = PlaySubLevel(&level, subLevel, l + 1, playOptions);
					} catch (const std::exception &error) {
						std::cerr << "bot: " << l + 1 << "." << p << "." << s + 1 << " failed: " << error.what() << "\n";
						return 1;
					}
					const double limit = subLevel.TimeLimit();
					const bool inTime = r.Won && r.Seconds <= limit;
					allWon = allWon && inTime;
					// The "#n" suffix appears only with several runs, and three spaces keep the
					// columns aligned otherwise. The temporary string lives until printf returns.
					std::printf("%d.%d.%d%s %5s %4s %5s %7.2f %7.0f %5d %5d %5d %5d %4d %8.0f %6.1f %6d %5d %4d %5d\n", l + 1, p,
						s + 1, runs > 1 ? ("#" + std::to_string(run)).c_str() : "   ",
						inTime ? "yes" : (r.WorkersGone ? "gone" : "NO"), r.AllCleared ? "yes" : "no",
						r.AllBoxesOut ? "yes" : "no", r.Seconds, limit, r.Moves, r.Cascades, r.BonusesMade, r.SuperBonuses,
						r.Reshuffles, r.Points, 100 * r.ClearedFraction, r.BricksThrown, r.BoxesDelivered, r.WorkersLeft,
						r.Collapses);
					TTotals &t = summary[l][p];
					++t.Played;
					t.Won += inTime ? 1 : 0;
					t.Seconds += r.Seconds;
					t.Limit += limit;
					t.Moves += r.Moves;
					t.Cascades += r.Cascades;
					t.Bonuses += r.BonusesMade;
					t.Super += r.SuperBonuses;
					t.Reshuffles += r.Reshuffles;
					t.Points += r.Points;
					// The least of limit minus seconds. A 100 s limit played in 112 s gives -12.
					t.WorstMargin = std::min(t.WorstMargin, limit - r.Seconds);
					t.Bricks += r.BricksThrown;
					t.Boxes += r.BoxesDelivered;
					t.Left += r.WorkersLeft;
					t.Collapses += r.Collapses;
					t.Gone += r.WorkersGone ? 1 : 0;
				}
			}
		}
	}

	std::printf("\nSummary per monument and pass (sums over the sublevels; margin = least TimeLimit - seconds):\n");
	std::printf("%-9s %7s %8s %8s %6s %6s %6s %6s %5s %9s %7s %6s %5s %4s %5s %4s\n", "mon.pass", "won", "seconds", "limits",
		"moves", "casc", "bonus", "super", "resh", "points", "margin", "bricks", "deliv", "left", "floor", "gone");
	// Only the monument and pass pairs that were played get a row.
	for (int l = 0; l < 7; ++l)
		for (int p = 0; p < 3; ++p) {
			const TTotals &t = summary[l][p];
			if (t.Played == 0)
				continue;
			std::printf("%d.%d       %3d/%-3d %8.1f %8.0f %6d %6d %6d %6d %5d %9.0f %7.1f %6d %5d %4d %5d %4d\n", l + 1, p, t.Won,
				t.Played, t.Seconds, t.Limit, t.Moves, t.Cascades, t.Bonuses, t.Super, t.Reshuffles, t.Points, t.WorstMargin,
				t.Bricks, t.Boxes, t.Left, t.Collapses, t.Gone);
		}
	// The global pool pointer is cleared before the stack pool goes away. The error_code keeps a
	// failed removal of the copy from throwing.
	SpritePool = nullptr;
	FreeConfig();
	std::error_code ignored;
	std::filesystem::remove_all(temp, ignored);
	return allWon ? 0 : 1;
}
