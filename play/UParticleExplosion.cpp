#include "play/UParticleExplosion.h"

#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "render/UD3DDevice.h"
#include "render/USprite.h"
#include "render/UTexturePack.h"
#include "scene/UAnimation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantero {

namespace {

constexpr double FullTurn = 6.2831852;

uint32_t ClampChannel(double value)
{
	return static_cast<uint32_t>(std::clamp(RoundHalfEven(value), 0, 255));
}

const TXMLVanteroType &Root()
{
	if (Config == nullptr)
		RaiseGameError("TParticleExplosion: no configuration");
	return *Config;
}

// A burst makes a particle of every pixel of a figure (16384 for 128 x 128) in one frame, and a chain
// of removals bursts a dozen figures at once, so its random numbers and directions come cheap: one draw
// of the global generator seeds a small generator of the burst, whose every 64-bit number gives all
// four values of a particle, and the directions are the 4096 of a table around the full turn.
constexpr int DirectionBits = 12;
constexpr uint32_t DirectionCount = 1u << DirectionBits;

struct TDirection {
	double Cos;
	double Sin;
};

const std::array<TDirection, DirectionCount> &DirectionTable()
{
	static const std::array<TDirection, DirectionCount> table = [] {
		std::array<TDirection, DirectionCount> t{};
		for (uint32_t i = 0; i < DirectionCount; ++i) {
			const double theta = FullTurn * i / DirectionCount;
			t[i] = TDirection{std::cos(theta), std::sin(theta)};
		}
		return t;
	}();
	return table;
}

// Count bits of Bits from bit Shift up, as a share in [0, 1).
constexpr double BitShare(uint64_t bits, int shift, int count)
{
	return static_cast<double>((bits >> shift) & ((uint64_t{1} << count) - 1))
		/ static_cast<double>(uint64_t{1} << count);
}

// SplitMix64: one 64-bit number per step, evenly spread in every bit, seeded from the global generator
// so that a seeded game bursts the same way every time.
class TBurstRandom {
public:
	explicit TBurstRandom(uint64_t Seed) : State(Seed) {}
	uint64_t Next()
	{
		uint64_t z = (State += 0x9E3779B97F4A7C15ull);
		z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
		z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
		return z ^ (z >> 31);
	}

private:
	uint64_t State;
};

// WarmColor's rule for each channel value, so that a burst looks colours up instead of rounding them.
struct TWarmTables {
	std::array<uint8_t, 256> Red{}, Green{}, Blue{};
};

const TWarmTables &WarmTables()
{
	static const TWarmTables tables = [] {
		TWarmTables t;
		for (uint32_t c = 0; c < 256; ++c) {
			const uint32_t warm = TParticleExplosion::WarmColor(c << 16 | c << 8 | c);
			t.Red[c] = static_cast<uint8_t>(warm >> 16);
			t.Green[c] = static_cast<uint8_t>(warm >> 8);
			t.Blue[c] = static_cast<uint8_t>(warm);
		}
		return t;
	}();
	return tables;
}

} // namespace

uint32_t TParticleExplosion::WarmColor(uint32_t Argb)
{
	const double r = (Argb >> 16) & 255, g = (Argb >> 8) & 255, b = Argb & 255;
	return (Argb & 0xFF000000u) | ClampChannel(r * 1.0 + 50) << 16 | ClampChannel(g * 0.9 + 50) << 8
		| ClampChannel(b * 0.5 + 50);
}

void TParticleExplosion::Restart()
{
	Particles.clear();
	Finished = false;
}

