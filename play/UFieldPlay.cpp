// The board's state machine and the player's side of it: selection and swapping, the move search,
// hints, the board-wide blink, the reshuffle, the easter egg, the end animation, tips and the
// controller cell buttons.

#include "play/UField.h"

#include "config/UConfigKeys.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "play/IGameScreen.h"
#include "scene/UGButton.h"
#include "scene/ITipQueue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vantero {

namespace {

// The spiral numbering of the blink: down column 0, along row 9, up column 9, back along row 0, inwards.
const std::array<std::array<int, 10>, 10> &SpiralNumbers()
{
	// Built once, on first use, as a function-local static. Each loop pass numbers one ring (left
	// column downwards, bottom row rightwards, right column upwards, top row leftwards) and then
	// shrinks the ring by one on every side. The outer ring takes 0 to 35, with 9 at the
	// bottom-left, 18 at the bottom-right and 27 at the top-right, and the last cell numbered gets
	// 99.
	static const std::array<std::array<int, 10>, 10> numbers = [] {
		std::array<std::array<int, 10>, 10> n{};
		int top = 0;
		int bottom = 9;
		int left = 0;
		int right = 9;
		int s = 0;
		while (top <= bottom && left <= right) {
			for (int r = top; r <= bottom; ++r)
				n[static_cast<size_t>(r)][static_cast<size_t>(left)] = s++;
			for (int c = left + 1; c <= right; ++c)
				n[static_cast<size_t>(bottom)][static_cast<size_t>(c)] = s++;
			if (left < right)
				for (int r = bottom - 1; r >= top; --r)
					n[static_cast<size_t>(r)][static_cast<size_t>(right)] = s++;
			if (top < bottom)
				for (int c = right - 1; c > left; --c)
					n[static_cast<size_t>(top)][static_cast<size_t>(c)] = s++;
			++top;
			--bottom;
			++left;
			--right;
		}
		return n;
	}();
	return numbers;
}

// Centre of a cell: its top-left plus CellSize div 2.
void CellCentre(int Column, int Row, double &X, double &Y)
{
	CellToPixel(Column, Row, X, Y);
	X += CellSize / 2;
	Y += CellSize / 2;
}

} // namespace

// Seconds a cell waits before it blinks under pattern P. P 0 ripples out from the board's centre
// at 0.1 s per cell of distance: about 0.07 s for cell (4,4) and 0.64 s for a corner. P 1 runs the
// spiral backwards, from the cell numbered 99 at 0 s to the top-left at 0.99 s. P 2 sweeps
// diagonally from 0 to 0.9 s. Any other P snakes row by row, with odd rows right to left. Row and
// Column must be 0 to 9 for the spiral lookup.
double BlinkDelay(int P, int Row, int Column)
{
	switch (P) {
	case 0:
		return 0.1 * std::sqrt((Row - 4.5) * (Row - 4.5) + (Column - 4.5) * (Column - 4.5));
	case 1:
		return 0.01 * (99 - SpiralNumbers()[static_cast<size_t>(Row)][static_cast<size_t>(Column)]);
	case 2:
		return 0.05 * (Row + Column);
	default:
		return 0.01 * (10 * Row + (Row % 2 == 0 ? Column : 9 - Column));
	}
}

