#pragma once
// The credits: the studio's logo and the credit lines scroll upward between two cover pictures,
// over and over, until the player leaves, back to the running game or to the main menu.

#include "game/UScreenFactory.h"
#include "scene/UGWidget.h"

#include <memory>
#include <string>
#include <vector>

namespace vantero {

class TFont;

class TGCreditsScreen : public TGWidgetScreen, public ICreditsScreen {
public:
	// Builds the background, the title, the menu button, the covers and the font of "CreditText".
	explicit TGCreditsScreen(IManager &Manager);
	~TGCreditsScreen() override;
	TGCreditsScreen(const TGCreditsScreen &) = delete;
	TGCreditsScreen &operator=(const TGCreditsScreen &) = delete;
	std::string GetTypeName() const override { return "TGCreditsScreen"; }

	// FromGameValue nonzero: opened from a running game. The lines start again from below.
	void Show(int FromGameValue) override;
	// The logo and the lines at the scroll position; the scroll; the covers over them.
	void AfterRender() override;
	// The controller's back: as Done.
	void Back() override;
	// Back to the running game when opened from one, else to the main menu.
	void Done();

	// The lines of a credit text: carriage returns become blanks, line feeds and blanks at the end
	// are dropped, and each piece before a line feed is one line (leading blanks kept).
	static std::vector<std::u16string> CreditLines(const std::u16string &Text);

	// The top of the scrolling block, and whether the credits were opened from a game.
	double GetScrollY() const { return ScrollY; }
	bool GetFromGame() const { return FromGame; }

protected:
	// Escape acts as Done.
	void OnKeyMessage(TGMessage &Message) override;

private:
	// Opened from a running game.
	bool FromGame = false;
	// The pictures that hide the block where it enters and leaves (not children: drawn by AfterRender).
	std::unique_ptr<TAnimation> TopCover;
	std::unique_ptr<TAnimation> BottomCover;
	IManager &Manager;
	// The font named by "CreditText".
	std::unique_ptr<TFont> Font;
	// The top of the scrolling block, in game-area pixels.
	double ScrollY = 0;
};

} // namespace vantero
