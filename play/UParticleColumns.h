#pragma once
// The particles of one explosion stored column by column, every quantity in an array of its own, so
// that a frame's motion runs over plain arrays of floats that the compiler turns into vector code.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantero {

// One particle, as it is read and written whole.
struct TParticle {
	// Position in window pixels (game-area coordinates plus the game-area offset).
	float X = 0;
	float Y = 0;
	// Velocity (pixels per second) and acceleration (pixels per second squared).
	float VX = 0;
	float VY = 0;
	float AX = 0;
	float AY = 0;
	// Seconds since the start, seconds in the current fade phase, length of one phase.
	float Age = 0;
	float PhaseTime = 0;
	float PhaseDuration = 0;
	// Age after which the particle drops.
	float FallTime = 0;
	// Multiplies the faded alpha.
	float AlphaScale = 1.0f;
	// ARGB; the alpha byte is rewritten on every frame the particle is drawn.
	uint32_t Color = 0;
	// Fade phase, 0 to 9 (a particle that reaches 10 dies).
	int32_t Phase = 0;
	bool Falling = false;
};

class TParticleColumns {
public:
	// No particles.
	TParticleColumns() = default;
	TParticleColumns(const TParticleColumns &) = delete;
	TParticleColumns &operator=(const TParticleColumns &) = delete;

	// Number of particles.
	size_t Size() const { return Count; }
	// Sets the number of particles. The columns only ever grow (a burst after a burst reuses them), so
	// particles past the old number hold whatever was there: a new particle is written whole.
	void Resize(size_t NewCount);
	// Writes particle Index whole.
	void Set(size_t Index, const TParticle &Particle);
	// A copy of particle Index.
	TParticle Get(size_t Index) const;
	// Copies particle From over particle To.
	void Move(size_t From, size_t To);
	// Removes every particle; the memory stays for the next explosion.
	void Clear() { Resize(0); }
	// Makes the columns long enough for Particles particles at once; the number of particles stays.
	void Reserve(size_t Particles);
	// Number of particles the columns have room for without taking memory.
	size_t Capacity() const { return X.size(); }
	// Exchanges particles and memory with Other (no memory is taken or given back).
	void Swap(TParticleColumns &Other) noexcept;

public:
	// The quantities of TParticle, index by index (Falling is 0 or 1); valid up to Size(), however long
	// the arrays are. Age and FallTime are not kept: every particle of an explosion shares them, and
	// the explosion holds them (Get leaves them 0, Set ignores them).
	std::vector<float> X, Y, VX, VY, AX, AY, PhaseTime, PhaseDuration, AlphaScale;
	std::vector<uint32_t> Color;
	std::vector<int32_t> Phase, Falling;

private:
	// The particles in use at the front of the columns.
	size_t Count = 0;
};

} // namespace vantero
