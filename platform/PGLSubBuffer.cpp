/*
 * Finds glXCopySubBufferMESA for an X11 window whose current context is GLX, and keeps it with the
 * window's display and drawable so Copy can send rectangles of the back buffer straight to the
 * window. When any check fails, the function stays null, Available is false and Copy does nothing.
 */
#include "platform/PGLSubBuffer.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace vantero::platform {

namespace {

// Whether a blank-separated extension list names the extension.
bool ListHas(const char *list, std::string_view name)
{
	if (!list)
		return false;
	std::string_view rest(list);
	while (!rest.empty()) {
		const size_t blank = rest.find(' ');
		// With no blank left, substr takes the rest, so the last name is compared too; names match
		// only whole, so a longer name that starts with this one does not count.
		if (rest.substr(0, blank) == name)
			return true;
		if (blank == std::string_view::npos)
			break;
		rest.remove_prefix(blank + 1);
	}
	return false;
}

} // namespace

TGLSubBuffer::TGLSubBuffer(SDL_Window *window)
{
	// VANTERO_FULL_FRAMES asks for whole frames everywhere, presents included.
	if (!window || std::getenv("VANTERO_FULL_FRAMES"))
		return;
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
		return;
	// Only a GLX context can copy to the X window; SDL's EGL contexts on X11 cannot.
	using TQueryExtensions = const char *(*)(void *, int);
	using TCurrentContext = void *(*)();
	const auto current = reinterpret_cast<TCurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
	const auto query = reinterpret_cast<TQueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
	if (!current || !query || !current())
		return;
	void *const display = info.info.x11.display;
	using TDefaultScreen = int (*)(void *);
	const auto defaultScreen = reinterpret_cast<TDefaultScreen>(SDL_LoadFunction(nullptr, "XDefaultScreen"));
	// When XDefaultScreen cannot be found, screen 0 is asked for its extensions.
	if (!ListHas(query(display, defaultScreen ? defaultScreen(display) : 0), "GLX_MESA_copy_sub_buffer"))
		return;
	// The lookup can still give null, which leaves Available false.
	FCopy = reinterpret_cast<TCopyFunction>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
	FDisplay = display;
	FDrawable = info.info.x11.window;
}

void TGLSubBuffer::Copy(int x, int y, int width, int height) const
{
	// Empty rectangles are skipped.
	if (FCopy && width > 0 && height > 0)
		FCopy(FDisplay, FDrawable, x, y, width, height);
}

} // namespace vantero::platform
