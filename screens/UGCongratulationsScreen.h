#pragma once
// The congratulations after the whole campaign: the years the monuments took, the rank reached,
// and fireworks beside the words. The button leads to the high scores.

#include "game/UScreenFactory.h"
#include "scene/UGWidget.h"

#include <memory>
#include <string>

namespace vantero {

class TFireWork;
class TFont;
class TXMLTextType;

// The widget that runs the fireworks; it has no picture of its own.
class TGFireWork : public TGWidget {
public:
	TGFireWork();
	~TGFireWork() override;
	std::string GetTypeName() const override { return "TGFireWork"; }
	// Launches, updates and draws the bursts.
	void BeforeRender() override;
	// Whether new bursts are launched.
	void SetEnabled(bool B);
	TFireWork &GetFireWork() const { return *FireWork; }

private:
	std::unique_ptr<TFireWork> FireWork;
};

class TCongratulationsScreen : public TGWidgetScreen, public ICongratulationsScreen {
public:
	// Builds the screen; "TCongratulationsScreen.GetCongrat" when a "CongratsText" 1 to 6 is missing.
	explicit TCongratulationsScreen(IManager &Manager);
	~TCongratulationsScreen() override;
	TCongratulationsScreen(const TCongratulationsScreen &) = delete;
	TCongratulationsScreen &operator=(const TCongratulationsScreen &) = delete;
	std::string GetTypeName() const override { return "TCongratulationsScreen"; }

	// Nothing to prepare: every text is laid out anew each frame.
	void Show() override {}
	// The six texts, the building years and the rank title.
	void AfterRender() override;
	// The controller's back: as Done.
	void Back() override;
	// On to the high scores.
	void Done();
	// The first "CongratsText" with that Id; "TCongratulationsScreen.GetCongrat" when none.
	static TXMLTextType &GetCongrat(int Id);

	TGFireWork &GetFireWork() const { return *FireWork; }

private:
	// The fireworks (owned by the child list).
	TGFireWork *FireWork = nullptr;
	IManager &Manager;
	// The font of the years ("font02").
	std::unique_ptr<TFont> Font;
};

} // namespace vantero
