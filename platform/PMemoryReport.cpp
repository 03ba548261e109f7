/*
 * Snapshots memory use from /proc/self/status and malloc's counters, and page faults from
 * getrusage. The SIGUSR1 handler only raises a flag, which the frame loop polls and clears with
 * TakeMemoryReportRequest.
 */
#include "platform/PMemoryReport.h"

#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vantero::platform {

namespace {

// A volatile sig_atomic_t is what a signal handler may write.
volatile sig_atomic_t ReportRequested = 0;

void NoteReportRequest(int)
{
	ReportRequested = 1;
}

} // namespace

TProcessMemory ReadProcessMemory()
{
	TProcessMemory memory;
	if (FILE *status = std::fopen("/proc/self/status", "r")) {
		char line[256];
		while (std::fgets(line, sizeof line, status)) {
			const struct {
				const char *Name;
				size_t *Value;
			} fields[] = {{"VmRSS:", &memory.Resident}, {"VmHWM:", &memory.Peak}, {"RssAnon:", &memory.ResidentAnon},
				{"RssFile:", &memory.ResidentFile}, {"RssShmem:", &memory.ResidentShmem}};
			// Status values are in kB: "VmRSS:   2048 kB" gives 2048 * 1024 = 2097152 bytes, since
			// strtoull stops at the space before "kB".
			for (const auto &field : fields)
				if (std::strncmp(line, field.Name, std::strlen(field.Name)) == 0)
					*field.Value = std::strtoull(line + std::strlen(field.Name), nullptr, 10) * 1024;
		}
		std::fclose(status);
	}
	const struct mallinfo2 heap = mallinfo2();
	// hblkhd counts malloc's own mappings, so it is added to both figures.
	memory.HeapInUse = heap.uordblks + heap.hblkhd;
	memory.HeapHeld = heap.arena + heap.hblkhd;
	return memory;
}

long ThreadPageFaults()
{
	rusage usage{};
	getrusage(RUSAGE_THREAD, &usage);
	return usage.ru_minflt + usage.ru_majflt;
}

void InstallMemoryReportHandler()
{
	struct sigaction action {};
	action.sa_handler = NoteReportRequest;
	sigemptyset(&action.sa_mask);
	// Reads and writes the signal interrupts resume rather than failing with EINTR.
	action.sa_flags = SA_RESTART;
	sigaction(SIGUSR1, &action, nullptr);
}

bool TakeMemoryReportRequest()
{
	if (!ReportRequested)
		return false;
	ReportRequested = 0;
	return true;
}

} // namespace vantero::platform
