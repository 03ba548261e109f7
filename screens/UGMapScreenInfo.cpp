// The map's information panel, the path animation and everything the map draws itself each frame.

#include "screens/UGMapScreen.h"

#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "game/UPlayer.h"
#include "render/UFontText.h"
#include "render/USprite.h"
#include "render/USpritePool.h"
#include "scene/UFader.h"
#include "scene/UGButton.h"
#include "scenery/UHistorian.h"
#include "screens/UMapTables.h"
#include "screens/UScreenDrawing.h"
#include "shell/UControllers.h"
#include "text/UTextConvert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantero {

namespace {

// A built monument's information shows level 8.
constexpr int BuiltLevel = 8;
// The last frame of the unrolled scroll.
constexpr double ScrollOpen = 13.999;
// The arrow sequence turns in 72 steps of 5 degrees.
constexpr double ArrowFrames = 72;

// The sequence of that name, or null.
TSequence *FindPicture(const std::string &Name)
{
	// A missing pool, a missing sequence and a sequence with no frames all give null, so
	// DrawPictureFrame never divides by a zero FrameCount.
	TSequence *const sequence = SpritePool != nullptr ? SpritePool->FindSequence(Name) : nullptr;
	return sequence != nullptr && sequence->FrameCount() > 0 ? sequence : nullptr;
}

// Draws frame Frame (wrapped) of the named sequence with its top-left at (X, Y).
void DrawPictureFrame(const std::string &Name, int Frame, double X, double Y)
{
	// The double modulo also wraps negative frames: Frame -1 with 3 frames gives -1 % 3 = -1, then
	// (-1 + 3) % 3 = 2, the last frame.
	if (TSequence *const sequence = FindPicture(Name))
		DrawSpriteAt(sequence->Frame(((Frame % sequence->FrameCount()) + sequence->FrameCount()) % sequence->FrameCount()), X, Y);
}

// Fades a widget out (0.5 s after a 0.5 s pause), unless Instant.
void FadeOutFirst(TAnimation &Widget, bool Instant)
{
	if (Instant)
		return;
	// The pause comes first and the fade follows, so the old content stays fully visible for 0.5 s
	// before it fades out.
	Widget.Hold(0.5);
	Widget.AddKey(false, 0.5).Alpha = 0;
}

// Fades the key just added in (0.5 s, then a 0.5 s pause), unless Instant.
void FadeInAfter(TAnimation &Widget, TKey &Key, bool Instant)
{
	// In Instant mode the new key is opaque at once. Otherwise it starts transparent and the next
	// key raises it to 255 over 0.5 s.
	Key.Alpha = Instant ? 255 : 0;
	if (Instant)
		return;
	Widget.AddKey(false, 0.5).Alpha = 255;
	Widget.Hold(0.5);
}

} // namespace

// --- The information of one monument ---

