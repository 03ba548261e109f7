/*
 * Keeps a mutex-guarded FIFO of texture pointers, and each texture's FQueued flag mirrors whether
 * it is in the queue, so Add skips duplicates and Remove only searches when the texture is there.
 */
#include "platform/PGLUploadQueue.h"

#include "platform/PGLTexture.h"

#include <algorithm>

namespace vantero::platform {

void TGLUploadQueue::Add(TGLTexture &texture)
{
	const std::lock_guard<std::mutex> guard(FMutex);
	if (texture.FQueued || !texture.NeedsUpload())
		return;
	texture.FQueued = true;
	FTextures.push_back(&texture);
}

void TGLUploadQueue::Remove(TGLTexture &texture)
{
	const std::lock_guard<std::mutex> guard(FMutex);
	if (!texture.FQueued)
		return;
	texture.FQueued = false;
	FTextures.erase(std::find(FTextures.begin(), FTextures.end(), &texture));
}

size_t TGLUploadQueue::Upload(size_t bytes)
{
	const std::lock_guard<std::mutex> guard(FMutex);
	// The budget is checked before each texture, so a budget of 1 still allows one upload; each
	// upload counts as UploadBytes, and skipped textures cost nothing.
	for (size_t sent = 0; sent < bytes && !FTextures.empty();) {
		TGLTexture &texture = *FTextures.front();
		FTextures.pop_front();
		texture.FQueued = false;
		// A locked texture is being changed: it goes up when next drawn.
		if (!texture.NeedsUpload() || texture.Locked())
			continue;
		texture.Bind();
		sent += TGLTexture::UploadBytes;
	}
	return FTextures.size() * TGLTexture::UploadBytes;
}

size_t TGLUploadQueue::QueuedBytes() const
{
	const std::lock_guard<std::mutex> guard(FMutex);
	return FTextures.size() * TGLTexture::UploadBytes;
}

} // namespace vantero::platform
