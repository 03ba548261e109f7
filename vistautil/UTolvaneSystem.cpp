/*
 * Replaces a file through a sibling temporary that is filled, synced and renamed over it, and
 * draws random bytes from getrandom, which also name that temporary. Both loops retry on EINTR and
 * go on after partial results.
 */
#include "vistautil/UTolvaneSystem.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace vantero::tolvane {

namespace {

// Writes all of Bytes to Fd, going on after short writes and interruptions.
bool WriteAll(int fd, std::span<const uint8_t> bytes)
{
	while (!bytes.empty()) {
		const ssize_t written = ::write(fd, bytes.data(), bytes.size());
		if (written < 0) {
			if (errno == EINTR)
				continue;
			return false;
		}
		bytes = bytes.subspan(static_cast<std::size_t>(written));
	}
	return true;
}

// Opens a new, not yet existing file beside File for writing; -1 when none can be made.
int CreateTemporaryBeside(const std::filesystem::path &file, std::string &tempName)
{
	// Up to 16 random names are tried; only EEXIST leads to another attempt.
	for (int attempt = 0; attempt < 16; ++attempt) {
		uint32_t suffix = 0;
		if (!SystemRandomBytes(&suffix, sizeof(suffix)))
			return -1;
		char tail[16];
		std::snprintf(tail, sizeof(tail), ".%08x~", suffix);
		tempName = (file.parent_path() / ("." + file.filename().string() + tail)).string();
		const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		if (fd >= 0 || errno != EEXIST)
			return fd;
	}
	return -1;
}

} // namespace

bool ReplaceFileWith(const std::filesystem::path &file, std::span<const std::span<const uint8_t>> pieces)
{
	std::string tempName;
	const int fd = CreateTemporaryBeside(file, tempName);
	if (fd < 0)
		return false;
	bool ok = true;
	for (const auto piece : pieces)
		ok = ok && WriteAll(fd, piece);
	ok = ok && ::fsync(fd) == 0;
	// close runs even after an earlier failure, so the descriptor is never leaked.
	ok = ::close(fd) == 0 && ok;
	ok = ok && ::rename(tempName.c_str(), file.c_str()) == 0;
	if (!ok)
		::unlink(tempName.c_str());
	return ok;
}

bool SystemRandomBytes(void *buffer, std::size_t size)
{
	auto *bytes = static_cast<uint8_t *>(buffer);
	while (size > 0) {
		// getrandom may return fewer bytes than asked, so the loop continues until size reaches
		// zero.
		const ssize_t got = ::getrandom(bytes, size, 0);
		if (got < 0) {
			if (errno == EINTR)
				continue;
			return false;
		}
		bytes += got;
		size -= static_cast<std::size_t>(got);
	}
	return true;
}

} // namespace vantero::tolvane
