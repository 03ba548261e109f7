#pragma once
// The graphics interface under the render device: 256x256 textures with lockable texel rows,
// triangle strips and point lists drawn from memory with fixed-function style states, a back
// buffer that can be cleared, presented and read back. Two implementations: OpenGL 3.3 core
// (PGLBackend) and a software rasteriser into memory (PSoftwareBackend).
//
// Conventions every backend keeps:
// - Vertices are in back-buffer pixels, z ignored; pixel centres lie on integer coordinates,
//   so a quad from (x - 0.5, y - 0.5) to (x + w - 0.5, y + h - 0.5) covers exactly w x h pixels.
// - Colours are 32-bit ARGB (0xAARRGGBB). Texture coordinates are in [0, 1] of the 256x256
//   texture; sampling is nearest-texel with wrapping.
// - Untextured draws take colour and alpha from the vertices alone.

#include "platform/PTexelOpacity.h"
#include "platform/PWindowHandle.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vantero::platform {

// Texel and back-buffer formats, numbered like the classic format codes.
enum class TTextureFormat : uint32_t {
	Unknown = 0,
	A8R8G8B8 = 21,
	X8R8G8B8 = 22,
	R5G6B5 = 23,
	A1R5G5B5 = 25,
	A4R4G4B4 = 26,
};

// Bytes per texel of a format (4 or 2; 0 for Unknown).
int BytesPerTexel(TTextureFormat format);
// A texel of the format (its low bytes, little-endian) as ARGB; 16-bit formats expand by bit replication.
uint32_t TexelToArgb(TTextureFormat format, uint32_t texel);
// An ARGB colour as a texel of the format (16-bit formats truncate each channel).
uint32_t ArgbToTexel(TTextureFormat format, uint32_t argb);

// Where a texture lives: managed (drawable, kept over resets) or system memory (lockable only).
enum class TTexturePool { Managed, SystemMemory };

class TBackendTexture;

// Told before a texture it watches changes its texels or goes away (a frame recorder that still
// has to draw with the texture draws what it holds first).
class ITextureWatcher {
public:
	// The texture is about to be locked or destroyed.
	virtual void TextureChanging(const TBackendTexture &texture) = 0;

protected:
	~ITextureWatcher() = default;
};

// One 256x256 texture with a single level. Its texels are held once on the CPU side, as ARGB
// (for the 32-bit formats that is the texel layout itself); a 16-bit format gets its own rows only
// while locked. A backend that keeps the texels elsewhere (GL after upload) may release the CPU
// copy; locking or reading it then restores it from there.
class TBackendTexture {
public:
	static constexpr int Size = 256;

	TBackendTexture(TTextureFormat format, TTexturePool pool);
	virtual ~TBackendTexture();
	TBackendTexture(const TBackendTexture &) = delete;
	TBackendTexture &operator=(const TBackendTexture &) = delete;

	TTextureFormat Format() const { return FFormat; }
	TTexturePool Pool() const { return FPool; }
	// Row pitch in bytes (256 x bytes per texel).
	int Pitch() const { return FPitch; }
	// Locks the whole level 0: returns its first row (Size rows of Pitch() bytes in the format's
	// layout); null when already locked.
	uint8_t *Lock();
	// Ends a lock; the backend takes the new texels (upload). An X8R8G8B8 texel reads back with X = 0xFF.
	void Unlock();
	bool Locked() const { return FLocked; }
	// The texels as ARGB, row-major, 256 per row; up to date after every Unlock. Restores a released
	// copy, which then stays (the few textures read this way are read again).
	const uint32_t *Argb() const;
	// Whether the CPU copy is in memory.
	bool HasCpuCopy() const { return !FArgb.empty(); }
	// Bytes of CPU texel copies held by all textures of the process (locks included).
	static size_t CpuCopyBytes();
	// A number that names this texture with its present texels: no other texture, and no earlier or
	// later content of this one, has it (a new one after every Unlock).
	uint64_t Serial() const { return FSerial; }
	// The watcher told before the next lock or the destruction (null: none).
	void SetWatcher(ITextureWatcher *watcher) const { FWatcher = watcher; }
	ITextureWatcher *Watcher() const { return FWatcher; }
	// Whether every texel of [left, right) x [top, bottom) has alpha 255 (as of the last Unlock).
	bool OpaqueTexels(int left, int top, int right, int bottom) const { return FOpacity.Opaque(left, top, right, bottom); }

protected:
	// Called by Unlock after the texels changed.
	virtual void Changed() {}
	// Fills argb (Size x Size) from the backend's own copy; false when there is none to read.
	virtual bool Restore(uint32_t * /*argb*/) const { return false; }
	// Tells the watcher that the texture goes; a backend's texture calls it before it frees its own objects.
	void NotifyGone();
	// Drops the CPU copy unless it is locked or was read through Argb (the backend holds the texels).
	void ReleaseCpuCopy();
	// The ARGB copy for an upload, restored when released, without keeping it as Argb does.
	const uint32_t *UploadSource() const
	{
		EnsureCpuCopy();
		return FArgb.data();
	}

private:
	// Brings the CPU copy back (Restore, or transparent texels when the backend has lost them).
	void EnsureCpuCopy() const;
	void SetCopy(std::vector<uint32_t> copy) const;

