// The board's effects: every cell bursts into particles when its element is removed with effects,
// and the tile pictures are found again when the sprite pool's packs change under a running board.

#include "FieldTestKit.h"
#include "ParticleTestKit.h"

namespace vantero::fieldtest {
namespace {

using particletest::DeviceKeys;
using particletest::MakeFilledPicture;
using particletest::TSoftwareDevice;

class FieldEffectsTest : public FieldTest {
protected:
	void TearDown() override
	{
		Board.reset();
		Screen.reset();
		Pool.Clear();
		Device.reset();
		FieldTest::TearDown();
	}

	// Gives every gem picture real pixels (8 x 8, opaque), found before the blank ones.
	void PaintGems()
	{
		std::vector<TSpritePool::TSequenceEntry> painted;
		for (const TSpritePool::TSequenceEntry &entry : Pool.Sequences) {
			if (entry.Sequence->Name.rfind("elements/marble", 0) != 0)
				continue;
			auto sequence = std::make_unique<TSequence>(entry.Sequence->Name, true);
			for (int i = 0; i < entry.Sequence->FrameCount(); ++i)
				sequence->AddFrame(MakeFilledPicture(Pack, 8, 8, 0xFF808080u));
			painted.push_back({"painted", std::move(sequence)});
		}
		Pool.Sequences.insert(Pool.Sequences.begin(), std::make_move_iterator(painted.begin()),
			std::make_move_iterator(painted.end()));
	}

	std::unique_ptr<TSoftwareDevice> Device;
	TTexturePack Pack{false};
};

TEST_F(FieldEffectsTest, ARemovalWithEffectsBurstsTheCellsPictureAndTheBurstRunsOut)
{
	LoadDocument(NoMoveBackground(), "", "", DeviceKeys());
	Device = std::make_unique<TSoftwareDevice>(64, 48); // the points fall outside: only the particles matter here
	PaintGems();
	struct TCase {
		bool WithEffects;
		size_t Particles;
	};
	for (const TCase &c : {TCase{false, 0}, TCase{true, 64}}) {
		SCOPED_TRACE(c.WithEffects);
		TField &board = MakeBoard();
		board.KillElement(4, 4, false, c.WithEffects, false);
		const TParticleExplosion &burst = *board.Cell(4, 4).Explosion;
		EXPECT_EQ(burst.Particles().size(), c.Particles);
		EXPECT_EQ(burst.Finished, !c.WithEffects);
		// Every other cell stays idle.
		EXPECT_TRUE(board.Cell(4, 5).Explosion->Finished);
		// The board advances and draws the burst every frame, paused or not; it is over within its longest life.
		board.Paused = true;
		for (int frame = 0; frame < 170; ++frame)
			board.Update();
		EXPECT_TRUE(burst.Finished);
		EXPECT_TRUE(burst.Particles().empty());
		// Its room went back to the board's store.
		EXPECT_EQ(burst.Room(), 0u);
	}
}

TEST_F(FieldEffectsTest, TilePicturesAreFoundAgainAfterAPackIsReplacedByOneOfTheSameSize)
{
	TField &board = Load(PairsBackground());
	board.Update();
	const std::string name = "levels/01/field" + std::string(1, static_cast<char>('a' + board.Cell(0, 0).TileLevel));
	ASSERT_NE(board.Cell(0, 0).TileSprite, nullptr);
	EXPECT_EQ(board.Cell(0, 0).TileSprite, &Pool.GetSequence(name).Frame(0));

	// The pack goes and another with as many sequences comes. The old sequences are kept alive here so
	// that the new ones cannot take their addresses: the board must not go on using them.
	std::vector<std::unique_ptr<TSequence>> old;
	for (TSpritePool::TSequenceEntry &entry : Pool.Sequences)
		old.push_back(std::move(entry.Sequence));
	const size_t count = Pool.Sequences.size();
	Pool.RemovePack("bot");
	ASSERT_TRUE(Pool.Sequences.empty());
	AddBoardSequences(Pool, 50, 2);
	ASSERT_EQ(Pool.Sequences.size(), count);
	board.Update();
	EXPECT_EQ(board.Cell(0, 0).TileSprite, &Pool.GetSequence(name).Frame(0));
}

} // namespace
} // namespace vantero::fieldtest
