#include "platform/PThread.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace vantero::platform {

TThread::TThread(std::function<void()> body) : Body(std::move(body))
{
	Handle = SDL_CreateThread(&TThread::Run, "vantero", this);
	if (Handle == nullptr)
		throw std::runtime_error(std::string("Cannot start a thread: ") + SDL_GetError());
}

TThread::~TThread()
{
	Join();
}

void TThread::Join()
{
	if (Handle == nullptr)
		return;
	SDL_WaitThread(Handle, nullptr);
	Handle = nullptr;
}

int TThread::Run(void *self)
{
	const TThread &thread = *static_cast<const TThread *>(self);
	if (thread.Body)
		thread.Body();
	return 0;
}

void LowerThreadPriority()
{
	// On Linux the nice value belongs to the thread; threads it starts inherit it.
	setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}

} // namespace vantero::platform
