// The site in motion: the game's configuration expanded from the data folder and its sprite pool
// loaded from the graphics folder in a scratch folder, the busy site run frame by frame, and its last
// frame drawn on the software backend over the composite's background.
#include "SiteComposite.h"

#include "config/UConfig.h"
#include "config/UConfigPreprocessor.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "platform/PRenderBackend.h"
#include "tools/botkit/UBoardBot.h"
#include "tools/botkit/UBusySite.h"
#include "play/UConstruction.h"
#include "render/UD3DDevice.h"
#include "render/UGSoftwareSurface.h"
#include "render/USprite.h"
#include "render/USpritePool.h"
#include "render/UTexturePack.h"

#include <filesystem>
#include <iostream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace contactsheet {
namespace {

using namespace vantero;

// The folder holds a copy of the data and a link to the graphics; the current directory goes back
// and the copy is removed when it ends.
class ScratchGame {
public:
    // The data is copied into a folder named with a random number, the graphics tree is linked in
    // as "graphics", and only then does the current directory move there, so the game's relative
    // paths resolve inside the copy.
    ScratchGame(const std::string& data, const std::string& graphics)
        : previous_(fs::current_path()),
          folder_(fs::temp_directory_path() / ("vantero-composite-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(folder_);
        fs::copy(data, folder_, fs::copy_options::recursive);
        // The target is made absolute because a relative symlink target would be resolved against
        // the scratch folder, not the caller's directory.
        fs::create_directory_symlink(fs::absolute(graphics), folder_ / "graphics");
        fs::current_path(folder_);
    }
    // The error_code overloads keep the destructor from throwing; the directory is restored before
    // removal, and remove_all deletes the symlink itself without following it, so the linked
    // graphics tree stays.
    ~ScratchGame() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        fs::remove_all(folder_, ignored);
    }
    // Copying is removed so no two objects would restore the directory and delete the same folder.
    ScratchGame(const ScratchGame&) = delete;
    ScratchGame& operator=(const ScratchGame&) = delete;

private:
    fs::path previous_, folder_;
};

// The sublevel and cleared fraction that show a monument frame.
std::pair<int, double> ProgressFor(int frame) {
    // Monument frames are numbered across seven sublevels of StageFrames[s-1] frames each; with,
    // say, 3 and 4 frames in the first two, frame 5 gives sublevel 2 at (5 - 3) / (4 - 1) = 2/3
    // cleared.
    int first = 0;
    for (int s = 1; s <= 7; ++s) {
        const int n = StageFrames[static_cast<size_t>(s - 1)];
        if (frame < first + n) return {s, n > 1 ? static_cast<double>(frame - first) / (n - 1) : 1.0};
        first += n;
    }
    // Frames past the last sublevel show sublevel 7 fully cleared.
    return {7, 1.0};
}

}  // namespace

