/*
 * Builds a name-entry screen whose character buttons are laid out from the configured character
 * list. The OK and Cancel actions are supplied later through SetHandlers. Each character button's
 * OnClick calls AddChar, which stores the character in lower case. AfterRender draws the cell
 * backgrounds and upper-case letters from the Keys list, then the name in capitals. Escape and
 * Back both go through ClickButton to whatever Cancel handler is set.
 */
#include "screens/ControllerEnterName.h"

#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "game/IManager.h"
#include "render/UFontText.h"
#include "scene/UGButton.h"
#include "scene/UGDialog.h"
#include "screens/UScreenDrawing.h"
#include "text/UUnicode.h"
#include "text/UTextConvert.h"

namespace vantero {

namespace {

// Cells of one grid row, and the gap between cells.
constexpr int CellsPerRow = 9;
constexpr int CellGap = 2;

} // namespace

TControllerEnterName::TControllerEnterName(IManager &Manager) : Manager(Manager)
{
	TextFont = ConfigText("ControllerEnterNameFont");
	ButtonsFont = ConfigText("ControllerEnterNameBtnsFont");
	SetSprite("ui/ControllerEnterName/ControllerEnterName");

	const auto addButton = [this](const std::string &buttonName, double x, double y, const std::string &pictures) -> TGButton & {
		TGButton &button = AddChild<TGButton>();
		button.Name = buttonName;
		TKey &key = button.AddKey(false, 0);
		key.X = x;
		key.Y = y;
		button.SetPictures(pictures);
		return button;
	};
	addButton("bt_cancel", ConfigInteger("ControllerEnterNameCancelX"), ConfigInteger("ControllerEnterNameCancelY"),
		"ui/options/btcancel");
	addButton("bt_ok", ConfigInteger("ControllerEnterNameOkX"), ConfigInteger("ControllerEnterNameOkY"), "ui/options/btok");

	const std::u16string chars = Utf8ToUtf16(ConfigText("ControllerEnterNameChars"));
	const int left = ConfigInteger("ControllerEnterNameBtnsX");
	double x = left;
	double y = ConfigInteger("ControllerEnterNameBtnsY");
	addButton("bt_delete", x, y, "ui/ControllerEnterName/BtnDel").OnClick = [this](TGWidget &) { DeleteChar(); };
	// Each cell p moves x past the previous cell, except every ninth, which starts a new row. For
	// example, p = 1 lands just right of the delete button and p = 9 wraps to x = left one row
	// down. So the first row holds delete plus eight characters, and each later row holds nine.
	for (size_t p = 1; p <= chars.size(); ++p) {
		const std::u16string lower = WideLowerCase(chars.substr(p - 1, 1));
		const char16_t c = lower.empty() ? chars[p - 1] : lower[0];
		// Added at the origin and placed afterwards, since the cell size is known only once its
		// pictures are set.
		TGButton &button = addButton("bt_char", 0, 0, "ui/ControllerEnterName/BtnSelect");
		const int w = button.LastKey().Width;
		const int h = button.LastKey().Height;
		if (p % CellsPerRow != 0)
			x += w + CellGap;
		else {
			x = left;
			y += h + CellGap;
		}
		button.LastKey().X = x;
		button.LastKey().Y = y;
		button.OnClick = [this, c](TGWidget &) { AddChar(c); };
		Keys.push_back(TCharKey{x, y, c});
		// Ends up holding the last button's size, which AfterRender uses to centre every letter.
		CellWidth = w;
		CellHeight = h;
	}
}

void TControllerEnterName::Show()
{
	// OK takes the focus, also when a letter kept it from the last use: a player who types a name
	// and presses A at once confirms it (Cancel first would drop the name with one press).
	for (const std::unique_ptr<TGWidget> &child : Children)
		if (auto *const control = dynamic_cast<TGControlWidget *>(child.get()))
			control->SetFocused(false);
	// Falls back to the first focusable control when OK is not a control widget or refuses focus.
	if (auto *const ok = dynamic_cast<TGControlWidget *>(&FindChild("bt_ok")); ok && !ok->CannotFocus())
		ok->SetFocused(true);
	else
		FocusFirst();
}

void TControllerEnterName::SetHandlers(std::function<void()> OnDone, std::function<void()> OnCancel)
{
	const auto wrap = [](std::function<void()> handler) -> TNotifyEvent<TGWidget> {
		// An empty function becomes a null event, so the button gets no OnClick rather than one
		// that calls nothing.
		if (!handler)
			return nullptr;
		return [handler = std::move(handler)](TGWidget &) { handler(); };
	};
	FindChild("bt_ok").OnClick = wrap(std::move(OnDone));
	FindChild("bt_cancel").OnClick = wrap(std::move(OnCancel));
}

void TControllerEnterName::AddChar(char16_t C)
{
	if (Text.size() >= ControllerNameLimit)
		return;
	// Only a one-unit lower-case result is used; any other result keeps C as given, and the limit
	// counts UTF-16 units.
	const std::u16string lower = WideLowerCase(std::u16string(1, C));
	Text.push_back(lower.size() == 1 ? lower[0] : C);
}

void TControllerEnterName::DeleteChar()
{
	if (!Text.empty())
		Text.pop_back();
}

void TControllerEnterName::ClickButton(const std::string &ButtonName)
{
	// A copy: the handler may replace the handlers.
	const TNotifyEvent<TGWidget> handler = FindChild(ButtonName).OnClick;
	CallEvent<TGWidget>(handler, *this);
}

void TControllerEnterName::Back()
{
	TGWidgetScreen::Back();
	ClickButton("bt_cancel");
}

void TControllerEnterName::OnKeyMessage(TGMessage &Message)
{
	TGWidgetScreen::OnKeyMessage(Message);
	if (Message.Data == KeyEscape) {
		// Consumed so that Escape goes no further than the Cancel handler.
		Consume(Message);
		ClickButton("bt_cancel");
	}
}

void TControllerEnterName::AfterRender()
{
	TGWidgetScreen::AfterRender();
	const int dx = ConfigInteger("ControllerEnterNameCharDX");
	const int dy = ConfigInteger("ControllerEnterNameCharDY");
	TFont &buttonsFont = GetSharedFont(ButtonsFont);
	for (const TCharKey &k : Keys) {
		DrawPicture("ui/ControllerEnterName/BtnBack", k.X, k.Y);
		const std::u16string letter = WideUpperCase(std::u16string(1, k.Char));
		int w = 0;
		int h = 0;
		buttonsFont.MeasureText(letter, w, h);
		// Centring uses integer division: a 40-pixel cell with a 10-pixel letter puts the letter
		// at k.X + 15, plus the configured nudge dx.
		buttonsFont.DrawText(letter, k.X + (CellWidth - w) / 2 + dx, k.Y + (CellHeight - h) / 2 + dy);
	}
	TFont &textFont = GetSharedFont(TextFont);
	const std::u16string shown = WideUpperCase(Text);
	textFont.DrawText(shown,
		ConfigInteger("ControllerEnterNameTextX") + (ConfigInteger("ControllerEnterNameWidth") - textFont.TextWidth(shown)) / 2,
		ConfigInteger("ControllerEnterNameTextY"));
	TTextBounds bounds;
	DrawTextElement(TextCache, Config->ControllerEnterYourNameText(), bounds, 0, 0);
}

} // namespace vantero
