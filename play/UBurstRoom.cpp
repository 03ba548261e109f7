/*
 * Keeps pre-grown particle columns and swaps them into finished explosions. Lend hands out the
 * last stored room; TakeBack puts a full-sized room back into the first empty place, or swaps it
 * with a local empty column that is destroyed on return.
 */
#include "play/UBurstRoom.h"

#include "play/UParticleColumns.h"
#include "play/UParticleExplosion.h"

namespace vantero {

TBurstRoom::TBurstRoom(size_t Bursts, size_t Particles) : Particles(Particles)
{
	Rooms.reserve(Bursts);
	for (size_t i = 0; i < Bursts; ++i) {
		auto room = std::make_unique<TParticleColumns>();
		// Growing the columns writes every particle: the pages are resident from here on.
		room->Reserve(Particles);
		Rooms.push_back(std::move(room));
	}
	InStore = Rooms.size();
}

TBurstRoom::~TBurstRoom() = default;

void TBurstRoom::Lend(TParticleExplosion &Explosion)
{
	if (InStore == 0 || !Explosion.Finished || Explosion.Room() > 0)
		return;
	// The count drops only when the swap reports success.
	if (Explosion.SwapRoom(*Rooms[InStore - 1]))
		--InStore;
}

void TBurstRoom::TakeBack(TParticleExplosion &Explosion)
{
	if (!Explosion.Finished || Explosion.Room() == 0)
		return;
	// A room smaller than Particles is not stored, so every lent room has full size.
	if (InStore < Rooms.size() && Explosion.Room() >= Particles) {
		if (Explosion.SwapRoom(*Rooms[InStore]))
			++InStore;
		return;
	}
	TParticleColumns none;
	Explosion.SwapRoom(none);
}

} // namespace vantero
