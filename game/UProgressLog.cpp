/*
 * Writes the progress lines to the file opened from VANTERO_PROGRESS_LOG. Every public call builds
 * its text and passes it through Write, which drops it when no file was opened.
 */
#include "game/UProgressLog.h"

#include "game/UPlayer.h"
#include "platform/PLineLog.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace vantero::progresslog {

namespace {

struct TLog {
	TLog()
	{
		if (const char *path = std::getenv("VANTERO_PROGRESS_LOG"); path && path[0] != '\0')
			File = platform::TLineLog::Open(path);
	}

	std::unique_ptr<platform::TLineLog> File;
	long long Sequence = 0;
	std::mutex Lock;
};

// Built on first use, so the environment variable is read once per process.
TLog &Log()
{
	static TLog log;
	return log;
}

void Write(std::string_view text)
{
	TLog &log = Log();
	if (!log.File)
		return;
	// The lock covers both the sequence increment and the file write, so the numbers appear in the
	// file in the order they were given.
	const std::lock_guard<std::mutex> guard(log.Lock);
	const double seconds =
		std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
	char head[64];
	std::snprintf(head, sizeof head, "%lld %.3f ", ++log.Sequence, seconds);
	log.File->Write(std::string(head) + std::string(text));
}

// The score is rounded to the nearest integer, for example 1234.5 becomes 1235. The trophies are
// joined with commas, one value per monument.
std::string Record(int slot, const TPlayer &p)
{
	std::string text = "slot=" + std::to_string(slot) + " pass=" + std::to_string(p.Pass) + " level=" +
		std::to_string(p.Level) + " sublevel=" + std::to_string(p.SubLevel) + " lives=" + std::to_string(p.Lives) +
		" score=" + std::to_string(std::llround(p.Score)) + " trophies=";
	for (size_t i = 0; i < p.Trophies.size(); ++i)
		text += (i ? "," : "") + std::to_string(p.Trophies[i]);
	return text;
}

} // namespace

bool Enabled()
{
	return Log().File != nullptr;
}

void Screen(std::string_view name)
{
	Write("screen " + std::string(name));
}

void Flow(std::string_view what)
{
	Write("flow " + std::string(what));
}

void Decided(std::string_view result, int slot, const TPlayer &record)
{
	Write("decided result=" + std::string(result) + " " + Record(slot, record));
}

void Loaded(int slot, const TPlayer &record)
{
	Write("loaded " + Record(slot, record));
}

void Stored(int slot, const TPlayer &record)
{
	Write("stored " + Record(slot, record));
}

} // namespace vantero::progresslog
