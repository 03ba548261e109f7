#include "tools/botkit/UBoardBot.h"

#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "tools/botkit/UBotSite.h"
#include "render/UBlankSequence.h"
#include "render/USpritePool.h"

#include "config/UConfigPreprocessor.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

namespace vantero {

namespace {

// Every blank sequence goes into the same "bot" group, so only the name, the frame count and the
// size differ.
void AddBlank(TSpritePool &pool, const std::string &name, int frames, int width, int height)
{
	AddBlankSequence(pool, "bot", name, frames, width, height);
}

} // namespace

// --- Stand-ins ---

void TBotTipQueue::ShowTip(int Index, uint8_t Flags, double, double, double ArrowX, double ArrowY, double Distance)
{
	// Each tip index is kept once, so the first request wins and repeats are ignored. The two
	// unnamed position arguments are dropped.
	for (const TRequest &request : Shown)
		if (request.Index == Index)
			return;
	Shown.push_back(TRequest{Index, Flags, ArrowX, ArrowY, Distance});
}

// A pushed block counts as delivered at once, and each push restarts the busy countdown from
// BusySeconds.
void TBotConveyor::PushBlock(int, double, double)
{
	++Pushed;
	++Delivered;
	BusyLeft = BusySeconds;
}

// Only a positive BusyLeft is counted down, so it can end up to one step below zero and then stays
// there.
void TBotConveyor::Advance(double Seconds)
{
	if (BusyLeft > 0)
		BusyLeft -= Seconds;
}

TBotGameScreen::TBotGameScreen(TXMLLevelType *Level, TXMLSubLevelType &SubLevel, int LevelNo)
	: Level(Level), SubLevel(SubLevel), LevelNo(LevelNo)
{
}

// Messages are kept in order, with duplicates. PlaySubLevel later tallies them by number.
void TBotGameScreen::ShowMessage(uint8_t Number, bool, bool)
{
	Messages.push_back(Number);
}

// Registers blank sequences under the names and frame counts the board and its effects look up: 20
// gem kinds, 2 boxes and 3 bonuses, each with its animation variants. There are also field
// pictures for monuments 1 to 7 with letters 'a' up to 'a' + MaxLetter. For example, MaxLetter 2
// gives fielda, fieldb and fieldc, each 10 cells square.
void AddBoardSequences(TSpritePool &Pool, int CellSize, int MaxLetter)
{
	for (int kind = 1; kind <= 20; ++kind) {
		const std::string nn = TwoDigits(kind);
		AddBlank(Pool, "elements/marble" + nn, 10, CellSize, CellSize);
		AddBlank(Pool, "elements/marble" + nn + "sel", 20, CellSize, CellSize);
		AddBlank(Pool, "elements/marble" + nn + "kill", 12, CellSize, CellSize);
		AddBlank(Pool, "elements/marble" + nn + "symblink", 15, CellSize, CellSize);
	}
	for (int box = 1; box <= 2; ++box) {
		const std::string nn = TwoDigits(box);
		AddBlank(Pool, "elements/box" + nn, 1, 50, 50);
		AddBlank(Pool, "elements/box" + nn + "light", 25, 70, 70);
		AddBlank(Pool, "elements/box" + nn + "dropped", 1, 50, 50);
		AddBlank(Pool, "elements/box" + nn + "rotate", 10, 70, 70);
	}
	for (int bonus = 1; bonus <= 3; ++bonus) {
		const std::string nn = TwoDigits(bonus);
		AddBlank(Pool, "elements/bonus" + nn, 10, CellSize, CellSize);
		AddBlank(Pool, "elements/bonus" + nn + "sel", 10, CellSize, CellSize);
		AddBlank(Pool, "elements/bonus" + nn + "kill", 12, CellSize, CellSize);
		AddBlank(Pool, "elements/bonuslight" + nn, 10, 90, 90);
	}
	AddBlank(Pool, "elements/fireball01", 8, 60, 60);
	AddBlank(Pool, "elements/fireball02", 8, 60, 60);
	AddBlank(Pool, "elements/cellselection", 4, CellSize, CellSize);
	AddBlank(Pool, "stuff/meblink01", 12, 48, 48);
	AddBlank(Pool, "stuff/dust", 12, 40, 40);
	// The score pictures are named with three digits, so 30 becomes "scores/030".
	for (const int points : {0, 30, 50, 60, 100, 150, 200, 300})
		AddBlank(Pool, "scores/" + Format("%03d", points), 1, 64, 32);
	for (int level = 1; level <= 7; ++level)
		for (int letter = 0; letter <= MaxLetter; ++letter)
			AddBlank(Pool, "levels/" + TwoDigits(level) + "/field" + static_cast<char>('a' + letter), 1, 10 * CellSize,
				10 * CellSize);
}

// --- The bot ---

namespace {

// What a cell holds, for the bot's look-ahead: a gem kind (>= 0), or one of these.
constexpr int kNone = -1;
// Every non-gem code is negative, so a test for >= 0 picks out the gems. Bonus values 1 to 3
// become -11 to -13 and never collide with kNone or kBox.
constexpr int kBox = -2;
constexpr int kBonusBase = -10; // bonus n is kBonusBase - n

// A plain copy of the 10x10 board, indexed [row][column], which the look-ahead can swap in without
// touching the field.
struct TBoardView {
	std::array<std::array<int, 10>, 10> Kind{};
	std::array<std::array<int, 10>, 10> Tile{};
	std::array<std::array<bool, 10>, 10> Hole{};
};

// A dying element counts as empty, so the look-ahead never plans with gems that are already being
// removed.
TBoardView ReadBoard(const TField &field)
{
	TBoardView view;
	for (int r = 0; r < 10; ++r)
		for (int c = 0; c < 10; ++c) {
			const TCell &cell = field.Cell(r, c);
			view.Hole[r][c] = cell.Hole;
			view.Tile[r][c] = cell.TileLevel;
			const TElement *e = cell.Element.get();
			if (e == nullptr || e->Dying)
				view.Kind[r][c] = kNone;
			else if (e->Kind == ekBox)
				view.Kind[r][c] = kBox;
			else if (e->Kind == ekBonus)
				view.Kind[r][c] = kBonusBase - e->Value;
			else
				view.Kind[r][c] = e->Value;
		}
	return view;
}

// Any box anywhere higher in the column counts, not only the one directly above.
bool BoxAbove(const TBoardView &view, int row, int column)
{
	for (int r = row - 1; r >= 0; --r)
		if (view.Kind[r][column] == kBox)
			return true;
	return false;
}

// The value of the combinations on the view (0 when there is none).
double ComboValue(const TBoardView &view)
{
	// Marks every cell that lies in a horizontal or vertical run of three equal gems. Longer runs
	// are covered by their overlapping triples.
	std::array<std::array<bool, 10>, 10> marked{};
	bool any = false;
	// Non-gems get a value unique to their cell, from -100 - r*10 - c, so empties, boxes and
	// bonuses never match each other or a gem.
	const auto gem = [&view](int r, int c) { return view.Kind[r][c] >= 0 ? view.Kind[r][c] : -100 - r * 10 - c; };
	for (int r = 0; r < 10; ++r)
		for (int c = 0; c < 10; ++c) {
			// r <= 7 (and c <= 7 below) keeps r + 2 and c + 2 inside the ten rows and columns.
			if (r <= 7 && gem(r, c) == gem(r + 1, c) && gem(r, c) == gem(r + 2, c)) {
				marked[r][c] = marked[r + 1][c] = marked[r + 2][c] = true;
				any = true;
			}
			if (c <= 7 && gem(r, c) == gem(r, c + 1) && gem(r, c) == gem(r, c + 2)) {
				marked[r][c] = marked[r][c + 1] = marked[r][c + 2] = true;
				any = true;
			}
		}
	if (!any)
		return 0;
	// Group the marked cells by flood fill over equal neighbours.
	std::array<std::array<bool, 10>, 10> seen{};
	double value = 0;
	for (int r = 0; r < 10; ++r)
		for (int c = 0; c < 10; ++c) {
			if (!marked[r][c] || seen[r][c])
				continue;
			int size = 0;
			std::vector<std::pair<int, int>> stack{{r, c}};
			seen[r][c] = true;
			while (!stack.empty()) {
				const auto [y, x] = stack.back();
				stack.pop_back();
				++size;
				// Each cell scores 10 per tile level, or 1 if it has no tile, plus 15 if a box
				// stands above it, plus 0.5 per row, which favours lower cells. For example, a
				// cell in row 8 with tile level 2 under a box scores 20 + 15 + 4 = 39.
				value += view.Tile[y][x] > 0 ? 10.0 * view.Tile[y][x] : 1.0;
				if (BoxAbove(view, y, x))
					value += 15;
				value += 0.5 * y;
				const int dy[] = {1, -1, 0, 0};
				const int dx[] = {0, 0, 1, -1};
				for (int k = 0; k < 4; ++k) {
					const int ny = y + dy[k];
					const int nx = x + dx[k];
					// A neighbour joins the group only if it is marked and holds the same kind, so
					// touching runs of different gems stay separate groups.
					if (ny >= 0 && ny < 10 && nx >= 0 && nx < 10 && marked[ny][nx] && !seen[ny][nx]
						&& view.Kind[ny][nx] == view.Kind[y][x]) {
						seen[ny][nx] = true;
						stack.push_back({ny, nx});
					}
				}
			}
			// Runs that share cells form one group. A row of three crossing a column of three is 5
			// cells and earns the +80.
			if (size == 4)
				value += 40;
			else if (size >= 5)
				value += 80;
		}
	return value;
}

// The value of a bonus exploding at (row, column): only what it wears down or shakes loose, so that a
// bonus fired into cleared ground never outranks a move that progresses.
double BonusValue(const TBoardView &view, int bonus, int row, int column)
{
	// The base of 2 keeps a bonus fired on bare ground above 0, so the move is still kept by
	// RankBotMoves.
	double value = 2 + (view.Tile[row][column] > 0 ? 10.0 * view.Tile[row][column] : 0.0);
	// A ray walks outward from the bonus and stops at the first hole, empty cell or box. Every
	// cell it passes adds its tile value and the box bonus.
	const auto ray = [&](int dr, int dc) {
		for (int r = row + dr, c = column + dc; r >= 0 && r < 10 && c >= 0 && c < 10; r += dr, c += dc) {
			if (view.Hole[r][c] || view.Kind[r][c] == kNone || view.Kind[r][c] == kBox)
				break;
			value += view.Tile[r][c] > 0 ? 10.0 * view.Tile[r][c] : 0.0;
			if (BoxAbove(view, r, c))
				value += 15;
		}
	};
	// Bonus 1 scores its row, and bonus 2 scores its row and its column.
	if (bonus == 1 || bonus == 2) {
		ray(0, 1);
		ray(0, -1);
	}
	if (bonus == 2) {
		ray(1, 0);
		ray(-1, 0);
	}
	if (bonus == 3) {
		// The super bonus takes the gems under boxes first, then gems at random.
		int underBoxes = 0;
		int tiles = 0;
		int cells = 0;
		for (int r = 0; r < 10; ++r)
			for (int c = 0; c < 10; ++c) {
				if (view.Hole[r][c])
					continue;
				++cells;
				tiles += view.Tile[r][c] > 0 ? 1 : 0;
				if (r > 0 && view.Kind[r - 1][c] == kBox && view.Kind[r][c] >= 0)
					++underBoxes;
			}
		underBoxes = std::min(underBoxes, 5);
		// At most 5 picks are counted: the ones under boxes at 15 each, and the rest at the
		// board's average tile share. For example, 2 gems under boxes with 30 tiled cells out of
		// 90 gives 30 + 3 * 10 * 30 / 90 = 40.
		value += 15.0 * underBoxes + (5 - underBoxes) * 10.0 * tiles / std::max(cells, 1);
	}
	return value;
}

// Swaps in the view itself and swaps back before returning, so one view serves every candidate in
// RankBotMoves. Holes, empty cells and boxes give 0.
double SwapValue(TBoardView &view, int r1, int c1, int r2, int c2)
{
	int &a = view.Kind[r1][c1];
	int &b = view.Kind[r2][c2];
	if (view.Hole[r1][c1] || view.Hole[r2][c2] || a == kNone || b == kNone || a == kBox || b == kBox)
		return 0;
	std::swap(a, b);
	double value = 0;
	// After the swap the element of the first cell stands in the second and vice versa.
	if (b <= kBonusBase - 1)
		value += BonusValue(view, kBonusBase - b, r2, c2);
	if (a <= kBonusBase - 1)
		value += BonusValue(view, kBonusBase - a, r1, c1);
	// The combos are scored on the whole board after the swap, so lines that were already there
	// count as well.
	value += ComboValue(view);
	std::swap(a, b);
	return value;
}

} // namespace

// Each cell is paired with its right and lower neighbour, so each adjacent pair is tried exactly
// once. Only swaps with a positive value are kept. TCellPos takes the column first.
std::vector<TBotMove> RankBotMoves(const TField &Field)
{
	TBoardView view = ReadBoard(Field);
	std::vector<TBotMove> moves;
	for (int r = 0; r < 10; ++r)
		for (int c = 0; c < 10; ++c)
			for (const auto &[dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
				const int r2 = r + dr;
				const int c2 = c + dc;
				if (r2 > 9 || c2 > 9)
					continue;
				const double value = SwapValue(view, r, c, r2, c2);
				if (value > 0)
					moves.push_back(TBotMove{TCellPos{c, r}, TCellPos{c2, r2}, value});
			}
	// Stable: among equal values the first in row order stays first.
	std::stable_sort(moves.begin(), moves.end(), [](const TBotMove &a, const TBotMove &b) { return a.Value > b.Value; });
	return moves;
}

bool PickBotMove(TField &Field, TBotPolicy Policy, TCellPos &First, TCellPos &Second)
{
	// With the FindMove policy the board's own search is tried first, and the ranking is the
	// fallback when it finds nothing. The result is false only when neither yields a move.
	if (Policy == TBotPolicy::FindMove && Field.FindMove(First, Second))
		return true;
	const std::vector<TBotMove> moves = RankBotMoves(Field);
	if (moves.empty())
		return false;
	First = moves.front().First;
	Second = moves.front().Second;
	return true;
}

// "fast" keeps the defaults of TBotProfile. "casual" looks 1.5 to 3 s, waits 0.4 s between clicks
// and plays one move in six off the best. Any other name goes to RaiseGameError.
TBotProfile BotProfile(const std::string &Name)
{
	TBotProfile profile;
	profile.Name = Name;
	if (Name == "fast")
		return profile;
	if (Name == "casual") {
		profile.LookMin = 1.5;
		profile.LookMax = 3.0;
		profile.ClickGap = 0.4;
		profile.OffBestShare = 1.0 / 6.0;
		return profile;
	}
	RaiseGameError("Unknown bot profile: " + Name);
}

TBotProfile EffectiveProfile(const TBotOptions &Options)
{
	TBotProfile profile = Options.Profile;
	// A negative ThinkTime or ClickGap means unset. A think time fixes both look bounds, so every
	// look lasts exactly that long.
	if (Options.ThinkTime >= 0)
		profile.LookMin = profile.LookMax = Options.ThinkTime;
	if (Options.ClickGap >= 0)
		profile.ClickGap = Options.ClickGap;
	return profile;
}

TBotHand::TBotHand(const TBotProfile &Profile, TBotPolicy Policy, uint32_t Seed)
	: Profile(Profile), Policy(Policy), Random(Seed * 2654435761u + 97)
{
	// The first look is drawn here, so even the opening move waits for a look.
	DrawLook();
}

void TBotHand::DrawLook()
{
	Look = Profile.LookMin;
	// The range is drawn only when it is non-empty. Every look, drawn or fixed, is appended to
	// Looks.
	if (Profile.LookMax > Profile.LookMin)
		Look = std::uniform_real_distribution<double>(Profile.LookMin, Profile.LookMax)(Random);
	Looks.push_back(Look);
}

// Works as a small state machine. On an idle board with no second click pending, it counts idle
// time up to Look, then clicks the first cell. When the board is selected and a second click is
// pending, it waits ClickGap, then clicks the second cell. Any other state resets both, so look
// time counts only frames after the board settles. It returns true only on a click that starts a
// swap.
bool TBotHand::Frame(TField &Field, double Seconds, const std::function<void(const TCellPos &)> &Click)
{
	if (Field.State == fsIdle && !SecondPending) {
		IdleFor += Seconds;
		if (IdleFor < Look)
			return false;
		bool picked = false;
		if (Profile.OffBestShare > 0 && std::uniform_real_distribution<double>(0, 1)(Random) < Profile.OffBestShare) {
			// Another move the player sees: any that makes a line or fires a bonus, not the best.
			const std::vector<TBotMove> moves = RankBotMoves(Field);
			if (moves.size() > 1) {
				// Picks uniformly from ranks 1 to size-1 and never rank 0. With 4 ranked moves, k
				// is 1, 2 or 3. With fewer than two moves, the best move is used instead.
				const size_t k = 1 + std::uniform_int_distribution<size_t>(0, moves.size() - 2)(Random);
				First = moves[k].First;
				Second = moves[k].Second;
				picked = true;
				++OffBestMoves;
			}
		}
		if (!picked && !PickBotMove(Field, Policy, First, Second))
			return false;
		Click(First);
		// If the first click did not select a cell, SecondPending stays false, and the next idle
		// frames wait a fresh full look before trying again.
		SecondPending = Field.State == fsSelected;
		GapLeft = Profile.ClickGap;
		IdleFor = 0;
		DrawLook();
		return false;
	}
	if (Field.State == fsSelected && SecondPending) {
		GapLeft -= Seconds;
		if (GapLeft > 0)
			return false;
		Click(Second);
		SecondPending = false;
		// A move counts only when the second click puts the board into fsSwap.
		if (Field.State != fsSwap)
			return false;
		++Moves;
		return true;
	}
	IdleFor = 0;
	SecondPending = false;
	return false;
}

void ClickCell(TField &Field, const TCellPos &Cell)
{
	double x = 0;
	double y = 0;
	CellToPixel(Cell.Column, Cell.Row, x, y);
	// Clicks half a cell in from the pixel CellToPixel returns, with the move, press and release
	// all in the same frame.
	Field.MouseMove(static_cast<int>(x) + CellSize / 2, static_cast<int>(y) + CellSize / 2);
	Field.MouseDown();
	Field.MouseUp();
}

// Seeds the global random generator and forces FrameTime to 0.01, then restores the previous
// FrameTime before returning. Options.TimeLimit overrides the sublevel's limit when it is
// positive. blocks is the number of boxes the sublevel holds.
TBotResult PlaySubLevel(TXMLLevelType *Level, TXMLSubLevelType &SubLevel, int LevelNo, const TBotOptions &Options)
{
	SeedRandom(Options.Seed);
	const double savedFrameTime = FrameTime;
	FrameTime = 0.01;
	TBotSite site(*Level, SubLevel, LevelNo);
	TBotManager manager;
	TField field(site, 0, manager);
	TBotResult result;
	result.TimeLimit = Options.TimeLimit > 0 ? Options.TimeLimit : SubLevel.TimeLimit();
	const int blocks = SubLevel.Block().Count();
	field.Start();
	TBotHand hand(EffectiveProfile(Options), Options.Policy, Options.Seed);
	const auto click = [&field](const TCellPos &cell) { ClickCell(field, cell); };
	double clock = 0;
	while (clock < result.TimeLimit) {
		// These snapshots catch transitions within one frame. fsCheck to fsRemoving counts a
		// cascade. A queue of specials emptied on the frame that reaches fsGravity counts that
		// many bonuses.
		const uint8_t before = field.State;
		const size_t queued = field.SpecialsQueue.size();
		// The game screen's frame: the board, then the site, then the flow's checks.
		field.Update();
		site.Frame();
		// Time runs only in fixed steps, so Seconds is the frame count times 0.01. A 120 s limit
		// allows 12000 frames.
		clock += FrameTime;
		if (Options.OnFrame)
			Options.OnFrame(field, site);
		if (before == fsCheck && field.State == fsRemoving)
			++result.Cascades;
		if (queued > 0 && field.SpecialsQueue.empty() && field.State == fsGravity)
			result.BonusesMade += static_cast<int>(queued);
		// Loss is checked before win, so a frame that meets both counts as lost.
		if (site.EndState == esLost) {
			result.WorkersGone = true;
			break;
		}
		// Boxes still sitting in the bottom row count as out, alongside the ones the conveyor
		// delivered.
		if (field.AllCleared() && site.Conveyor.DeliveredCount() + field.BoxesInBottomRow() >= blocks) {
			result.Won = true;
			break;
		}
		// The hand acts after the end checks, so no click follows the frame that ends the play.
		hand.Frame(field, FrameTime, click);
	}
	result.Moves = hand.Moves;
	result.OffBestMoves = hand.OffBestMoves;
	result.Seconds = clock;
	result.AllCleared = field.AllCleared();
	result.AllBoxesOut = site.Conveyor.DeliveredCount() + field.BoxesInBottomRow() >= blocks;
	result.Points = site.Score;
	result.ClearedFraction = field.ClearedFraction();
	result.BoxesDelivered = site.Conveyor.DeliveredCount();
	result.WorkersLeft = site.WorkersLeft;
	result.Collapses = site.Collapses;
	result.BricksThrown = site.Crew.BricksThrown;
	for (const int message : site.Messages) {
		// Site messages 0 and 2 are tallied as super bonuses and reshuffles.
		if (message == 0)
			++result.SuperBonuses;
		if (message == 2)
			++result.Reshuffles;
	}
	FrameTime = savedFrameTime;
	return result;
}

std::string LoadGameDataCopy(const std::string &SourceFolder, const std::string &Resolution, const std::string &Language)
{
	namespace fs = std::filesystem;
	std::random_device device;
	// Each call gets a new folder under the temp directory. The caller must remove it afterwards,
	// as the bot's main does.
	const fs::path folder = fs::temp_directory_path() / ("vantero-board-" + std::to_string(device()));
	fs::create_directories(folder);
	fs::copy(SourceFolder, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
	const fs::path previous = fs::current_path();
	ResolutionTag = Resolution;
	LanguageFolder = Language;
	// The config is loaded from inside the copy, and the previous working folder is restored both
	// after success and before an exception is rethrown.
	fs::current_path(folder);
	try {
		LoadConfig();
	} catch (...) {
		fs::current_path(previous);
		throw;
	}
	fs::current_path(previous);
	const size_t x = Resolution.find('x');
	// For "R1280x720", x is 5, so substr(1, 4) gives 1280 and the rest gives 720. A resolution
	// without 'x' leaves the sizes as they were. The screen takes the same size as the game.
	if (Resolution.size() > 1 && x != std::string::npos) {
		GameWidth = std::stoi(Resolution.substr(1, x - 1));
		GameHeight = std::stoi(Resolution.substr(x + 1));
		ScreenWidth = GameWidth;
		ScreenHeight = GameHeight;
	}
	ReadLayoutValues();
	return folder.string();
}

} // namespace vantero
