/*
 * Records each frame's draws between BeginScene and EndScene instead of passing them on, hashing
 * each into the grid FFrame. At EndScene the frame is compared with FShown, the grid of the
 * picture last drawn: an unchanged frame is skipped, a frame the pace does not yet allow is held
 * pending, otherwise only the differing rectangles are replayed under scissor, with strips sharing
 * kind, texture and states joined into one call. Textures used by recorded draws are watched; a
 * texture change or pixel read draws what was recorded so far. Draws outside a scene go straight
 * through and make FShown unknown.
 */
#include "platform/PFrameRecorder.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vantero::platform {

namespace {

// A running hash of everything a draw depends on.
class TDrawHash {
public:
	void Add(uint64_t value)
	{
		// Each word is mixed in with a multiply and a shift-xor, so the result depends on the
		// order of the words.
		FValue = (FValue ^ value) * 0x100000001B3ull;
		FValue ^= FValue >> 29;
	}
	void AddBytes(const void *data, size_t size)
	{
		const auto *bytes = static_cast<const unsigned char *>(data);
		size_t i = 0;
		// Whole eight-byte words first; the remaining 0 to 7 bytes go into a zeroed word mixed
		// with the size, so inputs differing only in length hash apart.
		for (; i + 8 <= size; i += 8) {
			uint64_t word;
			std::memcpy(&word, bytes + i, 8);
			Add(word);
		}
		uint64_t rest = 0;
		std::memcpy(&rest, bytes + i, size - i);
		Add(rest ^ size);
	}
	void AddStates(const TRenderStates &s)
	{
		Add(static_cast<uint64_t>(s.AlphaBlend) | static_cast<uint64_t>(s.SrcBlend) << 8
			| static_cast<uint64_t>(s.DestBlend) << 16 | static_cast<uint64_t>(s.AlphaTest) << 24
			| static_cast<uint64_t>(s.AlphaFunc) << 32 | static_cast<uint64_t>(s.AlphaRef) << 40
			| static_cast<uint64_t>(s.FlatShading) << 48 | static_cast<uint64_t>(s.AlphaOp) << 52
			| static_cast<uint64_t>(s.AlphaArg1) << 56 | static_cast<uint64_t>(s.AlphaArg2) << 60);
		Add(std::bit_cast<uint32_t>(s.PointSize));
	}
	uint64_t Value() const { return FValue; }

private:
	uint64_t FValue = 0xCBF29CE484222325ull;
};

// Far outside any back buffer: the bounds of shapes that reach beyond it stop here.
constexpr double Far = 1e7;

// Pixels whose centres a shape between the coordinates may cover, with a pixel to spare each side.
TPixelRect Around(double minX, double minY, double maxX, double maxY)
{
	// A non-finite coordinate gives the far box, so the draw counts as touching every tile.
	if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY))
		return {static_cast<int>(-Far), static_cast<int>(-Far), static_cast<int>(Far), static_cast<int>(Far)};
	const auto clamp = [](double v) { return static_cast<int>(std::clamp(v, -Far, Far)); };
	// x from 3.2 to 5.7 gives columns 2 up to 8 exclusive.
	return {clamp(std::floor(minX)) - 1, clamp(std::floor(minY)) - 1, clamp(std::ceil(maxX)) + 2, clamp(std::ceil(maxY)) + 2};
}

// Pixels whose centres (on integer coordinates) lie inside the rectangle between the coordinates,
// edges included, with a 1/64 pixel to spare for the rasteriser's snapping of vertices.
TPixelRect Centres(double minX, double minY, double maxX, double maxY)
{
	constexpr double snap = 1.0 / 64;
	if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY))
		return {static_cast<int>(-Far), static_cast<int>(-Far), static_cast<int>(Far), static_cast<int>(Far)};
	const auto clamp = [](double v) { return static_cast<int>(std::clamp(v, -Far, Far)); };
	// x from 3.2 to 5.7 gives pixels 4 and 5; a vertex at 2.99 still takes pixel 3 because of the
	// snap.
	return {clamp(std::ceil(minX - snap)), clamp(std::ceil(minY - snap)), clamp(std::floor(maxX + snap)) + 1,
		clamp(std::floor(maxY + snap)) + 1};
}

