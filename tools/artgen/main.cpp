// artgen: draws every picture of the game procedurally into a graphics/ folder.
#include "ArtIcon.h"
#include "ArtJobs.h"

#include <fnmatch.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifndef ARTGEN_DATA_DIR
#define ARTGEN_DATA_DIR "data"
#endif

namespace fs = std::filesystem;
using namespace vantero::art;

namespace {

void PrintHelp() {
    std::cout <<
        "artgen: draws the game's pictures into a graphics folder\n"
        "\n"
        "usage: artgen --out DIR [options]\n"
        "  --out DIR       graphics folder to fill (created; the full folder skeleton is always made)\n"
        "  --cfg DIR       folder for font descriptions and other cfg files (default DIR/../cfg)\n"
        "  --data DIR      the game data folder with Config.xml and cfg/ (default: the source tree's data/)\n"
        "  --density N     pixels per layout unit: 2 draws the dense \"@2x\" set, every picture twice the size\n"
        "                  (default 1)\n"
        "  --only PATTERN  run only jobs whose output path matches (shell wildcards; plain text = substring)\n"
        "  --module NAME   run only the jobs of one module (repeatable)\n"
        "  --jobs N        worker threads (default: number of cores)\n"
        "  --list          list the jobs (module and output path) and exit\n"
        "  --modules       list the modules and exit\n"
        "  --quiet         print only errors and the summary\n"
        "  --icons DIR     only write the desktop icon, DIR/<N>x<N>/apps/vantero-vista.png for N = 16 to 256\n"
        "  --help          this text\n"
        "\n"
        "A full run (no --only/--module) also removes picture files in DIR that no job wrote.\n";
}

// A pattern containing a wildcard character must match the whole path through fnmatch with no
// flags, so "*" also crosses "/": "*.gif" matches "ui/a.gif". Any other pattern is a plain
// substring test.
bool Matches(const std::string& pattern, const std::string& path) {
    if (pattern.find_first_of("*?[") != std::string::npos) return fnmatch(pattern.c_str(), path.c_str(), 0) == 0;
    return path.find(pattern) != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, cfg, data = ARTGEN_DATA_DIR, only, icons;
    std::set<std::string> modules;
    bool list = false, listModules = false, quiet = false;
    // At least one thread, even where hardware_concurrency reports 0.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    int density = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the option's value and advances i past it. A missing value ends the program with
        // exit code 2.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) { std::cerr << "artgen: " << a << " needs a value\n"; std::exit(2); }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") { PrintHelp(); return 0; }
        else if (a == "--out") out = next();
        else if (a == "--cfg") cfg = next();
        else if (a == "--data") data = next();
        else if (a == "--only") only = next();
        else if (a == "--density") density = std::atoi(next().c_str());
        else if (a == "--module") modules.insert(next());
        else if (a == "--jobs") threads = static_cast<unsigned>(std::max(1, std::atoi(next().c_str())));
        else if (a == "--list") list = true;
        else if (a == "--modules") listModules = true;
        else if (a == "--quiet") quiet = true;
        else if (a == "--icons") icons = next();
        else { std::cerr << "artgen: unknown option " << a << " (see --help)\n"; return 2; }
    }

    // Icon mode skips job registration, data loading and the --out check entirely.
    if (!icons.empty()) {
        try {
            WriteIcons(icons, "vantero-vista", IconSizes());
        } catch (const std::exception& e) {
            std::cerr << "artgen: " << e.what() << "\n";
            return 1;
        }
        if (!quiet) std::printf("artgen: %zu icon sizes in %s\n", IconSizes().size(), icons.c_str());
        return 0;
    }

