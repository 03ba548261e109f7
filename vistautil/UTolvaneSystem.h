#pragma once
// The library's own few system calls. Tolvane links nothing of the game, so it keeps them here
// rather than in the game's platform layer.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace vantero::tolvane {

// Replaces File with the pieces written one after another: they go to a new file in the same
// folder, reach the disk, and are renamed over File, so File is either the old or the whole new
// content. False when anything fails; File is then unchanged and no temporary file is left.
bool ReplaceFileWith(const std::filesystem::path &file, std::span<const std::span<const uint8_t>> pieces);
// Fills Size bytes at Buffer from the system's random source; false when the source fails.
bool SystemRandomBytes(void *buffer, std::size_t size);

} // namespace vantero::tolvane
