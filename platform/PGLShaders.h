#pragma once
// The GLSL programs of the OpenGL backend. Each combination of the render states that changes what
// a pixel computes (texture or not, flat colour, where the alpha comes from, the alpha test) gets a
// program of its own with only that code: a software rasteriser runs every branch of a program for
// every pixel, so one program that chose between them by uniforms paid for all of them.

#include "platform/PRenderBackend.h"

#include <string>

namespace vantero::platform {

// What a draw's pixels compute, taken from its render states.
struct TGLProgramKey {
	// Programs there can be (the range of Index).
	static constexpr int Count = 96;

	bool Textured = false;
	// The colour of each triangle's first vertex instead of the interpolated one.
	bool Flat = false;
	// Textured alpha: the first argument's source (texture or diffuse), times the second's source
	// when modulated.
	bool Arg1Diffuse = false;
	bool Modulate = false;
	bool Arg2Diffuse = false;
	// The alpha test's comparison (Always: no test).
	TCompare AlphaTest = TCompare::Always;

	// The key of a draw with the states, textured or not; states that change nothing in the
	// program (the alpha arguments of an untextured draw) are left out.
	static TGLProgramKey For(const TRenderStates &states, bool textured);
	// A number in [0, Count) that names the key.
	int Index() const;
};

// The vertex shader that every program shares.
const char *GLVertexShader();
// The fragment shader of the key's program.
std::string GLFragmentShader(const TGLProgramKey &key);

} // namespace vantero::platform
