// The game's desktop icon: one of the board's gems resting on a carved stone tile, drawn once
// large and written as PNG files of the icon theme's sizes.
#pragma once

#include "ArtCanvas.h"

#include <string>
#include <vector>

namespace vantero::art {

// The resting look of one gem kind (its sprite number) with its contact shadow, centred on a
// transparent cell-sized canvas; drawn by the gems module.
Canvas RestingGemPicture(int kindIndex, int cell);

// The icon at `size` × `size` pixels.
Canvas DrawIcon(int size);

// Writes <themeDir>/<N>x<N>/apps/<name>.png for every size; throws naming a file it cannot write.
void WriteIcons(const std::string& themeDir, const std::string& name, const std::vector<int>& sizes);

// The sizes written by default: the usual hicolor sizes from 16 to 256.
const std::vector<int>& IconSizes();

}  // namespace vantero::art
