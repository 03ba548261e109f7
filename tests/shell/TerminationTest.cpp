// The real game (the staged build/game folder) asked to end by SIGTERM, SIGINT or SIGHUP while it runs:
// in every stage it closes through its normal path, writes its settings store and exits with
// status 0 within two seconds, also in the middle of the first-run cache rebuild.

#include "config/UGRegistry.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

class Termination : public ::testing::Test {
protected:
	static void SetUpTestSuite()
	{
		Game = fs::path(VANTERO_BINARY_DIR) / "game";
		Home = fs::temp_directory_path() / ("vantero-termination-" + std::to_string(::getpid()));
		fs::remove_all(Home);
		for (const char *sub : {"config", "cache", "runtime"})
			fs::create_directories(Home / sub);
	}

	static void TearDownTestSuite() { fs::remove_all(Home); }

	void SetUp() override
	{
		if (!fs::exists(Game / "VanteroVista") || !fs::exists(Game / "Vantero.cfg"))
			GTEST_SKIP() << "the game is not staged in " << Game;
	}

	static fs::path StoreFile() { return Home / "config" / "Vantero Vista" / "Vantero Vista_16.store"; }
	static fs::path CacheFolder() { return Home / "cache" / "Vantero Vista"; }

	// Starts the staged game headless with the suite's home folders.
	static pid_t Start()
	{
		const pid_t pid = ::fork();
		if (pid == 0) {
			::setenv("SDL_VIDEODRIVER", "dummy", 1);
			::setenv("SDL_AUDIODRIVER", "dummy", 1);
			::setenv("VANTERO_RENDERER", "software", 1);
			::setenv("XDG_CONFIG_HOME", (Home / "config").c_str(), 1);
			::setenv("XDG_CACHE_HOME", (Home / "cache").c_str(), 1);
			::setenv("XDG_RUNTIME_DIR", (Home / "runtime").c_str(), 1);
			const std::string log = (Home / "game.log").string();
			if (!std::freopen(log.c_str(), "a", stdout) || !std::freopen(log.c_str(), "a", stderr))
				::_exit(126);
			const std::string program = (Game / "VanteroVista").string();
			::execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
			::_exit(127);
		}
		return pid;
	}

	// Waits until the condition holds or the time is up; false when it is up.
	static bool WaitFor(const std::function<bool()> &condition, std::chrono::milliseconds limit)
	{
		const auto until = Clock::now() + limit;
		while (!condition()) {
			if (Clock::now() > until)
				return false;
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return true;
	}

	// The exit status once the process has ended within the limit; -1 (and the process killed) otherwise.
	static int ExitStatusWithin(pid_t pid, std::chrono::milliseconds limit)
	{
		int status = 0;
		const bool ended = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
		if (!ended) {
			::kill(pid, SIGKILL);
			::waitpid(pid, &status, 0);
			return -1;
		}
		return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
	}

	static inline fs::path Game;
	static inline fs::path Home;
};

} // namespace

TEST_F(Termination, SignalClosesTheGameInEveryStage)
{
	enum class TStageWanted { Loaded, Splash, Rebuild };
	const struct {
		const char *Name;
		int Signal;
		TStageWanted Stage;
	} cases[] = {
		// First: a fresh start that loads completely (its cache serves nothing later).
		{"SIGTERM on the loading screen", SIGTERM, TStageWanted::Loaded},
		{"SIGINT during the splash", SIGINT, TStageWanted::Splash},
		{"SIGHUP (the session ends) during the splash", SIGHUP, TStageWanted::Splash},
		{"SIGTERM during the first-run cache rebuild", SIGTERM, TStageWanted::Rebuild},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.Name);
		// No store: the start is a first run, and the store seen afterwards was written by this run.
		fs::remove(StoreFile());
		fs::remove_all(CacheFolder());
		const pid_t pid = Start();
		ASSERT_GT(pid, 0);
		bool reached = false;
		switch (c.Stage) {
		case TStageWanted::Loaded:
			// The end of loading stores "LoadingTime" and "CheckSum".
			reached = WaitFor([] { return fs::exists(StoreFile()); }, std::chrono::seconds(120));
			break;
		case TStageWanted::Splash:
			std::this_thread::sleep_for(std::chrono::milliseconds(500));
			reached = !fs::exists(CacheFolder()) || fs::is_empty(CacheFolder());
			break;
		case TStageWanted::Rebuild:
			reached = WaitFor([] {
				std::error_code ignored;
				return fs::exists(CacheFolder()) && !fs::is_empty(CacheFolder(), ignored);
			}, std::chrono::seconds(30));
			break;
		}
		ASSERT_TRUE(reached) << "the stage was not reached; see " << (Home / "game.log");
		ASSERT_EQ(::kill(pid, c.Signal), 0);
		EXPECT_EQ(ExitStatusWithin(pid, std::chrono::milliseconds(2000)), 0) << "see " << (Home / "game.log");
		ASSERT_TRUE(fs::exists(StoreFile()));
		vantero::TGRegistry store(StoreFile().string());
		EXPECT_EQ(store.ReadInteger("FullScreen", -1), 1) << "the close writes the settings";
		EXPECT_TRUE(store.ValueExists("ScreenResolution"));
		if (c.Stage == TStageWanted::Rebuild) {
			EXPECT_FALSE(store.ValueExists("CheckSum")) << "an interrupted rebuild is done again at the next start";
		}
	}
}
