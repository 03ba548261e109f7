#include "render/UPictureSetSwitch.h"

#include "config/UUtils.h"
#include "platform/PHeap.h"
#include "platform/PPaths.h"
#include "platform/PThread.h"
#include "render/UBundleCache.h"
#include "render/UPictureSet.h"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

namespace vantero {

namespace {

// Whether a source is a bundle missing from the cache for the texture depth.
bool BundleMissing(const TSpritePool::TPackSource &source, bool use16Bit)
{
	return source.Folder.empty() && !platform::FileExists(BundleFileName(source.PackId, use16Bit));
}

// The sprite takes the texels of its twin, which takes the sprite's.
void SwapTexels(TSprite &sprite, TSprite &twin)
{
	std::swap(sprite.Pieces, twin.Pieces);
	std::swap(sprite.Pack, twin.Pack);
	std::swap(sprite.Density, twin.Density);
	std::swap(sprite.AlphaKind, twin.AlphaKind);
}

// A sequence's twin: the next unused one of the same pack and name.
using TTwinKey = std::pair<std::string, std::string>;
using TTwinQueues = std::map<TTwinKey, std::vector<TSequence *>>;

TTwinQueues TwinQueues(const TSpritePool &pool)
{
	TTwinQueues queues;
	// Backwards, so that each queue hands them out from its back in load order.
	for (auto entry = pool.Sequences.rbegin(); entry != pool.Sequences.rend(); ++entry)
		queues[{entry->PackId, entry->Sequence->Name}].push_back(entry->Sequence.get());
	return queues;
}

TSequence *TakeTwin(TTwinQueues &queues, const TSpritePool::TSequenceEntry &entry)
{
	const auto queue = queues.find({entry.PackId, entry.Sequence->Name});
	if (queue == queues.end() || queue->second.empty())
		return nullptr;
	TSequence *const twin = queue->second.back();
	queue->second.pop_back();
	return twin;
}

bool SameSizes(const TSequence &sequence, const TSequence &twin)
{
	if (sequence.FrameCount() != twin.FrameCount())
		return false;
	for (int i = 0; i < sequence.FrameCount(); ++i)
		if (sequence.Frame(i).Width != twin.Frame(i).Width || sequence.Frame(i).Height != twin.Frame(i).Height)
			return false;
	return true;
}

} // namespace

TPictureSetSwitch::~TPictureSetSwitch()
{
	// The threads join as they go; the loaded pools go after the loader has ended.
	if (FLoader.joinable())
		FLoader.join();
	FPools.clear();
}

void TPictureSetSwitch::Start(int density, const std::vector<const TSpritePool *> &pools, bool use16Bit)
{
	if (Busy())
		return;
	// The last set given back has long been freed: a load takes longer.
	FReleasers.clear();
	FDensity = density;
	FError.clear();
	FSources.clear();
	FUnclipped.clear();
	for (const TSpritePool *pool : pools) {
		FSources.push_back(pool->Sources);
		FUnclipped.push_back(pool->Unclipped);
	}
	FLoaded = false;
	FLoader = std::jthread([this, use16Bit] { Load(use16Bit); });
}

void TPictureSetSwitch::Load(bool use16Bit)
{
	const TPictureDensityScope set(FDensity);
	// Play goes first: a frame must not wait for a core.
	platform::LowerThreadPriority();
	try {
		// The first use of a set writes its bundles, as the first start does.
		const bool missing = std::any_of(FSources.begin(), FSources.end(), [&](const auto &sources) {
			return std::any_of(sources.begin(), sources.end(),
				[&](const TSpritePool::TPackSource &source) { return BundleMissing(source, use16Bit); });
		});
		// One writer: the other core is the game's.
		if (missing)
			CompleteBundleCache(use16Bit, 1);
		for (size_t i = 0; i < FSources.size(); ++i) {
			auto pool = std::make_unique<TSpritePool>(FUnclipped[i]);
			for (const TSpritePool::TPackSource &source : FSources[i]) {
				if (source.Folder.empty())
					pool->LoadBundle(source.PackId, source.SystemMemory);
				else
					pool->LoadFolder(source.Folder, source.PackId, source.SystemMemory, false);
			}
			FPools.push_back(std::move(pool));
		}
	} catch (const std::exception &failure) {
		FError = failure.what();
		// A failure here must not stop the game, which goes on with the set it has.
		ErrorRaised = false;
	}
	FLoaded.store(true, std::memory_order_release);
}

std::vector<platform::TBackendTexture *> TPictureSetSwitch::LoadedTextures() const
{
	std::vector<platform::TBackendTexture *> textures;
	if (Loaded())
		for (const std::unique_ptr<TSpritePool> &pool : FPools)
			pool->CollectDrawableTextures(textures);
	return textures;
}

bool TPictureSetSwitch::Twins(const std::vector<TSpritePool *> &pools)
{
	if (pools.size() != FPools.size())
		return false;
	for (size_t i = 0; i < pools.size(); ++i) {
		const TSpritePool &live = *pools[i], &loaded = *FPools[i];
		if (live.Sources != FSources[i])
			return false;
		const bool samePacks = live.Packs.size() == loaded.Packs.size()
			&& std::all_of(live.Packs.begin(), live.Packs.end(),
				[&](const TSpritePool::TPackEntry &entry) { return loaded.FindPack(entry.PackId) != nullptr; });
		if (!samePacks || live.Sequences.size() != loaded.Sequences.size()) {
			FError = "the other picture set has other packs or pictures";
			return false;
		}
		TTwinQueues queues = TwinQueues(loaded);
		for (const TSpritePool::TSequenceEntry &entry : live.Sequences) {
			const TSequence *const twin = TakeTwin(queues, entry);
			if (!twin || !SameSizes(*entry.Sequence, *twin)) {
				FError = "the picture \"" + entry.Sequence->Name + "\" has no twin of its size in the other set";
				return false;
			}
		}
	}
	return true;
}

bool TPictureSetSwitch::Apply(const std::vector<TSpritePool *> &pools)
{
	if (!Loaded())
		return false;
	FLoader.join();
	if (!FError.empty() || !Twins(pools)) {
		Discard();
		return false;
	}
	{
		TResourceLock lock;
		for (size_t i = 0; i < pools.size(); ++i) {
			TSpritePool &live = *pools[i], &loaded = *FPools[i];
			TTwinQueues queues = TwinQueues(loaded);
			for (const TSpritePool::TSequenceEntry &entry : live.Sequences) {
				TSequence &twin = *TakeTwin(queues, entry);
				for (int frame = 0; frame < entry.Sequence->FrameCount(); ++frame)
					SwapTexels(entry.Sequence->Frame(frame), twin.Frame(frame));
			}
			// Each pool keeps owning the packs its sprites now lie in.
			for (TSpritePool::TPackEntry &entry : live.Packs) {
				const auto other = std::find_if(loaded.Packs.begin(), loaded.Packs.end(),
					[&](const TSpritePool::TPackEntry &candidate) { return candidate.PackId == entry.PackId; });
				std::swap(entry.Pack, other->Pack);
			}
		}
		UsePictureDensity(FDensity);
	}
	Retire();
	return true;
}

void TPictureSetSwitch::Discard()
{
	if (FLoader.joinable())
		FLoader.join();
	Retire();
}

void TPictureSetSwitch::Retire()
{
	if (FPools.empty())
		return;
	// Freeing hundreds of megabytes takes longer than a frame: it is no work for the main thread.
	FReleasers.emplace_back([pools = std::move(FPools)]() mutable {
		pools.clear();
		// The loading's decoding and inflating left free pages too.
		platform::ReleaseFreeHeap();
	});
	FPools.clear();
}

} // namespace vantero
