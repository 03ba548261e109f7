#pragma once
// A text file that lines are appended to, each line with one write: a line is the file's the
// moment it is written, so it is there even when the process is killed right after.

#include <memory>
#include <string>
#include <string_view>

namespace vantero::platform {

class TLineLog {
public:
	// Opens the file for appending, creating it when missing; nothing when it cannot be opened or
	// is not a regular file.
	static std::unique_ptr<TLineLog> Open(const std::string &path);
	~TLineLog();
	TLineLog(const TLineLog &) = delete;
	TLineLog &operator=(const TLineLog &) = delete;

	// Appends the line and a line break.
	void Write(std::string_view line);

private:
	explicit TLineLog(int handle) : Handle(handle) {}

	// The open file.
	int Handle = -1;
};

} // namespace vantero::platform
