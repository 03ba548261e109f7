#pragma once
// Render states the platform tests draw with.

#include "platform/PRenderBackend.h"

namespace vantero::platform::test {

// A sprite's states as the game sets them: blended with the given factors, texels of alpha 0
// passed over, alpha from the texture times the diffuse colour.
inline void Blended(TRenderStates &s, TBlend source, TBlend destination)
{
	s.AlphaBlend = true;
	s.SrcBlend = source;
	s.DestBlend = destination;
	s.AlphaTest = true;
	s.AlphaFunc = TCompare::NotEqual;
	s.AlphaRef = 0;
	s.AlphaOp = TStageOp::Modulate;
	s.AlphaArg1 = TStageArg::Texture;
	s.AlphaArg2 = TStageArg::Diffuse;
}

} // namespace vantero::platform::test
