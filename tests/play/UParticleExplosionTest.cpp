// Particle explosions: the colour rule of picture particles, which pixels become particles and
// where, the fade through ten phases, the firework's brightness and fall, the game-area rule of
// drawing, bursting what a figure shows, room taken ahead of a burst, and the board's store of
// burst room lending it and taking it back.

#include "ParticleTestKit.h"

#include "config/UConfig.h"
#include "play/UBurstRoom.h"
#include "play/UParticleColumns.h"
#include "play/UParticleExplosion.h"
#include "render/USpritePool.h"
#include "scene/UAnimation.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

namespace vantero::particletest {
namespace {

class ParticleTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		SavedConfig = Config;
		SavedPool = SpritePool;
		Saved = {GameWidth, GameHeight, GameOffsetX, GameOffsetY};
		GameWidth = 64;
		GameHeight = 48;
		GameOffsetX = 0;
		GameOffsetY = 0;
		FrameTime = 0.03;
		SeedRandom(5);
		// Still particles that live ten phases of 0.1 s, unless a test says otherwise.
		Keys = {{"ParticleMinVel", "0"}, {"ParticleMaxVel", "0"}, {"ParticleMinAcc", "0"}, {"ParticleMaxAcc", "0"},
			{"ParticleGravityAcc", "0"}, {"ParticleMinTime", "1,0"}, {"ParticleMaxTime", "1,0"},
			{"FireWorkParticleMinVel", "80"}, {"FireWorkParticleMaxVel", "260"}, {"FireWorkParticleMinAcc", "40"},
			{"FireWorkParticleMaxAcc", "120"}, {"FireWorkParticleMinTime", "1,2"}, {"FireWorkParticleMaxTime", "2,2"},
			{"FireWorkFallTime", "0,495"}, {"FireWorkParticleCount", "60"}, {"Force16Bit", "0"},
			{"MinimumVideoMemoryTo32Bit", "0"}};
		UseKeys();
		Device = std::make_unique<TSoftwareDevice>(64, 48);
		Device->Backend().Clear(0xFF000000u);
	}
	void TearDown() override
	{
		Device.reset();
		Config = SavedConfig;
		SpritePool = SavedPool;
		GameWidth = Saved[0];
		GameHeight = Saved[1];
		GameOffsetX = Saved[2];
		GameOffsetY = Saved[3];
		FrameTime = 0;
		ErrorRaised = false;
	}

	// Makes the configuration of Keys.
	void UseKeys()
	{
		std::string xml = "<Vantero";
		for (const auto &[key, value] : Keys)
			xml += " " + key + "=\"" + value + "\"";
		xml += "/>";
		ASSERT_TRUE(Document.load_string(xml.c_str()));
		Root = GetVantero(Document);
		Config = Root.get();
	}

	std::map<std::string, std::string> Keys;
	std::unique_ptr<TSoftwareDevice> Device;
	TTexturePack Pack{false};
	TParticleExplosion Explosion;

private:
	pugi::xml_document Document;
	std::unique_ptr<TXMLVanteroType> Root;
	TXMLVanteroType *SavedConfig = nullptr;
	TSpritePool *SavedPool = nullptr;
	std::array<int, 4> Saved{};
};

TEST_F(ParticleTest, PictureColoursAreWarmedAndTheirAlphaKept)
{
	EXPECT_EQ(TParticleExplosion::WarmColor(0xFFFFFFFFu), 0xFFFFFFB2u);
	EXPECT_EQ(TParticleExplosion::WarmColor(0xFF000000u), 0xFF323232u);
	// Red 100 -> 150; green 150 -> 185; blue 101 -> 100.5 -> 100 (half to even); alpha 0x80 stays.
	EXPECT_EQ(TParticleExplosion::WarmColor(0x80649665u), 0x8096B964u);
	// Blue 103 -> 101.5 -> 102 (half to even); green 5 -> 54.5 -> 54.
	EXPECT_EQ(TParticleExplosion::WarmColor(0x01000567u), 0x01323666u);
}

