#pragma once
// OpenGL 3.3 core backend through SDL_GL. Where the window can show parts of its back buffer (a copy
// of part of it, which keeps its pixels) and has the back buffer's size, frames are drawn straight
// into the window's back buffer. Otherwise (a window of another size shows the picture scaled, a
// driver without the partial copy, no window) they are drawn into an offscreen frame buffer of the
// back-buffer size (rows top-down, like the software backend), which Present copies to the window.
// Textures keep their texel rows in memory and are uploaded as ARGB when they change, so 16-bit
// formats give exactly the texel values of the software path; textures handed over complete are
// uploaded ahead of their first draw, a slice between frames (PGLUploadQueue.h).

#include "platform/PRenderBackend.h"

#include <memory>
#include <vector>

namespace vantero::platform {

struct TGLState;
class TGLSubBuffer;
class TGLUploadQueue;

class TGLBackend : public IRenderBackend {
public:
	explicit TGLBackend(TWindowHandle window);
	~TGLBackend() override;

	std::string Name() const override { return "gl"; }
	bool RasterisesInSoftware() const override;
	bool Create(const TPresentParams &params) override;
	bool SupportsFullScreenFormat(TTextureFormat format) const override;
	uint64_t AvailableTextureMemory() const override;

	bool Reset(const TPresentParams &params) override;
	bool BeginScene() override;
	bool EndScene() override;
	void Present() override;
	// Copies only the rectangles to the window where GLX can (a copy of part of the back buffer),
	// else presents the whole picture.
	void PresentRects(const std::vector<TPixelRect> &rects) override;
	// Chooses again where frames are drawn (the window's size may have changed).
	void Invalidate() override;
	bool SupportsScissor() const override { return true; }
	void SetScissor(const TPixelRect *rect) override;
	bool EvictManagedResources() override { return true; }

	std::unique_ptr<TBackendTexture> CreateTexture(TTextureFormat format, TTexturePool pool) override;
	void SetTexture(TBackendTexture *texture) override { FTexture = texture; }
	void QueueUploads(const std::vector<TBackendTexture *> &textures) override;
	// Uploads between frames only (the context must be free of a scene).
	size_t UploadQueued(size_t bytes) override;
	void DrawTexturedStrip(const TTexVertex *vertices, int count) override;
	void DrawColorStrip(const TColorVertex *vertices, int count) override;
	// One draw call for all the strips.
	void DrawTexturedStrips(const TTexVertex *vertices, const uint32_t *firsts, const uint32_t *counts, int strips) override;
	void DrawColorStrips(const TColorVertex *vertices, const uint32_t *firsts, const uint32_t *counts, int strips) override;
	void DrawPoints(const TColorVertex *points, int count) override;
	void Clear(uint32_t argb) override;
	std::vector<uint32_t> ReadPixels() const override;

	// Whether frames are drawn straight into the window's back buffer (no frame buffer between).
	bool DrawsIntoWindow() const;

private:
	// Draws into the window's back buffer when it can, else into the frame buffer (made when there
	// is none); false when the frame buffer cannot be made.
	bool SetUpTarget();
	bool CreateFrameBuffer();
	void DropFrameBuffer();
	// Makes the context current and binds the frame buffer for a copy to the window, whose drawable
	// size it gives; false when there is no window to copy to.
	bool BeginWindowCopy(int &width, int &height);
	// Sets blending and puts the draw's program in use; false when its program cannot be had.
	bool ApplyStates(bool textured);
	// Takes the strips of three vertices or more for DrawCollected; false when there are none.
	bool CollectStrips(const uint32_t *firsts, const uint32_t *counts, int strips);
	// Uploads the vertices the collected strips use into the buffer and draws the strips.
	void DrawCollected(unsigned buffer, const void *vertices, size_t vertexSize);

	// Context, programs and buffers; shared with the textures so they can outlive the backend safely.
	std::shared_ptr<TGLState> FGL;
	// Textures to upload ahead of their first draw; shared with the textures, which leave it when freed.
	std::shared_ptr<TGLUploadQueue> FUploads;
	// The window's partial present, when the GL driver offers one (else null).
	std::unique_ptr<TGLSubBuffer> FSubBuffer;
	// The strips of the draw call being made: first vertices, counts, and the vertices they span.
	std::vector<int> FStripFirsts, FStripCounts;
	size_t FStripVertices = 0;
	// Texture of stage 0 (not owned).
	TBackendTexture *FTexture = nullptr;
	bool FInScene = false;
	// A window made here when none was given (hidden), destroyed with the backend.
	bool FOwnWindow = false;
	bool FOwnVideo = false;
};

} // namespace vantero::platform
