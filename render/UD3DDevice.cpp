/*
 * Opens and drives the game's render backend. Open creates the backend through BackendFactory or
 * the platform default, picks a full-screen format, places the window, decides the texture depth
 * and ends with a reset. Each frame runs BeginFrame, drawing, EndFrame, then Present. BeginFrame
 * refuses to draw while the backend is Lost or NotReset, and EndFrame carries out the eviction and
 * window/full-screen switch that RequestEvict and RequestFullScreen only flag. ResetDevice,
 * ToggleFullScreen and SetCanvasDensity share PresentParams as the description the backend is
 * reset with, so each edits it before resetting, and the four events let other code rebuild its
 * resources around these steps.
 */
#include "render/UD3DDevice.h"

#include "config/UConfigKeys.h"
#include "config/UResolution.h"
#include "platform/PDenseCanvas.h"
#include "platform/PSystem.h"

namespace vantero {

using platform::TDeviceStatus;
using platform::TTextureFormat;

TD3DDevice *RenderDevice = nullptr;

namespace {

const char *const NotSupportedMessage = "Sorry, but your system does not support\n\rthe queried technique for this game.";
const char *const LostMessage = "Device is lost. Possibly, this video mode is not supported.";

// Reports a failed backend call through AssertionFailed with the given number and the address it
// was called from; being noreturn, callers need no code after it.
[[noreturn]] void DeviceAssertion(int line)
{
	AssertionFailed("Assertion failure", "UD3DDevice", line, reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
}

// A configuration key compared as a number.
double KeyNumber(const char *key)
{
	return ConfigReal(key);
}

} // namespace

TD3DDevice::TD3DDevice() = default;

TD3DDevice::~TD3DDevice()
{
	try {
		// OnDestroy runs while Device still exists, so handlers can still reach the backend; any
		// exception is swallowed so the release below always happens.
		CallEvent(OnDestroy, *this);
	} catch (...) {
		// A destructor never throws; the device is released regardless.
	}
	Device.reset();
	// The global is cleared only when it points at this object, so destroying a temporary device,
	// such as the one ProbeVideoMemory opens, leaves the run's device registered.
	if (RenderDevice == this)
		RenderDevice = nullptr;
}

uint32_t TD3DDevice::Now() const
{
	// A Clock set from outside replaces the system tick, so the frame-rate measurement can be
	// driven by other code.
	return Clock ? Clock() : platform::GetTickCount32();
}

void TD3DDevice::Open(int width, int height, platform::TWindowHandle focusWindow, platform::TWindowHandle deviceWindow,
	bool &firstRun, bool fullScreen, bool probeOnly, bool reduced)
{
	(void)focusWindow; // SDL has no separate focus window: the device window takes the focus.
	Width = width;
	Height = height;
	Window = deviceWindow;

	// The graphics interface itself, first with a windowed back buffer of the requested size.
	platform::TPresentParams probe;
	probe.BackBufferWidth = width;
	probe.BackBufferHeight = height;
	probe.Density = CanvasDensity;
	probe.DensityChanges = CanvasDensityChanges;
	// The first backend gets only the size and density; Reset below applies the full parameters
	// once the format is known.
	Device = BackendFactory ? BackendFactory(Window, probe) : platform::CreateRenderBackend(Window, probe);
	if (!Device)
		FatalError(NotSupportedMessage);

	FullScreenFormat = TTextureFormat::Unknown;
	// X8R8G8B8 is preferred over R5G6B5; with neither supported FullScreenFormat stays Unknown,
	// which makes the full-screen request below fall back to a window and makes ToggleFullScreen
	// refuse to enter full screen.
	for (const TTextureFormat candidate : {TTextureFormat::X8R8G8B8, TTextureFormat::R5G6B5})
		if (Device->SupportsFullScreenFormat(candidate)) {
			FullScreenFormat = candidate;
			break;
		}
	DisplayMode = Device->DesktopMode();

	IsFullScreen = fullScreen && FullScreenFormat != TTextureFormat::Unknown;
	PresentParams = platform::TPresentParams{};
	PresentParams.BackBufferWidth = Width;
	PresentParams.BackBufferHeight = Height;
	PresentParams.Windowed = !IsFullScreen;
	// A window uses the desktop's format, full screen the format found above.
	PresentParams.BackBufferFormat = IsFullScreen ? FullScreenFormat : DisplayMode.Format;
	PresentParams.Immediate = IsFullScreen;
	PresentParams.Density = CanvasDensity;
	PresentParams.DensityChanges = CanvasDensityChanges;

	// The window's rectangle is saved before any full-screen placement; ToggleFullScreen restores
	// it when leaving full screen.
	WindowRect = Device->GetWindowRect();
	if (!Device->Reset(PresentParams))
		RaiseGameError("CreateDevice: Invalid call");
	// probeOnly stops after the first reset: no window placement, no OnCreate and no texture-depth
	// decision, which is all ProbeVideoMemory needs.
	if (probeOnly)
		return;

	if (IsFullScreen) {
		Device->SetFullScreenWindow(true, FullScreenClientWidth(), FullScreenClientHeight());
		Device->PlaceWindow(0, 0, FullScreenClientWidth(), FullScreenClientHeight());
	} else {
		const platform::TWindowRect own = Device->GetWindowRect();
		const int ownWidth = own.Right - own.Left, ownHeight = own.Bottom - own.Top;
		// A window of the scaled layout is centred by its own size.
		const int centredWidth = FillScreen ? ownWidth : Width, centredHeight = FillScreen ? ownHeight : Height;
		// Example: on a 1920x1080 desktop with an 800x600 back buffer and no FillScreen, the
		// window goes to (960 - 400, 540 - 300) = (560, 240) and keeps its own outer size.
		Device->PlaceWindow(DisplayMode.Width / 2 - centredWidth / 2, DisplayMode.Height / 2 - centredHeight / 2,
			ownWidth, ownHeight);
	}

	// 16-bit textures when the Force16Bit key is 1, when texture memory is below
	// MinimumVideoMemoryTo32Bit, or when the caller asks for reduced.
	Use16Bit = KeyNumber("Force16Bit") == 1.0
		|| static_cast<double>(AvailableTextureMemory()) < KeyNumber("MinimumVideoMemoryTo32Bit") || reduced;
	// firstRun is only ever set here, never cleared; a caller's true stays true.
	firstRun = firstRun || !CheckBundles();
	CallEvent(OnCreate, *this);
	// Depth 2 needs both the X8R8G8B8 full-screen format and no 16-bit decision; an adapter
	// offering only R5G6B5 gets 1 even in a window.
	TextureDepth = FullScreenFormat == TTextureFormat::X8R8G8B8 && !Use16Bit ? 2 : 1;
	// keepFormat false: a windowed device takes the desktop's current format again and gets the
	// default render states.
	ResetDevice(false);
}

uint64_t TD3DDevice::AvailableTextureMemory() const
{
	return Device ? Device->AvailableTextureMemory() : 0;
}

bool TD3DDevice::CheckBundles() const
{
	return BundleCheck ? BundleCheck(*this) : true;
}

platform::TScreenFit TD3DDevice::ClientFit() const
{
	// Without a backend, the fit is computed from the stored sizes alone.
	if (!Device)
		return platform::TScreenFit(Width, Height, IsFullScreen ? FullScreenClientWidth() : Width,
			IsFullScreen ? FullScreenClientHeight() : Height);
	const platform::TWindowRect client = Device->GetWindowRect();
	const int clientWidth = client.Right - client.Left, clientHeight = client.Bottom - client.Top;
	// Full screen, the picture fills the window as it is now (the desktop may have changed size
	// since the switch); without a window on a real screen, the desktop the switch asked for.
	if (IsFullScreen && (!Device->WindowIsOnScreen() || clientWidth <= 0 || clientHeight <= 0))
		return platform::TScreenFit(Width, Height, FullScreenClientWidth(), FullScreenClientHeight());
	// Otherwise the window's current client size, windowed or full screen, is what the back buffer
	// is fitted to.
	return platform::TScreenFit(Width, Height, clientWidth, clientHeight);
}

platform::TPixelPoint TD3DDevice::ToBackBuffer(int clientX, int clientY) const
{
	// Both conversions rebuild the fit from the window's current size, so they follow resizes
	// without cached state.
	return ClientFit().ToCanvas(clientX, clientY);
}

platform::TPixelPoint TD3DDevice::ToClient(int x, int y) const
{
	return ClientFit().ToClient(x, y);
}

void TD3DDevice::ResetDevice(bool keepFormat)
{
	// Nothing happens once ErrorRaised is set or before Open has made a backend.
	if (ErrorRaised || !Device)
		return;
	// A Lost backend cannot be reset yet; BeginFrame calls again once the status turns NotReset.
	if (Device->Status() == TDeviceStatus::Lost)
		return;
	// OnLost runs before every reset attempt, also those from full-screen switches and density
	// changes.
	CallEvent(OnLost, *this);
	// Only windowed resets without keepFormat follow the desktop's current format; the switch and
	// density paths pass true to keep the format they set.
	if (PresentParams.Windowed && !keepFormat) {
		DisplayMode = Device->DesktopMode();
		PresentParams.BackBufferFormat = DisplayMode.Format;
	}
	if (!Device->Reset(PresentParams))
		RaiseGameError(LostMessage);
	// A reset returns every state to its default; then the game's defaults, in this order.
	platform::TRenderStates &states = Device->States;
	// All states return to their defaults before the game's defaults are set, so nothing from
	// before the reset survives.
	states = platform::TRenderStates{};
	states.CullNone = true;
	states.DepthTest = false;
	states.FlatShading = false;
	states.Lighting = false;
	states.AlphaTest = true;
	states.AlphaRef = 0;
	states.AlphaFunc = platform::TCompare::NotEqual;
	// OnReset runs after the defaults, so handlers see them and may change them.
	CallEvent(OnReset, *this);
	// Viewport and projection: the backends map pixel (x, y) of the Width x Height back buffer
	// to (2x / Width - 1, 1 - 2y / Height) with pixel centres on integer coordinates.
}

bool TD3DDevice::BeginFrame()
{
	if (!Device)
		return false;
	switch (Device->Status()) {
	case TDeviceStatus::Lost:
		return false;
	// NotReset resets now but still skips this frame; drawing resumes on the next call.
	case TDeviceStatus::NotReset:
		ResetDevice(false);
		return false;
	case TDeviceStatus::Ok:
		break;
	}
	const uint32_t now = Now();
	// The subtraction is unsigned, so it stays right across a wrap of the tick count. Example: 62
	// frames over 1240 ms give 62 / 1240 * 1000 = 50 fps.
	if (now - FpsTick > 1000) {
		Fps = static_cast<double>(FrameCount) / static_cast<double>(now - FpsTick) * 1000.0;
		FpsTick = now;
		FrameCount = 0;
	}
	++FrameCount;
	if (!Device->BeginScene())
		DeviceAssertion(330);
	return true;
}

void TD3DDevice::EndFrame()
{
	if (!Device)
		return;
	if (!Device->EndScene())
		DeviceAssertion(337);
	// Eviction and the switch run after EndScene, outside any scene.
	if (EvictPending) {
		EvictPending = false;
		if (!Device->EvictManagedResources())
			DeviceAssertion(750);
	}
	if (ToggleRequested) {
		// The flag is cleared first, so a toggle that returns early (dialog showing, no
		// full-screen format) drops the request.
		ToggleRequested = false;
		ToggleFullScreen();
	}
}

int TD3DDevice::Present()
{
	// -1 without a backend, 1 when its status is not Ok and nothing is shown, 0 after showing.
	if (!Device)
		return -1;
	if (Device->Status() != TDeviceStatus::Ok)
		return 1;
	Device->Present();
	return 0;
}

void TD3DDevice::RequestFullScreen(bool fullScreen)
{
	// A wish equal to the current mode leaves ToggleRequested as it is; it does not cancel a
	// request already pending.
	if (fullScreen != IsFullScreen)
		ToggleRequested = true;
}

bool TD3DDevice::SetCanvasDensity(int density)
{
	// The same density succeeds without a reset.
	if (density == CanvasDensity)
		return true;
	// The dense canvas stands behind the backends in front of it (the frame recorder).
	platform::IRenderBackend *backend = Device.get();
	// Walks inward through TBackendFront wrappers via Inner until a TDenseCanvas is found or a
	// backend is neither.
	while (backend && !dynamic_cast<platform::TDenseCanvas *>(backend)) {
		auto *const front = dynamic_cast<platform::TBackendFront *>(backend);
		backend = front ? &front->Inner() : nullptr;
	}
	// False leaves the density, PresentParams and the backend unchanged.
	if (!CanvasDensityChanges || !backend)
		return false;
	static_cast<platform::TDenseCanvas *>(backend)->SetDensity(density);
	CanvasDensity = density;
	// PresentParams carries the density so every later reset keeps it.
	PresentParams.Density = density;
	ResetDevice(true);
	Device->Invalidate();
	return true;
}

void TD3DDevice::RequestEvict()
{
	EvictPending = true;
}

void TD3DDevice::ToggleFullScreen()
{
	if (!Device)
		return;
	// Nothing switches while the resolution dialog is showing.
	if (ResolutionDialogShowing && ResolutionDialogShowing())
		return;
	if (IsFullScreen) {
		Device->SetFullScreenWindow(false, Width, Height);
		Device->PlaceWindow(WindowRect.Left, WindowRect.Top, WindowRect.Right - WindowRect.Left,
			WindowRect.Bottom - WindowRect.Top);
		PresentParams.Windowed = true;
		PresentParams.BackBufferFormat = DisplayMode.Format;
		PresentParams.Immediate = false;
		// In the framed layout the back buffer returns to the game's size with no offsets; without
		// FillScreen the client area shrinks to it too.
		if (FramedLayout) {
			PresentParams.BackBufferWidth = GameWidth;
			PresentParams.BackBufferHeight = GameHeight;
			Width = GameWidth;
			Height = GameHeight;
			GameOffsetX = 0;
			GameOffsetY = 0;
			if (!FillScreen)
				Device->SetClientSize(GameWidth, GameHeight);
		}
		IsFullScreen = false;
	} else {
		// Without a full-screen format nothing is changed.
		if (FullScreenFormat == TTextureFormat::Unknown)
			return;
		// The window comes back at the size the player gave it.
		if (FillScreen)
			WindowRect = Device->GetWindowRect();
		if (FramedLayout) {
			// Width and Height must change before the client is sized, since FullScreenClientWidth
			// falls back to Width when FullScreenWidth is 0.
			Width = ScreenWidth;
			Height = ScreenHeight;
			ComputeGameOffsets();
			Device->SetClientSize(FullScreenClientWidth(), FullScreenClientHeight());
		}
		Device->SetFullScreenWindow(true, FullScreenClientWidth(), FullScreenClientHeight());
		Device->PlaceWindow(0, 0, FullScreenClientWidth(), FullScreenClientHeight());
		PresentParams.Windowed = false;
		PresentParams.BackBufferFormat = FullScreenFormat;
		PresentParams.Immediate = true;
		if (FramedLayout) {
			PresentParams.BackBufferWidth = ScreenWidth;
			PresentParams.BackBufferHeight = ScreenHeight;
		}
		IsFullScreen = true;
	}
	// keepFormat true, so the format chosen above is not replaced by the desktop's.
	ResetDevice(true);
	// The confirmation is asked only after entering full screen and only when the dialog is not
	// already showing.
	if (IsFullScreen && ShowResolutionConfirm && !(ResolutionDialogShowing && ResolutionDialogShowing()))
		ShowResolutionConfirm();
}

void TD3DDevice::SetCommonStates(bool flatShading)
{
	// Device must exist; FillRect checks it before calling.
	platform::TRenderStates &states = Device->States;
	states.CullNone = true;
	states.DepthTest = false;
	states.FlatShading = flatShading;
	states.Lighting = false;
}

void TD3DDevice::FillRect(const TRect &rect, const std::array<uint32_t, 4> &colors)
{
	if (!Device)
		return;
	SetCommonStates(false);
	platform::TRenderStates &states = Device->States;
	states.AlphaBlend = true;
	states.SrcBlend = platform::TBlend::SrcAlpha;
	states.DestBlend = platform::TBlend::InvSrcAlpha;
	// Alpha comes from the vertex colours alone.
	states.AlphaOp = platform::TStageOp::SelectArg1;
	states.AlphaArg1 = platform::TStageArg::Diffuse;
	// Pixel centres lie on integer coordinates, so shifting by half a pixel puts the edges on
	// pixel boundaries: Left 0 and Right 10 give -0.5 to 9.5, covering pixels 0 to 9.
	const float left = static_cast<float>(rect.Left) - 0.5f, right = static_cast<float>(rect.Right) - 0.5f;
	const float top = static_cast<float>(rect.Top) - 0.5f, bottom = static_cast<float>(rect.Bottom) - 0.5f;
	// Strip order bottom-left, bottom-right, top-left, top-right forms two triangles; colors is
	// indexed top-left, top-right, bottom-right, bottom-left.
	const platform::TColorVertex vertices[4] = {
		{left, bottom, 0.0f, colors[3]},
		{right, bottom, 0.0f, colors[2]},
		{left, top, 0.0f, colors[0]},
		{right, top, 0.0f, colors[1]},
	};
	// No texture, so only the vertex colours are drawn.
	Device->SetTexture(nullptr);
	Device->DrawColorStrip(vertices, 4);
}

void TD3DDevice::ShadeScreen()
{
	FillRect(TRect{0, 0, Width, Height}, {0x90000000u, 0x90000000u, 0x90000000u, 0x90000000u});
}

uint64_t ProbeVideoMemory(platform::TWindowHandle applicationWindow, platform::TWindowHandle formWindow)
{
	TD3DDevice device;
	bool firstRun = false;
	// A windowed 800x600 probe that stops after the first reset; the device is destroyed on
	// return, after its memory is read.
	device.Open(800, 600, applicationWindow, formWindow, firstRun, false, true, false);
	return device.AvailableTextureMemory();
}

} // namespace vantero
