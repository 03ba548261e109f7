#pragma once
// The welcome dialog shown after a new player has been created: a parchment with the player's
// name and the welcome text, and OK. A hidden child of the main menu; while it shows, clicks and
// keys do not reach the menu beneath (Escape is left to the menu, which closes it).

#include "render/UFontLayout.h"
#include "scene/UGWidget.h"

namespace vantero {

class IManager;

class TGreetings : public TGWidgetScreen {
public:
	// The parchment pictures, the title and "bt_ok".
	explicit TGreetings(IManager &Manager);
	TGreetings(const TGreetings &) = delete;
	TGreetings &operator=(const TGreetings &) = delete;
	std::string GetTypeName() const override { return "TGreetings"; }

	// The OnClick of "bt_ok".
	void SetOnOk(TNotifyEvent<TGWidget> Handler);
	// Darkens what lies behind.
	void BeforeRender() override;
	// The current player's name centred above "WelcometText", then that text.
	void AfterRender() override;

protected:
	// Focus navigation; every key but Escape stops here.
	void OnKeyMessage(TGMessage &Message) override;
	// Mouse messages never reach the menu beneath.
	void OnMouseUpMessage(TGMessage &Message) override;
	void OnMouseDownMessage(TGMessage &Message) override;
	void OnMouseMoveMessage(TGMessage &Message) override;

private:
	IManager &Manager;
	// Layout of "WelcometText".
	TFontCache TextCache;
};

} // namespace vantero
