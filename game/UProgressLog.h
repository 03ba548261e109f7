#pragma once
// What the game decided and stored, line by line, in the file named by VANTERO_PROGRESS_LOG (nothing
// without it). A harness that ends the game at random moments compares the store it finds after a
// restart with the last progress reported here. Lines (fields "key=value", separated by blanks):
//   <seq> <seconds> loaded <record>                   the store as read at the start
//   <seq> <seconds> screen <name>                     main-menu, map, game, high-scores, ...
//   <seq> <seconds> flow <what>                       intro, playing, trophy, finish
//   <seq> <seconds> decided result=won|lost|gameover <record>   before it is stored
//   <seq> <seconds> stored <record>                   after the store holds it
// where <record> is "slot= pass= level= sublevel= lives= score= trophies=a,b,c,d,e,f,g" of the
// current player, <seq> counts the lines of this process from 1 and <seconds> is the monotonic clock.

#include <string>
#include <string_view>

namespace vantero {

class TPlayer;

namespace progresslog {

// Whether the lines are written.
bool Enabled();
// A screen shown, or a step of the level flow.
void Screen(std::string_view name);
void Flow(std::string_view what);
// The result of an attempt, with the record it leads to (Slot is the player's slot).
void Decided(std::string_view result, int slot, const TPlayer &record);
// The record of the player in Slot as read from the store at the start.
void Loaded(int slot, const TPlayer &record);
// The record of the player in Slot is now in the store.
void Stored(int slot, const TPlayer &record);

} // namespace progresslog
} // namespace vantero
