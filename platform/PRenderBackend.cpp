/*
 * Converts texels between the texture formats and ARGB, keeps each texture's CPU-side ARGB copy,
 * provides SDL window services, and picks the render backend. A texture holds one ARGB copy. Lock
 * hands out that copy directly for 32-bit formats, or temporary 16-bit rows that Unlock converts
 * back. Unlock then gives the texture a new serial, rescans its opacity and calls Changed so the
 * backend can upload. A backend may release the copy and later Restore it. Process-wide atomic
 * counters track the copies and live textures. CreateRenderBackend chooses OpenGL or software,
 * then wraps the result in a dense canvas and a frame recorder.
 */
#include "platform/PRenderBackend.h"

#include "platform/PDenseCanvas.h"
#include "platform/PFrameRecorder.h"
#include "platform/PMemoryReport.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

namespace vantero::platform {

// Sets the pitch, so a texture of Unknown format has pitch 0.
int BytesPerTexel(TTextureFormat format)
{
	switch (format) {
	case TTextureFormat::A8R8G8B8:
	case TTextureFormat::X8R8G8B8:
		return 4;
	case TTextureFormat::R5G6B5:
	case TTextureFormat::A1R5G5B5:
	case TTextureFormat::A4R4G4B4:
		return 2;
	case TTextureFormat::Unknown:
		break;
	}
	return 0;
}

namespace {

// Bit replication fills the low bits from the high ones, so full scale maps to 255: Expand5(31) =
// 248 | 7 = 255, Expand5(16) = 128 | 4 = 132, Expand6(63) = 252 | 15 = 255. Expand4 repeats the
// nibble (15 * 17 = 255).
uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }
uint32_t Expand4(uint32_t v) { return v * 17; }

} // namespace

uint32_t TexelToArgb(TTextureFormat format, uint32_t t)
{
	switch (format) {
	case TTextureFormat::A8R8G8B8:
		return t;
	case TTextureFormat::X8R8G8B8:
		return t | 0xFF000000u;
	case TTextureFormat::R5G6B5:
		// Example: 0xF800 has red 31, which expands to 255, giving 0xFFFF0000.
		return 0xFF000000u | Expand5((t >> 11) & 31) << 16 | Expand6((t >> 5) & 63) << 8 | Expand5(t & 31);
	case TTextureFormat::A1R5G5B5:
		// The single alpha bit gives either fully opaque or fully transparent.
		return ((t & 0x8000) ? 0xFF000000u : 0u) | Expand5((t >> 10) & 31) << 16 | Expand5((t >> 5) & 31) << 8
			| Expand5(t & 31);
	case TTextureFormat::A4R4G4B4:
		return Expand4((t >> 12) & 15) << 24 | Expand4((t >> 8) & 15) << 16 | Expand4((t >> 4) & 15) << 8
			| Expand4(t & 15);
	case TTextureFormat::Unknown:
		break;
	}
	return 0;
}

