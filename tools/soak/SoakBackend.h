#pragma once
// A render backend in front of the game's own that passes every call on, but draws only every Nth
// frame: the game still makes every frame (animations, sprites, textures, the render states), and
// the rasterising of the frames between is left out. The soak's long runs stay affordable that way.

#include "platform/PRenderBackend.h"

#include <memory>

namespace vantero::soak {

class TSkippingBackend : public platform::IRenderBackend {
public:
	// Takes over Inner (the backend the device opened); every Nth scene is drawn (1: every scene).
	TSkippingBackend(std::unique_ptr<platform::IRenderBackend> Inner, int Every);
	TSkippingBackend(const TSkippingBackend &) = delete;
	TSkippingBackend &operator=(const TSkippingBackend &) = delete;

	std::string Name() const override { return Inner->Name(); }
	bool Create(const platform::TPresentParams &Params) override;
	bool SupportsFullScreenFormat(platform::TTextureFormat Format) const override;
	platform::TDisplayMode DesktopMode() const override { return Inner->DesktopMode(); }
	uint64_t AvailableTextureMemory() const override { return Inner->AvailableTextureMemory(); }
	bool Reset(const platform::TPresentParams &Params) override;
	// Counts the scene; the draws of a scene that is not drawn are dropped.
	bool BeginScene() override;
	bool EndScene() override;
	void Present() override;
	bool EvictManagedResources() override { return Inner->EvictManagedResources(); }
	std::unique_ptr<platform::TBackendTexture> CreateTexture(platform::TTextureFormat Format,
		platform::TTexturePool Pool) override;
	void SetTexture(platform::TBackendTexture *Texture) override { Inner->SetTexture(Texture); }
	void DrawTexturedStrip(const platform::TTexVertex *Vertices, int Count) override;
	void DrawColorStrip(const platform::TColorVertex *Vertices, int Count) override;
	void DrawPoints(const platform::TColorVertex *Points, int Count) override;
	void Clear(uint32_t Argb) override;
	std::vector<uint32_t> ReadPixels() const override { return Inner->ReadPixels(); }
	platform::TWindowRect GetWindowRect() const override { return Inner->GetWindowRect(); }
	void PlaceWindow(int X, int Y, int Width, int Height) override { Inner->PlaceWindow(X, Y, Width, Height); }
	void SetFullScreenWindow(bool FullScreen, int Width, int Height) override;
	void SetClientSize(int Width, int Height) override;

	// Scenes begun and scenes drawn so far.
	long long Scenes() const { return SceneCount; }
	long long DrawnScenes() const { return DrawnCount; }

private:
	// Copies the inner backend's size and status to this one.
	void Mirror();
	// The render states set on this backend, handed on before a draw.
	void HandOnStates();

	// The game's backend (owned).
	std::unique_ptr<platform::IRenderBackend> Inner;
	// Every Nth scene is drawn; the count so far and whether the current one is.
	int Every;
	long long SceneCount = 0;
	long long DrawnCount = 0;
	bool Drawing = true;
};

} // namespace vantero::soak
