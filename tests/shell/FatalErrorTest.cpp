// A fatal error takes a full-screen window out of full screen before its box is shown, so that
// the box is not hidden behind the game's last frame.

#include "config/UUtils.h"
#include "platform/PSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace vantero;

TEST(FatalError, LeavesFullScreenBeforeTheBox)
{
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	SDL_Window *window = SDL_CreateWindow("fatal", 0, 0, 640, 480, SDL_WINDOW_FULLSCREEN_DESKTOP);
	ASSERT_NE(window, nullptr) << SDL_GetError();
	ASSERT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
	platform::SetMainWindow(platform::TWindowHandle{window});
	uint32_t flagsAtExit = SDL_WINDOW_FULLSCREEN;
	platform::SetFatalExitHandler([&](const std::string &message) {
		flagsAtExit = SDL_GetWindowFlags(window);
		throw std::runtime_error(message);
	});

	EXPECT_THROW(FatalError("Broken"), std::runtime_error);
	EXPECT_EQ(flagsAtExit & SDL_WINDOW_FULLSCREEN, 0u);
	EXPECT_TRUE(ErrorRaised);

	ErrorRaised = false;
	platform::SetFatalExitHandler(nullptr);
	platform::SetMainWindow(platform::TWindowHandle{});
	SDL_DestroyWindow(window);
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
