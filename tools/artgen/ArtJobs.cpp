/*
 * Supplies the art generator's data and its job list. GameData::Load reads the tuning values and
 * the per-layout values into KeyValues maps and loads the message catalogues; an ArtContext gives
 * one job its layout's values and its output folders. Modules register through RegisterModule into
 * a list sorted by name, and a ModuleRegistrar collects ArtJob entries whose paths may hold <L>
 * and <R>. ExpandJobs turns each job into one ExpandedJob per language and layout, and
 * SkeletonFolders lists the folders of the output tree.
 */
#include "ArtJobs.h"

#include "ConfigText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace vantero::art {

const char* LayoutTag(Layout layout) {
    switch (layout) {
        case Layout::R800x600: return "R800x600";
        case Layout::R1280x720: return "R1280x720";
        // Layout::None, and any other value, gives the empty tag.
        default: return "";
    }
}
// Every layout except R1280x720, None included, measures 800 by 600.
int LayoutWidth(Layout layout) { return layout == Layout::R1280x720 ? 1280 : 800; }
int LayoutHeight(Layout layout) { return layout == Layout::R1280x720 ? 720 : 600; }

// ---- KeyValues ----
void KeyValues::ReadFile(const std::string& path) {
    // Without preprocessor notes and XML comments, then the key="value" pairs.
    const std::string text = ReadConfigText(path);
    // Matches an identifier, an equals sign and a double-quoted value that holds no quote itself.
    // The pattern is compiled once for all files.
    static const std::regex pair(R"re(([A-Za-z_][A-Za-z0-9_]*)\s*=\s*"([^"]*)")re");
    // Values from every file read so far share one map. A key seen again, in this file or a later
    // one, takes the later value.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pair); it != std::sregex_iterator(); ++it)
        values_[(*it)[1].str()] = (*it)[2].str();
    sources_.push_back(path);
}
bool KeyValues::Has(const std::string& key) const { return values_.count(key) != 0; }
const std::string& KeyValues::Text(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        std::string from;
        for (const auto& s : sources_) from += " " + s;
        throw std::runtime_error("layout key \"" + key + "\" not found in" + from);
    }
    return it->second;
}
// The real value is rounded half away from zero, so "2,5" becomes 2.5 and then 3.
int KeyValues::Int(const std::string& key) const { return static_cast<int>(std::lround(Real(key))); }
double KeyValues::Real(const std::string& key) const {
    std::string t = Text(key);
    std::replace(t.begin(), t.end(), ',', '.');
    try {
        // stod reads the leading number and ignores what follows, so "12px" gives 12. Only text
        // with no leading number throws.
        return std::stod(t);
    } catch (const std::exception&) {
        throw std::runtime_error("layout key \"" + key + "\" is not a number: " + t);
    }
}
int KeyValues::IntOr(const std::string& key, int fallback) const { return Has(key) ? Int(key) : fallback; }

void GameData::Load(const std::string& dataDir) {
    // tuning.xml feeds Root, each layout file feeds its own KeyValues, and the po folder feeds the
    // catalogues.
    DataDir = dataDir;
    Root.ReadFile(dataDir + "/cfg/tuning.xml");
    LayoutValues[Layout::R800x600].ReadFile(dataDir + "/cfg/layout/r800x600.xml");
    LayoutValues[Layout::R1280x720].ReadFile(dataDir + "/cfg/layout/r1280x720.xml");
    Catalogues.Load(dataDir + "/po");
}

// ---- ArtContext ----
ArtContext::ArtContext(Layout layout, const GameData& data, std::string outputPath, std::string graphicsDir,
                       std::string cfgDir)
    : layout_(layout), data_(data), outputPath_(std::move(outputPath)), languageId_(LanguageOfPath(outputPath_)),
      seed_(HashString(EnglishPath(outputPath_).c_str())),
      random_(seed_), graphicsDir_(std::move(graphicsDir)), cfgDir_(std::move(cfgDir)) {}

// A job without a layout reads the 800x600 values.
const KeyValues& ArtContext::Values() const { return ValuesFor(layout_ == Layout::None ? Layout::R800x600 : layout_); }
const KeyValues& ArtContext::ValuesFor(Layout layout) const {
    const auto it = data_.LayoutValues.find(layout);
    // Throws when GameData::Load has not filled the map.
    if (it == data_.LayoutValues.end()) throw std::runtime_error("no layout values loaded");
    return it->second;
}

void ArtContext::WriteCfgFile(const std::string& relativePath, const std::string& bytes) const {
    const std::filesystem::path p = std::filesystem::path(cfgDir_) / relativePath;
    std::filesystem::create_directories(p.parent_path());
    // The file is truncated. A failed open leaves the stream failed, so the single check after
    // writing covers both the open and the write.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

void ArtContext::WriteExtraPicture(const std::string& relativePath, const Sequence& seq, const WriteOptions& options) const {
    WriteSequence((std::filesystem::path(graphicsDir_) / relativePath).string(), seq, options);
}

// ---- Registry ----
void ModuleRegistrar::Add(const std::string& path, DrawFunction draw, WriteOptions options, double cost) {
    // Each job is kept under the registrar's current module name.
    jobs_.push_back(ArtJob{module_, path, std::move(draw), options, cost});
}
void ModuleRegistrar::AddForLayout(Layout layout, const std::string& path, DrawFunction draw, WriteOptions options,
                                   double cost) {
    // Stored with the layout's tag in the path, so expansion keeps it to that layout only.
    std::string p = path;
    const std::string tag = LayoutTag(layout);
    // The path is accepted when it holds <R> or the layout's own tag; otherwise this throws.
    if (p.find("<R>") == std::string::npos && p.find(tag) == std::string::npos)
        throw std::runtime_error(path + ": a per-layout path must name its layout");
    jobs_.push_back(ArtJob{module_, p, std::move(draw), options, cost});
}

namespace {
std::vector<ModuleEntry>& ModuleList() {
    // A function-local static is built on first use, so modules can register from static
    // initialisers in other files, whatever their order.
    static std::vector<ModuleEntry> list;
    return list;
}
}  // namespace

bool RegisterModule(const char* name, ModuleFunction fn) {
    ModuleList().push_back({name, fn});
    // The list is resorted after every insertion, so it stays ordered by Name whatever order
    // registration happens in. Duplicate entries are kept.
    std::sort(ModuleList().begin(), ModuleList().end(), [](const ModuleEntry& a, const ModuleEntry& b) { return a.Name < b.Name; });
    return true;
}
const std::vector<ModuleEntry>& Modules() { return ModuleList(); }

namespace {
// The path once per language when it names "<L>", else as it is.
std::vector<std::string> LanguagePaths(const std::string& path) {
    const size_t at = path.find("<L>");
    if (at == std::string::npos) return {path};
    std::vector<std::string> out;
    for (const WordsLanguage& language : WordsLanguages()) {
        std::string p = path;
        // Only the first <L> is replaced, for example by L3 for a language whose Id is 3.
        p.replace(at, 3, "L" + std::to_string(language.Id));
        out.push_back(p);
    }
    return out;
}
}  // namespace

// Each ExpandedJob points into jobs, so that vector must outlive the result and must not
// reallocate.
std::vector<ExpandedJob> ExpandJobs(const std::vector<ArtJob>& jobs) {
    std::vector<ExpandedJob> out;
    for (const ArtJob& j : jobs)
        for (const std::string& path : LanguagePaths(j.Path)) {
            const size_t at = path.find("<R>");
            if (at != std::string::npos) {
                for (Layout l : AllLayouts) {
                    std::string p = path;
                    // A path with <R> yields one job per layout, each with that layout's tag
                    // filled in. Only the first <R> is replaced.
                    p.replace(at, 3, LayoutTag(l));
                    out.push_back({&j, l, p});
                }
            } else {
                Layout l = Layout::None;
                for (Layout cand : AllLayouts)
                    if (path.find(std::string("/") + LayoutTag(cand) + "/") != std::string::npos) l = cand;
                out.push_back({&j, l, path});
            }
        }
    return out;
}

std::vector<std::string> LanguageFolders() {
    std::vector<std::string> out;
    // Folders are named the way LanguagePaths fills <L>: an L followed by the Id.
    for (const WordsLanguage& language : WordsLanguages()) out.push_back("L" + std::to_string(language.Id));
    return out;
}

std::vector<std::string> SkeletonFolders() {
    std::vector<std::string> f;
    // These groups are shared by every language and layout and live under base.
    for (const char* g1 : {"ui/confirm", "ui/mapscreen", "ui/options", "ui/mainmenu", "ui/newplayer", "ui/playas", "ui/help",
                           "ui/tips", "ui/highscores", "ui/ControllerEnterName", "stuff", "scores", "elements", "bricks",
                           "characters", "fonts"})
        f.push_back(std::string("base/") + g1);
    // These groups hold text, so each is created once per language folder.
    for (const char* g2 : {"ui/congrats", "ui/rollmenu", "ui/confirm", "ui/mapscreen", "ui/options", "ui/mainmenu", "ui/playas",
                           "ui/credits", "ui/help", "ui/tips", "ui/highscores", "loading", "stuff"})
        for (const std::string& l : LanguageFolders()) f.push_back(l + "/" + g2);
    for (Layout l : AllLayouts) {
        const std::string r = LayoutTag(l);
        for (const char* g3 : {"ui/mapscreen", "ui/mainmenu", "ui/credits", "ui/help", "ui/help/ElementsForHelp", "ui/highscores",
                               "ui/ControllerEnterName", "elements", "stuff"})
            f.push_back("base/" + r + "/" + g3);
        for (const char* g4 : {"ui/mainmenu", "ui/help", "ui/highscores"})
            for (const std::string& l : LanguageFolders()) f.push_back(l + "/" + r + "/" + g4);
    }
    for (int n = 1; n <= 7; ++n) {
        // n runs from 1 to 7, so one digit suffices and the names are 01 to 07.
        const std::string nn = std::string("0") + static_cast<char>('0' + n);
        f.push_back("base/levels/" + nn);
        for (const std::string& lf : LanguageFolders()) f.push_back(lf + "/levels/" + nn);
        for (Layout l : AllLayouts) {
            f.push_back("base/" + std::string(LayoutTag(l)) + "/levels/" + nn);
            for (const std::string& lf : LanguageFolders()) f.push_back(lf + "/" + std::string(LayoutTag(l)) + "/levels/" + nn);
        }
    }
    // The no-gfx tree mirrors the loading folders for base, for each language and for each layout
    // of both.
    f.push_back("no-gfx/base/arrows");
    f.push_back("no-gfx/base/backtextures");
    f.push_back("no-gfx/base/loading");
    for (const std::string& lf : LanguageFolders()) f.push_back("no-gfx/" + lf + "/loading");
    for (Layout l : AllLayouts) {
        f.push_back("no-gfx/base/" + std::string(LayoutTag(l)) + "/loading");
        for (const std::string& lf : LanguageFolders()) f.push_back("no-gfx/" + lf + "/" + std::string(LayoutTag(l)) + "/loading");
    }
    return f;
}

}  // namespace vantero::art
