#pragma once
// Textures whose texels are complete, handed to the OpenGL backend to be uploaded ahead of their
// first draw: a slice at a time between frames, so that no frame uploads a whole picture set at
// once, and so that the CPU copies of textures not drawn yet go too. Filled and drained on the
// drawing thread; a texture freed on another thread leaves the queue first (waiting for its upload
// when that is under way).

#include <cstddef>
#include <deque>
#include <mutex>

namespace vantero::platform {

class TGLTexture;

class TGLUploadQueue {
public:
	TGLUploadQueue() = default;
	TGLUploadQueue(const TGLUploadQueue &) = delete;
	TGLUploadQueue &operator=(const TGLUploadQueue &) = delete;

	// Queues the texture unless it is queued already or has nothing new to upload.
	void Add(TGLTexture &texture);
	// Takes the texture out (it is being freed).
	void Remove(TGLTexture &texture);
	// Uploads queued textures in order until at least bytes of texels went up or none is left
	// (textures drawn, or locked, meanwhile leave without an upload); the context must be current.
	// Returns the bytes of texels still queued.
	size_t Upload(size_t bytes);
	// Bytes of texels queued.
	size_t QueuedBytes() const;

private:
	// The textures in the order they were handed over, under the lock.
	mutable std::mutex FMutex;
	std::deque<TGLTexture *> FTextures;
};

} // namespace vantero::platform