uint32_t ArgbToTexel(TTextureFormat format, uint32_t c)
{
	const uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
	switch (format) {
	case TTextureFormat::A8R8G8B8:
		return c;
	case TTextureFormat::X8R8G8B8:
		return c | 0xFF000000u;
	case TTextureFormat::R5G6B5:
		// Truncation drops exactly the bits that expansion replicated, so a texel taken to ARGB
		// and back is unchanged; Lock and Unlock rely on this. Example: 0xFFFF0000 becomes 0xF800.
		return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
	case TTextureFormat::A1R5G5B5:
		return (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
	case TTextureFormat::A4R4G4B4:
		return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
	case TTextureFormat::Unknown:
		break;
	}
	return 0;
}

// --- Textures ---

namespace {

// Bytes of all ARGB copies plus any 16-bit lock rows, kept in step by SetCopy, Lock, Unlock and
// the destructor.
std::atomic<size_t> CopyBytes{0};
// Textures alive and their texels at their own formats.
std::atomic<size_t> LiveTextures{0};
std::atomic<size_t> LiveTexelBytes{0};

// An A8R8G8B8 texel row is the ARGB words themselves.
static_assert(std::endian::native == std::endian::little);

// 65536 texels per texture.
constexpr size_t TexelCount = static_cast<size_t>(TBackendTexture::Size) * TBackendTexture::Size;

// The serial of the next texture content (0 is never given).
std::atomic<uint64_t> NextSerial{1};

} // namespace

// The copy starts as the format's zero texel in ARGB: opaque black for X8R8G8B8 and R5G6B5,
// transparent otherwise. LiveTexelBytes counts the format's own size, not the ARGB copy.
TBackendTexture::TBackendTexture(TTextureFormat format, TTexturePool pool)
	: FFormat(format), FPool(pool), FPitch(Size * BytesPerTexel(format)), FSerial(NextSerial++)
{
	SetCopy(std::vector<uint32_t>(TexelCount, TexelToArgb(format, 0)));
	++LiveTextures;
	LiveTexelBytes += static_cast<size_t>(FPitch) * Size;
}

TBackendTexture::~TBackendTexture()
{
	// std::exchange clears the watcher, so a call already made from a backend's destructor is not
	// repeated here.
	NotifyGone();
	--LiveTextures;
	LiveTexelBytes -= static_cast<size_t>(FPitch) * Size;
	// Lock rows are still counted if the texture dies while locked.
	CopyBytes -= FArgb.size() * sizeof(uint32_t) + FLockRows.size();
}

void TBackendTexture::NotifyGone()
{
	if (ITextureWatcher *watcher = std::exchange(FWatcher, nullptr))
		watcher->TextureChanging(*this);
}

size_t TBackendTexture::CpuCopyBytes()
{
	return CopyBytes.load();
}

size_t LiveTextureCount()
{
	return LiveTextures.load();
}

size_t LiveTextureBytes()
{
	return LiveTexelBytes.load();
}

// Subtracting the old size before adding the new keeps CopyBytes exact whether the copy grows,
// shrinks or is emptied.
void TBackendTexture::SetCopy(std::vector<uint32_t> copy) const
{
	CopyBytes -= FArgb.size() * sizeof(uint32_t);
	FArgb = std::move(copy);
	CopyBytes += FArgb.size() * sizeof(uint32_t);
}

void TBackendTexture::EnsureCpuCopy() const
{
	if (!FArgb.empty())
		return;
	std::vector<uint32_t> copy(TexelCount);
	// Restore is virtual; the base version returns false, so this path matters only after a
	// backend released the copy.
	if (!Restore(copy.data())) {
		SDL_Log("A released texture could not be read back; it is transparent now");
		std::fill(copy.begin(), copy.end(), TexelToArgb(FFormat, 0));
	}
	SetCopy(std::move(copy));
}

void TBackendTexture::ReleaseCpuCopy()
{
	// The pointer returned by Lock or Argb points into FArgb, so the copy must stay while either
	// is in use.
	if (FLocked || FKeepCopy)
		return;
	SetCopy({});
}

const uint32_t *TBackendTexture::Argb() const
{
	EnsureCpuCopy();
	// Once the pointer is handed out, ReleaseCpuCopy must never free the storage behind it.
	FKeepCopy = true;
	return FArgb.data();
}

uint8_t *TBackendTexture::Lock()
{
	// A second Lock without an Unlock fails rather than handing out the same rows twice.
	if (FLocked)
		return nullptr;
	// The watcher is told before any texel changes, so a recorder can still draw with the old
	// content.
	if (FWatcher)
		FWatcher->TextureChanging(*this);
	EnsureCpuCopy();
	FLocked = true;
	// On little-endian machines the ARGB words are the A8R8G8B8 and X8R8G8B8 byte layout, so the
	// copy itself is locked.
	if (BytesPerTexel(FFormat) == 4)
		return reinterpret_cast<uint8_t *>(FArgb.data());
	// A 16-bit format: its rows for the time of the lock, made from the ARGB copy (exact both ways).
	FLockRows.resize(TexelCount * 2);
	CopyBytes += FLockRows.size();
	for (size_t i = 0; i < TexelCount; ++i) {
		const uint32_t t = ArgbToTexel(FFormat, FArgb[i]);
		// Each 16-bit texel is stored low byte first, as the format's layout expects.
		FLockRows[2 * i] = static_cast<uint8_t>(t);
		FLockRows[2 * i + 1] = static_cast<uint8_t>(t >> 8);
	}
	return FLockRows.data();
}

void TBackendTexture::Unlock()
{
	if (!FLocked)
		return;
	FLocked = false;
	if (BytesPerTexel(FFormat) == 4) {
		// The caller may have written anything in the X byte, so alpha is forced back to 0xFF.
		if (FFormat == TTextureFormat::X8R8G8B8)
			for (uint32_t &texel : FArgb)
				texel |= 0xFF000000u;
	} else {
		for (size_t i = 0; i < TexelCount; ++i)
			FArgb[i] = TexelToArgb(FFormat, static_cast<uint32_t>(FLockRows[2 * i] | FLockRows[2 * i + 1] << 8));
		CopyBytes -= FLockRows.size();
		FLockRows.clear();
		FLockRows.shrink_to_fit();
	}
	// FArgb must be final before the serial, the opacity scan and Changed, since all three
	// describe the new content.
	FSerial = NextSerial++;
	FOpacity.Scan(FArgb.data());
	Changed();
}

// --- Window services shared by the backends ---

TDisplayMode IRenderBackend::DesktopMode() const
{
	// Fallback used when video is not initialised or the query fails.
	TDisplayMode mode{1920, 1080, 60, TTextureFormat::X8R8G8B8};
	SDL_DisplayMode sdlMode;
	if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &sdlMode) == 0) {
		mode.Width = sdlMode.w;
		mode.Height = sdlMode.h;
		mode.RefreshRate = sdlMode.refresh_rate;
		// A 16-bit desktop maps to R5G6B5; every other depth maps to X8R8G8B8.
		mode.Format = SDL_BITSPERPIXEL(sdlMode.format) == 16 ? TTextureFormat::R5G6B5 : TTextureFormat::X8R8G8B8;
	}
	return mode;
}

