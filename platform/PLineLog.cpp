/*
 * Opens an append-only descriptor once, then writes each line and its break through a single
 * WriteWhole call.
 */
#include "platform/PLineLog.h"

#include "platform/PRegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantero::platform {

std::unique_ptr<TLineLog> TLineLog::Open(const std::string &path)
{
	// O_NONBLOCK keeps a FIFO at the path from blocking the open; fstat then turns away anything
	// that is not a regular file.
	const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
	if (handle < 0)
		return nullptr;
	struct stat info {};
	if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
		::close(handle);
		return nullptr;
	}
	return std::unique_ptr<TLineLog>(new TLineLog(handle));
}

TLineLog::~TLineLog()
{
	::close(Handle);
}

void TLineLog::Write(std::string_view line)
{
	std::string text(line);
	text += '\n';
	WriteWhole(Handle, text);
}

} // namespace vantero::platform
