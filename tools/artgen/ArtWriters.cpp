/*
 * Turns drawn canvases into PNG, JPEG and GIF files. WriteSequence is the entry point: it checks
 * the frame count the file name promises and picks the format from the lowercased extension and
 * the dense-store option. It joins frames into one horizontal strip through MakeStrip only when a
 * writer needs one, and it may add an alpha companion PNG beside the picture. Canvas pixels are
 * read as premultiplied 0xAARRGGBB words with a row stride. UnpremultiplyRow turns them into
 * straight bytes for PNG and GIF, while JPEG writes either the premultiplied colours directly or
 * the hole-filled straight colours of StraightColoursFilled. GIF colours go through one shared
 * median-cut Quantiser, whose palette is followed by a single key entry for cut-away pixels.
 */
#include "ArtWriters.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

namespace vantero::art {

namespace {

// Straight colour bytes in r, g, b, a order. WritePng hands a row of these to libpng as RGBA
// bytes, so the field order is the file's byte order.
struct Rgba8 {
    uint8_t r, g, b, a;
};

// Straight (un-premultiplied) RGBA of one row.
void UnpremultiplyRow(const uint32_t* src, int w, Rgba8* out) {
    // Each source word is premultiplied. Each colour channel is divided by alpha with rounding and
    // capped at 255. Example: channel 64 at alpha 128 gives (64*255+64)/128 = 128.
    for (int x = 0; x < w; ++x) {
        const uint32_t p = src[x];
        const uint32_t a = p >> 24;
        // Zero alpha carries no recoverable colour and would divide by zero, so the pixel becomes
        // all zeros.
        if (a == 0) { out[x] = {0, 0, 0, 0}; continue; }
        auto un = [a](uint32_t v) { return static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a)); };
        out[x] = {un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), static_cast<uint8_t>(a)};
    }
}

// A straight pixel composited onto an opaque 0xRRGGBB matte; its alpha is kept for the key cut.
Rgba8 OntoMatte(Rgba8 p, int matte) {
    // Over-blend of a straight channel onto the matte, with rounding. Example: channel 200 at
    // alpha 128 on a matte channel of 0 gives (25600+127)/255 = 100.
    auto over = [a = p.a](uint8_t v, int m) { return static_cast<uint8_t>((v * a + m * (255 - a) + 127) / 255); };
    return {over(p.r, (matte >> 16) & 0xFF), over(p.g, (matte >> 8) & 0xFF), over(p.b, matte & 0xFF), p.a};
}