TEST_F(ParticleTest, EveryVisiblePixelBecomesAParticleAtItsPlaceRowByRow)
{
	GameOffsetX = 3;
	GameOffsetY = 2;
	Keys["ParticleMinVel"] = Keys["ParticleMaxVel"] = "100";
	Keys["ParticleGravityAcc"] = "300";
	UseKeys();
	// The magenta key colour is transparent in pictures; alpha 1 still makes a particle.
	const auto picture = MakePicture(Pack, 3, 2,
		{0xFFFFFFFFu, 0x00FFFFFFu, 0xFF000000u, 0xFFFF00FFu, 0x01000567u, 0xFF102030u});
	Explosion.Burst(*picture, 10, 20);
	EXPECT_FALSE(Explosion.Finished);
	ASSERT_EQ(Explosion.Particles().size(), 4u);
	struct TExpected {
		double X, Y;
		uint32_t Color;
	};
	const TExpected expected[] = {{13, 22, 0xFFFFFFB2u}, {15, 22, 0xFF323232u}, {14, 23, 0x01323666u},
		{15, 23, TParticleExplosion::WarmColor(0xFF102030u)}};
	for (size_t i = 0; i < 4; ++i) {
		const TParticle p = Explosion.Particles()[i];
		SCOPED_TRACE(i);
		EXPECT_DOUBLE_EQ(p.X, expected[i].X);
		EXPECT_DOUBLE_EQ(p.Y, expected[i].Y);
		EXPECT_EQ(p.Color, expected[i].Color);
		EXPECT_NEAR(std::hypot(p.VX, p.VY), 100, 1e-4);
		EXPECT_DOUBLE_EQ(p.AY, 300);
		EXPECT_DOUBLE_EQ(p.FallTime, 100);
		EXPECT_FLOAT_EQ(p.PhaseDuration, 0.1f);
	}

	// A picture without a visible pixel: no particles, finished at the next frame.
	const auto clear = MakeFilledPicture(Pack, 4, 4, 0x00FFFFFFu);
	Explosion.Burst(*clear, 0, 0);
	EXPECT_TRUE(Explosion.Particles().empty());
	EXPECT_FALSE(Explosion.Finished);
	Explosion.UpdateAndDraw();
	EXPECT_TRUE(Explosion.Finished);
}

TEST_F(ParticleTest, BurstSpeedsAccelerationsAndPhasesSpreadEvenlyOverTheirRangesInEveryDirection)
{
	Keys["ParticleMinVel"] = "60";
	Keys["ParticleMaxVel"] = "220";
	Keys["ParticleMinAcc"] = "20";
	Keys["ParticleMaxAcc"] = "80";
	Keys["ParticleGravityAcc"] = "300";
	Keys["ParticleMaxTime"] = "1,6";
	UseKeys();
	const auto picture = MakeFilledPicture(Pack, 40, 40, 0xFF808080u);
	Explosion.Burst(*picture, 0, 0);
	ASSERT_EQ(Explosion.Particles().size(), 1600u);

	// Each quantity, its range and its value of a particle; every quarter of its range gets 15% to 35%.
	struct TQuantity {
		const char *Name;
		double Min, Max;
		double (*Of)(const TParticle &);
	};
	const TQuantity quantities[] = {
		{"speed", 60, 220, [](const TParticle &p) -> double { return std::hypot(p.VX, p.VY); }},
		{"acceleration", 20, 80, [](const TParticle &p) -> double { return std::hypot(p.AX, p.AY - 300); }},
		{"phase length", 0.1, 0.16, [](const TParticle &p) -> double { return p.PhaseDuration; }},
		{"direction", -M_PI, M_PI, [](const TParticle &p) -> double { return std::atan2(p.VY, p.VX); }},
	};
	for (const TQuantity &q : quantities) {
		SCOPED_TRACE(q.Name);
		std::array<int, 4> quarters{};
		for (const TParticle &p : Explosion.Particles()) {
			const double value = q.Of(p);
			ASSERT_GE(value, q.Min - 1e-3);
			ASSERT_LE(value, q.Max + 1e-3);
			++quarters[static_cast<size_t>(std::clamp(static_cast<int>((value - q.Min) / (q.Max - q.Min) * 4), 0, 3))];
		}
		for (const int n : quarters) {
			EXPECT_GT(n, 240);
			EXPECT_LT(n, 560);
		}
	}
	// The acceleration (without the pull) points along the motion; the colour is the warmed grey.
	for (const TParticle &p : Explosion.Particles()) {
		EXPECT_NEAR(p.VX * (p.AY - 300) - p.VY * p.AX, 0, 0.05); // stored as floats
		EXPECT_GT(p.VX * p.AX + p.VY * (p.AY - 300), 0);
		EXPECT_EQ(p.Color, TParticleExplosion::WarmColor(0xFF808080u));
	}
}