bool IRenderBackend::WindowIsOnScreen() const
{
	// Setting VANTERO_DESKTOP to any value marks the window as not on screen.
	return FWindow.Window != nullptr && SDL_getenv("VANTERO_DESKTOP") == nullptr;
}

TWindowRect IRenderBackend::GetWindowRect() const
{
	if (!FWindow.Window)
		return {0, 0, FWidth, FHeight};
	int x = 0, y = 0, w = 0, h = 0;
	SDL_GetWindowPosition(FWindow.Window, &x, &y);
	SDL_GetWindowSize(FWindow.Window, &w, &h);
	return {x, y, x + w, y + h};
}

void IRenderBackend::PlaceWindow(int x, int y, int width, int height)
{
	if (!FWindow.Window)
		return;
	SDL_SetWindowPosition(FWindow.Window, x, y);
	SDL_SetWindowSize(FWindow.Window, width, height);
}

void IRenderBackend::SetFullScreenWindow(bool fullScreen, int width, int height)
{
	if (!FWindow.Window)
		return;
	if (fullScreen) {
		SDL_DisplayMode mode;
		const bool haveDesktop = SDL_GetDesktopDisplayMode(0, &mode) == 0;
		// The border is removed first in both full-screen branches.
		SDL_SetWindowBordered(FWindow.Window, SDL_FALSE);
		if (haveDesktop && mode.w == width && mode.h == height) {
			// The desktop's own size: a borderless window over the whole display, no mode change.
			SDL_SetWindowPosition(FWindow.Window, 0, 0);
			SDL_SetWindowSize(FWindow.Window, width, height);
			SDL_SetWindowFullscreen(FWindow.Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
		} else {
			// Another size (a smaller desktop switched to the game's minimum): a real mode change.
			if (haveDesktop) {
				mode.w = width;
				mode.h = height;
				SDL_SetWindowDisplayMode(FWindow.Window, &mode);
			}
			SDL_SetWindowFullscreen(FWindow.Window, SDL_WINDOW_FULLSCREEN);
		}
	} else {
		// The window returns to windowed mode before its border comes back.
		SDL_SetWindowFullscreen(FWindow.Window, 0);
		SDL_SetWindowBordered(FWindow.Window, SDL_TRUE);
	}
}

void IRenderBackend::SetClientSize(int width, int height)
{
	if (FWindow.Window)
		SDL_SetWindowSize(FWindow.Window, width, height);
}

// --- Choice of backend ---

namespace {

bool HeadlessVideoDriver()
{
	// Prefers the running driver; before video is initialised, the environment variable names the
	// driver SDL would pick.
	const char *driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
	if (!driver)
		driver = std::getenv("SDL_VIDEODRIVER");
	if (!driver)
		return false;
	const std::string_view name(driver);
	return name == "dummy" || name == "offscreen";
}

// Set once OpenGL was found to rasterise in software: the default choice does not try it again.
std::atomic<bool> GLFoundInSoftware{false};

} // namespace

bool MachineHasGPU(const std::filesystem::path &devices)
{
	// The error_code overloads do not throw. A missing dri folder sets the error, the loop never
	// runs, and the answer is false.
	std::error_code error;
	for (const char *node : {"nvidiactl", "nvidia0", "dxg"})
		if (std::filesystem::exists(devices / node, error))
			return true;
	for (std::filesystem::directory_iterator entry(devices / "dri", error), end; !error && entry != end;
		 entry.increment(error)) {
		const std::string name = entry->path().filename().string();
		if (name.starts_with("renderD") || name.starts_with("card"))
			return true;
	}
	return false;
}

bool GLWorthTrying()
{
	const char *choice = std::getenv("VANTERO_RENDERER");
	// An explicit choice wins; any other value falls through to the default test.
	if (choice && std::string_view(choice) == "gl")
		return true;
	if (choice && std::string_view(choice) == "software")
		return false;
	return !GLFoundInSoftware && MachineHasGPU();
}

std::unique_ptr<IRenderBackend> CreateRenderBackend(TWindowHandle window, const TPresentParams &params)
{
	const char *choice = std::getenv("VANTERO_RENDERER");
	const bool wantGL = choice && std::string_view(choice) == "gl";
	const TPresentParams real = TDenseCanvas::RealParams(params);
	std::unique_ptr<IRenderBackend> backend;
	const bool headless = HeadlessVideoDriver();
	const bool tryGL = GLWorthTrying();
	// Without a choice, OpenGL not tried and not yet found in software: there is no GPU.
	if (!choice && !headless && !tryGL && !GLFoundInSoftware) {
		// The notice is logged at most once per process.
		static bool told = false;
		if (!std::exchange(told, true))
			SDL_Log("No GPU on this machine; drawing with the game's own renderer "
					"(VANTERO_RENDERER=gl uses OpenGL all the same)");
	}
	// Under a headless driver OpenGL is never tried, even when it is asked for.
	if (tryGL && !headless) {
		backend = CreateGLBackend(window, real);
		if (!backend)
			SDL_Log("OpenGL 3.3 is not available; drawing with the software renderer");
		// OpenGL without a GPU draws the same picture as the game's own renderer, several times
		// slower: the game's own is used unless OpenGL is asked for.
		if (backend && !wantGL && backend->RasterisesInSoftware()) {
			static bool told = false;
			if (!std::exchange(told, true))
				SDL_Log("OpenGL draws in software on this machine; drawing with the game's own renderer "
						"(VANTERO_RENDERER=gl uses OpenGL all the same)");
			// GLWorthTrying then returns false on later calls, and the "No GPU" notice stays
			// silent.
			GLFoundInSoftware = true;
			backend.reset();
		}
	}
	if (!backend)
		backend = CreateSoftwareBackend(window, real);
	// The dense canvas gets the caller's density, while the inner backend was made from
	// RealParams.
	if (backend && (params.Density > 1 || params.DensityChanges))
		backend = std::make_unique<TDenseCanvas>(std::move(backend), params.Density);
	// A null backend is returned as is; VANTERO_FULL_FRAMES with any value skips the recorder.
	if (!backend || std::getenv("VANTERO_FULL_FRAMES"))
		return backend;
	return std::make_unique<TFrameRecorder>(std::move(backend));
}

} // namespace vantero::platform