void DrawSiteOver(Surface& screen, const CompositeOptions& o) {
    const int W = screen.W(), H = screen.H();
    ScratchGame scratch(o.Data, o.Graphics);
    // These globals must be set before LoadConfig and ReadLayoutValues, which read them; the game
    // area is the whole screen with no offset.
    ResolutionTag = o.Layout;
    LanguageFolder = "L1033";
    GameWidth = W;
    GameHeight = H;
    GameOffsetX = 0;
    GameOffsetY = 0;
    LoadConfig();
    ReadLayoutValues();

    TD3DDevice device;
    // The software backend is substituted so the finished frame can be read back from memory with
    // ReadPixels.
    device.BackendFactory = [](platform::TWindowHandle window, const platform::TPresentParams& params) {
        return platform::CreateSoftwareBackend(window, params);
    };
    RenderDevice = &device;
    bool firstRun = false;
    device.Open(W, H, {}, {}, firstRun, false, false, false);
    {
        // This block makes the pool, background and site die before RenderDevice is cleared and
        // the configuration freed below.
        TSpritePool pool(false);
        const std::string nn = TwoDigits(o.Level);
        for (const std::string& folder : {std::string("base/bricks"), std::string("base/characters"), std::string("base/stuff"),
                 std::string("base/elements"), "base/levels/" + nn, "base/" + o.Layout + "/elements",
                 "base/" + o.Layout + "/stuff", "base/" + o.Layout + "/levels/" + nn})
            if (fs::is_directory("graphics/" + folder)) pool.LoadFolder(folder, "site", false, false);
        SpritePool = &pool;

        // The background: the composite so far, as one picture.
        TTexturePack pack(false);
        TGSoftwareSurface picture(W, H);
        // Cairo must flush pending drawing before its raw pixel data is read.
        cairo_surface_flush(screen.s);
        const unsigned char* data = cairo_image_surface_get_data(screen.s);
        const int stride = cairo_image_surface_get_stride(screen.s);
        for (int y = 0; y < H; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            // Alpha is forced to 255, so the background is opaque and colours stay as Cairo stored
            // them.
            for (int x = 0; x < W; ++x) picture.SetPixel(x, y, row[x] | 0xFF000000u);
        }
        TSprite background(picture, 2, pack, nullptr);

        TBotManager manager;
        // The seed depends only on level and stage, e.g. level 3 at stage 10 gives 103, so with
        // the fixed step the same options give the same picture.
        SeedRandom(static_cast<uint32_t>(o.Level * 31 + o.Stage));
        // A fixed 0.01-second step makes the simulation independent of wall-clock time.
        SetFixedFrameStep(0.01);
        FrameTime = 0.01;
        const auto [subLevel, fraction] = ProgressFor(o.Stage);
        TBusySite site(manager, o.Level, subLevel);
        site.GetConstruction().SetProgress(subLevel, fraction);
        // Everything but the last frame without pictures, then the last one drawn.
        RenderDevice = nullptr;
        // Warm-up stops one step short, e.g. a site time of 5 s runs 4.99 s here and the final
        // Frame adds the last 0.01 s; times under 0.01 warm up for 0.
        site.WarmUp(std::max(o.SiteTime - 0.01, 0.0));
        RenderDevice = &device;
        // The frame is cleared to opaque black and the background is drawn before the site so the
        // site lands on top.
        device.Device->Clear(0xFF000000u);
        device.BeginFrame();
        DrawSprite(background, 255, 0, 1.0, 0, 0);
        site.Frame();
        device.EndFrame();
        std::cerr << "composite site at " << o.SiteTime << " s: " << site.CarryingWorkers() << " workers fetching or carrying, "
                  << site.BricksOnGround() << " bricks, " << site.LiveExplosions() << " explosions, "
                  << site.ActiveBubbles() << " bubbles\n";
        // Each explosion's centre is the mean of its particle positions; explosions with no
        // particles print nothing, which also avoids dividing by zero.
        for (const auto& e : site.GetExplosions()) {
            int alive = 0;
            double sx = 0, sy = 0;
            for (const TParticle& p : e->Particles())
                { ++alive; sx += p.X; sy += p.Y; }
            if (alive > 0)
                std::cerr << "  explosion: " << alive << " particles around (" << static_cast<int>(sx / alive) << ", "
                          << static_cast<int>(sy / alive) << ")\n";
        }

        // The pixels come back as a packed row-major W by H array and are copied into Cairo's
        // strided rows, opaque again.
        const std::vector<uint32_t> pixels = device.Device->ReadPixels();
        unsigned char* out = cairo_image_surface_get_data(screen.s);
        for (int y = 0; y < H; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y) * stride);
            for (int x = 0; x < W; ++x) row[x] = pixels[static_cast<size_t>(y) * W + x] | 0xFF000000u;
        }
        cairo_surface_mark_dirty(screen.s);
        // The global pool pointer is cleared before the pool goes out of scope at the end of the
        // block.
        SpritePool = nullptr;
    }
    RenderDevice = nullptr;
    // A step of 0 is passed once the run is over, and FreeConfig releases what LoadConfig read.
    SetFixedFrameStep(0);
    FreeConfig();
}

}  // namespace contactsheet
