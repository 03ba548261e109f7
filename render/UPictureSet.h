#pragma once
// The picture set the game draws from: the normal one in "graphics", drawn one texel per canvas
// pixel, or the dense one in "graphics@2x" (the same names, twice the size each way) for a canvas
// shown larger than 1:1. One set is in use for the whole run; sprites keep canvas coordinates
// whichever it is, only their texels are denser.

#include <cstdint>
#include <string>

namespace vantero {

// Texels per canvas pixel of the set in use: 1 or 2.
int PictureDensity();
// Uses the set of that density (1 or 2) from now on (before any picture is loaded).
void UsePictureDensity(int density);
// The folder of the set in use, without a slash: "graphics" or "graphics@2x".
std::string PictureFolder();
// What the set in use adds to the names of its cached bundles: "" or "@2x".
std::string PictureSetTag();

// The density for a canvas shown at scale (window pixels per canvas pixel): 2 above 1 when the
// dense folder is there, else 1.
int ChoosePictureDensity(double scale, bool denseFolderExists);
// The folder of the dense set, "graphics@2x".
inline constexpr const char *DenseFolder = "graphics@2x";

// The checksum of both sets' folders under root ("" for the game's folder), stored to tell whether
// the pictures changed since the cached bundles were written; without a dense folder it is the
// normal folder's own checksum.
uint32_t PictureSetsChecksum(const std::string &root = "");

} // namespace vantero
