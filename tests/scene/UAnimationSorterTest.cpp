#include "scene/UAnimationSorter.h"

#include "AnimationTestKit.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

using namespace vantero;
using namespace vantero::animtest;

using AnimationSorterTest = AnimationTest;

TEST_F(AnimationSorterTest, SortsByCurrentYAndKeepsEqualYInOrder)
{
	// Identified by X; b and c share their Y, d reaches its Y only through interpolation.
	std::array<TAnimation, 4> objects;
	const double ys[] = {50, 20, 20, 0};
	for (int i = 0; i < 4; ++i) {
		TKey &key = objects[i].LastKey();
		key.SetSprite("box");
		key.X = i;
		key.Y = ys[i];
	}
	objects[3].AddKey(false, 1).Y = 60;
	objects[3].Time = 0.5; // now at Y 30

	TAnimationSorter sorter;
	for (TAnimation &object : objects)
		sorter.Add(object);
	sorter.SortByY();
	const std::vector<TAnimation *> sorted{&objects[1], &objects[2], &objects[3], &objects[0]};
	EXPECT_EQ(sorter.Items, sorted);

	FrameTime = 0;
	DrawLog().clear();
	sorter.RenderAll();
	ASSERT_EQ(DrawLog().size(), 4u);
	const double drawnX[] = {1, 2, 3, 0};
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(DrawLog()[i].X, drawnX[i]);

	// Sorting again, as every frame does, changes nothing.
	sorter.SortByY();
	EXPECT_EQ(sorter.Items, sorted);
	sorter.Clear();
	EXPECT_TRUE(sorter.Items.empty());
}

TEST_F(AnimationSorterTest, OrderIsThePlainExchangeSortsEvenAmongEqualY)
{
	// The plain exchange sort on the same values, by index: ties are not kept in order by it (an
	// item exchanged forward may jump over its equals), and the sorter must give that same order.
	const auto exchangeSort = [](std::vector<double> ys) {
		std::vector<size_t> order(ys.size());
		for (size_t i = 0; i < order.size(); ++i)
			order[i] = i;
		for (size_t i = 0; i < ys.size(); ++i)
			for (size_t j = i; j < ys.size(); ++j)
				if (ys[i] > ys[j]) {
					std::swap(ys[i], ys[j]);
					std::swap(order[i], order[j]);
				}
		return order;
	};
	std::mt19937 random(7);
	// From all equal to (nearly always) all distinct; a position that is not a number in the last rounds.
	for (const size_t count : {0u, 1u, 2u, 7u, 8u, 9u, 17u, 40u, 130u}) {
		for (const int distinct : {1, 3, 50, 1000000000, -1000000000}) {
			std::vector<TAnimation> objects(count);
			std::vector<double> ys(count);
			TAnimationSorter sorter;
			for (size_t i = 0; i < count; ++i) {
				ys[i] = static_cast<double>(std::uniform_int_distribution<int>(0, std::abs(distinct) - 1)(random));
				if (distinct < 0 && i == count / 2)
					ys[i] = std::nan("");
				objects[i].LastKey().Y = ys[i];
				sorter.Add(objects[i]);
			}
			sorter.SortByY();
			const std::vector<size_t> expected = exchangeSort(ys);
			ASSERT_EQ(sorter.Items.size(), count);
			for (size_t i = 0; i < count; ++i)
				ASSERT_EQ(sorter.Items[i], &objects[expected[i]]) << count << " items, " << distinct << " values, at " << i;
		}
	}
}
