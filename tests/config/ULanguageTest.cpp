/*
 * Checks language selection. MapLanguage folds a language id into a family that has a folder,
 * either from a given id or from the locale variables; ChooseLanguage then picks the id whose
 * folder or packed .gfx file exists under graphics, falling back to 1033, and sets LanguageId,
 * LanguageFolder and LanguageName. If even the fallback is missing, it ends with a fatal error.
 * The data tests require every language to have the same text ids, root keys and generated
 * pictures as 1033.
 */
#include "config/ULanguage.h"

#include "LayoutTestSupport.h"
#include "config/UUtils.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace vantero;
using namespace vantero::testing;

TEST(Language, MapLanguageReplacesAnIdByItsFamily)
{
	// An id outside every family maps to itself, including 0.
	const std::pair<int, int> cases[] = {
		{2057, 1033}, {18441, 1033}, {1033, 1033}, {1155, 1036}, {3084, 1036}, {2064, 1040}, {1027, 3082},
		{1034, 3082}, {21514, 3082}, {1110, 3082}, {5127, 1031}, {1122, 1043}, {1049, 1049}, {0, 0},
	};
	for (const auto &[user, family] : cases)
		EXPECT_EQ(MapLanguage(user), family) << user;
}

TEST(Language, MapLanguageStartsFromTheLocale)
{
	// The other variables are cleared so only LC_MESSAGES is set; its ca_ES locale lands in the
	// same family as id 1027 in the table above.
	const TScopedEnv preferences("LANGUAGE", std::nullopt);
	const TScopedEnv request("VANTERO_LANGUAGE", std::nullopt);
	const TScopedEnv all("LC_ALL", std::nullopt);
	const TScopedEnv messages("LC_MESSAGES", "ca_ES.UTF-8");
	EXPECT_EQ(MapLanguage(), 3082);
}

TEST(Language, ChooseLanguage)
{
	const struct {
		const char *Name;
		int User;
		std::vector<std::string> Present; // folders, or files ending in .gfx, below graphics/
		int Id;
		const char *LanguageNameText;
	} cases[] = {
		{"English (United Kingdom) uses the English folder", 2057, {"L1033"}, 1033, "English (United States)"},
		{"a language without a folder falls back to English", 1049, {"L1033"}, 1033, "English (United States)"},
		{"Catalan is played in Spanish", 1027, {"L1033", "L3082"}, 3082, "español (España)"},
		{"a packed folder makes a language available", 3084, {"L1033", "L1036-R800x600.gfx"}, 1036, "français (France)"},
		{"a packed English folder is enough", 1031, {"L1033.gfx"}, 1033, "English (United States)"},
		{"a language outside the families keeps its id", 1049, {"L1033", "L1049"}, 1049, "русский (Россия)"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.Name);
		const TTempFolder temp;
		MakeFolder(temp / "graphics");
		for (const std::string &entry : c.Present) {
			// Entries ending in .gfx are written as files to test the packed form;
			// "L1036-R800x600.gfx" shows that a packed file with a suffix still makes the language
			// available.
			if (entry.ends_with(".gfx"))
				WriteTextFile(temp / ("graphics/" + entry), "packed");
			else
				MakeFolder(temp / ("graphics/" + entry));
		}
		// Every case uses a fresh folder, and each call overwrites all three globals that are
		// checked.
		ChooseLanguage(c.User, temp / "graphics");
		EXPECT_EQ(LanguageId, c.Id);
		EXPECT_EQ(LanguageFolder, Format("L%d", c.Id));
		EXPECT_EQ(LanguageName, c.LanguageNameText);
	}
}

TEST(Language, MissingEnglishEndsTheProgram)
{
	// Fatal errors become EGameError here, so the test can catch them instead of ending.
	const TFatalErrorThrows fatalThrows;
	const TTempFolder temp;
	MakeFolder(temp / "graphics/L3082");
	// A file that does not end in .gfx does not make a language available.
	WriteTextFile(temp / "graphics/L1036.txt", "not packed graphics");
	EXPECT_FALSE(HasLanguage(1036, temp / "graphics"));
	try {
		ChooseLanguage(1036, temp / "graphics");
		FAIL() << "no fatal error";
	} catch (const EGameError &error) {
		EXPECT_STREQ(error.what(), "Can not find \"graphics/L1033\"");
	}
}

