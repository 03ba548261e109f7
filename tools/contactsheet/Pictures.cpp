// Reading generated pictures (PNG, JPEG, GIF; "_a" alpha companions) into Cairo surfaces, split into frames.
#include "Pictures.h"

#include <gif_lib.h>
#include <pango/pangocairo.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace contactsheet {

// ---- Pictures as premultiplied ARGB32 Cairo surfaces ----

Surface NewSurface(int w, int h) { return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, w), std::max(1, h))); }

// Stores straight RGBA into the surface; magenta (for pictures without alpha) becomes transparent.
static void PutPixel(uint32_t* row, int x, uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool key) {
    // Only callers that pass key as true (the JPEG and GIF decoders) treat pure magenta 255,0,255
    // as a colour key, so such a pixel gets alpha 0 and stores as all zeros; PNG pixels keep their
    // own alpha.
    if (key && r == 255 && g == 0 && b == 255) a = 0;
    // Cairo ARGB32 wants premultiplied channels in one native 32-bit word with alpha in the top
    // byte; integer division rounds down, e.g. red 200 at alpha 128 stores 200*128/255 = 100.
    row[x] = static_cast<uint32_t>(a) << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
}

Surface DecodePng(const std::string& path) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    // libpng's simplified API: this call reads only the header and fills in width, height and the
    // file's own format.
    if (!png_image_begin_read_from_file(&img, path.c_str())) throw std::runtime_error("bad PNG " + path);
    // Every source (grey, palette, 16-bit) is asked for as 8-bit RGBA, so each pixel is four bytes
    // in the buffer below.
    img.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on img.format, so the buffer must be sized after the format is set.
    std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
    // A row stride of 0 means tightly packed rows, which the (y * width + x) * 4 indexing below
    // depends on.
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) throw std::runtime_error("bad PNG " + path);
    Surface s = NewSurface(img.width, img.height);
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s.s));
    // Cairo may pad rows, so the stride in bytes divided by four gives the pixels per row used for
    // addressing.
    const int stride = cairo_image_surface_get_stride(s.s) / 4;
    for (unsigned y = 0; y < img.height; ++y)
        for (unsigned x = 0; x < img.width; ++x) {
            const uint8_t* p = &buf[(y * img.width + x) * 4];
            PutPixel(data + y * stride, x, p[0], p[1], p[2], p[3], false);
        }
    // The pixels were written through the raw data pointer, so Cairo is told the surface changed
    // before anyone draws with it.
    cairo_surface_mark_dirty(s.s);
    return s;
}

Surface DecodeJpeg(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot read " + path);
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // Forcing RGB output expands greyscale JPEGs too, so every scanline is three bytes per pixel,
    // matching the row buffer and the x * 3 indexing.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    Surface s = NewSurface(cinfo.output_width, cinfo.output_height);
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s.s));
    const int stride = cairo_image_surface_get_stride(s.s) / 4;
    std::vector<uint8_t> row(cinfo.output_width * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // The row index is taken before jpeg_read_scanlines, which advances output_scanline.
        const int y = cinfo.output_scanline;
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
        // JPEG has no alpha, so each pixel is opaque except pure magenta, which the key turns
        // transparent.
        for (unsigned x = 0; x < cinfo.output_width; ++x) PutPixel(data + y * stride, x, row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 255, true);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    cairo_surface_mark_dirty(s.s);
    return s;
}

// GIF: one surface per image, each showing images 0..i drawn over one another.
std::vector<Surface> DecodeGif(const std::string& path) {
    int err = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &err);
    // DGifSlurp reads every image and its extension blocks into memory, which the loop below
    // indexes.
    if (!gif || DGifSlurp(gif) != GIF_OK) throw std::runtime_error("bad GIF " + path);
    std::vector<Surface> out;
    const int w = gif->SWidth, h = gif->SHeight;
    // acc is the canvas carried from image to image: pixels an image leaves out or marks
    // transparent keep what earlier images drew there.
    std::vector<uint32_t> acc(static_cast<size_t>(w) * h, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& im = gif->SavedImages[i];
        GraphicsControlBlock gcb{};
        // Preset so an image without a graphics control block has no transparent index.
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &gcb);
        // An image's local colour map takes precedence over the file's global one.
        const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : gif->SColorMap;
        for (int y = 0; y < im.ImageDesc.Height; ++y)
            for (int x = 0; x < im.ImageDesc.Width; ++x) {
                const int idx = im.RasterBits[y * im.ImageDesc.Width + x];
                // Transparent indices, images with no colour map and indices past the map's end
                // leave the canvas pixel unchanged.
                if (idx == gcb.TransparentColor || !map || idx >= map->ColorCount) continue;
                const GifColorType c = map->Colors[idx];
                const int tx = x + im.ImageDesc.Left, ty = y + im.ImageDesc.Top;
                // Parts of an image lying outside the logical screen are clipped.
                if (tx >= w || ty >= h) continue;
                PutPixel(&acc[static_cast<size_t>(ty) * w], tx, c.Red, c.Green, c.Blue, 255, true);
            }
        Surface s = NewSurface(w, h);
        auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s.s));
        const int stride = cairo_image_surface_get_stride(s.s) / 4;
        // Copied row by row because the Cairo stride can be wider than w * 4 bytes.
        for (int y = 0; y < h; ++y) std::memcpy(data + y * stride, &acc[static_cast<size_t>(y) * w], w * 4);
        cairo_surface_mark_dirty(s.s);
        out.push_back(std::move(s));
    }
    // Every frame is already copied into its own surface, so the GIF data can be freed.
    DGifCloseFile(gif, &err);
    return out;
}