void TMapScreen::ShowInfo(bool Instant, int Monument, int Level)
{
	// The photo jumps through a zero-duration key to the new sprite once the old one has faded
	// out. Without Instant this takes 0.5 + 0.5 + 0.5 + 0.5 = 2 s in all.
	FadeOutFirst(*Photo, Instant);
	TKey &photo = Photo->AddKey(false, 0);
	photo.X = ConfigInteger("MapScreenLegendPhotoX");
	photo.Y = ConfigInteger("MapScreenLegendPhotoY");
	photo.SetSprite("ui/mapscreen/legendpic" + TwoDigits(Monument));
	FadeInAfter(*Photo, photo, Instant);

	// Set at once, so DrawTexts switches the title and legend on the next frame while the photo is
	// still fading.
	ShownMonument = Monument;

	FadeOutFirst(*Legend, Instant);
	// The legend widget only gets the fade pair. Its key changes no sprite or position.
	FadeInAfter(*Legend, Legend->AddKey(false, 0), Instant);

	// The scroll rolls up (when it shows) and unrolls again.
	if (!Scroll->LastKey().SpriteName.empty()) {
		Scroll->AddKey(false, 0).Frame = ScrollOpen;
		Scroll->AddKey(false, 1).Frame = 0;
	}
	TKey &rolled = Scroll->AddKey(false, 0);
	rolled.SetSprite("ui/mapscreen/nfoscroll");
	rolled.X = ConfigInteger("MapScreenNfoScrollX");
	rolled.Y = ConfigInteger("MapScreenNfoScrollY");
	rolled.Frame = 0;
	rolled.FrameRate = 0;
	// The unroll takes 1 s. FrameRate 0 leaves the frame driven by the keys alone.
	Scroll->AddKey(false, Instant ? 0 : 1).Frame = ScrollOpen;

	// The picture on the scroll: under construction or built.
	if (!ScrollPicture->LastKey().SpriteName.empty()) {
		// The 0.2 s fade plus the 0.8 s hold fill the scroll's 1 s roll-up.
		ScrollPicture->AddKey(false, 0.2).Alpha = 0;
		ScrollPicture->Hold(0.8);
	}
	TKey &picture = ScrollPicture->AddKey(false, 0);
	picture.X = ConfigInteger("MapScreenNfoScrollPicX");
	picture.Y = ConfigInteger("MapScreenNfoScrollPicY");
	picture.Alpha = 0;
	// Monument 3 at level 8 gives "nfoscrollpic32", and at level 5 gives "nfoscrollpic31". The
	// number is not padded to two digits here.
	picture.SetSprite("ui/mapscreen/nfoscrollpic" + std::to_string(Monument) + (Level < BuiltLevel ? "1" : "2"));
	// This 0.8 s plus the 0.2 s fade match the scroll's 1 s unroll.
	if (!Instant)
		ScrollPicture->Hold(0.8);
	ScrollPicture->AddKey(false, 0.2).Alpha = 255;

	// How far the monument has come (not in free play).
	if (FreePlay) {
		Percent->ClearKeys();
		return;
	}
	// Freezes the current frame before the old percent fades out.
	Percent->AddKey(false, 0).FrameRate = 0;
	if (!Percent->LastKey().SpriteName.empty()) {
		Percent->AddKey(false, 0.2).Alpha = 0;
		Percent->Hold(0.8);
	}
	TKey &percent = Percent->AddKey(false, 0);
	percent.X = ConfigInteger("MapScreenPercentX");
	percent.Y = ConfigInteger("MapScreenPercentY");
	percent.Alpha = 0;
	percent.SetSprite("ui/mapscreen/percentssm");
	// Level 1 shows frame 0 and the built level 8 shows frame 7.
	percent.Frame = Level - 1;
	percent.FrameRate = 0;
	if (!Instant)
		Percent->Hold(0.8);
	Percent->AddKey(false, 0.2).Alpha = 255;
}

// --- The path from one monument to the next ---

void TMapScreen::AnimatePath(int From, double Delay, double Duration)
{
	// Paths are indexed from 0, so From 1 is entry 0. at() throws std::out_of_range for a From
	// outside the table.
	const map::TMapPath &path = map::Paths().at(static_cast<size_t>(From - 1));
	const double dx = MapDX();
	const double dy = MapDY();

	Path->Hold(Delay);
	TKey &hidden = Path->AddKey(false, 0);
	hidden.SetSprite("ui/mapscreen/path" + TwoDigits(From));
	hidden.X = path.Origin.X + dx;
	hidden.Y = path.Origin.Y + dy;
	const int width = hidden.Width;
	const int height = hidden.Height;
	// The first key is fully clipped on the side the path grows toward, so the reveal starts from
	// nothing.
	if (path.Direction.X > 0) {
		hidden.ClipRight = 0;
	} else if (path.Direction.X < 0) {
		hidden.ClipLeft = width;
		hidden.X += width;
		hidden.Align = 1;
	} else {
		hidden.ClipBottom = 0;
	}
	// Going from the empty clip to the full sprite over Duration is what reveals the path.
	TKey &whole = Path->AddKey(false, Duration);
	whole.ClipLeft = 0;
	whole.ClipTop = 0;
	whole.ClipRight = width;
	whole.ClipBottom = height;

	// The arrow keeps pace with the revealed edge and always points to the next point.
	Arrow->Hold(Delay);
	Arrow->AddKey(false, 0).SetSprite("ui/mapscreen/arrow");
	// The path's length along its direction, in pixels. Width 200 with Direction (1, 0) gives 200,
	// and Direction (-1, 0) gives -200.
	const double extent = width * path.Direction.X + height * path.Direction.Y;
	const size_t count = path.Points.size();
	double previousTurn = 0;
	int turns = 0;
	// The last point gets no key of its own. It only gives the heading of the point before it.
	for (size_t j = 0; j + 1 < count; ++j) {
		const map::TMapPoint &point = path.Points[j];
		double delay = 0;
		// The time from the previous point is Duration scaled by its share of the extent. Duration
		// 2, extent 200 and a 50 px step give 0.5 s. With a zero extent every delay is 0.
		if (j > 0 && extent != 0) {
			const map::TMapPoint &before = path.Points[j - 1];
			const double along = (point.X - before.X) * path.Direction.X + (point.Y - before.Y) * path.Direction.Y;
			delay = std::abs(Duration / extent * along);
		}
		TKey &key = Arrow->AddKey(false, delay);
		key.X = path.Origin.X + point.X + path.ArrowOffset.X + dx;
		key.Y = path.Origin.Y + point.Y + path.ArrowOffset.Y + dy;
		key.Align = 5;
		const map::TMapPoint &next = path.Points[j + 1];
		// The heading as a fraction of a turn in [0, 1), with screen Y growing downward: right
		// gives 0, down 0.25, left 0.5 and up 0.75. The wrap turns an exact 1 back into 0.
		double turn = std::atan2(-(next.Y - point.Y), -(next.X - point.X)) / (2 * std::numbers::pi) + 0.5;
		if (turn >= 1)
			turn -= 1;
		// Counts whole turns so that the frame never swings backward across the wrap. Going from
		// 0.95 to 0.05 gives -0.9 < -0.5, so turns becomes 1 and the frame goes from 68.4 to 75.6.
		if (j > 0) {
			if (turn - previousTurn < -0.5)
				++turns;
			else if (turn - previousTurn > 0.5)
				--turns;
		}
		key.Frame = (turn + turns) * ArrowFrames;
		key.FrameRate = 0;
		previousTurn = turn;
	}
}

