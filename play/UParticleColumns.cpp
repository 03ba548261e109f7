#include "play/UParticleColumns.h"

namespace vantero {

void TParticleColumns::Resize(size_t NewCount)
{
	Count = NewCount;
	if (NewCount <= X.size())
		return;
	for (std::vector<float> *column :
		{&X, &Y, &VX, &VY, &AX, &AY, &Age, &PhaseTime, &PhaseDuration, &FallTime, &AlphaScale})
		column->resize(NewCount);
	Color.resize(NewCount);
	Phase.resize(NewCount);
	Falling.resize(NewCount);
}

void TParticleColumns::Set(size_t Index, const TParticle &Particle)
{
	X[Index] = Particle.X;
	Y[Index] = Particle.Y;
	VX[Index] = Particle.VX;
	VY[Index] = Particle.VY;
	AX[Index] = Particle.AX;
	AY[Index] = Particle.AY;
	Age[Index] = Particle.Age;
	PhaseTime[Index] = Particle.PhaseTime;
	PhaseDuration[Index] = Particle.PhaseDuration;
	FallTime[Index] = Particle.FallTime;
	AlphaScale[Index] = Particle.AlphaScale;
	Color[Index] = Particle.Color;
	Phase[Index] = Particle.Phase;
	Falling[Index] = Particle.Falling ? 1 : 0;
}

TParticle TParticleColumns::Get(size_t Index) const
{
	TParticle p;
	p.X = X[Index];
	p.Y = Y[Index];
	p.VX = VX[Index];
	p.VY = VY[Index];
	p.AX = AX[Index];
	p.AY = AY[Index];
	p.Age = Age[Index];
	p.PhaseTime = PhaseTime[Index];
	p.PhaseDuration = PhaseDuration[Index];
	p.FallTime = FallTime[Index];
	p.AlphaScale = AlphaScale[Index];
	p.Color = Color[Index];
	p.Phase = Phase[Index];
	p.Falling = Falling[Index] != 0;
	return p;
}

void TParticleColumns::Move(size_t From, size_t To)
{
	Set(To, Get(From));
}

} // namespace vantero
