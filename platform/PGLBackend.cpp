#include "platform/PGLBackend.h"

#include "platform/PGLShaders.h"
#include "platform/PGLState.h"
#include "platform/PGLSubBuffer.h"
#include "platform/PGLTexture.h"
#include "platform/PGLUploadQueue.h"
#include "platform/PHeap.h"
#include "platform/PRectJoin.h"
#include "platform/PScreenFit.h"

#include <SDL.h>

#include <cmath>
#include <GL/glcorearb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

namespace vantero::platform {

namespace {

// What one more rectangle copied to the window costs, in pixels copied. Each copy is a round trip
// to the X server, paid in both processes (about 13 us under Xvfb), while a pixel more is a few
// bytes more in a copy the server makes anyway (about 0.07 ns): a third of that price in pixels
// leaves room for a display whose pixels cost more.
constexpr long long RectCopyCost = 65536;

// Texture names deleted at the start of a frame: on Mesa's llvmpipe 32 take about 1 ms, and giving
// back the heap they freed 0.2 to 1 ms more. Fewer deleted at once leave little behind.
constexpr size_t TexturesDeletedPerFrame = 32;
constexpr size_t TrimAfterDeletes = 8;

// Whether GL accepted a shader or program (its status query says so); else logs GL's reason.
template <class TStatusQuery, class TLogQuery>
bool Accepted(GLuint object, GLenum status, TStatusQuery query, TLogQuery readLog, const char *what)
{
	GLint ok = 0;
	query(object, status, &ok);
	if (ok)
		return true;
	char log[1024] = {};
	readLog(object, sizeof log, nullptr, log);
	SDL_Log("GL %s: %s", what, log);
	return false;
}

GLuint Compile(TGLState &gl, GLenum kind, const char *source)
{
	const GLuint shader = gl.CreateShader(kind);
	gl.ShaderSource(shader, 1, &source, nullptr);
	gl.CompileShader(shader);
	if (!Accepted(shader, GL_COMPILE_STATUS, gl.GetShaderiv, gl.GetShaderInfoLog, "shader")) {
		gl.DeleteShader(shader);
		return 0;
	}
	return shader;
}

// Links the shared vertex shader with the key's fragment shader; 0 when GL refuses them.
GLuint Link(TGLState &gl, const TGLProgramKey &key)
{
	const std::string fragment = GLFragmentShader(key);
	const GLuint vs = Compile(gl, GL_VERTEX_SHADER, GLVertexShader());
	const GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, fragment.c_str());
	if (!vs || !fs) {
		gl.DeleteShader(vs);
		gl.DeleteShader(fs);
		return 0;
	}
	const GLuint program = gl.CreateProgram();
	gl.AttachShader(program, vs);
	gl.AttachShader(program, fs);
	gl.BindAttribLocation(program, 0, "aPos");
	gl.BindAttribLocation(program, 1, "aColor");
	gl.BindAttribLocation(program, 2, "aUV");
	gl.BindFragDataLocation(program, 0, "fragColor");
	gl.LinkProgram(program);
	gl.DeleteShader(vs);
	gl.DeleteShader(fs);
	if (!Accepted(program, GL_LINK_STATUS, gl.GetProgramiv, gl.GetProgramInfoLog, "program")) {
		gl.DeleteProgram(program);
		return 0;
	}
	return program;
}

// Puts the key's program in use, made at its first use, with the uniforms the states give; false
// when it cannot be had.
bool UseProgram(TGLState &gl, const TGLProgramKey &key, const TRenderStates &states)
{
	const int index = key.Index();
	TGLState::TProgram &program = gl.Programs[static_cast<size_t>(index)];
	if (!program.Id) {
		program.Id = Link(gl, key);
		if (!program.Id)
			return false;
		program.UScale = gl.GetUniformLocation(program.Id, "uScale");
		program.UPointSize = gl.GetUniformLocation(program.Id, "uPointSize");
		program.UAlphaRef = gl.GetUniformLocation(program.Id, "uAlphaRef");
		gl.UseProgram(program.Id);
		gl.Uniform1i(gl.GetUniformLocation(program.Id, "uTexture"), 0);
		gl.CurrentProgram = index;
	}
	if (gl.CurrentProgram != index) {
		gl.UseProgram(program.Id);
		gl.CurrentProgram = index;
	}
	if (program.ScaleX != gl.ScaleX || program.ScaleY != gl.ScaleY) {
		gl.Uniform2f(program.UScale, gl.ScaleX, gl.ScaleY);
		program.ScaleX = gl.ScaleX;
		program.ScaleY = gl.ScaleY;
	}
	if (program.PointSize != states.PointSize) {
		gl.Uniform1f(program.UPointSize, states.PointSize);
		program.PointSize = states.PointSize;
	}
	const auto alphaRef = static_cast<float>(states.AlphaRef);
	if (key.AlphaTest != TCompare::Always && program.AlphaRef != alphaRef) {
		gl.Uniform1f(program.UAlphaRef, alphaRef);
		program.AlphaRef = alphaRef;
	}
	return true;
}

GLenum BlendFactor(TBlend factor)
{
	switch (factor) {
	case TBlend::Zero: return GL_ZERO;
	case TBlend::One: return GL_ONE;
	case TBlend::SrcColor: return GL_SRC_COLOR;
	case TBlend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
	case TBlend::SrcAlpha: return GL_SRC_ALPHA;
	case TBlend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
	}
	return GL_ONE;
}

} // namespace

