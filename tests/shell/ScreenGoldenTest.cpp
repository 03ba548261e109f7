// The real program, run headless through the screenshot tool, draws the splash, the loading
// screen and the framed border as the golden pictures show (compared at 1/8 scale, with a tolerance).
// Set VANTERO_UPDATE_GOLDEN=1 to write new golden pictures after an intended change.

#include "render/UGraphicsFile.h"
#include "render/UGSoftwareSurface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;
using namespace vantero;

namespace {

// The golden pictures hold the screen at 1/8 of its size in each direction, so an 800x600 frame is
// compared as 100x75 blocks and a 1920x1080 frame as 240x135.
constexpr int Scale = 8;

// The picture reduced to 1/Scale by averaging each Scale x Scale block (RGB, opaque).
TGSoftwareSurface Reduce(const TGSoftwareSurface &picture)
{
	// The integer division drops any columns or rows that do not fill a whole block: a width of
	// 1021 gives 127 blocks, and its last 5 columns are never read.
	TGSoftwareSurface small(picture.Width() / Scale, picture.Height() / Scale);
	for (int y = 0; y < small.Height(); ++y)
		for (int x = 0; x < small.Width(); ++x) {
			// An int is wide enough for each sum, because a block adds at most 64 × 255 = 16320
			// per channel.
			int sum[3] = {0, 0, 0};
			for (int j = 0; j < Scale; ++j)
				for (int i = 0; i < Scale; ++i) {
					const uint32_t p = picture.Pixel(x * Scale + i, y * Scale + j);
					// Red, green and blue come from bits 16–23, 8–15 and 0–7; the source alpha
					// plays no part in the average.
					sum[0] += (p >> 16) & 0xFF;
					sum[1] += (p >> 8) & 0xFF;
					sum[2] += p & 0xFF;
				}
			const int n = Scale * Scale;
			// Each average is truncated by the integer division, and the block is written fully
			// opaque.
			small.SetPixel(x, y, 0xFF000000u | (uint32_t(sum[0] / n) << 16) | (uint32_t(sum[1] / n) << 8) | uint32_t(sum[2] / n));
		}
	return small;
}

// Decodes the saved frame and copies its first picture with every alpha byte forced to 0xFF, so
// opacity in the file cannot affect the comparison.
TGSoftwareSurface LoadPicture(const fs::path &path)
{
	const std::vector<uint8_t> bytes = ReadFileBytes(path.string());
	const auto file = DecodeGraphicsFile(path.string(), bytes.data(), bytes.size());
	const TGSoftwareSurface &picture = file->Picture(0);
	TGSoftwareSurface copy(picture.Width(), picture.Height());
	for (int y = 0; y < picture.Height(); ++y)
		for (int x = 0; x < picture.Width(); ++x)
			copy.SetPixel(x, y, picture.Pixel(x, y) | 0xFF000000u);
	return copy;
}

// Writes a binary PPM: the header, then 3 bytes per pixel in rows from the top. Alpha is dropped,
// and if the file cannot be opened the assertion returns at once.
void WritePpm(const fs::path &path, const TGSoftwareSurface &picture)
{
	FILE *file = std::fopen(path.string().c_str(), "wb");
	ASSERT_NE(file, nullptr);
	std::fprintf(file, "P6\n%d %d\n255\n", picture.Width(), picture.Height());
	for (int y = 0; y < picture.Height(); ++y)
		for (int x = 0; x < picture.Width(); ++x) {
			const uint32_t p = picture.Pixel(x, y);
			const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
				static_cast<unsigned char>(p)};
			std::fwrite(rgb, 1, 3, file);
		}
	std::fclose(file);
}

// A missing or unreadable golden gives a 0x0 surface, so the size assertions in ExpectLikeGolden
// fail with the golden's name instead of reading past the picture.
TGSoftwareSurface LoadPpm(const fs::path &path)
{
	FILE *file = std::fopen(path.string().c_str(), "rb");
	if (!file)
		return TGSoftwareSurface(0, 0);
	int width = 0;
	int height = 0;
	int depth = 0;
	// The spaces in the format skip any whitespace, newlines included, so the header that WritePpm
	// writes parses. Only a maximum value of 255 is accepted, matching one byte per channel.
	if (std::fscanf(file, "P6 %d %d %d", &width, &height, &depth) != 3 || depth != 255) {
		std::fclose(file);
		return TGSoftwareSurface(0, 0);
	}
	// Consumes the single whitespace byte after the maximum value; without it every pixel would be
	// shifted by one byte.
	std::fgetc(file);
	TGSoftwareSurface picture(width, height);
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x) {
			unsigned char rgb[3] = {0, 0, 0};
			// On a short file this leaves only the current row; the rows after it try to read
			// again and fail in the same way.
			if (std::fread(rgb, 1, 3, file) != 3)
				break;
			picture.SetPixel(x, y, 0xFF000000u | (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2]);
		}
	std::fclose(file);
	return picture;
}

