#include "scene/UKey.h"

#include "render/USpritePool.h"

#include <algorithm>
#include <cmath>

namespace vantero {

TKey &TKey::Create(TKeyCollection &collection)
{
	return collection.Add();
}

void TKey::AssignTo(TKey &dest) const
{
	dest.X = X;
	dest.Y = Y;
	dest.Alpha = Alpha;
	dest.FaceRight = FaceRight;
	dest.Frame = Frame;
	dest.Time = Time;
	dest.Align = Align;
	dest.AnchorX = AnchorX;
	dest.AnchorY = AnchorY;
	if (Sequence != nullptr && dest.SpriteName != SpriteName) {
		// This key's sprite is found already: the same sequence, without looking the name up again.
		dest.SpriteName = SpriteName;
		dest.TakeSequence(Sequence);
	} else {
		dest.SetSprite(SpriteName);
	}
	dest.Mirror = Mirror;
	dest.FrameRate = FrameRate;
	dest.AnimateWhenIdle = AnimateWhenIdle;
	dest.Hidden = Hidden;
	dest.DrawMode = DrawMode;
	dest.Scale = Scale;
	dest.ClipLeft = ClipLeft;
	dest.ClipTop = ClipTop;
	dest.ClipRight = ClipRight;
	dest.ClipBottom = ClipBottom;
}

void TKey::SetSprite(const std::string &name)
{
	if (name == SpriteName)
		return;
	SpriteName = name;
	TakeSequence(SpriteName.empty() || SpritePool == nullptr ? nullptr : SpritePool->FindSequence(SpriteName));
}

void TKey::TakeSequence(TSequence *sequence)
{
	Sequence = sequence;
	Width = sequence != nullptr ? sequence->Width : 0;
	Height = sequence != nullptr ? sequence->Height : 0;
	FrameCount = sequence != nullptr ? sequence->FrameCount() : 0;
	Mirror = false;
	ClipLeft = 0;
	ClipTop = 0;
	ClipRight = Width;
	ClipBottom = Height;
}

int TKey::FrameIndex() const
{
	if (FrameCount <= 0)
		return 0;
	// Computed on doubles so that long idle runs cannot overflow; a frame played backwards
	// past 0 wraps to the end of the sequence instead of leaving it.
	double index = std::fmod(std::trunc(Frame), static_cast<double>(FrameCount));
	if (index < 0)
		index += FrameCount;
	if (!(index >= 0 && index < FrameCount))
		return 0; // not a number
	return static_cast<int>(index);
}

double TKey::AnchorOffsetX() const
{
	switch (Align) {
	case 1:
	case 3:
		return ClipRight - ClipLeft;
	case 4:
	case 5:
		return (ClipRight - ClipLeft) * 0.5;
	case 6:
		return AnchorX;
	default:
		return 0;
	}
}

double TKey::AnchorOffsetY() const
{
	switch (Align) {
	case 2:
	case 3:
	case 4:
		return ClipBottom - ClipTop;
	case 5:
		return (ClipBottom - ClipTop) * 0.5;
	case 6:
		return AnchorY;
	default:
		return 0;
	}
}

void TKey::SetAnchor(double ax, double ay)
{
	Align = 6;
	AnchorX = ax;
	AnchorY = ay;
}

void TKey::Interpolate(const TKey &a, const TKey &b, double t)
{
	Assign(a);
	const double span = b.Time - a.Time;
	const double f = span != 0 ? (t - a.Time) / span : 0.0;
	X = a.X + f * (b.X - a.X);
	Y = a.Y + f * (b.Y - a.Y);
	Alpha = a.Alpha + f * (b.Alpha - a.Alpha);
	Frame = a.Frame + f * (b.Frame - a.Frame);
	Scale = a.Scale + f * (b.Scale - a.Scale);
	ClipLeft = a.ClipLeft + f * (b.ClipLeft - a.ClipLeft);
	ClipTop = a.ClipTop + f * (b.ClipTop - a.ClipTop);
	ClipRight = a.ClipRight + f * (b.ClipRight - a.ClipRight);
	ClipBottom = a.ClipBottom + f * (b.ClipBottom - a.ClipBottom);
}

namespace {

// Keys come and go by the thousand (a thrown brick has one per frame period of its flight), so deleted
// keys wait here, their sprite names' memory kept, to come back as new keys: a busy frame then takes
// nothing from the heap for its keys. One store per thread; once a thread's store has gone (at its end),
// its deleted keys are freed at once. Under the address sanitizer keys are always freed, so that a key
// used after its deletion is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t MaxSpareKeys = 0;
#else
constexpr size_t MaxSpareKeys = 4096;
#endif

thread_local bool SpareKeysGone = false;

struct TSpareKeys {
	std::vector<std::unique_ptr<TKey>> Keys;
	~TSpareKeys() { SpareKeysGone = true; }
};

// This thread's spare keys; null once they have gone.
TSpareKeys *SpareKeys()
{
	if (SpareKeysGone)
		return nullptr;
	thread_local TSpareKeys spare;
	return &spare;
}

} // namespace

TKey &TKeyCollection::Add()
{
	TSpareKeys *const spare = SpareKeys();
	if (spare == nullptr || spare->Keys.empty()) {
		Items.push_back(std::make_unique<TKey>());
		return *Items.back();
	}
	std::unique_ptr<TKey> key = std::move(spare->Keys.back());
	spare->Keys.pop_back();
	*key = TKey();
	Items.push_back(std::move(key));
	return *Items.back();
}

void TKeyCollection::Clear()
{
	DeleteFront(Count());
}

int TKeyCollection::IndexOf(const TKey *key) const
{
	if (key == nullptr)
		return -1;
	for (size_t i = 0; i < Items.size(); ++i)
		if (Items[i].get() == key)
			return static_cast<int>(i);
	return -1;
}

void TKeyCollection::DeleteFront(int count)
{
	const size_t n = std::min(Items.size(), static_cast<size_t>(std::max(count, 0)));
	if (TSpareKeys *const spare = SpareKeys())
		for (size_t i = 0; i < n && spare->Keys.size() < MaxSpareKeys; ++i)
			spare->Keys.push_back(std::move(Items[i]));
	Items.erase(Items.begin(), Items.begin() + static_cast<std::ptrdiff_t>(n));
}

} // namespace vantero