TGLBackend::TGLBackend(TWindowHandle window)
	: IRenderBackend(window), FGL(std::make_shared<TGLState>()), FUploads(std::make_shared<TGLUploadQueue>())
{
}

TGLBackend::~TGLBackend()
{
	TGLState &gl = *FGL;
	if (gl.Context) {
		gl.MakeCurrent();
		if (gl.Alive) {
			gl.FlushDeletes();
			gl.DeleteFramebuffers(1, &gl.FrameBuffer);
			gl.DeleteRenderbuffers(1, &gl.ColorBuffer);
			gl.DeleteBuffers(1, &gl.TexturedVbo);
			gl.DeleteBuffers(1, &gl.ColorVbo);
			gl.DeleteVertexArrays(1, &gl.TexturedVao);
			gl.DeleteVertexArrays(1, &gl.ColorVao);
			for (const TGLState::TProgram &program : gl.Programs)
				if (program.Id)
					gl.DeleteProgram(program.Id);
		}
		gl.Alive = false;
		SDL_GL_MakeCurrent(gl.Window, nullptr);
		SDL_GL_DeleteContext(gl.Context);
		gl.Context = nullptr;
	}
	if (FOwnWindow && gl.Window)
		SDL_DestroyWindow(gl.Window);
	if (FOwnVideo)
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool TGLBackend::Create(const TPresentParams &params)
{
	TGLState &gl = *FGL;
	if (!SDL_WasInit(SDL_INIT_VIDEO)) {
		if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
			return false;
		FOwnVideo = true;
	}
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
	PrepareGLDriver();
	gl.Window = FWindow.Window;
	if (!gl.Window) {
		gl.Window = SDL_CreateWindow("", 0, 0, params.BackBufferWidth, params.BackBufferHeight,
			SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
		if (!gl.Window)
			return false;
		FOwnWindow = true;
	}
	gl.Context = SDL_GL_CreateContext(gl.Window);
	if (!gl.Context)
		return false;
	SDL_GL_MakeCurrent(gl.Window, gl.Context);
	if (!gl.Load())
		return false;
	SDL_GL_SetSwapInterval(params.Immediate ? 0 : 1);
	if (!FOwnWindow)
		FSubBuffer = std::make_unique<TGLSubBuffer>(gl.Window);

	// The plainest program, made now: a context that cannot run the shaders is refused here.
	if (!UseProgram(gl, TGLProgramKey{}, States))
		return false;

	// Vertex arrays of the two vertex layouts.
	gl.GenVertexArrays(1, &gl.TexturedVao);
	gl.GenBuffers(1, &gl.TexturedVbo);
	gl.BindVertexArray(gl.TexturedVao);
	gl.BindBuffer(GL_ARRAY_BUFFER, gl.TexturedVbo);
	gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TTexVertex), reinterpret_cast<void *>(0));
	gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(TTexVertex), reinterpret_cast<void *>(12));
	gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(TTexVertex), reinterpret_cast<void *>(16));
	gl.EnableVertexAttribArray(0);
	gl.EnableVertexAttribArray(1);
	gl.EnableVertexAttribArray(2);
	gl.GenVertexArrays(1, &gl.ColorVao);
	gl.GenBuffers(1, &gl.ColorVbo);
	gl.BindVertexArray(gl.ColorVao);
	gl.BindBuffer(GL_ARRAY_BUFFER, gl.ColorVbo);
	gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TColorVertex), reinterpret_cast<void *>(0));
	gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(TColorVertex), reinterpret_cast<void *>(12));
	gl.EnableVertexAttribArray(0);
	gl.EnableVertexAttribArray(1);
	gl.VertexAttrib2f(2, 0.0f, 0.0f);

	gl.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
	gl.Enable(GL_PROGRAM_POINT_SIZE);
	gl.Disable(GL_DEPTH_TEST);
	gl.Disable(GL_CULL_FACE);
	gl.ActiveTexture(GL_TEXTURE0);

	GLint extensions = 0;
	gl.GetIntegerv(GL_NUM_EXTENSIONS, &extensions);
	for (GLint i = 0; i < extensions; ++i) {
		const char *name = reinterpret_cast<const char *>(gl.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
		if (!name)
			continue;
		const std::string_view ext(name);
		gl.NvxMemoryInfo = gl.NvxMemoryInfo || ext == "GL_NVX_gpu_memory_info";
		gl.AtiMemInfo = gl.AtiMemInfo || ext == "GL_ATI_meminfo";
		if (ext == "GL_ARB_clip_control")
			gl.ClipControl = reinterpret_cast<PFNGLCLIPCONTROLPROC>(SDL_GL_GetProcAddress("glClipControl"));
	}
	gl.Alive = true;
	return Reset(params);
}

