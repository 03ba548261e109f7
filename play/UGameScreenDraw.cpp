// The game screen's frame: every object drawn in a fixed order, which is also the order in which
// they advance, then the level flow.

#include "play/UGameScreen.h"

#include "config/UResolution.h"
#include "config/UUtils.h"
#include "play/IBrick.h"
#include "play/UBlockCarrying.h"
#include "play/UBrickThrower.h"
#include "play/UConstruction.h"
#include "play/UField.h"
#include "play/UMechanic.h"
#include "play/UParticleExplosion.h"
#include "play/UShutterBack.h"
#include "play/USupervisor.h"
#include "play/UTimeBar.h"
#include "play/UWorkerManagement.h"
#include "render/UFont.h"
#include "render/USprite.h"
#include "render/USpritePool.h"
#include "scene/UAnimationSorter.h"
#include "scene/UGRollMenu.h"
#include "shell/UControllers.h"

#include <cmath>
#include <string>

namespace vantero {

namespace {

std::u16string Ascii16(const std::string &Text)
{
	return std::u16string(Text.begin(), Text.end());
}

} // namespace

void TGameScreen::DrawPicture(const std::string &Name, double X, double Y)
{
	if (SpritePool == nullptr)
		return;
	DrawSpriteAt(SpritePool->GetSequence(Name).Frame(0), X, Y);
}

void TGameScreen::DrawBackground()
{
	// The panels behind the lives and the time, the level's background animations behind the time
	// bar, the bar, the butterflies in front of it.
	const std::string folder = GetLevelFolder();
	DrawPicture(folder + "back_life", Layout.LifeBackX, Layout.LifeBackY);
	DrawPicture(folder + "back_time", Layout.TimeBackX, Layout.TimeBackY);
	if (BgAnimations)
		BgAnimations->DrawBehindTimeBar();
	TimeBar->Draw();
	if (BgAnimations)
		BgAnimations->DrawInFrontOfTimeBar();
	Construction->Draw();
}

void TGameScreen::DrawPanels()
{
	DrawPicture("stuff/score", Layout.ScoresX, Layout.ScoresY);
	DrawPicture("stuff/level", Layout.LevelX, Layout.LevelY);
	LevelFont->DrawText(Ascii16(std::to_string(Level) + "/" + std::to_string(SubLevel)), Layout.LevelTextX,
		Layout.LevelTextY);
	if (MessageRoll)
		MessageRoll->Update();
	// Seven digits stand in the plaque: past the slot's end the score takes the smaller numerals,
	// centred on the big ones' line, and never reaches over the plaque's edge.
	const std::u16string score = Ascii16(std::to_string(static_cast<long long>(std::llround(Counter.DisplayedScore))));
	const int bigWidth = ScoreFont->TrackedTextWidth(score, ScoreTracking);
	const bool fits = Layout.ScoresRight <= 0 || Layout.ScoresTextX + bigWidth <= Layout.ScoresRight;
	const TFont &font = fits ? *ScoreFont : *LongScoreFont;
	const int width = fits ? bigWidth : font.TrackedTextWidth(score, ScoreTracking);
	const double x = Layout.ScoresRight > 0 ? std::min<double>(Layout.ScoresTextX, Layout.ScoresRight - width) : Layout.ScoresTextX;
	const double y = Layout.ScoresTextY + (ScoreFont->LineHeight() - font.LineHeight()) / 2;
	font.DrawTrackedText(score, x, y, ScoreTracking);
	LivesView.Draw();
	DrawPicture("ui/rollmenu/menu01", Layout.MenuX, Layout.MenuY);
	Parch->Render();
	ShutterBack->Render();
	Percents->Render();
}

void TGameScreen::DrawFigures()
{
	Crew->ManageWorkers(CheatActive);
	Crew->DispatchWorkers();
	TAnimationSorter sorter;
	sorter.Add(*Mechanic);
	Conveyor->UpdateAndSort(sorter);
	for (TAnimation *figure : {static_cast<TAnimation *>(Hawker.get()), static_cast<TAnimation *>(Girl.get()),
			 static_cast<TAnimation *>(CrazyMan.get()), static_cast<TAnimation *>(Ambulance.get())})
		if (figure != nullptr)
			sorter.Add(*figure);
	Thrower->FreeGone();
	for (int i = 0; i < Thrower->BrickCount(); ++i) {
		IBrick *brick = Thrower->GetBrick(i);
		const uint8_t state = brick->GetState();
		if (state == bsGone || (state == bsRolling && Shutter != shOpen))
			continue;
		sorter.Add(*brick);
	}
	for (int i = 0; i < Crew->Count(); ++i)
		sorter.Add(Crew->Worker(i));
	sorter.SortByY();
	sorter.RenderAll();
	for (const std::unique_ptr<TParticleExplosion> &e : Explosions)
		e->UpdateAndDraw();
	DrawPicture(GetLevelFolder() + "cabin", Layout.CabinX, Layout.CabinY);
	Supervisor->Draw();
}

void TGameScreen::AfterRender()
{
	// The rolled-up menu keeps its picture (hidden) where it unrolls: it must not take the presses
	// meant for the parchment and the board below it.
	RollMenu->Clickable = RollMenu->MenuState != MS_Closed;
	DrawBackground();
	Board->Update();
	DrawPanels();
	DrawFigures();
	Tick();
	Counter.CountScore(LivesView);
	LeaveWhenFaded();
	CursorSpeed = Shutter == shOpen ? 2 : 5;
}

} // namespace vantero
