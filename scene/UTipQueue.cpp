#include "scene/UTipQueue.h"

#include "config/UUtils.h"

namespace vantero {

// Placeholder bodies until the tip bubbles land; the queue's state already behaves.
TTipQueue::TTipQueue() = default;
TTipQueue::~TTipQueue() = default;

void TTipQueue::ShowTip(int, uint8_t, double, double, double, double, double) {}
void TTipQueue::CloseAll() { FTips.clear(); }
void TTipQueue::CloseFirst() {}
void TTipQueue::HideFirst() {}
void TTipQueue::ShowFirst() {}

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
}

void TTipQueue::OnCloseTip(TTip &) {}

} // namespace vantero
