// Picture writers: PNG with alpha, opaque JPEG, GIF with the magenta colour key (single-image
// strip or one image per frame), horizontal frame strips and "_a" alpha companions; the dense set
// may store a picture drawn as PNG as JPEG.
#pragma once

#include "ArtCanvas.h"

#include <string>
#include <vector>

namespace vantero::art {

// The frames of one picture sequence; all frames share frame 0's size.
struct Sequence {
    std::vector<Canvas> Frames;
    Sequence() = default;
    explicit Sequence(Canvas single) { Frames.push_back(std::move(single)); }
};

// How the dense set stores a picture drawn as PNG. Its four times the pixels make lossless PNG the
// package's bulk, and at twice the density JPEG's losses at high quality and full chroma are not seen.
enum class DenseStore {
    Png,           // as drawn: sprites of mostly transparency (PNG packs their repeated frames better), fonts
    Jpeg,          // opaque, or translucent only in its outermost pixels (the anti-aliased edge of a frame
                   // round the whole screen): that edge is drawn opaque in its own colour
    JpegAndAlpha,  // straight colours as JPEG beside the "_a" alpha companion
};

struct WriteOptions {
    int JpegQuality = 90;          // JPEG only
    bool GifMultiImage = false;    // GIF: one image per frame instead of one strip
    bool AlphaCompanion = false;   // also write <base>_a.<N>.png whose blue channel is the alpha (for JPG/GIF)
    double GifAlphaCut = 0.5;      // GIF: pixels below this alpha become the magenta key
    int GifMatte = -1;             // GIF: 0xRRGGBB that partly covered pixels are blended onto before the
                                   // cut (soft edges against the ground they stand on); -1 keeps their colour
    DenseStore Dense = DenseStore::Png;  // the dense set's form of a PNG picture
};

struct JpegStyle {
    int Quality = 90;
    bool FullChroma = false;       // no chroma subsampling: coloured edges and text keep their width
    bool StraightColour = false;   // un-premultiplied colours (for a companion), else composited on black
};

// The dense set's JPEG quality for a job's own: its blocks cover a quarter of the layout's area.
int DenseJpegQuality(int quality);
// The dense set's quality, sampling and colours for pictures drawn as PNG.
JpegStyle DensePngAsJpeg();

// Frame count written in a file name: the number between the first and second dot, else 1.
int FrameCountFromName(const std::string& fileName);
// Frames side by side, left to right.
Canvas MakeStrip(const Sequence& seq);

void WritePng(const std::string& path, const Canvas& c);                     // straight RGBA, 8 bit
void WriteJpeg(const std::string& path, const Canvas& c, const JpegStyle& style);
// GIF: alpha below cut -> magenta key; colours quantised deterministically to <= 255 + key. With a
// matte (0xRRGGBB, not -1) the kept pixels are first composited onto that colour.
void WriteGif(const std::string& path, const std::vector<const Canvas*>& images, double alphaCut, int matte = -1);

// The straight colours of a canvas (0xFFRRGGBB), its fully transparent pixels filled with the colours
// around them (averaged over ever larger squares) so that no block of a JPEG sees an edge there.
std::vector<uint32_t> StraightColoursFilled(const Canvas& c);
// The "_a" alpha companion's path of a picture: <base>_a.<infix>.png ("flags.60.jpg" -> "flags_a.60.png").
std::string AlphaCompanionPath(const std::string& path);

// Writes the sequence to path (extension png, jpg or gif); checks that the ".N." infix matches
// the frame count (for multi-image GIFs the infix is not checked). Creates parent folders. In the
// dense set (frames of density > 1) a PNG picture takes the form options.Dense says. Returns the
// files written (the picture, then any companion).
std::vector<std::string> WriteSequence(const std::string& path, const Sequence& seq, const WriteOptions& options);

}  // namespace vantero::art
