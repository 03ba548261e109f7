/*
 * Turns the user's language choice into one of the numeric ids in kLanguages and names languages
 * for display. UserDefaultLanguageId prefers VANTERO_LANGUAGE, given as a table id or a locale,
 * and otherwise reads the locale from the environment. A locale matches on language and region
 * first, then on language alone through that language's first row. LanguageNameOf asks ICU for
 * each language's name in that language and falls back to the table's English name.
 */
#include "platform/PLocale.h"

#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace vantero::platform {

namespace {

// One table row holds a locale tag, the id returned for it, and an English name; an id may appear
// on more than one row.
struct TLanguageRow {
	const char *Locale; // language, or language_REGION
	int Id;
	const char *Name;
};

// The first row of every language is its default, used when only the language matches.
const TLanguageRow kLanguages[] = {
	{"en_US", 1033, "English (United States)"},
	{"en_GB", 2057, "English (United Kingdom)"},
	{"en_AU", 3081, "English (Australia)"},
	{"en_CA", 4105, "English (Canada)"},
	{"en_NZ", 5129, "English (New Zealand)"},
	{"en_IE", 6153, "English (Ireland)"},
	{"en_ZA", 7177, "English (South Africa)"},
	{"en_JM", 8201, "English (Jamaica)"},
	{"en_BZ", 10249, "English (Belize)"},
	{"en_TT", 11273, "English (Trinidad and Tobago)"},
	{"en_ZW", 12297, "English (Zimbabwe)"},
	{"en_PH", 13321, "English (Philippines)"},
	{"en_IN", 16393, "English (India)"},
	{"en_MY", 17417, "English (Malaysia)"},
	{"en_SG", 18441, "English (Singapore)"},
	{"fr_FR", 1036, "French (France)"},
	{"fr_BE", 2060, "French (Belgium)"},
	{"fr_CA", 3084, "French (Canada)"},
	{"fr_CH", 4108, "French (Switzerland)"},
	{"fr_LU", 5132, "French (Luxembourg)"},
	{"fr_MC", 6156, "French (Monaco)"},
	{"br_FR", 1150, "Breton (France)"},
	{"co_FR", 1155, "Corsican (France)"},
	{"oc_FR", 1154, "Occitan (France)"},
	{"it_IT", 1040, "Italian (Italy)"},
	{"it_CH", 2064, "Italian (Switzerland)"},
	{"es_ES", 3082, "Spanish (Spain)"},
	{"es_MX", 2058, "Spanish (Mexico)"},
	{"es_GT", 4106, "Spanish (Guatemala)"},
	{"es_CR", 5130, "Spanish (Costa Rica)"},
	{"es_PA", 6154, "Spanish (Panama)"},
	{"es_DO", 7178, "Spanish (Dominican Republic)"},
	{"es_VE", 8202, "Spanish (Venezuela)"},
	{"es_CO", 9226, "Spanish (Colombia)"},
	{"es_PE", 10250, "Spanish (Peru)"},
	{"es_AR", 11274, "Spanish (Argentina)"},
	{"es_EC", 12298, "Spanish (Ecuador)"},
	{"es_CL", 13322, "Spanish (Chile)"},
	{"es_UY", 14346, "Spanish (Uruguay)"},
	{"es_PY", 15370, "Spanish (Paraguay)"},
	{"es_BO", 16394, "Spanish (Bolivia)"},
	{"es_SV", 17418, "Spanish (El Salvador)"},
	{"es_HN", 18442, "Spanish (Honduras)"},
	{"es_NI", 19466, "Spanish (Nicaragua)"},
	{"es_PR", 20490, "Spanish (Puerto Rico)"},
	{"es_US", 21514, "Spanish (United States)"},
	{"eu_ES", 1069, "Basque (Spain)"},
	{"ca_ES", 1027, "Catalan (Spain)"},
	{"gl_ES", 1110, "Galician (Spain)"},
	{"de_DE", 1031, "German (Germany)"},
	{"de_CH", 2055, "German (Switzerland)"},
	{"de_AT", 3079, "German (Austria)"},
	{"de_LU", 4103, "German (Luxembourg)"},
	{"de_LI", 5127, "German (Liechtenstein)"},
	{"nl_NL", 1043, "Dutch (Netherlands)"},
	{"nl_BE", 2067, "Dutch (Belgium)"},
	{"fy_NL", 1122, "Frisian (Netherlands)"},
	{"pt_BR", 1046, "Portuguese (Brazil)"},
	{"pt_PT", 2070, "Portuguese (Portugal)"},
	{"ru_RU", 1049, "Russian (Russia)"},
	{"pl_PL", 1045, "Polish (Poland)"},
	{"cs_CZ", 1029, "Czech (Czech Republic)"},
	{"sk_SK", 1051, "Slovak (Slovakia)"},
	{"hu_HU", 1038, "Hungarian (Hungary)"},
	{"ro_RO", 1048, "Romanian (Romania)"},
	{"bg_BG", 1026, "Bulgarian (Bulgaria)"},
	{"hr_HR", 1050, "Croatian (Croatia)"},
	{"sl_SI", 1060, "Slovenian (Slovenia)"},
	{"uk_UA", 1058, "Ukrainian (Ukraine)"},
	{"el_GR", 1032, "Greek (Greece)"},
	{"tr_TR", 1055, "Turkish (Turkey)"},
	{"sv_SE", 1053, "Swedish (Sweden)"},
	{"sv_FI", 2077, "Swedish (Finland)"},
	{"da_DK", 1030, "Danish (Denmark)"},
	{"nb_NO", 1044, "Norwegian, Bokmål (Norway)"},
	{"no_NO", 1044, "Norwegian, Bokmål (Norway)"},
	{"nn_NO", 2068, "Norwegian, Nynorsk (Norway)"},
	{"fi_FI", 1035, "Finnish (Finland)"},
	{"is_IS", 1039, "Icelandic (Iceland)"},
	{"et_EE", 1061, "Estonian (Estonia)"},
	{"lv_LV", 1062, "Latvian (Latvia)"},
	{"lt_LT", 1063, "Lithuanian (Lithuania)"},
	{"he_IL", 1037, "Hebrew (Israel)"},
	{"ar_SA", 1025, "Arabic (Saudi Arabia)"},
	{"ar_EG", 3073, "Arabic (Egypt)"},
	{"th_TH", 1054, "Thai (Thailand)"},
	{"vi_VN", 1066, "Vietnamese (Vietnam)"},
	{"id_ID", 1057, "Indonesian (Indonesia)"},
	{"ms_MY", 1086, "Malay (Malaysia)"},
	{"hi_IN", 1081, "Hindi (India)"},
	{"ja_JP", 1041, "Japanese (Japan)"},
	{"ko_KR", 1042, "Korean (Korea)"},
	{"zh_CN", 2052, "Chinese (Simplified, PRC)"},
	{"zh_TW", 1028, "Chinese (Traditional, Taiwan)"},
	{"zh_HK", 3076, "Chinese (Traditional, Hong Kong S.A.R.)"},
	{"zh_SG", 4100, "Chinese (Simplified, Singapore)"},
};

// The id of the en_US row, returned for the C, POSIX and empty locales, and by LanguageIdOfLocale
// when nothing matches.
const int kDefaultLanguage = 1033;

std::string LowerAscii(std::string_view text)
{
	std::string result(text);
	for (char &c : result)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return result;
}

std::string UpperAscii(std::string_view text)
{
	std::string result(text);
	for (char &c : result)
		c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	return result;
}

} // namespace

