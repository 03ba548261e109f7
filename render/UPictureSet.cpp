#include "render/UPictureSet.h"

#include "config/UFolders.h"

#include <atomic>
#include <bit>

namespace vantero {

namespace {

// Read by the loading thread as well as the main one.
std::atomic<int> Density{1};
// A thread's own density while a TPictureDensityScope lives on it; 0: the one in use.
thread_local int ThreadDensity = 0;

} // namespace

int PictureDensity()
{
	return ThreadDensity != 0 ? ThreadDensity : Density.load();
}

TPictureDensityScope::TPictureDensityScope(int density) : Previous(ThreadDensity)
{
	ThreadDensity = density == 2 ? 2 : 1;
}

TPictureDensityScope::~TPictureDensityScope()
{
	ThreadDensity = Previous;
}

void UsePictureDensity(int density)
{
	Density = density == 2 ? 2 : 1;
}

std::string PictureFolder()
{
	return PictureDensity() == 2 ? DenseFolder : "graphics";
}

std::string PictureSetTag()
{
	return PictureDensity() == 2 ? "@2x" : "";
}

int ChoosePictureDensity(double scale, bool denseFolderExists)
{
	return scale > 1.0 && denseFolderExists ? 2 : 1;
}

int NextPictureDensity(double scale, int current, bool denseFolderExists)
{
	if (!denseFolderExists || scale <= 1.0)
		return 1;
	return current == 2 || scale > 1.0 + PictureSwitchMargin ? 2 : 1;
}

uint32_t PictureSetsChecksum(const std::string &root)
{
	// Turned so that the same change in both sets cannot cancel out.
	return FolderChecksum(root + "graphics") ^ std::rotl(FolderChecksum(root + DenseFolder), 16);
}

} // namespace vantero
