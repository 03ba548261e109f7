#pragma once
// The picture set the game draws from: the normal one in "graphics", drawn one texel per canvas
// pixel, or the dense one in "graphics@2x" (the same names, twice the size each way) for a canvas
// shown larger than 1:1. One set is in use at a time: the game starts with the one its scale needs
// and switches when the scale moves across 1 (UPictureSetSwitch.h); sprites keep canvas coordinates
// whichever it is, only their texels are denser.

#include <cstdint>
#include <string>

namespace vantero {

// Texels per canvas pixel of the set in use: 1 or 2 (on this thread: see TPictureDensityScope).
int PictureDensity();
// Uses the set of that density (1 or 2) from now on (at start, and when a switch is done).
void UsePictureDensity(int density);

// While it lives, the pictures and bundles this thread reads and writes are those of another set
// than the one in use (a switch loading the other set beside play).
class TPictureDensityScope {
public:
	// This thread works with the set of density (1 or 2).
	explicit TPictureDensityScope(int density);
	// Back to the density the thread had before.
	~TPictureDensityScope();
	TPictureDensityScope(const TPictureDensityScope &) = delete;
	TPictureDensityScope &operator=(const TPictureDensityScope &) = delete;

private:
	// The thread's density before this scope (0: the one in use).
	const int Previous;
};
// The folder of the set in use, without a slash: "graphics" or "graphics@2x".
std::string PictureFolder();
// What the set in use adds to the names of its cached bundles: "" or "@2x".
std::string PictureSetTag();

// The density for a canvas shown at scale (window pixels per canvas pixel): 2 above 1 when the
// dense folder is there, else 1.
int ChoosePictureDensity(double scale, bool denseFolderExists);
// The density wanted by a game drawing with the set of current at scale: the dense set above 1 and
// the normal one at or below 1, but a normal set is only left once the scale passes
// 1 + PictureSwitchMargin, so that a window dragged to about 1:1 does not switch back and forth.
int NextPictureDensity(double scale, int current, bool denseFolderExists);
inline constexpr double PictureSwitchMargin = 0.04;
// The folder of the dense set, "graphics@2x".
inline constexpr const char *DenseFolder = "graphics@2x";

// The checksum of both sets' folders under root ("" for the game's folder), stored to tell whether
// the pictures changed since the cached bundles were written; without a dense folder it is the
// normal folder's own checksum.
uint32_t PictureSetsChecksum(const std::string &root = "");

} // namespace vantero
