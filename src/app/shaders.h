#pragma once

namespace dg::shaders {

// GLSL 330 core sources. Each is complete except the sea's, which are compiled after
// kSeaCommon (the wave function shared by its vertex and fragment stages).
extern const char* const kVersion;
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSeaCommon;
extern const char* const kSeaVertex;
extern const char* const kSeaFragment;

}  // namespace dg::shaders
