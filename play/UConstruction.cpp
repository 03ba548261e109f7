/*
 * Shows the building at a stage chosen from the sublevel and its progress. StageFrameFor maps both
 * to a frame of the building sprite; TConstruction keeps the current phase and the one it
 * replaced. On a change the old phase fades out over two seconds while the new one fades in over
 * one. Each phase owns the small figures that the level places on its frame and draws them after
 * itself.
 */
#include "play/UConstruction.h"

#include "config/UConfig.h"
#include "config/UUtils.h"
#include "play/IGameScreen.h"

#include <cmath>

namespace vantero {

namespace {

// The little figures' frame rate and the two fade times.
constexpr double kFigureFrameRate = 10;
constexpr double kFadeOutSeconds = 2;
constexpr double kFadeInSeconds = 1;

} // namespace

int StageFrameFor(int SubLevel, double Fraction)
{
	if (SubLevel < 1 || SubLevel > static_cast<int>(StageFrames.size()))
		RaiseGameError("TConstruction.SetProgress failed");
	int n = StageFrames[static_cast<size_t>(SubLevel - 1)] - 1;
	if (!(Fraction >= 1)) {
		// A negative or undefined fraction shows the sublevel's first frame, never one of the sublevel before.
		const int r = Fraction > 0 ? RoundHalfEven(Fraction * n) : 0;
		// The sublevel's last frame is held back below a full fraction: with 4 frames (n = 3),
		// 0.99 rounds to 3 and drops to 2; only Fraction >= 1 keeps 3.
		n = r < n ? r : n - 1;
	}
	// Frames of earlier sublevels come first: with StageFrames {5, 4}, sublevel 2 at 0.5 gives 2 +
	// 5 = 7.
	for (int s = 0; s < SubLevel - 1; ++s)
		n += StageFrames[static_cast<size_t>(s)];
	return n;
}

// --- TConstructionPhase ---

TConstructionPhase::TConstructionPhase(IGameScreen &Screen, int FrameNo) : Screen(Screen), FrameNo(FrameNo)
{
	TXMLLevelType &level = Screen.GetLevelNode();
	TKey &key = LastKey();
	key.SetSprite(Screen.GetLevelFolder() + "vantero");
	key.X = level.ConstructionX();
	key.Y = level.ConstructionY();
	key.Frame = FrameNo;

	for (const TXMLSmallWorkerType &small : level.SmallWorker()) {
		// Phase counts from 1, the frame from 0.
		if (small.Phase() != FrameNo + 1)
			continue;
		auto figure = std::make_unique<TAnimation>();
		figure->Parent = this;
		TKey &first = figure->LastKey();
		first.X = small.X();
		first.Y = small.Y();
		first.FrameRate = kFigureFrameRate;
		first.SetSprite("characters/small" + TwoDigits(1 + RandomInt(6)));
		first.Mirror = RandomBoolean();
		if (first.FrameCount > 0)
			figure->PlaySequence(true);
		SmallFigures.push_back(std::move(figure));
	}
}

// The figures follow the phase's pause every frame before drawing.
void TConstructionPhase::AfterRender()
{
	for (const std::unique_ptr<TAnimation> &figure : SmallFigures) {
		figure->SetPaused(GetPaused());
		figure->Render();
	}
}

void TConstructionPhase::FadeOut()
{
	TKey &from = AddKey(false, 0);
	from.Alpha = 255;
	from.Frame = FrameNo;
	TKey &to = AddKey(false, kFadeOutSeconds);
	to.Alpha = 0;
	to.Frame = FrameNo;
	for (const std::unique_ptr<TAnimation> &figure : SmallFigures) {
		// The figure keeps stepping through its frames while it fades; its loop would never let it reach the end.
		figure->ResetToCurrent();
		figure->LastKey().Alpha = 255;
		figure->AddKey(false, kFadeOutSeconds).Alpha = 0;
	}
}

void TConstructionPhase::FadeIn()
{
	TKey &from = AddKey(false, 0);
	from.Alpha = 0;
	from.Frame = FrameNo;
	TKey &to = AddKey(false, kFadeInSeconds);
	to.Alpha = 255;
	to.Frame = FrameNo;
	for (const std::unique_ptr<TAnimation> &figure : SmallFigures) {
		figure->ResetToCurrent();
		TKey &hidden = figure->LastKey();
		hidden.Hidden = false;
		hidden.Alpha = 0;
		figure->AddKey(false, kFadeInSeconds).Alpha = 255;
		if (figure->LastKey().FrameCount > 0)
			figure->PlaySequence(true);
	}
}

// --- TConstruction ---

TConstruction::TConstruction(IGameScreen &Screen) : Screen(Screen)
{
}

void TConstruction::SetProgress(int SubLevel, double Fraction)
{
	const int frame = StageFrameFor(SubLevel, Fraction);
	// An unchanged frame keeps the running phase and its fades.
	if (Current && Current->GetFrameNo() == frame)
		return;
	// This destroys any older previous phase. The very first phase appears at once, without a
	// fade.
	Previous = std::move(Current);
	Current = std::make_unique<TConstructionPhase>(Screen, frame);
	if (Previous) {
		Previous->FadeOut();
		Current->FadeIn();
	}
}

void TConstruction::Draw()
{
	// The old phase is drawn first, so the new one lies on top.
	if (Previous)
		Previous->Render();
	if (Current)
		Current->Render();
}

void TConstruction::SetPaused(bool Value)
{
	if (Previous)
		Previous->SetPaused(Value);
	if (Current)
		Current->SetPaused(Value);
}

} // namespace vantero
