/*
 * Holds the catalogue's one table, which ties each sound name to its kind, its mixing role and the
 * function that synthesises it, and looks entries up by name. The table is built once on first use
 * and lives for the rest of the program, so pointers handed out by FindRecipe stay valid. Music
 * entries come first, then effects.
 */
#include "tools/audiogen/Recipes.h"

namespace vantero::audiogen {

const std::vector<TRecipe> &Recipes()
{
	// Each entry gives its name, its kind, its role and its Make function. A function-local static
	// is initialised once, on first call, and the language makes that initialisation thread-safe.
	static const std::vector<TRecipe> recipes = {
		{"tracks/menu", TSoundKind::Music, TSoundRole::Music, MakeMenuTrack},
		{"tracks/level01", TSoundKind::Music, TSoundRole::Music, MakeLevel01Track},
		{"tracks/level02", TSoundKind::Music, TSoundRole::Music, MakeLevel02Track},
		{"tracks/level03", TSoundKind::Music, TSoundRole::Music, MakeLevel03Track},
		{"tracks/level04", TSoundKind::Music, TSoundRole::Music, MakeLevel04Track},
		{"tracks/level05", TSoundKind::Music, TSoundRole::Music, MakeLevel05Track},
		{"tracks/level06", TSoundKind::Music, TSoundRole::Music, MakeLevel06Track},
		{"tracks/level07", TSoundKind::Music, TSoundRole::Music, MakeLevel07Track},
		{"tracks/scary", TSoundKind::Music, TSoundRole::Music, MakeScaryTrack},
		{"fx/jingle 1", TSoundKind::Effect, TSoundRole::Jingle, MakeJingleLost},
		{"fx/jingle 2", TSoundKind::Effect, TSoundRole::Jingle, MakeJingleWon},
		{"fx/gem select", TSoundKind::Effect, TSoundRole::Interface, MakeGemSelect},
		{"fx/gem fall", TSoundKind::Effect, TSoundRole::Interface, MakeGemFall},
		{"fx/combination3 delete", TSoundKind::Effect, TSoundRole::Board, MakeCombination3},
		{"fx/combination4 delete", TSoundKind::Effect, TSoundRole::Board, MakeCombination4},
		{"fx/combination5-7 delete", TSoundKind::Effect, TSoundRole::Board, MakeCombination5},
		{"fx/hint", TSoundKind::Effect, TSoundRole::Interface, MakeHint},
		{"fx/bonus1-2 appear", TSoundKind::Effect, TSoundRole::Board, MakeBonus12Appear},
		{"fx/bonus1 explode", TSoundKind::Effect, TSoundRole::Impact, MakeBonus1Explode},
		{"fx/bonus2 explode", TSoundKind::Effect, TSoundRole::Impact, MakeBonus2Explode},
		{"fx/bonus3 appear", TSoundKind::Effect, TSoundRole::Board, MakeBonus3Appear},
		{"fx/bonus3 explode", TSoundKind::Effect, TSoundRole::Impact, MakeBonus3Explode},
		{"fx/cube appear", TSoundKind::Effect, TSoundRole::Board, MakeCubeAppear},
		{"fx/cube fall on conveyer", TSoundKind::Effect, TSoundRole::Impact, MakeCubeFallOnConveyor},
		{"fx/cube fall", TSoundKind::Effect, TSoundRole::Impact, MakeCubeFall},
		{"fx/dragging the block", TSoundKind::Effect, TSoundRole::Board, MakeDraggingBlock},
		{"fx/worker explode", TSoundKind::Effect, TSoundRole::Impact, MakeWorkerExplode},
		{"fx/life up", TSoundKind::Effect, TSoundRole::Board, MakeLifeUp},
		{"fx/menu item", TSoundKind::Effect, TSoundRole::Interface, MakeMenuItem},
		{"fx/button press", TSoundKind::Effect, TSoundRole::Interface, MakeButtonPress},
		{"fx/button release", TSoundKind::Effect, TSoundRole::Interface, MakeButtonRelease},
		{"fx/gong", TSoundKind::Effect, TSoundRole::Board, MakeGong},
		{"fx/firework", TSoundKind::Effect, TSoundRole::Impact, MakeFirework},
	};
	return recipes;
}

// A linear scan in table order. The comparison is exact and case-sensitive, and with duplicate
// names the first entry wins.
const TRecipe *FindRecipe(std::string_view name)
{
	for (const TRecipe &recipe : Recipes())
		if (name == recipe.Name)
			return &recipe;
	// An unknown name; the caller decides how to report it.
	return nullptr;
}

} // namespace vantero::audiogen