// Deleter that lets FilePtr close the stream on every exit, thrown exceptions included.
struct FileCloser {
    void operator()(FILE* f) const { if (f) std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Opens in binary mode and throws instead of returning an empty pointer, so callers never need to
// check.
FilePtr OpenForWrite(const std::string& path) {
    FilePtr f(std::fopen(path.c_str(), "wb"));
    if (!f) throw std::runtime_error("cannot write " + path);
    return f;
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The dense set's JPEGs: pictures drawn as JPEG lose this much quality, those drawn as PNG take this one.
constexpr int DenseJpegQualityDrop = 7;
// Fixed quality used by DensePngAsJpeg, independent of a job's JpegQuality option.
constexpr int DensePngQuality = 90;

// A picture stored as plain JPEG loses its alpha: only its outermost pixels may be translucent (the
// anti-aliased edge of a frame).
void CheckOpaqueInside(const std::string& path, const Canvas& c) {
    // The border skipped on each side is two pixels per density step, so at density 2 the outer 4
    // rows and columns may be translucent. A canvas no wider or taller than twice the margin is
    // not checked at all.
    const int margin = 2 * c.Density(), w = c.PixelWidth(), h = c.PixelHeight(), s = c.StridePixels();
    for (int y = margin; y < h - margin; ++y)
        for (int x = margin; x < w - margin; ++x)
            if ((c.Pixels()[y * s + x] >> 24) != 255)
                throw std::runtime_error(path + ": translucent at " + std::to_string(x) + "," + std::to_string(y) +
                                         ", cannot be a plain JPEG");
}

}  // namespace

// Examples: "flags.60.jpg" gives 60. "logo.png" has no second dot and gives 1. "a.b.png" has a
// non-digit infix and gives 1. "x.0.png" gives 1 because the result is held at least at 1.
int FrameCountFromName(const std::string& fileName) {
    // Only the file name is searched, so dots in folder names can never act as the infix.
    const std::string name = FileNameOf(fileName);
    const size_t d1 = name.find('.');
    if (d1 == std::string::npos) return 1;
    const size_t d2 = name.find('.', d1 + 1);
    if (d2 == std::string::npos) return 1;
    const std::string num = name.substr(d1 + 1, d2 - d1 - 1);
    if (num.empty() || !std::all_of(num.begin(), num.end(), [](char c) { return c >= '0' && c <= '9'; })) return 1;
    return std::max(1, std::stoi(num));
}

Canvas MakeStrip(const Sequence& seq) {
    if (seq.Frames.empty()) throw std::runtime_error("empty sequence");
    // Frame 0 sets the size every other frame must match. The loop throws on the first frame that
    // differs, after the earlier frames were already painted.
    const int w = seq.Frames[0].Width(), h = seq.Frames[0].Height();
    // Held for the whole function, so it is in place while the strip canvas is created and
    // painted.
    const PixelDensity density(seq.Frames[0].Density());
    Canvas strip(w * static_cast<int>(seq.Frames.size()), h);
    for (size_t i = 0; i < seq.Frames.size(); ++i) {
        if (seq.Frames[i].Width() != w || seq.Frames[i].Height() != h)
            throw std::runtime_error("frames of one sequence differ in size");
        // Frame i goes at x = i * w. The source operator copies its pixels, alpha included,
        // instead of blending them over the strip.
        strip.Paint(seq.Frames[i], static_cast<double>(i) * w, 0, 1.0, CAIRO_OPERATOR_SOURCE);
    }
    return strip;
}

void WritePng(const std::string& path, const Canvas& c) {
    FilePtr f = OpenForWrite(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp back to this point. The structures are freed and an
    // exception is thrown, and the FilePtr still closes the file as the exception leaves.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed on " + path);
    }
    png_init_io(png, f.get());
    // The dense set ships four times the pixels: it takes zlib's best; the normal set keeps its bytes.
    png_set_compression_level(png, c.Density() > 1 ? 9 : 6);
    const int w = c.PixelWidth(), h = c.PixelHeight();
    // Fully opaque pictures are written as RGB: smaller, and the game treats them the same.
    const uint32_t* px = c.Pixels();
    const int s = c.StridePixels();
    bool opaque = true;
    // The scan stops at the first pixel below full alpha, since a single such pixel is enough to
    // require the RGBA layout.
    for (int y = 0; y < h && opaque; ++y)
        for (int x = 0; x < w; ++x)
            if ((px[y * s + x] >> 24) != 255) { opaque = false; break; }
    png_set_IHDR(png, info, w, h, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<Rgba8> row(w);
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        // Unpremultiplying at alpha 255 returns each channel unchanged ((v*255+127)/255 = v), so
        // the RGB branch writes the canvas colours exactly.
        UnpremultiplyRow(px + y * s, w, row.data());
        if (opaque) {
            for (int x = 0; x < w; ++x) { rgb[x * 3] = row[x].r; rgb[x * 3 + 1] = row[x].g; rgb[x * 3 + 2] = row[x].b; }
            png_write_row(png, rgb.data());
        } else {
            // Rgba8 rows are four bytes per pixel in RGBA order, the layout the RGBA colour type
            // expects.
            png_write_row(png, reinterpret_cast<png_bytep>(row.data()));
        }
    }
    png_write_end(png, nullptr);
    // Reached only on success, because the error path above does its own destroy.
    png_destroy_write_struct(&png, &info);
}

// Example: 90 becomes 83, and 80 would become 73 but is held at the floor of 75.
int DenseJpegQuality(int quality) { return std::max(75, quality - DenseJpegQualityDrop); }

JpegStyle DensePngAsJpeg() {
    // Straight colours: beside a companion the game blends them by its alpha; alone, a translucent
    // frame edge becomes opaque in its own colour, which is nearest to what the screen showed there
    // (the game does not clear behind a full-screen picture: it blended the edge over whatever the
    // last screen left).
    return JpegStyle{.Quality = DensePngQuality, .FullChroma = true, .StraightColour = true};
}

// The result is a packed w x h buffer with no stride, and every pixel in it is opaque.
std::vector<uint32_t> StraightColoursFilled(const Canvas& c) {
    // Level 0 holds the premultiplied sums and alpha of each pixel; each further level sums 2 x 2 of
    // the one below. A pixel without alpha takes the straight colour of its square one level up.
    struct Level {
        int W = 0, H = 0;
        std::vector<std::array<float, 4>> Sum;  // premultiplied r, g, b and alpha, 0..255
    };
    const int w = c.PixelWidth(), h = c.PixelHeight(), stride = c.StridePixels();
    const uint32_t* px = c.Pixels();
    std::vector<Level> levels(1);
    levels[0] = Level{w, h, std::vector<std::array<float, 4>>(static_cast<size_t>(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = px[y * stride + x];
            levels[0].Sum[static_cast<size_t>(y) * w + x] = {static_cast<float>((p >> 16) & 0xFF), static_cast<float>((p >> 8) & 0xFF),
                                                              static_cast<float>(p & 0xFF), static_cast<float>(p >> 24)};
        }
    // Halves each side, rounding up, until a single cell remains: a 5 x 3 canvas gives levels 5x3,
    // 3x2, 2x1 and 1x1. An odd last row or column adds into a cell that has fewer than four
    // sources.
    while (levels.back().W > 1 || levels.back().H > 1) {
        const Level& fine = levels.back();
        Level coarse{(fine.W + 1) / 2, (fine.H + 1) / 2, {}};
        coarse.Sum.assign(static_cast<size_t>(coarse.W) * coarse.H, {0, 0, 0, 0});
        for (int y = 0; y < fine.H; ++y)
            for (int x = 0; x < fine.W; ++x) {
                auto& to = coarse.Sum[static_cast<size_t>(y / 2) * coarse.W + x / 2];
                const auto& from = fine.Sum[static_cast<size_t>(y) * fine.W + x];
                for (int k = 0; k < 4; ++k) to[k] += from[k];
            }
        levels.push_back(std::move(coarse));
    }
    // Top down: every level's sums become straight colours (alpha 255 where something was found).
    for (size_t l = levels.size(); l-- > 0;) {
        Level& level = levels[l];
        for (int y = 0; y < level.H; ++y)
            for (int x = 0; x < level.W; ++x) {
                auto& v = level.Sum[static_cast<size_t>(y) * level.W + x];
                if (v[3] > 0) {
                    for (int k = 0; k < 3; ++k) v[k] = std::min(255.0f, v[k] * 255.0f / v[3]);
                } else if (l + 1 < levels.size()) {
                    v = levels[l + 1].Sum[static_cast<size_t>(y / 2) * levels[l + 1].W + x / 2];
                }
            }
    }
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    std::vector<Rgba8> row(w);
    for (int y = 0; y < h; ++y) {
        // Pixels with alpha keep exactly the colour the PNG writer gives them.
        UnpremultiplyRow(px + y * stride, w, row.data());
        for (int x = 0; x < w; ++x) {
            const auto& filled = levels[0].Sum[static_cast<size_t>(y) * w + x];
            // Rounds the filled float colour to the nearest byte within 0..255.
            auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
            out[static_cast<size_t>(y) * w + x] =
                row[x].a > 0 ? 0xFF000000u | uint32_t{row[x].r} << 16 | uint32_t{row[x].g} << 8 | row[x].b
                             : 0xFF000000u | channel(filled[0]) << 16 | channel(filled[1]) << 8 | channel(filled[2]);
        }
    }
    return out;
}

void WriteJpeg(const std::string& path, const Canvas& c, const JpegStyle& style) {
    FilePtr f = OpenForWrite(path);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f.get());
    cinfo.image_width = c.PixelWidth();
    cinfo.image_height = c.PixelHeight();
    // The rows below always hand over three bytes per pixel, with alpha dropped.
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Forcing baseline keeps the quantisation tables in the 8-bit range.
    jpeg_set_quality(&cinfo, style.Quality, TRUE);
    // After jpeg_set_defaults the file is YCbCr with subsampled chroma. A sampling factor of 1 on
    // every component keeps chroma at full resolution.
    if (style.FullChroma)
        for (int k = 0; k < cinfo.num_components; ++k) cinfo.comp_info[k].h_samp_factor = cinfo.comp_info[k].v_samp_factor = 1;
    // Optimised Huffman tables give smaller files at the cost of an extra pass, with the same
    // decoded pixels.
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    // Straight colours for a companion; else premultiplied, which is the picture composited on black.
    const std::vector<uint32_t> straight = style.StraightColour ? StraightColoursFilled(c) : std::vector<uint32_t>{};
    // The straight buffer is packed to the pixel width while the canvas has its own stride, so the
    // row step s is chosen together with the source.
    const uint32_t* px = style.StraightColour ? straight.data() : c.Pixels();
    const int s = style.StraightColour ? c.PixelWidth() : c.StridePixels();
    std::vector<uint8_t> row(static_cast<size_t>(c.PixelWidth()) * 3);
    // jpeg_write_scanlines advances next_scanline by the one row it accepts each call.
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* src = px + cinfo.next_scanline * s;
        for (int x = 0; x < c.PixelWidth(); ++x) {
            row[x * 3] = (src[x] >> 16) & 0xFF;
            row[x * 3 + 1] = (src[x] >> 8) & 0xFF;
            row[x * 3 + 2] = src[x] & 0xFF;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}

namespace {

// Median-cut quantiser over a 5-5-5 histogram: deterministic, fast, good for painted sprites.
struct Quantiser {
    // Pixel count per 5-5-5 colour bin, filled by the caller before Build.
    std::array<uint32_t, 32768> hist{};
    // Palette index of each occupied bin, set by Build. Bins with no pixels keep index 0.
    std::array<uint8_t, 32768> map{};
    std::vector<std::array<uint8_t, 3>> palette;

    // Takes the top five bits of each channel, red highest: 15 bits in all, hence the 32768 bins.
    static int Key(const Rgba8& p) { return (p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3); }

    // Builds at most maxColours palette entries from hist and fills map. maxColours must stay at
    // most 256 because map stores uint8 indices.
    void Build(int maxColours) {
        struct Box { std::vector<int> keys; };
        std::vector<Box> boxes(1);
        for (int k = 0; k < 32768; ++k)
            if (hist[k]) boxes[0].keys.push_back(k);
        // With no counted pixel (everything cut away), one placeholder bin keeps the palette
        // non-empty. It gets weight 1 below, so its mean is defined.
        if (boxes[0].keys.empty()) boxes[0].keys.push_back(0);
        auto chan = [](int k, int c) { return c == 0 ? (k >> 10) & 31 : c == 1 ? (k >> 5) & 31 : k & 31; };
        // Stops early once no box has two distinct bins left to split.
        while (static_cast<int>(boxes.size()) < maxColours) {
            // Split the box with the largest (range x population) along its widest channel.
            int best = -1, bestChan = 0;
            double bestScore = 0;
            for (size_t i = 0; i < boxes.size(); ++i) {
                if (boxes[i].keys.size() < 2) continue;
                uint64_t pop = 0;
                int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
                for (int k : boxes[i].keys) {
                    pop += hist[k];
                    for (int c = 0; c < 3; ++c) { lo[c] = std::min(lo[c], chan(k, c)); hi[c] = std::max(hi[c], chan(k, c)); }
                }
                int wc = 0;
                for (int c = 1; c < 3; ++c) if (hi[c] - lo[c] > hi[wc] - lo[wc]) wc = c;
                // The square root damps population against colour range, so a wide range in a
                // small box can still win a split.
                const double score = static_cast<double>(hi[wc] - lo[wc]) * std::sqrt(static_cast<double>(pop));
                if (score > bestScore) { bestScore = score; best = static_cast<int>(i); bestChan = wc; }
            }
            if (best < 0) break;
            auto& keys = boxes[best].keys;
            std::stable_sort(keys.begin(), keys.end(), [&](int a, int b) { return chan(a, bestChan) < chan(b, bestChan); });
            uint64_t total = 0, acc = 0;
            for (int k : keys) total += hist[k];
            // Cuts at the population median along the chosen channel. Example: sorted bins with
            // counts 1, 1, 6 never reach half before the end, so cut becomes 3 and is clamped to
            // 2, giving boxes {1,1} and {6}. The clamp keeps both halves non-empty.
            size_t cut = 1;
            for (; cut < keys.size(); ++cut) {
                acc += hist[keys[cut - 1]];
                if (acc * 2 >= total) break;
            }
            cut = std::clamp<size_t>(cut, 1, keys.size() - 1);
            Box other;
            other.keys.assign(keys.begin() + cut, keys.end());
            keys.resize(cut);
            boxes.push_back(std::move(other));
        }
        for (const Box& b : boxes) {
            double sum[3] = {0, 0, 0}, n = 0;
            for (int k : b.keys) {
                // Each colour is the population-weighted mean of its bins' centres, where a bin's
                // centre is bin * 8 + 4.
                const double wgt = std::max<uint32_t>(hist[k], 1);
                for (int c = 0; c < 3; ++c) sum[c] += wgt * (chan(k, c) * 8 + 4);
                n += wgt;
            }
            std::array<uint8_t, 3> col{};
            for (int c = 0; c < 3; ++c) col[c] = static_cast<uint8_t>(std::clamp(sum[c] / n, 0.0, 255.0));
            if (col[0] == 255 && col[1] == 0 && col[2] == 255) col[1] = 1;  // never the key colour
            palette.push_back(col);
        }
        // Each occupied bin maps to the nearest palette colour under weights 3, 4 and 2 for red,
        // green and blue. Ties go to the lower index.
        for (int k = 0; k < 32768; ++k) {
            if (!hist[k]) continue;
            int best = 0;
            long bestD = 1L << 40;
            for (size_t i = 0; i < palette.size(); ++i) {
                const long dr = chan(k, 0) * 8 + 4 - palette[i][0], dg = chan(k, 1) * 8 + 4 - palette[i][1],
                           db = chan(k, 2) * 8 + 4 - palette[i][2];
                const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (d < bestD) { bestD = d; best = static_cast<int>(i); }
            }
            map[k] = static_cast<uint8_t>(best);
        }
    }
};

}  // namespace

void WriteGif(const std::string& path, const std::vector<const Canvas*>& images, double alphaCut, int matte) {
    if (images.empty()) throw std::runtime_error("GIF without images");
    const int w = images[0]->PixelWidth(), h = images[0]->PixelHeight();
    // Truncated: a cut of 0.5 gives 127, so pixels of alpha 127 and above stay and the rest become
    // the key.
    const int cut = static_cast<int>(alphaCut * 255);
    std::vector<std::vector<Rgba8>> straight;
    Quantiser q;
    // All images feed one histogram, so every frame shares a single global palette.
    for (const Canvas* c : images) {
        if (c->PixelWidth() != w || c->PixelHeight() != h) throw std::runtime_error("GIF images differ in size");
        std::vector<Rgba8> px(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) UnpremultiplyRow(c->Pixels() + y * c->StridePixels(), w, &px[static_cast<size_t>(y) * w]);
        // The matte changes only the colour. Alpha is kept, so the cut below still uses the drawn
        // alpha.
        if (matte >= 0)
            for (Rgba8& p : px) p = OntoMatte(p, matte);
        for (const Rgba8& p : px)
            if (p.a >= cut) ++q.hist[Quantiser::Key(p)];
        straight.push_back(std::move(px));
    }
    // Capping the palette at 255 leaves the key at index 255 at most, inside the 256-entry limit
    // of a GIF colour table.
    q.Build(255);
    // The key takes the first index after the quantised palette.
    const int keyIndex = static_cast<int>(q.palette.size());
    // GIF colour tables hold a power of two entries, at least 2. Example: 200 colours plus the key
    // need 201 and round up to 256, while a single colour plus the key gives 2. Unused entries
    // stay black.
    int colours = 2;
    while (colours < keyIndex + 1) colours *= 2;
    std::vector<GifColorType> pal(colours, GifColorType{0, 0, 0});
    for (int i = 0; i < keyIndex; ++i) pal[i] = {q.palette[i][0], q.palette[i][1], q.palette[i][2]};
    pal[keyIndex] = {255, 0, 255};
    int err = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &err);
    if (!gif) throw std::runtime_error("cannot write " + path);
    // Marks the file as GIF89, the version that carries the graphics control extensions written
    // for each image.
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = GifMakeMapObject(colours, pal.data());
    // Colour resolution 8, background index 0, and the shared palette as the global colour table.
    // ok gates every later write, so the first failure stops output.
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
    std::vector<GifPixelType> line(w);
    for (size_t i = 0; ok && i < straight.size(); ++i) {
        GraphicsControlBlock gcb{};
        // Each image is left in place under the next one, and the key index is transparent.
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 8;
        gcb.TransparentColor = keyIndex;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Rgba8& p = straight[i][static_cast<size_t>(y) * w + x];
                line[x] = p.a >= cut ? q.map[Quantiser::Key(p)] : keyIndex;
            }
            ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
        }
    }
    // The map is freed and the file closed on failure too, before the exception is thrown.
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &err) != GIF_OK) ok = false;
    if (!ok) throw std::runtime_error("giflib failed on " + path);
}

