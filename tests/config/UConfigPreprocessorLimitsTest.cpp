// The bounds of the configuration preprocessor: deep, wide and exploding INCLUDE chains, large
// expansions, file-system walks and empty paths end with a configuration error naming the file.

#include "config/UConfigPreprocessor.h"

#include "config/UConfigKeyParser.h"
#include "config/UUtils.h"
#include "text/UTextConvert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

using namespace vantero;
namespace fs = std::filesystem;

namespace {

class UConfigPreprocessorLimits : public ::testing::Test {
protected:
	void SetUp() override
	{
		Previous = fs::current_path();
		Folder = fs::temp_directory_path() / ("vantero-limits-" + std::to_string(std::random_device()()));
		fs::create_directories(Folder);
		Folder = fs::canonical(Folder);
		fs::current_path(Folder);
		ResolutionTag = "R800x600";
		LanguageFolder = "L1033";
	}
	void TearDown() override
	{
		FreeConfig();
		fs::current_path(Previous);
		fs::remove_all(Folder);
	}

	static void Write(const fs::path &name, const std::string &text)
	{
		if (name.has_parent_path())
			fs::create_directories(name.parent_path());
		std::ofstream(name, std::ios::binary) << text;
	}
	// Empties the folder and makes it current again.
	void Fresh() const
	{
		fs::remove_all(Folder);
		fs::create_directories(Folder);
		fs::current_path(Folder);
	}
	std::string Abs(const std::string &relative) const { return "\"" + (Folder / relative).string() + "\""; }
	// Files f0.xml ... f<count-1>.xml in one folder, each including the next by Include(next).
	static void WriteChain(int count, const std::function<std::string(int)> &include)
	{
		for (int i = 0; i < count; ++i)
			Write("f" + std::to_string(i) + ".xml", "<F" + std::to_string(i) + "/>" + (i + 1 < count ? include(i + 1) : ""));
	}
	static std::string ErrorOf(const std::function<void()> &action)
	{
		try {
			action();
		} catch (const EGameError &error) {
			return error.what();
		}
		return "(no error)";
	}

	fs::path Previous;
	fs::path Folder;
};

std::string Plain(int next)
{
	return "[% INCLUDE f" + std::to_string(next) + ".xml %]";
}

} // namespace

TEST_F(UConfigPreprocessorLimits, DeepChainsEndWithAnErrorNamingTheFile)
{
	// 6,000 deep once overflowed the stack; the bound ends it long before, naming where.
	WriteChain(6000, Plain);
	TGConfigPreprocessor preprocessor;
	const int depth = preprocessor.Limits.MaxDepth;
	EXPECT_EQ(ErrorOf([&] { preprocessor.ProcessText(u"[% INCLUDE f0.xml %]", u"top.cfg"); }),
		"Config preprocessing: Includes nested more than " + std::to_string(depth) + " deep, including " +
			Abs("f" + std::to_string(depth) + ".xml") + " in file " + Abs("f" + std::to_string(depth - 1) + ".xml"));
	EXPECT_TRUE(preprocessor.IncludeChain().empty());
	EXPECT_EQ(fs::current_path(), Folder);

	// A chain exactly as deep as the bound is expanded whole.
	Fresh();
	WriteChain(depth, Plain);
	const std::string expanded = Utf16ToUtf8(preprocessor.ProcessText(u"[% INCLUDE f0.xml %]"));
	EXPECT_TRUE(expanded.starts_with("<F0/><F1/>")) << expanded.substr(0, 40);
	EXPECT_TRUE(expanded.ends_with("<F" + std::to_string(depth - 1) + "/>"));
}

