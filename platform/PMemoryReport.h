#pragma once
// Where the process's memory goes, for the report a developer asks a running game for with
// SIGUSR1 (written to standard error at the next frame).

#include <cstddef>

namespace vantero::platform {

struct TProcessMemory {
	size_t Resident = 0;     // VmRSS
	size_t Peak = 0;         // VmHWM
	size_t ResidentAnon = 0; // RssAnon: heap, stacks and other private memory
	size_t ResidentFile = 0; // RssFile: the program's and the libraries' code and data pages
	size_t ResidentShmem = 0;
	size_t HeapInUse = 0;    // bytes handed out by malloc (arenas and its own mappings)
	size_t HeapHeld = 0;     // bytes malloc holds from the system, free parts included
};

// The process's figures now (zeros where /proc cannot be read).
TProcessMemory ReadProcessMemory();
// Page faults the calling thread has taken so far: each page it touched for the first time.
long ThreadPageFaults();

// Backend textures alive in the process and their texels at their own formats (256x256 each);
// what a backend holds beside them (a GL driver's copy) is not counted.
size_t LiveTextureCount();
size_t LiveTextureBytes();

// Makes SIGUSR1 ask for a memory report instead of ending the process.
void InstallMemoryReportHandler();
// Whether a report was asked for since the last call (clears the request).
bool TakeMemoryReportRequest();

} // namespace vantero::platform
