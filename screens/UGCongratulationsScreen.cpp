#include "screens/UGCongratulationsScreen.h"

#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "game/UPlayer.h"
#include "render/UFont.h"
#include "render/UFontText.h"
#include "render/USprite.h"
#include "render/USpritePool.h"
#include "scene/UGButton.h"
#include "screens/UFireWork.h"
#include "screens/UScreenDrawing.h"
#include "text/UTextConvert.h"

#include <algorithm>

namespace vantero {

namespace {

// The years stand this far right of text 3's place, ending where text 3 begins.
constexpr double YearsRight = 395;
// The years line in the singular, for exactly one year.
constexpr int SingularYearsText = 7;

// The bottom of what DrawTextElementOnce drew last.
double BottomOf(const TTextBounds &Bounds)
{
	return Bounds.Top + Bounds.Height;
}

} // namespace

// --- TGFireWork ---

TGFireWork::TGFireWork() : FireWork(std::make_unique<TFireWork>()) {}

TGFireWork::~TGFireWork() = default;

void TGFireWork::BeforeRender()
{
	TGWidget::BeforeRender();
	FireWork->Update();
}

void TGFireWork::SetEnabled(bool B)
{
	FireWork->Enabled = B;
}

// --- TCongratulationsScreen ---

TCongratulationsScreen::TCongratulationsScreen(IManager &Manager) : Manager(Manager)
{
	TKey &background = AddKey(false, 0);
	background.SetSprite("ui/credits/credits_2");
	background.Y = ConfigReal("Credits_2Y");

	const auto addPicture = [this](const std::string &sprite, double x, double y) {
		TGDummyWidget &picture = AddChild<TGDummyWidget>();
		TKey &key = picture.AddKey(false, 0);
		key.SetSprite(sprite);
		key.X = x;
		key.Y = y;
	};
	addPicture("ui/credits/credits_1", 0, 0);
	addPicture("ui/credits/credits_3", 0, ConfigReal("Credits_3Y"));
	AddChild<TGDummyWidget>();
	addPicture("ui/congrats/welldone", ConfigReal("CongratulationTitleX"), ConfigReal("CongratulationTitleY"));

	TGButton &menu = AddChild<TGButton>();
	menu.Name = "bt_menu";
	TKey &menuKey = menu.AddKey(false, 0);
	menuKey.X = ConfigReal("CongratulationMenuX");
	menuKey.Y = ConfigReal("CongratulationMenuY");
	menu.SetPictures("ui/options/btok");
	menu.OnClick = [this](TGWidget &) { Done(); };

	FireWork = &AddChild<TGFireWork>();
	FireWork->SetEnabled(true);

	Font = std::make_unique<TFont>("font02");
	for (int id = 1; id <= 6; ++id)
		GetCongrat(id);

	// The bursts go off beside the words, from the title down to the sheet's lower end, so that no
	// spark glows over them. Texts 1, 2 and 4 to 6 give the words' span (3 stands beside the years).
	double left = GameWidth;
	double right = 0;
	for (const int id : {1, 2, 4, 5, 6}) {
		const TXMLTextType &text = GetCongrat(id);
		left = std::min(left, text.X());
		right = std::max(right, text.X() + text.Width());
	}
	FireWork->GetFireWork().KeepClearOf(left, ConfigReal("CongratulationTitleY"), right, ConfigReal("Credits_3Y"));
}

TCongratulationsScreen::~TCongratulationsScreen() = default;

TXMLTextType &TCongratulationsScreen::GetCongrat(int Id)
{
	return GetTextById(Config->CongratsText(), Id, "TCongratulationsScreen.GetCongrat");
}

void TCongratulationsScreen::AfterRender()
{
	TGWidgetScreen::AfterRender();
	TTextBounds bounds;
	DrawTextElementOnce(GetCongrat(1), bounds, 0, 0);
	DrawTextElementOnce(GetCongrat(2), bounds, 0, 2 * bounds.Height + bounds.Top);

	const TPlayer &player = ProfileOf(Manager.CurrentPlayer());
	const int roundedYears = RoundHalfEven(TotalYears(player, player.Pass - 1));
	const std::u16string years = Utf8ToUtf16(std::to_string(roundedYears));
	int w = 0;
	int h = 0;
	Font->MeasureText(years, w, h);
	// One year reads in the singular (text 7) where the data has it; text 3 is the plural.
	TXMLTextType *const singular = roundedYears == 1 ? Config->CongratsText().FindById(SingularYearsText) : nullptr;
	TXMLTextType &text3 = singular ? *singular : GetCongrat(3);
	double bottom = BottomOf(bounds);
	Font->DrawText(years, text3.X() + YearsRight - w, text3.Y() + bottom + 9);
	DrawTextElementOnce(text3, bounds, YearsRight, bottom + 9);

	DrawTextElementOnce(GetCongrat(4), bounds, 0, BottomOf(bounds) + 3);

	// The screen follows a completed campaign, so the pass just finished is Pass - 1; a player
	// without one (a developer shortcut) gets no rank title and no gap for it.
	const int rank = player.Pass > 0 ? GetRank(player, player.Pass - 1) : -1;
	int rankHeight = 0;
	bottom = BottomOf(bounds);
	if (rank != -1) {
		TSequence &title = SpritePool->GetSequence("ui/highscores/ranktxt" + TwoDigits(rank));
		DrawSpriteAt(title.Frame(0), ConfigReal("CongratulationRankX"), bottom + 6);
		rankHeight = title.Height;
	}
	DrawTextElementOnce(GetCongrat(5), bounds, 0, bottom + rankHeight + 6);
	DrawTextElementOnce(GetCongrat(6), bounds, 0, BottomOf(bounds) + 6);
}

void TCongratulationsScreen::Back()
{
	TGWidgetScreen::Back();
	Done();
}

void TCongratulationsScreen::Done()
{
	Manager.ShowHighScores(false, true);
}

} // namespace vantero
