/*
 * Keeps a lazily made GL texture object for each backend texture and fills it from the ARGB copy
 * whenever Changed marks it dirty. The first upload allocates level 0 with TexImage2D, and later
 * ones overwrite it with TexSubImage2D. A destroyed texture's name goes to the shared state's
 * pending list under its mutex, for FlushDeletes on the drawing thread. Restore reads level 0 back
 * only where the shared context is or can be made current.
 */
#include "platform/PGLTexture.h"

#include "platform/PGLState.h"
#include "platform/PGLUploadQueue.h"

#include <SDL.h>

#include <GL/glcorearb.h>

#include <mutex>
#include <utility>

namespace vantero::platform {

TGLTexture::TGLTexture(TTextureFormat format, TTexturePool pool, std::shared_ptr<TGLState> gl,
	std::shared_ptr<TGLUploadQueue> uploads)
	: TBackendTexture(format, pool), FGL(std::move(gl)), FUploads(std::move(uploads))
{
}

TGLTexture::~TGLTexture()
{
	FUploads->Remove(*this);
	NotifyGone();
	if (FId) {
		std::lock_guard<std::mutex> guard(FGL->PendingMutex);
		FGL->PendingDeletes.push_back(FId);
	}
}

void TGLTexture::BindName()
{
	if (FId) {
		FGL->BindTexture(GL_TEXTURE_2D, FId);
		return;
	}
	FGL->GenTextures(1, &FId);
	FGL->BindTexture(GL_TEXTURE_2D, FId);
	FGL->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	FGL->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	FGL->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
	FGL->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
	FGL->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
	// A new name has no storage yet, so the texels must be sent whatever FDirty held.
	FDirty = true;
}

void TGLTexture::Bind()
{
	BindName();
	if (FDirty) {
		FGL->PixelStorei(GL_UNPACK_ALIGNMENT, 4);
		// New texels go into the level the texture has: no new storage to allocate and fault in.
		if (FAllocated)
			FGL->TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Size, Size, GL_BGRA, GL_UNSIGNED_BYTE, UploadSource());
		else
			FGL->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Size, Size, 0, GL_BGRA, GL_UNSIGNED_BYTE, UploadSource());
		FAllocated = true;
		FDirty = false;
	}
	// After an upload, a managed texture drops its CPU copy; Restore reads level 0 back instead.
	if (Pool() == TTexturePool::Managed)
		ReleaseCpuCopy();
}

bool TGLTexture::Restore(uint32_t *argb) const
{
	if (!FId || !FGL->Alive)
		return false;
	const SDL_GLContext current = SDL_GL_GetCurrentContext();
	// Another context current on this thread is left in place, and the read is refused.
	if (current != FGL->Context && current != nullptr)
		return false;
	FGL->MakeCurrent();
	if (SDL_GL_GetCurrentContext() != FGL->Context)
		return false;
	FGL->BindTexture(GL_TEXTURE_2D, FId);
	FGL->PixelStorei(GL_PACK_ALIGNMENT, 4);
	FGL->GetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, argb);
	return true;
}

} // namespace vantero::platform