std::string EnvironmentLocale()
{
	std::string locale;
	// LC_ALL overrides LC_MESSAGES, which overrides LANG, as in POSIX; the first one set and
	// non-empty wins.
	for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
		const char *value = std::getenv(name);
		if (value && *value) {
			locale = value;
			break;
		}
	}
	// LANGUAGE is a list of preferences ("de:en"); gettext ignores it in the C locale.
	const char *preferences = std::getenv("LANGUAGE");
	// Only the first LANGUAGE entry is used: with LANG=fr_FR.UTF-8 and LANGUAGE=de:en the result
	// is "de", while LANGUAGE=":en" has an empty first entry and gives "fr_FR.UTF-8".
	if (preferences && *preferences && !locale.empty() && locale != "C" && locale != "POSIX") {
		const std::string_view list(preferences);
		const std::string_view first = list.substr(0, list.find(':'));
		if (!first.empty())
			return std::string(first);
	}
	return locale;
}

int LanguageIdOfLocale(std::string_view locale)
{
	return KnownLanguageIdOfLocale(locale).value_or(kDefaultLanguage);
}

std::optional<int> KnownLanguageIdOfLocale(std::string_view locale)
{
	// language[_REGION][.codeset][@modifier]; a '-' between language and region is taken too.
	const size_t end = locale.find_first_of(".@");
	// "de-at.UTF-8" gives the tag "de-at", language "de" and region "AT"; the case changes bring
	// the parts to the table's lower_UPPER form, so this matches the de_AT row.
	const std::string_view tag = locale.substr(0, end);
	const size_t separator = tag.find_first_of("_-");
	const std::string language = LowerAscii(tag.substr(0, separator));
	const std::string region = separator == std::string_view::npos ? std::string() : UpperAscii(tag.substr(separator + 1));
	// These count as a known match giving the default id, so RequestedLanguageId accepts "C"
	// without a warning.
	if (language.empty() || language == "c" || language == "posix")
		return kDefaultLanguage;
	if (!region.empty()) {
		const std::string full = language + "_" + region;
		for (const TLanguageRow &row : kLanguages)
			if (full == row.Locale)
				return row.Id;
	}
	// The first row beginning with the language and '_' is that language's default, so "de_XX"
	// gives the de_DE id; the match compares three characters, so only two-letter languages can
	// match here.
	for (const TLanguageRow &row : kLanguages)
		if (std::string_view(row.Locale).substr(0, 3) == language + "_")
			return row.Id;
	return std::nullopt;
}

