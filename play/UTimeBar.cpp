/*
 * Runs the time bar as a small state machine: Fill starts filling, Update moves FillLevel by the
 * frame time according to the state and moves the bubbles, and Draw makes the state changes at the
 * limits, clamps the level to 0..1 and draws it. Drain runs a non-empty bar down at a fixed speed
 * and can add the drained liquid to the score. Pictures are looked up again only when the pool's
 * generation or the level folder changes.
 */
#include "play/UTimeBar.h"

#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UConfigLevels.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "play/IGameScreen.h"
#include "render/USprite.h"
#include "render/USpritePool.h"
#include "scene/ITipQueue.h"
#include "shell/UFormShared.h"

#include <algorithm>
#include <cmath>

namespace vantero {

namespace {

// Fill units per second while filling (a full bar in two thirds of a second) and while draining.
constexpr double FillSpeed = 1.5;
// A full bar drains in about 1.4 seconds (1 / 0.7).
constexpr double DrainSpeed = 0.7;
// The time tip appears once the running bar is below this.
constexpr double TimeTipLevel = 0.9;
constexpr int TimeTip = 5;

} // namespace

TTimeBar::TTimeBar(IGameScreen &Screen, IManager &Manager) : Screen(Screen), Manager(Manager) {}

bool TTimeBar::IsScary()
{
	return State == tbRunning && FillLevel < ConfigStrToFloat(ConfigText("TimebarScaryRest"));
}

void TTimeBar::Fill()
{
	if (State != tbEmpty)
		RaiseGameError("TTimeBar.Fill failed");
	State = tbFilling;
	// Clearing Frozen means a Freeze from the previous run does not stop the new countdown.
	Frozen = false;
}

void TTimeBar::Drain(bool Award)
{
	if (State == tbEmpty)
		return;
	Frozen = false;
	State = tbDraining;
	AwardPoints = Award;
}

double TTimeBar::PointsToCome() const
{
	if (State != tbDraining || !AwardPoints)
		return 0;
	// Clamped because Update can leave FillLevel outside 0..1 until Draw clamps it; for example,
	// level 0.4 with PointsForTime 1000 gives 400.
	return std::clamp(FillLevel, 0.0, 1.0) * ConfigInteger("PointsForTime");
}

void TTimeBar::Update()
{
	if (Paused)
		return;
	const double dt = FrameTime;
	double change = 0;
	switch (State) {
	case tbFilling:
		change = dt * FillSpeed;
		break;
	case tbRunning:
		// The limit is read only while the bar runs down: the sublevel's attribute is a string lookup.
		if (!Frozen)
			change = -dt / AttributeReal(Screen.GetSubLevel(), "TimeLimit");
		break;
	case tbDraining:
		change = -dt * DrainSpeed;
		// Only the liquid still in the bar is worth points: the last frame's step below empty is not.
		if (AwardPoints) {
			// For example, level 0.01 with a 0.014 step scores only 0.01 of a bar.
			const double drained = std::min(-change, std::max(FillLevel, 0.0));
			Screen.SetScore(Screen.GetScore() + drained * ConfigInteger("PointsForTime"));
		}
		break;
	default:
		break;
	}
	// Not clamped here; Draw reads the overshoot past 1 or below 0 to change state before
	// clamping.
	FillLevel += change;

	SubFrameTime(NextBubble);
	// When all ten bubbles are active none starts and NextBubble is not reset, so a start is tried
	// again every frame.
	if (NextBubble < 0)
		StartBubble();
	for (TTimeBarBubble &bubble : Bubbles) {
		if (!bubble.Active)
			continue;
		bubble.Phase += 5 * dt;
		bubble.Height += bubble.Speed * dt;
		// A bubble disappears on reaching the surface, so a falling level removes the bubbles
		// above it.
		if (bubble.Height > FillLevel)
			bubble.Active = false;
	}
}

void TTimeBar::StartBubble()
{
	for (TTimeBarBubble &bubble : Bubbles) {
		if (bubble.Active)
			continue;
		bubble.Active = true;
		bubble.Height = 0;
		bubble.Speed = RandomReal(0.1, 0.2);
		bubble.Phase = RandomReal(0, 3.1415926);
		bubble.Size = 1 + RandomInt(3);
		bubble.Offset = RandomReal(-4, 3);
		NextBubble = RandomReal(0.5, 1.0);
		return;
	}
}

void TTimeBar::Draw()
{
	// 1. State changes at the limits.
	if (State == tbFilling && FillLevel > 1)
		State = tbRunning;
	if (State == tbRunning) {
		// DevFlag2 shows the tip regardless of the level; it is cleared on every running frame.
		if (FillLevel < TimeTipLevel || DevFlag2)
			Manager.CurrentPlayer().GetTips().ShowTip(TimeTip, 1, 0.8 * GameWidth, 0.5 * GameHeight,
				ConfigReal("GameTimeTipX"), ConfigReal("GameTimeTipY"), 0);
		DevFlag2 = false;
		if (FillLevel < 0)
			State = tbEmpty;
	} else if (State == tbDraining && FillLevel < 0) {
		State = tbEmpty;
	}
	// 2. to 5. The liquid up to the fill level, the bubbles, the leaves in front.
	FillLevel = std::clamp(FillLevel, 0.0, 1.0);
	FindPictures();
	// Top is the first row drawn: level 1 gives 0, level 0.5 gives 164 (164.5 rounded to even),
	// and level 0 gives 329, which DrawPart skips.
	const int top = RoundHalfEven((1 - FillLevel) * BarHeight);
	DrawPart(Liquid, top);
	if (std::any_of(Bubbles.begin(), Bubbles.end(), [](const TTimeBarBubble &b) { return b.Active; })) {
		const double baseX = ConfigReal("GameBubblesDX");
		const int baseY = ConfigInteger("GameBubblesDY");
		for (const TTimeBarBubble &bubble : Bubbles) {
			// Size is clamped to 1..3 before indexing the three pictures.
			TSequence *picture = BubblePictures[static_cast<size_t>(std::clamp(bubble.Size, 1, 3) - 1)];
			if (!bubble.Active || picture == nullptr || picture->FrameCount() == 0)
				continue;
			// The bubble wobbles up to 4 pixels either side of GameBubblesDX plus its offset.
			const int x = RoundHalfEven(baseX + bubble.Offset + 4 * std::sin(bubble.Phase));
			const int y = RoundHalfEven((1 - bubble.Height) * BarHeight) + baseY;
			DrawSpriteAt(picture->Frame(0), x, y);
		}
	}
	DrawPart(Leaves, top);
}

void TTimeBar::DrawPart(TSequence *Picture, int Top)
{
	if (Picture == nullptr || Picture->FrameCount() == 0 || Top >= BarHeight)
		return;
	// The rows from Top down are placed at TimeLineY + Top, so the picture keeps its place and
	// only its upper part is cut away.
	Picture->Frame(0).Draw(TRect{0, Top, BarWidth, BarHeight}, 255, 0, 1.0, TimeLineX, TimeLineY + Top);
}

void TTimeBar::FindPictures()
{
	// Without a pool the pictures are cleared and the generation is reset, so the lookup runs
	// again once a pool exists.
	if (SpritePool == nullptr) {
		Liquid = Leaves = nullptr;
		BubblePictures = {};
		PicturesGeneration = 0;
		return;
	}
	const std::string folder = Screen.GetLevelFolder();
	if (PicturesGeneration == SpritePool->Generation() && folder == PicturesFolder)
		return;
	PicturesGeneration = SpritePool->Generation();
	PicturesFolder = folder;
	Liquid = SpritePool->FindSequence(folder + "timeline");
	Leaves = SpritePool->FindSequence(folder + "timeline_leafs");
	for (int size = 1; size <= 3; ++size)
		BubblePictures[static_cast<size_t>(size - 1)] = SpritePool->FindSequence("stuff/bubble" + TwoDigits(size));
}

} // namespace vantero
