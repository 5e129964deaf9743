#pragma once

namespace dg::shaders {

// GLSL 330 core sources. Each is complete except the sea's, which are compiled after
// SEA_COMMON (the wave function shared by its vertex and fragment stages).
extern const char* const VERSION;
extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
extern const char* const SEA_COMMON;
extern const char* const SEA_VERTEX;
extern const char* const SEA_FRAGMENT;

}  // namespace dg::shaders
