/*
 * The campaign map: seven monument pins coloured by the player's progress, a selection marker, the
 * chosen monument's texts, and the Play and Exit buttons. Show must run before each visit. It
 * clears the animated widgets left from the last visit, awards a just-won trophy and flies it to
 * its slot, and rebuilds the pins through SetupPins, which also picks the monument whose info is
 * shown. Play starts an iris fade on the monument and turns off input and exit; Exit goes to the
 * main menu, or to the congratulations once the game is complete. In free play any reached
 * monument can be picked, all of them after one completed campaign; in the campaign only the
 * current monument plays.
 */
#include "screens/UGMapScreen.h"

#include "audio/IGSoundEngine.h"
#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "game/UPlayer.h"
#include "render/UFontText.h"
#include "scene/UBlink.h"
#include "scene/UFader.h"
#include "scene/UGButton.h"
#include "scenery/UHistorian.h"
#include "screens/UMapTables.h"
#include "screens/UScreenDrawing.h"

#include <algorithm>
#include <cmath>

namespace vantero {

namespace {

// One glow of the game-complete map's exit, on and off (seconds).
constexpr double CelebratePulse = 1.2;
// Key code of Escape.
constexpr int KeyEscape = 27;
// The glint of a small trophy lasts 0.45 s, after a pause of 1 to 5 s.
constexpr double BlinkLength = 0.45;
// Seconds between two accepted presses of Play, and how long the won trophy flies.
constexpr double PlayRepeatDelay = 1.0;
constexpr double TrophyFlightTime = 1.0;
// The marker waits for the trophy; the path takes this long to draw.
constexpr double TrophyWait = 1.5;
constexpr double PathTime = 2.0;

// Indexed by TPinColour, so the order here must match the enum. A pin's picture is this prefix
// followed by TwoDigits of the monument number.
const char *const PinColours[] = {"ui/mapscreen/RedPin", "ui/mapscreen/YellowPin", "ui/mapscreen/GreenPin"};
enum class TPinColour { Red, Yellow, Green };

} // namespace

// --- Creation ---

TMapScreen::TMapScreen(IManager &Manager) : Manager(Manager)
{
	// Widgets are drawn in the order they are added, so the fader and the flying trophy, added
	// last, cover everything before them.
	SetSprite("ui/mapscreen/mapscreen");

	TGButton &play = AddChild<TGButton>();
	play.Name = "bt_play";
	TKey &playKey = play.AddKey(false, 0);
	playKey.X = ConfigInteger("MapScreenPlayX");
	playKey.Y = ConfigInteger("MapScreenPlayY");
	playKey.SetSprite("ui/mapscreen/btplay");
	play.Refresh();
	play.OnClick = [this](TGWidget &) { OnPlayClick(); };

	TGButton &exit = AddChild<TGButton>();
	exit.Name = "bt_exit";
	TKey &exitKey = exit.AddKey(false, 0);
	exitKey.X = ConfigInteger("MapScreenExitX");
	exitKey.Y = ConfigInteger("MapScreenExitY");
	exitKey.SetSprite("ui/mapscreen/btexit");
	exit.Refresh();
	exit.OnClick = [this](TGWidget &) { OnExitClick(); };

	Photo = &AddChild<TGDummyWidget>();
	Photo->Name = "im_photo";
	Legend = &AddChild<TGDummyWidget>();
	Legend->Name = "im_legend";
	Selection = &AddChild<TGDummyWidget>();
	Selection->Name = "selection";
	Selection->Clickable = false;
	for (int i = 1; i <= 7; ++i) {
		TGToggleButton &pin = AddChild<TGToggleButton>();
		pin.Name = "bt_pin" + TwoDigits(i);
		Pins[static_cast<size_t>(i - 1)] = &pin;
	}
	AddBlinks(*this, "map");
	Scroll = &AddChild<TGDummyWidget>();
	ScrollPicture = &AddChild<TGDummyWidget>();
	Percent = &AddChild<TGDummyWidget>();
	Sign = &AddChild<TGDummyWidget>();
	Sign->Clickable = false;
	Path = &AddChild<TGDummyWidget>();
	Path->Clickable = false;
	Arrow = &AddChild<TGDummyWidget>();
	Arrow->Clickable = false;
	Fader = &AddChild<TFader>();
	BigTrophy = &AddChild<TGDummyWidget>();
	BigTrophy->Clickable = false;

	// Seven glint loops, one per small-trophy slot; each waits its own random pause, so the slots
	// do not glint together.
	Historian = std::make_unique<THistorian>();
	for (int i = 1; i <= 7; ++i) {
		auto blink = std::make_unique<TAnimation>();
		BuildTrophyBlink(*blink, i);
		TrophyBlinks[static_cast<size_t>(i - 1)] = std::move(blink);
	}

	// -1 means no trophy was won. SetupPins reads it to decide whether the marker waits for a
	// trophy flight.
	TrophyMonument = -1;
	SetupPins(true);

	for (int i = 1; i <= 7; ++i) {
		TMonumentTexts &texts = Texts[static_cast<size_t>(i - 1)];
		texts.Title = &GetTextById(Config->MapScreenTitle(), i, "TMapScreen.GetTitle");
		texts.Legend = &GetTextById(Config->LegendText(), i, "TMapScreen.GetLegend");
		texts.SmallYellowPin = &GetTextById(Config->YellowPinsTextSmall(), i, "TMapScreen.GetYellowSpinTextSmall");
		texts.YellowPin = &GetTextById(Config->YellowPinsText(), i, "TMapScreen.GetYellowSpinText");
		texts.WhitePin = &GetTextById(Config->WhitePinsText(), i, "TMapScreen.GetWhiteSpinText");
	}
}

TMapScreen::~TMapScreen() = default;

// The loop runs from the first key to the last: a silent pause of 1 to 5 s, then the glint over
// the trophy slot of Monument for BlinkLength seconds. Slots are TrophySlotWidth apart, so
// monument 3 sits two slot widths right of monument 1.
void TMapScreen::BuildTrophyBlink(TAnimation &Blink, int Monument)
{
	TKey &first = Blink.AddKey(false, 0);
	Blink.Hold(RandomReal(1, 5));
	TKey &glint = Blink.AddKey(false, 0);
	glint.SetSprite("ui/mapscreen/trophyblink");
	glint.Frame = 0;
	glint.FrameRate = 20;
	glint.DrawMode = 2;
	glint.X = map::TrophySlotWidth * (Monument - 1) + map::SmallTrophy.X + MapDX();
	glint.Y = map::SmallTrophy.Y + MapDY();
	Blink.AddKey(false, BlinkLength);
	TKey &last = Blink.AddKey(false, 0);
	Blink.LoopRange(&first, &last);
}

TGToggleButton &TMapScreen::Pin(int Monument) const
{
	return *Pins.at(static_cast<size_t>(Monument - 1));
}

TPlayer &TMapScreen::Player() const
{
	return ProfileOf(Manager.CurrentPlayer());
}

double TMapScreen::MapDX()
{
	return ConfigInteger("MapDX");
}

double TMapScreen::MapDY()
{
	return ConfigInteger("MapDY");
}

// A finished game's Pass already counts the campaign just completed; when GameComplete is set,
// that one is left out.
int TMapScreen::CountedPasses() const
{
	return Player().Pass - (GameComplete ? 1 : 0);
}

// --- Showing ---

void TMapScreen::Show(bool FreePlayValue, int TrophyMonumentValue, bool GameCompleteValue)
{
	Manager.SetExitAllowed(true);
	// Far above PlayRepeatDelay, so the first press of Play after Show is always accepted.
	PlayDelay = 10000;
	KeyboardNavigation = true;
	FreePlay = FreePlayValue;

	if (SoundEngine) {
		if (!SoundEngine->IsSoundPlaying("tracks/menu"))
			SoundEngine->PlaySound("tracks/menu", -1);
		if (SoundEngine->IsSoundPlaying("fx/dragging the block"))
			SoundEngine->StopSound("fx/dragging the block", 0);
	}

	Leaving = false;
	Scroll->ClearKeys();
	ScrollPicture->ClearKeys();
	Percent->ClearKeys();
	BigTrophy->ClearKeys();
	// A sign left fading on the last visit has nothing to say any more.
	Sign->ClearKeys();
	Arrow->OnFinish = nullptr;

	TrophyMonument = TrophyMonumentValue;
	GameComplete = GameCompleteValue;
	SetupPins(true);

	// The trophy counter is raised once per Show call with a monument number; showing the map
	// again with the same number would award it twice.
	if (TrophyMonument != -1) {
		Player().Trophies.at(static_cast<size_t>(TrophyMonument - 1)) += 1;
		// The trophy is the player's for good: keep it even if the game ends unexpectedly.
		Manager.Checkpoint();
		TKey &start = BigTrophy->AddKey(false, 0);
		start.SetSprite("ui/mapscreen/trophy" + TwoDigits(TrophyMonument));
		start.Align = 5;
		start.X = ConfigInteger("GameBigTrophyBigX");
		start.Y = ConfigInteger("GameBigTrophyBigY");
		start.Scale = 1;
		start.Alpha = 255;
		start.Hidden = false;
		// The flight takes TrophyFlightTime seconds and shrinks the trophy to TrophyFlightScale;
		// the final hidden key removes it once it reaches its slot.
		TKey &end = BigTrophy->AddKey(false, TrophyFlightTime);
		end.X = map::TrophySlotWidth * (TrophyMonument - 1) + map::TrophyFlightEnd.X + MapDX();
		end.Y = map::TrophyFlightEnd.Y + MapDY();
		end.Scale = map::TrophyFlightScale;
		BigTrophy->AddKey(false, 0).Hidden = true;
	}

	FindChild("bt_play").SetVisible(!GameComplete);
	// After the last monument the way on is the congratulations: the exit says so and glows.
	auto &exit = static_cast<TGButton &>(FindChild("bt_exit"));
	// A new key is added on every Show, so the button takes the picture chosen for this visit.
	exit.AddKey(false, 0).SetSprite(GameComplete ? "ui/mapscreen/btcelebrate" : "ui/mapscreen/btexit");
	exit.Refresh();
	CelebrateClock = 0;
	Fader->Start(true, std::nullopt, 0.5, FK_Plain, 0);
}

void TMapScreen::SetupPins(bool Instant)
{
	SelectedMonument = 1;
	TPlayer &player = Player();
	// In free play, after one completed campaign, every monument counts as reached; otherwise
	// reached is the campaign level.
	const int reached = player.Pass > 0 && FreePlay ? 7 : player.Level;
	// The marker first waits a seconds for the trophy flight (0 when none flies), then, on arrival
	// at a new monument, b more seconds hidden while the path draws. Example: trophy and arrival
	// give 1.5 + 2.0 = 3.5 s before the marker shows.
	const double a = TrophyMonument != -1 ? TrophyWait : 0;
	const double b = PathTime;
	// The player has just arrived at a new monument: the path to it is drawn first.
	const bool arrived = reached > 1 && !FreePlay && player.SubLevel == 1;

	Selection->ClearKeys();
	if (!GameComplete) {
		Selection->AddKey(false, a);
		if (arrived)
			Selection->AddKey(false, b).Alpha = 0;
		TKey &marker = Selection->AddKey(false, 0);
		marker.Alpha = 255;
		marker.SetSprite("ui/mapscreen/selection");
		marker.FrameRate = 10;
		marker.DrawMode = 2;
		marker.SetAnchor(marker.Width / 2, marker.Height / 2);
		marker.AnimateWhenIdle = true;
	}

	Photo->ClearKeys();
	Legend->ClearKeys();
	Path->ClearKeys();
	Arrow->ClearKeys();

	// Free play shows monument 1. A new arrival shows the previous monument's finished texts
	// (stage 8), and when the arrow ends the new level's first stage. A finished game shows
	// monument 7 finished; otherwise the current monument at its sublevel.
	if (FreePlay) {
		ShowInfo(Instant, SelectedMonument, 1);
	} else if (reached > 1 && player.SubLevel == 1) {
		AnimatePath(reached - 1, a, b);
		ShowInfo(Instant, reached - 1, 8);
		Arrow->OnFinish = [this](TAnimation &) { ShowInfo(false, Player().Level, 1); };
	} else if (GameComplete) {
		ShowInfo(Instant, 7, 8);
	} else {
		ShowInfo(Instant, reached, player.SubLevel);
	}

	for (int i = 1; i <= 7; ++i) {
		TGToggleButton &pin = Pin(i);
		pin.OnDblClick = [this](TGWidget &sender) { OnPinDblClick(sender); };
		TKey &place = pin.AddKey(false, 0);
		place.X = map::PinPositions[static_cast<size_t>(i - 1)].X + MapDX();
		place.Y = map::PinPositions[static_cast<size_t>(i - 1)].Y + MapDY();

		TPinColour colour;
		bool checked = false;
		enum class THandler { None, Pin, Locked } handler;
		// In free play before any completed campaign, pins below the level are playable and the
		// rest are locked. Example: level 3 gives pins 1 and 2 yellow and 3 to 7 red.
		if (FreePlay) {
			if (i >= reached && player.Pass == 0) {
				colour = TPinColour::Red;
				handler = THandler::Locked;
			} else {
				colour = TPinColour::Yellow;
				checked = i == SelectedMonument;
				handler = THandler::Pin;
				if (checked)
					PlaceSelection(i);
			}
		} else {
			// In the campaign, finished monuments are green, the current one yellow and later ones
			// red. Only the current pin has no click handler (it is played by double click). Green
			// and red pins get the locked handler unless the game is complete, when every pin
			// selects.
			colour = i < reached || GameComplete ? TPinColour::Green
				: i == reached                   ? TPinColour::Yellow
												 : TPinColour::Red;
			if (GameComplete)
				handler = THandler::Pin;
			else if (i == reached)
				handler = THandler::None;
			else
				handler = THandler::Locked;
			if (i == reached)
				PlaceSelection(i);
		}

		const std::string picture = PinColours[static_cast<int>(colour)] + TwoDigits(i);
		pin.SpriteOn = picture;
		pin.SpriteOff = picture;
		pin.SpriteToggleDisabled = colour == TPinColour::Yellow ? picture : std::string();
		pin.SetChecked(checked);
		switch (handler) {
		case THandler::None: pin.OnClick = nullptr; break;
		case THandler::Pin: pin.OnClick = [this](TGWidget &sender) { OnPinClick(sender); }; break;
		case THandler::Locked: pin.OnClick = [this](TGWidget &sender) { OnLockedPinClick(sender); }; break;
		}
	}
}

void TMapScreen::PlaceSelection(int Monument)
{
	// Appends a key that moves the marker to the monument's place, shifted 7 pixels right and
	// down.
	TKey &key = Selection->AddKey(false, 0);
	key.X = map::MonumentPositions[static_cast<size_t>(Monument - 1)].X + 7 + MapDX();
	key.Y = map::MonumentPositions[static_cast<size_t>(Monument - 1)].Y + 7 + MapDY();
}

// --- Handlers ---

void TMapScreen::PulseCelebrate()
{
	AddFrameTime(CelebrateClock);
	auto &exit = static_cast<TGButton &>(FindChild("bt_exit"));
	// The glow never overrides the player's own hover, focus, press or a disabled look.
	if (exit.Hovered || exit.Focused || exit.State == BS_Pressed || exit.State == BS_Disabled)
		return;
	// Highlighted for the first half of each 1.2 s pulse. Example: a clock at 2.0 gives fmod 0.8,
	// which is at least 0.6, so the button is normal.
	const uint8_t look = std::fmod(CelebrateClock, CelebratePulse) < CelebratePulse / 2 ? BS_Highlighted : BS_Normal;
	if (exit.State != look)
		exit.SetLook(look);
}

void TMapScreen::OnPlayClick()
{
	// Presses closer together than PlayRepeatDelay are dropped; PlayDelay restarts at 0 on an
	// accepted press.
	if (PlayDelay < PlayRepeatDelay)
		return;
	PlayDelay = 0;
	dynamic_cast<TGButton &>(FindChild("bt_play")).SetLook(BS_Normal);
	KeyboardNavigation = false;
	const int monument = FreePlay ? SelectedMonument : Player().Level;
	const map::TMapPoint &place = map::MonumentPositions.at(static_cast<size_t>(std::clamp(monument, 1, 7) - 1));
	// The iris closes on the monument's place plus 8 pixels; the monument number is clamped to
	// 1..7 so the table lookup stays in range.
	const TGPoint centre{static_cast<int>(place.X + MapDX()) + 8, static_cast<int>(place.Y + MapDY()) + 8};
	Fader->Start(false, centre, 1.0, FK_Iris, 0);
	if (SoundEngine)
		SoundEngine->StopSound("tracks/menu", 0);
	Leaving = true;
	// Input and the controller's back stay off from here on, so nothing can interrupt the fade.
	Manager.SwitchInput(false);
	Manager.SetExitAllowed(false);
}

void TMapScreen::OnExitClick()
{
	if (GameComplete)
		Manager.ShowCongratulations();
	else
		Manager.ShowMainMenu();
}

void TMapScreen::Back()
{
	// Exit is refused after Play has begun, since OnPlayClick turns exit off.
	if (Manager.GetExitAllowed())
		OnExitClick();
}

void TMapScreen::OnKeyMessage(TGMessage &Message)
{
	// Alt+Escape is left to the base handler. A plain Escape is always consumed but does nothing
	// once Play has started the fade.
	if (Message.Data.value_or(0) == KeyEscape && (Message.Shift & AltBit) == 0) {
		Consume(Message);
		if (!Leaving)
			OnExitClick();
		return;
	}
	TGWidgetScreen::OnKeyMessage(Message);
}

void TMapScreen::OnPinClick(TGWidget &Sender)
{
	auto &clicked = dynamic_cast<TGToggleButton &>(Sender);
	// Unchecking a pin changes nothing; only checking one moves the selection.
	if (!clicked.Checked)
		return;
	const TPlayer &player = Player();
	int index = 0;
	for (int j = 1; j <= 7; ++j) {
		TGToggleButton &pin = Pin(j);
		if (&pin == &clicked) {
			index = j;
			continue;
		}
		// In the campaign, pins at or beyond the level keep their check state; after a completed
		// campaign all other pins are unchecked.
		if (j < player.Level || player.Pass > 0)
			pin.SetChecked(false);
	}
	// Zero means Sender is none of the seven pins.
	if (index == 0)
		return;
	PlaceSelection(index);
	// A finished game only switches the shown texts; SelectedMonument, which Play uses in free
	// play, changes only while the game is not complete.
	if (GameComplete) {
		if (index != ShownMonument)
			ShowInfo(false, index, 8);
	} else if (index != SelectedMonument) {
		SelectedMonument = index;
		ShowInfo(false, index, 1);
	}
}

void TMapScreen::OnLockedPinClick(TGWidget &Sender)
{
	int index = 0;
	for (int j = 1; j <= 7; ++j)
		if (&Pin(j) == &Sender)
			index = j;
	if (index == 0)
		return;
	// A campaign pin below the level reads "completed"; every other locked pin reads "locked".
	const bool completed = !FreePlay && index < Player().Level;
	// Restarting from the current look lets a quick second click replace a sign that is still
	// fading.
	Sign->ResetToCurrent();
	TKey &shown = Sign->AddKey(false, 0);
	shown.SetSprite(completed ? "ui/mapscreen/completed" : "ui/mapscreen/locked");
	shown.Hidden = false;
	shown.Alpha = 255;
	shown.X = map::PinPositions[static_cast<size_t>(index - 1)].X + 7 + MapDX();
	shown.Y = map::PinPositions[static_cast<size_t>(index - 1)].Y + 7 + MapDY();
	// The sign stays for 1 s, then fades out over 1 s and hides.
	Sign->Hold(1);
	TKey &gone = Sign->AddKey(false, 1);
	gone.Alpha = 0;
	gone.Hidden = true;
}

void TMapScreen::OnPinDblClick(TGWidget &Sender)
{
	if (GameComplete)
		return;
	// In free play the double click first selects the pin and plays only if that made it the
	// selected monument; in the campaign only the current level's pin plays.
	if (FreePlay) {
		OnPinClick(Sender);
		if (&Sender == &Pin(SelectedMonument))
			OnPlayClick();
	} else if (&Sender == &Pin(std::clamp(Player().Level, 1, 7))) {
		OnPlayClick();
	}
}

} // namespace vantero
