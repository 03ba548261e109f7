#pragma once
// A numbered tip bubble: the Tip element's text on a background, an optional arrow pointing at
// what it explains, a tips-off button and a close button. Created by the tip queue.

#include "config/UEvents.h"
#include "scene/UGWidget.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vantero {

class TXMLTextType;
class TFontCache;

// Tip flags (bits of TTip's Flags).
constexpr uint8_t TF_ArrowDown = 1;
constexpr uint8_t TF_ArrowSideBySide = 2;
constexpr uint8_t TF_ArrowAbove = 4;
constexpr uint8_t TF_MoveToArrow = 8;

class TTip : public TGWidgetScreen {
public:
	// Builds tip Index centred on (CenterX, CenterY), clamped into the game area; with TF_MoveToArrow
	// the centre is moved to Distance pixels from the arrow point towards it. Raises
	// "TTip.Create - Tip not was found!" without a Tip element of that Id, "TTip.Create failed" outside 1..10.
	TTip(int Index, uint8_t Flags, double CenterX, double CenterY, double ArrowX, double ArrowY, double Distance);
	// Frees the font cache and the children; calls FOnDestroy.
	~TTip() override;
	std::string GetTypeName() const override { return "TTip"; }
	// Draws the tip's text over its background once the bubble has faded in.
	void AfterRender() override;
	// Escape closes the tip; other keys move the focus between its buttons.
	void OnKeyMessage(TGMessage &Message) override;

	// Calls FOnClose with the tip when set.
	void Close();
	// Calls FOnTipsOff with the tip when set.
	void TipsOff();
	// The tip's number.
	int Index() const { return FIndex; }

public:
	// The Tip element shown (never null after construction).
	TXMLTextType *FElement = nullptr;
	// Set by the queue to its OnCloseTip and TipsOffClicked.
	TNotifyEvent<TTip> FOnClose;
	TNotifyEvent<TTip> FOnTipsOff;
	// Called from the destructor (the queue drops its reference).
	TNotifyEvent<TTip> FOnDestroy;

private:
	// The tip's number.
	int FIndex = 0;
	// Layout cache of the text.
	std::unique_ptr<TFontCache> FFontCache;
};

} // namespace vantero
