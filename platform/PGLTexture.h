#pragma once
// A texture of the OpenGL backend: its GL object, uploaded from the ARGB copy when the texels have
// changed, at the texture's first draw or ahead of it (PGLUploadQueue.h). Once a drawable texture is
// uploaded the GL object is its only copy; locking or reading it reads the level back.

#include "platform/PRenderBackend.h"

#include <cstddef>
#include <memory>

namespace vantero::platform {

struct TGLState;
class TGLUploadQueue;

class TGLTexture : public TBackendTexture {
public:
	// Bytes of texels one upload sends (ARGB, whatever the format).
	static constexpr size_t UploadBytes = size_t{Size} * Size * 4;

	TGLTexture(TTextureFormat format, TTexturePool pool, std::shared_ptr<TGLState> gl, std::shared_ptr<TGLUploadQueue> uploads);
	// Leaves the upload queue first; the GL name is handed back to the drawing thread (the loading
	// thread and the threads freeing an old picture set free textures too).
	~TGLTexture() override;

	// Binds the texture to unit 0, uploading the texels first when they changed since the last
	// upload (the managed pool's CPU copy goes then).
	void Bind();
	// Whether the texels changed since the last upload.
	bool NeedsUpload() const { return FDirty; }

protected:
	void Changed() override { FDirty = true; }
	// Reads level 0 back; only on a thread where the context can be current (the drawing thread).
	bool Restore(uint32_t *argb) const override;

private:
	friend class TGLUploadQueue;

	// Makes the GL object at the first use and binds it.
	void BindName();

	// The context, and the queue of uploads ahead of drawing, shared with the backend.
	std::shared_ptr<TGLState> FGL;
	std::shared_ptr<TGLUploadQueue> FUploads;
	// The GL object; level 0 has its storage; the texels need uploading.
	unsigned FId = 0;
	bool FAllocated = false;
	bool FDirty = true;
	// In the upload queue (read and written under the queue's lock).
	bool FQueued = false;
};

} // namespace vantero::platform
