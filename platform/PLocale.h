#pragma once
// The user's language: the locale of the environment mapped to Windows language identifiers
// (the numbers the language folders "L%d" are named with), and the names of those languages.

#include <optional>
#include <string>
#include <string_view>

namespace vantero::platform {

// The locale the user reads messages in, as gettext finds it: the first entry of LANGUAGE (unless
// the locale is "C" or "POSIX"), else the first non-empty of LC_ALL, LC_MESSAGES and LANG; empty
// when none is set.
std::string EnvironmentLocale();
// The language identifier of a locale such as "de_AT.UTF-8" or "fr_CA@euro": its language and
// region when the table knows them, else its language alone, else 1033 ("C", "POSIX", empty, unknown).
int LanguageIdOfLocale(std::string_view locale);
// The same, empty for a locale whose language the table does not know ("C" and "POSIX" are English).
std::optional<int> KnownLanguageIdOfLocale(std::string_view locale);
// The language a player asked for with VANTERO_LANGUAGE: an identifier ("1031") or a locale or
// language code ("de", "de_AT"); empty when the variable is unset or names no language.
std::optional<int> RequestedLanguageId(std::string_view request);
// The user's default language identifier: VANTERO_LANGUAGE when it names a language (a value that
// names none is reported on stderr, once, and read as English), else the environment's locale.
int UserDefaultLanguageId();
// The name of a language identifier in that language ("Deutsch (Deutschland)"); empty for one the
// table does not know.
std::string LanguageNameOf(int languageId);

} // namespace vantero::platform
