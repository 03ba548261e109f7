#include "screens/UFireWork.h"

#include "audio/IGSoundEngine.h"
#include "config/UUtils.h"
#include "play/UBoardInput.h"
#include "play/UParticleExplosion.h"
#include "render/UD3DDevice.h"
#include "render/USprite.h"
#include "render/USpritePool.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vantero {

namespace {

// The colours of the bursts (ARGB).
constexpr std::array<uint32_t, 4> FireWorkColors{0xFF20FF20, 0xFFFFFF20, 0xFF20FFFF, 0xFFFF40FF};
// Every burst whose index is a multiple of this shakes the controllers while it runs.
constexpr size_t ShakeEvery = 5;
// Full vibration speed.
constexpr uint16_t FullSpeed = 0xFFFF;

// How a spark is drawn over the burst's own 1-2 pixel points, so that the bursts read on the light
// parchment at both layouts: a streak behind it along its flight, a darker halo that sets it off
// from the background, a large core in its colour and a white-hot centre while it is young.
// Streak: this many dots, each this many seconds of flight further back.
constexpr int StreakDots = 4;
constexpr double StreakStep = 0.014;
// Point sizes (pixels).
constexpr float HaloSize = 7.0f;
constexpr float CoreSize = 3.0f;
constexpr float StreakSize = 2.0f;
constexpr float HotSize = 1.5f;
// The burst fades its fast sparks least; slow ones would vanish at once, so every spark is lifted
// to at least this share of its phase's alpha.
constexpr double AlphaFloor = 0.35;

uint32_t WithAlpha(uint32_t Argb, double Alpha)
{
	const auto a = static_cast<uint32_t>(std::clamp(Alpha, 0.0, 255.0) + 0.5);
	return (Argb & 0x00FFFFFFu) | a << 24;
}

// Each channel moved the share towards white (Share > 0) or black (Share < 0).
uint32_t Tinted(uint32_t Argb, double Share)
{
	uint32_t result = Argb & 0xFF000000u;
	for (int shift = 0; shift <= 16; shift += 8) {
		const double c = (Argb >> shift) & 0xFF;
		const double to = Share > 0 ? c + (255 - c) * Share : c * (1 + Share);
		result |= static_cast<uint32_t>(std::clamp(to, 0.0, 255.0) + 0.5) << shift;
	}
	return result;
}

// Alpha of a living spark: its fade phase lifted to AlphaFloor.
double SparkAlpha(const TParticle &P)
{
	const double phase = ParticleFadeTable[static_cast<size_t>(std::clamp(P.Phase, 0, 9))];
	return phase * std::max(static_cast<double>(P.AlphaScale), AlphaFloor);
}

// The frame of the spark picture for a burst colour (the white-hot frame comes after the four).
int SparkFrame(uint32_t Argb)
{
	for (size_t i = 0; i < FireWorkColors.size(); ++i)
		if ((FireWorkColors[i] & 0xFFFFFFu) == (Argb & 0xFFFFFFu))
			return static_cast<int>(i);
	return 0;
}
constexpr int HotFrame = 4;
// The spark picture's width, and the share of it drawn for a spark, a dot of its streak and its
// white-hot centre.
struct TSparkSizes {
	double Picture = 20, Spark = 0.8, Streak = 0.4, Hot = 0.45;
};
constexpr TSparkSizes SparkSize;

// A rectangle of game-area pixels the sparks keep out of.
struct TClearArea {
	double Left, Top, Right, Bottom;
	bool Holds(double X, double Y) const { return X >= Left && X <= Right && Y >= Top && Y <= Bottom; }
};

// Draws every living spark of the burst as a soft round glow in its colour with a fading streak
// behind it along its flight and a white-hot centre while it is young, outside the clear area.
void DrawSparkSprites(const TParticleExplosion &Burst, TSequence &Sparks, const TClearArea &Clear)
{
	for (const TParticle &p : Burst.Particles()) {
		const double x = p.X - GameOffsetX;
		const double y = p.Y - GameOffsetY;
		if (x < 0 || x > GameWidth || y < 0 || y > GameHeight || Clear.Holds(x, y))
			continue;
		const double a = SparkAlpha(p);
		const auto glow = [&](int frame, double scale, double px, double py, double alpha) {
			const double half = SparkSize.Picture * scale / 2;
			DrawSprite(Sparks.Frame(frame), static_cast<int>(std::clamp(alpha, 0.0, 255.0) + 0.5), 0, scale, px - half, py - half);
		};
		const int frame = SparkFrame(p.Color);
		for (int k = StreakDots; k >= 1; --k)
			glow(frame, SparkSize.Streak, x - p.VX * StreakStep * k, y - p.VY * StreakStep * k,
				a * 0.6 * (1.0 - static_cast<double>(k) / (StreakDots + 1)));
		glow(frame, SparkSize.Spark, x, y, a);
		if (p.Phase < 3)
			glow(HotFrame, SparkSize.Hot, x, y, a);
	}
}

// Draws the halo, streak, core and hot centre of every living spark of the burst as points, where
// the spark picture is not loaded.
void DrawSparkGlow(const TParticleExplosion &Burst, const TClearArea &Clear)
{
	if (RenderDevice == nullptr || !RenderDevice->Device || Burst.Finished)
		return;
	platform::IRenderBackend &device = *RenderDevice->Device;
	platform::TRenderStates &states = device.States;
	device.SetTexture(nullptr);
	states.CullNone = true;
	states.DepthTest = false;
	states.FlatShading = true;
	states.Lighting = false;
	states.AlphaTest = false;
	states.AlphaBlend = true;
	states.SrcBlend = platform::TBlend::SrcAlpha;
	states.DestBlend = platform::TBlend::InvSrcAlpha;
	states.AlphaOp = platform::TStageOp::SelectArg1;
	states.AlphaArg1 = platform::TStageArg::Diffuse;

	const std::vector<TParticle> sparks = Burst.Particles();
	std::vector<platform::TColorVertex> points;
	points.reserve(sparks.size() * StreakDots);
	const auto layer = [&](float size, auto &&add) {
		points.clear();
		for (const TParticle &p : sparks)
			if (p.X >= GameOffsetX && p.X <= GameOffsetX + GameWidth && p.Y >= GameOffsetY
				&& p.Y <= GameOffsetY + GameHeight && !Clear.Holds(p.X - GameOffsetX, p.Y - GameOffsetY))
				add(p, SparkAlpha(p));
		if (points.empty())
			return;
		states.PointSize = size;
		device.DrawPoints(points.data(), static_cast<int>(points.size()));
	};
	const auto at = [&](double x, double y, uint32_t color) {
		points.push_back(platform::TColorVertex{static_cast<float>(x), static_cast<float>(y), 0.0f, color});
	};
	layer(HaloSize, [&](const TParticle &p, double a) { at(p.X, p.Y, WithAlpha(Tinted(p.Color, -0.55), a * 0.22)); });
	layer(StreakSize, [&](const TParticle &p, double a) {
		for (int k = 1; k <= StreakDots; ++k)
			at(p.X - p.VX * StreakStep * k, p.Y - p.VY * StreakStep * k,
				WithAlpha(p.Color, a * (1.0 - static_cast<double>(k) / (StreakDots + 1))));
	});
	layer(CoreSize, [&](const TParticle &p, double a) { at(p.X, p.Y, WithAlpha(Tinted(p.Color, -0.15), a)); });
	layer(HotSize, [&](const TParticle &p, double a) {
		if (p.Phase < 3)
			at(p.X, p.Y, WithAlpha(Tinted(p.Color, 0.7), a));
	});
}

} // namespace

