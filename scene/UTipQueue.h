#pragma once
// A player's queue of tip bubbles: each numbered tip is shown at most once per player and run,
// one at a time, on the widget the manager names as host.

#include "config/UEvents.h"
#include "scene/ITipQueue.h"

#include <cstdint>
#include <vector>

namespace vantero {

class TGWidget;
class TTip;

class TTipQueue : public ITipQueue {
public:
	// Empty queue, no host, no events, tips on.
	TTipQueue();
	// Unhooks every tip it created (they stay children of their hosts) and hides the waiting ones.
	~TTipQueue() override;
	TTipQueue(const TTipQueue &) = delete;
	TTipQueue &operator=(const TTipQueue &) = delete;

	// Requests tip Index (game-area pixels); at most once per player and run.
	void ShowTip(int Index, uint8_t Flags, double CenterX, double CenterY, double ArrowX, double ArrowY,
		double Distance) override;
	// Closes every waiting tip.
	void CloseAll();
	// Closes the visible tip, if any.
	void CloseFirst();
	// Whether no tip is waiting.
	bool IsEmpty() const { return FTips.empty(); }
	// Hides the visible tip (it stays first in the queue) and calls FOnHideTip; until ShowFirst no
	// tip is shown (new and next tips wait hidden).
	void HideFirst();
	// Lets tips show again: shows the first waiting tip and calls FOnShowTip.
	void ShowFirst();
	// Whether tips wait hidden (between HideFirst and ShowFirst).
	bool IsHidden() const { return FHidden; }
	// Whether the player switched tips off.
	bool GetTipsOff() const { return FTipsOff; }
	// Switches tips off or on; closes every waiting tip.
	void SetTipsOff(bool Value);
	// The tips-off button of a tip was clicked.
	void TipsOffClicked(TTip &Sender);
	// Tips on, queue closed, no tip shown yet (a player's reset).
	void Reset();
	// Handler installed in every tip: drops the closed tip and shows the next.
	void OnCloseTip(TTip &Sender);

public:
	// Where new tips are added; set by the manager to the current screen.
	TGWidget *FHost = nullptr;
	// Called when a tip becomes the visible one, and when the visible one is hidden.
	TNotifyEvent<TTip> FOnShowTip;
	TNotifyEvent<TTip> FOnHideTip;

	// Number of waiting tips, and the waiting tip at Index (0 is the visible one).
	int TipCount() const { return static_cast<int>(FTips.size()); }
	TTip &TipAt(int Index) const { return *FTips[static_cast<size_t>(Index)]; }

private:
	// A tip created by this queue is being freed (with its host): drop every reference to it.
	void Forget(TTip &Tip);

	// Waiting tips, the first one visible; each is owned by the widget it was added to.
	std::vector<TTip *> FTips;
	// Every live tip this queue created (waiting or closed): unhooked when the queue goes first.
	std::vector<TTip *> FIssued;
	// Tip numbers 0..15 already requested in this run.
	uint16_t FShownTips = 0;
	// The player switched tips off (stored with the player).
	bool FTipsOff = false;
	// The host hid the tips (its play is covered): nothing is shown until ShowFirst.
	bool FHidden = false;
};

} // namespace vantero