// --- What the map draws itself ---

int TMapScreen::RibbonFrame(int Count, bool Flying)
{
	// Count 1 gives 0, Count 3 while flying gives min(1, 2) = 1, and Count 5 is capped at 2. One
	// flying build leaves the frame at 0.
	const int extra = Flying && Count - 1 > 0 ? 1 : 0;
	return std::min(Count - 1 - extra, 2);
}

std::vector<TMapScreen::TTimelineStep> TMapScreen::TimelineSteps(const TPlayer &Player, int Passes, double PixelsPerYear)
{
	std::vector<TTimelineStep> steps;
	// Covers passes 0 to min(Passes, YearPassCount - 1). A negative Passes gives no steps. Passes
	// 1 gives a mark for pass 0 and the current pass 1. When Passes lies past the kept passes, no
	// step is current.
	for (int n = 0; Passes >= 0 && n <= std::min(Passes, YearPassCount - 1); ++n) {
		TTimelineStep step;
		step.Pass = n;
		step.Current = n >= Passes;
		for (int i = 0; i < MonumentCount; ++i) {
			const double years = Player.Years[static_cast<size_t>(i)][static_cast<size_t>(n)];
			// Each segment is rounded on its own, so Height is the sum of the rounded values. Two
			// segments of 1.5 px round to 2 each, giving 4.
			const int pixels = RoundHalfEven(years * PixelsPerYear);
			step.Segments[static_cast<size_t>(i)] = pixels;
			step.Height += pixels;
			step.Years += years;
		}
		steps.push_back(step);
	}
	return steps;
}

void TMapScreen::AfterRender()
{
	TGWidgetScreen::AfterRender();
	CursorSpeed = 5;
	Historian->Update();

	// Departure waits for the fader. PlayDelay is reset to 0 here and grows only from the end of
	// this method, so later frames within the next second start no second game.
	if (Leaving && Fader->IsDone()) {
		Manager.SetExitAllowed(true);
		if (PlayDelay >= 1) {
			PlayDelay = 0;
			if (FreePlay)
				Manager.StartFreePlay(SelectedMonument);
			else
				Manager.ContinueCampaign();
		}
		KeyboardNavigation = false;
	}

	// The trophy shelf shows the player's trophies in free play too: an empty shelf reads as a fault.
	DrawTrophies();
	if (!FreePlay)
		DrawTimeline();
	DrawTexts();
	// The exit pulses only until Play has been accepted.
	if (GameComplete && !Leaving)
		PulseCelebrate();
	// Advanced last, so the frame that started the game still reads 0.
	AddFrameTime(PlayDelay);
}

