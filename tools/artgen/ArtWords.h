// The words drawn into pictures, in every language of the game: the English words are written in
// the modules as Tr("context", "English") and looked up in the translators' catalogues
// (data/po/<code>.po, msgctxt and msgid) when a language folder's picture is drawn.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vantero::art {

// One phrase as the modules write it; the template writer (tools/i18n) finds every Tr( in them.
struct Phrase {
    const char* Context;
    const char* English;
};
constexpr Phrase Tr(const char* context, const char* english) { return Phrase{context, english}; }

// A language family of the game: its Windows identifier (the folder "L<id>") and catalogue code.
struct WordsLanguage {
    int Id;
    const char* Code;
};
// English first, then the translated languages, in the order of the game's language table.
const std::vector<WordsLanguage>& WordsLanguages();
// The language of a picture path: the identifier of its "L<id>" folder, 1033 for shared pictures.
int LanguageOfPath(const std::string& path);
// The path with its language folder written as English's ("L1036/x" -> "L1033/x"), for seeds.
std::string EnglishPath(const std::string& path);

// The translations of every catalogue found in a po/ folder.
class WordCatalogues {
public:
    // Reads <poDir>/<code>.po of every translated language that has one.
    void Load(const std::string& poDir);
    // The phrase in a language; the English words when the catalogue lacks it.
    std::string Words(int languageId, const Phrase& phrase) const;

private:
    // Per language identifier: (context, English) -> translation.
    std::map<int, std::map<std::pair<std::string, std::string>, std::string>> byLanguage_;
};

// {(msgctxt, msgid) -> msgstr} of a PO file's text; entries without a translation or marked fuzzy are left out.
std::map<std::pair<std::string, std::string>, std::string> ParsePo(const std::string& text);

}  // namespace vantero::art
