/*
 * Tests for the Ostrelin setup tool: how ParseCommandLine turns parameters into TOstrelinOptions,
 * and what RunOstrelin prints and writes into a desktop registry. The fixture points XDG_DATA_HOME
 * and XDG_DATA_DIRS into a fresh temporary root and creates a program and an xdg-open stub there.
 * Each run feeds scripted input lines, so a test can count how often the tool waited. The tests
 * then read back the .desktop entries found in the user or system applications folder: their Exec,
 * Path, Actions and translated keys, and whether the entries survive repeated adds, removal,
 * awkward paths and control characters.
 */
#include "setup/UCommandLine.h"
#include "setup/UDesktopEntry.h"
#include "setup/UDesktopRegistry.h"
#include "setup/UOstrelin.h"

#include "../config/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace vantero;
namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

TEST(OstrelinCommandLine, OptionsMatchByNameWithoutCaseAndValuesKeepTheirCase)
{
	struct TCase {
		Lines Parameters;
		// The braced expectations give Gdf, Support and HomePage, then the AllUsers and Remove
		// flags.
		TOstrelinOptions Expected;
	};
	const TCase cases[] = {
		{{}, {}},
		{{"-gdf"}, {}},
		{{"-GDF/Opt/Vantero/Play"}, {"/Opt/Vantero/Play", "", "", false, false}},
		{{"  -gdf\"/opt/My Games/vantero\"  "}, {"/opt/My Games/vantero", "", "", false, false}},
		{{"-gdf\" /opt/x \""}, {"/opt/x", "", "", false, false}},
		{{"-gdfx"}, {"x", "", "", false, false}},
		{{"-gdf/first", "-gdf/second"}, {"/first", "", "", false, false}},
		// The first parameter that begins with the name wins, even when it has no value.
		{{"-gdf", "-gdf/second"}, {}},
		{{"-gdf/g", "-SupportHttps://Example.org/Help", "-HOMEPAGE\"https://example.org/A B\""},
			{"/g", "Https://Example.org/Help", "https://example.org/A B", false, false}},
		{{"-gdf/g", "-allusers", "-rx"}, {"/g", "", "", false, false}},
		{{"-gdf/g", "-ALL", " -R "}, {"/g", "", "", true, true}},
		{{"-support", "-homepage"}, {}},
	};
	for (const TCase &c : cases) {
		// Each parameter is bracketed so that blanks and an empty list stay visible in a failure
		// message.
		std::string trace;
		for (const std::string &p : c.Parameters)
			trace += "[" + p + "]";
		SCOPED_TRACE(trace);
		const TOstrelinOptions options = ParseCommandLine(c.Parameters);
		EXPECT_EQ(options.Gdf, c.Expected.Gdf);
		EXPECT_EQ(options.Support, c.Expected.Support);
		EXPECT_EQ(options.HomePage, c.Expected.HomePage);
		EXPECT_EQ(options.AllUsers, c.Expected.AllUsers);
		EXPECT_EQ(options.Remove, c.Expected.Remove);
	}
}

using vantero::testing::TScopedEnv;

void MakeProgram(const fs::path &file)
{
	fs::create_directories(file.parent_path());
	std::ofstream(file) << "#!/bin/sh\n";
	// The owner alone gets read, write and execute, which is enough for the file to be taken as a
	// program.
	fs::permissions(file, fs::perms::owner_all);
}