namespace {

const std::filesystem::path DataFolder = std::filesystem::path(VANTERO_SOURCE_DIR) / "data" / "cfg";
const int LanguageIds[] = {1033, 1036, 1040, 3082, 1031, 1043};

// "Tag" or "Tag Id=3" of every element of a texts file, in order.
std::vector<std::string> TextIds(const std::filesystem::path &path)
{
	// A UTF-8 byte order mark is removed, and the text is wrapped in one root because a texts file
	// holds several top-level elements; every element must also have text.
	std::ifstream file(path, std::ios::binary);
	std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	if (text.starts_with("\xEF\xBB\xBF"))
		text.erase(0, 3);
	pugi::xml_document document;
	const std::string wrapped = "<Texts>" + text + "</Texts>";
	EXPECT_TRUE(document.load_buffer(wrapped.data(), wrapped.size())) << path;
	std::vector<std::string> ids;
	for (const pugi::xml_node element : document.first_child().children()) {
		std::string id = element.name();
		if (const pugi::xml_attribute number = element.attribute("Id"))
			id += std::string(" Id=") + number.value();
		ids.push_back(id);
		EXPECT_NE(std::string(element.text().get()), "") << path << ": " << id;
	}
	return ids;
}

// The keys of a root-key fragment ("Key=" at the start of a line).
std::vector<std::string> RootKeys(const std::filesystem::path &path)
{
	std::ifstream file(path);
	std::vector<std::string> keys;
	for (std::string line; std::getline(file, line);)
		if (const size_t equals = line.find("=\""); equals != std::string::npos && line.find(' ') > equals)
			keys.push_back(line.substr(line.starts_with("\xEF\xBB\xBF") ? 3 : 0, equals));
	return keys;
}

} // namespace

// Every language brings every text English has, in both layouts, and every root key.
TEST(Language, EveryLanguageHasEveryTextOfEnglish)
{
	// Both layouts are compared element by element, with order included, against the 1033 list of
	// each layout.
	for (const char *layout : {"r800x600", "r1280x720"}) {
		const std::vector<std::string> english = TextIds(DataFolder / "texts" / Format("%s_l1033.xml", layout));
		ASSERT_GT(english.size(), 50u);
		for (const int id : LanguageIds)
			EXPECT_EQ(TextIds(DataFolder / "texts" / Format("%s_l%d.xml", layout, id)), english) << layout << " " << id;
	}
	const std::vector<std::string> keys = RootKeys(DataFolder / "lang" / "l1033.xml");
	ASSERT_EQ(keys.size(), 5u);
	for (const int id : LanguageIds)
		EXPECT_EQ(RootKeys(DataFolder / "lang" / Format("l%d.xml", id)), keys) << id;
}

// The art generator draws every picture of the English folder in every other language folder.
TEST(Language, EveryLanguageFolderHasEveryEnglishPicture)
{
	namespace fs = std::filesystem;
	const fs::path graphics = fs::path(VANTERO_BINARY_DIR) / "game" / "graphics";
	// Both picture roots are checked; if one was not generated, the test is skipped.
	for (const fs::path root : {graphics, graphics / "no-gfx"}) {
		if (!fs::is_directory(root / "L1033"))
			GTEST_SKIP() << "no generated pictures at " << root;
		for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root / "L1033")) {
			if (!entry.is_regular_file())
				continue;
			const fs::path relative = fs::relative(entry.path(), root / "L1033");
			for (const int id : LanguageIds)
				EXPECT_TRUE(fs::exists(root / Format("L%d", id) / relative)) << Format("L%d/", id) << relative.string();
		}
	}
}
