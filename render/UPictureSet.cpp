#include "render/UPictureSet.h"

#include "config/UFolders.h"

#include <atomic>
#include <bit>

namespace vantero {

namespace {

// Read by the loading thread as well as the main one.
std::atomic<int> Density{1};

} // namespace

int PictureDensity()
{
	return Density;
}

void UsePictureDensity(int density)
{
	Density = density == 2 ? 2 : 1;
}

std::string PictureFolder()
{
	return Density == 2 ? DenseFolder : "graphics";
}

std::string PictureSetTag()
{
	return Density == 2 ? "@2x" : "";
}

int ChoosePictureDensity(double scale, bool denseFolderExists)
{
	return scale > 1.0 && denseFolderExists ? 2 : 1;
}

uint32_t PictureSetsChecksum(const std::string &root)
{
	// Turned so that the same change in both sets cannot cancel out.
	return FolderChecksum(root + "graphics") ^ std::rotl(FolderChecksum(root + DenseFolder), 16);
}

} // namespace vantero