TEST_F(UConfigPreprocessorLimits, ExpansionBoundsOnFilesSizeAndListings)
{
	struct TCase {
		const char *Name;
		std::function<void(TPreprocessorLimits &)> Lower; // lowers a bound; none: the game's bounds
		std::function<void()> Files;
		std::u16string Text;
		std::string Expected; // the message, or its beginning when it ends with "including "
	};
	const std::string folderHead = "Config preprocessing: More than 50 folder entries listed while including ";
	const TCase cases[] = {
		// Every file includes the next twice, 26 deep: 2^26 expansions once hung the start.
		{"exploding chain", nullptr,
			[] { WriteChain(26, [](int next) { return Plain(next) + Plain(next); }); },
			u"[% INCLUDE f0.xml %]", "Config preprocessing: More than 10000 files included, including "},
		{"expanded size, files", [](TPreprocessorLimits &l) { l.MaxExpandedSize = 1000; },
			[] { Write("big.xml", std::string(600, 'x')); },
			u"[% INCLUDE big.xml %][% INCLUDE big.xml %]",
			"Config preprocessing: Expanded text longer than 1000 characters in file " + Abs("big.xml")},
		{"expanded size, CURRENTDIR at the top", [](TPreprocessorLimits &l) { l.MaxExpandedSize = 1000; }, [] {},
			std::u16string(200, u' ') + [] {
				std::u16string tags;
				for (int i = 0; i < 100; ++i)
					tags += u"[%CURRENTDIR%]";
				return tags;
			}(),
			"Config preprocessing: Expanded text longer than 1000 characters in file \"top.cfg\""},
		{"listings in all", [](TPreprocessorLimits &l) { l.MaxListedEntries = 50; },
			[] {
				for (int i = 0; i < 60; ++i)
					Write("many/n" + std::to_string(i) + ".txt", "");
			},
			u"[% INCLUDE many/*.xml R %]", folderHead + Abs("many") + " in file \"top.cfg\""},
		// Found by fuzzing: a recursive wildcard from the root walked the whole file system.
		{"the whole file system", nullptr, [] {}, u"[% INCLUDE /x* R %]",
			"Config preprocessing: More than 20000 folder entries listed while including "},
		{"folders nested below a recursive INCLUDE", [](TPreprocessorLimits &l) { l.MaxDepth = 3; },
			[] { Write("d/d/d/d/d/x.xml", "X"); }, u"[% INCLUDE d/*.xml R %]",
			"Config preprocessing: Folders nested more than 3 deep below an INCLUDE, at " + Abs("d/d/d/d/d/*.xml") +
				" in file \"top.cfg\""},
		// The empty path names neither a file nor a folder.
		{"empty path", nullptr, [] { Write("a.xml", "<A/>[% INCLUDE \"\" %]"); }, u"[% INCLUDE a.xml %]",
			"Config preprocessing: Empty path in directive \"INCLUDE \"\"\" in file " + Abs("a.xml")},
		{"blank path at the top", nullptr, [] {}, u"[%INCLUDE \"  \" R%]",
			"Config preprocessing: Empty path in directive \"INCLUDE \"  \" R\" in file \"top.cfg\""},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.Name);
		Fresh();
		c.Files();
		TGConfigPreprocessor preprocessor;
		if (c.Lower)
			c.Lower(preprocessor.Limits);
		const std::string message = ErrorOf([&] { preprocessor.ProcessText(c.Text, u"top.cfg"); });
		if (c.Expected.ends_with("including "))
			EXPECT_TRUE(message.starts_with(c.Expected)) << message;
		else
			EXPECT_EQ(message, c.Expected);
		EXPECT_EQ(fs::current_path(), Folder);
	}

	// The current folder deleted under the game: a configuration error, not a file-system exception.
	fs::remove_all(Folder);
	TGConfigPreprocessor preprocessor;
	EXPECT_EQ(ErrorOf([&] { preprocessor.ProcessText(u"<A/>[%CURRENTDIR%][% INCLUDE a.xml %]", u"top.cfg"); }),
		"Config preprocessing: Cannot make the path absolute: \"a.xml\" in file \"top.cfg\"");
	Fresh();
}

TEST_F(UConfigPreprocessorLimits, EachFolderIsListedOnce)
{
	// A chain of 100 files in one folder, each naming the next by a wildcard: listing the folder at
	// every level would list 10,000 entries; once per folder lists 100.
	WriteChain(100, [](int next) { return "[% INCLUDE f" + std::to_string(next) + ".x?l %]"; });
	TGConfigPreprocessor preprocessor;
	preprocessor.Limits.MaxListedEntries = 150;
	const std::string expanded = Utf16ToUtf8(preprocessor.ProcessText(u"[% INCLUDE f0.x?l %]"));
	EXPECT_TRUE(expanded.ends_with("<F98/><F99/>"));

	// A snapshot written during the expansion is seen by a later wildcard in its folder.
	Write("src.xml", "<S/>");
	Write("cfg/old.tfx", "");
	// (Included as a plain file, the snapshot gives its scrambled text.)
	EXPECT_EQ(preprocessor.ProcessText(u"[% INCLUDE cfg/*.none %][% INCLUDE_RUNTIME src.xml %][% INCLUDE cfg/src.t?x %]"),
		u"<S/>" + ScrambleText(u"<S/>"));
}

TEST_F(UConfigPreprocessorLimits, ALongRowOfIfDefsIsOnePass)
{
	TGConfigPreprocessor preprocessor;
	preprocessor.AddDefine(u"yes");
	std::u16string defined, mixed;
	for (int i = 0; i < 100000; ++i) {
		defined += u"IFDEF yes ";
		mixed += i == 50000 ? u"ifdefined no " : u"IFDEF yes ";
	}
	Write("a.xml", "A");
	EXPECT_EQ(preprocessor.ProcessText(u"[%" + defined + u"CURRENTDIR%]"), Folder.u16string());
	// An undefined name anywhere in the row switches the snapshot off; a plain INCLUDE includes anyway.
	Write("cfg/s.tfx", "");
	EXPECT_EQ(preprocessor.ProcessText(u"[%" + mixed + u"INCLUDE_RUNTIME s.xml%][%" + mixed + u"INCLUDE a.xml%]"), u"A");
	EXPECT_EQ(ErrorOf([&] { preprocessor.ProcessText(u"[%IFDEF yes IFDEF yes IFDEF%]"); }),
		"Config preprocessing: Missing name in directive \"IFDEF\"");
	// A quoted rest begins with no keyword: nothing.
	EXPECT_EQ(preprocessor.ProcessText(u"[%IFDEF yes \"IFDEF yes\" CURRENTDIR%]"), u"");
}