// Runs once per frame. The blink and the hover glint run every frame, but the hint timer and the
// state machine advance only on a settled board, one step per settled tick. Most steps set the
// next state before calling their action, so an action that finds work leaves the board in the
// state that waits for it; State is overwritten when the action reports nothing.
void TField::Tick()
{
	UpdateBlink();
	int hoverColumn = 0;
	int hoverRow = 0;
	PixelToCell(MouseX, MouseY, hoverColumn, hoverRow);
	if (TElement *hovered = ElementAt(hoverRow, hoverColumn))
		hovered->HoverGlint();
	if (!IsSettled())
		return;

	if (State == fsIdle) {
		HintTimer += FrameTime;
		TCellPos first;
		TCellPos second;
		// Needs the configured idle delay, no hint already shown and a legal move; only the first
		// cell of that move is marked.
		if (HintTimer > ConfigReal("TimeToHint") && !Hint && FindMove(first, second)) {
			ShowHint(first.Row, first.Column);
			PlayFieldSound("fx/hint");
			HintTimer = 0;
		}
	} else {
		HintTimer = 0;
		Hint.reset();
	}

	// Checked before the switch below, which zeroes ExplodedThisMove. The pending flag holds the
	// transform until the board is idle, so a gem that is selected is not interrupted.
	if (ExplodedThisMove >= ConfigInteger("ExplodedSpecialsForEasterEgg") && !PlayerFoundEasterEgg()) {
		Screen.ShowMessage(5, false, true);
		EasterEggPending = true;
		Manager.CurrentPlayer().SetEasterEgg(true);
	}

	switch (State) {
	case fsIdle:
	case fsSelected: {
		ShowElementTips();
		ExplodedThisMove = 0;
		if (State == fsIdle && EasterEggPending) {
			EasterEggPending = false;
			EasterEggPhase = 1;
			State = fsEasterEgg;
			EasterEggTransform();
		}
		// An end mode of 1 or 2 from SetEndMode ends play at the first settled idle or selected
		// tick. Mode 2 sends the gems up and mode 1 sends them down; a selected gem's animations
		// are stopped first.
		if (EndMode == 1 || EndMode == 2) {
			if (State == fsSelected)
				if (TElement *selected = ElementAt(FirstCell.Row, FirstCell.Column))
					selected->StopAnimations();
			State = fsEnding;
			EndAnimation(EndMode == 2);
		}
		// Tested against State as the steps above left it, so an easter egg or an ending started
		// this tick skips the reshuffle. With no bonus left to play and no swap that makes a
		// combination, phase 1 of the reshuffle starts here and phase 2 runs on the next settled
		// tick.
		if (State == fsIdle && !HasBonus() && !AnyMove()) {
			Screen.ShowMessage(2, false, false);
			ReshufflePhase = 1;
			Reshuffle();
			State = fsReshuffle;
		}
		break;
	}
	case fsCheck:
		State = fsRemoving;
		if (!FindCombinations(true, false)) {
			State = fsIdle;
			TCellPos first;
			TCellPos second;
			if (FindMove(first, second))
				ShowMoveTip(first, second);
		}
		break;
	case fsRefill:
		State = fsCheck;
		FillEmptyCells(false);
		break;
	// SelectSecond has already accepted this swap. The order of the bonus cases decides what goes
	// first: a bonus in the first cell lets the ordinary combinations be found before it explodes,
	// a bonus in the second cell explodes before the search, and two bonuses explode with no
	// search at all.
	case fsSwap: {
		State = fsRemoving;
		const TElement *a = ElementAt(FirstCell.Row, FirstCell.Column);
		const TElement *b = ElementAt(SecondCell.Row, SecondCell.Column);
		const bool bonusA = a != nullptr && a->Kind == ekBonus;
		const bool bonusB = b != nullptr && b->Kind == ekBonus;
		if (bonusA && bonusB) {
			ExplodeBonusAt(FirstCell);
			ExplodeBonusAt(SecondCell);
		} else if (bonusA) {
			FindCombinations(true, false);
			ExplodeBonusAt(FirstCell);
		} else if (bonusB) {
			ExplodeBonusAt(SecondCell);
			FindCombinations(true, false);
		} else if (!FindCombinations(true, false)) {
			State = fsIdle;
		}
		break;
	}
	case fsBadSwap:
		State = fsIdle;
		break;
	case fsRemoving:
		// Removal waits until every fireball and delayed removal is done; only then are the dying
		// elements freed and the specials spawned, ahead of gravity.
		if (!FireBalls.empty() || !DelayedRemovals.empty())
			break;
		FreeDying();
		State = fsGravity;
		SpawnSpecials();
		break;
	case fsGravity:
		State = fsRefill;
		ApplyGravity();
		break;
	case fsReshuffle:
		// Phase 2 spins the gems to their new values, and the tick after it looks for any
		// combinations those new values made.
		if (ReshufflePhase == 1) {
			ReshufflePhase = 2;
			Reshuffle();
		} else {
			State = fsRemoving;
			if (!FindCombinations(true, false))
				State = fsIdle;
		}
		break;
	case fsEnding:
		State = fsEnded;
		break;
	case fsEasterEgg:
		if (EasterEggPhase == 1) {
			EasterEggPhase = 2;
			EasterEggTransform();
		} else {
			State = fsIdle;
		}
		break;
	default:
		break;
	}
}

void TField::SetEndMode(int Mode)
{
	EndMode = Mode;
}

