/*
 * Key frames copy, interpolate and place their sprite; TKeyCollection hands keys out from arrays
 * kept in Blocks and lists them in Items in time order. ShowSprite looks a name up in the sprite
 * pool and resets size, mirror and clip, so callers that copy those fields do it afterwards. Add
 * and Reserve fill the last block; DeleteFront counts deletions per block and frees a block only
 * once it is fully used and deleted.
 */
#include "scene/UKey.h"

#include "render/USpritePool.h"

#include <algorithm>
#include <cmath>

namespace vantero {

TKey &TKey::Create(TKeyCollection &collection)
{
	// The key lives in one of the collection's blocks, so it is freed with the collection, not by
	// the caller.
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
	// This key's sequence, when found, is taken as it is, without looking the name up again.
	if (dest.SpriteName != SpriteName)
		dest.ShowSprite(SpriteName, Sequence);
	// Mirror and the clip are copied after ShowSprite, which resets them; in the other order dest
	// would show the whole unmirrored picture.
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
	// An unchanged name skips the lookup and keeps the current mirror and clip.
	if (name == SpriteName)
		return;
	ShowSprite(name, nullptr);
}

void TKey::ShowSprite(const TSpriteName &name, TSequence *found)
{
	SpriteName = name;
	TSequence *const sequence =
		found != nullptr || name.empty() || SpritePool == nullptr ? found : SpritePool->FindSequence(name.str());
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
	// Example: Frame -1.5 with 4 frames truncates to -1, fmod gives -1, and adding 4 gives frame
	// 3.
	if (index < 0)
		index += FrameCount;
	if (!(index >= 0 && index < FrameCount))
		return 0; // not a number
	return static_cast<int>(index);
}

double TKey::AnchorOffsetX() const
{
	// Example: a clip from 0 to 64 gives 64 with Align 1 or 3, 32 with Align 4 or 5, and 0 with an
	// unknown mode.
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
	// Assign takes every other field, the sprite included, from a; the lines below then overwrite
	// the blended ones.
	Assign(a);
	const double span = b.Time - a.Time;
	// Equal times give f = 0, so the result is a. Example: a.Time 1, b.Time 3, t 2 gives f 0.5,
	// halfway. f is not clamped, so t outside a..b extrapolates.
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

TKey &TKeyCollection::Add()
{
	// Without spare keys a one-key block is made; only Reserve makes larger blocks.
	if (Blocks.empty() || Blocks.back().Used == Blocks.back().Size)
		Blocks.push_back(TBlock{std::make_unique<TKey[]>(1), 1, 0, 0});
	TBlock &block = Blocks.back();
	// The block's array never moves, so the pointer stored in Items stays valid when Blocks grows.
	TKey *const key = &block.Keys[block.Used++];
	Items.push_back(key);
	return *key;
}

void TKeyCollection::Reserve(int count)
{
	const size_t wanted = static_cast<size_t>(std::max(count, 0));
	if (wanted <= Items.size())
		return;
	Items.reserve(wanted);
	const size_t more = wanted - Items.size();
	// Example: 3 keys and Reserve(10) need 7 more; a last block with 7 spare keys is enough.
	if (!Blocks.empty() && Blocks.back().Size - Blocks.back().Used >= more)
		return;
	// The last block's keys not yet handed out are given up, so that only the last block has any.
	if (!Blocks.empty())
		Blocks.back().Size = Blocks.back().Used;
	Blocks.push_back(TBlock{std::make_unique<TKey[]>(more), static_cast<uint32_t>(more), 0, 0});
}

int TKeyCollection::IndexOf(const TKey *key) const
{
	if (key == nullptr)
		return -1;
	for (size_t i = 0; i < Items.size(); ++i)
		if (Items[i] == key)
			return static_cast<int>(i);
	return -1;
}

void TKeyCollection::DeleteFront(int count)
{
	// count is clamped to 0..Count.
	const size_t n = std::min(Items.size(), static_cast<size_t>(std::max(count, 0)));
	Items.erase(Items.begin(), Items.begin() + static_cast<std::ptrdiff_t>(n));
	// The deleted keys are the first handed out, block by block.
	size_t freed = 0;
	for (size_t left = n; left > 0 && freed < Blocks.size(); ++freed) {
		TBlock &block = Blocks[freed];
		const size_t taken = std::min<size_t>(left, block.Used - block.Deleted);
		block.Deleted += static_cast<uint32_t>(taken);
		left -= taken;
		// A block still holding keys, or keys not yet handed out, stops the loop before freed
		// counts it. Example: a block of 5 after DeleteFront(3) stays with Deleted 3.
		if (block.Deleted < block.Size)
			break;
	}
	Blocks.erase(Blocks.begin(), Blocks.begin() + static_cast<std::ptrdiff_t>(freed));
}

void TKeyCollection::Clear()
{
	Items.clear();
	Blocks.clear();
}

} // namespace vantero
