/*
 * Finds the language of a picture from the "L<id>" folder in its path, and reads the translators'
 * PO catalogues for translated picture words. ParsePo turns a catalogue's text into a (msgctxt,
 * msgid) to msgstr map. Load fills one such map per translated language, and Words looks phrases
 * up in it, falling back to the English words at every miss.
 */
#include "ArtWords.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace vantero::art {

// English (1033) comes first; Load skips it because English needs no catalogue.
const std::vector<WordsLanguage>& WordsLanguages() {
    static const std::vector<WordsLanguage> languages = {
        {1033, "en"}, {1036, "fr"}, {1040, "it"}, {3082, "es"}, {1031, "de"}, {1043, "nl"}};
    return languages;
}

namespace {

// Where the "L<id>" folder of a path starts, and how long its name is; npos when it has none.
std::pair<size_t, size_t> LanguageFolderOf(const std::string& path) {
    static const std::regex folder("(^|/)L([0-9]+)/");
    std::smatch m;
    if (!std::regex_search(path, m, folder)) return {std::string::npos, 0};
    // Returns the position of the "L" and the length of "L" plus digits: for "art/L1036/x.png" the
    // digits start at 5, giving (4, 5); only the first such folder counts.
    return {static_cast<size_t>(m.position(2)) - 1, static_cast<size_t>(m.length(2)) + 1};
}

// The value of one quoted PO string, without its quotes.
std::string Unquote(const std::string& quoted) {
    std::string out;
    // The first and last characters are taken as the quotes; \n and \t are decoded and any other
    // escaped character stands for itself, so \" gives a quote.
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        // A backslash directly before the closing quote is kept as is.
        if (c == '\\' && i + 2 < quoted.size()) {
            const char n = quoted[++i];
            c = n == 'n' ? '\n' : n == 't' ? '\t' : n;
        }
        out += c;
    }
    return out;
}

}  // namespace

int LanguageOfPath(const std::string& path) {
    const auto [at, length] = LanguageFolderOf(path);
    // Skipping the "L" leaves the digits: (4, 5) reads "1036" as 1036.
    return at == std::string::npos ? 1033 : std::stoi(path.substr(at + 1, length - 1));
}

std::string EnglishPath(const std::string& path) {
    const auto [at, length] = LanguageFolderOf(path);
    if (at == std::string::npos) return path;
    std::string out = path;
    // Replaces only the matched "L<digits>", so the rest of the path is kept.
    out.replace(at, length, "L1033");
    return out;
}

std::map<std::pair<std::string, std::string>, std::string> ParsePo(const std::string& text) {
    std::map<std::pair<std::string, std::string>, std::string> entries;
    std::map<std::string, std::string> current;
    std::string field;
    bool fuzzy = false;
    // Stores the entry in progress and resets for the next; the header entry has an empty msgid,
    // so it is never stored, and a missing msgctxt reads as an empty context.
    auto flush = [&]() {
        if (!current["msgid"].empty() && !current["msgstr"].empty() && !fuzzy)
            entries[{current["msgctxt"], current["msgid"]}] = current["msgstr"];
        current.clear();
        field.clear();
        fuzzy = false;
    };
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        // Both ends are trimmed, so indented lines and CRLF files parse the same.
        const size_t start = line.find_first_not_of(" \t");
        line = start == std::string::npos ? std::string() : line.substr(start);
        if (line.empty()) continue;   // msgfmt reads blank lines inside an entry too; the next entry ends this one
        if (line[0] == '#') {
            // A comment after a msgstr starts the next entry, so the entry is flushed before the
            // fuzzy flag is set, since flush clears it.
            if (current.count("msgstr")) flush();
            if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) fuzzy = true;
            continue;
        }
        if (line[0] == '"') {
            // Continuation strings join the last keyword's value; after a flush, no field is set
            // and stray strings are dropped.
            if (!field.empty()) current[field] += Unquote(line);
            continue;
        }
        const size_t blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        if (key != "msgctxt" && key != "msgid" && key != "msgstr") continue;   // msgid_plural and the like: not used
        // msgctxt or msgid after a msgstr begins a new entry; a later duplicate key overwrites the
        // earlier translation.
        if (key != "msgstr" && current.count("msgstr")) flush();
        field = key;
        current[key] = blank == std::string::npos ? std::string() : Unquote(line.substr(blank + 1));
    }
    // The last entry has no following line to end it.
    flush();
    return entries;
}

void WordCatalogues::Load(const std::string& poDir) {
    for (const WordsLanguage& language : WordsLanguages()) {
        if (language.Id == 1033) continue;
        std::ifstream file(poDir + "/" + language.Code + ".po", std::ios::binary);
        // A language without a catalogue file is skipped and so reads as English.
        if (!file) continue;
        std::ostringstream text;
        text << file.rdbuf();
        byLanguage_[language.Id] = ParsePo(text.str());
    }
}

std::string WordCatalogues::Words(int languageId, const Phrase& phrase) const {
    const auto language = byLanguage_.find(languageId);
    // Also covers English and every language Load found no file for.
    if (language == byLanguage_.end()) return phrase.English;
    const auto found = language->second.find({phrase.Context, phrase.English});
    return found == language->second.end() ? std::string(phrase.English) : found->second;
}

}  // namespace vantero::art