// The rectangle around a draw's vertices (grown by grow each side): its bounds, a pixel to spare,
// and the pixels it may cover.
struct TExtent {
	TPixelRect Bounds, Pixels;
};

template <class V> TExtent ExtentOf(const V *vertices, int count, double grow)
{
	// Reads the first vertex, so count must be at least 1; the draw calls return earlier on
	// smaller counts.
	double minX = vertices[0].X, maxX = vertices[0].X, minY = vertices[0].Y, maxY = vertices[0].Y;
	for (int i = 1; i < count; ++i) {
		minX = std::min<double>(minX, vertices[i].X);
		maxX = std::max<double>(maxX, vertices[i].X);
		minY = std::min<double>(minY, vertices[i].Y);
		maxY = std::max<double>(maxY, vertices[i].Y);
	}
	return {Around(minX - grow, minY - grow, maxX + grow, maxY + grow), Centres(minX - grow, minY - grow, maxX + grow, maxY + grow)};
}

} // namespace

TFrameRecorder::TFrameRecorder(std::unique_ptr<IRenderBackend> inner)
	: TBackendFront(std::move(inner)), FPace(FInner->DesktopMode().RefreshRate)
{
	// The pace is built from the desktop's refresh rate, and States starts as the inner backend's,
	// the states each replay resets to.
	States = FInner->States;
	Mirror();
	if (const char *path = std::getenv("VANTERO_PRESENT_LOG")) {
		// Appended and line-buffered, so each present's line reaches the file at once.
		FPresentLog = std::fopen(path, "a");
		if (FPresentLog)
			std::setvbuf(FPresentLog, nullptr, _IOLBF, 0);
	}
}

TFrameRecorder::~TFrameRecorder()
{
	// Watched textures would otherwise keep pointing at a destroyed recorder.
	ReleaseTextures();
	if (FPresentLog)
		std::fclose(FPresentLog);
}

