#pragma once
// The ambient cast of the game screen: the makers that give each attempt its hawker, girl, crazy man
// and medics and give the screen its message roll, and the pieces every figure of the cast shares
// (its walking line, its shadow, its timed burst at the end of a sublevel).

#include "play/UGameScreen.h"

#include <initializer_list>
#include <memory>

namespace vantero {

class IGameScreen;
class TAnimation;

// Sets AmbientCastMaker and MessageRollMaker to the makers below (the real game's figures).
void InstallScenery();
// The four figures of one attempt on Screen (bare, inert figures while VideoMemoryLow is set).
TAmbientCast MakeAmbientCast(IGameScreen &Screen);
// The message roll of a game screen.
std::unique_ptr<IMessageRoll> MakeMessageRoll(IGameScreen &Screen);

// --- Shared by the figures ---

// The walking line of every figure: the current level's "WorkerInitialY".
double WalkingLine(IGameScreen &Screen);
// A shadow: "characters/shadow" at half strength, centred on the point it is drawn at.
std::unique_ptr<TAnimation> MakeShadow();
// Draws Shadow at (Figure's current X + DX, Y + DY) when the figure shows a picture now; a figure
// that has not come yet, has burst or has no picture casts none.
void DrawShadow(TAnimation &Figure, TAnimation &Shadow, double DX, double DY);
// Counts an armed burst down by the frame time; true (and disarmed) in the frame it falls below 0.
bool BurstDue(bool &Armed, double &Timer);
// The burst: particles of the figure's current picture (when it is on the site), the figure stops
// where it is and hides, its shadows go.
void BurstFigure(IGameScreen &Screen, TAnimation &Figure, std::initializer_list<TAnimation *> Shadows);
// Plays the last key's sequence once; a picture missing from the pool stands for a second instead.
void PlayOnce(TAnimation &Figure);
// A key after 0 showing Sprite from frame 0.
void ShowSprite(TAnimation &Figure, const std::string &Sprite);

} // namespace vantero
