// Start-up failures of the real program: each ends with its message on stderr, a non-zero
// exit status, and nothing written to the settings store.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The outcome of one run. ExitStatus stays -1 when the pipe could not be opened or the child did
// not exit normally. Output holds stdout and stderr merged.
struct TRunResult {
	int ExitStatus = -1;
	std::string Output;
};

// Each test gets its own temporary tree. The game folder holds the program, its library and the
// two graphics folders a start looks for. Separate config, cache and runtime folders are where Run
// points the XDG variables.
class StartupFailure : public ::testing::Test {
protected:
	void SetUp() override
	{
		// The process id and the test name keep the folder apart from other runs and from the
		// other tests here. remove_all clears anything an aborted earlier run left behind.
		Root = fs::temp_directory_path() / ("vantero-startup-" + std::to_string(::getpid()) + "-"
			+ ::testing::UnitTest::GetInstance()->current_test_info()->name());
		fs::remove_all(Root);
		Game = Root / "game";
		fs::create_directories(Game / "graphics/base/R800x600");
		fs::create_directories(Game / "graphics/L1033");
		fs::create_directories(Root / "config");
		fs::create_directories(Root / "cache");
		fs::create_directories(Root / "runtime");
		// copy_file throws when the built program or library is missing, which fails the test in
		// SetUp.
		fs::copy_file(fs::path(VANTERO_BINARY_DIR) / "VanteroVista", Game / "VanteroVista");
		fs::copy_file(fs::path(VANTERO_BINARY_DIR) / "libTolvane.so", Game / "libTolvane.so");
	}

	void TearDown() override { fs::remove_all(Root); }

	void WriteConfigXml(const std::string &text) const
	{
		// Replaces any earlier Config.xml. MissingConfigurationFile writes none, so its start
		// finds no such file.
		std::ofstream(Game / "Config.xml") << text;
	}

	TRunResult Run() const
	{
		// The dummy SDL drivers let the program start with no display or sound device. timeout
		// stops a hang after 20 seconds with status 124, and 2>&1 sends stderr into the captured
		// text.
		const std::string command = "cd '" + Game.string() + "' && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"
			+ " XDG_CONFIG_HOME='" + (Root / "config").string() + "' XDG_CACHE_HOME='" + (Root / "cache").string()
			+ "' XDG_RUNTIME_DIR='" + (Root / "runtime").string() + "' LANG=en_US.UTF-8 timeout 20 ./VanteroVista 2>&1";
		TRunResult result;
		FILE *pipe = ::popen(command.c_str(), "r");
		std::array<char, 512> buffer{};
		// fgets takes at most 511 characters per call, so a longer line arrives in pieces that are
		// appended in order.
		while (pipe && std::fgets(buffer.data(), buffer.size(), pipe))
			result.Output += buffer.data();
		const int status = pipe ? ::pclose(pipe) : -1;
		// A child ended by a signal maps to -1, which still counts as non-zero in the checks.
		result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		return result;
	}

	bool StoreWritten() const
	{
		// The path matches the XDG_CONFIG_HOME set in Run. Only the file's presence is checked.
		return fs::exists(Root / "config" / "Vantero Vista" / "Vantero Vista_16.store");
	}

	fs::path Root;
	fs::path Game;
};

} // namespace

TEST_F(StartupFailure, MissingConfigurationFile)
{
	const TRunResult result = Run();
	EXPECT_NE(result.ExitStatus, 0);
	EXPECT_NE(result.Output.find("Vantero.cfg"), std::string::npos) << result.Output;
	EXPECT_FALSE(StoreWritten());
}

TEST_F(StartupFailure, MalformedDocument)
{
	// The Unclosed element is never closed, so the document cannot be parsed.
	WriteConfigXml("<Vantero CellSize=\"50\"><Unclosed></Vantero>");
	const TRunResult result = Run();
	EXPECT_NE(result.ExitStatus, 0);
	EXPECT_NE(result.Output.find("not well-formed"), std::string::npos) << result.Output;
	EXPECT_FALSE(StoreWritten());
}

TEST_F(StartupFailure, WrongRootElement)
{
	WriteConfigXml("<Game/>");
	const TRunResult result = Run();
	EXPECT_NE(result.ExitStatus, 0);
	EXPECT_NE(result.Output.find("Vantero"), std::string::npos) << result.Output;
	EXPECT_FALSE(StoreWritten());
}

