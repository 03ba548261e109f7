#include "scene/UTip.h"

#include "config/UConfig.h"
#include "config/UUtils.h"
#include "render/UFontText.h"
#include "scene/UGButton.h"
#include "scene/UGDialog.h"

#include <cmath>

namespace vantero {

namespace {

// Arrow picture and anchor of the lowest arrow bit set; false when none is set.
bool ArrowOf(uint8_t flags, std::string &sprite, uint8_t &align)
{
	if ((flags & TF_ArrowDown) != 0) {
		sprite = "ui/tips/arrow3";
		align = 4;
	} else if ((flags & TF_ArrowSideBySide) != 0) {
		sprite = "ui/tips/arrow2";
		align = 5;
	} else if ((flags & TF_ArrowAbove) != 0) {
		sprite = "ui/tips/arrow1";
		align = 5;
	} else {
		return false;
	}
	return true;
}

} // namespace

TTip::TTip(int Index, uint8_t Flags, double CenterX, double CenterY, double ArrowX, double ArrowY, double Distance)
	: FIndex(Index)
{
	FElement = Config != nullptr ? Config->Tip().FindById(Index) : nullptr;
	if (FElement == nullptr)
		RaiseGameError("TTip.Create - Tip not was found!");
	if (Index < 1 || Index > 10)
		RaiseGameError("TTip.Create failed");

	TKey &background = AddKey(false, 0);
	background.SetSprite("ui/tips/bg02");

	double x = CenterX;
	double y = CenterY;
	if ((Flags & TF_MoveToArrow) != 0) {
		// The point Distance pixels from the arrow point on the line towards the requested centre.
		const double d = std::hypot(x - ArrowX, y - ArrowY);
		if (d >= 0.00001) {
			x = ArrowX + (x - ArrowX) / d * Distance;
			y = ArrowY + (y - ArrowY) / d * Distance;
		}
	}
	const int w = background.Width;
	const int h = background.Height;
	x -= w / 2;
	y -= h / 2;
	if (x < 0)
		x = 0;
	else if (x > GameWidth - w)
		x = GameWidth - w;
	if (y < 0)
		y = 0;
	else if (y > GameHeight - h)
		y = GameHeight - h;
	background.X = x;
	background.Y = y;

	// The bubble fades in; its text, arrow and buttons appear once it stands (see AfterRender).
	AddKey(false, 0).Alpha = 0;
	AddKey(false, 0.3).Alpha = 255;

	std::string arrowSprite;
	uint8_t arrowAlign = 0;
	if (ArrowOf(Flags, arrowSprite, arrowAlign)) {
		TGDummyWidget &arrow = AddChild<TGDummyWidget>();
		TKey &key = arrow.AddKey(false, 0);
		key.FrameRate = 10;
		key.AnimateWhenIdle = true;
		key.SetSprite(arrowSprite);
		key.Align = arrowAlign;
		key.X = ArrowX;
		key.Y = ArrowY;
	}

	TGButton &tipsOff = AddChild<TGButton>();
	TKey &tipsOffKey = tipsOff.AddKey(false, 0);
	tipsOffKey.X = x + 30;
	tipsOffKey.Y = y + 203;
	tipsOffKey.SetSprite("ui/tips/btntipsoff");
	tipsOff.OnClick = [this](TGWidget &) { TipsOff(); };

	// A press on the bubble outside its buttons closes it.
	OnClick = [this](TGWidget &) { Close(); };

	TGButton &close = AddChild<TGButton>();
	close.SetPictures("ui/tips/btnclose");
	TKey &closeKey = close.AddKey(false, 0);
	closeKey.X = x + 190;
	closeKey.Y = y + 15;
	close.OnClick = [this](TGWidget &) { Close(); };

	FFontCache = std::make_unique<TFontCache>();
}

TTip::~TTip()
{
	if (FOnDestroy) {
		const TNotifyEvent<TTip> handler = std::move(FOnDestroy);
		FOnDestroy = nullptr;
		handler(*this);
	}
}

void TTip::AfterRender()
{
	TGWidgetScreen::AfterRender();
	// Text and buttons come with the whole bubble, never over the board before it. The children
	// are drawn after this, so they follow in the same frame.
	const bool standing = CurrentKey.Alpha >= 255;
	for (int i = 0; i < ChildCount(); ++i)
		if (ChildAt(i).Visible != standing)
			ChildAt(i).SetVisible(standing);
	if (!standing || FElement == nullptr || !FFontCache)
		return;
	const TKey &at = LastKey();
	TTextBounds bounds;
	DrawTextElement(*FFontCache, *FElement, bounds, at.X, at.Y);
}

void TTip::OnKeyMessage(TGMessage &Message)
{
	if (Message.Data == KeyEscape) {
		Consume(Message);
		Close();
		return;
	}
	TGWidgetScreen::OnKeyMessage(Message);
}

void TTip::Close()
{
	CallEvent(FOnClose, *this);
}

void TTip::TipsOff()
{
	CallEvent(FOnTipsOff, *this);
}

} // namespace vantero
