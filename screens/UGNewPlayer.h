#pragma once
// Name entry with the keyboard: letters, digits and blanks type (letters in lower case, at most
// twelve characters), Backspace deletes, OK confirms and Cancel or Escape gives up. A hidden child
// of the main menu, which reads and clears the name.

#include "render/UFontLayout.h"
#include "scene/UGDialog.h"

#include <string>

namespace vantero {

// The longest name the keyboard entry takes.
constexpr size_t KeyboardNameLimit = 12;
// Key code of Backspace.
constexpr int KeyBackspaceCode = 8;

// The character a key code types into a name (lower case), or 0 when the key types nothing:
// the blank, the digits of the main keys and of the number pad, and the letters.
char16_t NameCharOfKey(int Key);

class TGNewPlayer : public TGDialog {
public:
	// Picture, "bt_ok", "bt_cancel" and the blinks of "new_player"; the name empty.
	explicit TGNewPlayer(IManager &Manager);
	std::string GetTypeName() const override { return "TGNewPlayer"; }

	// The handlers of "bt_ok" and "bt_cancel".
	void SetOnOk(TNotifyEvent<TGWidget> Handler);
	void SetOnCancel(TNotifyEvent<TGWidget> Handler);
	// The back button cancels.
	void Back() override;
	// The name with its blinking cursor, then "EnterYourNameText" and "LimitCharactersText" (or
	// "NameTakenText" while the refused name stands unchanged).
	void AfterRender() override;
	// Says that the name typed was refused because another builder has it.
	void RefuseName() { RefusedName = Name; }
	// The name as drawn this frame: Name, followed by "_" while the cursor shows.
	std::u16string ShownText() const;

public:
	// The name typed so far; read and cleared by the owner.
	std::u16string Name;
	// Seconds the dialog has been drawn (the cursor's clock).
	double CursorTime = 0;

protected:
	// Focus navigation and Escape, then Backspace and the typing keys.
	void OnKeyMessage(TGMessage &Message) override;
	// Escape cancels.
	void EscapePressed() override;

private:
	// Layouts of "EnterYourNameText", "LimitCharactersText" and "NameTakenText".
	TFontCache EnterCache;
	TFontCache LimitCache;
	TFontCache TakenCache;
	// The name last refused; the notice stands while the entry still holds it.
	std::u16string RefusedName;
};

} // namespace vantero
