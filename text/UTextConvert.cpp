/*
 * Converts text between UTF-8 and UTF-16 and checks UTF-8 for well-formedness. Utf8ToUtf16 and
 * IsValidUtf8 both go through DecodeUtf8Char, so they accept exactly the same byte sequences:
 * where one replaces a rejected byte with U+FFFD, the other returns false. Utf16ToUtf8 pairs
 * surrogates itself and hands whole code points to AppendUtf8.
 */
#include "text/UTextConvert.h"

namespace vantero {

namespace {

constexpr char32_t Replacement = 0xFFFD;

void AppendUtf16(std::u16string &out, char32_t cp)
{
	// A code point of 0x10000 or more becomes a surrogate pair. For U+1F600, subtracting 0x10000
	// gives 0xF600, whose top ten bits 0x3D and low ten bits 0x200 give D83D DE00.
	if (cp >= 0x10000) {
		cp -= 0x10000;
		out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
		out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
	} else
		out.push_back(static_cast<char16_t>(cp));
}

void AppendUtf8(std::string &out, char32_t cp)
{
	if (cp < 0x80)
		out.push_back(static_cast<char>(cp));
	else if (cp < 0x800) {
		out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
		out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
	} else if (cp < 0x10000) {
		out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
		out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
		out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
	} else {
		out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
		out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
		out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
		out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
	}
}

// Decodes the UTF-8 sequence at the position: its length in bytes, or 0 when it is malformed
// (bad lead or continuation byte, truncated, overlong, a surrogate or beyond U+10FFFF).
size_t DecodeUtf8Char(std::string_view text, size_t i, char32_t &cp)
{
	const auto lead = static_cast<unsigned char>(text[i]);
	int extra = 0;
	if (lead < 0x80) {
		cp = lead;
		return 1;
	}
	if ((lead & 0xE0) == 0xC0) {
		extra = 1;
		cp = lead & 0x1F;
	} else if ((lead & 0xF0) == 0xE0) {
		extra = 2;
		cp = lead & 0x0F;
	} else if ((lead & 0xF8) == 0xF0) {
		extra = 3;
		cp = lead & 0x07;
	} else
		return 0;
	for (int k = 1; k <= extra; ++k) {
		if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
			return 0;
		cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
	}
	// Indexed by the number of continuation bytes, this is the smallest value that needs that
	// length. C0 80 decodes to 0, which is below 0x80, so this overlong form is rejected.
	static constexpr char32_t Minimum[] = {0, 0x80, 0x800, 0x10000};
	if (cp < Minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
		return 0;
	return static_cast<size_t>(extra) + 1;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
	std::u16string out;
	// Each UTF-8 byte yields at most one UTF-16 unit, so the output never needs more than this
	// reserve.
	out.reserve(text.size());
	size_t i = 0;
	while (i < text.size()) {
		char32_t cp = 0;
		const size_t length = DecodeUtf8Char(text, i, cp);
		if (length == 0) {
			out.push_back(static_cast<char16_t>(Replacement));
			// Only one byte is skipped. A truncated E2 82 at the end therefore yields two U+FFFD,
			// one for each byte.
			++i;
			continue;
		}
		AppendUtf16(out, cp);
		i += length;
	}
	return out;
}

bool IsValidUtf8(std::string_view text)
{
	size_t i = 0;
	while (i < text.size()) {
		char32_t cp = 0;
		const size_t length = DecodeUtf8Char(text, i, cp);
		if (length == 0)
			return false;
		i += length;
	}
	return true;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
	std::string out;
	out.reserve(text.size());
	for (size_t i = 0; i < text.size(); ++i) {
		char32_t cp = text[i];
		// A high surrogate followed by a low one is combined, with D83D DE00 giving 0x1F600, and
		// both units are consumed. Any other surrogate unit is replaced.
		if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
			cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
			++i;
		} else if (cp >= 0xD800 && cp <= 0xDFFF)
			cp = Replacement;
		AppendUtf8(out, cp);
	}
	return out;
}

} // namespace vantero
