/*
 * Calls the library's exports directly and through the platform loader, then inspects the loaded
 * shared object. It checks that the four functions can be found by name and that its NEEDED
 * entries are only C and C++ run-time libraries. The second test also shows that InitUtils clears
 * IsVista once the library has answered.
 */
#include "vistautil/Tolvane.h"

#include "config/UUtils.h"
#include "platform/PTolvane.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include <dlfcn.h>

using namespace vantero;

TEST(Tolvane, ExportsAnswerNotVistaAndAccessAllowed)
{
	// A null path is the only input here that gets a code other than 0 from VerifyAccess; any
	// non-null path, even an empty one, gets 0.
	EXPECT_EQ(CheckIsVistaRunning(), 1);
	EXPECT_EQ(VerifyAccess(u"/opt/vantero/VanteroVista"), 0);
	EXPECT_EQ(VerifyAccess(u""), 0);
	EXPECT_EQ(static_cast<uint32_t>(VerifyAccess(nullptr)), 0x80070057u);
}

TEST(Tolvane, GameBindsTheExportsByName)
{
	// The library sits beside this test program, as it does beside the game.
	ASSERT_TRUE(platform::TolvaneLoaded());
	EXPECT_NE(platform::TolvaneFile().find("libTolvane.so"), std::string::npos);
	EXPECT_EQ(platform::CallCheckIsVistaRunning(), 1);
	EXPECT_EQ(VerifyProgramAccess(ProgramPath()), 0);

	char name[] = "VanteroVista";
	char *argv[] = {name};
	// IsVista is set to true first, so the false afterwards proves that InitUtils changed it.
	IsVista = true;
	InitUtils(1, argv);
	EXPECT_FALSE(IsVista);
}

TEST(Tolvane, ExportsTheFourFunctionsByNameAndNeedsNothingOfTheGame)
{
	ASSERT_TRUE(platform::TolvaneLoaded());
	const std::string file = platform::TolvaneFile();
	// RTLD_NOLOAD returns a handle only when the library is already loaded. It reuses the copy the
	// platform loader opened instead of loading a second one.
	void *handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
	ASSERT_NE(handle, nullptr) << file;
	for (const char *name : {"CheckIsVistaRunning", "VerifyAccess", "WriteSavedGame", "GenerateGUID"})
		EXPECT_NE(::dlsym(handle, name), nullptr) << name;
	::dlclose(handle);

	// The libraries it needs are the C and C++ run-time only.
	FILE *pipe = ::popen(("readelf -d '" + file + "' 2>/dev/null").c_str(), "r");
	ASSERT_NE(pipe, nullptr);
	std::string dynamic;
	char buffer[512];
	while (std::fgets(buffer, sizeof(buffer), pipe))
		dynamic += buffer;
	::pclose(pipe);
	// Empty output is taken to mean that readelf could not be run.
	if (dynamic.empty())
		GTEST_SKIP() << "readelf is not available";
	std::istringstream lines(dynamic);
	std::string line;
	int needed = 0;
	while (std::getline(lines, line)) {
		if (line.find("(NEEDED)") == std::string::npos)
			continue;
		++needed;
		// readelf prints each NEEDED library name inside square brackets, and the text between the
		// brackets is taken.
		const std::string library = line.substr(line.find('[') + 1, line.find(']') - line.find('[') - 1);
		EXPECT_TRUE(library.starts_with("libstdc++") || library.starts_with("libm.") ||
			library.starts_with("libgcc_s") || library.starts_with("libc."))
			<< library;
	}
	EXPECT_GT(needed, 0);
}
