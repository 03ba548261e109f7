#pragma once
// The demonstrations of the help page: each adds its widgets as children of the page, in drawing
// order, with timelines that loop by themselves.

namespace vantero {

class TGWidget;

// Three equal tiles of the upper row vanish after a swap, bricks fly out; repeats every 4.5 s
// alternating two tile kinds. Origin ("HelpMatchSampleX", "HelpMatchSampleY").
void AddMatchSample(TGWidget &Page);
// A box drops onto the conveyor, the mechanic pushes it off the end and three carriers drag it
// away as a stone; a 24-second story told with both boxes. Origin ("HelpPushBlockSampleX", "HelpPushBlockSampleY").
void AddPushBlockSample(TGWidget &Page);
// A grumbling worker at ("HelpScreenBastaSampleX", "HelpScreenBastaSampleY").
void AddBastaSample(TGWidget &Page);
// A match of four and one of five, each leaving its bonus; repeats every 8.5 s.
// Origin ("HelpScreenBonusSampleX", "HelpScreenBonusSampleY").
void AddBonusSample(TGWidget &Page);
// The super bonus glowing at ("HelpScreenSuperBonusSampleX", "HelpScreenSuperBonusSampleY").
void AddSuperBonusSample(TGWidget &Page);

} // namespace vantero