bool TField::HasBonus() const
{
	for (int r = 0; r < 10; ++r)
		for (int c = 0; c < 10; ++c)
			if (const TElement *element = Cell(r, c).Element.get(); element != nullptr && element->Kind == ekBonus)
				return true;
	return false;
}

// --- Mouse, selection and swapping ---

void TField::MouseDown()
{
	// Recorded before the pause test, so MouseUp and the drag in MouseMove see the true button
	// state even across a pause.
	MousePressed = true;
	if (Paused)
		return;
	int column = 0;
	int row = 0;
	PixelToCell(MouseX, MouseY, column, row);
	if (!OnBoard(row, column))
		return;
	if (State == fsIdle)
		SelectFirst(row, column);
	else if (State == fsSelected)
		SelectSecond(row, column);
}

void TField::MouseUp()
{
	MousePressed = false;
}

void TField::MouseMove(int X, int Y)
{
	if (Paused)
		return;
	MouseX = X;
	MouseY = Y;
	int column = 0;
	int row = 0;
	PixelToCell(X, Y, column, row);
	// With the button held and a gem selected, dragging onto any other cell tries the swap; a cell
	// that is not next to the first one cancels the selection.
	if (OnBoard(row, column) && MousePressed && State == fsSelected && !(TCellPos{column, row} == FirstCell))
		SelectSecond(row, column);
}

void TField::SelectFirst(int Row, int Column)
{
	TElement *element = ElementAt(Row, Column);
	if (element == nullptr || Cell(Row, Column).Hole || element->Kind == ekBox)
		return;
	element->DescribeSelect();
	FirstCell = TCellPos{Column, Row};
	State = fsSelected;
	PlayFieldSound("fx/gem select");
	if (BoxAppeared)
		Manager.CurrentPlayer().GetTips().ShowTip(6, 0, GameWidth / 2.0, GameHeight / 2.0, 0, 0, 0);
}

void TField::SelectSecond(int Row, int Column)
{
	TElement *second = ElementAt(Row, Column);
	if (second == nullptr || second->Kind == ekBox)
		return;
	SecondCell = TCellPos{Column, Row};
	TElement *first = ElementAt(FirstCell.Row, FirstCell.Column);
	const int dc = std::abs(SecondCell.Column - FirstCell.Column);
	const int dr = std::abs(SecondCell.Row - FirstCell.Row);
	const bool neighbours = (dc == 1 && dr == 0) || (dr == 1 && dc == 0);
	if (!neighbours || first == nullptr) {
		if (first != nullptr)
			first->DescribeIdle();
		State = fsIdle;
		return;
	}
	TCell &a = Cell(FirstCell.Row, FirstCell.Column);
	TCell &b = Cell(SecondCell.Row, SecondCell.Column);
	std::swap(a.Element, b.Element);
	// A bonus on either side makes any swap valid, and the short-circuit then skips the
	// combination search.
	const bool valid = first->Kind == ekBonus || second->Kind == ekBonus || FindCombinations(false, true);
	if (!valid)
		std::swap(a.Element, b.Element);
	first->ResetToCurrent();
	second->ResetToCurrent();
	first->MoveTo(SecondCell.Column, SecondCell.Row, !valid);
	second->MoveTo(FirstCell.Column, FirstCell.Row, !valid);
	State = valid ? fsSwap : fsBadSwap;
}

// --- The move search ---

bool TField::TestMove(int Row1, int Column1, int Row2, int Column2)
{
	TCell &one = Cell(Row1, Column1);
	TCell &two = Cell(Row2, Column2);
	if (!one.Element || !two.Element || one.Element->Kind == ekBox || two.Element->Kind == ekBox)
		return false;
	// The first cell's element moves into the second cell; the cell it left is empty.
	std::swap(one.Element, two.Element);
	std::unique_ptr<TElement> aside = std::move(one.Element);
	bool found = FindCombinations(false, true);
	one.Element = std::move(aside);
	if (!found) {
		// The second cell's element moves into the first cell (where it already stands after the
		// exchange); the second cell is empty.
		aside = std::move(two.Element);
		found = FindCombinations(false, true);
		two.Element = std::move(aside);
	}
	// Both test paths put their element back, so this exchange restores the board exactly as it
	// was.
	std::swap(one.Element, two.Element);
	return found;
}

