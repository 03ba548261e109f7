/*
 * Scrolls the studio logo and the credit lines upward between two cover pictures, and starts them
 * again from below once all have passed. Show puts the block's top at the lower cover and records
 * where the screen was opened from. Each AfterRender draws the block at the rounded scroll
 * position, moves it up, then draws both covers over it, so the lines appear and vanish behind
 * them. The menu button, the back request and Escape all go through Done, which uses that recorded
 * origin.
 */
#include "screens/UGCreditsScreen.h"

#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "render/UFont.h"
#include "render/UFontLayout.h"
#include "render/UFontText.h"
#include "render/USprite.h"
#include "render/USpritePool.h"
#include "scene/UGButton.h"

#include <cmath>

namespace vantero {

namespace {

// Escape.
constexpr int KeyEscape = 27;
// Scrolling speed, pixels per second upward.
constexpr double ScrollSpeed = 60;
// Space between two credit lines.
constexpr int LineSpace = 3;

} // namespace

TGCreditsScreen::TGCreditsScreen(IManager &Manager) : Manager(Manager)
{
	TKey &background = AddKey(false, 0);
	background.SetSprite("ui/credits/credits_2");
	background.Y = ConfigReal("Credits_2Y");

	TGDummyWidget &title = AddChild<TGDummyWidget>();
	TKey &titleKey = title.AddKey(false, 0);
	titleKey.SetSprite("ui/credits/credits");
	titleKey.X = ConfigReal("CreditScreenTitleX");
	titleKey.Y = ConfigReal("CreditScreenTitleY");

	TGButton &menu = AddChild<TGButton>();
	menu.Name = "bt_menu";
	TKey &menuKey = menu.AddKey(false, 0);
	menuKey.X = ConfigReal("CreditScreenMenuX");
	menuKey.Y = ConfigReal("CreditScreenMenuY");
	menu.SetPictures("ui/credits/btmmenu");
	menu.OnClick = [this](TGWidget &) { Done(); };

	TopCover = std::make_unique<TAnimation>();
	TopCover->AddKey(false, 0).SetSprite("ui/credits/credits_1");
	BottomCover = std::make_unique<TAnimation>();
	TKey &bottomKey = BottomCover->AddKey(false, 0);
	bottomKey.SetSprite("ui/credits/credits_3");
	bottomKey.Y = ConfigReal("Credits_3Y");

	Font = std::make_unique<TFont>(Config->CreditText().FontName());
}

TGCreditsScreen::~TGCreditsScreen() = default;

void TGCreditsScreen::Show(int FromGameValue)
{
	// The block starts hidden behind the lower cover, so it rises into view rather than appearing
	// in mid-screen.
	ScrollY = BottomCover->GetCurrent().Y;
	FromGame = FromGameValue != 0;
}

std::vector<std::u16string> TGCreditsScreen::CreditLines(const std::u16string &Text)
{
	std::u16string text = Text;
	for (char16_t &c : text)
		if (c == u'\r')
			c = u' ';
	// Example: u"A\r\nB \n\n" becomes u"A \nB \n\n", loses its last two line feeds and the blank,
	// and gains one line feed, giving the lines "A " and "B"; an empty text yields one empty line.
	while (!text.empty() && (text.back() == u'\n' || text.back() == u' '))
		text.pop_back();
	text += u'\n';
	std::vector<std::u16string> lines;
	size_t at = 0;
	for (size_t end = text.find(u'\n'); end != std::u16string::npos; end = text.find(u'\n', at)) {
		lines.push_back(text.substr(at, end - at));
		at = end + 1;
	}
	return lines;
}

void TGCreditsScreen::AfterRender()
{
	TGWidgetScreen::AfterRender();
	double y = RoundHalfEven(ScrollY);
	const int dx = ConfigInteger("CreditTextXDelta");

	TSprite &logo = SpritePool->GetSequence("ui/credits/korvanelogo").Frame(0);
	DrawSpriteAt(logo, (GameWidth - logo.Width) / 2.0 + dx, y);
	y += logo.Height;

	const bool debugFont = Font->FontName == "DebugFont";
	for (std::u16string line : CreditLines(Config->CreditText().Text())) {
		if (debugFont)
			line = PrepareDebugText(line, *Font);
		int w = 0;
		int h = 0;
		Font->MeasureText(line, w, h);
		Font->DrawText(line, (GameWidth - w) / 2.0 + dx, y);
		y += h + LineSpace;
	}

	// Here y is the bottom of the last line; once it has risen above the screen's own top, the
	// whole block has left and starts again from the lower cover.
	ScrollY -= ScrollSpeed * FrameTime;
	if (y < GetCurrent().Y)
		ScrollY = BottomCover->GetCurrent().Y;

	// Drawn after the text so that they hide it where it enters and leaves.
	TopCover->Render();
	BottomCover->Render();
}

void TGCreditsScreen::Back()
{
	TGWidgetScreen::Back();
	Done();
}

void TGCreditsScreen::Done()
{
	if (FromGame)
		Manager.ReturnToGameScreen();
	else
		Manager.ShowMainMenu();
}

void TGCreditsScreen::OnKeyMessage(TGMessage &Message)
{
	TGWidgetScreen::OnKeyMessage(Message);
	if (Message.Data && *Message.Data == KeyEscape)
		Done();
}

} // namespace vantero
