// The game screen: creation, the slots the game objects call, the attempts, the parchment, the
// pause and the input.

#include "play/UGameScreen.h"

#include "audio/IGSoundEngine.h"
#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UConfigLevels.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "game/UPlayer.h"
#include "platform/PHeap.h"
#include "play/UBlockCarrying.h"
#include "play/UBoardInput.h"
#include "play/UBrickThrower.h"
#include "play/UConstruction.h"
#include "play/UField.h"
#include "play/UMechanic.h"
#include "play/UParticleExplosion.h"
#include "play/UShutterBack.h"
#include "play/USupervisor.h"
#include "play/UTimeBar.h"
#include "play/UWorkerManagement.h"
#include "render/UFont.h"
#include "render/USprite.h"
#include "render/USpritePool.h"
#include "scene/UBlink.h"
#include "scene/UFader.h"
#include "scene/UGRollMenu.h"
#include "scene/UTipQueue.h"

namespace vantero {

// Optional factories for the ambient figures, the message roll and the background animations. Each
// is tested before use, and an empty one leaves that part out of the screen.
std::function<TAmbientCast(IGameScreen &)> AmbientCastMaker;
std::function<std::unique_ptr<IMessageRoll>(IGameScreen &)> MessageRollMaker;
std::function<std::unique_ptr<IBackgroundAnimations>(IGameScreen &)> BackgroundAnimationsMaker;

namespace {

// Key codes the screen reacts to besides the focus navigation.
constexpr int KeyPause = 19;
constexpr int KeyEscape = 27;
// Free heap made resident at the start of each attempt: more than the busiest play grows it by.
constexpr size_t PlayHeapReserve = size_t{6} << 20;

} // namespace

// --- Creation ---

TGameScreen::TGameScreen(IManager &Manager, const TGameStart &Start) : Manager(Manager)
{
	// The screen cannot be built without a loaded configuration.
	if (Config == nullptr)
		RaiseGameError("TGameScreen: no configuration");
	// True only while the constructor runs; it is cleared at the end.
	Constructing = true;
	auto fader = std::make_unique<TFader>();
	FreePlay = Start.FreePlay;
	Level = Start.Level;
	Construction = std::make_unique<TConstruction>(*this);
	if (MessageRollMaker)
		MessageRoll = MessageRollMaker(*this);
	TimeOnSubLevel = 0;

	// The music: the monument's own, or in free play any monument's.
	const int trackLevel = FreePlay ? RandomInt(Config->MaxLevelCount()) : Level - 1;
	Track = Config->Level().Item(trackLevel).Track();

	SetSprite(GetLevelFolder() + "back");
	OnClick = [this](TGWidget &) {
		TTipQueue &tips = Player().GetTips();
		if (!tips.IsEmpty())
			tips.CloseFirst();
	};

	// Background animations of the level, one per element (none with low video memory).
	if (BackgroundAnimationsMaker && !VideoMemoryLow)
		BgAnimations = BackgroundAnimationsMaker(*this);

	CheatActive = ConfigEquals("CheatCode", "zorbu");
	ScoreFont = std::make_unique<TFont>("font02");
	LongScoreFont = std::make_unique<TFont>(LongScoreFontName);
	LevelFont = std::make_unique<TFont>("font03");
	Shutter = shOpen;

	Layout.ScoresX = ConfigInteger("GameScoresX");
	Layout.ScoresY = ConfigInteger("GameScoresY");
	Layout.LevelX = ConfigInteger("GameLevelX");
	Layout.LevelY = ConfigInteger("GameLevelY");
	Layout.LevelTextX = ConfigInteger("GameLevelTextX");
	Layout.LevelTextY = ConfigInteger("GameLevelTextY");
	Layout.ScoresTextX = ConfigInteger("GameScoresTextX");
	Layout.ScoresTextY = ConfigInteger("GameScoresTextY");
	// ScoresRight is set only when the sprite pool has the score plaque.
	if (const TSequence *plaque = SpritePool != nullptr ? SpritePool->FindSequence("stuff/score") : nullptr)
		Layout.ScoresRight = Layout.ScoresX + plaque->Width - ScoreSlotMargin;
	Layout.MenuX = ConfigInteger("GameMenuX");
	Layout.MenuY = ConfigInteger("GameMenuY");
	Layout.TrophyX = ConfigInteger("GameBigTrophyBigX");
	Layout.TrophyY = ConfigInteger("GameBigTrophyBigY");
	Layout.LifeBackX = ConfigInteger("GameScreenLifeX");
	Layout.LifeBackY = ConfigInteger("GameScreenLifeY");
	Layout.TimeBackX = ConfigInteger("GameScreenTimeX");
	Layout.TimeBackY = ConfigInteger("GameScreenTimeY");
	Layout.CabinX = AttributeInteger(GetLevelNode(), "CabinX");
	Layout.CabinY = AttributeInteger(GetLevelNode(), "CabinY");
	Layout.HawkerTime = ConfigReal("HawkerTime");
	Layout.GirlTime = ConfigReal("GirlTime");
	Layout.CrazyManTime = ConfigReal("CrazyManTime");
	Layout.YearsPerSecond = ConfigStrToFloat(ConfigText("YearsPerSecond"));
	Layout.MaxLevelCount = Config->MaxLevelCount();

	// The parchment, its picture and its progress figure.
	Parch = std::make_unique<TGWidget>();
	Parch->Name = "parch";
	{
		TKey &key = Parch->LastKey();
		key.SetSprite("stuff/parch");
		key.X = ParchX;
		key.Y = ParchY;
		// The current key is set to the rest position at once. The parchment's size is kept so its
		// picture and its progress figure can be centred on it.
		Parch->CurrentKey.Assign(key);
		ParchWidth = key.Width;
		ParchHeight = key.Height;
	}
	ShutterBack = std::make_unique<TShutterBack>();
	ShutterBack->Parent = Parch.get();
	{
		TKey &key = ShutterBack->LastKey();
		key.SetSprite("stuff/gameover");
		key.X = (ParchWidth - key.Width) / 2;
		key.Y = (ParchHeight - key.Height) / 2;
	}
	Percents = std::make_unique<TAnimation>();
	Percents->Parent = Parch.get();
	{
		TKey &key = Percents->LastKey();
		key.SetSprite("stuff/percents");
		key.X = (ParchWidth - key.Width) / 2;
		key.Y = ParchPercentX;
	}
	Parch->OnClick = [this](TGWidget &) { ParchClicked(); };

	AddBlinks(*this, "game");
	RollMenu = &AddChild<TGRollMenu>(Manager, FreePlay);
	// TogglePause flips between playing and paused, so these guards stop opening and closing the
	// menu from toggling twice.
	RollMenu->OnOpen = [this](TGWidget &) {
		if (EndState != esPaused)
			TogglePause(false);
	};
	RollMenu->OnClose = [this](TGWidget &) {
		if (EndState == esPaused)
			TogglePause(false);
	};
	RollMenu->OnResume = [this](TGWidget &) { TogglePause(false); };
	RollMenu->Clickable = false;
	RollMenu->OnExitYes = [this](TGWidget &) { FinishGame(); };

	if (SoundEngine)
		SoundEngine->PlaySound(Track, -1);
	fader->Start(true, std::nullopt, 0.1, FK_Plain, 0);
	Manager.SwitchInput(true);
	TTipQueue &tips = Player().GetTips();
	// A visible tip holds the board and every figure still until the tip is hidden.
	tips.FOnShowTip = [this](TTip &) { SetPausedAll(true); };
	tips.FOnHideTip = [this](TTip &) { SetPausedAll(false); };

	// The board and the other sub-level objects exist from here on; the fader, glow and trophy
	// join the child list only after this call.
	StartSubLevel(Start.SubLevel, Start.Lives, true, Start.LifePoints, Start.Score);

	auto glow = std::make_unique<TGWidget>();
	glow->Clickable = false;
	auto trophy = std::make_unique<TGWidget>();
	trophy->Clickable = false;
	Fader = &AddChild(std::move(fader));
	TrophyGlow = &AddChild(std::move(glow));
	Trophy = &AddChild(std::move(trophy));
	// Play starts with no cell buttons on the board.
	Board->RemoveCellButtons();
	Constructing = false;
}

TGameScreen::~TGameScreen()
{
	// Releases the sub-level objects in their set order before the members are destroyed.
	FreeSubLevelObjects();
}

TPlayer &TGameScreen::Player()
{
	// std::bad_cast is thrown if the current player is not a TPlayer.
	return dynamic_cast<TPlayer &>(Manager.CurrentPlayer());
}

// --- Slots ---

TXMLLevelType &TGameScreen::GetLevelNode()
{
	return Config->Level().Item(Level - 1);
}

TXMLSubLevelType &TGameScreen::GetSubLevel()
{
	// Pass is clamped to the level's last pass, then free play steps one pass back, never below 0.
	// With 3 passes, Pass 5 picks pass 2, or pass 1 in free play; Pass 0 in free play stays at 0.
	// SubLevel is 1-based.
	TXMLLevelType &level = GetLevelNode();
	int p = Player().Pass;
	const int passes = level.Pass().Count();
	if (p >= passes)
		p = passes - 1;
	if (FreePlay)
		--p;
	if (p < 0)
		p = 0;
	return level.Pass().Item(p).Item(SubLevel - 1);
}

IWorker *TGameScreen::GetWorker(int Index) { return &Crew->Worker(Index); }
// The counts are 0 while the crew or the thrower is absent, so loops over them run empty.
int TGameScreen::WorkerCount() { return Crew ? Crew->Count() : 0; }
IBrick *TGameScreen::GetBrick(int Index) { return Thrower->GetBrick(Index); }
int TGameScreen::BrickCount() { return Thrower ? Thrower->BrickCount() : 0; }
IMechanic *TGameScreen::GetMechanic() { return Mechanic.get(); }
ITimeBar *TGameScreen::GetTimeBar() { return TimeBar.get(); }
IBlockCarrying *TGameScreen::GetBlockCarrying() { return Conveyor.get(); }

std::string TGameScreen::GetLevelFolder()
{
	return "levels/" + TwoDigits(Level) + "/";
}

void TGameScreen::AddBrick(double X, double Y)
{
	if (Thrower)
		Thrower->AddBrick(X, Y);
}

void TGameScreen::WorkerExplode(TAnimation &Figure)
{
	vantero::WorkerExplode(Figure, Explosions);
}

void TGameScreen::ShowMessage(uint8_t Number, bool Hold, bool Exclusive)
{
	if (MessageRoll)
		MessageRoll->Show(Number, Hold, Exclusive);
}

void TGameScreen::AddOrRemoveLife(bool More)
{
	LivesView.AddOrRemoveLife(More);
}

void TGameScreen::ShowLives(bool Animated)
{
	LivesView.ShowLives(Animated);
}

// --- The attempts ---

void TGameScreen::FreeSubLevelObjects()
{
	// The bricks first: a worker's carried brick is released by the worker, who goes after them.
	if (Board)
		Board->RemoveCellButtons();
	Crew.reset();
	Thrower.reset();
	Explosions.clear();
	Hawker.reset();
	Girl.reset();
	CrazyMan.reset();
	Ambulance.reset();
	// The board goes only after its cell buttons were removed above, because the buttons' handlers
	// call back into it.
	Board.reset();
	Supervisor.reset();
}

// S is the sub-level, L the lives, LP the life points and Sc the score. Everything from the
// previous attempt is freed first.
void TGameScreen::StartSubLevel(int S, int L, bool Recreate, double LP, double Sc)
{
	FreeSubLevelObjects();
	TimeOnSubLevel = 0;
	Player().GetTips().CloseAll();

	SubLevel = S;
	LivesView.Lives = L;
	Counter.Score = Sc;
	Counter.LifePoints = LP;
	ScaryMusicOn = false;
	ScaryTimer = 0;
	AllDone = false;
	DecisionStored = false;
	DecidedRank = -1;
	// The displayed score starts equal to the score, so nothing counts up when the attempt begins.
	Counter.DisplayedScore = Counter.Score;
	HawkerTimer = 0;
	GirlTimer = 0;
	CrazyManPending = false;

	Board = std::make_unique<TField>(*this, ConsecutiveLosses, Manager);
	Supervisor = std::make_unique<TSupervisor>(*this);
	Crew = std::make_unique<TWorkerCrew>(*this);
	// The thrower takes the crew's counters, so the crew must be created first.
	Thrower = std::make_unique<TBrickThrower>(*this, Crew->BricksThrown, Crew->IdleTime);
	Crew->StartSubLevel();
	// A chain throws dozens of bricks and bursts in one frame; pages the heap already has spare it takes
	// without a fault each.
	platform::WarmHeap(PlayHeapReserve);

	ResetFrameTimer();
	ShowLives(false);

	// Without Recreate, the mechanic, time bar and conveyor carry over to the next sub-level; the
	// conveyor is reset in both cases.
	if (Recreate) {
		Mechanic.reset();
		TimeBar.reset();
		Conveyor.reset();
	}
	if (!Mechanic)
		Mechanic = std::make_unique<TMechanic>();
	if (!TimeBar)
		TimeBar = std::make_unique<TTimeBar>(*this, Manager);
	if (!Conveyor)
		Conveyor = std::make_unique<TBlockCarrying>(*this);
	Conveyor->Reset();

	if (AmbientCastMaker) {
		TAmbientCast cast = AmbientCastMaker(*this);
		Hawker = std::move(cast.Hawker);
		Girl = std::move(cast.Girl);
		CrazyMan = std::move(cast.CrazyMan);
		Ambulance = std::move(cast.Ambulance);
	}

	// Sub-level 1 shows construction progress (1, 0); any later S shows (S - 1, 1), for example
	// (2, 1) when S is 3.
	if (S == 1)
		Construction->SetProgress(1, 0);
	else
		Construction->SetProgress(S - 1, 1);

	// Each attempt begins in the intro with the parchment already down, showing frame S - 1.
	EndState = esIntro;
	Clicked = false;
	WindDownWait = 0;
	SetParch(0, S - 1);
	ShutterDownNow();
}

// --- The parchment ---

void TGameScreen::SetParch(uint8_t Mode, int Frame)
{
	// Mode 0 shows the level's own parchment picture and any other mode the game-over picture;
	// ShowParchPicture reads both fields.
	ParchMode = Mode;
	ParchFrame = Frame;
	Percents->AddKey(false, 0).Frame = Frame;
}

void TGameScreen::ShowParchPicture()
{
	ShutterBack->SetFolder(GetLevelFolder());
	TKey &key = ShutterBack->AddKey(false, 0);
	key.SetSprite(ParchMode == 0 ? GetLevelFolder() + "parch" : std::string("stuff/gameover"));
	key.Frame = ParchFrame;
	key.X = (ParchWidth - key.Width) / 2;
	key.Y = (ParchHeight - key.Height) / 2;
}

void TGameScreen::ShutterDownNow()
{
	// Closes at once, without the sliding keys that ShutterDown adds.
	Shutter = shClosed;
	// Tips wait hidden under the parchment until play starts.
	Player().GetTips().HideFirst();
	ShutterBack->ClearKeys();
	ShowParchPicture();
}

void TGameScreen::ParchKey(double Delay, int Y)
{
	TKey &key = Parch->AddKey(false, Delay);
	key.X = ParchX;
	key.Y = Y;
}

void TGameScreen::ShutterDown(bool Immediate)
{
	// An immediate lowering sets the pause itself and starts from the current key, with every
	// delay 0.
	if (Immediate) {
		EndState = esPaused;
		Shutter = shOpen;
		Parch->ResetToCurrent();
	}
	Player().GetTips().HideFirst();
	ShowParchPicture();
	// The parchment drops from its out position, overshoots to 30 px below rest after 0.4 s, and
	// settles 0.1 s later.
	ParchKey(0, ParchYOut);
	Parch->LastKey().Frame = 0;
	ParchKey(Immediate ? 0 : 0.4, ParchY + 30);
	Parch->LastKey().Frame = 0;
	ParchKey(Immediate ? 0 : 0.1, ParchY);
	Parch->LastKey().Frame = 0;
	Percents->AddKey(false, 0).Hidden = ParchMode == 1;
	Shutter = shClosing;
	if (Board)
		Board->RemoveCellButtons();
}

void TGameScreen::ShutterUp()
{
	// Raising is only allowed from fully closed.
	if (Shutter != shClosed)
		RaiseGameError("ShutterUp failed");
	Player().GetTips().ShowFirst();
	ShowParchPicture();
	ParchKey(0, ParchY);
	ParchKey(0.5, ParchYOut);
	Parch->LastKey().Frame = ParchFrame;
	Percents->AddKey(false, 0).Frame = ParchFrame;
	Shutter = shOpening;
	CellButtonsPending = true;
}

void TGameScreen::ParchClicked()
{
	if (RollMenu->MenuState == MS_Open)
		RollMenu->RollUp();
	// In the intro a click only sets Clicked and hides the message roll; while paused, it resumes
	// play.
	if (EndState == esIntro) {
		Clicked = true;
		if (MessageRoll)
			MessageRoll->Hide();
	} else if (EndState == esPaused)
		TogglePause(false);
}

bool TGameScreen::IsWindingDown() const
{
	return EndState == esWon || EndState == esLost || EndState == esGameOver;
}

// --- The pause ---

void TGameScreen::TogglePause(bool Immediate)
{
	// Only two transitions exist: from paused and fully closed to playing, or from playing with
	// the parchment open or opening to paused. Any other pair, such as paused while the parchment
	// is still closing, returns without touching the menu or the pause.
	if (EndState == esPaused && Shutter == shClosed) {
		EndState = esPlaying;
		SetParch(0, SubLevel - 1);
		ShutterUp();
	} else if (EndState == esPlaying && (Shutter == shOpen || Shutter == shOpening)) {
		EndState = esPaused;
		SetParch(0, SubLevel - 1);
		ShutterDown(Immediate);
		if (SoundEngine)
			SoundEngine->StopAllSounds(false);
	} else
		return;
	if (EndState == esPaused) {
		if (RollMenu->MenuState == MS_Closed)
			RollMenu->Unroll();
	} else if (RollMenu->MenuState == MS_Open)
		RollMenu->RollUp();
	// A tip shown again as the parchment rose keeps play still until it is closed.
	const TTipQueue &tips = Player().GetTips();
	SetPausedAll(EndState == esPaused || (!tips.IsEmpty() && !tips.IsHidden()));
}

void TGameScreen::ControllerPause()
{
	// Ignored while the roll menu is moving or the parchment's animation has not finished.
	if (RollMenu->MenuState != MS_Unrolling && RollMenu->MenuState != MS_RollingUp && Parch->IsFinished()) {
		Manager.PauseGame(false);
		Clicked = true;
	}
}

// Pauses the objects without changing EndState.
void TGameScreen::LowerParchAndPause()
{
	if (Shutter == shOpen || Shutter == shOpening) {
		ShutterDown(false);
		SetPausedAll(true);
	}
}

void TGameScreen::SetPausedAll(bool Paused)
{
	if (Board)
		Board->Paused = Paused;
	// The conveyor, time bar and mechanic are used without checks; StartSubLevel creates them.
	Conveyor->SetPaused(Paused);
	TimeBar->SetPaused(Paused);
	Mechanic->SetPaused(Paused);
	if (Supervisor)
		Supervisor->SetPaused(Paused);
	Construction->SetPaused(Paused);
	if (MessageRoll)
		MessageRoll->SetPaused(Paused);
	if (BgAnimations)
		BgAnimations->SetPaused(Paused);
	for (TAnimation *figure : {static_cast<TAnimation *>(Hawker.get()), static_cast<TAnimation *>(Girl.get()),
			 static_cast<TAnimation *>(CrazyMan.get()), static_cast<TAnimation *>(Ambulance.get())})
		if (figure != nullptr)
			figure->SetPaused(Paused);
	for (int i = 0; i < BrickCount(); ++i)
		GetBrick(i)->SetPaused(Paused);
	if (Crew)
		Crew->SetPaused(Paused);
}

void TGameScreen::ClearBricksAndPause()
{
	if (Thrower)
		Thrower->ClearList();
	// The bricks are cleared in any state, but only play is paused.
	if (EndState == esPlaying)
		TogglePause(false);
}

// --- Input ---

void TGameScreen::OnKeyMessage(TGMessage &Message)
{
	const int key = Message.Data.value_or(0);
	const bool arrow = key == KeyLeft || key == KeyUp || key == KeyRight || key == KeyDown;
	// The first arrow on the board in play gives the keyboard the cell buttons a controller has.
	if (arrow && Board && !Board->GetCellButtonsShown() && EndState == esPlaying && Shutter == shOpen &&
		RollMenu->MenuState == MS_Closed) {
		KeyboardCellButtons = true;
		Board->CreateCellButtons();
		Board->FocusCellButton();
		Consume(Message);
		return;
	}
	TGWidgetScreen::OnKeyMessage(Message);
	// An arrow with Enter held drags the selected gem onto the cell the focus moved to.
	if (arrow && Board && Board->GetCellButtonsShown() && KeyHeld(KeyEnter) && Board->State == fsSelected) {
		Board->MouseDown();
		Board->MouseUp();
	}
	switch (key) {
	case KeyPause:
	case KeyEscape:
	case KeySpace:
		Manager.PauseGame(false);
		Clicked = true;
		break;
	case KeyEnter:
		// Enter acts as a click on the parchment only while it is fully down.
		if (Shutter == shClosed)
			ParchClicked();
		break;
	default:
		break;
	}
}

void TGameScreen::OnMouseDownMessage(TGMessage &Message)
{
	const int x = Message.X;
	const int y = Message.Y;
	Parch->HandleMessage(Message);
	// The board gets the press only when no widget has captured the mouse; the move first puts the
	// board's pointer on the pressed cell.
	if (CapturedWidget == nullptr && Board) {
		Board->MouseMove(x, y);
		Board->MouseDown();
	}
	TGWidgetScreen::OnMouseDownMessage(Message);
	// The mouse plays again: the keyboard's cell buttons go (a controller's stay).
	if (KeyboardCellButtons && Board && !ControllerConnected()) {
		KeyboardCellButtons = false;
		Board->RemoveCellButtons();
	}
}

void TGameScreen::OnMouseUpMessage(TGMessage &Message)
{
	const int x = Message.X;
	const int y = Message.Y;
	Parch->HandleMessage(Message);
	// The release always reaches the board, even under a capture, so its pressed flag is never
	// left set.
	if (Board) {
		Board->MouseMove(x, y);
		Board->MouseUp();
	}
	TGWidgetScreen::OnMouseUpMessage(Message);
}

void TGameScreen::OnMouseMoveMessage(TGMessage &Message)
{
	Parch->HandleMessage(Message);
	if (Board)
		Board->MouseMove(Message.X, Message.Y);
}

} // namespace vantero