std::optional<int> RequestedLanguageId(std::string_view request)
{
	if (request.empty())
		return std::nullopt;
	// An all-digit request must be an id in the table; more than six digits are refused before
	// atoi, which keeps the conversion within int.
	if (request.find_first_not_of("0123456789") == std::string_view::npos) {
		if (request.size() > 6)
			return std::nullopt;
		const int id = std::atoi(std::string(request).c_str());
		for (const TLanguageRow &row : kLanguages)
			if (row.Id == id)
				return id;
		return std::nullopt;
	}
	return KnownLanguageIdOfLocale(request);
}

int UserDefaultLanguageId()
{
	const char *request = std::getenv("VANTERO_LANGUAGE");
	// An explicit request wins; one that names no known language prints a warning and gives the
	// default, without consulting the environment locale.
	if (request && *request) {
		if (const std::optional<int> id = RequestedLanguageId(request))
			return *id;
		std::fprintf(stderr, "Vantero Vista: VANTERO_LANGUAGE=%s names no language this game knows; using English\n", request);
		return kDefaultLanguage;
	}
	// Here an unknown locale becomes the default with no warning.
	return LanguageIdOfLocale(EnvironmentLocale());
}

std::string LanguageNameOf(int languageId)
{
	// The first row with the id is used, so 1044 is named from the nb_NO row, not the no_NO row.
	for (const TLanguageRow &row : kLanguages)
		if (row.Id == languageId) {
			// ICU names a locale in its own language; the table's English name is the fallback.
			UChar name[128];
			UErrorCode status = U_ZERO_ERROR;
			const int32_t length = uloc_getDisplayName(row.Locale, row.Locale, name, 128, &status);
			char utf8[512];
			int32_t written = 0;
			// U_USING_DEFAULT_WARNING means ICU had no data for the locale, and a length of 128 or
			// more means the name did not fit. Either case, like a failed UTF-8 conversion, falls
			// back to the English name.
			if (U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING && length > 0 && length < 128) {
				u_strToUTF8(utf8, sizeof utf8, &written, name, length, &status);
				if (U_SUCCESS(status) && written > 0)
					return std::string(utf8, static_cast<size_t>(written));
			}
			return row.Name;
		}
	// An id found in no row gets an empty name.
	return std::string();
}

} // namespace vantero::platform
