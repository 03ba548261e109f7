#pragma once
// The change from one picture set to the other while the game runs (a window resized across 1:1, a
// switch to full screen and back). Pools of the other set are filled on a thread of their own from
// the same bundles and folders as the pools in use (the set's bundles are written first where they
// are missing), while the game goes on drawing the old set; then, between two frames, every sprite
// keeps its place and its size in canvas pixels and takes the pieces and texture pack of its twin
// in the other set, and the old set's textures are freed on another thread.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "render/USpritePool.h"

namespace vantero {

class TPictureSetSwitch {
public:
	TPictureSetSwitch() = default;
	// Waits for the loading and the freeing still at work.
	~TPictureSetSwitch();
	TPictureSetSwitch(const TPictureSetSwitch &) = delete;
	TPictureSetSwitch &operator=(const TPictureSetSwitch &) = delete;

	// Starts filling, beside play, one pool of the set of density for each of pools (their sources
	// are read now); the set's missing bundles of that texture depth are written first.
	void Start(int density, const std::vector<const TSpritePool *> &pools, bool use16Bit);
	// Whether a set is being loaded or waits to be put in.
	bool Busy() const { return FLoader.joinable(); }
	// Whether the loading has ended, well or not.
	bool Loaded() const { return FLoaded.load(std::memory_order_acquire); }
	// The density of the set being loaded.
	int Density() const { return FDensity; }
	// Once Loaded: the textures of the loaded set that are drawn (to be sent to the graphics card
	// before it is put in).
	std::vector<platform::TBackendTexture *> LoadedTextures() const;
	// Why the last switch failed (loading, or pictures that are no twins); empty when it did not.
	const std::string &Error() const { return FError; }

	// Once Loaded: puts the loaded set into pools (the pools of Start, in the same order) and makes
	// it the set in use. False, with nothing changed and the loaded set dropped, when the loading
	// failed, the pools were filled or emptied since Start, or a picture has no twin of its size.
	bool Apply(const std::vector<TSpritePool *> &pools);
	// Drops the loaded set (once Loaded).
	void Discard();

private:
	// The loading thread's work.
	void Load(bool use16Bit);
	// Whether every pool has a twin in pools: the same sources, packs and sequences of the same sizes.
	bool Twins(const std::vector<TSpritePool *> &pools);
	// Ends the loading thread and hands the loaded pools to a thread that frees them.
	void Retire();

	// The set being loaded, what it is loaded from, and the pools it fills.
	int FDensity = 1;
	std::vector<std::vector<TSpritePool::TPackSource>> FSources;
	std::vector<bool> FUnclipped;
	std::vector<std::unique_ptr<TSpritePool>> FPools;
	// The loading thread and its end.
	std::jthread FLoader;
	std::atomic<bool> FLoaded{false};
	std::string FError;
	// Threads freeing the textures of sets no longer used.
	std::vector<std::jthread> FReleasers;
};

} // namespace vantero