bool TGLBackend::SetUpTarget()
{
	TGLState &gl = *FGL;
	int w = 0, h = 0;
	if (FSubBuffer && FSubBuffer->Available())
		SDL_GL_GetDrawableSize(gl.Window, &w, &h);
	const bool direct = w == FWidth && h == FHeight;
	const bool changed = direct != gl.Direct || (!direct && !gl.FrameBuffer);
	gl.Direct = direct;
	if (direct)
		DropFrameBuffer();
	else if (!gl.FrameBuffer && !CreateFrameBuffer())
		return false;
	gl.BindFramebuffer(GL_FRAMEBUFFER, gl.FrameBuffer);
	gl.Viewport(0, 0, FWidth, FHeight);
	// Rows run top-down in the frame buffer and bottom-up in the window. The window's are turned
	// by the clip origin where the driver can: its rasteriser then settles the pixels an edge
	// passes through the middle of as in the frame buffer. Elsewhere a negative scale makes the
	// vertex shader turn them.
	if (gl.ClipControl)
		gl.ClipControl(direct ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
	gl.ScaleX = 2.0f / static_cast<float>(FWidth);
	gl.ScaleY = (direct && !gl.ClipControl ? -2.0f : 2.0f) / static_cast<float>(FHeight);
	if (changed) {
		SDL_Log("GL: %dx%d drawn %s", FWidth, FHeight, direct ? "straight into the window" : "through a frame buffer");
		gl.Disable(GL_SCISSOR_TEST);
		gl.ClearColor(0, 0, 0, 1);
		gl.Clear(GL_COLOR_BUFFER_BIT);
	}
	return true;
}

void TGLBackend::DropFrameBuffer()
{
	TGLState &gl = *FGL;
	if (!gl.FrameBuffer)
		return;
	gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
	gl.DeleteFramebuffers(1, &gl.FrameBuffer);
	gl.DeleteRenderbuffers(1, &gl.ColorBuffer);
	gl.FrameBuffer = 0;
	gl.ColorBuffer = 0;
}

bool TGLBackend::CreateFrameBuffer()
{
	TGLState &gl = *FGL;
	gl.GenRenderbuffers(1, &gl.ColorBuffer);
	gl.BindRenderbuffer(GL_RENDERBUFFER, gl.ColorBuffer);
	gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, FWidth, FHeight);
	gl.GenFramebuffers(1, &gl.FrameBuffer);
	gl.BindFramebuffer(GL_FRAMEBUFFER, gl.FrameBuffer);
	gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl.ColorBuffer);
	return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool TGLBackend::SupportsFullScreenFormat(TTextureFormat format) const
{
	return format == TTextureFormat::X8R8G8B8 || format == TTextureFormat::R5G6B5;
}