TEST_F(ParticleTest, ParticlesFadeThroughTenPhasesAndDieAfterTheLast)
{
	// Phases of 0.1 s at 0.03 s a frame: a phase ends on the fourth frame (0.12 > 0.1).
	const auto picture = MakeFilledPicture(Pack, 1, 1, 0xFFFFFFFFu);
	Explosion.Burst(*picture, 20, 10);
	std::vector<int> alphas;
	for (int frame = 0; frame < 60 && !Explosion.Finished; ++frame) {
		Explosion.UpdateAndDraw();
		if (!Explosion.Particles().empty())
			alphas.push_back(static_cast<int>(Explosion.Particles()[0].Color >> 24));
	}
	std::vector<int> expected;
	for (size_t phase = 0; phase < 10; ++phase)
		for (int f = 0; f < (phase == 0 ? 3 : 4); ++f)
			expected.push_back(ParticleFadeTable[phase]);
	EXPECT_EQ(alphas, expected);
	EXPECT_TRUE(Explosion.Finished);
	EXPECT_TRUE(Explosion.Particles().empty());
}

// The board's store lends a room to each burst as it starts and takes it back once the burst is over;
// a burst on borrowed room is particle for particle the burst on room of its own.
TEST_F(ParticleTest, TheBurstRoomStoreLendsRoomAndTakesItBackOnceABurstIsOver)
{
	const auto picture = MakeFilledPicture(Pack, 4, 3, 0xFFC08040u);
	const auto small = MakeFilledPicture(Pack, 2, 2, 0xFFC08040u);
	SeedRandom(9);
	TParticleExplosion own;
	own.Burst(*picture, 20, 10);
	own.UpdateAndDraw();

	TBurstRoom store(2, 12);
	ASSERT_EQ(store.Stored(), 2u);
	std::array<TParticleExplosion, 3> bursts;
	for (TParticleExplosion &burst : bursts)
		store.Lend(burst);
	// Two rooms to lend: the third burst goes without and takes memory of its own when it bursts.
	EXPECT_EQ(store.Stored(), 0u);
	EXPECT_EQ(bursts[0].Room(), 12u);
	EXPECT_EQ(bursts[1].Room(), 12u);
	EXPECT_EQ(bursts[2].Room(), 0u);

	SeedRandom(9);
	bursts[0].Burst(*picture, 20, 10);
	bursts[1].Burst(*picture, 20, 10);
	bursts[2].Burst(*small, 20, 10);
	bursts[0].UpdateAndDraw();
	EXPECT_EQ(bursts[0].Room(), 12u);
	const std::vector<TParticle> expected = own.Particles(), borrowed = bursts[0].Particles();
	ASSERT_EQ(borrowed.size(), expected.size());
	for (size_t i = 0; i < expected.size(); ++i) {
		EXPECT_EQ(borrowed[i].X, expected[i].X);
		EXPECT_EQ(borrowed[i].Y, expected[i].Y);
		EXPECT_EQ(borrowed[i].Color, expected[i].Color);
		EXPECT_EQ(borrowed[i].PhaseDuration, expected[i].PhaseDuration);
	}

	// A running burst keeps its room and its particles, and takes no second one.
	store.TakeBack(bursts[0]);
	EXPECT_EQ(bursts[0].Room(), 12u);
	EXPECT_EQ(bursts[0].Particles().size(), expected.size());
	for (int frame = 0; frame < 60; ++frame)
		for (TParticleExplosion &burst : bursts)
			burst.UpdateAndDraw();
	for (const TParticleExplosion &burst : bursts)
		ASSERT_TRUE(burst.Finished);

	// The third burst's room is too small for a whole burst: it goes back to the heap, not to the store.
	store.TakeBack(bursts[2]);
	EXPECT_EQ(bursts[2].Room(), 0u);
	EXPECT_EQ(store.Stored(), 0u);
	store.TakeBack(bursts[0]);
	store.TakeBack(bursts[1]);
	EXPECT_EQ(store.Stored(), 2u);
	EXPECT_EQ(bursts[0].Room(), 0u);
	EXPECT_EQ(bursts[1].Room(), 0u);
	// A full store frees what comes back beyond it; the next burst borrows again.
	bursts[2].Burst(*picture, 20, 10);
	for (int frame = 0; frame < 60; ++frame)
		bursts[2].UpdateAndDraw();
	store.TakeBack(bursts[2]);
	EXPECT_EQ(bursts[2].Room(), 0u);
	EXPECT_EQ(store.Stored(), 2u);
	store.Lend(bursts[2]);
	EXPECT_EQ(bursts[2].Room(), 12u);
	EXPECT_EQ(store.Stored(), 1u);
}

