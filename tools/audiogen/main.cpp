// audiogen: makes every sound of the catalogue (music through a General MIDI soundfont,
// effects by synthesis), brings each to the loudness its role has in the game's mix, encodes them
// as Ogg Vorbis and checks what the game will decode.

#include "audio/USoundCatalogue.h"
#include "config/UUtils.h"
#include "tools/audiogen/CommandLine.h"
#include "tools/audiogen/Encode.h"
#include "tools/audiogen/Recipes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace vantero;
using namespace vantero::audiogen;

namespace {

// The category volumes the game starts with (0..100): a sound's level in the mix is its file's
// loudness, its catalogue Vol and its category's volume together.
constexpr double DefaultSoundVolume = 55, DefaultMusicVolume = 45;
// How far a sound may land from its role's target (LU), and the DC a file may keep.
constexpr double LoudnessTolerance = 1.0;
// Checked only for music, against the DC offset measured on the decoded file, not the rendered
// one.
constexpr double DcLimit = 1e-3;
// Encodings tried before a true peak over the ceiling fails the sound.
constexpr int EncodeAttempts = 3;

// Threads 0 means one worker per hardware thread; an empty Out is rejected by ParseOptions, so
// every job has a folder to write into.
struct TOptions {
	std::string Catalogue = "data/cfg/sounds.xml";
	std::string Out;
	std::string SoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
	std::string Only;
	bool Report = false;
	int Threads = 0;
};

// One job per catalogue entry that has a recipe; RunJob fills Loudness, Level and Bytes, and any
// exception's text lands in Error instead of stopping the other jobs. Each job is taken by exactly
// one worker through the shared atomic counter, so its fields need no lock.
struct TJob {
	TSoundCatalogueEntry Entry;
	const TRecipe *Recipe = nullptr;
	TLoudness Loudness;
	TMastered Level;
	size_t Bytes = 0;
	std::string Error;
};

void PrintHelp()
{
	std::puts(
		"Usage: audiogen --catalogue FILE --out DIR [options]\n"
		"Makes every sound named by the catalogue's Sound elements and writes it to DIR/<Src>.\n"
		"\n"
		"  --catalogue FILE   the Sound catalogue (default data/cfg/sounds.xml)\n"
		"  --out DIR          the game's audio folder to write into (required)\n"
		"  --soundfont FILE   General MIDI soundfont for the music\n"
		"                     (default /usr/share/sounds/sf2/FluidR3_GM.sf2)\n"
		"  --only NAME        make only the sound of that catalogue name\n"
		"  --report           print the loudness table (name, role, seconds, true peak dBTP, the role's\n"
		"                     loudness and its target in LUFS, DC offset, bytes)\n"
		"  --threads N        worker threads (default: every core)\n"
		"  --help             this text\n"
		"\n"
		"Fails (exit 1) when a Src has no recipe, a sound cannot be made, or a sound's\n"
		"loudness is out of range; the message names the sound.");
}

// Returns false only after printing help, which Run turns into exit 0; unknown options, a missing
// --out and a non-numeric --threads (std::stoi throws) end up in main's catch and exit 1.
bool ParseOptions(int argc, char **argv, TOptions &options)
{
	for (TCommandLine args(argc, argv); args.Next();) {
		const std::string &arg = args.Arg();
		if (arg == "--help" || arg == "-h") {
			PrintHelp();
			return false;
		} else if (arg == "--catalogue") {
			options.Catalogue = args.Value();
		} else if (arg == "--out") {
			options.Out = args.Value();
		} else if (arg == "--soundfont") {
			options.SoundFont = args.Value();
		} else if (arg == "--only") {
			options.Only = args.Value();
		} else if (arg == "--report") {
			options.Report = true;
		} else if (arg == "--threads") {
			options.Threads = std::stoi(args.Value());
		} else {
			throw EGameError("unknown option " + arg + " (see --help)");
		}
	}
	if (options.Out.empty())
		throw EGameError("--out is required (see --help)");
	return true;
}

// The sound's gain in the mix at the default volumes, dB.
double MixGainDb(const TSoundCatalogueEntry &entry)
{
	// Example: a music entry with Vol 1.0 gives 1.0 * 45 / 100 = 0.45, about -6.9 dB. A Vol of 0
	// is floored at 1e-6, giving -120 dB instead of log10(0).
	const double volume = entry.IsMusic ? DefaultMusicVolume : DefaultSoundVolume;
	return 20.0 * std::log10(std::max(entry.Vol * volume / 100.0, 1e-6));
}

// Makes, levels, encodes, writes and checks one sound.
void RunJob(TJob &job, const TOptions &options)
{
	// Order: render, master to the role's target with the mix gain, then encode and verify on the
	// decoded bytes, and only then write the file.
	const bool music = job.Recipe->Kind == TSoundKind::Music;
	TAudio audio = job.Recipe->Make(TRecipeContext{options.SoundFont});
	if (audio.Frames() == 0)
		throw EGameError("the recipe made no samples");
	job.Level = Master(audio, job.Recipe->Role, MixGainDb(job.Entry), music);

	// Check what the game will hear: the decoded file. The encoder may put the true peak back over
	// the ceiling: then the sound goes down by as much and is encoded again.
	std::vector<uint8_t> bytes;
	TAudio decoded;
	// Three encodings at most (attempts 0, 1 and 2). Example: a decoded true peak 0.4 dB over the
	// ceiling lowers the audio by 0.45 dB and encodes again; still over after the third encoding,
	// the job fails.
	for (int attempt = 0;; ++attempt) {
		bytes = EncodeVorbis(audio, music ? 0.4f : 0.5f);
		decoded = DecodeVorbis(bytes);
		// A length change would break looping music and the loudness comparison, so it fails the
		// sound outright.
		if (decoded.Frames() != audio.Frames())
			throw EGameError("decoded length differs from the rendered length");
		job.Level.Profile = MeasureProfile(decoded);
		const double over = job.Level.Profile.TruePeakDb - TruePeakCeilingDb;
		if (over <= 0)
			break;
		if (attempt + 1 >= EncodeAttempts)
			throw EGameError("true peak " + std::to_string(job.Level.Profile.TruePeakDb) + " dBTP is over the ceiling");
		ApplyGain(audio, -(over + 0.05));
		// Marks the sound as held down by its peak, which lets it land below its loudness target
		// without failing.
		job.Level.PeakBound = true;
	}
	job.Loudness = MeasureLoudness(decoded);
	job.Level.LoudnessLufs = RoleLoudness(job.Recipe->Role, decoded);
	job.Bytes = bytes.size();
	const double miss = job.Level.LoudnessLufs - job.Level.TargetLufs;
	// Too loud always fails; too quiet fails only when not peak-bound. Example: target -16 LUFS,
	// measured -17.5 gives a miss of -1.5, accepted only with PeakBound; measured -14.8 gives +1.2
	// and fails.
	if (miss > LoudnessTolerance || (miss < -LoudnessTolerance && !job.Level.PeakBound))
		throw EGameError(Format("loudness %.1f LUFS is off its target %.1f LUFS", job.Level.LoudnessLufs, job.Level.TargetLufs));
	if (music && job.Level.Profile.DcOffset > DcLimit)
		throw EGameError(Format("DC offset %.4f", job.Level.Profile.DcOffset));

	// Src may contain subfolders, so the parent folders are created first.
	const std::filesystem::path path = std::filesystem::path(options.Out) / job.Entry.Src;
	std::filesystem::create_directories(path.parent_path());
	const std::filesystem::path partial = path.string() + ".part";
	{
		std::ofstream file(partial, std::ios::binary | std::ios::trunc);
		file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		if (!file)
			throw EGameError("cannot write " + path.string());
	}
	std::filesystem::rename(partial, path);
}

int Run(int argc, char **argv)
{
	TOptions options;
	if (!ParseOptions(argc, argv, options))
		return 0;
	const auto started = std::chrono::steady_clock::now();

	std::vector<TJob> jobs;
	bool missing = false;
	// Every bad entry is reported before returning, and none of the sounds is made while any entry
	// lacks a recipe or an .ogg Src.
	for (const TSoundCatalogueEntry &entry : LoadSoundCatalogue(options.Catalogue)) {
		if (!options.Only.empty() && entry.Name != options.Only)
			continue;
		const TRecipe *recipe = FindRecipe(entry.Name);
		if (!recipe) {
			std::fprintf(stderr, "audiogen: no recipe for \"%s\" (Src \"%s\")\n", entry.Name.c_str(), entry.Src.c_str());
			missing = true;
			continue;
		}
		if (entry.Src.size() < 4 || entry.Src.substr(entry.Src.size() - 4) != ".ogg") {
			std::fprintf(stderr, "audiogen: \"%s\" must be an .ogg file\n", entry.Src.c_str());
			missing = true;
			continue;
		}
		jobs.push_back({entry, recipe, {}, {}, 0, {}});
	}
	if (missing)
		return 1;
	// A name given with --only that matches no entry would otherwise exit 0 with nothing made.
	if (!options.Only.empty() && jobs.empty()) {
		std::fprintf(stderr, "audiogen: \"%s\" is not in the catalogue\n", options.Only.c_str());
		return 1;
	}

	// Longest first: the music tracks, then the effects.
	std::vector<size_t> order(jobs.size());
	// The stable sort puts music before effects and keeps catalogue order within each group, so
	// the long renders start first instead of finishing last on a single thread.
	for (size_t i = 0; i < order.size(); ++i)
		order[i] = i;
	std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
		return jobs[a].Recipe->Kind == TSoundKind::Music && jobs[b].Recipe->Kind != TSoundKind::Music;
	});
	// Each worker claims the next index until the list runs out; a job's exception is stored in
	// its Error so the worker goes on.
	std::atomic<size_t> next{0};
	const auto worker = [&]() {
		for (size_t k = next++; k < order.size(); k = next++) {
			TJob &job = jobs[order[k]];
			try {
				RunJob(job, options);
			} catch (const std::exception &error) {
				job.Error = error.what();
			}
		}
	};
	// hardware_concurrency may answer 0, and the clamp raises that to 1; it also keeps the pool no
	// larger than the number of jobs.
	unsigned threads = options.Threads > 0 ? static_cast<unsigned>(options.Threads) : std::thread::hardware_concurrency();
	threads = std::clamp(threads, 1u, static_cast<unsigned>(jobs.size()));
	std::vector<std::thread> pool;
	for (unsigned i = 0; i < threads; ++i)
		pool.emplace_back(worker);
	for (std::thread &thread : pool)
		thread.join();

	// Errors are printed after all threads have joined, in catalogue order, so output from workers
	// never interleaves.
	int failures = 0;
	for (const TJob &job : jobs)
		if (!job.Error.empty()) {
			std::fprintf(stderr, "audiogen: %s: %s\n", job.Entry.Name.c_str(), job.Error.c_str());
			++failures;
		}
	if (options.Report) {
		std::printf("%-26s %-9s %7s %7s %8s %8s %-5s %7s %8s\n", "name", "role", "seconds", "dBTP", "LUFS", "target",
			"bound", "DC", "bytes");
		size_t total = 0;
		for (const TJob &job : jobs) {
			std::printf("%-26s %-9s %7.2f %7.2f %8.2f %8.2f %-5s %7.4f %8zu\n", job.Entry.Name.c_str(), RoleName(job.Recipe->Role),
				job.Loudness.Seconds, job.Level.Profile.TruePeakDb, job.Level.LoudnessLufs, job.Level.TargetLufs,
				job.Level.PeakBound ? "peak" : "", job.Level.Profile.DcOffset, job.Bytes);
			total += job.Bytes;
		}
		// The time counts from after option parsing, so the catalogue load is included.
		const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
		std::printf("%zu sounds, %zu bytes, %.1f s on %u threads\n", jobs.size(), total, seconds, threads);
	}
	return failures == 0 ? 0 : 1;
}

} // namespace

// Exceptions thrown outside the workers (options, catalogue loading) are printed here and turn
// into exit 1.
int main(int argc, char **argv)
{
	try {
		return Run(argc, argv);
	} catch (const std::exception &error) {
		std::fprintf(stderr, "audiogen: %s\n", error.what());
		return 1;
	}
}
