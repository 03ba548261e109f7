#pragma once
// A cloud of coloured dots: a picture that dissolves (every visible pixel becomes a particle, its colour
// warmed) or a firework of one colour from one point. The dots fly apart, slow down, may fall, and fade
// through ten phases. The owner calls UpdateAndDraw once per frame until Finished.

#include "platform/PRenderBackend.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vantero {

class TAnimation;
class TSprite;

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

// Alpha of each fade phase 0 to 9.
inline constexpr std::array<int, 10> ParticleFadeTable{255, 230, 210, 200, 100, 90, 80, 70, 50, 40};

class TParticleExplosion {
public:
	// Idle: no particles, Finished.
	TParticleExplosion() = default;
	TParticleExplosion(const TParticleExplosion &) = delete;
	TParticleExplosion &operator=(const TParticleExplosion &) = delete;

	// One particle per pixel of nonzero alpha of the picture's first piece, its top-left at (X, Y) in
	// game-area coordinates; reads the "Particle..." keys. Replaces a running explosion.
	void Burst(const TSprite &Picture, double X, double Y);
	// Burst of the picture the figure shows now, at its place (scale and mirroring not applied);
	// nothing when its current key has no frames.
	void Explode(TAnimation &Figure);
	// "FireWorkParticleCount" particles of one ARGB colour from (X, Y) in game-area coordinates;
	// reads the "FireWork..." keys. Replaces a running explosion.
	void Firework(uint32_t Color, double X, double Y);
	// Advances every living particle by the frame time and draws those inside the game area as one
	// point list; nothing while Finished.
	void UpdateAndDraw();

	// The colour a picture pixel's particle gets: red + 50, green x 0.9 + 50, blue x 0.5 + 50
	// (rounded half to even, clamped to 255); alpha kept.
	static uint32_t WarmColor(uint32_t Argb);

public:
	// The living particles in creation order (a particle that dies leaves it; its memory is kept for
	// the next burst).
	std::vector<TParticle> Particles;
	// No particle is alive.
	bool Finished = true;

private:
	// Starts a new set of particles.
	void Restart();
	// Draws the points of this frame on the render device (nothing without one).
	void DrawPoints();

	// This frame's points; kept between frames so that its memory is reused.
	std::vector<platform::TColorVertex> Points;
};

} // namespace vantero
