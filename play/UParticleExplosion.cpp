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
#include <bit>
#include <cmath>
#include <utility>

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

// Moves every particle by its velocity; one that is not falling and slower than 20 pixels per second
// stops its sideways motion (the vertical drift stays). A falling particle starts slower than that and
// keeps its fall: otherwise the stop would take its pull away on the next frame and it would only drift.
// A burst whose particles cannot fall yet (none falls before the explosion's fall time) passes no
// falling column, and the loop does not read one.
template <bool CanFall>
void Move(size_t n, float dt, float *__restrict x, float *__restrict y, float *__restrict vx, float *__restrict vy,
	float *__restrict ax, float *__restrict ay, const int32_t *__restrict falling)
{
	for (size_t i = 0; i < n; ++i) {
		x[i] += vx[i] * dt;
		y[i] += vy[i] * dt;
		// Both tests are made and the stop is a mask of all ones or all zeros, not a branch or a product
		// (which the compiler made a branch when only the speed is tested), so that the loop runs on vectors.
		const bool isFalling = CanFall && falling[i] != 0;
		const uint32_t keep = 0u - static_cast<uint32_t>(isFalling | (vx[i] * vx[i] + vy[i] * vy[i] >= 400.0f));
		ax[i] = std::bit_cast<float>(std::bit_cast<uint32_t>(ax[i]) & keep);
		vx[i] = std::bit_cast<float>(std::bit_cast<uint32_t>(vx[i]) & keep);
		ay[i] = std::bit_cast<float>(std::bit_cast<uint32_t>(ay[i]) & keep);
	}
}

// Speeds every particle up by its acceleration and moves it to its next fade phase when the current
// one is over.
void Advance(size_t n, float dt, float *__restrict vx, float *__restrict vy, const float *__restrict ax,
	const float *__restrict ay, float *__restrict phaseTime, const float *__restrict phaseDuration,
	int32_t *__restrict phase)
{
	for (size_t i = 0; i < n; ++i) {
		vx[i] += ax[i] * dt;
		vy[i] += ay[i] * dt;
		const float t = phaseTime[i] + dt;
		const bool next = t > phaseDuration[i];
		phaseTime[i] = next ? 0.0f : t;
		phase[i] += next ? 1 : 0;
	}
}

// The particles a frame steps through together: a block's columns fit the first-level cache.
constexpr size_t ParticleBlock = 512;

// The bounds of the game area in window pixels, edges included.
struct TPointArea {
	float Left, Right, Top, Bottom;
};

