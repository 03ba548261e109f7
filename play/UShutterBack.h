#pragma once
// The picture on the game screen's parchment: the level's parchment picture (or the game-over one)
// with the level's sign drawn over it. Its parent is the parchment, so it moves with it.

#include "scene/UAnimation.h"

#include <string>

namespace vantero {

class TShutterBack : public TAnimation {
public:
	TShutterBack() = default;

	// The level folder whose "parch_sign" is drawn.
	void SetFolder(const std::string &Value) { Folder = Value; }
	const std::string &GetFolder() const { return Folder; }
	// After the picture: frame 0 of Folder + "parch_sign" at this object's place plus the parent's.
	void AfterRender() override;

private:
	// The level folder ("levels/03/").
	std::string Folder;
};

} // namespace vantero