class ScreenGolden : public ::testing::Test {
protected:
	static void SetUpTestSuite()
	{
		// A folder per process keeps concurrent runs apart, and removing it first clears anything
		// left by an earlier run with the same id.
		Root = fs::temp_directory_path() / ("vantero-golden-" + std::to_string(::getpid()));
		fs::remove_all(Root);
		Game = Root / "game";
		fs::create_directories(Game);
		const fs::path bin = VANTERO_BINARY_DIR;
		const std::string quiet = " >" + (Root / "setup.log").string() + " 2>&1";
		// The && stops artgen from running when cfgbuild fails. Both tools write to setup.log,
		// which each test names when Ready is false.
		Ready = std::system(("'" + (bin / "tools/cfgbuild/cfgbuild").string() + "' '" VANTERO_SOURCE_DIR "/data' '"
					+ Game.string() + "'" + quiet).c_str()) == 0
			&& std::system(("'" + (bin / "tools/artgen/artgen").string() + "' --out '" + (Game / "graphics").string()
					+ "' --module loading --module border --module cursor --module fonts --quiet" + quiet).c_str()) == 0;
		// The program and its library sit next to the generated data in the folder that Shoot
		// passes as --game.
		fs::copy_file(bin / "VanteroVista", Game / "VanteroVista");
		fs::copy_file(bin / "libTolvane.so", Game / "libTolvane.so");
	}

	static void TearDownTestSuite() { fs::remove_all(Root); }

	// Runs the screenshot tool with the script; the home folder is fresh for every run.
	static bool Shoot(const std::string &desktop, const std::string &script, const std::string &home)
	{
		// The script is wrapped in single quotes, so it must not contain one. Output is appended
		// to shot.log, so it builds up over all the runs.
		const std::string command = "'" + (fs::path(VANTERO_BINARY_DIR) / "tools/shot/shot").string() + "' --game '"
			+ Game.string() + "' --home '" + (Root / home).string() + "' --no-manager --desktop " + desktop + " -e '" + script
			+ "' >>'" + (Root / "shot.log").string() + "' 2>&1";
		return std::system(command.c_str()) == 0;
	}

	// Shoot, keeping what the tool printed.
	static std::string ShootOutput(const std::string &desktop, const std::string &script, const std::string &home)
	{
		// The log for each home is overwritten, and it is returned even when the tool fails, so
		// the caller's message shows what was printed.
		const fs::path log = Root / (home + ".out");
		const std::string command = "'" + (fs::path(VANTERO_BINARY_DIR) / "tools/shot/shot").string() + "' --game '"
			+ Game.string() + "' --home '" + (Root / home).string() + "' --no-manager --desktop " + desktop + " -e '" + script
			+ "' >'" + log.string() + "' 2>&1";
		if (std::system(command.c_str()) != 0)
			ADD_FAILURE() << "shot failed";
		std::ifstream file(log);
		return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
	}

	static void ExpectLikeGolden(const fs::path &frame, const std::string &golden)
	{
		// Golden files hold reduced pictures, so the frame is reduced both when it is written as a
		// new golden and when it is compared.
		const TGSoftwareSurface actual = Reduce(LoadPicture(frame));
		const fs::path goldenPath = fs::path(VANTERO_SOURCE_DIR) / "tests/fixtures/golden" / golden;
		if (std::getenv("VANTERO_UPDATE_GOLDEN"))
			WritePpm(goldenPath, actual);
		const TGSoftwareSurface expected = LoadPpm(goldenPath);
		ASSERT_EQ(expected.Width(), actual.Width()) << golden;
		ASSERT_EQ(expected.Height(), actual.Height()) << golden;
		long total = 0;
		int worst = 0;
		// The shifts 0, 8 and 16 compare blue, green and red; alpha is not compared.
		for (int y = 0; y < actual.Height(); ++y)
			for (int x = 0; x < actual.Width(); ++x)
				for (int shift = 0; shift <= 16; shift += 8) {
					const int d = std::abs(int((actual.Pixel(x, y) >> shift) & 0xFF) - int((expected.Pixel(x, y) >> shift) & 0xFF));
					total += d;
					worst = std::max(worst, d);
				}
		// For 100x75 blocks there are 22500 channel values, so the mean stays under 3 only while
		// the total is below 67500.
		const double mean = double(total) / (3.0 * actual.Width() * actual.Height());
		EXPECT_LT(mean, 3.0) << golden << ": mean difference per channel";
		EXPECT_LT(worst, 48) << golden << ": largest block difference";
	}

