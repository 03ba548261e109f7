#pragma once
// What the OpenGL backend and its textures share: the GL entry points (loaded through
// SDL_GL_GetProcAddress), the context, the programs made so far, the buffers and the state
// already set, so that nothing is set twice.

#include "platform/PGLShaders.h"

#include <SDL.h>

#include <GL/glcorearb.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vantero::platform {

// The GL entry points the backend uses, loaded through SDL_GL_GetProcAddress.
#define VANTERO_GL_FUNCTIONS \
	X(PFNGLGETSTRINGPROC, GetString) \
	X(PFNGLGETSTRINGIPROC, GetStringi) \
	X(PFNGLGETINTEGERVPROC, GetIntegerv) \
	X(PFNGLGETERRORPROC, GetError) \
	X(PFNGLENABLEPROC, Enable) \
	X(PFNGLDISABLEPROC, Disable) \
	X(PFNGLBLENDFUNCPROC, BlendFunc) \
	X(PFNGLVIEWPORTPROC, Viewport) \
	X(PFNGLSCISSORPROC, Scissor) \
	X(PFNGLCLEARCOLORPROC, ClearColor) \
	X(PFNGLCLEARPROC, Clear) \
	X(PFNGLREADPIXELSPROC, ReadPixels) \
	X(PFNGLPIXELSTOREIPROC, PixelStorei) \
	X(PFNGLDRAWARRAYSPROC, DrawArrays) \
	X(PFNGLMULTIDRAWARRAYSPROC, MultiDrawArrays) \
	X(PFNGLFINISHPROC, Finish) \
	X(PFNGLGENTEXTURESPROC, GenTextures) \
	X(PFNGLDELETETEXTURESPROC, DeleteTextures) \
	X(PFNGLBINDTEXTUREPROC, BindTexture) \
	X(PFNGLACTIVETEXTUREPROC, ActiveTexture) \
	X(PFNGLTEXIMAGE2DPROC, TexImage2D) \
	X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D) \
	X(PFNGLGETTEXIMAGEPROC, GetTexImage) \
	X(PFNGLTEXPARAMETERIPROC, TexParameteri) \
	X(PFNGLCREATESHADERPROC, CreateShader) \
	X(PFNGLSHADERSOURCEPROC, ShaderSource) \
	X(PFNGLCOMPILESHADERPROC, CompileShader) \
	X(PFNGLGETSHADERIVPROC, GetShaderiv) \
	X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) \
	X(PFNGLDELETESHADERPROC, DeleteShader) \
	X(PFNGLCREATEPROGRAMPROC, CreateProgram) \
	X(PFNGLATTACHSHADERPROC, AttachShader) \
	X(PFNGLLINKPROGRAMPROC, LinkProgram) \
	X(PFNGLGETPROGRAMIVPROC, GetProgramiv) \
	X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog) \
	X(PFNGLDELETEPROGRAMPROC, DeleteProgram) \
	X(PFNGLUSEPROGRAMPROC, UseProgram) \
	X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation) \
	X(PFNGLBINDFRAGDATALOCATIONPROC, BindFragDataLocation) \
	X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation) \
	X(PFNGLUNIFORM1IPROC, Uniform1i) \
	X(PFNGLUNIFORM1FPROC, Uniform1f) \
	X(PFNGLUNIFORM2FPROC, Uniform2f) \
	X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) \
	X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) \
	X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray) \
	X(PFNGLGENBUFFERSPROC, GenBuffers) \
	X(PFNGLDELETEBUFFERSPROC, DeleteBuffers) \
	X(PFNGLBINDBUFFERPROC, BindBuffer) \
	X(PFNGLBUFFERDATAPROC, BufferData) \
	X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer) \
	X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
	X(PFNGLVERTEXATTRIB2FPROC, VertexAttrib2f) \
	X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers) \
	X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers) \
	X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer) \
	X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers) \
	X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers) \
	X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer) \
	X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage) \
	X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
	X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus) \
	X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer) \
	X(PFNGLPROVOKINGVERTEXPROC, ProvokingVertex)

// The context and what is set in it; shared with the textures so they can outlive the backend.
struct TGLState {
#define X(type, name) type name = nullptr;
	VANTERO_GL_FUNCTIONS
#undef X
	// glClipControl (OpenGL 4.5 or ARB_clip_control), where the driver has it.
	PFNGLCLIPCONTROLPROC ClipControl = nullptr;
	bool Alive = false;
	SDL_GLContext Context = nullptr;
	SDL_Window *Window = nullptr;
	// The programs made so far (by TGLProgramKey::Index), the one in use, and what every program's
	// uniform of the back-buffer scale must hold.
	struct TProgram {
		GLuint Id = 0;
		GLint UScale = -1, UPointSize = -1, UAlphaRef = -1;
		float ScaleX = 0, ScaleY = 0, PointSize = -1, AlphaRef = -1;
	};
	std::array<TProgram, TGLProgramKey::Count> Programs;
	int CurrentProgram = -1;
	float ScaleX = 0, ScaleY = 0;
	// The blending in effect (-1: unknown), as AlphaBlend | SrcBlend << 1 | DestBlend << 5.
	int Blend = -1;
	GLuint TexturedVao = 0, ColorVao = 0;
	GLuint TexturedVbo = 0, ColorVbo = 0;
	// The offscreen frame buffer; none (0, the window's) while frames go straight into the window.
	GLuint FrameBuffer = 0, ColorBuffer = 0;
	bool Direct = false;
	// Memory-information extensions.
	bool NvxMemoryInfo = false, AtiMemInfo = false;
	// Texture names released by textures destroyed on any thread; deleted by the drawing thread.
	std::mutex PendingMutex;
	std::vector<GLuint> PendingDeletes;

	// Deletes the released texture names, the oldest first, at most most of them (context current);
	// returns how many went.
	size_t FlushDeletes(size_t most = SIZE_MAX)
	{
		std::lock_guard<std::mutex> guard(PendingMutex);
		const size_t count = std::min(most, PendingDeletes.size());
		if (count > 0) {
			DeleteTextures(static_cast<GLsizei>(count), PendingDeletes.data());
			PendingDeletes.erase(PendingDeletes.begin(), PendingDeletes.begin() + static_cast<std::ptrdiff_t>(count));
		}
		return count;
	}

	bool Load()
	{
#define X(type, name) name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); if (!name) return false;
		VANTERO_GL_FUNCTIONS
#undef X
		return true;
	}
	// Makes the context current on this thread when it is not.
	void MakeCurrent() const
	{
		if (SDL_GL_GetCurrentContext() != Context)
			SDL_GL_MakeCurrent(Window, Context);
	}
};

} // namespace vantero::platform
