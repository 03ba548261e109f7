// Damaged configuration and settings files, a few hundred mutations of valid ones each: the
// configuration either loads or fails with a configuration error (never a crash, a hang or another
// exception) and leaves the current folder as it was; a damaged store file opens (moved aside when it
// cannot be read) and takes new values that read back.

#include "../text/MutationKit.h"
#include "LayoutTestSupport.h"

#include "config/UConfig.h"
#include "config/UConfigKeyParser.h"
#include "config/UConfigPreprocessor.h"
#include "config/UUtils.h"
#include "platform/PKeyValueStore.h"
#include "text/UTextConvert.h"
#include "text/UUnicode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace vantero;
using namespace vantero::testing;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path &name, std::string_view bytes)
{
	if (name.has_parent_path())
		fs::create_directories(name.parent_path());
	std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const fs::path &name)
{
	std::ifstream file(name, std::ios::binary);
	return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A configuration that uses every directive, over a small tree of files to include.
const std::string ValidConfig = "<Vantero CellSize=\"50\" Here=\"[% CURRENTDIR %]\">\r\n"
								"[% INCLUDE inc/a.xml %][% INCLUDE inc/*.xml R %]\r\n"
								"[% IFDEF R800x600 INCLUDE inc/sub/c.xml %][% IFDEF l1033 INCLUDE_RUNTIME run.xml %]\r\n"
								"<ChangeResolutionText2>%dx%d</ChangeResolutionText2>\r\n"
								"</Vantero>\r\n";

const std::vector<std::string> ConfigWords = {"[%", "%]", "[% INCLUDE ", "INCLUDE_RUNTIME ", "IFDEF ", "CURRENTDIR",
	" R", "*", "?", "\"", "\"\"", "inc/", "../", "/", "\\", "a.xml", "../loop/loop.xml", "<", "/>", "&", "\r\n", "\xFF\xFE",
	"\xEF\xBB\xBF", std::string(1, '\0')};

class ConfigMutation : public ::testing::Test {
protected:
	void SetUp() override
	{
		Previous = fs::current_path();
		fs::current_path(Folder.Path());
		Here = fs::current_path();
		ResolutionTag = "R800x600";
		LanguageFolder = "L1033";
		Write("inc/a.xml", "<A X=\"1\"/>[% INCLUDE b.xml %]");
		Write("inc/b.xml", "<B Y=\"[% CURRENTDIR %]\"/>");
		Write("inc/sub/c.xml", "<C/>[% IFDEF r800x600 INCLUDE ../b.xml %]");
		Write("loop/loop.xml", "[% INCLUDE loop.xml %]");
		Write("run.xml", "<R/>");
	}
	void TearDown() override
	{
		FreeConfig();
		fs::current_path(Previous);
	}

	// Loads the configuration from what is in the folder; true when it loaded.
	bool Load()
	{
		bool loaded = false;
		try {
			LoadConfig();
			EXPECT_NE(Config, nullptr);
			loaded = true;
		} catch (const EGameError &) {
			EXPECT_EQ(Config, nullptr);
		}
		ErrorRaised = false;
		EXPECT_EQ(fs::current_path(), Here);
		FreeConfig();
		return loaded;
	}

	TTempFolder Folder;
	fs::path Previous;
	fs::path Here;
};

} // namespace

TEST_F(ConfigMutation, DamagedConfigurationsLoadOrFailWithAMessage)
{
	Write("Config.xml", ValidConfig);
	ASSERT_TRUE(Load());
	std::mt19937 random(7);
	struct TCounts {
		int Loaded = 0;
		int Refused = 0;
	} source, scrambled;
	// The developer's plain source, scrambled into "Vantero.cfg" on loading.
	for (int i = 0; i < 300; ++i) {
		Write("Config.xml", mutation::Mutated(ValidConfig, random, ConfigWords));
		fs::remove_all("cfg");
		++(Load() ? source.Loaded : source.Refused);
	}
	// The shipped scrambled file alone, damaged on disk.
	fs::remove("Config.xml");
	Write("Vantero.cfg", "");
	WriteWideTextFile("Vantero.cfg", ScrambleText(Utf8ToUtf16(ValidConfig)));
	const std::string shipped = ReadBytes("Vantero.cfg");
	for (int i = 0; i < 300; ++i) {
		Write("Vantero.cfg", mutation::Mutated(shipped, random));
		++(Load() ? scrambled.Loaded : scrambled.Refused);
	}
	EXPECT_GT(source.Loaded, 0);
	EXPECT_GT(source.Refused, 0);
	EXPECT_GT(scrambled.Loaded, 0);
	EXPECT_GT(scrambled.Refused, 0);
}

TEST(StoreMutation, DamagedStoreFilesOpenAndTakeNewValues)
{
	TTempFolder folder;
	const std::string file = folder / "s.store";
	{
		auto store = platform::TKeyValueStore::Open(file);
		ASSERT_NE(store, nullptr);
		store->SetInteger("Sound", 80);
		store->SetInteger("Odd name%\x7f", -5);
		store->SetBytes("DataVista", {0, 1, 2, 0xFE, 0xFF});
		store->SetBytes("Empty", {});
	}
	const std::string valid = ReadBytes(file);
	const std::vector<std::string> words = {"\n", " ", "I ", "B ", "end ", "%", "%2", "-", "2147483648", "99999999999",
		"VanteroStore 1\n", "VanteroStore 2\n", "zz", std::string(1, '\0')};
	std::mt19937 random(11);
	int kept = 0, movedAside = 0;
	for (int i = 0; i < 300; ++i) {
		SCOPED_TRACE(i);
		fs::remove_all(folder.Path());
		const std::string damaged = mutation::Mutated(valid, random, words);
		Write(file, damaged);
		std::string reason;
		auto store = platform::TKeyValueStore::Open(file, reason);
		ASSERT_NE(store, nullptr) << reason;
		const auto bytes = store->Bytes("DataVista");
		const auto sound = store->Integer("Sound");
		ASSERT_TRUE(store->SetInteger("Check", 7));
		auto again = platform::TKeyValueStore::Open(file, reason);
		ASSERT_NE(again, nullptr) << reason;
		EXPECT_EQ(again->Integer("Check"), 7);
		EXPECT_EQ(again->Bytes("DataVista"), bytes);
		EXPECT_EQ(again->Integer("Sound"), sound);
		// A file that could not be read is kept aside byte for byte.
		if (fs::exists(file + ".corrupt")) {
			EXPECT_EQ(ReadBytes(file + ".corrupt"), damaged);
			++movedAside;
		} else
			++kept;
	}
	EXPECT_GT(kept, 0);
	EXPECT_GT(movedAside, 0);
}