	TTextureFormat FFormat;
	TTexturePool FPool;
	int FPitch;
	bool FLocked = false;
	// The one CPU copy (ARGB), and the format's rows of a 16-bit format while locked.
	mutable std::vector<uint32_t> FArgb;
	std::vector<uint8_t> FLockRows;
	// Set once the copy was read through Argb: it is kept from then on.
	mutable bool FKeepCopy = false;
	// The content's serial, its opaque texels and the watcher of a frame recorder (not owned).
	uint64_t FSerial;
	TTexelOpacity FOpacity;
	mutable ITextureWatcher *FWatcher = nullptr;
};

// Blend factors of the colour blender.
enum class TBlend : uint8_t { Zero, One, SrcColor, InvSrcColor, SrcAlpha, InvSrcAlpha };
// Alpha test comparisons that the game uses.
enum class TCompare : uint8_t { Always, NotEqual, Greater };
// Texture stage 0 alpha operation and its arguments.
enum class TStageOp : uint8_t { SelectArg1, Modulate };
enum class TStageArg : uint8_t { Texture, Diffuse };

// The render states; they persist between draws until changed, like device states.
struct TRenderStates {
	// Blending: result = source x SrcBlend + destination x DestBlend.
	bool AlphaBlend = false;
	TBlend SrcBlend = TBlend::One;
	TBlend DestBlend = TBlend::Zero;
	// Alpha test: a pixel is written only when its alpha passes AlphaFunc against AlphaRef.
	bool AlphaTest = false;
	TCompare AlphaFunc = TCompare::Always;
	uint8_t AlphaRef = 0;
	// Shading: flat takes each triangle's colour from its first vertex.
	bool FlatShading = false;
	// Culling, depth and lighting are always off in this game; kept so states read like the device's.
	bool CullNone = true;
	bool DepthTest = false;
	bool Lighting = false;
	// Texture stage 0 alpha; the colour is always texture x diffuse.
	TStageOp AlphaOp = TStageOp::SelectArg1;
	TStageArg AlphaArg1 = TStageArg::Texture;
	TStageArg AlphaArg2 = TStageArg::Diffuse;
	// Side of the squares drawn for points, in pixels.
	float PointSize = 1.0f;

	bool operator==(const TRenderStates &) const = default;
};

// Vertex of a textured draw (24 bytes) and of an untextured draw or point (16 bytes).
struct TTexVertex {
	float X, Y, Z;
	uint32_t Color;
	float U, V;
};
struct TColorVertex {
	float X, Y, Z;
	uint32_t Color;
};

// A rectangle of back-buffer pixels, right and bottom exclusive.
struct TPixelRect {
	int Left = 0, Top = 0, Right = 0, Bottom = 0;

	bool Empty() const { return Right <= Left || Bottom <= Top; }
	bool Intersects(const TPixelRect &other) const
	{
		return Left < other.Right && other.Left < Right && Top < other.Bottom && other.Top < Bottom;
	}
	// Pixels held (0 when empty).
	long long Area() const { return Empty() ? 0 : static_cast<long long>(Right - Left) * (Bottom - Top); }
	// The rectangle around this one and other.
	TPixelRect Around(const TPixelRect &other) const
	{
		return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
			std::max(Bottom, other.Bottom)};
	}
	bool operator==(const TPixelRect &) const = default;
};

// State of the device as a cooperative-level check reports it.
enum class TDeviceStatus { Ok, Lost, NotReset };

