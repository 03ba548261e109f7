#pragma once
// The help page: a background, a caption sign, six help texts, a Done button and five small
// demonstrations that loop beside the texts (a match of three with bricks flying out, a box pushed
// off the conveyor and dragged away, a grumbling worker, matches of four and five that make
// bonuses, the super bonus). The demonstrations are child widgets whose timelines are built once
// and loop by themselves; they advance only while the page is shown.

#include "game/UScreenFactory.h"
#include "render/UFontLayout.h"
#include "scene/UGWidget.h"

#include <array>
#include <string>

namespace vantero {

class IManager;
class TXMLTextType;

// The picture of a board piece in the demonstrations: "Elements/" + Name at a game area 800
// pixels wide, "ElementsForHelp/" + Name at any other width.
std::string HelpElementPath(const std::string &Name);

class TGHelpScreen : public TGWidgetScreen, public IHelpScreen {
public:
	// Builds the Done button, the demonstrations, the page picture and the help texts; a missing
	// help text raises "TGHelpScreen.GetHelpText".
	explicit TGHelpScreen(IManager &Manager);
	~TGHelpScreen() override;
	TGHelpScreen(const TGHelpScreen &) = delete;
	TGHelpScreen &operator=(const TGHelpScreen &) = delete;
	std::string GetTypeName() const override { return "TGHelpScreen"; }

	// The page has become current: remembers where it was opened from and silences the board's
	// block-dragging sound.
	void Show(bool Value) override;
	// Back to the game when opened from it, otherwise to the main menu.
	void Done();
	// The back request leaves the page like Done.
	void Back() override;
	// The cursor speed, the caption sign and the six texts (under the demonstrations).
	void AfterRender() override;

	// The first "Help" element of the game data with that Id; raises "TGHelpScreen.GetHelpText" when none.
	static TXMLTextType &GetHelpText(int Id);

	// Whether the page was last opened from a running game.
	bool GetFromGame() const { return FromGame; }

protected:
	// Escape leaves the page like Done (after the focus keys of the base screen).
	void OnKeyMessage(TGMessage &Message) override;

private:
	IManager &Manager;
	// Where the page was last opened from.
	bool FromGame = false;
	// The six texts of the page (not owned) and one layout cache for each.
	std::array<TXMLTextType *, 6> HelpTexts{};
	std::array<TFontCache, 6> TextCaches;
};

} // namespace vantero
