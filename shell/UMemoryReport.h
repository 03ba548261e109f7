#pragma once
// The memory report of a running game: resident memory beside what the game's own parts hold
// (texels per sprite pool and pack, CPU copies of textures, sound samples, stream decoders, heap).

#include <string>
#include <utility>
#include <vector>

namespace vantero {

class TSpritePool;

using TNamedPools = std::vector<std::pair<std::string, const TSpritePool *>>;

// The report as text, one figure group a line; pools that are null are left out.
std::string MemoryReport(const TNamedPools &pools);

} // namespace vantero
