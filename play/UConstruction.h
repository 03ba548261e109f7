#pragma once
// The monument beside the board: one multi-frame picture per level whose frame follows the progress
// of the sublevel. Every change of frame cross-fades from the old stage to the new one, and each
// stage carries the little figures that the level places on it.

#include "scene/UAnimation.h"

#include <array>
#include <memory>
#include <vector>

namespace vantero {

class IGameScreen;

// Monument frames of each sublevel (index 0 is sublevel 1): 25 frames in all.
inline constexpr std::array<int, 7> StageFrames = {5, 4, 4, 3, 3, 3, 3};

// The monument frame for a sublevel (1 to 7) and the cleared fraction of its board: the last frame of
// a sublevel only at a fraction of 1 or more. Throws "TConstruction.SetProgress failed" outside 1 to 7.
int StageFrameFor(int SubLevel, double Fraction);

// One stage of the monument: the picture showing one frame, with its little figures.
class TConstructionPhase : public TAnimation {
public:
	// The monument picture of the level at (ConstructionX, ConstructionY) showing FrameNo, and a figure
	// for every SmallWorker whose Phase is FrameNo + 1.
	TConstructionPhase(IGameScreen &Screen, int FrameNo);

	// Draws the figures, each with the stage's paused flag.
	void AfterRender() override;
	// From opaque to transparent over 2 seconds, the figures too.
	void FadeOut();
	// From transparent to opaque over 1 second, the figures too.
	void FadeIn();

	// The monument frame this stage shows.
	int GetFrameNo() const { return FrameNo; }
	// The little figures standing on this stage (positions relative to it).
	const std::vector<std::unique_ptr<TAnimation>> &GetSmallFigures() const { return SmallFigures; }

private:
	IGameScreen &Screen;
	const int FrameNo;
	// Owned figures, drawn after the stage.
	std::vector<std::unique_ptr<TAnimation>> SmallFigures;
};

// The monument: the stage shown now and the one fading out beneath it.
class TConstruction {
public:
	// No stage yet.
	explicit TConstruction(IGameScreen &Screen);
	TConstruction(const TConstruction &) = delete;
	TConstruction &operator=(const TConstruction &) = delete;

	// Chooses the stage for the sublevel (1 to 7) and the cleared fraction; a new frame cross-fades
	// from the current stage and frees the one before it. Throws outside sublevels 1 to 7.
	void SetProgress(int SubLevel, double Fraction);
	// Draws the fading stage, then the current one (each with its figures).
	void Draw();
	// Freezes or releases both stages.
	void SetPaused(bool Value);

	// The stage shown now; null before the first SetProgress.
	TConstructionPhase *GetCurrent() const { return Current.get(); }
	// The stage fading out; null when there is none.
	TConstructionPhase *GetPrevious() const { return Previous.get(); }

private:
	IGameScreen &Screen;
	// The two stages: the one shown now and the one fading out beneath it.
	std::unique_ptr<TConstructionPhase> Current;
	std::unique_ptr<TConstructionPhase> Previous;
};

} // namespace vantero