void TMapScreen::DrawTrophies()
{
	const TPlayer &player = Player();
	const int passes = CountedPasses();
	const double dx = MapDX();
	const double dy = MapDY();
	// Each of the seven rings is drawn. The ribbon, the trophy and its glint follow only for a
	// monument with at least one trophy.
	for (int i = 1; i <= 7; ++i) {
		const double slot = map::TrophySlotWidth * (i - 1);
		DrawPicture("ui/mapscreen/trophyring", slot + map::TrophyRing.X + dx, map::TrophyRing.Y + dy);
		// The trophy of the monument Show was given counts as flying until the big trophy's
		// animation has finished.
		const bool flying = i == TrophyMonument && !BigTrophy->IsFinished();
		if (flying && passes == 0)
			continue;
		const int count = player.Trophies[static_cast<size_t>(i - 1)];
		if (count <= 0)
			continue;
		DrawPictureFrame("ui/mapscreen/trophyribbon", RibbonFrame(count, flying), slot + map::TrophyRibbon.X + dx,
			map::TrophyRibbon.Y + dy);
		DrawPicture("ui/mapscreen/smalltrophy" + TwoDigits(i), slot + map::SmallTrophy.X + dx, map::SmallTrophy.Y + dy);
		TrophyBlinks[static_cast<size_t>(i - 1)]->Render();
	}
}

void TMapScreen::DrawTimeline()
{
	// The timeline takes its own configured offset on top of the map's offset.
	const double dx = MapDX() + ConfigInteger("MapTimeLineDX");
	const double dy = MapDY() + ConfigInteger("MapTimeLineDY");
	DrawPicture("ui/mapscreen/timeline", map::TimelinePicture.X + dx, map::TimelinePicture.Y + dy);
	DrawPicture("ui/mapscreen/constrtime", map::ConstructionLabel.X + dx, map::ConstructionLabel.Y + dy);
	const double pixelsPerYear = ConfigStrToFloat(ConfigText("PixelsPerYear"));
	for (const TTimelineStep &step : TimelineSteps(Player(), CountedPasses(), pixelsPerYear)) {
		// Past passes show only their numbered mark, raised by that pass's height above
		// MarkBottom.
		if (!step.Current) {
			DrawPicture("ui/mapscreen/mark" + TwoDigits(step.Pass + 1), map::MarkX + dx, map::MarkBottom - step.Height + dy);
			continue;
		}
		// Segments stack upward from FillBottom. A monument with no fill picture or a non-positive
		// segment still adds its height, so the ones above it stay in place.
		int height = 0;
		for (int i = 1; i <= 7; ++i) {
			const int segment = step.Segments[static_cast<size_t>(i - 1)];
			height += segment;
			TSequence *const fill = FindPicture("ui/mapscreen/timelinefill" + TwoDigits(i));
			if (fill == nullptr || segment <= 0)
				continue;
			TSprite &sprite = fill->Frame(0);
			// The source rectangle is cut to the segment's height but never beyond the sprite's
			// own height.
			sprite.Draw(TRect{0, 0, sprite.Width, std::min(sprite.Height, segment)}, 128, 0, 1.0, map::FillX + dx,
				map::FillBottom - height + dy);
		}
		DrawPicture("ui/mapscreen/timelineindicator", map::IndicatorX + dx, map::IndicatorBottom - step.Height + dy);
		const TFont &font = GetSharedFont("font05");
		const std::u16string years = Utf8ToUtf16(std::to_string(RoundHalfEven(step.Years)));
		// The year count is right-aligned at YearsRight by subtracting its width, at the top of
		// the whole stack.
		font.DrawText(years, map::YearsRight + dx - font.TextWidth(years), map::YearsBottom - step.Height + dy);
	}
}

void TMapScreen::DrawTexts()
{
	const double dx = MapDX();
	const double dy = MapDY();
	TTextBounds bounds;
	// ShownMonument is 0 until ShowInfo runs, and then no title or legend is drawn.
	if (ShownMonument >= 1 && ShownMonument <= 7) {
		TMonumentTexts &texts = Texts[static_cast<size_t>(ShownMonument - 1)];
		DrawTextElement(texts.TitleCache, *texts.Title, bounds, dx, dy);
		DrawTextElement(texts.LegendCache, *texts.Legend, bounds, dx, dy);
	}
	for (int i = 1; i <= 7; ++i) {
		TMonumentTexts &texts = Texts[static_cast<size_t>(i - 1)];
		// The pin's state picks the text: white when highlighted, small yellow when pressed, and
		// yellow otherwise.
		switch (Pin(i).State) {
		case BS_Highlighted: DrawTextElement(texts.WhitePinCache, *texts.WhitePin, bounds, dx, dy); break;
		case BS_Pressed: DrawTextElement(texts.SmallYellowPinCache, *texts.SmallYellowPin, bounds, dx, dy); break;
		default: DrawTextElement(texts.YellowPinCache, *texts.YellowPin, bounds, dx, dy); break;
		}
	}
}

} // namespace vantero