uint64_t TGLBackend::AvailableTextureMemory() const
{
	const TGLState &gl = *FGL;
	if (gl.Alive) {
		gl.MakeCurrent();
		GLint kilobytes[4] = {0, 0, 0, 0};
		if (gl.NvxMemoryInfo) {
			gl.GetIntegerv(0x9049 /* GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX */, kilobytes);
			if (kilobytes[0] > 0)
				return static_cast<uint64_t>(kilobytes[0]) * 1024;
		}
		if (gl.AtiMemInfo) {
			gl.GetIntegerv(0x87FC /* TEXTURE_FREE_MEMORY_ATI */, kilobytes);
			if (kilobytes[0] > 0)
				return static_cast<uint64_t>(kilobytes[0]) * 1024;
		}
	}
	// Without the extensions: assume a card with room for the 32-bit textures (512 MiB).
	return 512ull * 1024 * 1024;
}

bool TGLBackend::Reset(const TPresentParams &params)
{
	if (FStatus == TDeviceStatus::Lost || !FGL->Alive)
		return false;
	if (params.BackBufferWidth <= 0 || params.BackBufferHeight <= 0)
		return false;
	if (!params.Windowed && !SupportsFullScreenFormat(params.BackBufferFormat))
		return false;
	FGL->MakeCurrent();
	FWidth = params.BackBufferWidth;
	FHeight = params.BackBufferHeight;
	DropFrameBuffer();
	FGL->Direct = false;
	if (!SetUpTarget())
		return false;
	FInScene = false;
	FStatus = TDeviceStatus::Ok;
	return true;
}

bool TGLBackend::BeginScene()
{
	if (FInScene || FStatus != TDeviceStatus::Ok)
		return false;
	FGL->MakeCurrent();
	// A set of pictures given back frees hundreds of megabytes of storage (llvmpipe's in this process):
	// a slice a frame, and the freed heap goes back to the system.
	if (FGL->FlushDeletes(TexturesDeletedPerFrame) >= TrimAfterDeletes)
		ReleaseFreeHeap();
	FGL->BindFramebuffer(GL_FRAMEBUFFER, FGL->FrameBuffer);
	FInScene = true;
	return true;
}

bool TGLBackend::EndScene()
{
	if (!FInScene)
		return false;
	FInScene = false;
	return true;
}

bool TGLBackend::BeginWindowCopy(int &width, int &height)
{
	TGLState &gl = *FGL;
	if (!gl.Alive || FOwnWindow)
		return false;
	gl.MakeCurrent();
	SDL_GL_GetDrawableSize(gl.Window, &width, &height);
	gl.Disable(GL_SCISSOR_TEST);
	if (!gl.Direct) {
		gl.BindFramebuffer(GL_READ_FRAMEBUFFER, gl.FrameBuffer);
		gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
	}
	return true;
}

