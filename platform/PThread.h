#pragma once
// A thread started through SDL. What SDL keeps per thread (the text of its last error) is freed when a
// thread it started ends; a thread it did not start keeps that memory until the process ends.

#include <functional>

struct SDL_Thread;

namespace vantero::platform {

class TThread {
public:
	// Starts the body at once; std::runtime_error when no thread can be started.
	explicit TThread(std::function<void()> body);
	// Waits for the body to return.
	~TThread();
	TThread(const TThread &) = delete;
	TThread &operator=(const TThread &) = delete;

	// Waits for the body to return; later calls return at once.
	void Join();

private:
	static int Run(void *self);

private:
	// What the thread runs, and the thread until it has been joined.
	std::function<void()> Body;
	SDL_Thread *Handle = nullptr;
};

// Lowers the calling thread's scheduling priority (and that of the threads it starts from then on),
// for work beside play that must not take a core the frame needs.
void LowerThreadPriority();

} // namespace vantero::platform
