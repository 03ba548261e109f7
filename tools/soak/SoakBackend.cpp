// The soak's render backend that draws every Nth frame.

#include "SoakBackend.h"

#include <algorithm>

namespace vantero::soak {

// Every is clamped to at least 1; the inner backend's render states and its size and status are
// copied so this one starts out matching it.
TSkippingBackend::TSkippingBackend(std::unique_ptr<platform::IRenderBackend> Inner, int Every)
	: platform::IRenderBackend(platform::TWindowHandle{}), Inner(std::move(Inner)), Every(std::max(1, Every))
{
	States = this->Inner->States;
	Mirror();
}

// Called after each call that can change the inner backend's size or status, so callers reading
// this backend see current values.
void TSkippingBackend::Mirror()
{
	FWidth = Inner->Width();
	FHeight = Inner->Height();
	FStatus = Inner->Status();
}

void TSkippingBackend::HandOnStates()
{
	Inner->States = States;
}

bool TSkippingBackend::Create(const platform::TPresentParams &Params)
{
	const bool created = Inner->Create(Params);
	Mirror();
	return created;
}

bool TSkippingBackend::SupportsFullScreenFormat(platform::TTextureFormat Format) const
{
	return Inner->SupportsFullScreenFormat(Format);
}

bool TSkippingBackend::Reset(const platform::TPresentParams &Params)
{
	const bool reset = Inner->Reset(Params);
	Mirror();
	return reset;
}

bool TSkippingBackend::BeginScene()
{
	// Decided once per scene from the count before it is raised: with Every 3, scenes 0, 3, 6, …
	// are drawn.
	Drawing = SceneCount % Every == 0;
	++SceneCount;
	if (Drawing)
		++DrawnCount;
	// BeginScene and EndScene reach the inner backend for every scene; only the draws and Present
	// are skipped.
	const bool begun = Inner->BeginScene();
	Mirror();
	return begun;
}

bool TSkippingBackend::EndScene()
{
	const bool ended = Inner->EndScene();
	Mirror();
	return ended;
}

void TSkippingBackend::Present()
{
	// A skipped scene is never presented, so the last drawn frame stays shown.
	if (Drawing)
		Inner->Present();
	Mirror();
}

std::unique_ptr<platform::TBackendTexture> TSkippingBackend::CreateTexture(platform::TTextureFormat Format,
	platform::TTexturePool Pool)
{
	return Inner->CreateTexture(Format, Pool);
}

void TSkippingBackend::DrawTexturedStrip(const platform::TTexVertex *Vertices, int Count)
{
	if (!Drawing)
		return;
	// States set on this backend while scenes were skipped reach the inner one before its next
	// real draw.
	HandOnStates();
	Inner->DrawTexturedStrip(Vertices, Count);
}

void TSkippingBackend::DrawColorStrip(const platform::TColorVertex *Vertices, int Count)
{
	if (!Drawing)
		return;
	HandOnStates();
	Inner->DrawColorStrip(Vertices, Count);
}

void TSkippingBackend::DrawPoints(const platform::TColorVertex *Points, int Count)
{
	if (!Drawing)
		return;
	HandOnStates();
	Inner->DrawPoints(Points, Count);
}

void TSkippingBackend::Clear(uint32_t Argb)
{
	if (!Drawing)
		return;
	HandOnStates();
	Inner->Clear(Argb);
}

void TSkippingBackend::SetFullScreenWindow(bool FullScreen, int Width, int Height)
{
	Inner->SetFullScreenWindow(FullScreen, Width, Height);
	Mirror();
}

void TSkippingBackend::SetClientSize(int Width, int Height)
{
	Inner->SetClientSize(Width, Height);
	Mirror();
}

} // namespace vantero::soak
