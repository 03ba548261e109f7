#pragma once
// A partial present for GL windows on X11: GLX_MESA_copy_sub_buffer copies rectangles of the back
// buffer to the window without a swap of the whole picture. Mesa offers it with its software
// rasterisers, where a whole swap is a copy of every pixel through the X server.

struct SDL_Window;

namespace vantero::platform {

class TGLSubBuffer {
public:
	// Looks the extension up for the window (an X11 window with a GLX context current).
	explicit TGLSubBuffer(SDL_Window *window);
	TGLSubBuffer(const TGLSubBuffer &) = delete;
	TGLSubBuffer &operator=(const TGLSubBuffer &) = delete;

	// Whether rectangles can be copied to this window.
	bool Available() const { return FCopy != nullptr; }
	// Copies a rectangle of the back buffer to the window (GL coordinates: origin bottom-left).
	void Copy(int x, int y, int width, int height) const;

private:
	// glXCopySubBufferMESA(Display *, GLXDrawable, x, y, width, height), and its two first arguments.
	using TCopyFunction = void (*)(void *, unsigned long, int, int, int, int);
	TCopyFunction FCopy = nullptr;
	void *FDisplay = nullptr;
	unsigned long FDrawable = 0;
};

} // namespace vantero::platform
