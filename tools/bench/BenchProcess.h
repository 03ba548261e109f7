#pragma once
// Helpers of the benchmarks that run whole programs: files read whole and a process's CPU time.

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace vantero::bench {

// The whole file as bytes (empty when it cannot be read).
inline std::string ReadText(const std::filesystem::path &path)
{
	std::ifstream file(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// CPU seconds (user and system, all threads) the process has used so far; -1 when unknown.
inline double CpuSeconds(pid_t pid)
{
	const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
	const size_t name = stat.rfind(')');
	if (name == std::string::npos)
		return -1;
	std::istringstream fields(stat.substr(name + 2));
	std::string field;
	unsigned long long user = 0, system = 0;
	// After the name: state is field 3; utime and stime are fields 14 and 15.
	for (int i = 3; i <= 15 && fields >> field; ++i) {
		if (i == 14)
			user = std::stoull(field);
		if (i == 15)
			system = std::stoull(field);
	}
	return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace vantero::bench
