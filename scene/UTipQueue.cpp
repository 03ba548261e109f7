#include "scene/UTipQueue.h"

#include "config/UUtils.h"
#include "scene/UTip.h"

#include <algorithm>
#include <memory>

namespace vantero {

namespace {

// The bit of a tip number in the shown set; 0 for numbers outside 0..15.
uint16_t ShownBit(int index)
{
	return index >= 0 && index <= 15 ? static_cast<uint16_t>(1u << index) : 0;
}

} // namespace

TTipQueue::TTipQueue() = default;

TTipQueue::~TTipQueue()
{
	// The tips outlive the queue as children of their hosts: they must not call back into it,
	// and a waiting tip, which nothing could close any more, is hidden.
	for (TTip *tip : FIssued) {
		tip->FOnClose = nullptr;
		tip->FOnTipsOff = nullptr;
		tip->FOnDestroy = nullptr;
	}
	for (TTip *tip : FTips)
		tip->SetVisible(false);
}

void TTipQueue::ShowTip(int Index, uint8_t Flags, double CenterX, double CenterY, double ArrowX, double ArrowY,
	double Distance)
{
	const uint16_t bit = ShownBit(Index);
	if ((FShownTips & bit) != 0)
		return;
	if (FTipsOff)
		return;
	if (FHost == nullptr)
		RaiseGameError("TTipQueue.ShowTip failed");

	auto created = std::make_unique<TTip>(Index, Flags, CenterX, CenterY, ArrowX, ArrowY, Distance);
	created->FOnClose = [this](TTip &tip) { OnCloseTip(tip); };
	created->FOnTipsOff = [this](TTip &tip) { TipsOffClicked(tip); };
	created->FOnDestroy = [this](TTip &tip) { Forget(tip); };
	TTip &tip = FHost->AddChild(std::move(created));
	FIssued.push_back(&tip);
	FTips.push_back(&tip);
	if (FTips.size() == 1 && !FHidden)
		ShowFirst();
	else
		tip.SetVisible(false);
	FShownTips |= bit;
}

void TTipQueue::CloseAll()
{
	const size_t waiting = FTips.size();
	for (size_t i = 0; i < waiting && !FTips.empty(); ++i)
		FTips.front()->Close();
}

void TTipQueue::CloseFirst()
{
	if (!FTips.empty())
		FTips.front()->Close();
}

void TTipQueue::HideFirst()
{
	FHidden = true;
	if (FTips.empty())
		return;
	TTip &tip = *FTips.front();
	tip.SetVisible(false);
	CallEvent(FOnHideTip, tip);
}

void TTipQueue::ShowFirst()
{
	FHidden = false;
	if (FTips.empty())
		return;
	TTip &tip = *FTips.front();
	tip.SetVisible(true);
	CallEvent(FOnShowTip, tip);
}

void TTipQueue::SetTipsOff(bool Value)
{
	FTipsOff = Value;
	CloseAll();
}

void TTipQueue::TipsOffClicked(TTip &) { SetTipsOff(true); }

void TTipQueue::Reset()
{
	FTipsOff = false;
	CloseAll();
	FShownTips = 0;
	FHidden = false;
}

void TTipQueue::OnCloseTip(TTip &Sender)
{
	if (FTips.empty())
		RaiseGameError("TTipQueue.OnCloseTip failed: FTips = nil");
	if (FTips.front() != &Sender)
		RaiseGameError("TTipQueue.OnCloseTip failed: Sender <> FTips[0]");
	// The closed tip stays a hidden child of its host; the next one shows unless the host hid the tips.
	const bool hidden = FHidden;
	HideFirst();
	FTips.erase(FTips.begin());
	FHidden = hidden;
	if (!hidden)
		ShowFirst();
}

void TTipQueue::Forget(TTip &Tip)
{
	std::erase(FTips, &Tip);
	std::erase(FIssued, &Tip);
}

} // namespace vantero
