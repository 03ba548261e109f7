// libFuzzer harness of the text files that a user, a disk or a crash can damage. Not part of the
// normal build: see build.sh. The target is chosen by FUZZ_TARGET:
//   cfg    the bytes as "Vantero.cfg" (scrambled), loaded as the game loads its configuration
//   xml    the bytes as "Config.xml" (plain), scrambled into "Vantero.cfg" and loaded the same way
//   store  the bytes as the key/value store file: opened, read, written and read again
//   des    the bytes as a font's ".des" file: decoded, parsed, and measured with when it parses
//   field  the bytes as the field text of a sublevel: the board is built, started and run a while
// Every input must load or end in an EGameError; anything else (a crash, a hang, another exception,
// a written value that does not read back) is a finding. The cfg and xml targets run in a folder
// with a few files to include (see PutIncludeFiles). Run with --make-seeds=DIR first.

#include "config/UConfig.h"
#include "config/UConfigKeyParser.h"
#include "config/UConfigPreprocessor.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "platform/PKeyValueStore.h"
#include "tools/botkit/UBoardBot.h"
#include "play/UField.h"
#include "render/UFont.h"
#include "render/USpritePool.h"
#include "text/UTextConvert.h"
#include "text/UUnicode.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace vantero;
namespace fs = std::filesystem;

