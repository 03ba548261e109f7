#include "scene/UAnimationSorter.h"

#include <utility>

namespace vantero {

void TAnimationSorter::SortByY()
{
	// The current state is computed once per item; asking again would give the same value.
	const size_t count = Items.size();
	YCache.resize(count);
	for (size_t i = 0; i < count; ++i)
		YCache[i] = Items[i]->GetCurrent().Y;
	// The item at i and its Y are held aside while j runs (the figures mostly come lowest first, so
	// nearly every comparison exchanges).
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
