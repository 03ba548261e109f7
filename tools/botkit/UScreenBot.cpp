#include "tools/botkit/UScreenBot.h"

#include "audio/IGSoundEngine.h"
#include "audio/UBassEngine.h"
#include "config/UConfig.h"
#include "config/UConfigPreprocessor.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "game/UManager.h"
#include "game/UPlayer.h"
#include "game/UPlayerStore.h"
#include "game/UScreenFactory.h"
#include "tools/botkit/UStandInScreen.h"
#include "tools/botkit/UBotSite.h"
#include "play/UField.h"
#include "play/UGameScreen.h"
#include "play/UTimeBar.h"
#include "render/UBlankSequence.h"
#include "render/USpritePool.h"
#include "scene/UGWidget.h"
#include "text/UTextConvert.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>

namespace vantero {

// --- The screen bot ---

TScreenBot::TScreenBot(TManager &Manager, const TBotProfile &Profile, TBotPolicy Policy, uint32_t Seed, double Step)
	: Manager(Manager), Profile(Profile), Policy(Policy), Seed(Seed), Step(Step)
{
}

void TScreenBot::Call(const std::function<void()> &Action)
{
	// With a Guard that retries, Action may run more than once, so the actions passed here only
	// repeat manager input.
	if (Guard)
		Guard(Action);
	else
		Action();
}

TGameScreen *TScreenBot::Game() const
{
	return dynamic_cast<TGameScreen *>(Manager.GameScreenWidget());
}

bool TScreenBot::GameIsCurrent() const
{
	// The null test matters: without it, a missing game screen and a missing current widget would
	// compare equal.
	return Manager.GameScreenWidget() != nullptr && Manager.GetCurrentWidget() == Manager.GameScreenWidget();
}

void TScreenBot::Click(int X, int Y)
{
	Call([&] {
		// The move comes first so the widget under the point sees the pointer before the press.
		Manager.MouseMove(X, Y);
		Manager.MouseDown(X, Y);
		Manager.MouseUp(X, Y);
	});
}

void TScreenBot::WatchAttempt(TGameScreen &Game)
{
	// Returns unless this bot started the attempt and the game has really ended; a pause still
	// counts as running.
	if (!Playing || Game.EndState == esPlaying || Game.EndState == esPaused)
		return;
	Playing = false;
	const double fill = std::clamp(Game.GetTimeBarObject().FillLevel, 0.0, 1.0);
	Current.Won = Game.EndState == esWon;
	Current.GameOver = Game.EndState == esGameOver;
	// A loss with time left on the bar: every worker had gone home.
	Current.WorkersGone = !Current.Won && fill > 1e-6;
	Current.TimeLimit = Game.GetSubLevel().TimeLimit();
	// FillLevel is what is left of the bar: fill 0.25 with a TimeLimit of 120 gives 0.75 × 120 =
	// 90 seconds run down.
	Current.BarSeconds = (1 - fill) * Current.TimeLimit;
	if (Hand) {
		Current.Moves = Hand->Moves;
		Current.OffBestMoves = Hand->OffBestMoves;
	}
	// Without a board, ClearedFraction keeps its default 0.
	if (Game.GetBoard() != nullptr)
		Current.ClearedFraction = Game.GetBoard()->ClearedFraction();
	Attempts.push_back(Current);
}

void TScreenBot::Frame()
{
	Call([&] {
		// FrameTime is set inside the call so the render advances by exactly Step.
		FrameTime = Step;
		Manager.RenderCurrent();
	});
	TGameScreen *const game = Game();
	// Also stops while another screen, such as help, is current over an existing game screen.
	if (game == nullptr || !GameIsCurrent())
		return;
	WatchAttempt(*game);
	// The parchment waits for the click: the player reads it for a look, then clicks its middle.
	if (game->EndState == esIntro && game->Shutter == shClosed && !game->Clicked) {
		ParchWait += Step;
		if (ParchWait >= Profile.LookMax) {
			ParchWait = 0;
			++ParchClicks;
			// 265 and 270 are half of the 530 by 540 size the rig gives "stuff/parch", so this
			// clicks its middle.
			Click(ParchX + 265, ParchY + 270);
		}
		return;
	}
	// Reset so the next parchment waits a whole look again.
	ParchWait = 0;
	TField *const board = game->GetBoard();
	if (game->EndState != esPlaying || game->Shutter != shOpen || board == nullptr)
		return;
	// The first frame that is playing with the shutter open starts the attempt. The hand's seed
	// differs per attempt: Seed 3 after 2 attempts gives 3 × 7919 + 2 = 23759.
	if (!Playing) {
		Playing = true;
		Current = TScreenAttempt{};
		Current.Level = game->Level;
		Current.SubLevel = game->SubLevel;
		Current.Pass = dynamic_cast<TPlayer &>(Manager.CurrentPlayer()).Pass;
		Hand = std::make_unique<TBotHand>(Profile, Policy, Seed * 7919u + static_cast<uint32_t>(Attempts.size()));
	}
	// The hand reports a cell; its top-left pixel plus half a cell is clicked.
	Hand->Frame(*board, Step, [&](const TCellPos &cell) {
		double x = 0;
		double y = 0;
		CellToPixel(cell.Column, cell.Row, x, y);
		Click(static_cast<int>(x) + CellSize / 2, static_cast<int>(y) + CellSize / 2);
	});
}

bool TScreenBot::RunUntil(const std::function<bool()> &Done, double Seconds)
{
	// Rounded to the nearest frame: 1 second at a Step of 0.3 gives 3.83, so 3 frames. Done is
	// checked before each frame and once more after the last.
	const long frames = static_cast<long>(Seconds / Step + 0.5);
	for (long i = 0; i < frames; ++i) {
		if (Done())
			return true;
		Frame();
	}
	return Done();
}

bool TScreenBot::PlayOneAttempt(double Seconds)
{
	const size_t before = Attempts.size();
	// The second test tells a recorded attempt apart from a game screen that went away without
	// one.
	return RunUntil([&] { return Attempts.size() > before || !GameIsCurrent(); }, Seconds) && Attempts.size() > before;
}

bool TScreenBot::PlayUntilGameLeft(double Seconds)
{
	return RunUntil([&] { return !GameIsCurrent(); }, Seconds);
}

// --- The rig ---

namespace {

// Cuts the pack folders off a manifest name ("base/r800x600/stuff/parch" -> "stuff/parch"); empty when
// the picture belongs to another layout or language.
std::string GameSequenceName(const std::string &Path, const std::string &Layout)
{
	// Leading pack folders are skipped. A folder of another resolution or language gives "", and
	// the first other part ends the head. For example, "base/r1280x720/stuff/x" with layout
	// "r800x600" gives "".
	std::stringstream parts(Path);
	std::string part;
	std::string rest;
	bool head = true;
	while (std::getline(parts, part, '/')) {
		if (head) {
			if (part == "no-gfx" || part == "base" || part == "l1033" || part == Layout)
				continue;
			if (part == "r800x600" || part == "r1280x720" || std::regex_match(part, std::regex("l[0-9]+")))
				return "";
			head = false;
		}
		rest += (rest.empty() ? "" : "/") + part;
	}
	return rest;
}

} // namespace

void TScreenBotRig::AddBlank(const std::string &Name, int Frames, int Width, int Height)
{
	// A name already in the pool keeps its first size, so the order of calls decides the sizes.
	if (Pool->FindSequence(Name) == nullptr)
		AddBlankSequence(*Pool, "screenbot", Name, std::max(Frames, 1), Width, Height);
}

TScreenBotRig::TScreenBotRig(const std::string &DataFolder, const std::string &Resolution)
{
	namespace fs = std::filesystem;
	// The global pool and working folder are saved for the destructor to restore.
	SavedPool = SpritePool;
	SavedFolder = fs::current_path().string();
	Folder = LoadGameDataCopy(DataFolder, Resolution, "L1033");
	// From here on, relative paths resolve inside the copy.
	fs::current_path(Folder);
	Pool = std::make_unique<TSpritePool>(true);
	// Fonts of 6-pixel glyphs over blank glyph pictures: digits, letters and signs.
	fs::create_directories(fs::path(Folder) / "cfg/no-tfx/fonts");
	// Each glyph is 6 pixels wide: the widths line is "6" followed by "*6" for each further glyph.
	// The glyph picture is the count times 6 by 12 pixels.
	const std::u16string glyphs = u" 0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ%!_,.:;'?-/()";
	std::u16string widths;
	for (size_t i = 0; i < glyphs.size(); ++i)
		widths += i ? u"*6" : u"6";
	for (const char *font : {"font01", "font02", "font03", "font04", "font05", "font06", "DebugFont"}) {
		std::ofstream(fs::path(Folder) / "cfg/no-tfx/fonts" / (std::string(font) + ".des"))
			<< Utf16ToUtf8(glyphs + u"\r\n" + widths);
		std::string name = std::string("fonts/") + font;
		for (char &c : name)
			c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
		AddBlank(name, 1, static_cast<int>(glyphs.size()) * 6, 12);
	}
	// The pool finds a name by a search in load order: what the game screen draws by name every frame
	// goes first (the level's pictures but its boards, the panels, the menu), then the pictures whose
	// sizes matter (the board's, the backs, the parchment, the site's), then the rest of the manifest.
	std::string layout = Resolution;
	for (char &c : layout)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	for (int level = 1; level <= 7; ++level)
		AddBlank("levels/" + TwoDigits(level) + "/back", 1, GameWidth, GameHeight);
	std::ifstream manifest(fs::path(DataFolder) / "manifest/sprites.txt");
	std::vector<std::pair<std::string, int>> later;
	std::string line;
	while (std::getline(manifest, line)) {
		std::istringstream fields(line);
		std::string path;
		int frames = 1;
		// Blank lines, comment lines and "dir" entries are skipped; a missing frame count leaves
		// 1.
		if (!(fields >> path) || path[0] == '#' || path == "dir")
			continue;
		fields >> frames;
		const std::string name = GameSequenceName(path, layout);
		if (name.empty())
			continue;
		// Pictures under "levels/" count as the level's own, except its field (board) pictures.
		const bool levelPicture = name.rfind("levels/", 0) == 0 && name.find("/field") == std::string::npos;
		if (levelPicture || name == "stuff/score" || name == "stuff/level" || name == "ui/rollmenu/menu01")
			AddBlank(name, std::max(frames, 20), 40, 40);
		else
			later.emplace_back(name, frames);
	}
	// The board's pictures are sized to the cell, and the parchment to 530 by 540, ahead of the
	// remaining manifest entries.
	AddBoardSequences(*Pool, CellSize, 8);
	AddBlank("stuff/parch", 1, 530, 540);
	AddSiteSequences(*Pool);
	for (const auto &[name, frames] : later)
		AddBlank(name, std::max(frames, 20), 40, 40);
	// The counts are static, so they add up over every rig in the process; the "(end)" call from
	// the destructor prints them.
	static std::map<std::string, int> misses;
	if (std::getenv("VANTERO_BOT_MISSES"))
		Pool->OnMissingSequence = [](std::string_view name) {
			if (name != "(end)") {
				++misses[std::string(name)];
				return;
			}
			for (const auto &[missed, count] : misses)
				std::cerr << "missed " << missed << " " << count << "\n";
		};
	// From here the process-wide pool and sound engine are the rig's.
	SpritePool = Pool.get();
	SoundEngine = std::make_shared<TGSilentBassEngine>();
	VideoMemoryLow = false;
	SetFixedFrameStep(0);
	SetCapture(nullptr);
	ErrorRaised = false;

	TScreenFactory factory = StandInScreenFactory();
	factory.GameScreen = [](IManager &m, const TGameStart &start) {
		return MakeScreen<IGameScreenControl, TGameScreen>(m, start);
	};
	fs::create_directories(fs::path(Folder) / "store");
	// Inside Guarded the manager is reset first, so a retry after a missing picture builds it from
	// scratch.
	Guarded([&] {
		Manager.reset();
		Manager = std::make_unique<TManager>([](bool) {}, factory,
			std::make_unique<TPlayerStore>((fs::path(Folder) / "store/bot.store").string()));
	});
	// Loading and removing packs do nothing here.
	Manager->LoadPack = [](const std::string &) {};
	Manager->RemovePack = [](const std::string &) {};
	// Slot 1 becomes the player "bot" with tips off, and the current player.
	TPlayer &player = Manager->GetPlayer(1);
	player.Empty = false;
	player.Name = u"bot";
	player.GetTips().SetTipsOff(true);
	Manager->SetPlayerIdx(1);
}

TScreenBotRig::~TScreenBotRig()
{
	// Prints the missing-picture report when VANTERO_BOT_MISSES set the handler.
	if (Pool->OnMissingSequence)
		Pool->OnMissingSequence("(end)");
	// The manager goes first, while the rig's pool and folder still exist.
	Manager.reset();
	SetCapture(nullptr);
	SpritePool = SavedPool;
	SoundEngine = nullptr;
	// The error_code overloads keep the destructor from throwing.
	std::error_code ignored;
	std::filesystem::current_path(SavedFolder, ignored);
	FreeConfig();
	std::filesystem::remove_all(Folder, ignored);
	ErrorRaised = false;
}

void TScreenBotRig::Guarded(const std::function<void()> &Action)
{
	static const std::regex missing("Sequence '(.*)' not loaded");
	// Each missing sequence is added as 20 blank 40 by 40 frames and Action runs again from the
	// start. Any other game error is rethrown. After 400 rounds it raises its own error.
	for (int attempt = 0; attempt < 400; ++attempt) {
		try {
			Action();
			return;
		} catch (const EGameError &e) {
			std::smatch m;
			const std::string message = e.what();
			if (!std::regex_search(message, m, missing))
				throw;
			std::cerr << "screen bot: picture " << m[1].str() << " added blank\n";
			Learned.push_back(m[1].str());
			AddBlank(m[1].str(), 20, 40, 40);
			ErrorRaised = false;
		}
	}
	RaiseGameError("screen bot: too many missing pictures");
}

void TScreenBotRig::StartAt(int Level, int Pass, int SubLevel, int Lives, uint32_t Seed)
{
	TPlayer &player = Manager->GetPlayer(1);
	player.Level = Level;
	player.SubLevel = SubLevel;
	player.SetPass(Pass);
	player.Lives = Lives;
	player.Score = 0;
	player.LifePoints = 0;
	// Seeded last, just before the campaign starts, so the game's random numbers begin from Seed.
	SeedRandom(Seed);
	Guarded([&] { Manager->ContinueCampaign(); });
}

} // namespace vantero
