#include "play/ULives.h"

#include "audio/IGSoundEngine.h"
#include "config/UConfigKeys.h"
#include "config/UResolution.h"
#include "config/UUtils.h"

namespace vantero {

namespace {

constexpr double FramesPerSecond = 30;
// The icon spins through frames 0 to 35 in 0.72 seconds; a number comes or goes in 0.36 seconds.
constexpr double IconTime = 0.72;
constexpr double IconLastFrame = 35;
constexpr double NumberTime = 0.36;
constexpr double NumberLastFrame = 17;

void PlayLifeUp()
{
	if (SoundEngine)
		SoundEngine->PlaySound("fx/life up", -1);
}

// A key now (after the timeline's last one) showing the sprite at the indicator's place from frame 0.
TKey &IndicatorKey(TAnimation &Indicator, const std::string &Sprite)
{
	TKey &key = Indicator.AddKey(false, 0);
	key.SetSprite(Sprite);
	key.X = LifeX;
	key.Y = LifeY;
	key.FrameRate = FramesPerSecond;
	key.Frame = 0;
	key.Hidden = false;
	return key;
}

} // namespace

TLives::TLives() : Icon(std::make_unique<TAnimation>()), Number(std::make_unique<TAnimation>())
{
	Icon->LastKey().Hidden = true;
	Number->LastKey().Hidden = true;
}

std::string TLives::NumberSprite(int N, const char *Suffix)
{
	return "stuff/life" + TwoDigits(N - 1) + Suffix;
}

void TLives::ShowLives(bool Animated)
{
	IndicatorKey(*Icon, "stuff/life");
	if (Animated)
		Icon->AddKey(false, IconTime).Frame = IconLastFrame;
	Icon->AddKey(false, 0).Frame = 0;

	if (ShownLives == 0)
		ShownLives = Lives;
	// No number picture exists below one life: the number is hidden rather than looked up as "-1".
	TKey &old = IndicatorKey(*Number, NumberSprite(ShownLives, "Disappear"));
	old.Hidden = ShownLives < 1;
	if (Animated)
		Number->AddKey(false, NumberTime).Frame = NumberLastFrame;
	TKey &now = IndicatorKey(*Number, NumberSprite(Lives, "Appear"));
	now.Hidden = Lives < 1;
	if (Animated)
		Number->AddKey(false, NumberTime).Frame = NumberLastFrame;
	Number->AddKey(false, 0).Frame = NumberLastFrame;
	ShownLives = Lives;
}

bool TLives::EarnLife()
{
	if (Lives >= ConfigInteger("MaxLifeCount"))
		return false;
	++Lives;
	PlayLifeUp();
	ShowLives(true);
	return true;
}

void TLives::AddOrRemoveLife(bool More)
{
	if (More) {
		if (Lives <= 5) {
			++Lives;
			PlayLifeUp();
		}
	} else if (Lives >= 2) {
		--Lives;
	}
	ShowLives(true);
}

void TLives::Draw()
{
	Icon->Render();
	Number->Render();
}

} // namespace vantero
