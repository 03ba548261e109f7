// The board's controller cell buttons: real buttons in the manager's widget tree that play the
// board through focus navigation and Enter, and that leave the tree with the board.

#include "FieldTestKit.h"
#include "play/UBoardInput.h"
#include "scene/UGButton.h"
#include "scene/UGWidget.h"

namespace vantero::fieldtest {
namespace {

// A manager whose current widget is a screen with one ordinary button of its own.
class TTreeManager : public TBotManager {
public:
	TGWidget *GetCurrentWidget() override { return Tree; }
	TGWidget *Tree = nullptr;
};

class CellButtonTest : public FieldTest {
protected:
	void SetUp() override
	{
		FieldTest::SetUp();
		Screen_ = std::make_unique<TGWidgetScreen>();
		// The screen's own button sits right of the board and below it.
		TGButton &menu = Screen_->AddChild<TGButton>();
		menu.Name = "bt_menu";
		menu.SetPictures("elements/cellselection");
		menu.LastKey().X = 750;
		menu.LastKey().Y = 560;
		TreeManager.Tree = Screen_.get();
		ControllerConnectedHandler = [this] { return Connected; };
	}
	void TearDown() override
	{
		ControllerConnectedHandler = nullptr;
		FieldTest::TearDown();
		Screen_.reset();
	}

	// A started board on the loaded document that reaches the tree manager.
	TField &StartBoard(const std::string &field)
	{
		LoadDocument(field);
		Screen = std::make_unique<TBotGameScreen>(&Root->Level().Item(0), SubLevel(), 1);
		Board = std::make_unique<TField>(*Screen, 0, TreeManager);
		Board->Start();
		return *Board;
	}

	std::vector<TGButton *> CellButtonsInTree() const
	{
		std::vector<TGButton *> found;
		for (int i = 0; i < Screen_->ChildCount(); ++i)
			if (Screen_->ChildAt(i).Name == "btfield")
				found.push_back(static_cast<TGButton *>(&Screen_->ChildAt(i)));
		return found;
	}

	void Key(int key)
	{
		TGMessage message = TGMessage::Key(key);
		Screen_->Broadcast(message);
	}

	bool Connected = true;
	TTreeManager TreeManager;
	std::unique_ptr<TGWidgetScreen> Screen_;
};

TEST_F(CellButtonTest, OneButtonPerCellWithAnElementOnlyWithAController)
{
	// Two holes ('#') in the first row: 98 cells hold an element.
	const std::string field = Put(PairsBackground(), {{0, 3, '#'}, {0, 4, '#'}});
	struct TCase {
		bool Connected;
		size_t Buttons;
	};
	for (const TCase &c : {TCase{true, 98}, TCase{false, 0}}) {
		SCOPED_TRACE(c.Connected);
		Connected = c.Connected;
		TField &board = StartBoard(field);
		const std::vector<TGButton *> buttons = CellButtonsInTree();
		EXPECT_EQ(buttons.size(), c.Buttons);
		EXPECT_EQ(board.GetCellButtonsShown(), c.Connected);
		if (!buttons.empty()) {
			double x = 0;
			double y = 0;
			CellToPixel(0, 0, x, y);
			EXPECT_DOUBLE_EQ(buttons[0]->GetCurrent().X, x);
			EXPECT_DOUBLE_EQ(buttons[0]->GetCurrent().Y, y);
			EXPECT_EQ(buttons[0]->GetCurrent().SpriteName, "elements/cellselection");
			// The holes have no button: the first row's fourth button is over column 5.
			CellToPixel(5, 0, x, y);
			EXPECT_DOUBLE_EQ(buttons[3]->GetCurrent().X, x);
		}
		// Freeing the board takes its buttons out of the tree and leaves the screen's own.
		Board.reset();
		EXPECT_TRUE(CellButtonsInTree().empty());
		ASSERT_EQ(Screen_->ChildCount(), 1);
		EXPECT_EQ(Screen_->ChildAt(0).Name, "bt_menu");
	}
}

TEST_F(CellButtonTest, AControllerPlaysASwapWithArrowsAndEnter)
{
	// Rows alternate 5566556655 / 6655665566: swapping (0,2) with (1,2) makes two lines.
	TField &board = StartBoard(PairsBackground());
	ASSERT_TRUE(RunUntil([&] { return board.State == fsIdle; }));
	const int below = Kind(1, 2);

	// The first arrow focuses the first control (the screen's own button), the next one enters the board.
	Key(KeyLeft);
	Key(KeyLeft);
	ASSERT_NE(Screen_->FocusedControl(), nullptr);
	ASSERT_EQ(Screen_->FocusedControl()->Name, "btfield");
	// Whatever cell the focus entered on, walk to row 0, column 2.
	for (int i = 0; i < 10; ++i)
		Key(KeyUp);
	for (int i = 0; i < 10; ++i)
		Key(KeyLeft);
	Key(KeyRight);
	Key(KeyRight);
	double x = 0;
	double y = 0;
	CellToPixel(2, 0, x, y);
	EXPECT_DOUBLE_EQ(Screen_->FocusedControl()->GetCurrent().X, x);
	EXPECT_DOUBLE_EQ(Screen_->FocusedControl()->GetCurrent().Y, y);

	Key(KeyEnter);
	EXPECT_EQ(board.State, fsSelected);
	EXPECT_EQ(board.FirstCell, (TCellPos{2, 0}));
	EXPECT_FALSE(board.MousePressed);
	// Moving the focus alone selects nothing.
	Key(KeyDown);
	EXPECT_EQ(board.State, fsSelected);
	Key(KeyEnter);
	EXPECT_NE(board.State, fsSelected);
	ASSERT_TRUE(RunUntil([&] { return board.State == fsIdle; }));
	EXPECT_GT(Screen->Score, 0);
	EXPECT_NE(Kind(1, 2), below);
}

TEST_F(CellButtonTest, PressingTheMouseOnACellButtonPressesTheBoard)
{
	TField &board = StartBoard(PairsBackground());
	ASSERT_TRUE(RunUntil([&] { return board.State == fsIdle; }));
	double x = 0;
	double y = 0;
	CellToPixel(4, 3, x, y);
	TGMessage move = TGMessage::Mouse(GM_MouseMove, static_cast<int>(x) + 10, static_cast<int>(y) + 10);
	board.MouseMove(move.X, move.Y);
	Screen_->Broadcast(move);
	TGMessage down = TGMessage::Mouse(GM_MouseDown, move.X, move.Y);
	Screen_->Broadcast(down);
	EXPECT_TRUE(board.MousePressed);
	EXPECT_EQ(board.State, fsSelected);
	EXPECT_EQ(board.FirstCell, (TCellPos{4, 3}));
}

} // namespace
} // namespace vantero::fieldtest
