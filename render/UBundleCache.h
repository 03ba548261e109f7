#pragma once
// The per-user bundle cache: the folder groups and level folders it is built from, the first-run
// rebuild that fills it, and the check whether it is complete for the device's texture depth.

#include <string>
#include <vector>

namespace vantero {

class TD3DDevice;

// One group of the rebuild: the folders (relative to "graphics/" + Prefix) bundled under
// FlattenPath(Prefix).
struct TBundleGroup {
	std::string Prefix;
	std::vector<std::string> Folders;
};

// The four folder groups for the current LanguageFolder and ResolutionTag, in rebuild order.
std::vector<TBundleGroup> BundleGroups();
// The 28 level folders in rebuild order: each kind of level folder for levels 01 to 07.
std::vector<std::string> BundleLevelFolders();
// The PackId of every bundle the rebuild writes (groups first, then levels).
std::vector<std::string> BundlePackIds();

// The first-run initialisation: empties the cache folder and writes every bundle again from the
// graphics folders (each folder's ".gfx" is written on the way).
void RebuildBundleCache();
// When the graphics are unchanged but bundles are missing (a first start in another language or
// layout): writes only the missing bundles of the device's texture depth and keeps the others;
// writers: at most that many bundles at once (0: one per core, as the first start does).
void CompleteBundleCache(bool use16Bit, size_t writers = 0);

// Once enabled (the game does), a cached bundle that turns out damaged when it is loaded is written
// again from its graphics folders and loaded again, rather than ending the game.
void EnableBundleRepair(bool enabled);
// Writes the bundle of packId again from its folders when repair is enabled and packId is one of
// BundlePackIds; false when it is not or the bundle could not be written.
bool RepairBundle(const std::string &packId);

// Whether every bundle of BundlePackIds exists for the device's texture depth
// (install as TD3DDevice::BundleCheck).
bool CheckBundles(const TD3DDevice &device);

} // namespace vantero
