#include "scene/UAnimationSorter.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace vantero {

void TAnimationSorter::SortByY()
{
	// The current state is computed once per item; asking again would give the same value.
	const size_t count = Items.size();
	YCache.resize(count);
	bool comparable = true;
	for (size_t i = 0; i < count; ++i) {
		YCache[i] = Items[i]->GetCurrent().Y;
		comparable = comparable && !std::isnan(YCache[i]);
	}
	if (!comparable || !SortDistinct())
		ExchangeSort();
}

bool TAnimationSorter::SortDistinct()
{
	// Distinct positions have only one ascending order, and a quick sort finds it; when two are
	// equal, the exchange sort's own order among them must be kept, and the caller falls back to it.
	const size_t count = Items.size();
	Order.resize(count);
	std::iota(Order.begin(), Order.end(), size_t{0});
	const double *const y = YCache.data();
	std::sort(Order.begin(), Order.end(), [y](size_t a, size_t b) { return y[a] < y[b]; });
	for (size_t i = 1; i < count; ++i)
		if (y[Order[i - 1]] == y[Order[i]])
			return false;
	Sorted.resize(count);
	for (size_t i = 0; i < count; ++i)
		Sorted[i] = Items[Order[i]];
	Items.swap(Sorted);
	return true;
}

void TAnimationSorter::ExchangeSort()
{
	// The item at i and its Y are held aside while j runs (the figures mostly come lowest first, so
	// nearly every comparison exchanges).
	const size_t count = Items.size();
	double *const y = YCache.data();
	TAnimation **const items = Items.data();
	for (size_t i = 0; i < count; ++i) {
		double least = y[i];
		TAnimation *first = items[i];
		for (size_t j = i + 1; j < count; ++j) {
			if (least > y[j]) {
				std::swap(least, y[j]);
				std::swap(first, items[j]);
			}
		}
		y[i] = least;
		items[i] = first;
	}
}

void TAnimationSorter::RenderAll()
{
	for (TAnimation *item : Items)
		item->Render();
}

} // namespace vantero