std::string ReadText(const fs::path &file)
{
	// A missing file leaves the stream failed, so the result is then an empty string.
	std::ifstream in(file);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

// The entry files in Folder.
std::vector<fs::path> Entries(const fs::path &folder)
{
	std::vector<fs::path> files;
	std::error_code error;
	// The error_code form yields an empty list for a missing folder instead of throwing, which the
	// cases rely on right after remove_all. Every directory entry is listed, not only .desktop
	// files.
	for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
		files.push_back(it->path());
	return files;
}

// A desktop registry in a temporary data home and data folder, a program to register, and a
// folder holding a URL opener.
class OstrelinTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// A random suffix keeps concurrent runs from sharing a root.
		Root = fs::temp_directory_path() / ("vantero-ostrelin-" + std::to_string(std::random_device{}()));
		DataHome.emplace("XDG_DATA_HOME", (Root / "data").string());
		// The first of the two data folders is the one SystemApps looks in.
		DataDirs.emplace("XDG_DATA_DIRS", (Root / "system").string() + ":" + (Root / "other").string());
		// The folder name holds a blank, so every entry must cope with a path that needs quoting.
		Program = Root / "Games" / "Vantero Vista" / "VanteroVista";
		MakeProgram(Program);
		MakeProgram(Root / "bin" / "xdg-open");
		// An empty folder, used as a search path that holds no opener.
		fs::create_directories(Root / "nobin");
	}
	void TearDown() override
	{
		// The settings are dropped in the reverse order of their creation, before the folder goes.
		DataDirs.reset();
		DataHome.reset();
		std::error_code ignored;
		// The error_code form keeps teardown from throwing on a half-made root.
		fs::remove_all(Root, ignored);
	}

	fs::path UserApps() const { return Root / "data" / "applications"; }
	fs::path SystemApps() const { return Root / "system" / "applications"; }
	std::string Opener() const { return (Root / "bin" / "xdg-open").string(); }

	// Runs the tool; Output gets what it printed, and the count of lines it waited for is returned.
	int Run(const Lines &parameters, const std::optional<std::string> &searchPath)
	{
		// Each line is one character long, which the count below depends on.
		std::istringstream in("1\n2\n3\n4\n5\n");
		std::ostringstream out;
		TDesktopRegistry registry;
		// The tool is expected to return 0 even when every step fails.
		EXPECT_EQ(RunOstrelin(parameters, registry, {in, out}, searchPath), 0);
		Output = out.str();
		std::string rest, line;
		while (std::getline(in, line))
			rest += line;
		// Unread lines are joined into one string, one character per line. Example: one line read
		// leaves "2345", length 4, so 5 − 4 = 1 wait.
		return 5 - static_cast<int>(rest.size());
	}

	fs::path Root;
	fs::path Program;
	std::string Output;
	std::optional<TScopedEnv> DataHome;
	std::optional<TScopedEnv> DataDirs;
};

// The usage text expected whenever -gdf is missing or has no value.
const std::string kUsage =
	"Syntax: Ostrelin [options ...] -gdf\"GdfFileName\" [-support\"WWWSupportPage\"] [-homepage\"WWWHomePage\"]\n"
	"-all install for all users\n"
	"-r remove game\n";

TEST_F(OstrelinTest, PrintsOneLinePerStepAndWritesTheEntry)
{
	enum TSearch { WithOpener, WithoutOpener, NoSearchPath };
	struct TCase {
		const char *Name;
		Lines Parameters; // "$P" stands for the program's path
		TSearch Search;
		std::string Printed;
		// The number of input lines the run consumed. It is 2 only in the case without a search
		// path, which prints an extra failure line.
		int Waits;
		// A dangling c_str pointer is avoided because the cases are string literals.
		const char *Folder;      // where the entry is: "user", "system" or "" for none
		std::string Actions;     // the entry's Actions value
	};
	const std::string added = "Adding game succeeded\nAdding task succeeded\n";
	const TCase cases[] = {
		{"no parameters", {}, WithOpener, kUsage, 1, "", ""},
		{"-gdf without a value", {"-gdf", "-homepagehttp://h"}, WithOpener, kUsage, 1, "", ""},
		{"play task only", {"-gdf$P"}, WithOpener, added + "Press any key\n", 1, "user", ""},
		{"both web tasks", {"-homepagehttps://example.org/", "-gdf$P", "-supporthttps://example.org/Help"},
			WithOpener, added + "Adding task succeeded\nAdding task succeeded\nPress any key\n", 1, "user",
			"support-0;support-1;"},
		{"support task only", {"-gdf$P", "-supporthttps://example.org/Help"}, WithOpener,
			added + "Adding task succeeded\nPress any key\n", 1, "user", "support-1;"},
		{"no opener: no web tasks, nothing said", {"-gdf$P", "-supportx", "-homepagey"}, WithoutOpener,
			added + "Press any key\n", 1, "user", ""},
		{"no search path", {"-gdf$P", "-supportx"}, NoSearchPath, added + "SpecialFolder failed\nPress any key\n", 2,
			"user", ""},
		{"for all users", {"-all", "-gdf$P", "-homepagehttps://example.org/"}, WithOpener,
			added + "Adding task succeeded\nPress any key\n", 1, "system", "support-0;"},
		{"missing program: every step fails and runs",
			{"-gdf$P.missing", "-homepagehttps://example.org/", "-supporthttps://example.org/Help"}, WithOpener,
			"Adding game failed\nAdding task failed\nAdding task failed\nAdding task failed\nPress any key\n", 1, "",
			""},
		{"nothing to remove", {"-r", "-gdf$P"}, WithOpener,
			"RetrieveGUIDForApplicationA failed\nRemoveFromGameExplorer failed\nRemoveTasks failed\nPress any key\n", 1,
			"", ""},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.Name);
		fs::remove_all(UserApps());
		fs::remove_all(SystemApps());
		Lines parameters = c.Parameters;
		for (std::string &p : parameters)
			if (const auto at = p.find("$P"); at != std::string::npos)
				p.replace(at, 2, Program.string());
		// The opener folder, or the empty one, is followed by a relative entry. NoSearchPath
		// passes no path at all.
		const std::optional<std::string> search = c.Search == NoSearchPath ? std::nullopt
			: std::optional<std::string>((Root / (c.Search == WithOpener ? "bin" : "nobin")).string() + ":relative");
		EXPECT_EQ(Run(parameters, search), c.Waits);
		EXPECT_EQ(Output, c.Printed);

		const std::string folder = c.Folder;
		// ASSERT stops the case before front() could be called on an empty list.
		ASSERT_EQ(Entries(UserApps()).size(), folder == "user" ? 1u : 0u);
		ASSERT_EQ(Entries(SystemApps()).size(), folder == "system" ? 1u : 0u);
		if (folder.empty())
			continue;
		const fs::path file = Entries(folder == "user" ? UserApps() : SystemApps()).front();
		EXPECT_TRUE(file.filename().string().ends_with(".desktop"));
		const TDesktopEntry entry = TDesktopEntry::Parse(ReadText(file));
		// The program path is quoted in Exec, and Path is its folder with a trailing slash.
		EXPECT_EQ(entry.Value("Desktop Entry", "Exec"), "\"" + Program.string() + "\"");
		EXPECT_EQ(entry.Value("Desktop Entry", "Path"), Program.parent_path().string() + "/");
		// support-0 is expected for the home page and support-1 for the support page.
		EXPECT_EQ(entry.Value("Desktop Entry", "Actions").value_or(""), c.Actions);
		// The desktop shows the entry in the user's language where the game speaks it.
		for (const char *language : {"fr", "it", "es", "de", "nl"}) {
			EXPECT_NE(entry.Value("Desktop Entry", std::string("GenericName[") + language + "]").value_or(""), "") << language;
			EXPECT_NE(entry.Value("Desktop Entry", std::string("Comment[") + language + "]").value_or(""), "") << language;
		}
		if (c.Actions.find("support-0") != std::string::npos) {
			EXPECT_EQ(entry.Value("Desktop Action support-0", "Name"), "Home Page");
			EXPECT_EQ(entry.Value("Desktop Action support-0", "Exec"), Opener() + " https://example.org/");
		}
		if (c.Actions.find("support-1") != std::string::npos) {
			EXPECT_EQ(entry.Value("Desktop Action support-1", "Name"), "Support");
			EXPECT_EQ(entry.Value("Desktop Action support-1", "Exec"), Opener() + " https://example.org/Help");
		}
	}
}

