// The generated dialog pictures against the places where the dialogs put their buttons: every
// button, at its fixed offset from the picture's top-left and at the size of its own picture,
// lies on the parchment face inside the stone frame, with room to spare.

#include "render/UGraphicsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantero {
namespace {

namespace fs = std::filesystem;

const fs::path Graphics = fs::path(VANTERO_BINARY_DIR) / "game" / "graphics";

// The stone frame of the dialog tablets: the face starts 20 px in at the left and top and ends
// 22 px in at the right and bottom (the last 2 px are the tablet's shadow).
constexpr int FaceLeftTop = 20;
constexpr int FaceRightBottom = 22;
// The least room between a button and the edge of the face.
constexpr int Margin = 8;

struct TSize {
	int Width = 0, Height = 0;
};

// The size of frame 0 of a staged picture (relative to graphics/).
TSize PictureSize(const std::string &relative)
{
	const fs::path path = Graphics / relative;
	const std::vector<uint8_t> bytes = ReadFileBytes(path.string());
	const auto picture = DecodeGraphicsFile(path.string(), bytes.data(), bytes.size());
	if (!picture)
		throw std::runtime_error("cannot decode " + path.string());
	return {picture->Picture(0).Width(), picture->Picture(0).Height()};
}

TEST(DialogArt, EveryButtonSitsOnTheFaceOfItsDialogPicture)
{
	if (!fs::is_directory(Graphics / "base" / "ui"))
		GTEST_SKIP() << "no generated pictures at " << Graphics;
	struct TCase {
		const char *Dialog, *Button;
		int X, Y;
	};
	const TCase cases[] = {
		// yes/no dialogs (exit, full-screen confirmation, delete player)
		{"base/ui/confirm/confirm.png", "L1033/ui/confirm/btyes.4.png", 64, 180},
		{"base/ui/confirm/confirm.png", "L1033/ui/confirm/btno.4.png", 186, 180},
		// screen-layout dialog
		{"base/ui/confirm/confirm.png", "base/ui/options/arr_left.4.png", 57, 82},
		{"base/ui/confirm/confirm.png", "base/ui/options/arr_right.4.png", 272, 82},
		{"base/ui/confirm/confirm.png", "L1033/ui/options/btok.4.png", 131, 180},
		// options: the four buttons, both ends of the sliders, the two switches
		{"base/ui/options/options.png", "L1033/ui/options/btcancel.4.png", 198, 450},
		{"base/ui/options/options.png", "L1033/ui/options/btok.4.png", 74, 450},
		{"base/ui/options/options.png", "L1033/ui/options/btcredits.4.png", 74, 402},
		{"base/ui/options/options.png", "L1033/ui/options/BtResolutions.4.png", 198, 402},
		{"base/ui/options/options.png", "base/ui/options/sound.png", 68, 170},
		{"base/ui/options/options.png", "base/ui/options/sound.png", 265, 170},
		{"base/ui/options/options.png", "base/ui/options/music.png", 68, 249},
		{"base/ui/options/options.png", "base/ui/options/music.png", 265, 249},
		{"base/ui/options/options.png", "base/ui/options/green.png", 67, 321},
		{"base/ui/options/options.png", "base/ui/options/green.png", 67, 370},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(std::string(c.Button) + " on " + c.Dialog);
		const TSize dialog = PictureSize(c.Dialog);
		const TSize button = PictureSize(c.Button);
		EXPECT_GE(c.X, FaceLeftTop + Margin);
		EXPECT_GE(c.Y, FaceLeftTop + Margin);
		EXPECT_LE(c.X + button.Width, dialog.Width - FaceRightBottom - Margin);
		EXPECT_LE(c.Y + button.Height, dialog.Height - FaceRightBottom - Margin);
	}
}

} // namespace
} // namespace vantero
