#include "platform/PGLShaders.h"

namespace vantero::platform {

namespace {

// Whether the alpha test only drops fragments that would leave their pixel as it was: blending
// that weighs the source by its alpha and the back buffer by the rest keeps the pixel for an alpha
// of exactly 0, which a test against 0 drops. The alpha must be a byte as it stands (the texture's
// texel or the flat colour's), not a product or a blend of bytes that may fall between 0 and 1/255.
bool TestChangesNothing(const TRenderStates &states, const TGLProgramKey &key)
{
	const bool blendsByAlpha = states.AlphaBlend && states.SrcBlend == TBlend::SrcAlpha && states.DestBlend == TBlend::InvSrcAlpha;
	const bool dropsZero = states.AlphaRef == 0 && (states.AlphaFunc == TCompare::NotEqual || states.AlphaFunc == TCompare::Greater);
	const bool exactAlpha = key.Textured ? !key.Modulate && (!key.Arg1Diffuse || key.Flat) : key.Flat;
	return blendsByAlpha && dropsZero && exactAlpha;
}

} // namespace

TGLProgramKey TGLProgramKey::For(const TRenderStates &states, bool textured)
{
	TGLProgramKey key;
	key.Textured = textured;
	key.Flat = states.FlatShading;
	if (textured) {
		key.Arg1Diffuse = states.AlphaArg1 == TStageArg::Diffuse;
		key.Modulate = states.AlphaOp == TStageOp::Modulate;
		key.Arg2Diffuse = key.Modulate && states.AlphaArg2 == TStageArg::Diffuse;
	}
	key.AlphaTest = states.AlphaTest && !TestChangesNothing(states, key) ? states.AlphaFunc : TCompare::Always;
	return key;
}

int TGLProgramKey::Index() const
{
	const int test = AlphaTest == TCompare::NotEqual ? 1 : AlphaTest == TCompare::Greater ? 2 : 0;
	return static_cast<int>(Textured) | static_cast<int>(Flat) << 1 | static_cast<int>(Arg1Diffuse) << 2
		| static_cast<int>(Modulate) << 3 | static_cast<int>(Arg2Diffuse) << 4 | test << 5;
}

const char *GLVertexShader()
{
	return R"(#version 330 core
in vec3 aPos;
in vec4 aColor;
in vec2 aUV;
uniform vec2 uScale;
uniform float uPointSize;
out vec4 vColor;
flat out vec4 vFlatColor;
out vec2 vUV;
void main()
{
	// Pixel centres of the back buffer on integer coordinates; rows top-down in the frame buffer,
	// bottom-up (a negative scale) in the window's back buffer.
	gl_Position = vec4((aPos.x + 0.5) * uScale.x - 1.0, (aPos.y + 0.5) * uScale.y - sign(uScale.y), 0.0, 1.0);
	gl_PointSize = uPointSize;
	vColor = aColor;
	vFlatColor = aColor;
	vUV = aUV;
}
)";
}

std::string GLFragmentShader(const TGLProgramKey &key)
{
	std::string source = "#version 330 core\nin vec4 vColor;\nflat in vec4 vFlatColor;\nin vec2 vUV;\n"
						 "uniform sampler2D uTexture;\nuniform float uAlphaRef;\nout vec4 fragColor;\nvoid main()\n{\n";
	source += key.Flat ? "\tvec4 d = vFlatColor;\n" : "\tvec4 d = vColor;\n";
	if (key.Textured) {
		const char *const arg1 = key.Arg1Diffuse ? "d.a" : "t.a";
		const char *const arg2 = key.Arg2Diffuse ? "d.a" : "t.a";
		source += "\tvec4 t = texture(uTexture, vUV);\n\tvec4 c = vec4(t.rgb * d.rgb, ";
		source += key.Modulate ? std::string(arg1) + " * " + arg2 : std::string(arg1);
		source += ");\n";
	} else {
		source += "\tvec4 c = d;\n";
	}
	// The test compares the alpha as a byte, like a fixed-function alpha test.
	if (key.AlphaTest == TCompare::NotEqual)
		source += "\tif (floor(c.a * 255.0 + 0.5) == uAlphaRef) discard;\n";
	else if (key.AlphaTest == TCompare::Greater)
		source += "\tif (floor(c.a * 255.0 + 0.5) <= uAlphaRef) discard;\n";
	source += "\tfragColor = c;\n}\n";
	return source;
}

} // namespace vantero::platform
