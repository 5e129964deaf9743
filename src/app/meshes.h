#pragma once

#include <cstdint>
#include <vector>

namespace dg {

// The procedural shapes the renderer knows. All are centred on the origin and fit the unit
// cube, so an object's scale is its size in world units.
enum class MeshKind : uint8_t {
    Box,       // unit cube, -0.5..0.5 on every axis
    Sphere,    // diameter 1
    Cylinder,  // diameter 1, height 1 along y
    Cone,      // base diameter 1 at y = -0.5, apex at y = +0.5
    Quad,      // 1 x 1 plane in xz, facing +y
    Disc,      // diameter 1 in xz, facing +y
    Torus,     // ring in xz: centre-line diameter 0.85, tube diameter 0.15
    Count
};

constexpr int MESH_KIND_COUNT = static_cast<int>(MeshKind::Count);

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

// Triangles list their vertices so that (b - a) x (c - a) points out of the surface; in our
// left-handed space that is clockwise as seen from outside.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

MeshData BuildMesh(MeshKind kind);

// The sea grid: (cells + 1)^2 vertices in xz over [-halfExtent, halfExtent], denser near the
// centre (where the camera is) and coarser toward the horizon. Normals are +y.
MeshData BuildSeaGrid(int cells, float halfExtent);

// Width of the grid's innermost cells: the step the grid is moved by to follow the camera.
float SeaGridInnerCellSize(int cells, float halfExtent);

}  // namespace dg