// The frame count is the digits between the first and second dot: "walk.8.png" gives 8, "walk.png"
// and "walk.x8.png" give 1, and "walk.0.png" is raised to 1.
int FrameCountFromName(const std::string& name) {
    const size_t d1 = name.find('.');
    if (d1 == std::string::npos) return 1;
    const size_t d2 = name.find('.', d1 + 1);
    if (d2 == std::string::npos) return 1;
    const std::string n = name.substr(d1 + 1, d2 - d1 - 1);
    if (n.empty() || !std::all_of(n.begin(), n.end(), ::isdigit)) return 1;
    return std::max(1, std::stoi(n));
}

Surface Crop(const Surface& src, int x, int y, int w, int h) {
    Surface s = NewSurface(w, h);
    cairo_t* cr = cairo_create(s.s);
    // The source is shifted by (-x, -y) so the point (x, y) lands at the new surface's origin; the
    // w by h surface bounds do the cropping.
    cairo_set_source_surface(cr, src.s, -x, -y);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}


SequenceView Load(const std::filesystem::path& file, const std::filesystem::path& root) {
    SequenceView v;
    // Name is the path relative to the graphics root, which the sheet prints as the caption.
    v.Name = std::filesystem::relative(file, root).string();
    std::string ext = file.extension().string();
    // Lower-cased so ".PNG" and ".JPG" decode too.
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    const std::string fname = file.filename().string();
    std::vector<Surface> images;
    if (ext == ".png") images.push_back(DecodePng(file.string()));
    else if (ext == ".jpg") images.push_back(DecodeJpeg(file.string()));
    else images = DecodeGif(file.string());
    // A GIF with several images already has its frames; the name's frame count and alpha
    // companions are not used for it.
    if (images.size() > 1) { v.Frames = std::move(images); return v; }
    const int n = FrameCountFromName(fname);
    // Alpha companion <base>_a.*: its blue channel is the alpha.
    const std::string base = fname.substr(0, fname.find('.'));
    // Only the first matching file the directory listing yields is applied, because of the break
    // below.
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path())) {
        const std::string cn = e.path().filename().string();
        if (cn.rfind(base + "_a.", 0) == 0) {
            // A companion ending ".png" is decoded as PNG; every other companion is read as JPEG.
            Surface a = cn.size() > 4 && cn.substr(cn.size() - 4) == ".png" ? DecodePng(e.path().string()) : DecodeJpeg(e.path().string());
            auto* d = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(images[0].s));
            const auto* ad = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a.s));
            const int ds = cairo_image_surface_get_stride(images[0].s) / 4, as = cairo_image_surface_get_stride(a.s) / 4;
            for (int y = 0; y < std::min(images[0].H(), a.H()); ++y)
                for (int x = 0; x < std::min(images[0].W(), a.W()); ++x) {
                    const uint32_t p = d[y * ds + x];
                    // The low byte of the companion's stored word is its blue channel, which
                    // becomes the new alpha.
                    const uint32_t al = ad[y * as + x] & 0xFF;
                    // The main picture's stored channels are fed back as colour and premultiplied
                    // again with the companion's alpha; only the overlap of the two pictures'
                    // sizes is touched.
                    PutPixel(d + y * ds, x, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, static_cast<uint8_t>(al), false);
                }
            cairo_surface_mark_dirty(images[0].s);
            v.HasCompanion = true;
            break;
        }
    }
    // Frames are equal slices of the width, rounded down: a 100-pixel strip with n = 3 gives three
    // 33-pixel frames and one unused column.
    const int fw = images[0].W() / n;
    for (int i = 0; i < n; ++i) v.Frames.push_back(Crop(images[0], i * fw, 0, fw, images[0].H()));
    return v;
}

// ---- Captions ----

void Label(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold) {
    PangoLayout* l = pango_cairo_create_layout(cr);
    PangoFontDescription* d = pango_font_description_from_string(bold ? "DejaVu Sans Bold" : "DejaVu Sans");
    // The size is absolute pixels in Pango units, so it does not depend on the surface's
    // resolution.
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    pango_layout_set_font_description(l, d);
    // Freed right after use because the layout holds its own copy of the description.
    pango_font_description_free(d);
    pango_layout_set_text(l, text.c_str(), -1);
    cairo_move_to(cr, x, y);
    // The text's top-left corner goes at the current point set just above, in the context's
    // current transformation and source colour.
    pango_cairo_show_layout(cr, l);
    g_object_unref(l);
}

}  // namespace contactsheet