// The direction searched first is drawn at random, one RandomInt per call. The loops do not stop
// at a hit, so First and Second end up as the last legal pair in scan order: the rightmost pair in
// the highest row that has one. The other direction is searched only when the first has none.
bool TField::FindMove(TCellPos &First, TCellPos &Second)
{
	const bool verticalFirst = RandomInt(2) == 0;
	for (int pass = 0; pass < 2; ++pass) {
		const bool vertical = (pass == 0) == verticalFirst;
		bool found = false;
		if (vertical) {
			for (int r = 0; r <= 8; ++r)
				for (int c = 0; c <= 9; ++c)
					if (TestMove(r, c, r + 1, c)) {
						found = true;
						First = TCellPos{c, r};
						Second = TCellPos{c, r + 1};
					}
		} else {
			for (int r = 0; r <= 9; ++r)
				for (int c = 0; c <= 8; ++c)
					if (TestMove(r, c, r, c + 1)) {
						found = true;
						First = TCellPos{c, r};
						Second = TCellPos{c + 1, r};
					}
		}
		if (found)
			return true;
	}
	return false;
}

bool TField::AnyMove()
{
	// The search this replaces chose its direction at random on every call; the draw is kept so
	// that a seeded game (the bot, the soak, the tests) plays as it did.
	RandomInt(2);
	// A swap's outcome depends on the cells' element kinds and values alone.
	std::array<int64_t, 100> board{};
	// Each cell packs its kind plus one into the high 32 bits and its value into the low 32 bits,
	// so an empty cell (0) never equals an element; kind 0 with value 3 packs to 4294967299.
	for (int r = 0; r < 10; ++r)
		for (int c = 0; c < 10; ++c) {
			const TElement *e = Cell(r, c).Element.get();
			board[static_cast<size_t>(r * 10 + c)] = e ? static_cast<int64_t>(e->Kind + 1) << 32 | static_cast<uint32_t>(e->Value) : 0;
		}
	if (MoveSearchDone && board == MoveSearchBoard)
		return MoveSearchFound;
	bool found = false;
	for (int r = 0; r <= 9 && !found; ++r)
		for (int c = 0; c <= 9 && !found; ++c)
			found = (r <= 8 && TestMove(r, c, r + 1, c)) || (c <= 8 && TestMove(r, c, r, c + 1));
	MoveSearchBoard = board;
	MoveSearchDone = true;
	MoveSearchFound = found;
	return found;
}

void TField::ShowHint(int Row, int Column)
{
	Hint = std::make_unique<TAnimation>();
	double cx = 0;
	double cy = 0;
	CellCentre(Column, Row, cx, cy);
	TKey &first = Hint->LastKey();
	first.SetSprite("stuff/meblink01");
	first.DrawMode = 2;
	first.Align = 5;
	first.X = cx + 15;
	first.Y = cy;
	const int frames = first.FrameCount;
	TKey *last = &first;
	// Eleven keys 0.3 s apart walk a circle of radius 15 around the cell centre. Key i 10 closes
	// the circle at 2π, back where i 0 started, and the frame rises from 0 to twice the sprite's
	// frame count, so the sprite plays through twice per lap.
	for (int i = 0; i <= 10; ++i) {
		TKey &key = Hint->AddKey(false, i == 0 ? 0 : 0.3);
		const double theta = i / 10.0 * 6.2831852;
		key.Frame = i / 10.0 * 2 * frames;
		key.X = cx + 15 * std::cos(theta);
		key.Y = cy + 15 * std::sin(theta);
		last = &key;
	}
	Hint->LoopRange(&first, last);
}

// --- Idle features ---

void TField::UpdateBlink()
{
	// The countdown runs in every state, but the blink fires only in idle. Outside idle the
	// countdown stays at or below zero, so the blink comes on the first idle frame.
	BlinkCountdown -= FrameTime;
	if (BlinkCountdown > 0 || State != fsIdle)
		return;
	BlinkCountdown = ConfigStrToFloat(ConfigText("TimeToBlink"));
	const int pattern = RandomInt(4);
	for (int r = 0; r < 10; ++r)
		for (int c = 0; c < 10; ++c) {
			TElement *gem = ElementAt(r, c);
			if (gem == nullptr || gem->Kind != ekGem || !gem->BlinkOverlay)
				continue;
			TAnimation &blink = *gem->BlinkOverlay;
			blink.ClearKeys();
			blink.Parent = gem;
			TKey &key = blink.AddKey(false, BlinkDelay(pattern, r, c));
			key.SetSprite(gem->LookName("symblink"));
			key.DrawMode = 2;
			key.Alpha = 80;
			key.FrameRate = 30;
			key.Frame = 0;
			// The second key comes one full pass of the blink sprite later, a hair short so it
			// does not wrap back to frame 0; the third key hides the overlay.
			blink.AddKey(false, key.FrameDuration() * key.FrameCount - 0.00001);
			blink.AddKey(false, 0).Hidden = true;
		}
}

