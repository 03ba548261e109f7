#pragma once
// A brick thrown out of the board: it flies in an arc onto the ground in front of the building site.
// A useful brick settles and waits for a worker until its life time runs out; a useless one crumbles
// where it lands.

#include "play/IBrick.h"

#include <memory>

namespace vantero {

class IGameScreen;

class TBrick : public IBrick {
public:
	// Throws a brick from the board position (X, Y): the whole flight is planned at once.
	TBrick(IGameScreen &Screen, double X, double Y, bool Useful);

	// The per-frame step before drawing (Update): landing, settling, waiting, vanishing; draws the shadow.
	void BeforeRender() override;
	// Freezes or releases the brick and its shadow.
	void SetPaused(bool Value) override;

	uint8_t GetState() override { return BrickState; }
	int GetVariant() override { return Variant; }
	bool IsUseful() override { return Useful; }
	// Reserves a lying brick for a worker; "AssignToWorker failed" in any other state.
	void AssignToWorker() override;
	// The worker has taken the brick: gone.
	void Remove() override;
	// Cracks once its current movement ends; the shadow stays Delay seconds, then fades in 0.3 seconds.
	// A brick already cracking or crumbling only finishes its picture.
	void Crack(double Delay) override;
	bool IsNotCracking() override { return BrickState != bsCracking; }

	// Gone, and no worker can still hold it: it was never reserved, or its worker took it. A brick
	// that cracked while reserved stays held by the worker on its way to it.
	bool IsReleased() const { return BrickState == bsGone && !CrackedWhileAssigned; }
	// Seconds a lying brick still waits for a worker.
	double GetLifeTime() const { return LifeTime; }
	// The shadow of a useful brick; null for a useless one.
	TAnimation *GetShadow() const { return Shadow.get(); }

private:
	// Appends the settle or crack picture of the variant, played once at 10 frames per second.
	void PlayOnce(const std::string &Sprite);
	// Update, step by step.
	void Update();

	IGameScreen &Screen;
	// What the brick is: its look and whether the workers want it.
	int Variant = 1;
	bool Useful = true;
	// Where it is in its life, the seconds left while lying, and whether it cracked while a worker was
	// on its way to it.
	uint8_t BrickState = bsRolling;
	double LifeTime = 0;
	bool CrackedWhileAssigned = false;
	// Owned shadow on the ground (useful bricks only).
	std::unique_ptr<TAnimation> Shadow;
};

} // namespace vantero
