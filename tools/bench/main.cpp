// Benchmarks of the game's hot paths. Every bench_*.cpp registers its own benchmarks.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vantero {
// bench_gamescreen.cpp: the run of one layout in a child process of the bench.
int RunGameScreenBenchChild(const std::string &layout);
// bench_idle.cpp: the headless game of the idle benchmark.
int RunIdleBenchChild();
} // namespace vantero

int main(int argc, char **argv)
{
	for (int i = 1; i < argc; ++i)
		if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
			std::printf("bench: speed measurements of the game's hot paths.\n"
						"usage: bench [--benchmark_filter=REGEX] [--benchmark_repetitions=N] [other Google Benchmark options]\n"
						"The GL benchmarks need a display (for example under xvfb-run) and are skipped without one.\n");
			return 0;
		}
	if (const char *layout = std::getenv("VANTERO_BENCH_GAMESCREEN"))
		return vantero::RunGameScreenBenchChild(layout);
	if (std::getenv("VANTERO_BENCH_IDLE"))
		return vantero::RunIdleBenchChild();
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