// Spins a gem in two halves across two calls. Phase 1 plays frames 0 to a quarter of the sprite's
// count, at intervals that shrink from 0.05 s by 0.005 s to a floor of 0.03 s; with 40 frames that
// is frames 0 to 10. Any other phase first sets the new value, then plays the rest, frames 11 to
// 39 for a 40-frame sprite, slowing from 0.032 s by 0.002 s up to 0.1 s.
void TField::SpinGem(TElement &Gem, int Phase, bool Transform)
{
	if (Phase == 1) {
		Gem.DescribeSelect();
		const int count = Gem.LastKey().FrameCount;
		double interval = 0.05;
		for (int f = 0; f <= count / 4; ++f) {
			Gem.AddKey(false, interval).Frame = f;
			interval = std::max(interval - 0.005, 0.03);
		}
		Gem.DescribeIdle();
		return;
	}
	Gem.Value = Transform ? ConfigInteger("EasterEggNewElement") : RandomGemKind();
	Gem.DescribeSelect();
	const int count = Gem.LastKey().FrameCount;
	double interval = 0;
	for (int f = count / 4 + 1; f <= count - 1; ++f) {
		Gem.AddKey(false, interval).Frame = f;
		interval = interval == 0 ? 0.032 : std::min(interval + 0.002, 0.1);
	}
	Gem.DescribeIdle();
}

void TField::Reshuffle()
{
	for (int r = 0; r < 10; ++r)
		for (int c = 0; c < 10; ++c)
			if (TElement *gem = ElementAt(r, c); gem != nullptr && gem->Kind == ekGem)
				SpinGem(*gem, ReshufflePhase, false);
}

void TField::EasterEggTransform()
{
	// Phase 2 tests the value before SpinGem replaces it, so the same gems are picked in both
	// phases.
	const int original = ConfigInteger("EasterEggOriginalElement");
	for (int r = 0; r < 10; ++r)
		for (int c = 0; c < 10; ++c)
			if (TElement *gem = ElementAt(r, c); gem != nullptr && gem->Kind == ekGem && gem->Value == original)
				SpinGem(*gem, EasterEggPhase, true);
}

void TField::EndAnimation(bool Up)
{
	for (int r = 0; r < 10; ++r)
		for (int c = 0; c < 10; ++c) {
			TElement *element = ElementAt(r, c);
			if (element == nullptr)
				continue;
			// Boxes and bonuses only stop animating. Gems play their kill animation at 10 frames a
			// second and then, after a random 0.5 to 1 s, slide 200 px while moving to their last
			// frame; the clamp keeps a frameless sprite at frame 0.
			if (element->Kind != ekGem) {
				element->StopAnimations();
				continue;
			}
			element->DescribeKill();
			element->LastKey().FrameRate = 10;
			TKey &key = element->AddKey(false, RandomReal(0.5, 1.0));
			key.Frame = std::max(0, key.FrameCount - 1);
			key.Y += Up ? -200 : 200;
		}
}

// --- Tips ---

void TField::ShowElementTips()
{
	ITipQueue &tips = Manager.CurrentPlayer().GetTips();
	const double centerX = GameWidth / 2.0;
	const double centerY = GameHeight / 2.0;
	double x = 0;
	double y = 0;
	if (LastRemovedCell.Column >= 0) {
		CellCentre(LastRemovedCell.Column, LastRemovedCell.Row, x, y);
		tips.ShowTip(2, 9, centerX, centerY, x, y, 200);
	}
	for (int r = 0; r < 10; ++r)
		for (int c = 0; c < 10; ++c) {
			const TElement *element = ElementAt(r, c);
			if (element == nullptr || element->Kind == ekGem)
				continue;
			// Tip ids: 3 for a bonus of value 1, 4 for value 2, 8 for any other bonus, and 7 for
			// any other element that is not a gem.
			int tip = 7;
			if (element->Kind == ekBonus)
				tip = element->Value == 1 ? 3 : element->Value == 2 ? 4 : 8;
			CellCentre(c, r, x, y);
			tips.ShowTip(tip, 9, centerX, centerY, x, y, 200);
		}
}

