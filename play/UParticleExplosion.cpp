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

// A burst makes a particle of every pixel of a figure (16384 for 128 x 128) in one frame, so its random
// numbers and directions come cheap: each 32-bit draw of the global generator gives two values, and
// the directions are the 4096 of a table around the full turn.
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
constexpr double BitShare(uint32_t bits, int shift, int count)
{
	return static_cast<double>((bits >> shift) & ((1u << count) - 1)) / static_cast<double>(1u << count);
}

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
	for (int y = 0; y < h; ++y) {
		const uint32_t *row = texels + static_cast<size_t>(area.Top + y) * size + static_cast<size_t>(area.Left);
		for (int x = 0; x < w; ++x) {
			const uint32_t argb = row[x];
			if ((argb >> 24) == 0)
				continue;
			TParticle p;
			p.Color = (argb & 0xFF000000u) | uint32_t{warm.Red[(argb >> 16) & 255]} << 16
				| uint32_t{warm.Green[(argb >> 8) & 255]} << 8 | warm.Blue[argb & 255];
			p.X = x + originX;
			p.Y = y + originY;
			// One draw: the direction (high 12 bits) and the speed (low 20); another: the acceleration
			// (low 16 bits) and the phase length (high 16), each uniform in its range.
			const uint32_t motion = RandomBits();
			const uint32_t braking = RandomBits();
			const TDirection &d = directions[motion >> (32 - DirectionBits)];
			const double v = minVel + BitShare(motion, 0, 20) * (maxVel - minVel);
			p.VX = v * d.Cos;
			p.VY = v * d.Sin;
			const double a = minAcc + BitShare(braking, 0, 16) * (maxAcc - minAcc);
			p.AX = a * d.Cos;
			p.AY = a * d.Sin + gravity;
			p.FallTime = 100;
			p.PhaseDuration = (minTime + BitShare(braking, 16, 16) * (maxTime - minTime)) / 10;
			Particles.push_back(p);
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
		TParticle p;
		p.FallTime = fallTime;
		p.Color = Color;
		p.X = GameOffsetX + X;
		p.Y = GameOffsetY + Y;
		const double theta = RandomReal(0, FullTurn);
		const double v = RandomReal(minVel, maxVel);
		const double share = (v - minVel) / (maxVel - minVel);
		p.AlphaScale = share * share;
		p.VX = v * std::cos(theta);
		p.VY = v * std::sin(theta);
		const double a = RandomReal(minAcc, maxAcc);
		p.AX = -a * std::cos(theta);
		p.AY = -a * std::sin(theta);
		p.PhaseDuration = RandomReal(minTime, maxTime) / 10;
		Particles.push_back(p);
	}
}

void TParticleExplosion::UpdateAndDraw()
{
	if (Finished)
		return;
	Finished = true;
	const double dt = FrameTime;
	const double left = GameOffsetX, right = GameOffsetX + GameWidth;
	const double top = GameOffsetY, bottom = GameOffsetY + GameHeight;
	Points.clear();
	for (TParticle &p : Particles) {
		if (p.Dead)
			continue;
		Finished = false;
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
			p.VY = RandomReal(8, 15);
			p.AY = RandomReal(100, 200);
		}
		p.VX += p.AX * dt;
		p.VY += p.AY * dt;
		p.Age += dt;
		p.PhaseTime += dt;
		if (p.PhaseTime > p.PhaseDuration) {
			p.PhaseTime = 0;
			++p.Phase;
		}
		if (p.Phase >= 10) {
			p.Dead = true;
			continue;
		}
		if (p.X < left || p.X > right || p.Y < top || p.Y > bottom)
			continue;
		// A picture's particles keep the full scale: their alpha is the table's own.
		const int faded = ParticleFadeTable[static_cast<size_t>(p.Phase)];
		const int alpha = p.AlphaScale == 1.0 ? faded : std::min(RoundHalfEven(faded * p.AlphaScale), 255);
		p.Color = (p.Color & 0x00FFFFFFu) | static_cast<uint32_t>(std::max(alpha, 0)) << 24;
		Points.push_back(platform::TColorVertex{static_cast<float>(p.X), static_cast<float>(p.Y), 0.0f, p.Color});
	}
	DrawPoints();
	if (Finished)
		Particles.clear();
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
