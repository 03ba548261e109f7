#include "screens/UFireWork.h"

#include "audio/IGSoundEngine.h"
#include "config/UUtils.h"
#include "play/UBoardInput.h"
#include "play/UParticleExplosion.h"

#include <array>
#include <cstdint>

namespace vantero {

namespace {

// The colours of the bursts (ARGB).
constexpr std::array<uint32_t, 4> FireWorkColors{0xFF20FF20, 0xFFFFFF20, 0xFF20FFFF, 0xFFFF40FF};
// Every burst whose index is a multiple of this shakes the controllers while it runs.
constexpr size_t ShakeEvery = 5;
// Full vibration speed.
constexpr uint16_t FullSpeed = 0xFFFF;

} // namespace

TFireWork::TFireWork() = default;
TFireWork::~TFireWork() = default;

void TFireWork::Launch()
{
	if (SoundEngine)
		SoundEngine->PlaySound("fx/firework", -1);
	Countdown = RandomReal(0.2, 1.0);
	auto burst = std::make_unique<TParticleExplosion>();
	const uint32_t color = FireWorkColors[static_cast<size_t>(RandomInt(static_cast<int>(FireWorkColors.size())))];
	const double x = RandomReal(200, GameWidth - 200);
	const double y = RandomReal(100, 200);
	burst->Firework(color, x, y);
	Explosions.push_back(std::move(burst));
}

void TFireWork::Update()
{
	if (Enabled) {
		if (Countdown >= 0)
			SubFrameTime(Countdown);
		else
			Launch();
	}
	for (size_t i = 0; i < Explosions.size(); ++i) {
		std::unique_ptr<TParticleExplosion> &burst = Explosions[i];
		if (!burst)
			continue;
		if (burst->Finished) {
			burst.reset();
			continue;
		}
		Vibrate(0, 0);
		burst->UpdateAndDraw();
		if (i % ShakeEvery == 0)
			Vibrate(FullSpeed, 0);
	}
}

} // namespace vantero
