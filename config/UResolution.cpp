/*
 * Chooses the screen size, the game-area size and the layout tag at start-up from the desktop
 * mode, two registry values and the layouts found on disk, and fills the layout globals from the
 * configuration. The argument-free ChooseResolution reads the registry and the desktop, then
 * passes a TResolutionInput to the overload that does the deciding. That overload may switch a
 * too-small desktop to 800x600 and records this in RestoreDisplayAtExit, so that
 * RestoreDisplayIfChanged can undo the switch at the end of the run. ComputeGameOffsets runs only
 * once the screen and game sizes are final.
 */
#include "config/UResolution.h"

#include "config/UConfigKeys.h"
#include "config/UFolders.h"
#include "config/UGRegistry.h"
#include "config/UUtils.h"
#include "platform/PDisplay.h"
#include "platform/PPaths.h"
#include "platform/PFillCanvas.h"

namespace vantero {

uint8_t ScreenResolutionSetting = 1;
uint8_t ScreenFillSetting = 1;
int DisplayWidth = 0;
int DisplayHeight = 0;
bool RestoreDisplayAtExit = false;
uint16_t SavedDisplayWidth = 0;
uint16_t SavedDisplayHeight = 0;

int CellSize = 0;
int ConveyerY = 0;
int GroundY = 0;
int LifeX = 0;
int LifeY = 0;
int TimeLineX = 0;
int TimeLineY = 0;
int FieldX = 0;
int FieldY = 0;
int LeftBound = 0;
int RightBound = 0;
int ParchX = 0;
int ParchY = 0;
int ParchYOut = 0;
int ParchPercentX = 0;
int MechanicY = 0;
int BrickAverageY = 0;

namespace {

// For 1024 and 768 this gives "R1024x768", the name used for both layout folders and layout files.
std::string Tag(int width, int height)
{
	return Format("R%dx%d", width, height);
}

// Makes the screen and the game area the same size, so the game area has no frame around it.
void SetAllSizes(int width, int height)
{
	ScreenWidth = GameWidth = width;
	ScreenHeight = GameHeight = height;
}

void ResetToUnframed800x600()
{
	FramedLayout = false;
	SetAllSizes(800, 600);
}

void SaveDisplaySize(int width, int height)
{
	// The size is narrowed to 16 bits to fit the saved fields.
	SavedDisplayWidth = static_cast<uint16_t>(width);
	SavedDisplayHeight = static_cast<uint16_t>(height);
}

} // namespace

void ChooseResolution()
{
	TResolutionInput input;
	{
		const TGRegistry registry;
		input.ScreenResolution = registry.ReadInteger("ScreenResolution", 1);
		input.ScreenFill = registry.ReadInteger("ScreenFill", 1);
	}
	std::string error;
	const auto desktop = platform::DesktopDisplayMode(&error);
	// FatalError does not return, so desktop is dereferenced only when it holds a mode.
	if (!desktop)
		FatalError("Can not read the desktop resolution: " + error);
	input.DesktopWidth = desktop->Width;
	input.DesktopHeight = desktop->Height;
	ChooseResolution(input);
}

void ChooseResolution(const TResolutionInput &input)
{
	const int sw = input.DesktopWidth;
	const int sh = input.DesktopHeight;
	const auto hasLayout = [&](int width, int height) { return HasLayout(width, height, input.GraphicsFolder); };

	// Only the low byte is kept: 0x100 becomes 0, which allows only the 800x600 layout.
	ScreenResolutionSetting = static_cast<uint8_t>(input.ScreenResolution & 0xFF);
	// Any non-zero registry value counts as 1.
	ScreenFillSetting = input.ScreenFill != 0 ? 1 : 0;
	// Each call starts from the unframed 800x600 defaults, so no state is left over from an
	// earlier call.
	RestoreDisplayAtExit = false;
	FramedLayout = false;
	SetAllSizes(800, 600);

	const bool is1280x720 = sw == 1280 && sh == 720;
	// The layout is framed when no layout exists at the desktop's size, when the desktop is
	// 1280x720 and video memory is medium, or when low detail is on. For example, a 1920x1080
	// desktop with no R1920x1080 layout gets a 1920x1080 screen with a 1280x720 game area in its
	// middle.
	if (!hasLayout(sw, sh) || (is1280x720 && VideoMemoryMedium) || LowDetail) {
		FramedLayout = true;
		ScreenWidth = sw;
		ScreenHeight = sh;
		if (sw < 1280 || sh < 720 || VideoMemoryMedium || ScreenResolutionSetting == 0) {
			// A desktop smaller than 800x600 is switched to 800x600. Its own size is saved first
			// so it can be given back, and the game cannot start if the switch fails.
			if (sw < 800 || sh < 600) {
				SaveDisplaySize(sw, sh);
				// An injected ChangeDisplay replaces the real switch, so the choice can be run
				// without touching the display.
				const bool changed = input.ChangeDisplay ? input.ChangeDisplay(800, 600) : ChangeDisplaySize(800, 600);
				if (!changed)
					FatalError("Minimal resolution requirement for this game is 800x600!");
				RestoreDisplayAtExit = true;
				ResetToUnframed800x600();
			} else {
				GameWidth = 800;
				GameHeight = 600;
			}
		} else {
			GameWidth = 1280;
			GameHeight = 720;
		}
		// These two desktop sizes, and low detail, give an unframed 800x600 screen even when the
		// desktop is larger.
		if ((sw == 1024 && sh == 768) || (sw == 1152 && sh == 864) || LowDetail)
			ResetToUnframed800x600();
	} else {
		SetAllSizes(sw, sh);
		// A 1280x720 layout exists, but setting 0 allows only 800x600.
		if (is1280x720 && ScreenResolutionSetting == 0)
			SetAllSizes(800, 600);
	}
	DisplayWidth = ScreenWidth;
	DisplayHeight = ScreenHeight;
	// FramedLayout is worked out again from the canvas: a canvas with the game area's own size is
	// unframed.
	if (LayoutFillsScreen()) {
		// The layout drawn at the desktop's size: the canvas has the desktop's shape, in game pixels.
		const platform::TFillCanvas canvas = platform::CanvasForScreen(sw, sh, GameWidth, GameHeight);
		DisplayWidth = sw;
		DisplayHeight = sh;
		ScreenWidth = canvas.Width;
		ScreenHeight = canvas.Height;
		FramedLayout = ScreenWidth != GameWidth || ScreenHeight != GameHeight;
	}
	// This must follow the canvas step, because the offsets are taken from the final ScreenWidth
	// and ScreenHeight.
	ComputeGameOffsets();

	// The message names the layout that is missing, that of the chosen game area.
	if (!hasLayout(GameWidth, GameHeight))
		FatalError("Can not find \"graphics/" + Tag(GameWidth, GameHeight) + "\"");
	// The tag is set only once its layout is known to exist.
	ResolutionTag = Tag(GameWidth, GameHeight);
}

double WindowOpeningScale()
{
	const auto usable = platform::UsableDesktopArea();
	// The scale is 1.0 when the usable desktop area cannot be read.
	return usable ? platform::WindowScale(usable->Width, usable->Height, GameWidth, GameHeight) : 1.0;
}

bool LayoutFillsScreen()
{
	// A desktop switched to 800x600 turns filling off, even when the setting asks for it.
	return ScreenFillSetting != 0 && !RestoreDisplayAtExit;
}

bool HasLayout(int width, int height)
{
	return HasLayout(width, height, "graphics");
}

bool HasLayout(int width, int height, const std::string &graphicsFolder)
{
	const std::string tag = Tag(width, height);
	// For 800x600 under "graphics" this looks for the folder "graphics/base/R800x600" or a file
	// matching "graphics/base-R800x600*.gfx".
	return platform::FolderExists(graphicsFolder + "/base/" + tag)
		|| FileMatchExists(graphicsFolder, "base-" + tag + "*.gfx");
}

void ComputeGameOffsets()
{
	// For a 1024-wide screen and an 800-wide game area the offset is 112. A difference of 227
	// gives 113.5, which rounds to 114.
	GameOffsetX = RoundHalfEven((ScreenWidth - GameWidth) / 2.0);
	GameOffsetY = RoundHalfEven((ScreenHeight - GameHeight) / 2.0);
}

void ReadLayoutValues()
{
	CellSize = ConfigInteger("CellSize");
	ConveyerY = ConfigInteger("ConveyerY");
	GroundY = ConfigInteger("GroundY");
	LifeX = ConfigInteger("LifeX");
	LifeY = ConfigInteger("LifeY");
	TimeLineX = ConfigInteger("TimeLineX");
	TimeLineY = ConfigInteger("TimeLineY");
	FieldX = ConfigInteger("FieldX");
	FieldY = ConfigInteger("FieldY");
	LeftBound = ConfigInteger("LeftBound");
	RightBound = ConfigInteger("RightBound");
	ParchX = ConfigInteger("ParchX");
	ParchY = ConfigInteger("ParchY");
	ParchYOut = ConfigInteger("ParchYOut");
	ParchPercentX = ConfigInteger("ParchPercentX");
	MechanicY = ConfigInteger("MechanicY");
	BrickAverageY = ConfigInteger("BrickAverageY");
}

bool ChangeDisplaySize(int width, int height)
{
	return platform::RequestDisplayMode(width, height);
}

void SaveDisplaySize()
{
	// When the desktop mode cannot be read, the saved size stays as it was.
	if (const auto desktop = platform::DesktopDisplayMode())
		SaveDisplaySize(desktop->Width, desktop->Height);
}

void RestoreDisplaySize()
{
	// Full screen goes back to the desktop's own mode, which is the saved size.
	platform::ClearRequestedDisplayMode();
}

void RestoreDisplayIfChanged()
{
	// This is set only when ChooseResolution switched a small desktop, so a desktop that was never
	// changed is left alone.
	if (RestoreDisplayAtExit)
		RestoreDisplaySize();
}

} // namespace vantero
