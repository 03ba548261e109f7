// Damaged field texts of a sublevel: every mutation of a valid board either builds a board that
// starts and plays a while, or fails with the board's own messages.

#include "FieldTestKit.h"

#include "../text/MutationKit.h"

namespace vantero::fieldtest {
namespace {

class FieldTextMutation : public FieldTest {};

TEST_F(FieldTextMutation, DamagedFieldTextsBuildOrFailWithTheirMessages)
{
	const std::string valid = "#..1234..#\n@.a.55.x.@\n$$$$$$$$$$\n1234567123\n..........\n"
							  "..b..c..y.\n7777777777\n.#.#.#.#.#\n##########\n..........\n";
	// The board's own characters, blanks and characters it does not know.
	const std::vector<std::string> words = {"#", ".", "$", "@", "a", "b", "c", "x", "y", "1", "7", "8", "0", "z", " ",
		"\t", "\r\n", "##########", "@@@@@@@@@@", "xxxxxxxxxx", "\xC3\xA9"};
	std::mt19937 random(23);
	int built = 0, refused = 0;
	for (int i = 0; i < 300; ++i) {
		// (A zero byte cannot stand in the game data's XML.)
		std::string text = mutation::Mutated(valid, random, words);
		std::replace(text.begin(), text.end(), '\0', ' ');
		SCOPED_TRACE(text);
		LoadDocument("<![CDATA[" + text + "]]>", "", "<Block LowerBound=\"10\" UpperBound=\"30\" SpriteIndex=\"20\"/>", "", i % 2);
		try {
			TField &board = MakeBoard(i % 4);
			for (int r = 0; r < 10; ++r)
				for (int c = 0; c < 10; ++c)
					if (board.Cell(r, c).Hole) {
						EXPECT_EQ(board.ElementAt(r, c), nullptr);
					}
			board.Start();
			RunUntil([] { return false; }, 1.0);
			++built;
		} catch (const EGameError &error) {
			const std::string message = error.what();
			EXPECT_TRUE(message == "Invalid Field format" || message.starts_with("Unknown element type: ")) << message;
			++refused;
		}
		ErrorRaised = false;
	}
	EXPECT_GT(built, 0);
	EXPECT_GT(refused, 0);
}

} // namespace
} // namespace vantero::fieldtest
