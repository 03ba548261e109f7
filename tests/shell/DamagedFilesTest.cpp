// The real game (a linked copy of the staged build/game folder) started on damaged files of its own
// cache and folder: a damaged cached bundle (or a FIFO or device in its place) is written again in
// the same start, a missing sound is named and left silent; either way the game loads and closes normally.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string ReadText(const fs::path &path)
{
	std::ifstream file(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path &path, const std::string &text)
{
	std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class DamagedFiles : public ::testing::Test {
protected:
	static void SetUpTestSuite()
	{
		Root = fs::temp_directory_path() / ("vantero-damaged-" + std::to_string(::getpid()));
		fs::remove_all(Root);
		const fs::path staged = fs::path(VANTERO_BINARY_DIR) / "game";
		if (!fs::exists(staged / "VanteroVista") || !fs::exists(staged / "Vantero.cfg"))
			return;
		// Hard links: removing a file from the copy leaves the staged folder whole.
		fs::create_directories(Root);
		fs::copy(staged, Game(), fs::copy_options::recursive | fs::copy_options::create_hard_links);
		for (const char *sub : {"config", "cache", "runtime"})
			fs::create_directories(Root / "home" / sub);
		// One first start fills the cache that the cases damage.
		FirstStartLoaded = StartUntilLoaded() == 0;
	}

	static void TearDownTestSuite() { fs::remove_all(Root); }

	void SetUp() override
	{
		if (!fs::exists(Game() / "VanteroVista"))
			GTEST_SKIP() << "the game is not staged in " << VANTERO_BINARY_DIR << "/game";
		ASSERT_TRUE(FirstStartLoaded) << "the first start did not load; see " << Log();
	}

	static fs::path Game() { return Root / "game"; }
	static fs::path Log() { return Root / "game.log"; }
	static fs::path StoreFile() { return Root / "home" / "config" / "Vantero Vista" / "Vantero Vista_16.store"; }
	static fs::path CacheFolder() { return Root / "home" / "cache" / "Vantero Vista"; }

	// Starts the game headless (its output replacing the log), waits for the end of its loading (the
	// store gains "LoadingTime") and closes it with SIGTERM: its exit status, or -1 when it never
	// finished loading (or did not end within ten seconds of the signal).
	static int StartUntilLoaded()
	{
		fs::remove(Log());
		const pid_t pid = ::fork();
		if (pid == 0) {
			::setenv("SDL_VIDEODRIVER", "dummy", 1);
			::setenv("SDL_AUDIODRIVER", "dummy", 1);
			::setenv("VANTERO_RENDERER", "software", 1);
			::setenv("VANTERO_DESKTOP", "1280x720", 1);
			::setenv("XDG_CONFIG_HOME", (Root / "home" / "config").c_str(), 1);
			::setenv("XDG_CACHE_HOME", (Root / "home" / "cache").c_str(), 1);
			::setenv("XDG_RUNTIME_DIR", (Root / "home" / "runtime").c_str(), 1);
			if (!std::freopen(Log().c_str(), "a", stdout) || !std::freopen(Log().c_str(), "a", stderr))
				::_exit(126);
			const std::string program = (Game() / "VanteroVista").string();
			::execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
			::_exit(127);
		}
		if (pid < 0)
			return -1;
		int status = 0;
		bool ended = false;
		bool loaded = false;
		const auto until = Clock::now() + std::chrono::minutes(3);
		while (!ended && !loaded && Clock::now() < until) {
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
			ended = ::waitpid(pid, &status, WNOHANG) == pid;
			loaded = ReadText(StoreFile()).find("\nI LoadingTime ") != std::string::npos;
		}
		if (!ended) {
			::kill(pid, loaded ? SIGTERM : SIGKILL);
			const auto stop = Clock::now() + std::chrono::seconds(10);
			while (!(ended = ::waitpid(pid, &status, WNOHANG) == pid) && Clock::now() < stop)
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
			if (!ended) {
				::kill(pid, SIGKILL);
				::waitpid(pid, &status, 0);
				return -1;
			}
		}
		if (!loaded)
			return -1;
		return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
	}

	// The store with only the graphics checksum: the next start is warm and records its loading anew.
	static void ForgetLoadingTime()
	{
		const std::string text = ReadText(StoreFile());
		const size_t at = text.find("\nI CheckSum ");
		ASSERT_NE(at, std::string::npos) << text;
		const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at);
		WriteText(StoreFile(), "VanteroStore 1\n" + line + "end 1\n");
	}

	static inline fs::path Root;
	static inline bool FirstStartLoaded = false;
};

} // namespace

TEST_F(DamagedFiles, GameLoadsAndSaysWhatItDid)
{
	const auto flipBit = [](const fs::path &file) {
		std::string bytes = ReadText(file);
		bytes[bytes.size() / 3] ^= 0x10;
		WriteText(file, bytes);
	};
	const struct {
		const char *Name;
		const char *Damaged; // the file damaged, under the cache folder (bundles) or the game folder
		std::function<void(const fs::path &)> Damage;
		const char *Said;
	} cases[] = {
		{"a truncated bundle", "base.32.pak",
			[](const fs::path &file) { fs::resize_file(file, fs::file_size(file) / 2); }, "has been written again"},
		{"a bundle with one bit flipped", "L1033.32.pak", flipBit, "has been written again"},
		// Neither may hang the start: read, it would wait for a writer or never end.
		{"a FIFO in place of a bundle", "L1033.32.pak",
			[](const fs::path &file) {
				fs::remove(file);
				::mkfifo(file.c_str(), 0600);
			},
			"it is a FIFO (named pipe), not a file"},
		{"a symbolic link to a device in place of a bundle", "base.32.pak",
			[](const fs::path &file) {
				fs::remove(file);
				fs::create_symlink("/dev/zero", file);
			},
			"it is a device, not a file"},
		{"a missing sound", "audio/fx/bonus1 explode.ogg", [](const fs::path &file) { fs::remove(file); },
			"\"audio/fx/bonus1 explode.ogg\" cannot be opened"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.Name);
		const bool bundle = std::string(c.Damaged).find('/') == std::string::npos;
		const fs::path file = (bundle ? CacheFolder() : Game()) / c.Damaged;
		ASSERT_TRUE(fs::exists(file)) << file;
		const std::string whole = ReadText(file);
		c.Damage(file);
		ForgetLoadingTime();
		EXPECT_EQ(StartUntilLoaded(), 0) << "see " << Log();
		const std::string said = ReadText(Log());
		EXPECT_NE(said.find(c.Said), std::string::npos) << said;
		if (bundle) {
			EXPECT_TRUE(ReadText(file) == whole) << "the rebuilt bundle differs from the one first written";
		}
	}
}