// The user entry is made, made again, joined by a system entry with -all, then removed in two
// steps. The first removal takes the user entry even though -all is given.
TEST_F(OstrelinTest, AddingAgainKeepsOneEntryAndRemovalFindsItByProgramPath)
{
	const std::string gdf = "-gdf" + Program.string();
	const std::string search = (Root / "bin").string();
	const std::string removed =
		"RetrieveGUIDForApplicationA succeeded\nRemoveFromGameExplorer succeeded\nRemoveTasks succeeded\nPress any key\n";
	struct TStep {
		Lines Parameters;
		std::string Printed;
		std::size_t UserEntries;
		std::size_t SystemEntries;
	};
	const TStep steps[] = {
		{{gdf, "-homepagehttps://example.org/", "-supporthttps://example.org/Help"},
			"Adding game succeeded\nAdding task succeeded\nAdding task succeeded\nAdding task succeeded\nPress any key\n",
			1, 0},
		{{gdf}, "Adding game succeeded\nAdding task succeeded\nPress any key\n", 1, 0},
		{{gdf, "-all"}, "Adding game succeeded\nAdding task succeeded\nPress any key\n", 1, 1},
		// "-all", "-support" and "-homepage" mean nothing to a removal; the user's entry goes first.
		{{"-R", "-all", "-supportx", gdf}, removed, 0, 1},
		{{gdf, "-r"}, removed, 0, 0},
	};
	// Filename of the first user entry, checked at step 1 to be reused.
	std::string firstId;
	for (std::size_t i = 0; i < std::size(steps); ++i) {
		SCOPED_TRACE("step " + std::to_string(i));
		Run(steps[i].Parameters, search);
		EXPECT_EQ(Output, steps[i].Printed);
		ASSERT_EQ(Entries(UserApps()).size(), steps[i].UserEntries);
		ASSERT_EQ(Entries(SystemApps()).size(), steps[i].SystemEntries);
		if (i == 0)
			firstId = Entries(UserApps()).front().filename().string();
		if (i == 1) {
			// The same identifier, and the tasks of the first registration are not carried over.
			EXPECT_EQ(Entries(UserApps()).front().filename().string(), firstId);
			// Re-adding without web options must drop the earlier Desktop Action groups.
			EXPECT_EQ(ReadText(UserApps() / firstId).find("Desktop Action"), std::string::npos);
		}
	}
}

