// soundcheck: plays catalogue sounds through the game's own sound engine on SDL's disk audio
// driver, then checks the recorded output: every sound audible at its volume, silence between
// them, and music that loops without a click and keeps playing past its length. It also starts
// many sounds in one frame to show that the mix never clips, and reports the loudness, peaks and
// dropouts of a recording of the real game.

#include "config/UUtils.h"
#include "tools/audiogen/CommandLine.h"
#include "tools/soundcheck/Analysis.h"
#include "tools/soundcheck/MixReport.h"
#include "tools/soundcheck/Recording.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace vantero;
using namespace vantero::soundcheck;
using vantero::audiogen::TCommandLine;
namespace fs = std::filesystem;

namespace {

// The run's settings as read from the command line. A Burst of 0 or less means the normal check
// run, and a non-empty Analyse means only an existing recording is reported on, whatever else is
// set. Past is in seconds.
struct TOptions {
	std::string Game = ".";
	std::string Catalogue;     // default: <game>/data/cfg/sounds.xml, else ./data/cfg/sounds.xml
	std::vector<std::string> Names;
	std::string Raw;           // keep the recording here (default: a temporary file, removed)
	bool RealTime = false;
	double Past = 1.5;
	int Burst = 0;             // start every named sound this many times in one frame
	std::string Analyse;       // report on this recording instead
	bool Help = false;
};

void PrintHelp()
{
	std::puts(
		"Usage: soundcheck [options] [NAME...]\n"
		"Plays sounds through the game's sound engine with SDL's disk audio driver and checks the\n"
		"recorded output. Run it in (or point it at) a game folder that holds the generated audio/.\n"
		"Without names: every effect of the catalogue once, then \"tracks/menu\" past its loop point.\n"
		"\n"
		"  --game DIR         the game folder holding audio/ (default: the working directory)\n"
		"  --catalogue FILE   the Sound catalogue (default: data/cfg/sounds.xml in the game folder,\n"
		"                     else in the working directory)\n"
		"  --raw FILE         keep the raw recording there (44100 Hz, 32-bit float, stereo)\n"
		"  --past SECONDS     how long music runs past its loop point (default 1.5)\n"
		"  --realtime         let the driver write in real time (default: some twenty times faster)\n"
		"  --burst N          start every named sound (default: every effect) N times in one frame\n"
		"                     and report the mix: fails when a sample reaches full scale\n"
		"  --analyse FILE     report on a WAV recording of the game (see record-game.sh): loudness\n"
		"                     (LUFS), true peak, clipped samples and dropouts\n"
		"  --help             this text\n"
		"\n"
		"Prints one row per sound: file length, recorded peak and RMS (dBFS, over the file's length),\n"
		"the peak the engine's volume should give, the loudest sample where nothing should sound,\n"
		"and for music the repeat period, the largest step across the loop point against the largest\n"
		"step of the music around it, and whether it still played after its own length.\n"
		"Exit 0 when every sound passed, 1 when one recorded silence, sounded where it should not,\n"
		"clicked or stopped at its loop, or came out at the wrong level; 2 on a usage or run error.");
}

// Reads each argument through TCommandLine. "--help" or "-h" returns at once and leaves the
// remaining arguments unread. Any other argument starting with '-' that is not known throws
// EGameError, so a lone "-" is refused too. Bad numbers make std::stod or std::stoi throw. Every
// failure is an exception that main turns into exit code 2, so the returned value is always true.
bool ParseOptions(int argc, char **argv, TOptions &options)
{
	for (TCommandLine args(argc, argv); args.Next();) {
		const std::string &arg = args.Arg();
		if (arg == "--help" || arg == "-h") {
			options.Help = true;
			return true;
		} else if (arg == "--game")
			options.Game = args.Value();
		else if (arg == "--catalogue")
			options.Catalogue = args.Value();
		else if (arg == "--raw")
			options.Raw = args.Value();
		else if (arg == "--past")
			options.Past = std::stod(args.Value());
		else if (arg == "--realtime")
			options.RealTime = true;
		else if (arg == "--burst")
			options.Burst = std::stoi(args.Value());
		else if (arg == "--analyse")
			options.Analyse = args.Value();
		else if (!arg.empty() && arg[0] == '-')
			throw EGameError("unknown option " + arg);
		else
			options.Names.push_back(arg);
	}
	return true;
}

std::string ReadText(const std::string &path)
{
	// Opened in binary mode so the catalogue text reaches the parser byte for byte. A file that
	// cannot be opened throws.
	std::ifstream in(path, std::ios::binary);
	if (!in)
		throw EGameError("cannot read the catalogue " + path);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

std::string DefaultCatalogue(const std::string &game)
{
	// The game folder's catalogue wins when it exists. Otherwise the relative path is returned
	// unchecked, and ReadText throws later if it is missing there as well.
	const fs::path inGame = fs::path(game) / "data/cfg/sounds.xml";
	return fs::exists(inGame) ? inGame.string() : std::string("data/cfg/sounds.xml");
}

// A fresh temporary folder for the recording.
fs::path TempFolder()
{
	// create_directory returns false when the name already exists, so the loop draws another
	// random suffix until it makes a new folder. Other filesystem errors throw out of it.
	std::random_device random;
	fs::path dir;
	do
		dir = fs::temp_directory_path() / ("soundcheck-" + std::to_string(random()));
	while (!fs::create_directory(dir));
	return dir;
}

std::string Db(double db)
{
	// Anything at or below -200 dB prints as "-inf", so silent measurements do not print as huge
	// negative numbers. For example, -6.02 prints "-6.0".
	return db <= -200 ? "-inf" : Format("%.1f", db);
}

void PrintReport(const TCheckReport &report)
{
	std::printf("lead-in silence: peak %d\n\n", report.LeadInLsb);
	std::printf("%-28s %-5s %6s %7s %7s %7s %6s  %-9s %6s %6s %5s  %s\n", "sound", "kind", "secs", "peak", "expect",
		"rms", "quiet", "period", "seam", "around", "after", "verdict");
	for (const TSoundCheck &s : report.Sounds) {
		std::string period = "", seam = "", around = "", after = "";
		if (s.IsMusic) {
			// Prints "none" when no repeat was found and "=length" when the repeat period equals
			// the loop length. Otherwise it prints the frame count, for example "88200". Effects
			// leave all four music columns blank.
			period = s.PeriodFrames == 0 ? "none" : s.PeriodFrames == s.LoopFrames ? "=length" : std::to_string(s.PeriodFrames);
			seam = std::to_string(s.SeamStep);
			around = std::to_string(s.NeighbourStep);
			after = s.PlayingPastLoop ? "plays" : "STOP";
		}
		std::printf("%-28s %-5s %6.2f %7s %7s %7s %6d  %-9s %6s %6s %5s  %s\n", s.Name.c_str(),
			s.IsMusic ? "music" : "fx", s.Seconds, Db(s.PeakDb).c_str(), Db(s.ExpectedPeakDb).c_str(), Db(s.RmsDb).c_str(),
			s.NoiseLsb, period.c_str(), seam.c_str(), around.c_str(), after.c_str(), s.Problems.empty() ? "ok" : "FAIL");
	}
	// The problem list is printed only when the whole report or at least one sound has a problem.
	// Report-wide problems come first, then each sound's own, prefixed with its name.
	bool any = !report.Problems.empty();
	for (const TSoundCheck &s : report.Sounds)
		any = any || !s.Problems.empty();
	if (!any)
		return;
	std::printf("\nproblems:\n");
	for (const std::string &p : report.Problems)
		std::printf("  %s\n", p.c_str());
	for (const TSoundCheck &s : report.Sounds)
		for (const std::string &p : s.Problems)
			std::printf("  %s: %s\n", s.Name.c_str(), p.c_str());
}

// With gaps false, only the clipped-sample count follows the loudness line. Burst uses this
// because silences between effects there are not dropouts.
void PrintMix(const TMixReport &report, bool gaps = true)
{
	std::printf("%.1f s: integrated %s LUFS, loudest 400 ms %s LUFS, true peak %s dBTP, sample peak %s dBFS\n",
		report.Seconds, Db(report.IntegratedLufs).c_str(), Db(report.MomentaryMaxLufs).c_str(), Db(report.TruePeakDb).c_str(),
		Db(report.SamplePeakDb).c_str());
	if (!gaps) {
		std::printf("clipped samples: %zu\n", report.ClippedSamples);
		return;
	}
	// Stays 0 when there are no gaps, so "longest 0.0 ms" is printed.
	double longest = 0;
	for (const TGap &gap : report.Gaps)
		longest = std::max(longest, gap.Milliseconds);
	std::printf("clipped samples: %zu; dropouts: %zu (longest %.1f ms)\n", report.ClippedSamples, report.Gaps.size(), longest);
	for (const TGap &gap : report.Gaps)
		std::printf("  dropout at %.3f s: %.1f ms\n", gap.AtSeconds, gap.Milliseconds);
}

// ReadWavAudio sets rate from the file, and AnalyseMix uses it for its time-based measures. Exit 1
// means at least one clipped sample or one dropout.
int Analyse(const std::string &path)
{
	int rate = 0;
	const audiogen::TAudio audio = ReadWavAudio(path, rate);
	const TMixReport report = AnalyseMix(audio, rate);
	PrintMix(report);
	return report.ClippedSamples == 0 && report.Gaps.empty() ? 0 : 1;
}

// The recorded frames [from, to) as float audio.
audiogen::TAudio Stretch(const TRecording &recording, size_t from, size_t to)
{
	audiogen::TAudio audio;
	audio.Channels = RecordChannels;
	// Frame bounds become sample indices by multiplying by RecordChannels, and the end is clamped
	// to the recording's length, so a range past the end is cut short. Dividing by 32768 maps the
	// integer samples into [-1, 1); a sample of 16384 becomes 0.5.
	for (size_t i = from * RecordChannels; i < std::min(to, recording.Frames()) * RecordChannels; ++i)
		audio.Samples.push_back(static_cast<float>(recording.Samples[i] / 32768.0));
	return audio;
}

int Burst(const TCaptureOptions &capture, int copies)
{
	const TBurst burst = CaptureBurst(capture, copies);
	const TRecording recording = ReadRecording(capture.RawPath);
	// Only the frames from burst.PlayBefore to burst.EndFrames are measured, so recorded audio
	// outside that span does not count towards the mix.
	const TMixReport report = AnalyseMix(Stretch(recording, burst.PlayBefore, burst.EndFrames), RecordRate);
	const std::string which = capture.Names.empty() ? "every effect" : Format("%zu sound(s)", capture.Names.size());
	std::printf("%s started %d times each in one frame:\n", which.c_str(), copies);
	// Effects ending one after another leave true silences between them: no dropouts to count here.
	PrintMix(report, false);
	return report.ClippedSamples == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
	TOptions options;
	try {
		// Parse errors return 2 before any folder or file is touched.
		ParseOptions(argc, argv, options);
	} catch (const std::exception &e) {
		std::fprintf(stderr, "soundcheck: %s (see --help)\n", e.what());
		return 2;
	}
	if (options.Help) {
		PrintHelp();
		return 0;
	}

	// Declared outside the try so that the catch below can still remove the temporary folder.
	fs::path temp;
	try {
		// Analysis mode needs no game folder, catalogue or disk driver, and returns before any of
		// them is checked.
		if (!options.Analyse.empty())
			return Analyse(options.Analyse);
		TCaptureOptions capture;
		capture.GameDir = fs::absolute(options.Game).string();
		capture.CatalogueText = ReadText(options.Catalogue.empty() ? DefaultCatalogue(options.Game) : options.Catalogue);
		capture.Names = options.Names;
		capture.RealTime = options.RealTime;
		capture.MusicPastLoopSeconds = options.Past;
		// Without --raw, the recording lives in a fresh temporary folder that is removed on every
		// exit path below. A --raw path is made absolute and kept.
		if (options.Raw.empty()) {
			temp = TempFolder();
			capture.RawPath = (temp / "output.raw").string();
		} else
			capture.RawPath = fs::absolute(options.Raw).string();
		// These checks run after the temporary folder exists, so a throw here reaches the catch,
		// which removes it.
		if (!fs::is_directory(fs::path(capture.GameDir) / "audio"))
			throw EGameError(capture.GameDir + " has no audio/ folder (run audiogen --out <game>/audio)");
		if (!DiskDriverAvailable(capture.RawPath))
			throw EGameError("this SDL build has no disk audio driver");

		// Burst mode replaces the per-sound check entirely. The catalogue sounds are not captured
		// one by one.
		if (options.Burst > 0) {
			const int result = Burst(capture, options.Burst);
			if (!temp.empty())
				fs::remove_all(temp);
			return result;
		}
		// CaptureSounds has the engine write the raw file at RawPath. ReadRecording then reads
		// that file back, so the two must use the same path.
		const TCapture captured = CaptureSounds(capture);
		const TRecording recording = ReadRecording(capture.RawPath);
		// Seconds are frames divided by RecordRate; for example, 441000 frames at 44100 Hz print
		// "10.0 s".
		std::printf("recorded %.1f s of engine output (%s)\n", static_cast<double>(recording.Frames()) / RecordRate,
			options.Raw.empty() ? "temporary file" : capture.RawPath.c_str());
		const TCheckReport report = CheckCapture(recording, captured);
		PrintReport(report);
		if (!temp.empty())
			fs::remove_all(temp);
		// Exit 0 only when report.Ok(). Any failed sound or report-wide problem gives 1.
		return report.Ok() ? 0 : 1;
	} catch (const std::exception &e) {
		std::fprintf(stderr, "soundcheck: %s\n", e.what());
		if (!temp.empty()) {
			std::error_code ignored;
			// Uses the error_code overload so that a cleanup failure cannot throw out of the catch
			// and replace exit code 2.
			fs::remove_all(temp, ignored);
		}
		return 2;
	}
}
