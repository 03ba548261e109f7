#pragma once
// The screenshot tool's little script language: one command per line or per ';'.
//   wait N          run N frames
//   loaded          run frames until loading is over (at most 6000)
//   move X Y        move the mouse to (X, Y) in window coordinates
//   click X Y       press and release the left button at (X, Y)
//   key NAME        press a key: a letter, a digit, Enter, Escape, Space, Left, Right, Up, Down, F1..F12
//   save FILE       write the current back buffer as a PNG
//   stage           print the main form's stage ("shot: stage N", N as in TStage)
//   pad attach | pad detach            plug in or unplug a virtual game controller
//   pad button NAME down|up            A, B, X, Y, START, BACK, UP, DOWN, LEFT, RIGHT, LB, RB, LS, RS
//   pad axis NAME VALUE                LEFTX, LEFTY, RIGHTX, RIGHTY, -32768..32767 (y positive up)

#include <string>
#include <vector>

namespace vantero::shot {

struct TShotCommand {
	std::string Verb;
	std::vector<std::string> Arguments;
	int Line = 0;
};

// Splits a script into commands; throws std::runtime_error naming the line of an unknown verb or bad arguments.
std::vector<TShotCommand> ParseShotScript(const std::string &text);
// The virtual-key code of a key name; 0 when unknown.
int ShotKeyCode(const std::string &name);
// The pad button bit (platform::TPadButton) of a button name; 0 when unknown.
int ShotPadButton(const std::string &name);
// The stick axis of a name: 0 LEFTX, 1 LEFTY, 2 RIGHTX, 3 RIGHTY; -1 when unknown.
int ShotPadAxis(const std::string &name);

} // namespace vantero::shot