// A burst takes room for the pixels its picture shows, not for the whole picture: a room of that
// many particles is used as it is, never grown (the board's rooms are smaller than a cell).
TEST_F(ParticleTest, ABurstTakesRoomForTheVisiblePixelsAlone)
{
	const auto picture = MakePicture(Pack, 4, 2, {0xFFC08040u, 0, 0, 0xFF102030u, 0, 0x01405060u, 0, 0});
	TBurstRoom store(1, 3);
	TParticleExplosion burst;
	store.Lend(burst);
	ASSERT_EQ(burst.Room(), 3u);
	burst.Burst(*picture, 20, 10);
	EXPECT_EQ(burst.Count(), 3u);
	EXPECT_EQ(burst.Room(), 3u);
}

TEST_F(ParticleTest, OnlyParticlesInsideTheGameAreaAreDrawnButAllLive)
{
	const auto picture = MakeFilledPicture(Pack, 1, 1, 0xFF000000u);
	Explosion.Burst(*picture, 20, 10);
	Explosion.UpdateAndDraw();
	// The 2 x 2 point around (20, 10), opaque in its first phase: the warmed colour.
	EXPECT_EQ(Device->PixelAt(20, 10) & 0xFFFFFFu, 0x323232u);

	Device->Backend().Clear(0xFF000000u);
	GameWidth = 19; // the particle is now right of the game area
	for (int frame = 0; frame < 30; ++frame)
		Explosion.UpdateAndDraw();
	EXPECT_EQ(Device->PixelAt(20, 10) & 0xFFFFFFu, 0u);
	EXPECT_FALSE(Explosion.Finished);
	for (int frame = 0; frame < 30; ++frame)
		Explosion.UpdateAndDraw();
	EXPECT_TRUE(Explosion.Finished);
}