double TFrameRecorder::Now() const
{
	if (Clock)
		return Clock();
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void TFrameRecorder::Mirror()
{
	FWidth = FInner->Width();
	FHeight = FInner->Height();
	FStatus = FInner->Status();
	// The grids are resized only between frames, so a frame being recorded keeps the grid its
	// draws were hashed into; Resize leaves both unknown.
	if (!FRecording && (FShown.Width() != FWidth || FShown.Height() != FHeight)) {
		FShown.Resize(FWidth, FHeight);
		FFrame.Resize(FWidth, FHeight);
	}
}

bool TFrameRecorder::Create(const TPresentParams &params)
{
	const bool created = FInner->Create(params);
	Mirror();
	// The new back buffer's picture is unknown, so the next frame is drawn whole.
	FShown.Invalidate();
	return created;
}

bool TFrameRecorder::Reset(const TPresentParams &params)
{
	// An open inner scene is closed and a frame in progress or pending is dropped before the inner
	// Reset; rectangles waiting for Present are forgotten too.
	CloseInner();
	FRecording = false;
	FPending = false;
	ReleaseTextures();
	const bool reset = FInner->Reset(params);
	Mirror();
	FShown.Invalidate();
	FToPresent.clear();
	return reset;
}

void TFrameRecorder::PlaceWindow(int x, int y, int width, int height)
{
	FInner->PlaceWindow(x, y, width, height);
	Invalidate();
}

void TFrameRecorder::SetFullScreenWindow(bool fullScreen, int width, int height)
{
	FInner->SetFullScreenWindow(fullScreen, width, height);
	Invalidate();
}

void TFrameRecorder::SetClientSize(int width, int height)
{
	FInner->SetClientSize(width, height);
	Invalidate();
}

void TFrameRecorder::Invalidate()
{
	Mirror();
	FShown.Invalidate();
	FInner->Invalidate();
}

bool TFrameRecorder::BeginScene()
{
	Mirror();
	// False while a frame is already being recorded or the device is not Ok; a frame still pending
	// is thrown away here, replaced by the new one.
	if (FRecording || FStatus != TDeviceStatus::Ok)
		return false;
	ReleaseTextures();
	FDraws.clear();
	FTexVertices.clear();
	FColorVertices.clear();
	FFrame.Begin();
	FCovers.Clear();
	FDrawnUpTo = 0;
	FWhole = false;
	FPending = false;
	FRecording = true;
	return true;
}

bool TFrameRecorder::EndScene()
{
	if (!FRecording)
		return false;
	FRecording = false;
	++FCounts.Recorded;
	// A lost picture makes FShown unknown, so DamageAgainst then reports the whole buffer.
	CheckContents();
	// With FWhole set, part of the frame is already on the back buffer, so the rest is drawn
	// whatever the grids say.
	if (!FWhole) {
		if (FFrame.DamageAgainst(FShown).empty()) {
			++FCounts.Unchanged;
			ReleaseTextures();
			return true;
		}
		// A frame arriving before the pace allows it waits; a texture change, pixel read or
		// immediate draw draws it, and the next BeginScene or Reset discards it.
		if (Paced && !FPace.Due(Now())) {
			// Kept with its textures watched until the next frame, in case its picture is read.
			++FCounts.Dropped;
			FPending = true;
			return true;
		}
	}
	DrawFrame();
	return true;
}

void TFrameRecorder::CheckContents()
{
	if (FInner->LostContents())
		FShown.Invalidate();
}

void TFrameRecorder::DrawFrame()
{
	// A frame left pending may be drawn after the picture was lost.
	CheckContents();
	const TPixelRect whole{0, 0, FInner->Width(), FInner->Height()};
	std::vector<TPixelRect> damage;
	// Everything is redrawn when part was drawn already, partial drawing is off, or the inner
	// backend cannot scissor.
	if (FWhole || !Partial || !FInner->SupportsScissor())
		damage = {whole};
	else
		damage = FFrame.DamageAgainst(FShown);
	// Where each pass over the draws is dear, several rectangles become one around them all.
	if (damage.size() > 1 && !FInner->CheapRedrawPasses()) {
		TPixelRect around = damage.front();
		for (const TPixelRect &rect : damage)
			around = around.Around(rect);
		damage = {around};
	}
	FPending = false;
	FCovers.Merge();
	// Without an inner scene nothing is drawn, so FShown is made unknown and the next frame
	// redraws everything.
	if (!OpenInner()) {
		FShown.Invalidate();
		ReleaseTextures();
		return;
	}
	const bool drawnWhole = damage.size() == 1 && damage.front() == whole;
	if (drawnWhole) {
		// Draws before FDrawnUpTo were already replayed by DrawSoFar.
		Replay(FDrawnUpTo, FDraws.size(), nullptr);
	} else {
		for (const TPixelRect &rect : damage)
			Replay(FDrawnUpTo, FDraws.size(), &rect);
		FInner->SetScissor(nullptr);
	}
	CloseInner();
	FDrawnUpTo = FDraws.size();
	FWhole = false;
	// The shown grid now describes the back buffer; rectangles pile up in FToPresent until Present
	// hands them on.
	FShown = FFrame;
	++FCounts.Drawn;
	FCounts.Whole += drawnWhole ? 1 : 0;
	for (const TPixelRect &rect : damage)
		FCounts.PixelsDrawn += rect.Area();
	FToPresent.insert(FToPresent.end(), damage.begin(), damage.end());
	ReleaseTextures();
}

void TFrameRecorder::Present()
{
	if (FToPresent.empty())
		return;
	FInner->PresentRects(FToPresent);
	FToPresent.clear();
	Mirror();
	LogPresent();
}

void TFrameRecorder::LogPresent()
{
	if (FPresentLog)
		std::fprintf(FPresentLog, "%.6f %lld %lld %lld %lld %lld %lld %lld\n", Now(), FCounts.Recorded, FCounts.Unchanged,
			FCounts.Dropped, FCounts.Drawn, FCounts.Whole, FCounts.PixelsDrawn, FCounts.DrawCalls);
}

bool TFrameRecorder::OpenInner()
{
	// FInnerInScene keeps inner BeginScene and EndScene paired, as DrawSoFar may open a scene
	// mid-frame that DrawFrame later closes.
	if (!FInnerInScene)
		FInnerInScene = FInner->BeginScene();
	return FInnerInScene;
}

void TFrameRecorder::CloseInner()
{
	if (FInnerInScene)
		FInner->EndScene();
	FInnerInScene = false;
}

void TFrameRecorder::Replay(size_t from, size_t to, const TPixelRect *clip)
{
	// Under a cover only draws from the cover's own draw on can show, so that part is replayed
	// from cover->From, and the parts of the clip outside it from the start; each part may find
	// another cover.
	const TOpaqueCovers::TCover *cover = clip ? FCovers.Best(*clip, from) : nullptr;
	if (!cover) {
		ReplayDraws(from, to, clip);
		return;
	}
	const TPixelRect hidden = Intersection(*clip, cover->Rect);
	const size_t first = cover->From;
	const std::vector<TPixelRect> rest = Outside(*clip, cover->Rect);
	Replay(first, to, &hidden);
	for (const TPixelRect &part : rest)
		Replay(from, to, &part);
}

void TFrameRecorder::ReplayDraws(size_t from, size_t to, const TPixelRect *clip)
{
	// Counts pixels replayed from a cover onward rather than from the frame's start.
	if (clip && from > FDrawnUpTo)
		FCounts.PixelsOverCovers += clip->Area();
	if (clip)
		FInner->SetScissor(clip);
	// A new pass number makes earlier marks in FTakenInPass stale without clearing them; a mark
	// means the draw already went out inside a joined call of this pass.
	++FPass;
	if (FTakenInPass.size() < FDraws.size())
		FTakenInPass.resize(FDraws.size(), 0);
	for (size_t i = from; i < to;) {
		const TDraw &draw = FDraws[i];
		if (FTakenInPass[i] == FPass || (clip && !draw.Bounds.Intersects(*clip))) {
			++i;
			continue;
		}
		FInner->States = draw.States;
		switch (draw.Kind) {
		case TDrawKind::Textured:
		case TDrawKind::Colour:
			i = ReplayStrips(i, to, clip);
			continue;
		case TDrawKind::Points:
			++FCounts.DrawCalls;
			FInner->DrawPoints(FColorVertices.data() + draw.First, static_cast<int>(draw.Count));
			break;
		case TDrawKind::Clear:
			++FCounts.DrawCalls;
			FInner->Clear(draw.First);
			break;
		}
		++i;
	}
	FInner->States = States;
}

size_t TFrameRecorder::ReplayStrips(size_t first, size_t to, const TPixelRect *clip)
{
	// The head always joins, since ReplayDraws skips taken draws and draws outside the clip before
	// calling here.
	const TDraw &head = FDraws[first];
	FRunFirsts.clear();
	FRunCounts.clear();
	FPassedOver.clear();
	FPassedAround = {};
	size_t next = to;
	for (size_t i = first; i < to; ++i) {
		const TDraw &draw = FDraws[i];
		if (FTakenInPass[i] == FPass || (clip && !draw.Bounds.Intersects(*clip)))
			continue;
		const TPixelRect pixels = clip ? Intersection(draw.Pixels, *clip) : draw.Pixels;
		const bool joins = draw.Kind == head.Kind && draw.Texture == head.Texture && draw.States == head.States;
		// A later draw with the head's kind, texture and states may go out early with it only if
		// its pixels meet none of the draws it jumps over, else the order where they overlap would
		// change; draws joined after a passed-over one are marked taken so the main loop skips
		// them.
		if (joins && (next == to || !MeetsPassedOver(pixels))) {
			// Offsets count from head.First because the vertex pointer below starts there and
			// later draws' vertices were appended after it.
			FRunFirsts.push_back(draw.First - head.First);
			FRunCounts.push_back(draw.Count);
			if (next != to)
				FTakenInPass[i] = FPass;
			continue;
		}
		// The main loop resumes at the first draw left out.
		next = std::min(next, i);
		// After MaxPassedOver passed-over draws the search stops and the rest waits for the main
		// loop.
		if (FPassedOver.size() == MaxPassedOver)
			break;
		if (pixels.Empty())
			continue;
		FPassedOver.push_back(pixels);
		FPassedAround = FPassedOver.size() == 1 ? pixels : FPassedAround.Around(pixels);
	}
	const int strips = static_cast<int>(FRunFirsts.size());
	++FCounts.DrawCalls;
	if (head.Kind == TDrawKind::Textured) {
		FInner->SetTexture(head.Texture);
		FInner->DrawTexturedStrips(FTexVertices.data() + head.First, FRunFirsts.data(), FRunCounts.data(), strips);
	} else {
		FInner->DrawColorStrips(FColorVertices.data() + head.First, FRunFirsts.data(), FRunCounts.data(), strips);
	}
	return next;
}

bool TFrameRecorder::MeetsPassedOver(const TPixelRect &pixels) const
{
	// FPassedAround rejects most draws without walking the list.
	if (pixels.Empty() || !pixels.Intersects(FPassedAround))
		return false;
	return std::any_of(FPassedOver.begin(), FPassedOver.end(), [&](const TPixelRect &passed) { return pixels.Intersects(passed); });
}

void TFrameRecorder::TextureChanging(const TBackendTexture & /*texture*/)
{
	// Called while a watched texture is about to change, so its old texels are still in place.
	DrawSoFar();
}

void TFrameRecorder::DrawSoFar()
{
	if (FRecording) {
		// What was drawn with the old texels is drawn now; the rest of the frame follows whole.
		if (OpenInner())
			Replay(FDrawnUpTo, FDraws.size(), nullptr);
		FDrawnUpTo = FDraws.size();
		FWhole = true;
		ReleaseTextures();
	} else if (FPending) {
		DrawFrame();
	}
}

void TFrameRecorder::ReleaseTextures()
{
	for (const TBackendTexture *texture : FWatched)
		if (texture->Watcher() == this)
			texture->SetWatcher(nullptr);
	FWatched.clear();
}

void TFrameRecorder::Record(const TDraw &draw, uint64_t hash, const TPixelRect &cover)
{
	FDraws.push_back(draw);
	// A draw that covers its area is replayed without blending, and FCovers keeps its index so
	// earlier draws under it can be skipped.
	if (!cover.Empty()) {
		FCovers.Add(cover, FDraws.size() - 1);
		FDraws.back().States = WithoutBlending(draw.States);
	}
	FFrame.Add(draw.Bounds, hash);
	if (draw.Texture && draw.Texture->Watcher() != this) {
		draw.Texture->SetWatcher(this);
		FWatched.push_back(draw.Texture);
	}
}

template <class F> void TFrameRecorder::Immediate(F draw)
{
	// A pending frame is drawn first so it lands under the immediate draw, which changes pixels
	// the grid does not describe, so FShown becomes unknown.
	if (FPending)
		DrawFrame();
	FInner->States = States;
	draw();
	FShown.Invalidate();
}

void TFrameRecorder::DrawTexturedStrip(const TTexVertex *vertices, int count)
{
	if (count < 3)
		return;
	if (!FRecording) {
		Immediate([&] {
			FInner->SetTexture(FTexture);
			FInner->DrawTexturedStrip(vertices, count);
		});
		return;
	}
	TDrawHash hash;
	hash.Add(static_cast<uint64_t>(TDrawKind::Textured));
	hash.AddStates(States);
	hash.Add(FTexture ? FTexture->Serial() : 0);
	hash.AddBytes(vertices, sizeof(TTexVertex) * static_cast<size_t>(count));
	const TExtent extent = ExtentOf(vertices, count, 0.0);
	// First is the offset these vertices get in FTexVertices once appended below.
	const TDraw draw{TDrawKind::Textured, States, FTexture, static_cast<uint32_t>(FTexVertices.size()),
		static_cast<uint32_t>(count), extent.Bounds, extent.Pixels};
	FTexVertices.insert(FTexVertices.end(), vertices, vertices + count);
	Record(draw, hash.Value(), OpaqueCover(States, FTexture, vertices, count));
}

void TFrameRecorder::DrawColorStrip(const TColorVertex *vertices, int count)
{
	if (count < 3)
		return;
	if (!FRecording) {
		Immediate([&] { FInner->DrawColorStrip(vertices, count); });
		return;
	}
	RecordColour(TDrawKind::Colour, vertices, count, 0.0);
}

void TFrameRecorder::DrawPoints(const TColorVertex *points, int count)
{
	if (count <= 0)
		return;
	if (!FRecording) {
		Immediate([&] { FInner->DrawPoints(points, count); });
		return;
	}
	// Points grow by half their size each way: size 4 reaches 2 pixels past each centre.
	RecordColour(TDrawKind::Points, points, count, std::max(0.0f, States.PointSize) / 2.0);
}

void TFrameRecorder::RecordColour(TDrawKind kind, const TColorVertex *vertices, int count, double grow)
{
	TDrawHash hash;
	hash.Add(static_cast<uint64_t>(kind));
	hash.AddStates(States);
	hash.AddBytes(vertices, sizeof(TColorVertex) * static_cast<size_t>(count));
	const TExtent extent = ExtentOf(vertices, count, grow);
	const TDraw draw{kind, States, nullptr, static_cast<uint32_t>(FColorVertices.size()), static_cast<uint32_t>(count),
		extent.Bounds, extent.Pixels};
	FColorVertices.insert(FColorVertices.end(), vertices, vertices + count);
	// Only colour strips may be covers; points never are.
	Record(draw, hash.Value(), kind == TDrawKind::Colour ? OpaqueCover(States, vertices, count) : TPixelRect{});
}

void TFrameRecorder::Clear(uint32_t argb)
{
	if (!FRecording) {
		Immediate([&] { FInner->Clear(argb); });
		return;
	}
	TDrawHash hash;
	hash.Add(static_cast<uint64_t>(TDrawKind::Clear));
	hash.Add(argb | 0xFF000000u);
	const TPixelRect whole{0, 0, FWidth, FHeight};
	// A clear spans and covers the whole back buffer, and its colour rides in First, which replay
	// hands to Clear.
	Record(TDraw{TDrawKind::Clear, States, nullptr, argb, 0, whole, whole}, hash.Value(), whole);
}

std::vector<uint32_t> TFrameRecorder::ReadPixels() const
{
	// Reading is no change of the picture; the frame so far is drawn so that it can be read.
	const_cast<TFrameRecorder &>(*this).DrawSoFar();
	return FInner->ReadPixels();
}

std::vector<uint32_t> TFrameRecorder::ReadShownPixels(int &width, int &height) const
{
	const_cast<TFrameRecorder &>(*this).DrawSoFar();
	return FInner->ReadShownPixels(width, height);
}

} // namespace vantero::platform
