#pragma once
// Draws that hide what lies beneath them: an axis-aligned quad whose every pixel takes its own
// colour alone (no blending that reads the back buffer, no alpha test that lets it through). Such
// a draw is drawn the same without blending, and in the pixels it covers nothing drawn before it
// needs drawing at all. The frame's covers are merged into rectangles as they come (a board of
// tiles, a background cut into texture-sized pieces), each with the first draw whose cover it holds.

#include "platform/PRenderBackend.h"

#include <cstddef>
#include <vector>

namespace vantero::platform {

// The pixels a textured strip paints opaque whatever its texture's texels beneath them hold
// elsewhere (the texels it samples are opaque where its states need them); empty when it hides
// nothing for sure (not a single axis-aligned quad, blending or an alpha test that may let the
// back buffer through).
TPixelRect OpaqueCover(const TRenderStates &states, const TBackendTexture *texture, const TTexVertex *vertices, int count);
// The same for an untextured strip.
TPixelRect OpaqueCover(const TRenderStates &states, const TColorVertex *vertices, int count);
// The states of a draw with an opaque cover that draw it the same without blending or alpha test.
TRenderStates WithoutBlending(TRenderStates states);

class TOpaqueCovers {
public:
	// A rectangle every pixel of which some draw from From on covers opaque.
	struct TCover {
		TPixelRect Rect;
		size_t From;
	};
	// Least pixels of a rectangle a cover must hide to be worth a redraw pass of its own.
	static constexpr long long MinHidden = 1024;

	// Starts a frame: no covers.
	void Clear() { FCovers.clear(); }
	// The draw at index covers rect opaque.
	void Add(const TPixelRect &rect, size_t index);
	// Joins the covers that make rectangles together (once the frame's draws are all in).
	void Merge();
	// The cover that hides the most of clip from a draw after from on (at least MinHidden pixels);
	// null when none does.
	const TCover *Best(const TPixelRect &clip, size_t from) const;
	const std::vector<TCover> &Covers() const { return FCovers; }

private:
	std::vector<TCover> FCovers;
};

// The parts of rect outside hole (up to four bands).
std::vector<TPixelRect> Outside(const TPixelRect &rect, const TPixelRect &hole);
// The pixels two rectangles share (empty when none).
TPixelRect Intersection(const TPixelRect &a, const TPixelRect &b);

} // namespace vantero::platform
