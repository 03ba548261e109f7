/*
 * Particles are stored as parallel vectors, one per quantity, with Count kept apart from the
 * vectors' length. FloatColumns pairs each float member of TParticle with its column, so Resize,
 * Swap, Set, Get and Move loop over that table. Color, Phase and Falling have other types and are
 * handled one by one.
 */
#include "play/UParticleColumns.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vantero {

namespace {

// Each float quantity of a particle and the column that holds it.
using TFloatColumn = std::pair<float TParticle::*, std::vector<float> TParticleColumns::*>;
// A new float quantity needs an entry here and a larger count. Age and FallTime are left out on
// purpose.
constexpr std::array<TFloatColumn, 9> FloatColumns{{
	{&TParticle::X, &TParticleColumns::X},
	{&TParticle::Y, &TParticleColumns::Y},
	{&TParticle::VX, &TParticleColumns::VX},
	{&TParticle::VY, &TParticleColumns::VY},
	{&TParticle::AX, &TParticleColumns::AX},
	{&TParticle::AY, &TParticleColumns::AY},
	{&TParticle::PhaseTime, &TParticleColumns::PhaseTime},
	{&TParticle::PhaseDuration, &TParticleColumns::PhaseDuration},
	{&TParticle::AlphaScale, &TParticleColumns::AlphaScale},
}};

} // namespace

void TParticleColumns::Resize(size_t NewCount)
{
	Count = NewCount;
	// The columns always grow together, so X's length stands for all of them; shrinking changes
	// only Count.
	if (NewCount <= X.size())
		return;
	for (const TFloatColumn &column : FloatColumns)
		(this->*column.second).resize(NewCount);
	Color.resize(NewCount);
	Phase.resize(NewCount);
	Falling.resize(NewCount);
}

void TParticleColumns::Reserve(size_t Particles)
{
	const size_t count = Count;
	// With Count 100, Reserve(500) grows the columns to 500 and then puts Count back to 100.
	Resize(std::max(Particles, count));
	Count = count;
}

void TParticleColumns::Swap(TParticleColumns &Other) noexcept
{
	for (const TFloatColumn &column : FloatColumns)
		(this->*column.second).swap(Other.*column.second);
	Color.swap(Other.Color);
	Phase.swap(Other.Phase);
	Falling.swap(Other.Falling);
	// Count travels with its memory, so each side keeps the number of particles it had in use.
	std::swap(Count, Other.Count);
}

void TParticleColumns::Set(size_t Index, const TParticle &Particle)
{
	for (const TFloatColumn &column : FloatColumns)
		(this->*column.second)[Index] = Particle.*column.first;
	Color[Index] = Particle.Color;
	Phase[Index] = Particle.Phase;
	// A bool is stored as an int32 0 or 1, so that the motion loops can turn it into a mask.
	Falling[Index] = Particle.Falling ? 1 : 0;
}

TParticle TParticleColumns::Get(size_t Index) const
{
	TParticle p;
	for (const TFloatColumn &column : FloatColumns)
		p.*column.first = (this->*column.second)[Index];
	p.Color = Color[Index];
	p.Phase = Phase[Index];
	p.Falling = Falling[Index] != 0;
	return p;
}

void TParticleColumns::Move(size_t From, size_t To)
{
	for (const TFloatColumn &column : FloatColumns)
		(this->*column.second)[To] = (this->*column.second)[From];
	Color[To] = Color[From];
	Phase[To] = Phase[From];
	Falling[To] = Falling[From];
}

} // namespace vantero
