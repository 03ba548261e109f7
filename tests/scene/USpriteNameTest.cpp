#include "scene/USpriteName.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace vantero;

TEST(SpriteName, EqualTextsShareOneCopyAndCompareWithPlainStrings)
{
	const std::string built = std::string("bricks/brickroll0") + "3";
	const TSpriteName a(built), b("bricks/brickroll03"), other("bricks/brickroll04");
	EXPECT_EQ(a, b);
	EXPECT_EQ(&a.str(), &b.str());
	EXPECT_NE(a, other);
	EXPECT_EQ(a, built);
	EXPECT_EQ(built, a);
	EXPECT_EQ(a, "bricks/brickroll03");
	EXPECT_NE(a, "bricks/brickroll0");
	EXPECT_EQ(a.size(), built.size());
	std::ostringstream out;
	out << a;
	EXPECT_EQ(out.str(), built);

	// The empty name, however made.
	const TSpriteName none, fromEmpty{""}, fromString{std::string()}, fromNull{static_cast<const char *>(nullptr)};
	for (const TSpriteName *empty : {&fromEmpty, &fromString, &fromNull}) {
		EXPECT_EQ(*empty, none);
		EXPECT_TRUE(empty->empty());
		EXPECT_EQ(*empty, "");
	}
	EXPECT_NE(a, none);
}

TEST(SpriteName, NamesKeptFromSeveralThreadsAtOnceAreOneCopyEach)
{
	// Screens are built on the loading thread while the main thread runs: the same names kept from
	// both at once must still be one copy each.
	constexpr int Names = 500;
	std::vector<const std::string *> first(Names), second(Names);
	const auto keep = [](std::vector<const std::string *> &out) {
		for (int i = 0; i < Names; ++i)
			out[static_cast<size_t>(i)] = &TSpriteName("threads/name" + std::to_string(i)).str();
	};
	std::thread other(keep, std::ref(second));
	keep(first);
	other.join();
	for (int i = 0; i < Names; ++i) {
		ASSERT_EQ(first[static_cast<size_t>(i)], second[static_cast<size_t>(i)]) << i;
		ASSERT_EQ(*first[static_cast<size_t>(i)], "threads/name" + std::to_string(i));
	}
}
