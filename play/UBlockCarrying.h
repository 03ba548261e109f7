#pragma once
// The conveyor: a box handed over by the board drops onto the belt, waits for the mechanic, is pushed
// along and tips off the belt's end; three carriers come, lift it as a stone and drag it off the left
// edge. One box at a time: the board waits while the conveyor is busy.

#include "play/IBlockCarrying.h"

#include <array>
#include <cstdint>
#include <memory>

namespace vantero {

class IGameScreen;
class TWorker;

// Conveyor states (TBlockCarrying::State); IsBusy answers the state.
constexpr uint8_t bcFree = 0;
constexpr uint8_t bcFalling = 1;
constexpr uint8_t bcWaitingForMechanic = 2;
constexpr uint8_t bcSliding = 3;
constexpr uint8_t bcCarriersComing = 4;
constexpr uint8_t bcDragging = 5;

class TBlockCarrying : public IBlockCarrying {
public:
	// Free, no carriers, no drag sound due.
	explicit TBlockCarrying(IGameScreen &Screen);
	~TBlockCarrying() override;

	// After the draw: repeats the drag sound while repetitions are due and the last one has ended.
	void AfterRender() override;
	// Pauses or resumes the box (only while busy) and the carriers.
	void SetPaused(bool Value) override;

	// No box delivered yet, no drag sound due.
	void Reset() override;
	// Boxes that have landed on the belt since the last Reset.
	int DeliveredCount() override { return Delivered; }
	// The state; 0 is free.
	uint8_t IsBusy() override { return State; }
	// Drops a box of sprite SpriteNo (1 or 2) from the board position (X, Y) onto the belt.
	void PushBlock(int SpriteNo, double X, double Y) override;
	// The conveyor's frame: the box's course; adds the box and the carriers to the sorter while busy.
	void UpdateAndSort(TAnimationSorter &Sorter) override;

	// The carrier I (0..2), or null when none is on the way.
	TWorker *Carrier(int I) const { return Carriers[static_cast<size_t>(I)].get(); }

public:
	// --- The box's course ---
	uint8_t State = bcFree;
	int Delivered = 0;
	int SpriteNo = 1;

	// --- Links (held) ---
	IGameScreen &Screen;

private:
	// Pushes the box along the belt to the fall bound of its sprite and tips it onto the ground.
	void DropBlock();
	// Three new workers walk in and stand at the stone.
	void CallCarriers();
	// The box becomes the stone that the carriers drag off the left edge; the drag sound starts.
	void DragAway();

	// --- The carriers of the box (owned while they come) ---
	std::array<std::unique_ptr<TWorker>, 3> Carriers;
	// --- Drag sound: repetitions still due ---
	int DragRepeats = 0;
};

} // namespace vantero