	static inline fs::path Root;
	static inline fs::path Game;
	static inline bool Ready = false;
};

} // namespace

TEST_F(ScreenGolden, SplashThenLoadingScreenAt800x600)
{
	ASSERT_TRUE(Ready) << "see " << (Root / "setup.log");
	const fs::path splash = Root / "splash.png";
	const fs::path loading = Root / "loading.png";
	ASSERT_TRUE(Shoot("800x600", "wait 10; save " + splash.string() + "; loaded; wait 3; save " + loading.string(), "home-800"));
	ExpectLikeGolden(splash, "splash-800x600.ppm");
	ExpectLikeGolden(loading, "loaded-800x600.ppm");
}

TEST_F(ScreenGolden, FramedBorderAt1920x1080)
{
	ASSERT_TRUE(Ready) << "see " << (Root / "setup.log");
	const fs::path framed = Root / "framed.png";
	// The desktop text is spliced into the command unquoted, so --original-size reaches the tool
	// as an option of its own.
	ASSERT_TRUE(Shoot("1920x1080 --original-size", "loaded; wait 3; save " + framed.string(), "home-1920"));
	ExpectLikeGolden(framed, "framed-1920x1080.ppm");
}

TEST_F(ScreenGolden, FilledScreenWithBarsAt2560x1080)
{
	// The 1280x720 layout at the scale 1.5, the bars beside it showing the border art at the same scale.
	ASSERT_TRUE(Ready) << "see " << (Root / "setup.log");
	const fs::path filled = Root / "filled.png";
	ASSERT_TRUE(Shoot("2560x1080", "loaded; wait 3; save " + filled.string(), "home-2560"));
	ExpectLikeGolden(filled, "filled-2560x1080.ppm");
}

TEST_F(ScreenGolden, FirstStartBuildsTheBundleCacheAndTheNextStartReusesIt)
{
	ASSERT_TRUE(Ready) << "see " << (Root / "setup.log");
	// All four starts share the home folder "home-cache", so the cache written by the first start
	// is there for the next.
	const fs::path cache = Root / "home-cache" / "cache" / "Vantero Vista";
	ASSERT_TRUE(Shoot("1024x768", "loaded", "home-cache"));
	std::map<std::string, fs::file_time_type> built;
	for (const auto &entry : fs::directory_iterator(cache))
		if (entry.path().extension() == ".pak")
			built[entry.path().filename().string()] = entry.last_write_time();
	EXPECT_TRUE(built.count("base.32.pak")) << "the first start writes the bundles";
	// Only files ending in .pak are counted.
	EXPECT_EQ(built.size(), 32u) << "4 group bundles and 28 level bundles";

	ASSERT_TRUE(Shoot("1024x768", "loaded", "home-cache"));
	for (const auto &[name, time] : built)
		EXPECT_EQ(fs::last_write_time(cache / name), time) << name << " was rebuilt although nothing changed";

	// A corrupt bundle is dropped when it fails to load, and the same start rebuilds the cache.
	{
		// The temporary stream truncates the bundle and writes plain text, and it is closed when
		// the statement ends, before the next start.
		std::ofstream(cache / "base.32.pak", std::ios::binary | std::ios::trunc) << "not a bundle";
	}
	EXPECT_TRUE(Shoot("1024x768", "loaded", "home-cache")) << "a corrupt bundle is rebuilt and loading goes on";
	// A size over 1000 bytes shows that the text was replaced by a rebuilt bundle.
	EXPECT_GT(fs::file_size(cache / "base.32.pak"), 1000u);
	ASSERT_TRUE(Shoot("1024x768", "loaded", "home-cache"));
	EXPECT_TRUE(fs::exists(cache / "base.32.pak"));
}

TEST_F(ScreenGolden, ClickOnTheLoadingButtonFadesToTheGameInHalfASecond)
{
	ASSERT_TRUE(Ready) << "see " << (Root / "setup.log");
	// Frames of 0.02 s; the button lies over the loading bar of the 800x600 layout at (400, 520), shown
	// at the scale 1.28 on this desktop; a click beside it does nothing.
	const std::string output = ShootOutput("1024x768",
		"loaded; wait 2; click 40 40; wait 2; stage; click 512 666; stage; wait 24; stage; wait 2; stage", "home-click");
	// The 800x600 layout scaled by 1.28 fills 1024x768 exactly, so the button at (400, 520) lands
	// at (512, 665.6), which is clicked as (512, 666). The stages read 5 after the stray click and
	// 6 after the real one; after 24 frames of 0.02 s (0.48 s) the stage is still 6, and two
	// frames later (0.52 s) it is 7.
	EXPECT_NE(output.find("shot: stage 5\nshot: stage 6\nshot: stage 6\nshot: stage 7\n"), std::string::npos) << output;
}