void TGLBackend::Present()
{
	int w = 0, h = 0;
	if (!BeginWindowCopy(w, h))
		return;
	TGLState &gl = *FGL;
	if (gl.Direct) {
		// No swap: the back buffer keeps its pixels for the next frame's changes.
		FSubBuffer->Copy(0, 0, FWidth, FHeight);
		return;
	}
	// The frame buffer holds rows top-down; the window's origin is bottom-left. A window of another
	// size shows the picture scaled to fit, filtered, with black around it.
	const TScreenFit fit(FWidth, FHeight, w, h);
	if (fit.Identity())
		gl.BlitFramebuffer(0, 0, FWidth, FHeight, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
	else {
		if (fit.ClientRect() != TPixelRect{0, 0, w, h}) {
			gl.ClearColor(0, 0, 0, 1);
			gl.Clear(GL_COLOR_BUFFER_BIT);
		}
		const auto left = static_cast<GLint>(fit.OffsetX());
		const auto top = static_cast<GLint>(fit.OffsetY());
		const auto right = static_cast<GLint>(std::lround(fit.OffsetX() + FWidth * fit.Scale()));
		const auto bottom = static_cast<GLint>(std::lround(fit.OffsetY() + FHeight * fit.Scale()));
		gl.BlitFramebuffer(0, 0, FWidth, FHeight, left, h - top, right, h - bottom, GL_COLOR_BUFFER_BIT,
			fit.Scale() == 1.0 ? GL_NEAREST : GL_LINEAR);
	}
	SDL_GL_SwapWindow(gl.Window);
	gl.BindFramebuffer(GL_FRAMEBUFFER, gl.FrameBuffer);
}

void TGLBackend::PresentRects(const std::vector<TPixelRect> &rects)
{
	int w = 0, h = 0;
	if (!BeginWindowCopy(w, h))
		return;
	// A window of another size shows the picture scaled: that takes the whole copy.
	if (!FSubBuffer || !FSubBuffer->Available() || w != FWidth || h != FHeight) {
		Present();
		return;
	}
	TGLState &gl = *FGL;
	std::vector<TPixelRect> inside;
	for (const TPixelRect &r : rects) {
		const TPixelRect clipped{std::max(0, r.Left), std::max(0, r.Top), std::min(FWidth, r.Right), std::min(FHeight, r.Bottom)};
		if (!clipped.Empty())
			inside.push_back(clipped);
	}
	// Rows top-down in the frame buffer, bottom-up in the window. Every rectangle reaches the back
	// buffer before the first copy, so the rasteriser catches up once, not once a rectangle.
	if (!gl.Direct)
		for (const TPixelRect &r : inside)
			gl.BlitFramebuffer(r.Left, r.Top, r.Right, r.Bottom, r.Left, h - r.Top, r.Right, h - r.Bottom,
				GL_COLOR_BUFFER_BIT, GL_NEAREST);
	// The back buffer holds the whole picture, so rectangles near each other go as one.
	for (const TPixelRect &r : JoinRects(std::move(inside), RectCopyCost))
		FSubBuffer->Copy(r.Left, h - r.Bottom, r.Right - r.Left, r.Bottom - r.Top);
	gl.BindFramebuffer(GL_FRAMEBUFFER, gl.FrameBuffer);
}

void TGLBackend::Invalidate()
{
	if (!FGL->Alive || FInScene || FStatus != TDeviceStatus::Ok)
		return;
	FGL->MakeCurrent();
	SetUpTarget();
}

bool TGLBackend::DrawsIntoWindow() const
{
	return FGL->Direct;
}

void TGLBackend::SetScissor(const TPixelRect *rect)
{
	TGLState &gl = *FGL;
	if (!gl.Alive)
		return;
	gl.MakeCurrent();
	if (!rect) {
		gl.Disable(GL_SCISSOR_TEST);
		return;
	}
	const int left = std::max(0, rect->Left), top = std::max(0, rect->Top);
	const int right = std::min(FWidth, rect->Right), bottom = std::min(FHeight, rect->Bottom);
	// The frame buffer's rows run top-down like the back buffer's; the window's bottom-up.
	gl.Enable(GL_SCISSOR_TEST);
	gl.Scissor(left, gl.Direct ? FHeight - bottom : top, std::max(0, right - left), std::max(0, bottom - top));
}

std::unique_ptr<TBackendTexture> TGLBackend::CreateTexture(TTextureFormat format, TTexturePool pool)
{
	if (BytesPerTexel(format) == 0)
		return nullptr;
	return std::make_unique<TGLTexture>(format, pool, FGL, FUploads);
}

void TGLBackend::QueueUploads(const std::vector<TBackendTexture *> &textures)
{
	for (TBackendTexture *texture : textures)
		if (texture->Pool() == TTexturePool::Managed)
			FUploads->Add(static_cast<TGLTexture &>(*texture));
}

size_t TGLBackend::UploadQueued(size_t bytes)
{
	if (FInScene || FStatus != TDeviceStatus::Ok || !FGL->Alive)
		return FUploads->QueuedBytes();
	FGL->MakeCurrent();
	return FUploads->Upload(bytes);
}

bool TGLBackend::ApplyStates(bool textured)
{
	TGLState &gl = *FGL;
	gl.MakeCurrent();
	gl.BindFramebuffer(GL_FRAMEBUFFER, gl.FrameBuffer);
	const TRenderStates &s = States;
	const int blend = s.AlphaBlend ? 1 | static_cast<int>(s.SrcBlend) << 1 | static_cast<int>(s.DestBlend) << 5 : 0;
	if (blend != gl.Blend) {
		if (s.AlphaBlend) {
			gl.Enable(GL_BLEND);
			gl.BlendFunc(BlendFactor(s.SrcBlend), BlendFactor(s.DestBlend));
		} else {
			gl.Disable(GL_BLEND);
		}
		gl.Blend = blend;
	}
	return UseProgram(gl, TGLProgramKey::For(s, textured), s);
}

void TGLBackend::DrawTexturedStrip(const TTexVertex *vertices, int count)
{
	const uint32_t first = 0;
	const auto vertexCount = static_cast<uint32_t>(std::max(0, count));
	DrawTexturedStrips(vertices, &first, &vertexCount, 1);
}

void TGLBackend::DrawColorStrip(const TColorVertex *vertices, int count)
{
	const uint32_t first = 0;
	const auto vertexCount = static_cast<uint32_t>(std::max(0, count));
	DrawColorStrips(vertices, &first, &vertexCount, 1);
}

void TGLBackend::DrawTexturedStrips(const TTexVertex *vertices, const uint32_t *firsts, const uint32_t *counts, int strips)
{
	if (!FGL->Alive || !CollectStrips(firsts, counts, strips))
		return;
	TGLState &gl = *FGL;
	const bool textured = FTexture != nullptr;
	if (!ApplyStates(textured))
		return;
	if (textured)
		static_cast<TGLTexture *>(FTexture)->Bind();
	gl.BindVertexArray(gl.TexturedVao);
	DrawCollected(gl.TexturedVbo, vertices, sizeof(TTexVertex));
}

void TGLBackend::DrawColorStrips(const TColorVertex *vertices, const uint32_t *firsts, const uint32_t *counts, int strips)
{
	if (!FGL->Alive || !CollectStrips(firsts, counts, strips))
		return;
	if (!ApplyStates(false))
		return;
	FGL->BindVertexArray(FGL->ColorVao);
	DrawCollected(FGL->ColorVbo, vertices, sizeof(TColorVertex));
}

bool TGLBackend::CollectStrips(const uint32_t *firsts, const uint32_t *counts, int strips)
{
	FStripFirsts.clear();
	FStripCounts.clear();
	FStripVertices = 0;
	for (int i = 0; i < strips; ++i) {
		if (counts[i] < 3)
			continue;
		FStripFirsts.push_back(static_cast<GLint>(firsts[i]));
		FStripCounts.push_back(static_cast<GLsizei>(counts[i]));
		FStripVertices = std::max(FStripVertices, static_cast<size_t>(firsts[i]) + counts[i]);
	}
	return !FStripFirsts.empty();
}

void TGLBackend::DrawCollected(unsigned buffer, const void *vertices, size_t vertexSize)
{
	TGLState &gl = *FGL;
	gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
	gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexSize * FStripVertices), vertices, GL_STREAM_DRAW);
	if (FStripFirsts.size() == 1)
		gl.DrawArrays(GL_TRIANGLE_STRIP, FStripFirsts.front(), FStripCounts.front());
	else
		gl.MultiDrawArrays(GL_TRIANGLE_STRIP, FStripFirsts.data(), FStripCounts.data(), static_cast<GLsizei>(FStripFirsts.size()));
}

