/*
 * Checks TGRegistry, a settings store kept in a single file under the XDG config home, or under
 * HOME/.config when that variable is not absolute. Integer and binary values are stored by exact
 * name, every object on the key sees the others' writes, creation fails with EGameError when the
 * folder cannot be made, and a damaged file is moved aside. Each test gets its own temporary
 * config home through TScopedEnv.
 */
#include "config/UGRegistry.h"

#include "LayoutTestSupport.h"
#include "config/UUtils.h"

#include <gtest/gtest.h>

using namespace vantero;
using namespace vantero::testing;

namespace {

class RegistryTest : public ::testing::Test {
protected:
	// The creation-failure test sets the global ErrorRaised flag, so it is cleared before the next
	// test runs.
	~RegistryTest() override { ErrorRaised = false; }

	TTempFolder Temp;
	// Declared after Temp, so the variable points at a folder that exists and is restored before
	// that folder is removed.
	TScopedEnv ConfigHome{"XDG_CONFIG_HOME", Temp / "config"};
};

} // namespace

TEST_F(RegistryTest, StoreFileLiesUnderTheConfigHome)
{
	EXPECT_EQ(RegistryStoreFile(), Temp / "config/Vantero Vista/Vantero Vista_16.store");
	{
		// A relative XDG_CONFIG_HOME is ignored and HOME/.config is used instead.
		const TScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
		const TScopedEnv home("HOME", Temp / "home");
		EXPECT_EQ(RegistryStoreFile(), Temp / "home/.config/Vantero Vista/Vantero Vista_16.store");
	}
	TGRegistry registry; // creates the folder of the key
	EXPECT_TRUE(std::filesystem::is_directory(Temp / "config/Vantero Vista"));
}

TEST_F(RegistryTest, ValuesKeepTheirTypeAndDefaults)
{
	TGRegistry registry;
	EXPECT_EQ(registry.ReadInteger("LoadingTime", 10000), 10000);
	EXPECT_FALSE(registry.ValueExists("CheckSum"));
	EXPECT_TRUE(registry.ReadBinary("DataVista").empty());

	registry.WriteInteger("CheckSum", -12345);
	const std::vector<uint8_t> data{0, 1, 0x7F, 0x80, 0xFF, '\n', ' '};
	registry.WriteBinary("DataVista", data);
	registry.WriteBinary("Empty", {});

	EXPECT_EQ(registry.ReadInteger("CheckSum", 0), -12345);
	EXPECT_EQ(registry.ReadBinary("DataVista"), data);
	EXPECT_TRUE(registry.ValueExists("Empty"));
	// A value of the other type is not read.
	EXPECT_EQ(registry.ReadInteger("DataVista", 7), 7);
	EXPECT_TRUE(registry.ReadBinary("CheckSum").empty());
	// Names are exact, with case.
	EXPECT_FALSE(registry.ValueExists("checksum"));

	// A write replaces both the value and its type, so the old binary value is gone.
	registry.WriteInteger("DataVista", 3); // a write replaces the value and its type
	EXPECT_EQ(registry.ReadInteger("DataVista", 0), 3);
	EXPECT_TRUE(registry.ReadBinary("DataVista").empty());
}

TEST_F(RegistryTest, ObjectsOnTheKeySeeEachOthersWrites)
{
	TGRegistry first;
	TGRegistry second;
	first.WriteInteger("FullScreen", 0);
	second.WriteInteger("SplashScreen", 0);
	EXPECT_EQ(second.ReadInteger("FullScreen", 1), 0);
	EXPECT_EQ(first.ReadInteger("SplashScreen", 1), 0);

	const TGRegistry later;
	EXPECT_EQ(later.ReadInteger("FullScreen", 1), 0);
	EXPECT_EQ(later.ReadInteger("SplashScreen", 1), 0);
}

TEST_F(RegistryTest, CreateFailsWhenTheKeyCannotBeOpened)
{
	WriteTextFile(Temp / "blocked", "a file where a folder should be");
	// Two cases: the config home is a file, so its folder cannot be made; or neither variable is
	// set, so there is no folder at all.
	for (const auto &home : {std::optional<std::string>(Temp / "blocked"), std::optional<std::string>()}) {
		const TScopedEnv config("XDG_CONFIG_HOME", home);
		const TScopedEnv noHome("HOME", std::nullopt);
		ErrorRaised = false;
		try {
			TGRegistry registry;
			ADD_FAILURE() << "Create did not fail";
		} catch (const EGameError &error) {
			// The message names the store file (or the missing folder) and the reason.
			const std::string message = error.what();
			EXPECT_EQ(message.rfind("TGRegistry.Create failed (", 0), 0u) << message;
			if (home)
				EXPECT_NE(message.find(*home + "/Vantero Vista/Vantero Vista_16.store\": its folder"), std::string::npos) << message;
			else
				EXPECT_NE(message.find("no settings folder"), std::string::npos) << message;
			EXPECT_TRUE(ErrorRaised);
		}
	}
}

TEST_F(RegistryTest, CorruptStoreIsMovedAsideAndDefaultsAreUsed)
{
	const std::string file = RegistryStoreFile();
	// A store without its trailer counts as cut short: it is renamed with ".corrupt", reads give
	// their defaults, and a later write starts a new store.
	WriteTextFile(file, "VanteroStore 1\nI FullScreen 0\n"); // no trailer: cut short
	TGRegistry registry;
	EXPECT_EQ(registry.ReadInteger("FullScreen", 1), 1);
	EXPECT_EQ(ReadTextFile(file + ".corrupt"), "VanteroStore 1\nI FullScreen 0\n");
	registry.WriteInteger("FullScreen", 0);
	EXPECT_EQ(TGRegistry().ReadInteger("FullScreen", 1), 0);
}
