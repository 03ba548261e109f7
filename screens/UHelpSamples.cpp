#include "screens/UHelpSamples.h"

#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "play/UMoveEffect.h"
#include "render/USpritePool.h"
#include "scene/UGWidget.h"
#include "screens/UGHelpScreen.h"

#include <array>
#include <string>

namespace vantero {

namespace {

// Builds one widget's timeline row by row at absolute times of its clock.
class TTimeline {
public:
	explicit TTimeline(TAnimation &Owner) : Owner(Owner) {}

	// The key of the row at t: the widget's first key for the first row, else a new key
	// (its frame advanced by the time passed at the key's frame rate).
	TKey &At(double t)
	{
		if (!Started) {
			Started = true;
			return Owner.Keys[0];
		}
		return Owner.AddKey(false, t - Owner.LastKey().Time);
	}
	// A row at t that changes nothing (the picture stands still).
	TKey &HoldAt(double t) { return Owner.Hold(t - Owner.LastKey().Time); }
	// The time of the last row.
	double Now() const { return Owner.LastKey().Time; }
	// Loops from the first key to the last row.
	void Loop() { Owner.LoopRange(&Owner.Keys[0], &Owner.LastKey()); }

private:
	TAnimation &Owner;
	bool Started = false;
};

// The key shows the last frame of its sequence.
void FrameLast(TKey &Key)
{
	Key.Frame = Key.FrameCount - 1;
}

// A new demonstration widget, drawn after the page's children so far.
TGWidget &NewPart(TGWidget &Page)
{
	return Page.AddChild<TGDummyWidget>();
}

// The sequence name of board piece Name in the demonstrations.
std::string Piece(const std::string &Name)
{
	return HelpElementPath(Name);
}

// A tile that falls in at T from the row above (X, Y) and has landed at T + 0.25, with the picture
// Sprite. It slides out from under the board's top edge: the rows above the board are cut away, so
// no piece ever shows outside its frame.
TKey &SlideIn(TTimeline &Line, double T, double X, double Y, const std::string &Sprite)
{
	TKey &in = Line.At(T);
	in.Alpha = 0;
	in.X = X;
	in.Y = Y;
	in.SetSprite(Sprite);
	in.ClipTop = in.ClipBottom;
	TKey &landed = Line.At(T + 0.25);
	landed.Alpha = 255;
	landed.ClipTop = 0;
	return landed;
}

// One phase of a tile that falls in from one row above at (X, Y) at T, stands, and vanishes at
// T + 1.25 with the kill sequence KillSprite; the phase ends at T + PhaseEnd.
void FallAndVanish(TTimeline &Line, double T, double X, double Y, int Tile, const std::string &KillSprite,
	double PhaseEnd)
{
	SlideIn(Line, T, X, Y, Piece("marble1" + std::to_string(Tile)));
	Line.HoldAt(T + 1.25);
	TKey &kill = Line.At(T + 1.25);
	kill.Frame = 0;
	kill.SetSprite(KillSprite);
	FrameLast(Line.At(T + 1.45));
	FrameLast(Line.At(T + PhaseEnd));
}

// Where a brick of path row R is at the four keys of its flight, from the tile's top-left.
struct TBrickPath {
	std::array<std::array<double, 2>, 4> Points;
};
const std::array<TBrickPath, 4> BrickPaths = {{
	{{{{10, 10}, {0, 0}, {-10, 20}, {-15, 50}}}},
	{{{{30, 10}, {40, 0}, {50, 20}, {55, 50}}}},
	{{{{25, 25}, {30, 0}, {35, 30}, {40, 50}}}},
	{{{{25, 25}, {20, 0}, {15, 30}, {10, 50}}}},
}};

// A figure walking from its last key to (X, Y) with the given pictures, 3/10/3 frames and speed.
void WalkFigure(TAnimation &Figure, const std::string &Walk, const std::string &Turn, double Speed,
	bool EndFacingRight, double X, double Y)
{
	TMoveEffect effect(Figure);
	effect.WalkSprite = Walk;
	effect.TurnSprite = Turn;
	effect.StartFrames = 3;
	effect.CycleFrames = 10;
	effect.EndFrames = 3;
	effect.Speed = Speed;
	effect.WalkToPoint(EndFacingRight, X, Y);
}

} // namespace

void AddMatchSample(TGWidget &Page)
{
	const int X0 = ConfigInteger("HelpMatchSampleX");
	const int Y0 = ConfigInteger("HelpMatchSampleY");

	// The board: worn tiles while the row vanishes.
	TGWidget &board = NewPart(Page);
	TTimeline boardLine(board);
	TKey &boardKey = boardLine.At(0);
	boardKey.X = X0;
	boardKey.Y = Y0;
	boardKey.SetSprite("ui/help/bg1");
	boardLine.At(1.25).SetSprite("ui/help/bg2");
	boardLine.HoldAt(2.25);
	boardLine.Loop();

	const double x = X0 - 2;
	const double y = Y0 - 1;
	constexpr double Phase = 2.25;

	// A: upper row, left.
	TGWidget &a = NewPart(Page);
	TTimeline aLine(a);
	for (int n = 1; n <= 2; ++n)
		FallAndVanish(aLine, Phase * (n - 1), x, y, n, Piece("marble1" + std::to_string(n) + "kill"), Phase);
	aLine.Loop();

	// B: upper row, middle; the other kind, selected and swapped down.
	TGWidget &b = NewPart(Page);
	TTimeline bLine(b);
	for (int n = 1; n <= 2; ++n) {
		const double T = Phase * (n - 1);
		const std::string tile = "marble1" + std::to_string(3 - n);
		SlideIn(bLine, T, x + 50, y, Piece(tile));
		TKey &selected = bLine.At(T + 0.25);
		selected.FrameRate = 20;
		selected.Frame = 0;
		selected.SetSprite(Piece(tile + "sel"));
		selected.AnimateWhenIdle = true;
		bLine.HoldAt(T + 0.75);
		TKey &down = bLine.At(T + 1.25);
		down.X = x + 50;
		down.Y = y + 50;
		TKey &end = bLine.At(T + Phase);
		end.Frame = end.FrameCount;
	}
	bLine.Loop();

	// C: upper row, right (its kill picture is always the board's own).
	TGWidget &c = NewPart(Page);
	TTimeline cLine(c);
	for (int n = 1; n <= 2; ++n)
		FallAndVanish(cLine, Phase * (n - 1), x + 100, y, n, "elements/marble1" + std::to_string(n) + "kill", Phase);
	cLine.Loop();

	// D: lower row, left; never moves.
	TGWidget &d = NewPart(Page);
	TKey &dKey = d.LastKey();
	dKey.X = x;
	dKey.Y = y + 50;
	dKey.SetSprite(Piece("marble13"));

	// E: lower row, middle; swapped up into the row of three.
	TGWidget &e = NewPart(Page);
	TTimeline eLine(e);
	for (int n = 1; n <= 2; ++n) {
		const double T = Phase * (n - 1);
		const std::string tile = "marble1" + std::to_string(n);
		TKey &start = eLine.At(T);
		start.X = x + 50;
		start.Y = y + 50;
		start.SetSprite(Piece(tile));
		eLine.HoldAt(T + 0.25);
		eLine.HoldAt(T + 0.75);
		TKey &up = eLine.At(T + 1.25);
		up.X = x + 50;
		up.Y = y;
		TKey &kill = eLine.At(T + 1.25);
		kill.Frame = 0;
		kill.SetSprite(Piece(tile + "kill"));
		FrameLast(eLine.At(T + 1.45));
		FrameLast(eLine.At(T + Phase));
	}
	eLine.Loop();

	// F: lower row, right; never moves.
	TGWidget &f = NewPart(Page);
	TKey &fKey = f.LastKey();
	fKey.X = x + 100;
	fKey.Y = y + 50;
	fKey.SetSprite(Piece("marble13"));

	// Two bricks burst out of each vanishing tile.
	for (int k = 0; k <= 2; ++k) {
		const double xk = x + 50 * k;
		for (int bb = 0; bb <= 1; ++bb) {
			const TBrickPath &path = BrickPaths[static_cast<size_t>((2 * k + bb) % 4)];
			const std::string sprite = "bricks/brickroll" + TwoDigits(RandomInt(4) + 1);
			TGWidget &brick = NewPart(Page);
			TTimeline line(brick);
			line.At(0).Hidden = false;
			line.HoldAt(1.25);
			TKey &out = line.At(1.25);
			out.X = xk + path.Points[0][0];
			out.Y = y + path.Points[0][1];
			out.SetSprite(sprite);
			out.Hidden = false;
			out.FrameRate = 20;
			const std::array<double, 3> times = {1.45, 1.75, 2.25};
			for (size_t i = 0; i < times.size(); ++i) {
				TKey &key = line.At(times[i]);
				key.X = xk + path.Points[i + 1][0];
				key.Y = y + path.Points[i + 1][1];
			}
			brick.LastKey().Alpha = 0;
			line.At(2.25).Hidden = true;
			line.Loop();
		}
	}
}

void AddPushBlockSample(TGWidget &Page)
{
	const int X0 = ConfigInteger("HelpPushBlockSampleX");
	const int Y0 = ConfigInteger("HelpPushBlockSampleY");

	// The box: dropped onto the conveyor, pushed along and tipped over its end.
	TGWidget &box = NewPart(Page);
	TTimeline boxLine(box);
	for (int b = 1; b <= 2; ++b) {
		const double S = 12.0 * (b - 1);
		const double d = b == 1 ? 0 : 4;
		const double slide = b == 1 ? 1.8 : 2.1;
		const double e = b == 1 ? 0 : 7;
		const std::string name = "elements/box" + TwoDigits(b);
		TKey &drop = boxLine.At(S);
		drop.SetSprite(name + "dropped");
		drop.X = X0 + 254 + e;
		drop.Y = Y0 + 323 - d;
		drop.Alpha = 0;
		drop.Hidden = false;
		TKey &fall = boxLine.At(S + 0.25);
		fall.Alpha = 255;
		fall.Y = Y0 + 373 - 2 * d;
		boxLine.At(S + 0.5).Y = Y0 + 375 - d;
		boxLine.HoldAt(S + 1);
		const double pushed = S + 1 + slide;
		boxLine.At(pushed).X = X0 + 200;
		TKey &rotate = boxLine.At(pushed);
		rotate.Frame = 0;
		rotate.SetSprite(name + "rotate");
		TKey &tip = boxLine.At(pushed);
		tip.X = X0 + 195;
		tip.Y = Y0 + 370;
		tip.Frame = 0;
		TKey &half = boxLine.At(pushed + 0.25);
		half.Frame = 0.7 * half.FrameCount;
		half.X = X0 + 175;
		half.Y = Y0 + 380;
		TKey &down = boxLine.At(pushed + 0.5);
		FrameLast(down);
		down.X = X0 + 160;
		down.Y = Y0 + 400;
		FrameLast(boxLine.At(S + 6));
		boxLine.At(S + 6).Hidden = true;
		FrameLast(boxLine.At(S + 12));
	}
	boxLine.Loop();

	// The stone the carriers drag off to the left.
	TGWidget &stone = NewPart(Page);
	TTimeline stoneLine(stone);
	for (int b = 1; b <= 2; ++b) {
		const double S = 12.0 * (b - 1);
		stoneLine.At(S).Hidden = true;
		stoneLine.At(S + 6).Hidden = false;
		TKey &lift = stoneLine.At(S + 6);
		lift.Frame = 0;
		lift.SetSprite("characters/stone" + TwoDigits(b));
		lift.X = X0 + 110;
		lift.Y = Y0 + 406;
		stoneLine.At(S + 6.7).Frame = 12;
		for (int step = 0; step < 12; ++step) {
			stoneLine.At(stoneLine.Now()).Frame = 13;
			TKey &pulled = stoneLine.At(stoneLine.Now() + 0.4);
			pulled.X -= 10;
			FrameLast(pulled);
		}
		FrameLast(stoneLine.At(S + 12));
	}
	stoneLine.Loop();

	// Three workers walk out to the stone and leave with it.
	const std::array<double, 3> speeds = {30, 40, 50};
	const std::array<double, 3> targets = {92, 122, 192};
	const double walkY = ConfigReal("HelpWalkMoveY");
	for (size_t w = 0; w < 3; ++w) {
		TGWidget &worker = NewPart(Page);
		TTimeline line(worker);
		TKey &start = line.At(0);
		start.X = X0;
		start.Y = Y0 + 410;
		start.FaceRight = true;
		start.FrameRate = 10;
		WalkFigure(worker, "characters/workerwalk", "characters/workerturn", speeds[w], w != 2, X0 + targets[w], walkY);
		TKey &stand = line.At(line.Now());
		stand.SetSprite("characters/workerwalk");
		stand.Frame = 0;
		line.At(6).Frame = 0;
		line.At(6).Hidden = true;
		line.HoldAt(12);
		line.Loop();
	}

	// The mechanic pushes the box in six strokes and walks back.
	TGWidget &mechanic = NewPart(Page);
	TTimeline mechanicLine(mechanic);
	TKey &stand = mechanicLine.At(0);
	stand.X = X0 + 290;
	stand.Y = Y0 + 372;
	stand.SetSprite("characters/servicewalk");
	stand.FaceRight = false;
	stand.Frame = 0;
	stand.FrameRate = 10;
	mechanicLine.At(0.85).Frame = 0;
	TKey &push = mechanicLine.At(0.85);
	push.SetSprite("characters/servicepush");
	push.Mirror = false;
	for (int stroke = 0; stroke < 6; ++stroke) {
		mechanicLine.At(mechanicLine.Now()).Frame = 11;
		TKey &pushed = mechanicLine.At(mechanicLine.Now() + 0.35);
		pushed.X -= 10;
		pushed.Frame = 16;
	}
	mechanicLine.At(mechanicLine.Now()).Frame = 17;
	mechanicLine.At(mechanicLine.Now() + 0.2).Frame = 19;
	WalkFigure(mechanic, "characters/servicewalk", "characters/serviceturn", 40, false, X0 + 286,
		mechanic.LastKey().Y);
	TKey &back = mechanicLine.At(mechanicLine.Now());
	back.SetSprite("characters/servicewalk");
	back.Frame = 0;
	mechanicLine.At(12).Frame = 0;
	mechanicLine.Loop();

	// The cover in front of the corner the workers come from and the stone goes to.
	TGWidget &shutter = NewPart(Page);
	TKey &shutterKey = shutter.LastKey();
	shutterKey.X = ConfigReal("Shutter1X");
	shutterKey.Y = ConfigReal("Shutter1Y");
	shutterKey.SetSprite("ui/help/shutter1");
}

void AddBastaSample(TGWidget &Page)
{
	TGWidget &worker = NewPart(Page);
	TKey &key = worker.LastKey();
	key.X = ConfigReal("HelpScreenBastaSampleX");
	key.Y = ConfigReal("HelpScreenBastaSampleY");
	key.SetSprite("characters/workerbasta02");
	// Its loop is as long as the sequence: without the picture there is nothing to loop.
	if (key.Sequence == nullptr && SpritePool != nullptr)
		SpritePool->GetSequence("characters/workerbasta02");
	key.FrameRate = 10;
	worker.PlaySequence(true);
}

void AddBonusSample(TGWidget &Page)
{
	const int X0 = ConfigInteger("HelpScreenBonusSampleX");
	const int Y0 = ConfigInteger("HelpScreenBonusSampleY");

	TGWidget &board = NewPart(Page);
	TKey &boardKey = board.LastKey();
	boardKey.X = X0;
	boardKey.Y = Y0;
	boardKey.SetSprite("ui/help/bg3");

	const double x = X0 - 2;
	const double y = Y0 - 1;
	constexpr double Phase = 4.25;

	// Four tiles vanish as a match of four, then as a match of five with the fifth.
	for (int j = 0; j <= 3; ++j) {
		TGWidget &tile = NewPart(Page);
		TTimeline line(tile);
		for (int n = 1; n <= 2; ++n)
			FallAndVanish(line, Phase * (n - 1), x + 50 * j, y, n, Piece("marble1" + std::to_string(n) + "kill"), Phase);
		line.Loop();
	}
	TGWidget &fifth = NewPart(Page);
	TTimeline fifthLine(fifth);
	SlideIn(fifthLine, 0, x + 200, y, Piece("marble12"));
	for (const double t : {1.25, 2.5, 5.5})
		fifthLine.HoldAt(t);
	TKey &kill = fifthLine.At(5.5);
	kill.Frame = 0;
	kill.SetSprite(Piece("marble12kill"));
	FrameLast(fifthLine.At(5.7));
	FrameLast(fifthLine.At(8.5));
	fifthLine.Loop();

	// The bonus each match leaves: its glow, then its icon.
	for (int n = 1; n <= 2; ++n) {
		const double A = n == 1 ? 1.45 : 5.8;
		for (int m = 1; m <= 2; ++m) {
			TGWidget &bonus = NewPart(Page);
			TTimeline line(bonus);
			line.At(0).Hidden = true;
			line.At(A).Hidden = false;
			TKey &show = line.At(A);
			show.Alpha = 0;
			show.X = x + 125;
			show.Y = y + 25;
			show.FrameRate = 10;
			show.Align = 5;
			if (m == 1) {
				show.SetSprite(Piece("bonuslight" + TwoDigits(n)));
				show.DrawMode = 2;
			} else
				show.SetSprite(Piece("bonus" + TwoDigits(n)));
			line.At(A + 0.2).Alpha = 255;
			line.HoldAt(A + 2.2);
			TKey &gone = line.At(A + 2.7);
			gone.Alpha = 0;
			gone.Hidden = true;
			line.At(8.5).Hidden = true;
			line.Loop();
		}
	}
}

void AddSuperBonusSample(TGWidget &Page)
{
	for (const bool light : {true, false}) {
		TGWidget &part = NewPart(Page);
		TKey &key = part.LastKey();
		key.X = ConfigReal("HelpScreenSuperBonusSampleX");
		key.Y = ConfigReal("HelpScreenSuperBonusSampleY");
		key.FrameRate = 10;
		key.Align = 5;
		key.AnimateWhenIdle = true;
		key.SetSprite(Piece(light ? "bonuslight03" : "bonus03"));
		if (light)
			key.DrawMode = 2;
	}
}

} // namespace vantero
