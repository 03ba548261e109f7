/*
 * Builds the help page's Done button and demonstrations, then draws the caption and six help texts
 * each frame. The texts are looked up once at construction, so a missing one fails then rather
 * than while drawing. The button, Back and Escape all share Done's choice between the running game
 * and the main menu.
 */
#include "screens/UGHelpScreen.h"

#include "audio/IGSoundEngine.h"
#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "render/UFontText.h"
#include "scene/UGButton.h"
#include "scene/UGDialog.h"
#include "screens/UHelpSamples.h"
#include "screens/UScreenDrawing.h"
#include "shell/UControllers.h"

namespace vantero {

namespace {

// The board's sound of a box dragged along the conveyor.
const char *const DraggingSound = "fx/dragging the block";

} // namespace

std::string HelpElementPath(const std::string &Name)
{
	// Only a game area exactly 800 pixels wide uses "Elements/"; a 1280-wide one uses
	// "ElementsForHelp/".
	return (GameWidth == 800 ? "Elements/" : "ElementsForHelp/") + Name;
}

TGHelpScreen::TGHelpScreen(IManager &Manager) : Manager(Manager)
{
	TGButton &done = AddChild<TGButton>();
	done.Name = "bt_done";
	TKey &doneKey = done.LastKey();
	doneKey.X = ConfigReal("HelpScreenDoneX");
	doneKey.Y = ConfigReal("HelpScreenDoneY");
	done.SetPictures("ui/help/btdone");
	done.OnClick = [this](TGWidget &) { Done(); };

	AddMatchSample(*this);
	AddPushBlockSample(*this);
	AddBastaSample(*this);
	AddBonusSample(*this);
	AddSuperBonusSample(*this);

	SetSprite("ui/help/help");
	for (int i = 0; i < 6; ++i)
		HelpTexts[static_cast<size_t>(i)] = &GetHelpText(i + 1);
}

TGHelpScreen::~TGHelpScreen() = default;

TXMLTextType &TGHelpScreen::GetHelpText(int Id)
{
	return GetTextById(Config->Help(), Id, "TGHelpScreen.GetHelpText");
}

void TGHelpScreen::Show(bool Value)
{
	FromGame = Value;
	// Stopped only when a sound engine exists and the sound is playing; otherwise Show just
	// records the origin.
	if (SoundEngine && SoundEngine->IsSoundPlaying(DraggingSound))
		SoundEngine->StopSound(DraggingSound, 0);
}

void TGHelpScreen::Done()
{
	if (FromGame)
		Manager.ReturnToGameScreen();
	else
		Manager.ShowMainMenu();
}

void TGHelpScreen::Back()
{
	TGWidgetScreen::Back();
	Done();
}

void TGHelpScreen::OnKeyMessage(TGMessage &Message)
{
	TGWidgetScreen::OnKeyMessage(Message);
	if (Message.Data.value_or(0) == KeyEscape)
		Done();
}

void TGHelpScreen::AfterRender()
{
	TGWidgetScreen::AfterRender();
	CursorSpeed = 5;
	DrawPicture("ui/help/help_sign", ConfigReal("HelpScreenCaptionX"), ConfigReal("HelpScreenCaptionY"));
	for (size_t i = 0; i < HelpTexts.size(); ++i) {
		TTextBounds bounds;
		// Each text has its own cache, indexed like HelpTexts, so one text's layout is never
		// reused for another.
		DrawTextElement(TextCaches[i], *HelpTexts[i], bounds, 0, 0);
	}
}

} // namespace vantero