TEST_F(ParticleTest, FireworkBrightnessGrowsWithSpeedAndParticlesFallAfterTheFallTime)
{
	FrameTime = 0.01;
	GameOffsetX = 7;
	Explosion.Firework(0xFF20FF20u, 100, 50);
	ASSERT_EQ(Explosion.Particles().size(), 60u);
	for (const TParticle &p : Explosion.Particles()) {
		EXPECT_DOUBLE_EQ(p.X, 107);
		EXPECT_DOUBLE_EQ(p.Y, 50);
		const double v = std::hypot(p.VX, p.VY);
		EXPECT_NEAR(p.AlphaScale, std::pow((v - 80) / 180, 2), 1e-5);
		// The acceleration brakes: it points against the motion.
		EXPECT_LE(p.AX * p.VX + p.AY * p.VY, 0);
		EXPECT_EQ(p.Color, 0xFF20FF20u);
	}
	// The fall time (0.495 s) ends between the 50th and the 51st frame, away from float rounding.
	for (int frame = 0; frame < 50; ++frame)
		Explosion.UpdateAndDraw();
	for (const TParticle &p : Explosion.Particles())
		EXPECT_FALSE(p.Falling);
	// From then on they fall, faster and faster, without sideways motion (also on the frames after the
	// first, although they start slower than the 20 pixels a second below which drifting particles stop).
	std::vector<double> speeds;
	for (int frame = 0; frame < 10; ++frame) {
		Explosion.UpdateAndDraw();
		for (const TParticle &p : Explosion.Particles()) {
			ASSERT_TRUE(p.Falling);
			EXPECT_EQ(p.VX, 0);
			EXPECT_GE(p.AY, 100);
			EXPECT_LT(p.AY, 200);
		}
		speeds.push_back(Explosion.Particles()[0].VY);
	}
	EXPECT_GT(speeds.back() - speeds.front(), 9 * 100 * FrameTime - 1e-4);

	// Equal speeds would divide by zero in the brightness: refused.
	Keys["FireWorkParticleMaxVel"] = "80";
	UseKeys();
	EXPECT_THROW(Explosion.Firework(0xFF20FF20u, 100, 50), EGameError);
}

TEST_F(ParticleTest, ExplodeBurstsWhatTheFigureShowsAtItsPlace)
{
	TSpritePool pool(true);
	auto sequence = std::make_unique<TSequence>("characters/blob", true);
	sequence->AddFrame(MakeFilledPicture(Pack, 4, 2, 0xFF000000u));
	sequence->AddFrame(MakeFilledPicture(Pack, 4, 2, 0xFFFFFFFFu));
	pool.AddSequence("test", std::move(sequence));
	SpritePool = &pool;

	TAnimation figure;
	TKey &key = figure.LastKey();
	key.SetSprite("characters/blob");
	key.Align = 5; // anchored at its centre
	key.X = 30;
	key.Y = 20;
	key.Frame = 1;
	Explosion.Explode(figure);
	ASSERT_EQ(Explosion.Particles().size(), 8u);
	EXPECT_DOUBLE_EQ(Explosion.Particles()[0].X, 28);
	EXPECT_DOUBLE_EQ(Explosion.Particles()[0].Y, 19);
	EXPECT_EQ(Explosion.Particles()[0].Color, 0xFFFFFFB2u);

	// A figure without a picture leaves the running explosion as it was.
	TAnimation empty;
	Explosion.Explode(empty);
	EXPECT_EQ(Explosion.Particles().size(), 8u);
	EXPECT_FALSE(Explosion.Finished);
}

// A room of the board's store is taken when the board is made: the particles already there stay, and
// a burst up to that size later keeps the same memory.
TEST(ParticleColumnsTest, ReservedRoomKeepsTheParticlesAndServesTheNextBurstInPlace)
{
	TParticleColumns columns;
	columns.Resize(3);
	TParticle particle;
	particle.X = 7;
	particle.Phase = 3;
	particle.Falling = true;
	columns.Set(2, particle);
	columns.Reserve(2500);
	ASSERT_EQ(columns.Size(), 3u);
	EXPECT_EQ(columns.Get(2).X, 7);
	EXPECT_EQ(columns.Get(2).Phase, 3);
	EXPECT_TRUE(columns.Get(2).Falling);
	const float *x = columns.X.data();
	const uint32_t *color = columns.Color.data();
	columns.Resize(2500);
	EXPECT_EQ(columns.X.data(), x);
	EXPECT_EQ(columns.Color.data(), color);
	// Less room than in use takes nothing away.
	columns.Reserve(10);
	EXPECT_EQ(columns.Size(), 2500u);
}

} // namespace
} // namespace vantero::particletest
