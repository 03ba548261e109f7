// What the user's folders hold in place of a file the game reads (a FIFO, a device, a folder, a
// symbolic link to one) is refused at once with a reason, never waited on; and a request to end
// the game ends it within its deadline even when a step never looks at the request.

#include "platform/PKeyValueStore.h"
#include "platform/PRegularFile.h"
#include "platform/PSystem.h"

#include "../config/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

using namespace vantero;
using namespace vantero::platform;
using namespace vantero::testing;
namespace fs = std::filesystem;

namespace {

// Runs Action in a child process; its exit status, or -1 when it had not ended after Seconds (a
// step that blocks: the child is then killed).
int StatusWithin(const std::function<int()> &action, double seconds)
{
	const pid_t child = ::fork();
	if (child == 0)
		::_exit(action());
	const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
	int status = 0;
	while (::waitpid(child, &status, WNOHANG) != child) {
		if (std::chrono::steady_clock::now() > until) {
			::kill(child, SIGKILL);
			::waitpid(child, &status, 0);
			return -1;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// The things that can stand where a file belongs.
struct TPlacedCase {
	const char *Name;
	std::function<void(const std::string &path)> Place;
	TRegularOpen Outcome;
	const char *Reason; // part of the reason when refused
};

const std::vector<TPlacedCase> &PlacedCases()
{
	static const std::vector<TPlacedCase> cases = {
		{"a FIFO", [](const std::string &p) { ::mkfifo(p.c_str(), 0600); }, TRegularOpen::Refused, "FIFO"},
		{"a symbolic link to a FIFO",
			[](const std::string &p) {
				::mkfifo((p + ".fifo").c_str(), 0600);
				fs::create_symlink(p + ".fifo", p);
			},
			TRegularOpen::Refused, "FIFO"},
		{"a symbolic link to a device", [](const std::string &p) { fs::create_symlink("/dev/zero", p); },
			TRegularOpen::Refused, "device"},
		{"a folder", [](const std::string &p) { fs::create_directories(p); }, TRegularOpen::Refused, "folder"},
		{"a symbolic link to a folder",
			[](const std::string &p) {
				fs::create_directories(p + ".d");
				fs::create_symlink(p + ".d", p);
			},
			TRegularOpen::Refused, "folder"},
		{"nothing", [](const std::string &) {}, TRegularOpen::Missing, ""},
		{"a symbolic link to nothing", [](const std::string &p) { fs::create_symlink(p + ".gone", p); },
			TRegularOpen::Missing, ""},
		{"a file", [](const std::string &p) { WriteTextFile(p, "text"); }, TRegularOpen::Opened, ""},
	};
	return cases;
}

} // namespace

TEST(RegularFile, OnlyARegularFileIsReadAndNothingBlocks)
{
	for (const TPlacedCase &c : PlacedCases()) {
		SCOPED_TRACE(c.Name);
		const TTempFolder temp;
		const std::string path = temp / "file";
		c.Place(path);
		const int status = StatusWithin([&] {
			std::string bytes, reason;
			const TRegularOpen outcome = ReadRegularFile(path, bytes, reason);
			if (outcome != c.Outcome)
				return 1;
			if (outcome == TRegularOpen::Refused && reason.find(c.Reason) == std::string::npos)
				return 2;
			if (outcome == TRegularOpen::Opened && bytes != "text")
				return 3;
			return 0;
		}, 5);
		EXPECT_EQ(status, 0) << "-1: it blocked; 1: another outcome; 2: another reason; 3: other bytes";
	}
}

TEST(RegularFile, StoreRefusesWhatIsNoFileAndSaysWhy)
{
	for (const TPlacedCase &c : PlacedCases()) {
		if (c.Outcome != TRegularOpen::Refused)
			continue;
		SCOPED_TRACE(c.Name);
		const TTempFolder temp;
		const std::string path = temp / "cfg/test.store";
		fs::create_directories(temp / "cfg");
		c.Place(path);
		const int status = StatusWithin([&] {
			std::string reason;
			if (TKeyValueStore::Open(path, reason))
				return 1;
			return reason.find(c.Reason) == std::string::npos ? 2 : 0;
		}, 5);
		EXPECT_EQ(status, 0) << "-1: it blocked; 1: it opened; 2: another reason";
	}
}

TEST(RegularFile, AFifoAtTheTemporaryNameFailsTheWriteWithoutBlocking)
{
	const TTempFolder temp;
	const std::string path = temp / "cfg/test.store";
	auto store = TKeyValueStore::Open(path);
	ASSERT_TRUE(store);
	ASSERT_TRUE(store->SetInteger("Kept", 1));
	::mkfifo((path + ".tmp").c_str(), 0600);
	const int status = StatusWithin([&] { return store->SetInteger("Lost", 2) ? 1 : 0; }, 5);
	EXPECT_EQ(status, 0) << "-1: it blocked; 1: it wrote";
	EXPECT_EQ(store->Integer("Kept"), 1);
	EXPECT_FALSE(store->Contains("Lost"));
}

TEST(TerminationDeadline, AStepThatNeverLooksAtTheRequestIsEndedInTime)
{
	struct TCase {
		const char *Name;
		unsigned Deadline;
		int Status; // -1: still running after three seconds
	};
	const TCase cases[] = {
		{"with a deadline", 1, 128 + SIGTERM},
		{"without one the request only waits to be looked at", 0, -1},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.Name);
		const int status = StatusWithin([&] {
			InstallTerminationHandlers();
			SetTerminationDeadline(c.Deadline);
			std::raise(SIGTERM);
			// A step that never looks (a blocking read, a long loading step).
			for (int i = 0; i < 100; ++i)
				::sleep(1);
			return 0;
		}, 3);
		EXPECT_EQ(status, c.Status);
	}
}