void TParticleExplosion::Burst(const TSprite &Picture, double X, double Y)
{
	Restart();
	const TXMLVanteroType &root = Root();
	const double minVel = root.ParticleMinVel(), maxVel = root.ParticleMaxVel();
	const double minAcc = root.ParticleMinAcc(), maxAcc = root.ParticleMaxAcc();
	const double gravity = root.ParticleGravityAcc();
	const double minTime = ConfigStrToFloat(root.ParticleMinTime());
	const double maxTime = ConfigStrToFloat(root.ParticleMaxTime());

	// The first piece's pixels, straight from the texture's ARGB copy.
	if (Picture.Pieces.empty() || Picture.Pack == nullptr)
		return;
	const TSpritePiece &piece = Picture.Pieces.front();
	const platform::TBackendTexture *texture = Picture.Pack->GetTexture(piece.TextureIndex);
	if (texture == nullptr)
		return;
	// A piece lies inside its texture; a damaged rectangle is cut to it rather than read past it.
	const TRect &area = piece.TextureRect;
	constexpr int size = platform::TBackendTexture::Size;
	if (area.Left < 0 || area.Top < 0 || area.Left >= size || area.Top >= size)
		return;
	const int w = std::clamp(area.Right - area.Left, 0, size - area.Left);
	const int h = std::clamp(area.Bottom - area.Top, 0, size - area.Top);
	Particles.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
	const uint32_t *texels = texture->Argb();
	const double originX = GameOffsetX + X, originY = GameOffsetY + Y;
	const std::array<TDirection, DirectionCount> &directions = DirectionTable();
	const TWarmTables &warm = WarmTables();
	TBurstRandom random(uint64_t{RandomBits()} << 32 | RandomBits());
	for (int y = 0; y < h; ++y) {
		const uint32_t *row = texels + static_cast<size_t>(area.Top + y) * size + static_cast<size_t>(area.Left);
		for (int x = 0; x < w; ++x) {
			const uint32_t argb = row[x];
			if ((argb >> 24) == 0)
				continue;
			TParticle &p = Particles.emplace_back();
			p.Color = (argb & 0xFF000000u) | uint32_t{warm.Red[(argb >> 16) & 255]} << 16
				| uint32_t{warm.Green[(argb >> 8) & 255]} << 8 | warm.Blue[argb & 255];
			p.X = static_cast<float>(x + originX);
			p.Y = static_cast<float>(y + originY);
			// One number: the direction (top 12 bits), the speed (next 20), the acceleration (next 16)
			// and the phase length (low 16), each uniform in its range.
			const uint64_t bits = random.Next();
			const TDirection &d = directions[bits >> (64 - DirectionBits)];
			const double v = minVel + BitShare(bits, 32, 20) * (maxVel - minVel);
			p.VX = static_cast<float>(v * d.Cos);
			p.VY = static_cast<float>(v * d.Sin);
			const double a = minAcc + BitShare(bits, 16, 16) * (maxAcc - minAcc);
			p.AX = static_cast<float>(a * d.Cos);
			p.AY = static_cast<float>(a * d.Sin + gravity);
			p.FallTime = 100;
			p.PhaseDuration = static_cast<float>((minTime + BitShare(bits, 0, 16) * (maxTime - minTime)) / 10);
		}
	}
}

void TParticleExplosion::Explode(TAnimation &Figure)
{
	const TKey &k = Figure.GetCurrent();
	if (k.FrameCount <= 0 || k.Sequence == nullptr || k.Sequence->FrameCount() == 0)
		return;
	const int frame = std::min(k.FrameIndex(), k.Sequence->FrameCount() - 1);
	Burst(k.Sequence->Frame(frame), k.X - k.AnchorOffsetX(), k.Y - k.AnchorOffsetY());
}

void TParticleExplosion::Firework(uint32_t Color, double X, double Y)
{
	Restart();
	const double minVel = ConfigReal("FireWorkParticleMinVel"), maxVel = ConfigReal("FireWorkParticleMaxVel");
	const double minAcc = ConfigReal("FireWorkParticleMinAcc"), maxAcc = ConfigReal("FireWorkParticleMaxAcc");
	const double minTime = ConfigStrToFloat(ConfigText("FireWorkParticleMinTime"));
	const double maxTime = ConfigStrToFloat(ConfigText("FireWorkParticleMaxTime"));
	const double fallTime = ConfigStrToFloat(ConfigText("FireWorkFallTime"));
	const int count = ConfigInteger("FireWorkParticleCount");
	// The brightness divides by the speed range: an empty range would make every particle NaN-bright.
	if (count > 0 && !(maxVel > minVel))
		RaiseGameError("TParticleExplosion.Firework failed: FireWorkParticleMaxVel must exceed FireWorkParticleMinVel");
	if (count > 0)
		Particles.reserve(static_cast<size_t>(count));
	for (int i = 0; i < count; ++i) {
		TParticle &p = Particles.emplace_back();
		p.FallTime = static_cast<float>(fallTime);
		p.Color = Color;
		p.X = static_cast<float>(GameOffsetX + X);
		p.Y = static_cast<float>(GameOffsetY + Y);
		const double theta = RandomReal(0, FullTurn);
		const double v = RandomReal(minVel, maxVel);
		const double share = (v - minVel) / (maxVel - minVel);
		p.AlphaScale = static_cast<float>(share * share);
		p.VX = static_cast<float>(v * std::cos(theta));
		p.VY = static_cast<float>(v * std::sin(theta));
		const double a = RandomReal(minAcc, maxAcc);
		p.AX = static_cast<float>(-a * std::cos(theta));
		p.AY = static_cast<float>(-a * std::sin(theta));
		p.PhaseDuration = static_cast<float>(RandomReal(minTime, maxTime) / 10);
	}
}

