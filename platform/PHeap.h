#pragma once
// How the process's heap gives memory back to the system, and takes some back ahead of play. A texture's pixels, a decoded picture and an
// inflated bundle are large, short-lived blocks; left to itself, malloc soon serves blocks of that size
// from its arenas, and a freed one then stays resident as a hole no smaller block fills.

#include <cstddef>

namespace vantero::platform {

// Gives every block of at least 128 KB a mapping of its own from now on, so that freeing it (a texture
// handed to the GL driver, a bundle read) returns its memory at once. Call first thing in main.
void KeepLargeBlocksApart();
// Returns the free pages of every malloc arena to the system; for the ends of loading, when much was freed.
void ReleaseFreeHeap();
// Makes about Bytes of free heap resident now, the free holes first and then the top, so that the
// allocations of the frames to come take no page faults; for the start of a level's play.
void WarmHeap(size_t Bytes);

} // namespace vantero::platform
