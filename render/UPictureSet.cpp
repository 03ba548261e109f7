#include "render/UPictureSet.h"

#include <atomic>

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

} // namespace vantero