TFireWork::TFireWork() = default;
TFireWork::~TFireWork() = default;

void TFireWork::Launch()
{
	if (SoundEngine)
		SoundEngine->PlaySound("fx/firework", -1);
	Countdown = RandomReal(0.2, 1.0);
	auto burst = std::make_unique<TParticleExplosion>();
	const uint32_t color = FireWorkColors[static_cast<size_t>(RandomInt(static_cast<int>(FireWorkColors.size())))];
	double x = 0;
	double y = 0;
	if (ClearRight > ClearLeft) {
		// Beside the words: the middle half of the free band on a random side, in the upper half.
		const bool left = RandomInt(2) == 0;
		const double from = left ? 0 : ClearRight;
		const double to = left ? ClearLeft : GameWidth;
		x = RandomReal(from + (to - from) * 0.25, from + (to - from) * 0.75);
		y = RandomReal(GameHeight * 0.12, GameHeight * 0.5);
	} else {
		x = RandomReal(200, GameWidth - 200);
		y = RandomReal(100, 200);
	}
	burst->Firework(color, x, y);
	Explosions.push_back(std::move(burst));
}

void TFireWork::Update()
{
	if (Enabled) {
		if (Countdown >= 0)
			SubFrameTime(Countdown);
		else
			Launch();
	}
	for (size_t i = 0; i < Explosions.size(); ++i) {
		std::unique_ptr<TParticleExplosion> &burst = Explosions[i];
		if (!burst)
			continue;
		if (burst->Finished) {
			burst.reset();
			continue;
		}
		Vibrate(0, 0);
		burst->UpdateAndDraw();
		const TClearArea clear{ClearLeft, ClearTop, ClearRight, ClearBottom};
		if (TSequence *const sparks = SpritePool != nullptr ? SpritePool->FindSequence("stuff/spark") : nullptr;
			sparks != nullptr && sparks->FrameCount() > HotFrame)
			DrawSparkSprites(*burst, *sparks, clear);
		else
			DrawSparkGlow(*burst, clear);
		if (i % ShakeEvery == 0)
			Vibrate(FullSpeed, 0);
	}
}

void TFireWork::KeepClearOf(double Left, double Top, double Right, double Bottom)
{
	ClearLeft = Left;
	ClearTop = Top;
	ClearRight = Right;
	ClearBottom = Bottom;
}

} // namespace vantero