namespace {

std::string Target;
fs::path Work;

[[noreturn]] void Fail(const char *what)
{
	std::fprintf(stderr, "fuzz_files: %s\n", what);
	std::abort();
}

void Check(bool condition, const char *what)
{
	if (!condition)
		Fail(what);
}

void WriteFile(const fs::path &path, std::string_view bytes)
{
	fs::create_directories(path.parent_path());
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Utf8(std::u16string_view text)
{
	return Utf16ToUtf8(text);
}

// Runs in the work folder and goes back where it was: libFuzzer writes new inputs to corpus folders
// given relative to the folder it started in.
struct TInWork {
	TInWork() : Previous(fs::current_path()) { fs::current_path(Work); }
	~TInWork()
	{
		std::error_code error;
		fs::current_path(Previous, error);
	}
	const fs::path Previous;
};

// --- cfg and xml ---

// The files a configuration may include: a chain, a subfolder for the recursive form, a runtime source.
void PutIncludeFiles()
{
	WriteFile(Work / "inc/a.xml", "<A X=\"1\"/>[% INCLUDE b.xml %]");
	WriteFile(Work / "inc/b.xml", "<B Y=\"[% CURRENTDIR %]\"/>");
	WriteFile(Work / "inc/sub/c.xml", "<C/>[% IFDEF 800x600 INCLUDE ../b.xml %]");
	WriteFile(Work / "loop/loop.xml", "[% INCLUDE loop.xml %]");
	WriteFile(Work / "run.xml", "<R/>");
}

std::string ConfigSeed()
{
	return "<Vantero CellSize=\"50\" Name=\"[% CURRENTDIR %]\">\r\n"
		   "[% INCLUDE inc/a.xml %]\r\n"
		   "[% INCLUDE inc/*.xml R %]\r\n"
		   "[% IFDEF 800x600 INCLUDE inc/sub/c.xml %]\r\n"
		   "[% IFDEF l1033 INCLUDE_RUNTIME run.xml %]\r\n"
		   "<ChangeResolutionText2>%dx%d</ChangeResolutionText2>\r\n"
		   "</Vantero>\r\n";
}

void RunConfig(std::string_view bytes, bool scrambled)
{
	const TInWork inWork;
	std::error_code error;
	fs::remove("Config.xml", error);
	fs::remove_all("cfg", error);
	WriteFile(Work / (scrambled ? "Vantero.cfg" : "Config.xml"), bytes);
	try {
		LoadConfig();
		Check(Config != nullptr, "loaded without a document");
	} catch (const EGameError &) {
	}
	FreeConfig();
}

// --- store ---

void RunStore(std::string_view bytes)
{
	const fs::path folder = Work / "store";
	fs::remove_all(folder);
	const std::string file = (folder / "s.store").string();
	WriteFile(file, bytes);
	std::string reason;
	auto store = platform::TKeyValueStore::Open(file, reason);
	Check(store != nullptr, "a damaged store file did not open");
	const auto before = store->Bytes("DataVista");
	const auto integer = store->Integer("Sound");
	Check(store->SetInteger("FuzzCheck", 7), "a write failed");
	auto again = platform::TKeyValueStore::Open(file, reason);
	Check(again != nullptr, "the written store did not open");
	Check(again->Integer("FuzzCheck") == 7, "a written value does not read back");
	Check(again->Bytes("DataVista") == before && again->Integer("Sound") == integer, "a write changed another value");
}

// --- des ---

void RunDescription(std::string_view bytes)
{
	const fs::path file = Work / "cfg/no-tfx/fonts/fz.des";
	WriteFile(file, bytes);
	try {
		const std::vector<TGlyph> glyphs = ParseFontDescription(ReadWideTextFile(file.string()));
		Check(!glyphs.empty(), "a description without glyphs parsed");
		static TSprite Sprite;
		TFont font("fz", Sprite, glyphs);
		int width = 0, height = 0;
		font.MeasureText(u"Az 09 \u00e9\u4e2d", width, height);
		(void)font.GetGlyph(u'\uffff');
	} catch (const EGameError &) {
	}
}

// --- field ---

pugi::xml_document FieldDocument;
std::unique_ptr<TXMLVanteroType> FieldRoot;
std::unique_ptr<TSpritePool> FieldPool;

void PrepareField()
{
	const std::string keys = "TimeToBlink=\"8\" TimeToHint=\"10\" SuperBonusAppearance=\"4\" SuperBonusEraseElements=\"5\" "
		"EasterEggOriginalElement=\"11\" EasterEggNewElement=\"18\" ExplodedSpecialsForEasterEgg=\"4\" "
		"PointsForCombinationOfThree=\"30\" PointsForCombinationOfFour=\"60\" PointsForCombinationOfFive=\"100\" "
		"PointsForCombinationOfSix=\"150\" PointsForCombinationOfSeven=\"200\" PointsForSpecial1=\"50\" "
		"PointsForSpecial2=\"100\" PointsForSpecial3=\"300\" ParticleMinVel=\"60\" ParticleMaxVel=\"220\" "
		"ParticleMinAcc=\"20\" ParticleMaxAcc=\"80\" ParticleGravityAcc=\"300\" ParticleMinTime=\"1,0\" "
		"ParticleMaxTime=\"1,6\"";
	std::string elements;
	for (int k = 10; k <= 17; ++k)
		elements += "<Element SpriteIndex=\"" + std::to_string(k) + "\"/>";
	const std::string xml = "<Vantero " + keys + "><Level><Pass><SubLevel TimeLimit=\"100\">" + elements +
		"<Block LowerBound=\"10\" UpperBound=\"30\" SpriteIndex=\"20\"/><Field SolidCellsByDefault=\"0\"/></SubLevel></Pass></Level></Vantero>";
	if (!FieldDocument.load_string(xml.c_str()))
		Fail("the field document does not parse");
	FieldRoot = GetVantero(FieldDocument);
	Config = FieldRoot.get();
	CellSize = 50;
	FieldX = 285;
	FieldY = 15;
	GameWidth = 800;
	GameHeight = 600;
	FieldPool = std::make_unique<TSpritePool>(true);
	AddBoardSequences(*FieldPool, 50, 3);
	SpritePool = FieldPool.get();
	FrameTime = 0.02;
}

std::string FieldSeed()
{
	return "#..1234..#\n@.a.55.x.@\n$$$$$$$$$$\n1234567123\n..........\n..b..c..y.\n7777777777\n.#.#.#.#.#\n##########\n..........\n";
}

void RunField(std::string_view bytes)
{
	TXMLSubLevelType &subLevel = FieldRoot->Level().Item(0).Pass().Item(0).Item(0);
	pugi::xml_node field = subLevel.DomNode().child("Field");
	field.text().set(std::string(bytes).c_str());
	field.attribute("SolidCellsByDefault").set_value(!bytes.empty() && (bytes[0] & 1) != 0 ? "1" : "0");
	SeedRandom(static_cast<int>(bytes.size()));
	TBotManager manager;
	TBotGameScreen screen(&FieldRoot->Level().Item(0), subLevel, 1);
	try {
		TField board(screen, static_cast<int>(bytes.size() % 4), manager);
		board.Start();
		for (int frame = 0; frame < 200; ++frame) {
			board.Update();
			screen.Conveyor.Advance(FrameTime);
		}
	} catch (const EGameError &) {
	}
}

void MakeSeed(const fs::path &folder)
{
	std::string seed;
	if (Target == "cfg")
		seed = Utf8(ScrambleText(Utf8ToUtf16(ConfigSeed())));
	else if (Target == "xml")
		seed = ConfigSeed();
	else if (Target == "store") {
		const std::string file = (Work / "seed.store").string();
		fs::remove(file);
		auto store = platform::TKeyValueStore::Open(file);
		store->SetInteger("Sound", 80);
		store->SetInteger("Odd name%\x7f", -5);
		store->SetBytes("DataVista", {0, 1, 2, 0xFE, 0xFF});
		store->SetBytes("Empty", {});
		std::ifstream in(file, std::ios::binary);
		seed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	} else if (Target == "des")
		seed = "\xEF\xBB\xBF" "ABC az\xC3\xA9\r\n10*12*9*4*8*8*7";
	else
		seed = FieldSeed();
	if (Target == "cfg") {
		// The scrambled form is written as UTF-16LE with a byte-order mark.
		WriteWideTextFile((folder / "seed-cfg").string(), ScrambleText(Utf8ToUtf16(ConfigSeed())));
		return;
	}
	WriteFile(folder / ("seed-" + Target), seed);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	const char *target = std::getenv("FUZZ_TARGET");
	Target = target ? target : "cfg";
	Work = fs::temp_directory_path() / ("vantero-fuzz-" + Target);
	fs::create_directories(Work);
	ResolutionTag = "800x600";
	LanguageFolder = "L1033";
	PutIncludeFiles();
	if (Target == "field")
		PrepareField();
	for (int i = 1; i < *argc; ++i)
		if (std::strncmp((*argv)[i], "--make-seeds=", 13) == 0) {
			const fs::path folder = fs::absolute((*argv)[i] + 13);
			fs::create_directories(folder);
			MakeSeed(folder);
			std::exit(0);
		}
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string_view bytes(reinterpret_cast<const char *>(data), size);
	if (Target == "cfg" || Target == "xml")
		RunConfig(bytes, Target == "cfg");
	else if (Target == "store")
		RunStore(bytes);
	else if (Target == "des")
		RunDescription(bytes);
	else if (Target == "field")
		RunField(bytes);
	ErrorRaised = false;
	return 0;
}