// What a backend needs to (re)create its back buffer.
struct TPresentParams {
	int BackBufferWidth = 0;
	int BackBufferHeight = 0;
	TTextureFormat BackBufferFormat = TTextureFormat::X8R8G8B8;
	bool Windowed = true;
	bool Immediate = false;
	// Back-buffer pixels per canvas pixel: 2 when the dense picture set is drawn (see PDenseCanvas.h).
	int Density = 1;
	// The density may change at a later reset (the picture set switches with the window's scale).
	bool DensityChanges = false;
};

// Desktop display mode.
struct TDisplayMode {
	int Width = 0;
	int Height = 0;
	int RefreshRate = 0;
	TTextureFormat Format = TTextureFormat::X8R8G8B8;
};

// Window rectangle in screen coordinates (right and bottom exclusive).
struct TWindowRect {
	int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class IRenderBackend {
public:
	virtual ~IRenderBackend() = default;

	// Short name: "gl" or "software".
	virtual std::string Name() const = 0;
	// Whether the drawing runs on the processor though the interface is a GPU's (OpenGL through a
	// software rasteriser such as llvmpipe).
	virtual bool RasterisesInSoftware() const { return false; }
	// Creates the back buffer for the parameters; false when the backend cannot run.
	virtual bool Create(const TPresentParams &params) = 0;
	// Whether a full-screen back buffer of the format can be had.
	virtual bool SupportsFullScreenFormat(TTextureFormat format) const = 0;
	// The desktop mode of the first display.
	virtual TDisplayMode DesktopMode() const;
	// Estimate of the texture memory still available, in bytes.
	virtual uint64_t AvailableTextureMemory() const = 0;

	// Cooperative level: Ok, Lost (wait) or NotReset (Reset may be called).
	TDeviceStatus Status() const { return FStatus; }
	// Recreates the back buffer with new parameters; false when the mode is refused.
	virtual bool Reset(const TPresentParams &params) = 0;
	// Brackets the drawing of one frame.
	virtual bool BeginScene() = 0;
	virtual bool EndScene() = 0;
	// Shows the back buffer in the window (a no-op without a window).
	virtual void Present() = 0;
	// Shows the rectangles of the back buffer; the rest of the window keeps what it showed (a backend
	// that cannot present a part presents the whole).
	virtual void PresentRects(const std::vector<TPixelRect> & /*rects*/) { Present(); }
	// The window lost its picture (exposed, resized): the next frame is drawn and shown whole.
	virtual void Invalidate() {}
	// Whether the back buffer lost the picture drawn into it since the last call (a window surface
	// drawn into is remade when the window is resized from outside): the next frame must be drawn whole.
	virtual bool LostContents() { return false; }
	// Whether SetScissor limits draws (a frame recorder redraws only changed parts on such a backend).
	virtual bool SupportsScissor() const { return false; }
	// Whether drawing a frame's draws again once per changed rectangle costs little (a software
	// rasteriser); where each draw call costs more than its pixels (GL), a recorder redraws the
	// rectangle around all changes in one pass.
	virtual bool CheapRedrawPasses() const { return true; }
	// Limits every draw and clear to the rectangle until the next call (null: the whole back buffer).
	virtual void SetScissor(const TPixelRect * /*rect*/) {}
	// Drops what managed textures keep on the graphics card (they come back when drawn).
	virtual bool EvictManagedResources() = 0;

	// Makes a 256x256 texture of the format in the pool.
	virtual std::unique_ptr<TBackendTexture> CreateTexture(TTextureFormat format, TTexturePool pool) = 0;
	// Binds the texture of stage 0 (null: untextured).
	virtual void SetTexture(TBackendTexture *texture) = 0;
	// Hands over textures whose texels are complete (no other thread writes them any more) to be
	// sent to the graphics card ahead of their first draw, by UploadQueued; a backend that draws
	// from the CPU copy has nothing to send.
	virtual void QueueUploads(const std::vector<TBackendTexture *> & /*textures*/) {}
	// Between frames, on the drawing thread: sends queued textures until at least bytes of texels
	// went; returns the bytes still queued.
	virtual size_t UploadQueued(size_t /*bytes*/) { return 0; }
	// Triangle strip from memory with the bound texture.
	virtual void DrawTexturedStrip(const TTexVertex *vertices, int count) = 0;
	// Triangle strip without texture.
	virtual void DrawColorStrip(const TColorVertex *vertices, int count) = 0;
	// Strips drawn in order with the same texture and states: strip i is counts[i] vertices from
	// vertices + firsts[i]. The same pixels as one call per strip; a backend whose calls are dear
	// draws them in one.
	virtual void DrawTexturedStrips(const TTexVertex *vertices, const uint32_t *firsts, const uint32_t *counts, int strips)
	{
		for (int i = 0; i < strips; ++i)
			DrawTexturedStrip(vertices + firsts[i], static_cast<int>(counts[i]));
	}
	virtual void DrawColorStrips(const TColorVertex *vertices, const uint32_t *firsts, const uint32_t *counts, int strips)
	{
		for (int i = 0; i < strips; ++i)
			DrawColorStrip(vertices + firsts[i], static_cast<int>(counts[i]));
	}
	// Point list: squares of PointSize around each point, without texture.
	virtual void DrawPoints(const TColorVertex *points, int count) = 0;
	// Fills the back buffer with the colour.
	virtual void Clear(uint32_t argb) = 0;
	// The back buffer as ARGB pixels, row-major from the top, alpha 255.
	virtual std::vector<uint32_t> ReadPixels() const = 0;
	// The pixels the window is shown from and their size: ReadPixels, or the denser back buffer
	// behind a dense canvas (PDenseCanvas.h).
	virtual std::vector<uint32_t> ReadShownPixels(int &width, int &height) const
	{
		width = FWidth;
		height = FHeight;
		return ReadPixels();
	}

	// Back-buffer size.
	int Width() const { return FWidth; }
	int Height() const { return FHeight; }

	// Whether the backend shows its frames in a window on a real screen (not headless, where
	// VANTERO_DESKTOP stands in for a desktop the window never takes the size of).
	virtual bool WindowIsOnScreen() const;
	// Window services: the window rectangle, placement, full-screen switch and client size.
	virtual TWindowRect GetWindowRect() const;
	virtual void PlaceWindow(int x, int y, int width, int height);
	virtual void SetFullScreenWindow(bool fullScreen, int width, int height);
	virtual void SetClientSize(int width, int height);

	// Test and platform hooks: the device is lost (Lost), becomes resettable (NotReset).
	void SimulateLoss() { FStatus = TDeviceStatus::Lost; }
	void SimulateResettable() { if (FStatus == TDeviceStatus::Lost) FStatus = TDeviceStatus::NotReset; }

public:
	// Current render states; draws read them.
	TRenderStates States;

protected:
	explicit IRenderBackend(TWindowHandle window) : FWindow(window) {}

	TWindowHandle FWindow;
	int FWidth = 0;
	int FHeight = 0;
	TDeviceStatus FStatus = TDeviceStatus::Ok;
};

// Whether a GPU's device node is in the devices folder (DRM card or render nodes, NVIDIA's, WSL's).
// Without one, OpenGL can only rasterise in software.
bool MachineHasGPU(const std::filesystem::path &devices = "/dev");
// Whether the backend choice tries OpenGL: asked for with VANTERO_RENDERER=gl; by default only on a
// machine with a GPU where OpenGL has not been found to rasterise in software (the game's own
// renderer is faster than a software OpenGL, and the driver's code costs tens of megabytes).
bool GLWorthTrying();
// The backend named by VANTERO_RENDERER ("software" or "gl"); by default GL where GLWorthTrying and
// the driver draws on a GPU, else software. Falls back to software when no GL context can be had,
// and is always software under the dummy or offscreen video driver.
// It records each frame and draws only what changed (see PFrameRecorder.h) unless VANTERO_FULL_FRAMES
// is set (every frame drawn and presented whole).
std::unique_ptr<IRenderBackend> CreateRenderBackend(TWindowHandle window, const TPresentParams &params);
// A software backend (tests, screenshots).
std::unique_ptr<IRenderBackend> CreateSoftwareBackend(TWindowHandle window, const TPresentParams &params);
// A GL backend, or null when no GL 3.3 core context can be had (window may be empty: a hidden one is made).
std::unique_ptr<IRenderBackend> CreateGLBackend(TWindowHandle window, const TPresentParams &params);
// Settings the system's GL driver reads when it starts, and the buffers an OpenGL window asks for;
// called before the first OpenGL window.
void PrepareGLDriver();

} // namespace vantero::platform
