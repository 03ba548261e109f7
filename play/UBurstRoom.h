#pragma once
// Room for the particles of a board's bursts, shared by its cells. The store is taken and made
// resident with the board, so that the bursts of a chain take no fresh pages in its frames: a burst
// borrows a room as it starts and the room comes back once the burst is over. Bursts beyond the store
// take room of their own, given back to the heap once they are over.

#include <cstddef>
#include <memory>
#include <vector>

namespace vantero {

class TParticleColumns;
class TParticleExplosion;

class TBurstRoom {
public:
	// A store of Bursts rooms of Particles particles each, taken and made resident now.
	TBurstRoom(size_t Bursts, size_t Particles);
	~TBurstRoom();
	TBurstRoom(const TBurstRoom &) = delete;
	TBurstRoom &operator=(const TBurstRoom &) = delete;

	// Lends a room from the store to an explosion about to burst; nothing when the explosion runs or
	// already has room, or when the store is empty (its burst then takes memory of its own).
	void Lend(TParticleExplosion &Explosion);
	// Takes a finished explosion's room back into the store; when the store is full or the room is
	// smaller than the store's rooms, the memory goes back to the heap instead. A running explosion
	// keeps its room.
	void TakeBack(TParticleExplosion &Explosion);
	// Rooms in the store now, ready to lend.
	size_t Stored() const { return InStore; }
	// Rooms the store holds when no burst has one.
	size_t Size() const { return Rooms.size(); }

private:
	// Every place of the store: the first InStore hold a room to lend, the others wait for one to come back.
	std::vector<std::unique_ptr<TParticleColumns>> Rooms;
	size_t InStore = 0;
	// Particles of a whole room.
	size_t Particles;
};

} // namespace vantero
