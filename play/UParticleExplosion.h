#pragma once
// A cloud of coloured dots: a picture that dissolves (every visible pixel becomes a particle, its colour
// warmed) or a firework of one colour from one point. The dots fly apart, slow down, may fall, and fade
// through ten phases. The owner calls UpdateAndDraw once per frame until Finished.

#include "platform/PRenderBackend.h"
#include "play/UParticleColumns.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vantero {

class TAnimation;
class TSprite;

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
	// Exchanges the explosion's particle memory with Room's while no burst runs (a running one keeps its
	// particles; false then): the next burst takes its particles from what Room held. Neither keeps a particle.
	bool SwapRoom(TParticleColumns &Room);
	// Number of particles the explosion has room for without taking memory.
	size_t Room() const { return Cloud.Capacity(); }
	// Advances every living particle by the frame time and draws those inside the game area as one
	// point list; nothing while Finished.
	void UpdateAndDraw();

	// The colour a picture pixel's particle gets: red + 50, green x 0.9 + 50, blue x 0.5 + 50
	// (rounded half to even, clamped to 255); alpha kept.
	static uint32_t WarmColor(uint32_t Argb);

	// Number of living particles.
	size_t Count() const { return Living; }
	// Copies of the living particles in creation order.
	std::vector<TParticle> Particles() const;

public:
	// No particle is alive.
	bool Finished = true;

private:
	// Starts a new set of particles.
	void Restart();
	// Draws this frame's points on the render device (nothing without one).
	void DrawPoints(const platform::TColorVertex *points, size_t count);
	// Moves the living particles down over the dead ones, in their order.
	void Compact();

	// A particle whose fade phase reaches this one is dead.
	static constexpr int32_t DeadPhase = 10;

	// The particles in creation order, the dead among them until most have died (their memory is kept
	// for the next burst), and how many of them live.
	TParticleColumns Cloud;
	size_t Living = 0;
	// What every particle of the explosion shares (they all start together): its age, the age at which
	// the particles drop, and whether each has an alpha scale of its own (a firework's) or all keep 1.
	float CloudAge = 0;
	float CloudFallTime = 100;
	bool Scaled = false;
};

} // namespace vantero