void TField::ShowMoveTip(const TCellPos &First, const TCellPos &Second)
{
	double x1 = 0;
	double y1 = 0;
	double x2 = 0;
	double y2 = 0;
	CellCentre(First.Column, First.Row, x1, y1);
	CellCentre(Second.Column, Second.Row, x2, y2);
	const uint8_t flags = First.Row == Second.Row ? 10 : 12;
	Manager.CurrentPlayer().GetTips().ShowTip(1, flags, GameWidth / 2.0, GameHeight / 2.0, (x1 + x2) / 2, (y1 + y2) / 2, 300);
}

// --- Controller cell buttons ---

void TField::CreateCellButtons()
{
	// Old buttons go first, so calling this again never doubles them. With no current widget there
	// are no buttons and CellButtonsShown stays false.
	RemoveCellButtons();
	TGWidget *parent = Manager.GetCurrentWidget();
	if (parent == nullptr)
		return;
	CellButtonParent = parent;
	for (int r = 0; r < 10; ++r)
		for (int c = 0; c < 10; ++c)
			if (ElementAt(r, c) != nullptr) {
				TGButton &button = parent->AddChild<TGButton>();
				button.Name = "btfield";
				button.SetPictures("elements/cellselection");
				double x = 0;
				double y = 0;
				CellToPixel(c, r, x, y);
				TKey &key = button.LastKey();
				key.X = x;
				key.Y = y;
				button.OnFocus = [this](TGWidget &sender) {
					TGButton &b = static_cast<TGButton &>(sender);
					// Losing the focus (or a mouse hover) does not move the board's pointer.
					if (b.Focused)
						CellButtonFocused(b);
				};
				button.OnPress = [this](TGWidget &sender) { CellButtonPressed(static_cast<TGButton &>(sender)); };
				button.OnClick = [this](TGWidget &sender) { CellButtonClicked(static_cast<TGButton &>(sender)); };
				CellButtons.push_back(&button);
			}
	CellButtonsShown = true;
}

void TField::RemoveCellButtons()
{
	if (CellButtonParent != nullptr)
		for (TGButton *button : CellButtons)
			CellButtonParent->RemoveChild(*button);
	CellButtons.clear();
	CellButtonParent = nullptr;
	CellButtonsShown = false;
}

void TField::FocusCellButton()
{
	for (const TGButton *button : CellButtons)
		if (button->Focused)
			return;
	double px = MouseX;
	double py = MouseY;
	if (State == fsSelected)
		CellCentre(FirstCell.Column, FirstCell.Row, px, py);
	TGButton *nearest = nullptr;
	double best = 0;
	for (TGButton *button : CellButtons) {
		const TKey &key = button->LastKey();
		const double dx = key.X + CellSize / 2.0 - px;
		const double dy = key.Y + CellSize / 2.0 - py;
		const double d = dx * dx + dy * dy;
		// Compares squared distances from each button's centre; on a tie the earlier button in
		// CellButtons wins.
		if (nearest == nullptr || d < best) {
			nearest = button;
			best = d;
		}
	}
	if (nearest != nullptr)
		nearest->SetFocused(true);
}

void TField::CellButtonFocused(TGButton &Button)
{
	const TKey &key = Button.LastKey();
	// One pixel inside the cell's top-left corner, so the pointer maps to this cell and not to a
	// neighbour across the edge. With the button held and a gem selected, this move counts as a
	// drag and tries the swap.
	MouseMove(static_cast<int>(key.X) + 1, static_cast<int>(key.Y) + 1);
}

void TField::CellButtonPressed(TGButton &)
{
	MouseDown();
}

void TField::CellButtonClicked(TGButton &Button)
{
	CellButtonFocused(Button);
	// If OnPress has already pressed, the press is not repeated, so one click gives exactly one
	// MouseDown.
	if (!MousePressed)
		MouseDown();
	MouseUp();
}

} // namespace vantero