// Splits an Exec value as a desktop launcher does: string escapes, then quoting, then "%%".
Lines SplitExec(const std::string &raw)
{
	const std::string line = UnescapeDesktopString(raw);
	Lines words;
	std::string word;
	bool inWord = false, quoted = false;
	for (std::size_t i = 0; i < line.size(); ++i) {
		const char c = line[i];
		if (quoted && c == '\\' && i + 1 < line.size())
			word += line[++i];
		else if (c == '"') {
			// A quote also marks a word, so "" still yields an empty word.
			quoted = !quoted;
			inWord = true;
		} else if (c == ' ' && !quoted) {
			if (inWord)
				words.push_back(word);
			word.clear();
			inWord = false;
		} else if (c == '%' && i + 1 < line.size() && line[i + 1] == '%') {
			word += '%';
			++i;
			inWord = true;
		} else {
			word += c;
			inWord = true;
		}
	}
	if (inWord)
		words.push_back(word);
	return words;
}

TEST_F(OstrelinTest, AwkwardPathsAndAddressesSurviveTheEntryAndValidate)
{
	struct TCase {
		std::string ProgramName;
		std::string Address;
	};
	// The names and addresses carry blanks, quotes, $, backticks, backslashes, % and shell
	// operators, each of which a launcher or shell could misread.
	const TCase cases[] = {
		{"plain", "https://example.org/"},
		{"with blanks and 'quotes'", "https://example.org/search?q=a&b=%20c#top"},
		{"dollar $HOME and `tick`", "https://example.org/$x`y~z*(1)"},
		{"back\\slash and 100%", "https://example.org/a\\b;c|d"},
	};
	// Prints "yes" only when the validator runs, so a missing tool leaves canValidate false
	// instead of failing.
	FILE *probe = ::popen("desktop-file-validate --help >/dev/null 2>&1 && echo yes", "r");
	char answer[8] = {};
	const bool canValidate = probe && std::fgets(answer, sizeof(answer), probe) && std::string(answer) == "yes\n";
	if (probe)
		::pclose(probe);
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.ProgramName);
		fs::remove_all(UserApps());
		const fs::path program = Root / "Games" / c.ProgramName / c.ProgramName;
		MakeProgram(program);
		Run({"-gdf" + program.string(), "-homepage" + c.Address}, (Root / "bin").string());
		ASSERT_EQ(Entries(UserApps()).size(), 1u) << Output;
		const fs::path file = Entries(UserApps()).front();
		const std::string text = ReadText(file);
		const TDesktopEntry entry = TDesktopEntry::Parse(text);
		std::string rawExec, rawAction;
		std::istringstream lines(text);
		std::string line, group;
		// Each Exec line is filed under the last group header seen. Only the home page is given,
		// so at most one line goes to rawAction.
		while (std::getline(lines, line)) {
			if (line.starts_with("["))
				group = line;
			else if (line.starts_with("Exec="))
				(group == "[Desktop Entry]" ? rawExec : rawAction) = line.substr(5);
		}
		EXPECT_EQ(SplitExec(rawExec), Lines{program.string()});
		EXPECT_EQ(SplitExec(rawAction), (Lines{Opener(), c.Address}));
		EXPECT_EQ(entry.Value("Desktop Entry", "Path"), program.parent_path().string() + "/");

		if (canValidate) {
			const std::string command = "desktop-file-validate '" + file.string() + "' 2>&1";
			FILE *pipe = ::popen(command.c_str(), "r");
			ASSERT_NE(pipe, nullptr);
			std::string complaints;
			char buffer[512];
			while (std::fgets(buffer, sizeof(buffer), pipe))
				complaints += buffer;
			// pclose returns the validator's exit status, which is 0 only when the entry passed.
			EXPECT_EQ(::pclose(pipe), 0) << complaints << text;
		}
	}
	// The skip comes after the loop so that the Exec checks still run without the validator.
	if (!canValidate)
		GTEST_SKIP() << "desktop-file-validate is not installed; the Exec lines were checked";
}

TEST_F(OstrelinTest, ValuesWithControlCharactersRegisterNoTask)
{
	// A line break in an address would start a new key in the entry.
	Run({"-gdf" + Program.string(), "-homepagehttps://example.org/\nExec=rm -rf ~"}, (Root / "bin").string());
	// Only the home page task fails: the game and play task are still added.
	EXPECT_EQ(Output, "Adding game succeeded\nAdding task succeeded\nAdding task failed\nPress any key\n");
	ASSERT_EQ(Entries(UserApps()).size(), 1u);
	// The text after the line break must not reach the file, where it would start an Exec key of
	// its own.
	EXPECT_EQ(ReadText(Entries(UserApps()).front()).find("rm -rf"), std::string::npos);
}

} // namespace
