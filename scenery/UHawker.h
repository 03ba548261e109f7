#pragma once
// The hawker: walks in from the right in whole walk cycles, stops now and then to call out three
// times, takes up to three orders at a stop and waits there until every order taken is served,
// then hops 50 to 100 pixels further left; once a hop would end left of 400 he walks off the
// left edge and is absent until the game screen sends him in again.

#include "play/IHawker.h"

#include <cstdint>
#include <memory>

namespace vantero {

class IGameScreen;

// The hawker's states.
enum THawkerState : uint8_t {
	hsWalking = 0,
	hsSelling = 1,
	hsAbsent = 2,
	hsExploded = 3,
};

class THawker : public IHawker {
public:
	// Absent, on Screen's walking line. With VideoMemoryLow a bare hawker: never comes, never bursts.
	explicit THawker(IGameScreen &Screen);
	~THawker() override;

	uint8_t GetState() override { return State; }
	// Takes an order while calling at a stop and fewer than three were taken there.
	bool TakeOrder() override;
	// Walks in from "GameHawkerMaxX" to his first stop at "GameHawkerEndX".
	void Arrive() override;
	// One pending order is served.
	void Sell() override;
	// Bursts Delay seconds from now.
	void ExplodeAfter(double Delay) override;
	bool IsAbsent() override { return State == hsAbsent || State == hsExploded; }

	// The burst, the next step when the timeline has played out, and the shadow.
	void BeforeRender() override;
	// Walks left in whole cycles of "characters/hawkerwalk", 20 pixels each, to X or just left of it.
	void WalkLeftTo(double X);
	// Calls out three times, each call followed by a pass of standing (or standing still).
	void CallCustomers();

	// A bare hawker (made while VideoMemoryLow was set).
	bool IsBare() const { return Shadow == nullptr; }
	int GetOrders() const { return Orders; }
	int GetPending() const { return Pending; }

private:
	// The next step once the timeline has played out: call at the stop, hop on, or leave.
	void NextStep();

	// --- Links (held) ---
	IGameScreen &Screen;

	// --- The errand: state, orders taken at this stop, orders not yet served ---
	uint8_t State = hsAbsent;
	int Orders = 0;
	int Pending = 0;

	// --- The burst at the end of a sublevel ---
	bool ExplodeArmed = false;
	double ExplodeTimer = 0;

	// --- Drawn under him (null on a bare hawker) ---
	std::unique_ptr<TAnimation> Shadow;
};

} // namespace vantero
