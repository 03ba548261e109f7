/*
 * FormatCountdownText copies a template and replaces at most one integer conversion with the
 * seconds through snprintf. Each AfterRender draws both resolution texts with that number and
 * lowers Countdown by the frame time. Once Countdown reaches zero it clicks "bt_no", if a no
 * handler is set.
 */
#include "scene/UGChangeResolutionConfirm.h"

#include "config/UConfig.h"
#include "config/UConfigPreprocessor.h"
#include "config/UUtils.h"
#include "render/UFontText.h"
#include "scene/UGDialog.h"

#include <cstdio>

namespace vantero {

std::u16string FormatCountdownText(std::u16string_view Template, int Seconds)
{
	std::u16string out;
	bool formatted = false;
	size_t i = 0;
	while (i < Template.size()) {
		const char16_t c = Template[i];
		if (c != u'%') {
			out.push_back(c);
			++i;
			continue;
		}
		if (i + 1 < Template.size() && Template[i + 1] == u'%') {
			out.push_back(u'%');
			i += 2;
			continue;
		}
		// A conversion: flags, width, precision, then the type letter.
		size_t j = i + 1;
		// The digit loops stop once the spec reaches 6 and then 10 characters from '%', which
		// bounds width and precision.
		while (j < Template.size() && std::u16string_view(u"-+ #0").find(Template[j]) != std::u16string_view::npos)
			++j;
		while (j < Template.size() && Template[j] >= u'0' && Template[j] <= u'9' && j - i < 6)
			++j;
		if (j < Template.size() && Template[j] == u'.') {
			++j;
			while (j < Template.size() && Template[j] >= u'0' && Template[j] <= u'9' && j - i < 10)
				++j;
		}
		const bool integer = j < Template.size() && (Template[j] == u'd' || Template[j] == u'i' || Template[j] == u'u');
		// A non-integer conversion, or any after the first, keeps its '%' and the rest is copied
		// as text, e.g. "%s" stays "%s".
		if (!integer || formatted) {
			out.push_back(c);
			++i;
			continue;
		}
		// Only flags, digits and '.' lie between '%' and the letter: safe to hand to snprintf with one int.
		std::string spec;
		for (size_t k = i; k < j; ++k)
			spec.push_back(static_cast<char>(Template[k]));
		// 'i' and 'u' are printed as 'd', so a negative count keeps its sign.
		spec.push_back('d');
		char buffer[64];
		const int length = std::snprintf(buffer, sizeof buffer, spec.c_str(), Seconds);
		// Output past the buffer is dropped, and a negative snprintf result copies nothing.
		// Example: "%03d s" with 7 gives "007 s".
		for (int k = 0; k >= 0 && k < length && k < static_cast<int>(sizeof buffer) - 1; ++k)
			out.push_back(static_cast<char16_t>(static_cast<unsigned char>(buffer[k])));
		formatted = true;
		i = j + 1;
	}
	return out;
}

TGChangeResolutionConfirm::TGChangeResolutionConfirm(IManager &Manager) : TGDialog(Manager, "ui/confirm/confirm")
{
	AddYesNoChildren(*this);
}

void TGChangeResolutionConfirm::SetOnYes(TNotifyEvent<TGWidget> Handler)
{
	FindChild("bt_yes").OnClick = std::move(Handler);
}

void TGChangeResolutionConfirm::SetOnNo(TNotifyEvent<TGWidget> Handler)
{
	FindChild("bt_no").OnClick = std::move(Handler);
}

void TGChangeResolutionConfirm::Back()
{
	TGDialog::Back();
	// The dialog's own back handling runs first, then the no answer.
	ClickButton("bt_no");
}

void TGChangeResolutionConfirm::EscapePressed()
{
	ClickButton("bt_no");
}

void TGChangeResolutionConfirm::AfterRender()
{
	TGDialog::AfterRender();
	TTextBounds bounds;
	DrawTextElement(TextCache, Config->ChangeResolutionText1(), bounds, Left, Top);

	TXMLTextType &secondsText = Config->ChangeResolutionText2();
	// The count is truncated: 2.7 seconds left shows 2.
	secondsText.SetText(FormatCountdownText(ChangeResolutionTemplate, static_cast<int>(Countdown)));
	DrawTextElementOnce(secondsText, bounds, Left, Top);

	SubFrameTime(Countdown);
	// Without a no handler the dialog stays at zero instead of answering.
	if (Countdown <= 0 && FindChild("bt_no").OnClick)
		ClickButton("bt_no");
}

} // namespace vantero
