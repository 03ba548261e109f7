#pragma once
// A backend in front of the real one that records each frame's draws instead of drawing them. At
// the end of the frame it compares the frame with the last one shown, tile by tile (PDamageGrid.h):
// a frame like the last is neither drawn nor presented; otherwise only the changed rectangles are
// drawn again, each through a scissor (on a backend whose draw calls are dear, the rectangle around
// them in one pass), and only they are presented. Presents keep the display's pace
// (PPresentClock.h): a frame that comes before its turn is recorded and dropped, and the next one
// drawn shows everything that changed since the last shown. The picture is pixel for pixel the one
// drawing every frame whole gives, for frames that cover the screen with opaque draws (every screen
// of the game begins with its opaque background).
//
// Draws that paint every pixel they cover opaque (POpaqueCover.h) are drawn without blending, and
// where their covers hide part of a changed rectangle, that part is redrawn from the first of them
// on: what lies beneath is not drawn again.
//
// Textures drawn in the frame are watched: a texture locked or destroyed before the frame has been
// drawn makes the recorder draw what it holds at once, and the frame is then drawn whole. So is a
// frame drawn after the real backend lost its picture (LostContents).

#include "platform/PBackendFront.h"
#include "platform/PDamageGrid.h"
#include "platform/POpaqueCover.h"
#include "platform/PPresentClock.h"
#include "platform/PRenderBackend.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantero::platform {

// What the recorder did with the frames since it was made.
struct TFrameCounts {
	long long Recorded = 0;  // frames ended
	long long Unchanged = 0; // like the last shown: neither drawn nor presented
	long long Dropped = 0;   // changed, but before their present was due
	long long Drawn = 0;     // drawn (in part or whole) and presented
	long long Whole = 0;     // of those, drawn whole
	long long PixelsDrawn = 0;
	// Of those, pixels redrawn from an opaque cover's first draw on (what lay beneath it skipped).
	long long PixelsOverCovers = 0;
	// Draw calls handed to the inner backend for those frames (a run of strips is one).
	long long DrawCalls = 0;
};

class TFrameRecorder : public TBackendFront, private ITextureWatcher {
public:
	// Records in front of inner (owned).
	explicit TFrameRecorder(std::unique_ptr<IRenderBackend> inner);
	~TFrameRecorder() override;
	TFrameRecorder(const TFrameRecorder &) = delete;
	TFrameRecorder &operator=(const TFrameRecorder &) = delete;

	bool Create(const TPresentParams &params) override;

	bool Reset(const TPresentParams &params) override;
	// Starts recording a frame.
	bool BeginScene() override;
	// Ends the frame: draws what changed when its present is due.
	bool EndScene() override;
	// Presents what the last drawn frame changed (nothing when it changed nothing).
	void Present() override;
	void Invalidate() override;
	// A lost picture is drawn again here: in front, nothing is lost.
	bool LostContents() override { return false; }

	void SetTexture(TBackendTexture *texture) override { FTexture = texture; }
	void DrawTexturedStrip(const TTexVertex *vertices, int count) override;
	void DrawColorStrip(const TColorVertex *vertices, int count) override;
	void DrawPoints(const TColorVertex *points, int count) override;
	void Clear(uint32_t argb) override;
	// The picture of the last frame recorded (a dropped frame is drawn first).
	std::vector<uint32_t> ReadPixels() const override;
	std::vector<uint32_t> ReadShownPixels(int &width, int &height) const override;

	void PlaceWindow(int x, int y, int width, int height) override;
	void SetFullScreenWindow(bool fullScreen, int width, int height) override;
	void SetClientSize(int width, int height) override;

	// What became of the frames so far.
	const TFrameCounts &Counts() const { return FCounts; }

public:
	// Seconds on a steady clock for the pace of presents (unset: the process's steady clock).
	std::function<double()> Clock;
	// Presents keep the display's pace (off: every changed frame is drawn and presented).
	bool Paced = true;
	// Only changed rectangles are drawn (off: a changed frame is drawn whole; also off on a
	// backend without scissors).
	bool Partial = true;

private:
	// One recorded draw.
	enum class TDrawKind : uint8_t { Textured, Colour, Points, Clear };
	struct TDraw {
		TDrawKind Kind;
		TRenderStates States;
		TBackendTexture *Texture; // textured draws; not owned
		uint32_t First;           // first vertex in its store; Clear: the colour
		uint32_t Count;
		TPixelRect Bounds;
		// The pixels whose centres it may cover (Bounds has a pixel to spare around them).
		TPixelRect Pixels;
	};
	// Draws a run may pass over to take later draws of its kind ahead of them.
	static constexpr size_t MaxPassedOver = 256;