void TParticleExplosion::UpdateAndDraw()
{
	if (Finished)
		return;
	// Finished one frame after the last particle died (or at once after a burst of nothing).
	Finished = Particles.empty();
	const float dt = static_cast<float>(FrameTime);
	const float left = static_cast<float>(GameOffsetX), right = static_cast<float>(GameOffsetX + GameWidth);
	const float top = static_cast<float>(GameOffsetY), bottom = static_cast<float>(GameOffsetY + GameHeight);
	Points.clear();
	// The living particles move down over the dead ones, in their order.
	size_t living = 0;
	for (size_t i = 0; i < Particles.size(); ++i) {
		TParticle p = Particles[i];
		p.X += p.VX * dt;
		p.Y += p.VY * dt;
		// Slower than 20 pixels per second: the sideways motion stops (the vertical drift stays). A falling
		// particle starts slower than that and keeps its fall: otherwise the stop would take its pull away
		// on the next frame and it would only drift.
		if (!p.Falling && p.VX * p.VX + p.VY * p.VY < 400) {
			p.AX = 0;
			p.VX = 0;
			p.AY = 0;
		}
		if (!p.Falling && p.Age > p.FallTime) {
			p.Falling = true;
			p.AX = 0;
			p.VX = 0;
			p.VY = static_cast<float>(RandomReal(8, 15));
			p.AY = static_cast<float>(RandomReal(100, 200));
		}
		p.VX += p.AX * dt;
		p.VY += p.AY * dt;
		p.Age += dt;
		p.PhaseTime += dt;
		if (p.PhaseTime > p.PhaseDuration) {
			p.PhaseTime = 0;
			++p.Phase;
		}
		if (p.Phase >= 10)
			continue;
		if (p.X >= left && p.X <= right && p.Y >= top && p.Y <= bottom) {
			// A picture's particles keep the full scale: their alpha is the table's own.
			const int faded = ParticleFadeTable[static_cast<size_t>(p.Phase)];
			const int alpha = p.AlphaScale == 1.0f ? faded : std::min(RoundHalfEven(faded * p.AlphaScale), 255);
			p.Color = (p.Color & 0x00FFFFFFu) | static_cast<uint32_t>(std::max(alpha, 0)) << 24;
			Points.push_back(platform::TColorVertex{p.X, p.Y, 0.0f, p.Color});
		}
		Particles[living++] = p;
	}
	Particles.resize(living);
	DrawPoints();
}

void TParticleExplosion::DrawPoints()
{
	if (Points.empty() || RenderDevice == nullptr || !RenderDevice->Device)
		return;
	platform::IRenderBackend &device = *RenderDevice->Device;
	platform::TRenderStates &states = device.States;
	device.SetTexture(nullptr);
	states.CullNone = true;
	states.DepthTest = false;
	states.FlatShading = true;
	states.Lighting = false;
	states.PointSize = 2.0f;
	states.AlphaTest = false;
	states.AlphaBlend = true;
	states.SrcBlend = platform::TBlend::SrcAlpha;
	states.DestBlend = platform::TBlend::InvSrcAlpha;
	states.AlphaOp = platform::TStageOp::SelectArg1;
	states.AlphaArg1 = platform::TStageArg::Diffuse;
	device.DrawPoints(Points.data(), static_cast<int>(Points.size()));
}

} // namespace vantero
