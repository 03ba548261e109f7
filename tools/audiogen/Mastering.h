#pragma once
// The last steps before encoding: each sound brought to the loudness its role has in the game's
// mix at the default volumes, with the true peak under -1 dBTP; music freed of DC and limited so
// that it reaches its loudness, a loop limited as a loop.

#include "tools/audiogen/Dsp.h"
#include "tools/audiogen/Loudness.h"

#include <string>

namespace vantero::audiogen {

// What a sound is in the mix; each role has its own loudness.
enum class TSoundRole {
	Music,     // a level or menu track: integrated loudness
	Jingle,    // replaces the level music for a moment: the music's integrated loudness
	Interface, // buttons, menus, selection: the loudest 400 ms
	Board,     // combinations, bonuses, landings: the loudest 400 ms
	Impact,    // explosions and stone on stone: the loudest 400 ms above 200 Hz (small speakers)
};

// The loudness a role aims at in the game's mix at the default volumes, LUFS.
double RoleTargetLufs(TSoundRole role);
// The measure a role's target applies to.
double RoleLoudness(TSoundRole role, const TAudio &audio);
// The role's name, for reports.
const char *RoleName(TSoundRole role);

// The file's true peak may not pass this (dBTP).
constexpr double TruePeakCeilingDb = -1.0;

// The level of one sound: where it is aimed and where it landed.
struct TMastered {
	double TargetLufs = 0;   // the role's target for the file (the mix target less the catalogue gain)
	double LoudnessLufs = 0; // the role's measure of the file
	bool PeakBound = false;  // its peaks (the true-peak ceiling, the most limiting allowed) kept it below its target
	TLoudnessProfile Profile;
};

// Brings audio to the role's target for a sound played at gainDb in the mix (the catalogue's Vol
// times its category's default volume), its peaks limited by at most 6 dB where that is what it
// takes; an effect that still falls short is saturated (impacts most, chimes lightly) to come
// closer. Music loses its DC offset; a loop is limited as a loop, so its seam stays as it was.
TMastered Master(TAudio &audio, TSoundRole role, double gainDb, bool loop);
// Scales audio by decibels.
void ApplyGain(TAudio &audio, double db);

} // namespace vantero::audiogen