TEST_F(StartupFailure, MissingLanguageFolder)
{
	fs::remove_all(Game / "graphics/L1033");
	const TRunResult result = Run();
	EXPECT_NE(result.ExitStatus, 0);
	EXPECT_NE(result.Output.find("Can not find \"graphics/L1033\""), std::string::npos) << result.Output;
	EXPECT_FALSE(StoreWritten());
}

TEST_F(StartupFailure, MissingLayoutFolder)
{
	fs::remove_all(Game / "graphics/base/R800x600");
	const TRunResult result = Run();
	EXPECT_NE(result.ExitStatus, 0);
	// The expected message names graphics/R800x600, although the folder removed is
	// graphics/base/R800x600.
	EXPECT_NE(result.Output.find("Can not find \"graphics/R800x600\""), std::string::npos) << result.Output;
	EXPECT_FALSE(StoreWritten());
}

TEST_F(StartupFailure, SecondInstance)
{
	// A first instance holds the lock: a child that takes it the way the game does.
	WriteConfigXml("<Vantero/>");
	const std::string lock = (Root / "runtime").string();
	// The shell opens descriptor 9 on the lock file, takes a non-blocking flock, then becomes
	// sleep. sleep keeps the descriptor, so the lock is held for up to 30 seconds; if the lock is
	// already taken, the child just exits.
	const std::string holder = "exec 9>'" + lock + "/Vantero Vista.lock'; flock -n 9 && exec sleep 30";
	const pid_t child = ::fork();
	if (child == 0) {
		::execl("/bin/sh", "sh", "-c", holder.c_str(), static_cast<char *>(nullptr));
		::_exit(127);
	}
	::usleep(300000);
	// The 300 ms pause before this gives the child time to take the lock. Killing and reaping the
	// child afterwards releases the lock and leaves no zombie.
	const TRunResult result = Run();
	::kill(child, SIGKILL);
	::waitpid(child, nullptr, 0);
	EXPECT_NE(result.ExitStatus, 0);
	EXPECT_NE(result.Output.find("Vantero already running!"), std::string::npos) << result.Output;
	EXPECT_FALSE(StoreWritten());
}

TEST_F(StartupFailure, SettingsStoreThatIsNoFile)
{
	// What stands at the store's name is refused at once, named, and left as it was.
	WriteConfigXml("<Vantero/>");
	const fs::path folder = Root / "config" / "Vantero Vista";
	const fs::path store = folder / "Vantero Vista_16.store";
	// Each case gives a label, a function that puts an object at the store path, and a phrase the
	// error output must contain.
	const struct {
		const char *Name;
		void (*Place)(const fs::path &);
		const char *Said;
	} cases[] = {
		{"a FIFO", [](const fs::path &p) { ::mkfifo(p.c_str(), 0600); }, "it is a FIFO (named pipe), not a file"},
		{"a symbolic link to a device", [](const fs::path &p) { fs::create_symlink("/dev/zero", p); },
			"it is a device, not a file"},
		{"a folder", [](const fs::path &p) { fs::create_directories(p); }, "it is a folder, not a file"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.Name);
		// The folder is rebuilt on each pass so the previous case's object is gone.
		fs::remove_all(folder);
		fs::create_directories(folder);
		c.Place(store);
		const auto started = std::chrono::steady_clock::now();
		const TRunResult result = Run();
		const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
		EXPECT_NE(result.ExitStatus, 0);
		// Opening a FIFO that has no writer blocks, so a start that opened it would end only at
		// the 20-second timeout. The 124 check and the 10-second limit both catch such a start.
		EXPECT_NE(result.ExitStatus, 124) << "the start hung until the timeout";
		EXPECT_LT(seconds, 10);
		EXPECT_NE(result.Output.find("TGRegistry.Create failed"), std::string::npos) << result.Output;
		EXPECT_NE(result.Output.find(c.Said), std::string::npos) << result.Output;
		EXPECT_NE(result.Output.find(store.string()), std::string::npos) << result.Output;
		// symlink_status does not follow links, so this checks the object placed there rather than
		// its target.
		EXPECT_TRUE(fs::exists(fs::symlink_status(store))) << "what stood there is left alone";
	}
}
