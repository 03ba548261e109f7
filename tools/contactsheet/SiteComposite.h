// The site in motion for the composite: the game's own building-site objects (time bar, monument,
// workers, bricks, mechanic, conveyor, particle explosions) run for a chosen time and drawn by the
// game's software renderer over the composite's background.
#pragma once

#include "Composite.h"
#include "Pictures.h"

namespace contactsheet {

// Runs the busiest site of the options' level for o.SiteTime seconds and draws its last frame over
// the screen picture (the monument at frame o.Stage). Throws on missing game data.
void DrawSiteOver(Surface& screen, const CompositeOptions& o);

}  // namespace contactsheet
