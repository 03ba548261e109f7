/*
 * Tests how POSIX locale names and environment variables become numeric language ids and language
 * names. LanguageIdOfLocale maps one locale string. The other tests set LC_ALL, LC_MESSAGES, LANG,
 * LANGUAGE and VANTERO_LANGUAGE through TScopedEnv and read UserDefaultLanguageId. As the cases
 * show, it takes VANTERO_LANGUAGE first, then LANGUAGE's first entry unless the locale is C, then
 * LC_ALL, then LC_MESSAGES, then LANG.
 */
#include "platform/PLocale.h"

#include "../config/LayoutTestSupport.h"

#include <gtest/gtest.h>

using namespace vantero::platform;
using namespace vantero::testing;

TEST(Locale, LanguageIdOfLocale)
{
	// The encoding and "@" modifier are dropped, "-" works as a separator and case is ignored
	// ("FR_ch" gives 4108). An unknown country keeps the language's own id (de_XX gives 1031),
	// while C, POSIX, empty and unknown names give 1033.
	const std::pair<const char *, int> cases[] = {
		{"en_US.UTF-8", 1033}, {"en_GB.UTF-8", 2057}, {"en_AU", 3081}, {"fr_CA.ISO-8859-1", 3084},
		{"fr_BE", 2060}, {"de_AT@euro", 3079}, {"de_CH.UTF-8", 2055}, {"es_MX", 2058}, {"ca_ES.UTF-8@valencia", 1027},
		{"nl_BE", 2067}, {"pt_BR", 1046}, {"pt_PT", 2070}, {"ru_RU.KOI8-R", 1049}, {"en-CA", 4105}, {"FR_ch", 4108},
		{"en", 1033}, {"fr", 1036}, {"es", 3082}, {"de_XX.UTF-8", 1031}, {"pt", 1046},
		{"C", 1033}, {"C.UTF-8", 1033}, {"POSIX", 1033}, {"", 1033}, {"xx_YY", 1033},
	};
	for (const auto &[locale, id] : cases)
		EXPECT_EQ(LanguageIdOfLocale(locale), id) << locale;
}

TEST(Locale, EnvironmentOrderIsAllThenMessagesThenLang)
{
	const TScopedEnv preferences("LANGUAGE", std::nullopt);
	const TScopedEnv request("VANTERO_LANGUAGE", std::nullopt);
	const TScopedEnv lang("LANG", "de_DE.UTF-8");
	{
		// An empty LC_ALL counts as unset, so LANG decides.
		const TScopedEnv all("LC_ALL", "");
		const TScopedEnv messages("LC_MESSAGES", std::nullopt);
		EXPECT_EQ(EnvironmentLocale(), "de_DE.UTF-8");
		EXPECT_EQ(UserDefaultLanguageId(), 1031);
	}
	{
		const TScopedEnv all("LC_ALL", std::nullopt);
		const TScopedEnv messages("LC_MESSAGES", "it_IT");
		// LC_MESSAGES outranks LANG.
		EXPECT_EQ(UserDefaultLanguageId(), 1040);
	}
	const TScopedEnv all("LC_ALL", "nl_NL");
	const TScopedEnv messages("LC_MESSAGES", "it_IT");
	// LC_ALL outranks both LC_MESSAGES and LANG.
	EXPECT_EQ(UserDefaultLanguageId(), 1043);
}

// LANGUAGE's first preference comes before the locale, except in the C locale (as gettext reads it).
TEST(Locale, LanguagePreferencesComeFirstOutsideTheCLocale)
{
	const TScopedEnv request("VANTERO_LANGUAGE", std::nullopt);
	const TScopedEnv all("LC_ALL", std::nullopt);
	const TScopedEnv messages("LC_MESSAGES", std::nullopt);
	const struct {
		const char *Language;
		const char *Lang;
		int Id;
	} cases[] = {
		{"nl:de", "fr_FR.UTF-8", 1043},
		{"de_AT", "en_US.UTF-8", 3079},
		{":it", "es_ES.UTF-8", 3082},    // an empty first entry says nothing
		{"de:fr", "C", 1033},
		{"de:fr", "POSIX", 1033},
		{"de", nullptr, 1033},           // no locale at all is the C locale
	};
	for (const auto &c : cases) {
		const TScopedEnv language("LANGUAGE", c.Language);
		// A null Lang unsets LANG rather than setting it empty.
		const TScopedEnv lang("LANG", c.Lang ? std::optional<std::string>(c.Lang) : std::nullopt);
		EXPECT_EQ(UserDefaultLanguageId(), c.Id) << c.Language << " / " << (c.Lang ? c.Lang : "unset");
	}
}

// A player's own choice wins over the desktop's; one that names no language means English.
TEST(Locale, VanteroLanguageOverridesTheDesktop)
{
	const TScopedEnv preferences("LANGUAGE", std::nullopt);
	const TScopedEnv all("LC_ALL", "fr_FR.UTF-8");
	const std::pair<const char *, int> cases[] = {
		{"de", 1031}, {"de_AT", 3079}, {"3082", 3082}, {"2067", 2067}, {"NL", 1043}, {"it_CH.UTF-8", 2064},
		{"klingon", 1033}, {"99999", 1033}, {"12345678901234567890", 1033}, {"C", 1033},
	};
	// A language code, a numeric id or a full locale is accepted. Unknown text, an unknown number
	// or a digit string too long for any integer gives 1033, not LC_ALL's French.
	for (const auto &[value, id] : cases) {
		const TScopedEnv request("VANTERO_LANGUAGE", value);
		EXPECT_EQ(UserDefaultLanguageId(), id) << value;
	}
	// RequestedLanguageId gives nothing for empty or unknown text. Yet only an empty
	// VANTERO_LANGUAGE falls through to the desktop's 1036; an unknown one means English.
	EXPECT_EQ(RequestedLanguageId(""), std::nullopt);
	EXPECT_EQ(RequestedLanguageId("xx"), std::nullopt);
	const TScopedEnv empty("VANTERO_LANGUAGE", "");
	EXPECT_EQ(UserDefaultLanguageId(), 1036);
}

// Each language is named as its speakers name it.
TEST(Locale, LanguageNames)
{
	// An id with no known language gives an empty name.
	const std::pair<int, const char *> cases[] = {
		{1033, "English (United States)"}, {1036, "français (France)"}, {1040, "italiano (Italia)"},
		{3082, "español (España)"}, {1031, "Deutsch (Deutschland)"}, {1043, "Nederlands (Nederland)"},
		{3079, "Deutsch (Österreich)"}, {12345, ""},
	};
	for (const auto &[id, name] : cases)
		EXPECT_EQ(LanguageNameOf(id), name) << id;
}
