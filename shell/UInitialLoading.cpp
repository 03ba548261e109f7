/*
 * Runs the body on its own thread and turns any exception into an error message. It then sets Done
 * with release order, so a main thread that sees Finished() also sees Error before it joins.
 */
#include "shell/UInitialLoading.h"

#include <exception>

namespace vantero {

TInitialLoading::TInitialLoading(std::function<void()> body) : Body(std::move(body)), Thread([this] { Execute(); })
{
}

TInitialLoading::~TInitialLoading()
{
	WaitFor();
}

void TInitialLoading::WaitFor()
{
	Thread.Join();
}

void TInitialLoading::Execute()
{
	Error.clear();
	try {
		if (Body)
			Body();
	} catch (const std::exception &error) {
		Error = error.what();
		if (Error.empty())
			Error = "Unknown error while loading";
	} catch (...) {
		Error = "Unknown error while loading";
	}
	Done.store(true, std::memory_order_release);
}

} // namespace vantero
