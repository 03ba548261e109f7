/*
 * Decides which graphics folders go into which cached bundle, and writes those bundles.
 * BundleGroups and BundleLevelFolders fix the folders, while BundlePackIds and BundleFolders map
 * them to pack ids and back. WriteBundle loads a pack's folders into its own sprite pool and saves
 * it. RebuildBundleCache writes every pack and CompleteBundleCache only the missing ones, both
 * through WriteBundles across up to four threads. RepairBundle rewrites one pack on demand once
 * EnableBundleRepair has set the shared flag.
 */
#include "render/UBundleCache.h"

#include "config/UConfigKeyParser.h"
#include "config/UConfigKeys.h"
#include "config/UFolders.h"
#include "config/UUtils.h"
#include "config/UXMLBinding.h"
#include "platform/PPaths.h"
#include "render/UD3DDevice.h"
#include "render/UPictureSet.h"
#include "render/USpritePool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

namespace vantero {

std::vector<TBundleGroup> BundleGroups()
{
	// LanguageFolder and ResolutionTag are read on every call, so the groups follow the current
	// settings.
	const std::string language = LanguageFolder + "/";
	const std::string resolution = ResolutionTag + "/";
	return {
		{"base/",
			{"ui/confirm", "ui/mapscreen", "ui/options", "ui/mainmenu", "ui/newplayer", "ui/playas", "ui/help",
				"ui/tips", "ui/highscores", "ui/ControllerEnterName", "stuff", "scores", "elements", "bricks",
				"characters", "fonts"}},
		{language,
			{"ui/congrats", "ui/rollmenu", "ui/confirm", "ui/mapscreen", "ui/options", "ui/mainmenu", "ui/playas",
				"ui/credits", "ui/help", "ui/tips", "ui/highscores", "loading", "stuff"}},
		{"base/" + resolution,
			{"ui/mapscreen", "ui/mainmenu", "ui/credits", "ui/help", "ui/help/ElementsForHelp", "ui/highscores",
				"ui/ControllerEnterName", "elements", "stuff"}},
		{language + resolution, {"ui/mainmenu", "ui/help", "ui/highscores"}},
	};
}

std::vector<std::string> BundleLevelFolders()
{
	// Four kinds times levels 1 to 7: base/levels/01 to 07 first, then the resolution, language
	// and language-resolution kinds.
	const std::string kinds[] = {"base/levels/", "base/" + ResolutionTag + "/levels/", LanguageFolder + "/levels/",
		LanguageFolder + "/" + ResolutionTag + "/levels/"};
	std::vector<std::string> folders;
	for (const std::string &kind : kinds)
		for (int level = 1; level <= 7; ++level)
			folders.push_back(kind + TwoDigits(level));
	return folders;
}

std::vector<std::string> BundlePackIds()
{
	std::vector<std::string> ids;
	for (const TBundleGroup &group : BundleGroups())
		ids.push_back(FlattenPath(std::string_view(group.Prefix)));
	for (const std::string &folder : BundleLevelFolders())
		ids.push_back(FlattenPath(std::string_view(folder)));
	return ids;
}

namespace {

// The folders bundled under packId; empty when it is not one of BundlePackIds.
std::vector<std::string> BundleFolders(const std::string &packId)
{
	std::vector<std::string> folders;
	for (const TBundleGroup &group : BundleGroups())
		if (FlattenPath(std::string_view(group.Prefix)) == packId)
			for (const std::string &folder : group.Folders)
				folders.push_back(group.Prefix + folder);
	for (const std::string &folder : BundleLevelFolders())
		if (FlattenPath(std::string_view(folder)) == packId)
			folders.push_back(folder);
	return folders;
}

// Writes the bundle of packId from its folders.
void WriteBundle(const std::string &packId, const std::vector<std::string> &folders)
{
	TSpritePool pool(false);
	for (const std::string &folder : folders)
		pool.LoadFolder(folder, packId, true, true);
	pool.SaveBundle(packId);
}

// Writes the bundles of packIds, each by itself, on every core. Once one fails no further bundle is
// started, and the failure of the first in packIds' order is thrown: the one a writer taking them
// one after the other would have met.
void WriteBundles(const std::vector<std::string> &packIds, size_t writers = 0)
{
	// One slot per pack keeps each failure at its pack's index. The rethrow below can then pick
	// the first in list order, not the first in time.
	std::vector<std::exception_ptr> failures(packIds.size());
	std::atomic<size_t> next{0};
	std::atomic<bool> failed{false};
	// The helpers write the bundles of this thread's picture set.
	const int density = PictureDensity();
	const auto work = [&] {
		const TPictureDensityScope set(density);
		// Each thread claims an index with next++, so every pack is claimed by one thread only.
		// After a failure, threads stop claiming but finish the bundle in hand.
		for (size_t index = next++; index < packIds.size() && !failed; index = next++) {
			try {
				WriteBundle(packIds[index], BundleFolders(packIds[index]));
			} catch (...) {
				failures[index] = std::current_exception();
				failed = true;
			}
		}
	};
	if (packIds.empty())
		return;
	// Each writer holds one whole bundle's pictures: a few writers at most.
	const size_t wanted = writers > 0 ? writers : std::thread::hardware_concurrency();
	// For example, 8 cores and 32 packs give 4 writers, and 2 packs give 2. A hardware_concurrency
	// of 0 still gives 1.
	const size_t workers = std::clamp<size_t>(wanted, 1, std::min<size_t>(packIds.size(), 4));
	{
		// The calling thread writes too. Leaving this block joins the jthreads, so every failure
		// slot is final before it is read.
		std::vector<std::jthread> helpers;
		for (size_t k = 1; k < workers; ++k)
			helpers.emplace_back(work);
		work();
	}
	for (const std::exception_ptr &failure : failures)
		if (failure)
			std::rethrow_exception(failure);
}

} // namespace

void RebuildBundleCache()
{
	const auto started = std::chrono::steady_clock::now();
	// Old bundles are deleted first, and the reported time includes the deletion.
	DeleteFiles(CacheFolder(), "*.*", false);
	if (ConfigEquals("AllocConsole", "1") || ConfigEquals("AllocConsole", "true"))
		AllocDebugConsole();

	WriteBundles(BundlePackIds());

	if (ConsoleAllocated) {
		const auto elapsed =
			std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
		DebugLine("Total loading time: " + ConfigFloatToStr(static_cast<double>(elapsed.count()) * 0.001));
	}
}

namespace {

std::atomic<bool> RepairEnabled{false};

} // namespace

void EnableBundleRepair(bool enabled)
{
	RepairEnabled = enabled;
}


void CompleteBundleCache(bool use16Bit, size_t writers)
{
	std::vector<std::string> missing;
	for (const std::string &packId : BundlePackIds())
		if (!platform::FileExists(BundleFileName(packId, use16Bit)))
			missing.push_back(packId);
	WriteBundles(missing, writers);
}

bool RepairBundle(const std::string &packId)
{
	// Repair stays off until EnableBundleRepair(true). An id outside BundlePackIds has no folders
	// to rebuild from.
	if (!RepairEnabled)
		return false;
	const std::vector<std::string> folders = BundleFolders(packId);
	if (folders.empty())
		return false;
	try {
		WriteBundle(packId, folders);
	} catch (const std::exception &failure) {
		std::fprintf(stderr, "The graphics bundle \"%s\" could not be written again: %s\n", packId.c_str(), failure.what());
		return false;
	}
	return true;
}

bool CheckBundles(const TD3DDevice &device)
{
	for (const std::string &packId : BundlePackIds())
		if (!platform::FileExists(BundleFileName(packId, device.Use16Bit)))
			return false;
	return true;
}

} // namespace vantero