	void TextureChanging(const TBackendTexture &texture) override;
	// Brings the inner back buffer up to the frame recorded so far: mid-frame, the draws so far are
	// drawn and the frame goes on whole; after a dropped frame, that frame is drawn.
	void DrawSoFar();
	// Records a draw over bounds with the hash of everything it depends on; cover: the pixels it
	// paints opaque (it is then drawn without blending).
	void Record(const TDraw &draw, uint64_t hash, const TPixelRect &cover = {});
	// Records an untextured strip or a point list; grow widens its bounds (half a point's size).
	void RecordColour(TDrawKind kind, const TColorVertex *vertices, int count, double grow);
	// Draws [from, to) of the frame's draws inside clip (null: whole); where an opaque cover hides
	// part of clip, that part is drawn from the cover's first draw on.
	void Replay(size_t from, size_t to, const TPixelRect *clip);
	// Draws [from, to) of the frame's draws inside clip (null: whole), every one of them.
	void ReplayDraws(size_t from, size_t to, const TPixelRect *clip);
	// Draws the strips from first on that share its kind, texture and states in one call (those
	// outside clip are passed over), and with them later ones of the same kind whose pixels no draw
	// passed over shares (their order against those does not change a pixel); gives the first draw
	// passed over, or to.
	size_t ReplayStrips(size_t first, size_t to, const TPixelRect *clip);
	// Whether pixels meet those of a draw a run has passed over.
	bool MeetsPassedOver(const TPixelRect &pixels) const;
	// Forgets what was shown when the real backend lost its picture.
	void CheckContents();
	// Draws the frame's changes (from the draws not yet drawn) and marks them for the next present.
	void DrawFrame();
	// The inner scene is open (begun at the first draw that reaches it).
	bool OpenInner();
	void CloseInner();
	// Stops watching the textures of the frame.
	void ReleaseTextures();
	// Takes the size and state of the inner backend; a new size forgets what was shown.
	void Mirror();
	double Now() const;
	// Draws a draw at once (outside a scene); what was shown is no longer known.
	template <class F> void Immediate(F draw);
	// Appends a present's time and the counts so far to the log named by VANTERO_PRESENT_LOG.
	void LogPresent();

	// The texture of stage 0 (not owned).
	TBackendTexture *FTexture = nullptr;

	// The frame being recorded: its draws, their vertices, the textures watched, its tiles.
	std::vector<TDraw> FDraws;
	std::vector<TTexVertex> FTexVertices;
	std::vector<TColorVertex> FColorVertices;
	std::vector<const TBackendTexture *> FWatched;
	TDamageGrid FFrame;
	TOpaqueCovers FCovers;
	// A run of strips being drawn in one call: each one's first vertex after the run's, and its count;
	// the pixels of the draws it passed over and the rectangle around them; the draws it took ahead
	// of their turn, marked with the pass (a replay inside one clip) that drew them.
	std::vector<uint32_t> FRunFirsts, FRunCounts;
	std::vector<TPixelRect> FPassedOver;
	TPixelRect FPassedAround;
	std::vector<uint32_t> FTakenInPass;
	uint32_t FPass = 0;
	bool FRecording = false;
	// Draws of the frame already drawn (a texture changed mid-frame), which makes the frame whole.
	size_t FDrawnUpTo = 0;
	bool FWhole = false;
	// The last frame ended without being drawn (before its turn); it is drawn when its picture is read.
	bool FPending = false;
	bool FInnerInScene = false;

	// The tiles of the frame the inner back buffer holds, the rectangles not yet presented, the pace.
	TDamageGrid FShown;
	std::vector<TPixelRect> FToPresent;
	TPresentClock FPace;

	TFrameCounts FCounts;
	// Times of presents, for a frame-timing report (open only when asked for).
	std::FILE *FPresentLog = nullptr;
};

} // namespace vantero::platform