// Example: "logo.jpg" has no infix. Its rest ".jpg" loses the extension and becomes ".png", giving
// "logo_a.png" in the same folder.
std::string AlphaCompanionPath(const std::string& path) {
    const std::filesystem::path p(path);
    const std::string name = p.filename().string();
    const size_t dot = name.find('.');
    std::string rest = name.substr(dot);
    rest = rest.substr(0, rest.rfind('.')) + ".png";
    return (p.parent_path() / (name.substr(0, dot) + "_a" + rest)).string();
}

namespace {

// The companion of a picture: its alpha as grey (the game reads the blue channel).
void WriteAlphaCompanion(const std::string& path, const Canvas& strip) {
    // Held for the whole function, so it is in place while the alpha canvas is created and
    // written.
    const PixelDensity density(strip.Density());
    Canvas alpha(strip.Width(), strip.Height());
    const uint32_t* src = strip.Pixels();
    uint32_t* dst = alpha.Pixels();
    for (int y = 0; y < strip.PixelHeight(); ++y)
        for (int x = 0; x < strip.PixelWidth(); ++x) {
            const uint32_t a = src[y * strip.StridePixels() + x] >> 24;
            // Alpha goes into all three channels of an opaque pixel, so WritePng finds the canvas
            // fully opaque and writes an RGB file.
            dst[y * alpha.StridePixels() + x] = 0xFF000000u | a << 16 | a << 8 | a;
        }
    // Follows the raw writes through Pixels() and comes before WritePng reads the canvas.
    alpha.MarkDirty();
    WritePng(path, alpha);
}

}  // namespace