// Counts the living particles into living and writes a point for each one inside the area, its colour
// given the alpha of its fade phase times its scale (a firework's particles); returns the number of
// points written. Particles die in no order, so the loop does not branch on life or place: every
// particle's point is written at the next free place, and the place only moves on when it is to be drawn.
size_t GatherScaled(size_t n, const int32_t *__restrict phase, const float *__restrict x, const float *__restrict y,
	const float *__restrict alphaScale, uint32_t *__restrict color, const TPointArea &area,
	platform::TColorVertex *__restrict points, size_t &living)
{
	constexpr int32_t lastPhase = static_cast<int32_t>(ParticleFadeTable.size()) - 1;
	size_t drawn = 0, alive = 0;
	for (size_t i = 0; i < n; ++i) {
		const int32_t p = phase[i];
		const bool isAlive = p <= lastPhase;
		const float px = x[i], py = y[i];
		const bool shown = isAlive & (px >= area.Left) & (px <= area.Right) & (py >= area.Top) & (py <= area.Bottom);
		// A particle of full scale takes the table's alpha as it is. This loop stays scalar (the rounding
		// of a scaled alpha is a call), where one lookup costs less than GatherPicture's sum of steps.
		const int faded = ParticleFadeTable[static_cast<size_t>(std::clamp(p, 0, lastPhase))];
		const float scale = alphaScale[i];
		const int alpha = scale == 1.0f ? faded : std::clamp(RoundHalfEven(faded * scale), 0, 255);
		const uint32_t argb = (color[i] & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
		color[i] = shown ? argb : color[i];
		points[drawn] = platform::TColorVertex{px, py, 0.0f, argb};
		drawn += shown ? 1 : 0;
		alive += isAlive ? 1 : 0;
	}
	living += alive;
	return drawn;
}

// The fade table's alpha for phase p (the last one past the end, the first below it) as the sum of its
// steps up to p: no lookup, so that it can run on vectors.
template <size_t... Step>
int32_t FadeAlpha(int32_t p, std::index_sequence<Step...>)
{
	return ParticleFadeTable[0]
		+ (((ParticleFadeTable[Step + 1] - ParticleFadeTable[Step]) & -static_cast<int32_t>(p > static_cast<int32_t>(Step)))
			+ ...);
}

// Gather for a picture's particles (no scales), in two steps so that the first runs on vectors: every
// particle's colour with the alpha of its phase and whether it is drawn, then the points of the drawn
// ones in order. The first reads the fade table as the sum of its steps up to the phase, which vectors
// compute where they cannot look a value up.
size_t GatherPicture(size_t n, const int32_t *__restrict phase, const float *__restrict x,
	const float *__restrict y, uint32_t *__restrict color, const TPointArea &area,
	platform::TColorVertex *__restrict points, size_t &living)
{
	constexpr int32_t lastPhase = static_cast<int32_t>(ParticleFadeTable.size()) - 1;
	std::array<uint32_t, ParticleBlock> shown;
	n = std::min(n, shown.size());
	uint32_t alive = 0;
	for (size_t i = 0; i < n; ++i) {
		const int32_t p = phase[i];
		const int32_t faded = FadeAlpha(p, std::make_index_sequence<ParticleFadeTable.size() - 1>());
		const uint32_t isAlive = p <= lastPhase;
		const float px = x[i], py = y[i];
		const uint32_t inside = isAlive & (px >= area.Left) & (px <= area.Right) & (py >= area.Top) & (py <= area.Bottom);
		const uint32_t argb = (color[i] & 0x00FFFFFFu) | static_cast<uint32_t>(faded) << 24;
		color[i] = inside != 0 ? argb : color[i];
		shown[i] = inside;
		alive += isAlive;
	}
	size_t drawn = 0;
	for (size_t i = 0; i < n; ++i) {
		points[drawn] = platform::TColorVertex{x[i], y[i], 0.0f, color[i]};
		drawn += shown[i];
	}
	living += alive;
	return drawn;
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
	Cloud.Clear();
	Living = 0;
	Finished = false;
	CloudAge = 0;
}

bool TParticleExplosion::SwapRoom(TParticleColumns &Room)
{
	if (!Finished)
		return false;
	Cloud.Clear();
	Room.Clear();
	Cloud.Swap(Room);
	return true;
}

std::vector<TParticle> TParticleExplosion::Particles() const
{
	std::vector<TParticle> out;
	out.reserve(Living);
	for (size_t i = 0; i < Cloud.Size(); ++i)
		if (Cloud.Phase[i] < DeadPhase) {
			TParticle p = Cloud.Get(i);
			p.Age = CloudAge;
			p.FallTime = CloudFallTime;
			out.push_back(p);
		}
	return out;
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
	// One particle per canvas pixel: a dense picture gives the texel at each pixel's corner.
	const int k = std::max(1, Picture.Density);
	const int w = std::clamp(area.Right - area.Left, 0, size - area.Left) / k;
	const int h = std::clamp(area.Bottom - area.Top, 0, size - area.Top) / k;
	const uint32_t *texels = texture->Argb();
	const auto rowOf = [&](int y) { return texels + static_cast<size_t>(area.Top + y * k) * size + static_cast<size_t>(area.Left); };
	// Room for the visible pixels alone: a gem shows little more than half of its cell.
	size_t visible = 0;
	for (int y = 0; y < h; ++y) {
		const uint32_t *pixels = rowOf(y);
		for (int x = 0; x < w; ++x)
			visible += (pixels[x * k] >> 24) != 0 ? 1 : 0;
	}
	Cloud.Resize(visible);
	CloudFallTime = 100;
	Scaled = false;

	const double originX = GameOffsetX + X, originY = GameOffsetY + Y;
	const std::array<TDirection, DirectionCount> &directions = DirectionTable();
	const TWarmTables &warm = WarmTables();
	TBurstRandom random(uint64_t{RandomBits()} << 32 | RandomBits());
	TParticleColumns &c = Cloud;
	size_t i = 0;
	for (int y = 0; y < h; ++y) {
		const uint32_t *pixels = rowOf(y);
		for (int x = 0; x < w; ++x) {
			const uint32_t argb = pixels[x * k];
			if ((argb >> 24) == 0)
				continue;
			c.Color[i] = (argb & 0xFF000000u) | uint32_t{warm.Red[(argb >> 16) & 255]} << 16
				| uint32_t{warm.Green[(argb >> 8) & 255]} << 8 | warm.Blue[argb & 255];
			c.X[i] = static_cast<float>(x + originX);
			c.Y[i] = static_cast<float>(y + originY);
			// One number: the direction (top 12 bits), the speed (next 20), the acceleration (next 16)
			// and the phase length (low 16), each uniform in its range.
			const uint64_t bits = random.Next();
			const TDirection &d = directions[bits >> (64 - DirectionBits)];
			const double v = minVel + BitShare(bits, 32, 20) * (maxVel - minVel);
			c.VX[i] = static_cast<float>(v * d.Cos);
			c.VY[i] = static_cast<float>(v * d.Sin);
			const double a = minAcc + BitShare(bits, 16, 16) * (maxAcc - minAcc);
			c.AX[i] = static_cast<float>(a * d.Cos);
			c.AY[i] = static_cast<float>(a * d.Sin + gravity);
			c.PhaseDuration[i] = static_cast<float>((minTime + BitShare(bits, 0, 16) * (maxTime - minTime)) / 10);
			++i;
		}
	}
	// What every particle of the burst starts with, column by column.
	Cloud.Resize(i);
	std::fill_n(c.PhaseTime.begin(), i, 0.0f);
	std::fill_n(c.AlphaScale.begin(), i, 1.0f);
	std::fill_n(c.Phase.begin(), i, 0);
	std::fill_n(c.Falling.begin(), i, 0);
	Living = i;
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
	Cloud.Resize(static_cast<size_t>(std::max(count, 0)));
	Living = Cloud.Size();
	CloudFallTime = static_cast<float>(fallTime);
	Scaled = true;
	for (size_t i = 0; i < Cloud.Size(); ++i) {
		TParticle p;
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
		Cloud.Set(i, p);
	}
}

void TParticleExplosion::UpdateAndDraw()
{
	if (Finished)
		return;
	// Finished one frame after the last particle died (or at once after a burst of nothing).
	Finished = Living == 0;
	TParticleColumns &c = Cloud;
	const size_t n = c.Size();
	const float dt = static_cast<float>(FrameTime);
	static_assert(DeadPhase == static_cast<int32_t>(ParticleFadeTable.size()), "a particle dies after the last phase");
	// Every particle of an explosion is as old as the explosion: none falls before its fall time.
	const bool someMayFall = CloudAge > CloudFallTime;
	const TPointArea area{static_cast<float>(GameOffsetX), static_cast<float>(GameOffsetX + GameWidth),
		static_cast<float>(GameOffsetY), static_cast<float>(GameOffsetY + GameHeight)};
	// The points go to a buffer that every explosion shares: the device takes them at once.
	thread_local std::vector<platform::TColorVertex> points;
	if (points.size() < n)
		points.resize(n);
	size_t drawn = 0;
	Living = 0;
	// Block by block, so that a block's columns are still in the cache for each step after the first.
	for (size_t first = 0; first < n; first += ParticleBlock) {
		const size_t m = std::min(ParticleBlock, n - first);
		// The dead move on with the living (it costs less than picking them out); only the living fall.
		if (someMayFall)
			Move<true>(m, dt, &c.X[first], &c.Y[first], &c.VX[first], &c.VY[first], &c.AX[first], &c.AY[first],
				&c.Falling[first]);
		else
			Move<false>(m, dt, &c.X[first], &c.Y[first], &c.VX[first], &c.VY[first], &c.AX[first], &c.AY[first],
				nullptr);
		// A particle past its fall time drops from where it is (a picture's particles die long before).
		for (size_t i = first; someMayFall && i < first + m; ++i)
			if (c.Falling[i] == 0 && c.Phase[i] < DeadPhase) {
				c.Falling[i] = 1;
				c.AX[i] = 0;
				c.VX[i] = 0;
				c.VY[i] = static_cast<float>(RandomReal(8, 15));
				c.AY[i] = static_cast<float>(RandomReal(100, 200));
			}
		Advance(m, dt, &c.VX[first], &c.VY[first], &c.AX[first], &c.AY[first], &c.PhaseTime[first],
			&c.PhaseDuration[first], &c.Phase[first]);
		drawn += Scaled ? GatherScaled(m, &c.Phase[first], &c.X[first], &c.Y[first], &c.AlphaScale[first],
							  &c.Color[first], area, &points[drawn], Living)
						: GatherPicture(m, &c.Phase[first], &c.X[first], &c.Y[first], &c.Color[first], area,
							  &points[drawn], Living);
	}
	CloudAge += dt;
	// Once most have died the living move down over the dead, in their order.
	if (Living * 2 < n)
		Compact();
	DrawPoints(points.data(), drawn);
}

void TParticleExplosion::Compact()
{
	TParticleColumns &c = Cloud;
	size_t living = 0;
	for (size_t i = 0; i < c.Size(); ++i) {
		if (c.Phase[i] >= DeadPhase)
			continue;
		if (living != i)
			c.Move(i, living);
		++living;
	}
	c.Resize(living);
}

void TParticleExplosion::DrawPoints(const platform::TColorVertex *points, size_t count)
{
	if (count == 0 || RenderDevice == nullptr || !RenderDevice->Device)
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
	device.DrawPoints(points, static_cast<int>(count));
}

} // namespace vantero