    std::vector<ArtJob> jobs;
    // Every module registers its jobs into one shared list before any filtering, so --modules and
    // the duplicate check below see them all.
    for (const ModuleEntry& m : Modules()) {
        ModuleRegistrar reg(m.Name, jobs);
        m.Function(reg);
    }
    if (listModules) {
        for (const ModuleEntry& m : Modules()) std::cout << m.Name << "\n";
        return 0;
    }
    std::vector<ExpandedJob> all = ExpandJobs(jobs);
    // Two jobs writing one sequence name would hide each other in the game: refuse.
    {
        std::set<std::string> names;
        for (const ExpandedJob& j : all) {
            // The sequence name is the path up to the first dot of the file name, lowercased.
            // Example: "ui/Flags.60.png" and "ui/flags.30.jpg" both give "ui/flags" and are
            // refused.
            std::string n = j.Path.substr(0, j.Path.find('.', j.Path.rfind('/')));
            std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (!names.insert(n).second) { std::cerr << "artgen: two jobs write the sequence " << n << "\n"; return 1; }
        }
    }
    std::vector<ExpandedJob> selected;
    for (const ExpandedJob& j : all)
        if ((modules.empty() || modules.count(j.Job->Module)) && (only.empty() || Matches(only, j.Path))) selected.push_back(j);
    if (list) {
        for (const ExpandedJob& j : selected) std::cout << j.Job->Module << "\t" << j.Path << "\n";
        return 0;
    }
    // Checked only after --list, so listing works without --out.
    if (out.empty()) { std::cerr << "artgen: --out DIR is required (see --help)\n"; return 2; }
    if (density < 1 || density > 4) { std::cerr << "artgen: --density must be 1 to 4\n"; return 2; }
    // Defaults to a cfg folder beside the output: "gfx/graphics" gives "gfx/cfg".
    if (cfg.empty()) cfg = (fs::path(out) / ".." / "cfg").lexically_normal().string();

    GameData gameData;
    try {
        gameData.Load(data);
    } catch (const std::exception& e) {
        std::cerr << "artgen: " << e.what() << "\n";
        return 1;
    }
    // The skeleton folders are made even when the filters select few jobs or none.
    for (const std::string& f : SkeletonFolders()) fs::create_directories(fs::path(out) / f);

    const auto start = std::chrono::steady_clock::now();
    // The most costly jobs start first, so a long job is less likely to start last while other
    // threads sit idle. The stable sort keeps the listed order among equal costs.
    std::stable_sort(selected.begin(), selected.end(), [](const ExpandedJob& a, const ExpandedJob& b) { return a.Job->Cost > b.Job->Cost; });
    std::atomic<size_t> nextJob{0};
    std::mutex outputLock;
    std::vector<std::string> errors;
    std::set<fs::path> written;  // every file the jobs wrote, companions included
    auto worker = [&]() {
        // The atomic post-increment hands each index to exactly one worker. A worker stops at the
        // first index past the end.
        for (size_t i; (i = nextJob++) < selected.size();) {
            const ExpandedJob& j = selected[i];
            const auto t0 = std::chrono::steady_clock::now();
            try {
                // Constructed anew for each job inside the worker thread, before the context is
                // built and the job draws.
                const PixelDensity jobDensity(density);
                ArtContext ctx(j.JobLayout, gameData, j.Path, out, cfg);
                const Sequence seq = j.Job->Draw(ctx);
                const std::vector<std::string> files = WriteSequence((fs::path(out) / j.Path).string(), seq, j.Job->Options);
                {
                    std::lock_guard<std::mutex> lock(outputLock);
                    // Paths are normalised so the stale-file pass below compares them in one form.
                    for (const std::string& f : files) written.insert(fs::path(f).lexically_normal());
                }
                if (!quiet) {
                    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                    std::lock_guard<std::mutex> lock(outputLock);
                    std::printf("  %-10s %6.0f ms  %s\n", j.Job->Module.c_str(), ms, j.Path.c_str());
                }
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(outputLock);
                errors.push_back(j.Path + ": " + e.what());
            }
        }
    };
    std::vector<std::thread> pool;
    // Starts no more threads than jobs, and at least one, so an empty selection still joins
    // cleanly.
    for (unsigned t = 0; t < std::min<size_t>(threads, std::max<size_t>(1, selected.size())); ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();

    // A full run leaves exactly the files it wrote (in sub-folders only; packed .gfx beside them stay): a
    // picture the dense set now stores in another form, or a companion no longer written, must not linger.
    if (modules.empty() && only.empty() && errors.empty()) {
        // Stale files are collected before any removal, so the directory iterator never walks a
        // tree being changed. Files lying directly in the output folder are never considered.
        std::vector<fs::path> stale;
        for (const auto& e : fs::recursive_directory_iterator(out))
            if (e.is_regular_file() && e.path().parent_path() != fs::path(out) && !written.count(e.path().lexically_normal()))
                stale.push_back(e.path());
        for (const fs::path& p : stale) fs::remove(p);
    }

    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const std::string& e : errors) std::cerr << "artgen: " << e << "\n";
    // Counts the selected jobs that did not fail. The thread figure printed is the requested
    // count.
    std::printf("artgen: %zu pictures in %.1f s on %u threads%s\n", selected.size() - errors.size(), secs, threads,
                errors.empty() ? "" : ", with errors");
    // Exits with 1 if any job failed; usage errors above exit with 2, and success with 0.
    return errors.empty() ? 0 : 1;
}
