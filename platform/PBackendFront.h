#pragma once
// A backend that stands in front of another (the frame recorder, the dense canvas): it owns the
// real one and hands it the questions about the adapter, the textures and the window unchanged;
// what it does to the drawing is its own.

#include "platform/PRenderBackend.h"

#include <memory>
#include <utility>

namespace vantero::platform {

class TBackendFront : public IRenderBackend {
public:
	TBackendFront(const TBackendFront &) = delete;
	TBackendFront &operator=(const TBackendFront &) = delete;

	// The backend behind this one.
	IRenderBackend &Inner() { return *FInner; }
	const IRenderBackend &Inner() const { return *FInner; }

	std::string Name() const override { return FInner->Name(); }
	bool RasterisesInSoftware() const override { return FInner->RasterisesInSoftware(); }
	bool SupportsFullScreenFormat(TTextureFormat format) const override { return FInner->SupportsFullScreenFormat(format); }
	TDisplayMode DesktopMode() const override { return FInner->DesktopMode(); }
	uint64_t AvailableTextureMemory() const override { return FInner->AvailableTextureMemory(); }
	bool EvictManagedResources() override { return FInner->EvictManagedResources(); }
	std::unique_ptr<TBackendTexture> CreateTexture(TTextureFormat format, TTexturePool pool) override
	{
		return FInner->CreateTexture(format, pool);
	}
	void QueueUploads(const std::vector<TBackendTexture *> &textures) override { FInner->QueueUploads(textures); }
	size_t UploadQueued(size_t bytes) override { return FInner->UploadQueued(bytes); }
	bool LostContents() override { return FInner->LostContents(); }
	bool WindowIsOnScreen() const override { return FInner->WindowIsOnScreen(); }
	TWindowRect GetWindowRect() const override { return FInner->GetWindowRect(); }
	void PlaceWindow(int x, int y, int width, int height) override { FInner->PlaceWindow(x, y, width, height); }
	void SetFullScreenWindow(bool fullScreen, int width, int height) override
	{
		FInner->SetFullScreenWindow(fullScreen, width, height);
	}
	void SetClientSize(int width, int height) override { FInner->SetClientSize(width, height); }

protected:
	// In front of inner (owned).
	explicit TBackendFront(std::unique_ptr<IRenderBackend> inner) : IRenderBackend(TWindowHandle{}), FInner(std::move(inner)) {}

	// The real backend.
	std::unique_ptr<IRenderBackend> FInner;
};

} // namespace vantero::platform
