#pragma once
// The message roll of the game screen: a roll slides in from the left edge, unrolls, shows one of six
// message pictures for 2.5 seconds (or, held, until it is hidden), rolls up and slides out again.
// An exclusive message cannot be replaced by another while its roll is out.

#include "play/UGameScreen.h"

#include <array>
#include <cstdint>
#include <memory>

namespace vantero {

class TAnimation;

// The roll's phases.
enum TRollPhase : uint8_t {
	rpIdle = 0,
	rpUnrolling = 1,
	rpShowing = 2,
	rpRollingUp = 3,
};

class TMessageRoll : public IMessageRoll {
public:
	// Idle: nothing is drawn.
	TMessageRoll();
	~TMessageRoll() override;
	TMessageRoll(const TMessageRoll &) = delete;
	TMessageRoll &operator=(const TMessageRoll &) = delete;

	// Rolls out message Number (0 to 5); Hold keeps it until Hide; an Exclusive message is not
	// replaced while its roll is out (the call is then ignored).
	void Show(uint8_t Number, bool Hold, bool Exclusive) override;
	// Takes the roll away at once.
	void Hide() override;
	// The roll's next phase when the current one has played out, then draws the roll and the message.
	void Update() override;
	// Stops or releases the roll and the message.
	void SetPaused(bool Value) override;

	uint8_t GetPhase() const { return Phase; }
	uint8_t GetNumber() const { return Number; }
	bool GetKeepShown() const { return KeepShown; }
	TAnimation &GetRoll() const { return *Roll; }
	TAnimation &GetMessage() const { return *Message; }

	// The message pictures by number ("stuff/msg" + name); every picture lies at the roll's place.
	static constexpr std::array<const char *, 6> Names = {"extra", "hurry", "moves", "time", "workers", "secret"};

private:
	// --- The roll and the picture on it (owned) ---
	std::unique_ptr<TAnimation> Roll;
	std::unique_ptr<TAnimation> Message;

	// --- What is shown and how ---
	uint8_t Number = 0;
	uint8_t Phase = rpIdle;
	bool KeepShown = false;
	bool IsExclusive = false;
};

} // namespace vantero
