#pragma once
// Name entry with a game controller: a grid of character buttons (rows of nine, the first cell
// the delete button), OK and Cancel. The manager owns the one screen and shows it when a player
// is created with a controller; the owner of the request sets the text and the handlers first.

#include "game/UScreenFactory.h"
#include "render/UFontLayout.h"
#include "scene/UGWidget.h"

#include <functional>
#include <string>
#include <vector>

namespace vantero {

class IManager;

// The longest name the controller entry takes.
constexpr size_t ControllerNameLimit = 8;

class TControllerEnterName : public TGWidgetScreen, public IControllerEnterName {
public:
	// One character button of the grid: where it stands and the character it adds (lower case).
	struct TCharKey {
		double X = 0;
		double Y = 0;
		char16_t Char = 0;
	};

	// Picture, Cancel, OK, the delete button and one button per character of "ControllerEnterNameChars".
	explicit TControllerEnterName(IManager &Manager);
	TControllerEnterName(const TControllerEnterName &) = delete;
	TControllerEnterName &operator=(const TControllerEnterName &) = delete;
	std::string GetTypeName() const override { return "TControllerEnterName"; }

	// --- IControllerEnterName ---
	// The screen has become current: the focus goes to OK, wherever it was left.
	void Show() override;
	// The OnClick of "bt_ok" and "bt_cancel".
	void SetHandlers(std::function<void()> OnDone, std::function<void()> OnCancel) override;
	std::u16string GetText() const override { return Text; }
	// Sets the name (kept as given; the owner clears it before each use).
	void SetText(const std::u16string &Value) override { Text = Value; }

	// Appends C in lower case while the name is shorter than ControllerNameLimit.
	void AddChar(char16_t C);
	// Removes the last character, if any.
	void DeleteChar();
	// The back button cancels.
	void Back() override;
	// The cell backgrounds and letters, the name in capitals, "ControllerEnterYourNameText".
	void AfterRender() override;

	// The character buttons in creation order.
	const std::vector<TCharKey> &GetKeys() const { return Keys; }

protected:
	// Focus navigation; Escape cancels as the back button does.
	void OnKeyMessage(TGMessage &Message) override;

private:
	// Runs the OnClick of the named child button when it is set.
	void ClickButton(const std::string &ButtonName);

	IManager &Manager;
	// The name being entered (lower case, at most ControllerNameLimit characters).
	std::u16string Text;
	// The grid: one entry per character button, and the size of a cell.
	std::vector<TCharKey> Keys;
	int CellWidth = 0;
	int CellHeight = 0;
	// The fonts of the letters and of the name (read from the configuration at creation).
	std::string ButtonsFont;
	std::string TextFont;
	// Layout of "ControllerEnterYourNameText".
	TFontCache TextCache;
};

} // namespace vantero
