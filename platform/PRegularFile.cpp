/*
 * Opens and reads paths only when they name regular files; any other kind is refused with a reason
 * text. OpenRegularFile checks with stat, opens without blocking, checks the descriptor again with
 * fstat, then restores blocking mode. ReadRegularFile reads the whole file through it. WriteWhole
 * writes every byte, retrying after signals.
 */
#include "platform/PRegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vantero::platform {

std::string NotARegularFileReason(unsigned mode)
{
	if (S_ISDIR(mode))
		return "it is a folder, not a file";
	if (S_ISFIFO(mode))
		return "it is a FIFO (named pipe), not a file";
	if (S_ISCHR(mode) || S_ISBLK(mode))
		return "it is a device, not a file";
	if (S_ISSOCK(mode))
		return "it is a socket, not a file";
	return "it is not a regular file";
}

bool WriteWhole(int handle, std::string_view bytes)
{
	size_t written = 0;
	while (written < bytes.size()) {
		const ssize_t count = ::write(handle, bytes.data() + written, bytes.size() - written);
		// An interrupted write is retried. A zero return counts as failure, so the loop cannot
		// spin without progress.
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			return false;
		written += static_cast<size_t>(count);
	}
	return true;
}

TRegularOpen OpenRegularFile(const std::string &path, int &handle, std::string &reason)
{
	handle = -1;
	// Looked at before opening: opening some devices has effects of its own.
	struct stat info {};
	if (::stat(path.c_str(), &info) != 0) {
		if (errno == ENOENT)
			return TRegularOpen::Missing; // a symbolic link to nothing too: writing replaces the link
		reason = std::string("it cannot be opened: ") + std::strerror(errno);
		return TRegularOpen::Refused;
	}
	if (!S_ISREG(info.st_mode)) {
		reason = NotARegularFileReason(info.st_mode);
		return TRegularOpen::Refused;
	}
	// The name may have been replaced since: open without waiting and look again at what was opened.
	const int opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
	if (opened < 0) {
		if (errno == ENOENT)
			return TRegularOpen::Missing;
		reason = std::string("it cannot be opened: ") + std::strerror(errno);
		return TRegularOpen::Refused;
	}
	if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
		reason = NotARegularFileReason(info.st_mode);
		::close(opened);
		return TRegularOpen::Refused;
	}
	// Blocking mode is restored so that later reads wait for data rather than fail. If F_GETFL
	// fails, the descriptor stays non-blocking.
	const int flags = ::fcntl(opened, F_GETFL);
	if (flags >= 0)
		::fcntl(opened, F_SETFL, flags & ~O_NONBLOCK);
	handle = opened;
	return TRegularOpen::Opened;
}

TRegularOpen ReadRegularFile(const std::string &path, std::string &bytes, std::string &reason)
{
	bytes.clear();
	int handle = -1;
	const TRegularOpen opened = OpenRegularFile(path, handle, reason);
	if (opened != TRegularOpen::Opened)
		return opened;
	// Read in 64 KiB pieces, appended in order.
	char buffer[65536];
	for (;;) {
		const ssize_t count = ::read(handle, buffer, sizeof buffer);
		if (count < 0 && errno == EINTR)
			continue;
		if (count < 0) {
			reason = std::string("it cannot be read: ") + std::strerror(errno);
			::close(handle);
			// On a read error the partial bytes are dropped, so a caller sees empty bytes along
			// with Refused.
			bytes.clear();
			return TRegularOpen::Refused;
		}
		// A zero return marks the end of the file.
		if (count == 0)
			break;
		bytes.append(buffer, static_cast<size_t>(count));
	}
	::close(handle);
	return TRegularOpen::Opened;
}

} // namespace vantero::platform
