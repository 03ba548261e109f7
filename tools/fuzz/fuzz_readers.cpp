// libFuzzer harness of the readers of pictures, ".gfx" files and ".pak" bundles. Not part of the
// normal build: see build.sh. The target is chosen by FUZZ_TARGET: png, gif, jpg (decoders),
// gfx (a ".gfx" loaded into a pool), pak (bundle bytes as stored) or content (the uncompressed
// content of a bundle, compressed before loading). Run with --make-seeds=DIR first to write a
// seed file for the target.

#include "../../tests/render/TestPictures.h"

#include "config/UConfig.h"
#include "config/UUtils.h"
#include "platform/PSoftwareBackend.h"
#include "render/UD3DDevice.h"
#include "render/UGraphicsFile.h"
#include "render/USpritePool.h"
#include "render/UValueStream.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace vantero;
namespace fs = std::filesystem;

namespace {

// The FUZZ_TARGET value, or "png" when unset; every call to LLVMFuzzerTestOneInput branches on it.
std::string Target;
pugi::xml_document Document;
std::unique_ptr<TXMLVanteroType> Root;
// RenderDevice is pointed at this device, so it is held here for the whole run rather than in a
// local.
std::unique_ptr<TD3DDevice> Device;

// The file is truncated, so a shorter input never keeps the tail of the one before. Missing parent
// folders are made first.
void WriteFile(const fs::path &path, const uint8_t *data, size_t size)
{
	fs::create_directories(path.parent_path());
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
}

// A missing or unreadable file gives an empty vector, because the stream fails and both iterators
// compare equal.
std::vector<uint8_t> ReadFile(const fs::path &path)
{
	std::ifstream file(path, std::ios::binary);
	return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The four sample pictures come from the test helpers. They go under graphics/seed relative to the
// current folder, which by then is the work folder.
void PutSamples()
{
	using namespace rendertest;
	auto put = [](const std::string &name, const std::vector<uint8_t> &bytes) {
		WriteFile(fs::path("graphics/seed") / name, bytes.data(), bytes.size());
	};
	put("hud.2.png", PngBytes(8, 4, Gradient(8, 4), true));
	put("hud_a.2.png", PngBytes(8, 4, Solid(8, 4, 0xFF00004D), false));
	put("walk.gif", GifBytes(3, 2, {0xFF0000, 0x00FF00}, {{0, 0, 3, 2, {0, 1, 0, 1, 0, 1}, 1}, {1, 0, 2, 2, {1, 1, 0, 0}, -1}}));
	put("back.jpg", JpegBytes(8, 8, Gradient(8, 8)));
}

// Decoder targets take the sample whose three-letter extension is the target. "gfx" reads back
// graphics/seed.gfx after loading the seed folder. "pak" and "content" save the folder as the
// bundle "fz", and "content" also inflates it.
void MakeSeed(const std::string &folder)
{
	PutSamples();
	std::vector<uint8_t> seed;
	if (Target == "png" || Target == "gif" || Target == "jpg") {
		// Only these three are looked at, so hud_a.2.png never becomes a seed.
		const char *names[] = {"hud.2.png", "walk.gif", "back.jpg"};
		for (const char *name : names)
			if (FileExtension3(name) == Target)
				seed = ReadFile(fs::path("graphics/seed") / name);
	} else if (Target == "gfx") {
		TSpritePool pool(false);
		pool.LoadFolder("seed", "seed", false, true);
		seed = ReadFile("graphics/seed.gfx");
	} else {
		TSpritePool pool(false);
		pool.LoadFolder("seed", "fz", true, false);
		pool.SaveBundle("fz");
		seed = ReadFile(BundleFileName("fz"));
		if (Target == "content") {
			TZlibSource source(seed.data(), seed.size());
			// 2u << 20 is 2,097,152 bytes. Resizing to the count Read returns trims the buffer to
			// the content, and any content beyond that size is cut off.
			std::vector<uint8_t> content(2u << 20);
			content.resize(source.Read(content.data(), content.size()));
			seed = content;
		}
	}
	WriteFile(fs::path(folder) / ("seed-" + Target), seed.data(), seed.size());
}

// libpng refuses a chunk whose CRC does not match before its decoder sees a byte of it, and nearly
// every mutation breaks one: the CRCs are written anew over the mutated chunks, so that what gets
// fuzzed is what the chunks hold.
std::vector<uint8_t> WithPngCrcsRewritten(const uint8_t *data, size_t size)
{
	std::vector<uint8_t> bytes(data, data + size);
	// Chunks start after the 8-byte signature. Each chunk takes 4 length bytes, 4 type bytes, the
	// data and 4 CRC bytes, which is 12 + length in all. For example, an IEND chunk with length 0
	// moves at forward by 12.
	for (size_t at = 8; at + 12 <= bytes.size();) {
		const size_t length = static_cast<size_t>(bytes[at]) << 24 | static_cast<size_t>(bytes[at + 1]) << 16 |
			static_cast<size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
		// The check is written as a subtraction, safe because the loop test keeps at + 12 within
		// the size, so a huge length cannot wrap around. The first chunk that does not fit ends
		// the rewriting, and the bytes from there on stay as mutated.
		if (length > bytes.size() - at - 12)
			break;
		// The CRC covers the type and the data: length + 4 bytes starting at at + 4.
		const uLong crc = crc32(0, bytes.data() + at + 4, static_cast<uInt>(length + 4));
		for (size_t k = 0; k < 4; ++k)
			bytes[at + 8 + length + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
		at += 12 + length;
	}
	return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	const char *target = std::getenv("FUZZ_TARGET");
	Target = target ? target : "png";
	const fs::path work = fs::temp_directory_path() / ("vantero-fuzz-" + Target);
	fs::create_directories(work / "graphics");
	// The --make-seeds folder is made absolute before current_path moves to the work folder, so a
	// relative DIR still means the folder the run started in.
	const std::string seeds = [&] {
		for (int i = 1; i < *argc; ++i)
			if (std::strncmp((*argv)[i], "--make-seeds=", 13) == 0)
				return fs::absolute((*argv)[i] + 13).string();
		return std::string();
	}();
	fs::current_path(work);
	// Whatever goes under the XDG cache folder lands inside the work folder.
	setenv("XDG_CACHE_HOME", (work / "cache").c_str(), 1);
	Document.load_string("<Vantero Force16Bit=\"0\" MinimumVideoMemoryTo32Bit=\"0\" LoadFromGFX=\"1\" Dithering=\"1\"/>");
	Root = GetVantero(Document);
	Config = Root.get();
	Device = std::make_unique<TD3DDevice>();
	// The factory returns nullptr when the software backend's Create fails.
	Device->BackendFactory = [](platform::TWindowHandle window, const platform::TPresentParams &params)
		-> std::unique_ptr<platform::IRenderBackend> {
		auto backend = std::make_unique<platform::TSoftwareBackend>(window);
		if (!backend->Create(params))
			return nullptr;
		return backend;
	};
	RenderDevice = Device.get();
	bool firstRun = false;
	// The seeds are made only after the device is open, since MakeSeed loads sprite pools. The
	// firstRun result is not looked at.
	Device->Open(64, 48, {}, {}, firstRun, false, false, false);
	if (!seeds.empty()) {
		MakeSeed(seeds);
		std::exit(0);
	}
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	try {
		if (Target == "png" || Target == "gif" || Target == "jpg") {
			std::unique_ptr<TGraphicsFile> file;
			if (Target == "png") {
				// Only PNG input goes through the CRC rewrite; GIF and JPEG bytes reach the
				// decoder as they are. The name carries the target's extension.
				const std::vector<uint8_t> png = WithPngCrcsRewritten(data, size);
				file = DecodeGraphicsFile("fuzz.2.png", png.data(), png.size());
			} else
				file = DecodeGraphicsFile("fuzz.2." + Target, data, size);
			// A decoded frame without a positive width aborts, which counts as a finding.
			for (int f = 0; f < file->FrameCount(); ++f)
				if (file->Picture(f).Width() <= 0)
					std::abort();
		} else if (Target == "gfx") {
			WriteFile("graphics/fz.gfx", data, size);
			TSpritePool pool(false);
			pool.LoadFolder("fz", "fz", false, true);
		} else {
			std::vector<uint8_t> bytes(data, data + size);
			if (Target == "content") {
				// "content" input is deflated at level 1 into a buffer of compressBound size, then
				// trimmed to the length compress2 reports.
				uLongf length = compressBound(static_cast<uLong>(size));
				bytes.resize(length);
				compress2(bytes.data(), &length, data, static_cast<uLong>(size), 1);
				bytes.resize(length);
			}
			WriteFile(BundleFileName("fz"), bytes.data(), bytes.size());
			TSpritePool pool(false);
			pool.LoadBundle("fz", false);
		}
	} catch (const EGameError &) {
	}
	// ErrorRaised is cleared so that one input's error state does not carry over to the next
	// input.
	ErrorRaised = false;
	return 0;
}
