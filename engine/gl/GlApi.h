#pragma once
// Which OpenGL the renderer talks to: desktop OpenGL 3.3 core through libepoxy, or OpenGL ES 3.0
// (WebGL 2) in a browser, whose entry points come from <GLES3/gl3.h>. Everything in engine/gl
// and the window's GL code includes this header instead of a GL header of its own.
//
// Shaders are written once, in GLSL 3.30 core restricted to what GLSL ES 3.00 also accepts
// (explicit float literals, no implicit int-to-float conversions); GlShader puts the target's
// header in place of their "#version" line.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::glapi {

#ifdef __EMSCRIPTEN__
inline constexpr bool kEs = true;
inline constexpr const char* kGlslVersion = "#version 300 es";
// ES has no default float precision in fragment shaders; highp is required of every ES 3.0
// device, so both stages use it and the two stages' uniforms always match.
inline constexpr const char* kGlslHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr bool kEs = false;
inline constexpr const char* kGlslVersion = "#version 330 core";
inline constexpr const char* kGlslHeader = "#version 330 core\n";
#endif

}  // namespace engine::glapi
