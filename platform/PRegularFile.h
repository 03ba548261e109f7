#pragma once
// Reading the files that the user's folders hold (the settings store, the cached bundles): only a
// regular file is read, and opening never waits. A FIFO, a device or a folder put where such a
// file belongs (or a symbolic link to one) is refused with a reason instead of hanging the start.

#include <string>
#include <string_view>

namespace vantero::platform {

enum class TRegularOpen { Opened, Missing, Refused };

// Opens Path for reading when it is a regular file (symbolic links followed), without blocking:
// Opened (Handle is the open file, blocking reads, close-on-exec), Missing (nothing there), or
// Refused (Reason says why, for a person to act on: "it is a FIFO (named pipe), not a file").
TRegularOpen OpenRegularFile(const std::string &path, int &handle, std::string &reason);

// Reads the whole regular file into Bytes; the same outcomes (Refused also when reading fails).
TRegularOpen ReadRegularFile(const std::string &path, std::string &bytes, std::string &reason);

// Writes all the bytes to the open file, going on after short writes and interruptions; false when
// the file refused them (errno says why).
bool WriteWhole(int handle, std::string_view bytes);

// "it is a folder, not a file", "it is a FIFO (named pipe), not a file", ... for a file mode that
// is not a regular file's.
std::string NotARegularFileReason(unsigned mode);

} // namespace vantero::platform
