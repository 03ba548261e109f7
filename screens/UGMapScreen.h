#pragma once
// The map of the seven monuments: where the player follows the campaign, sees the trophies and
// the years each monument took, picks a built monument for free play and starts the game. Three
// modes: the campaign (Play continues it), free play (any built monument, all seven once the
// campaign has been finished) and game complete (every pin open for browsing, no Play, and
// leaving leads to the congratulations).

#include "game/UScreenFactory.h"
#include "render/UFontLayout.h"
#include "scene/UGWidget.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vantero {

class TFader;
class TGToggleButton;
class THistorian;
class TPlayer;
class TXMLTextType;

class TMapScreen : public TGWidgetScreen, public IMapScreen {
public:
	// Builds the map, the trophy glints and the pins; the 35 texts are looked up here (a missing
	// one raises "TMapScreen.GetTitle" or its list's name).
	explicit TMapScreen(IManager &Manager);
	~TMapScreen() override;
	TMapScreen(const TMapScreen &) = delete;
	TMapScreen &operator=(const TMapScreen &) = delete;
	std::string GetTypeName() const override { return "TMapScreen"; }

	// IMapScreen: starts the map afresh in the given mode; a newly won trophy flies in.
	void Show(bool FreePlay, int TrophyMonument, bool GameComplete) override;
	// Play was accepted and the fade-out (then the game) has not been reached by a new Show.
	bool IsLeaving() const override { return Leaving; }

	// The historian, the departure after the fade-out, the trophies, the timeline and the texts.
	void AfterRender() override;
	// The back button leaves as Exit does, when the manager allows it.
	void Back() override;

	// Places the marker and the pins, colours and wires the pins and shows the right information.
	void SetupPins(bool Instant);
	// Changes photo, legend, scroll, scroll picture and percent to Monument (Level 8: built).
	void ShowInfo(bool Instant, int Monument, int Level);
	// Reveals the path from monument From to From + 1 over Duration after Delay; the arrow runs along.
	void AnimatePath(int From, double Delay, double Duration);
	// Moves the selection marker to the monument.
	void PlaceSelection(int Monument);

	// --- Button handlers ---
	void OnPlayClick();
	void OnExitClick();
	// The game-complete map's exit glows on and off while it waits for the player.
	void PulseCelebrate();
	void OnPinClick(TGWidget &Sender);
	void OnLockedPinClick(TGWidget &Sender);
	void OnPinDblClick(TGWidget &Sender);

	// --- What the screen shows (tests and tools) ---
	bool GetFreePlay() const { return FreePlay; }
	bool GetGameComplete() const { return GameComplete; }
	int GetSelectedMonument() const { return SelectedMonument; }
	int GetShownMonument() const { return ShownMonument; }
	int GetTrophyMonument() const { return TrophyMonument; }
	double GetPlayDelay() const { return PlayDelay; }
	// The pin of monument i (1..7).
	TGToggleButton &Pin(int Monument) const;
	TGWidget &GetSelection() const { return *Selection; }
	TGWidget &GetSign() const { return *Sign; }
	TGWidget &GetArrow() const { return *Arrow; }
	TGWidget &GetPath() const { return *Path; }
	TGWidget &GetScroll() const { return *Scroll; }
	TGWidget &GetScrollPicture() const { return *ScrollPicture; }
	TGWidget &GetPercent() const { return *Percent; }
	TGWidget &GetBigTrophy() const { return *BigTrophy; }
	TFader &GetFader() const { return *Fader; }

	// The ribbon frame under a small trophy built Count times (> 0); while its newest trophy is
	// still flying the ribbon shows one build fewer.
	static int RibbonFrame(int Count, bool Flying);

	// One step of the timeline: the height in pixels and the years of a pass; the current pass
	// carries its fill and the year number, the passes before it only their numbered mark.
	struct TTimelineStep {
		int Pass = 0;
		int Height = 0;
		double Years = 0;
		bool Current = false;
		// Current pass only: each monument's segment height in pixels.
		std::array<int, 7> Segments{};
	};
	// The steps drawn for a player with Passes completed passes (at most the three whose years are kept).
	static std::vector<TTimelineStep> TimelineSteps(const TPlayer &Player, int Passes, double PixelsPerYear);

protected:
	// Escape leaves as Exit does, unless Play is under way.
	void OnKeyMessage(TGMessage &Message) override;

private:
	// The current player's profile.
	TPlayer &Player() const;
	// "MapDX", "MapDY".
	static double MapDX();
	static double MapDY();
	// The completed passes the trophies and the timeline count (one fewer in game-complete mode).
	int CountedPasses() const;
	// Part of AfterRender: the trophy row, the timeline, the texts.
	void DrawTrophies();
	void DrawTimeline();
	void DrawTexts();
	// Builds glint i's endless timeline.
	void BuildTrophyBlink(TAnimation &Blink, int Monument);

	IManager &Manager;
	// The mode and what Show was given.
	bool FreePlay = false;
	bool GameComplete = false;
	int TrophyMonument = -1;
	// Play was pressed; the screen waits for its fade-out to end.
	bool Leaving = false;
	// Seconds since the last accepted Play.
	double PlayDelay = 10000;
	// Seconds since a game-complete map was shown: the exit's glow follows it.
	double CelebrateClock = 0;
	// The monument chosen for free play, and the one whose title and legend show (0: none).
	int SelectedMonument = 1;
	int ShownMonument = 0;

	// The children the screen changes (owned by the child list).
	TGWidget *Photo = nullptr;
	TGWidget *Legend = nullptr;
	TGWidget *Selection = nullptr;
	std::array<TGToggleButton *, 7> Pins{};
	TGWidget *Scroll = nullptr;
	TGWidget *ScrollPicture = nullptr;
	TGWidget *Percent = nullptr;
	TGWidget *Sign = nullptr;
	TGWidget *Path = nullptr;
	TGWidget *Arrow = nullptr;
	TFader *Fader = nullptr;
	TGWidget *BigTrophy = nullptr;

	// The figure on the map and the glints of the seven small trophies.
	std::unique_ptr<THistorian> Historian;
	std::array<std::unique_ptr<TAnimation>, 7> TrophyBlinks;

	// The texts of each monument (looked up once) and their layouts.
	struct TMonumentTexts {
		TXMLTextType *Title = nullptr;
		TXMLTextType *Legend = nullptr;
		TXMLTextType *WhitePin = nullptr;
		TXMLTextType *YellowPin = nullptr;
		TXMLTextType *SmallYellowPin = nullptr;
		TFontCache TitleCache;
		TFontCache LegendCache;
		TFontCache WhitePinCache;
		TFontCache YellowPinCache;
		TFontCache SmallYellowPinCache;
	};
	std::array<TMonumentTexts, 7> Texts;
};

} // namespace vantero
