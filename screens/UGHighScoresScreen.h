#pragma once
// The table of the seven best scores with their medals and rank pictures. For a player who has
// completed the campaign at least once, a parchment with the player's rank slides in before the
// table is left. Opened from the main menu (by its button or by itself when the menu sits idle),
// after a lost game and after the congratulations.

#include "game/UScreenFactory.h"
#include "scene/UGWidget.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vantero {

class TFont;
struct THighScoreRec;

// The rank frame on the sliding parchment; draws the frame's caption over it.
class TRankShutterFg : public TGWidget {
public:
	TRankShutterFg() = default;
	std::string GetTypeName() const override { return "TRankShutterFg"; }
	// Draws "ui/highscores/parchrank_sign" at the frame's place plus the parchment's.
	void AfterRender() override;
};

class TGHighScoresScreen : public TGWidgetScreen, public IHighScoresScreen {
public:
	// Builds the table, the Done button and the parchment with the rank frame and pictures.
	explicit TGHighScoresScreen(IManager &Manager);
	~TGHighScoresScreen() override;
	TGHighScoresScreen(const TGHighScoresScreen &) = delete;
	TGHighScoresScreen &operator=(const TGHighScoresScreen &) = delete;
	std::string GetTypeName() const override { return "TGHighScoresScreen"; }

	// AutoClose: opened by the main menu's idle countdown (the second value is not used). Puts the
	// parchment back off the screen and shows the current player's rank on it.
	void Show(int AutoClose, int Ignored) override;
	// The caption and the table; the close countdown; the shade behind the parchment.
	void AfterRender() override;
	// The controller's back: as Done.
	void Back() override;

	// The Done button, Escape and Back: the first press of a player with a completed campaign
	// slides the parchment in; otherwise the main menu.
	void Done();
	// The close countdown starts again from "CloseHighScoresTime".
	void ResetCloseCountdown();
	// The parchment slides in for half a second and the screen darkens behind it.
	void SlideInPanel();
	// A click on the parchment once it is in: leaves.
	void OnPanelClick();

	// A table name as it is shown: letters a to z upper-cased.
	static std::u16string ShownName(const std::u16string &Name);

	// 0 table only; 3 parchment sliding in; 1 parchment shown.
	uint8_t GetPanelState() const { return PanelState; }
	double GetCloseCountdown() const { return CloseCountdown; }
	TGWidget &GetPanel() const { return *Panel; }
	TGWidget &GetRankIcon(int Index) const { return *RankIcons[static_cast<size_t>(Index)]; }
	TGWidget &GetRankTitle() const { return *RankTitle; }

protected:
	// Escape acts as Done; every key is consumed.
	void OnKeyMessage(TGMessage &Message) override;
	// Moving the mouse keeps an automatically opened table open.
	void OnMouseMoveMessage(TGMessage &Message) override;

private:
	// Draws one row of the table.
	void DrawEntry(int Row, const THighScoreRec &Entry);

	IManager &Manager;
	// The fonts of the names and of the scores.
	std::unique_ptr<TFont> NameFont;
	std::unique_ptr<TFont> ScoreFont;
	// Automatic closing: seconds left, and whether the menu's idle countdown opened the table.
	double CloseCountdown = 0;
	bool AutoClose = false;
	// The parchment and what stands on it (owned by the child list).
	TGWidget *Panel = nullptr;
	TRankShutterFg *RankShutter = nullptr;
	std::array<TGWidget *, 7> RankIcons{};
	TGWidget *RankTitle = nullptr;
	// Where the parchment is, and whether the player had completed a campaign at Show.
	uint8_t PanelState = 0;
	bool HasPasses = false;
	// The parchment's shift in the 1280-wide layout (50, 50; else 0, 0).
	int OffsetX = 0;
	int OffsetY = 0;
};

} // namespace vantero