std::vector<std::string> WriteSequence(const std::string& path, const Sequence& seq, const WriteOptions& options) {
    std::filesystem::path p(path);
    // Parent folders are created first, so a job's sub-folder need not exist beforehand.
    std::filesystem::create_directories(p.parent_path());
    std::string ext = p.extension().string();
    // Lowercased so ".PNG" and ".png" take the same branch. The path itself keeps its case.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const int frames = static_cast<int>(seq.Frames.size());
    const bool multi = ext == ".gif" && options.GifMultiImage;
    // Multi-image GIFs store frames as separate images, so their name need not carry the count.
    if (!multi && FrameCountFromName(path) != frames)
        throw std::runtime_error(path + ": name says " + std::to_string(FrameCountFromName(path)) + " frames, drawn " +
                                 std::to_string(frames));
    const bool dense = !seq.Frames.empty() && seq.Frames[0].Density() > 1;
    // Only a dense PNG takes the option. Every other picture keeps the plain route for its
    // extension.
    const DenseStore store = dense && ext == ".png" ? options.Dense : DenseStore::Png;
    if (store != DenseStore::Png) {
        std::filesystem::remove(p);  // the PNG form an earlier run may have left
        // p now names the .jpg actually written, while path still holds the requested name.
        p.replace_extension(".jpg");
    }
    // The picture is always first in the list, and a companion follows it.
    std::vector<std::string> written{p.string()};
    // The frames side by side, joined only where a writer needs them: a single frame is its own strip.
    std::optional<Canvas> joined;
    // Joining copies every frame, so it happens at most once and only for writers that need a
    // strip.
    const auto stripOf = [&]() -> const Canvas& {
        if (frames == 1) return seq.Frames[0];
        if (!joined) joined.emplace(MakeStrip(seq));
        return *joined;
    };
    if (multi) {
        std::vector<const Canvas*> images;
        for (const Canvas& c : seq.Frames) images.push_back(&c);
        WriteGif(path, images, options.GifAlphaCut, options.GifMatte);
    } else if (store != DenseStore::Png) {
        // Only the plain JPEG form demands an opaque inside, because JpegAndAlpha keeps
        // translucency in its companion.
        if (store == DenseStore::Jpeg) CheckOpaqueInside(path, stripOf());
        WriteJpeg(p.string(), stripOf(), DensePngAsJpeg());
    } else if (ext == ".png") {
        WritePng(path, stripOf());
    } else if (ext == ".jpg") {
        // A dense picture drawn as JPEG gets the lower quality from DenseJpegQuality. Otherwise
        // the style keeps its defaults: subsampled chroma and premultiplied colours.
        WriteJpeg(path, stripOf(), JpegStyle{.Quality = dense ? DenseJpegQuality(options.JpegQuality) : options.JpegQuality});
    } else if (ext == ".gif") {
        WriteGif(path, {&stripOf()}, options.GifAlphaCut, options.GifMatte);
    } else {
        throw std::runtime_error(path + ": unknown picture format");
    }
    if (options.AlphaCompanion || store == DenseStore::JpegAndAlpha) {
        // The companion path comes from p, so a dense picture stored as "x.2.jpg" gets
        // "x_a.2.png".
        written.push_back(AlphaCompanionPath(p.string()));
        WriteAlphaCompanion(written.back(), stripOf());
    }
    return written;
}

}  // namespace vantero::art
