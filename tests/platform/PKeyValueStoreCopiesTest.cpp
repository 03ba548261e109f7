// No copy of a damaged store file or player value is ever replaced, and a store that cannot be
// opened or written says which file and why.

#include "platform/PKeyValueStore.h"

#include "../config/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <functional>

using namespace vantero;
using namespace vantero::platform;
using namespace vantero::testing;
namespace fs = std::filesystem;

// Each pass writes new damage over what the previous pass saved, then reopens. The store must
// open, take a write, and set the damaged text aside.
TEST(StoreCopies, EveryCorruptStoreFileKeepsItsOwnCopy)
{
	const TTempFolder temp;
	const std::string file = temp / "cfg/test.store";
	const char *texts[] = {"first damage\n", "VanteroStore 1\nI A 1\n", "", "third damage"};
	for (const char *text : texts) {
		WriteTextFile(file, text);
		auto store = TKeyValueStore::Open(file);
		ASSERT_TRUE(store);
		ASSERT_TRUE(store->SetInteger("A", 7)); // the store goes on, and writes
	}
	// The first copy takes the bare ".corrupt" name and later ones count from 2, so none replaces
	// another. The empty file and the text that starts like a header count as damage too.
	EXPECT_EQ(ReadTextFile(file + ".corrupt"), texts[0]);
	EXPECT_EQ(ReadTextFile(file + ".corrupt.2"), texts[1]);
	EXPECT_EQ(ReadTextFile(file + ".corrupt.3"), texts[2]);
	EXPECT_EQ(ReadTextFile(file + ".corrupt.4"), texts[3]);
	// The value 7 from the last pass's write is what a final open reads back.
	EXPECT_EQ(TKeyValueStore::Open(file)->Integer("A"), 7);
}

// WriteNewNumberedFile takes the lowest free number. With ".2.unreadable" already held by another
// file, the three writes land on 1, 3 and 4.
TEST(StoreCopies, NumberedFilesNeverReplaceOneAnother)
{
	const TTempFolder temp;
	const std::string stem = temp / "x.store.DataVista";
	WriteTextFile(stem + ".2.unreadable", "someone else's");
	std::string reason;
	// The contents include an empty block and the bytes 0 and 0xff, and each file must hold
	// exactly what was passed.
	const std::vector<std::vector<uint8_t>> contents = {{1, 2}, {}, {0, 0xff}};
	const char *names[] = {".1.unreadable", ".3.unreadable", ".4.unreadable"};
	for (size_t i = 0; i < contents.size(); ++i) {
		const auto path = WriteNewNumberedFile(stem, ".unreadable", contents[i], reason);
		ASSERT_TRUE(path) << reason;
		EXPECT_EQ(*path, stem + names[i]);
		const std::string text = ReadTextFile(*path);
		EXPECT_EQ(std::vector<uint8_t>(text.begin(), text.end()), contents[i]);
	}
	EXPECT_EQ(ReadTextFile(stem + ".2.unreadable"), "someone else's");
	// In a folder that does not exist the write fails, and the reason names the first path it
	// tried, numbered 1.
	EXPECT_FALSE(WriteNewNumberedFile(temp / "missing/x", ".y", {1}, reason));
	EXPECT_NE(reason.find("missing/x.1.y"), std::string::npos) << reason;
}

TEST(StoreCopies, OpenSaysWhichFileAndWhy)
{
	const TTempFolder temp;
	// "file" is a regular file, so the first case's path needs a folder under a file.
	WriteTextFile(temp / "file", "x");
	fs::create_directories(temp / "folder.store");
	struct TCase {
		std::string Path;
		const char *Reason;
	};
	const TCase cases[] = {
		{temp / "file/sub/test.store", "its folder"},
		{temp / "folder.store", "it is a folder, not a file"},
		{"", "no store file"},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.Path);
		std::string reason;
		EXPECT_FALSE(TKeyValueStore::Open(c.Path, reason));
		EXPECT_NE(reason.find(c.Reason), std::string::npos) << reason;
	}
}

// Each case makes the next write fail in its own way. The failure must name the ".tmp" path and
// the system's message, and leave both the file on disk and the store's values as they were.
TEST(StoreCopies, FailedWriteSaysWhyAndKeepsTheFile)
{
	struct TCase {
		const char *Name;
		std::function<void(const std::string &file)> Break; // makes the next write fail
		const char *Reason;
	};
	const TCase cases[] = {
		{"the temporary name is taken by a folder",
			[](const std::string &file) { fs::create_directories(file + ".tmp"); }, "Is a directory"},
		// Stands in for a full disk: the file may not grow past a few bytes.
		{"the file may not grow",
			[](const std::string &) {
				// With SIGXFSZ ignored, a write past the size limit fails with an error instead of
				// ending the process.
				std::signal(SIGXFSZ, SIG_IGN);
				// A soft limit of 16 bytes, with no hard limit so that it can be raised back.
				const rlimit limit{16, RLIM_INFINITY};
				setrlimit(RLIMIT_FSIZE, &limit);
			},
			"File too large"},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.Name);
		const TTempFolder temp;
		const std::string file = temp / "cfg/test.store";
		auto store = TKeyValueStore::Open(file);
		ASSERT_TRUE(store);
		ASSERT_TRUE(store->SetInteger("Kept", 1));
		const std::string before = ReadTextFile(file);
		// The limit is saved before Break so that it can be put back however the case changed it.
		rlimit saved{};
		getrlimit(RLIMIT_FSIZE, &saved);
		c.Break(file);
		// 64 bytes, far past the 16-byte limit.
		const bool written = store->SetBytes("Lost", std::vector<uint8_t>(64, 7));
		// The limit and the signal are restored at once, before any check can return, so the rest
		// of the run is not bound by them.
		setrlimit(RLIMIT_FSIZE, &saved);
		std::signal(SIGXFSZ, SIG_DFL);
		EXPECT_FALSE(written);
		EXPECT_NE(store->LastFailure().find(file + ".tmp"), std::string::npos) << store->LastFailure();
		EXPECT_NE(store->LastFailure().find(c.Reason), std::string::npos) << store->LastFailure();
		EXPECT_EQ(ReadTextFile(file), before);
		EXPECT_EQ(store->Integer("Kept"), 1);
	}
}
