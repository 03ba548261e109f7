/*
 * Shows the high-score table and, for a player with a finished campaign, a parchment panel with
 * the rank reached that slides in from the left. Show puts the panel off screen and PanelState at
 * 0. The first Done slides it in (state 3), AfterRender sets state 1 once that animation finishes,
 * and only a later Done or a click on the finished panel goes to the main menu. An optional
 * auto-close countdown calls Done when it runs out, and mouse movement restarts it. The shutter,
 * rank icons and title hang off the panel, so they travel with it.
 */
#include "screens/UGHighScoresScreen.h"

#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "game/UHighScores.h"
#include "game/UPlayer.h"
#include "render/UD3DDevice.h"
#include "render/UFont.h"
#include "render/USprite.h"
#include "render/USpritePool.h"
#include "scene/UGButton.h"
#include "screens/UScreenDrawing.h"
#include "shell/UFormShared.h"
#include "text/UTextConvert.h"

#include <algorithm>

namespace vantero {

namespace {

// Where each rank picture stands on the rank frame, ranks 1 to 7.
constexpr std::array<TGPoint, 7> RankIconPlaces{
	{{221, 355}, {341, 299}, {106, 266}, {281, 230}, {177, 205}, {247, 153}, {221, 85}}};
// One medal of the medal strip: width and height.
constexpr int MedalWidth = 44;
constexpr int MedalHeight = 75;
// At most this many medals per row (one per completed campaign).
constexpr int MaxMedals = 3;
// Escape.
constexpr int KeyEscape = 27;

} // namespace

// --- TRankShutterFg ---

void TRankShutterFg::AfterRender()
{
	TGWidget::AfterRender();
	// The sign is drawn at its own key plus its parent's, so it follows the sliding panel; without
	// a parent it stands at its own key.
	const double parentX = Parent != nullptr ? Parent->CurrentKey.X : 0;
	const double parentY = Parent != nullptr ? Parent->CurrentKey.Y : 0;
	DrawSpriteAt(SpritePool->GetSequence("ui/highscores/parchrank_sign").Frame(0), CurrentKey.X + parentX,
		CurrentKey.Y + parentY);
}

// --- TGHighScoresScreen ---

TGHighScoresScreen::TGHighScoresScreen(IManager &Manager) : Manager(Manager)
{
	// The 1280-wide layout shifts the panel and its pieces 50 pixels right and down; every other
	// width gets no shift.
	OffsetX = GameWidth == 1280 ? 50 : 0;
	OffsetY = GameWidth == 1280 ? 50 : 0;
	NameFont = std::make_unique<TFont>("font01");
	ScoreFont = std::make_unique<TFont>("font03");

	SetSprite("ui/highscores/highscores");

	TGButton &done = AddChild<TGButton>();
	done.Name = "bt_done";
	TKey &doneKey = done.AddKey(false, 0);
	doneKey.X = ConfigReal("HighScoresDoneX");
	doneKey.Y = ConfigReal("HighScoresDoneY");
	done.SetPictures("ui/help/btdone");
	done.OnClick = [this](TGWidget &) { Done(); };

	ResetCloseCountdown();

	auto panel = std::make_unique<TGWidget>();
	panel->OnClick = [this](TGWidget &) { OnPanelClick(); };
	auto shutter = std::make_unique<TRankShutterFg>();
	TKey &shutterKey = shutter->AddKey(false, 0);
	shutterKey.SetSprite("ui/highscores/parchrank");
	shutterKey.X = OffsetX + 10;
	shutterKey.Y = OffsetY;
	// Positioned relative to the panel; the shutter, icons and title are unclickable, leaving
	// clicks to the panel's OnPanelClick.
	shutter->Parent = panel.get();
	shutter->Clickable = false;
	Panel = &AddChild(std::move(panel));
	RankShutter = &AddChild(std::move(shutter));

	for (size_t i = 0; i < RankIcons.size(); ++i) {
		TGWidget &icon = AddChild<TGWidget>();
		icon.Parent = Panel;
		icon.Clickable = false;
		TKey &key = icon.AddKey(false, 0);
		key.SetSprite("ui/highscores/rank" + TwoDigits(static_cast<int>(i) + 1));
		key.X = RankIconPlaces[i].X + OffsetX + 10;
		key.Y = RankIconPlaces[i].Y + OffsetY;
		RankIcons[i] = &icon;
	}

	RankTitle = &AddChild<TGWidget>();
	RankTitle->Parent = Panel;
	RankTitle->Clickable = false;
	TKey &titleKey = RankTitle->AddKey(false, 0);
	titleKey.X = OffsetX + 72;
	titleKey.Y = OffsetY + 452;
}

TGHighScoresScreen::~TGHighScoresScreen() = default;

void TGHighScoresScreen::Show(int AutoCloseValue, int)
{
	const TPlayer &player = ProfileOf(Manager.CurrentPlayer());
	HasPasses = player.Pass > 0;
	AutoClose = AutoCloseValue != 0;
	PanelState = 0;

	// Off the screen to the left: 600 pixels, or the parchment's width when it is wider (the wide
	// layout's parchment would otherwise show its right edge in the corner).
	Panel->ClearKeys();
	TKey &key = Panel->AddKey(false, 0);
	key.SetSprite("stuff/parch");
	// Example: a parchment 700 pixels wide at OffsetX 50 starts at X -750; one 400 wide starts at
	// -650.
	key.X = -std::max(600, key.Width) - OffsetX;
	key.Y = 50 - OffsetY;

	const int rank = player.Pass > 0 ? GetRank(player, player.Pass - 1) : -1;
	// Only the icon of the rank reached is shown; with no finished pass every icon is hidden.
	for (size_t i = 0; i < RankIcons.size(); ++i)
		RankIcons[i]->SetVisible(rank != -1 && static_cast<int>(i) + 1 == rank);
	if (rank != -1)
		RankTitle->AddKey(false, 0).SetSprite("ui/highscores/ranktxt" + TwoDigits(rank));
}

std::u16string TGHighScoresScreen::ShownName(const std::u16string &Name)
{
	std::u16string shown = Name;
	for (char16_t &c : shown)
		if (c >= u'a' && c <= u'z')
			c = static_cast<char16_t>(c - u'a' + u'A');
	return shown;
}

void TGHighScoresScreen::DrawEntry(int Row, const THighScoreRec &Entry)
{
	const int stripe = ConfigInteger("HighScoresStripeHeight");
	const double nameX = ConfigInteger("HighScoresPlayerNameX");
	const double nameY = ConfigInteger("HighScoresPlayerNameY") + Row * stripe;
	const double scoreX = ConfigInteger("HighScoresScoresX");
	const double scoreY = ConfigInteger("HighScoresScoresY") + Row * stripe;
	// A zero score is an empty slot: the configured placeholder name and 0, with no medals or
	// rank.
	if (Entry.Score == 0) {
		NameFont->DrawText(Utf8ToUtf16(ConfigText("NonePLayerName")), nameX, nameY);
		ScoreFont->DrawText(u"0", scoreX, scoreY);
		return;
	}
	// One medal per completed campaign, capped at three: Pass 5 draws a 132-pixel-wide part of the
	// strip, and Pass 0 or less draws none.
	const int medals = std::clamp(Entry.Pass, 0, MaxMedals);
	if (medals > 0)
		SpritePool->GetSequence("ui/highscores/medals")
			.Frame(0)
			.Draw(TRect{0, 0, MedalWidth * medals, MedalHeight}, 255, 0, 1.0, ConfigReal("HighScoresMedalsX"),
				ConfigReal("HighScoresMedalsY") + Row * stripe);
	NameFont->DrawText(ShownName(Entry.Name), nameX, nameY);
	ScoreFont->DrawText(Utf8ToUtf16(std::to_string(Entry.Score)), scoreX, scoreY);
	if (Entry.Rank != -1)
		DrawSpriteAt(SpritePool->GetSequence("ui/highscores/rank" + TwoDigits(Entry.Rank)).Frame(0),
			ConfigReal("HighScoresRankX"), ConfigReal("HighScoresRankY") + Row * stripe);
}

void TGHighScoresScreen::AfterRender()
{
	TGWidgetScreen::AfterRender();
	DrawPicture("ui/highscores/highscores_sign", ConfigReal("HighScoresCaptionX"), ConfigReal("HighScoresCaptionY"));
	ResetIdleCountdown();

	const int count = Manager.HighScoreCount();
	for (int h = 0; h < count; ++h) {
		THighScoreRec entry;
		Manager.GetHighScore(h, entry);
		DrawEntry(h, entry);
	}

	// When the countdown runs out with auto-close on, Done may only slide the panel in; the reset
	// then gives a full period before the next Done leaves.
	SubFrameTime(CloseCountdown);
	if (CloseCountdown < 0 && AutoClose) {
		Done();
		ResetCloseCountdown();
	}
	if (PanelState == 3 && Panel->IsFinished())
		PanelState = 1;
	// The screen stays shaded from the moment the panel starts sliding until the screen is left.
	if (PanelState != 0 && RenderDevice != nullptr)
		RenderDevice->ShadeScreen();
}

void TGHighScoresScreen::Back()
{
	TGWidgetScreen::Back();
	Done();
}

void TGHighScoresScreen::Done()
{
	// Without a finished pass the panel never slides in, so the first Done leaves at once.
	if (HasPasses && PanelState == 0)
		SlideInPanel();
	else
		Manager.ShowMainMenu();
}

void TGHighScoresScreen::ResetCloseCountdown()
{
	CloseCountdown = ConfigReal("CloseHighScoresTime");
}

void TGHighScoresScreen::SlideInPanel()
{
	PanelState = 3;
	// A second key 0.5 later makes the panel move from its off-screen place to the configured
	// spot.
	Panel->AddKey(false, 0.5).X = ConfigReal("HighScoresRankShutterX") - OffsetX;
}

void TGHighScoresScreen::OnPanelClick()
{
	// Clicks before the slide starts or while it runs are ignored.
	if (PanelState == 1)
		Done();
}

void TGHighScoresScreen::OnKeyMessage(TGMessage &Message)
{
	TGWidgetScreen::OnKeyMessage(Message);
	if (Message.Data && *Message.Data == KeyEscape)
		Done();
	// Every key message stops here, after Escape has been checked.
	Consume(Message);
}

void TGHighScoresScreen::OnMouseMoveMessage(TGMessage &)
{
	// Any mouse movement restarts the auto-close time.
	ResetCloseCountdown();
}

} // namespace vantero