void TGLBackend::DrawPoints(const TColorVertex *points, int count)
{
	if (!FGL->Alive || count <= 0)
		return;
	TGLState &gl = *FGL;
	if (!ApplyStates(false))
		return;
	gl.BindVertexArray(gl.ColorVao);
	gl.BindBuffer(GL_ARRAY_BUFFER, gl.ColorVbo);
	gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(TColorVertex)) * count, points, GL_STREAM_DRAW);
	gl.DrawArrays(GL_POINTS, 0, count);
}

void TGLBackend::Clear(uint32_t argb)
{
	if (!FGL->Alive)
		return;
	TGLState &gl = *FGL;
	gl.MakeCurrent();
	gl.BindFramebuffer(GL_FRAMEBUFFER, gl.FrameBuffer);
	gl.ClearColor(static_cast<float>((argb >> 16) & 255) / 255.0f, static_cast<float>((argb >> 8) & 255) / 255.0f,
		static_cast<float>(argb & 255) / 255.0f, 1.0f);
	gl.Clear(GL_COLOR_BUFFER_BIT);
}

std::vector<uint32_t> TGLBackend::ReadPixels() const
{
	std::vector<uint32_t> pixels(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight), 0xFF000000u);
	const TGLState &gl = *FGL;
	if (!gl.Alive)
		return pixels;
	gl.MakeCurrent();
	gl.BindFramebuffer(GL_READ_FRAMEBUFFER, gl.FrameBuffer);
	gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
	gl.ReadPixels(0, 0, FWidth, FHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
	for (uint32_t &pixel : pixels)
		pixel |= 0xFF000000u;
	if (gl.Direct) {
		const auto row = static_cast<std::ptrdiff_t>(FWidth);
		for (int top = 0, bottom = FHeight - 1; top < bottom; ++top, --bottom)
			std::swap_ranges(pixels.begin() + top * row, pixels.begin() + (top + 1) * row, pixels.begin() + bottom * row);
	}
	return pixels;
}

bool TGLBackend::RasterisesInSoftware() const
{
	TGLState &gl = *FGL;
	if (!gl.Alive)
		return false;
	gl.MakeCurrent();
	const GLubyte *renderer = gl.GetString(GL_RENDERER);
	if (!renderer)
		return false;
	const std::string_view name(reinterpret_cast<const char *>(renderer));
	for (const std::string_view software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
		if (name.find(software) != std::string_view::npos)
			return true;
	return false;
}

void PrepareGLDriver()
{
	// On Mesa's llvmpipe (OpenGL without a GPU) a frame of this game is a few small rectangles:
	// waking the rasteriser's worker threads for each costs more than they share, so it rasterises
	// on the drawing thread. Other drivers ignore the setting, and one set by the user wins.
	::setenv("LP_NUM_THREADS", "0", 0);
	// Nothing here tests depth or stencil: a window without those buffers lets Mesa's llvmpipe
	// draw textured rectangles by its fast row-by-row path.
	SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
	SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

std::unique_ptr<IRenderBackend> CreateGLBackend(TWindowHandle window, const TPresentParams &params)
{
	auto backend = std::make_unique<TGLBackend>(window);
	if (!backend->Create(params))
		return nullptr;
	return backend;
}

} // namespace vantero::platform
