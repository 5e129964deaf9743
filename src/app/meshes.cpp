/*
 * Builds vertex and index lists for the procedural shapes and the sea surface, purely in memory.
 * The shape builders append vertices through AddVertex and pass the indices it returns to
 * AddTriangle or AddQuad, so a vertex has to exist before a face can name it. AddTriangle reads
 * the winding off the vertex normals, which makes correct outward normals the real duty of a
 * builder. BuildMesh chooses a builder and its fixed level of detail, while BuildSeaGrid writes
 * its vertices directly and shares the face helpers. Meshes are returned by value and no state is
 * kept between calls.
 */
#include "app/meshes.h"

#include <cmath>

namespace dg {

namespace {

constexpr float PI = 3.14159265358979f;

// Share of the sea grid's mapping that is linear; the rest is quadratic, which packs cells
// near the centre.
constexpr float SEA_LINEAR_SHARE = 0.25f;

// Callers may pass a normal of any length: the cone's (cos, 0.5, sin) has length about 1.118 and
// is stored with y near 0.447. A zero normal is stored as it is, because dividing by its length
// would give NaN.
uint32_t AddVertex(MeshData& mesh, float px, float py, float pz, float nx, float ny, float nz) {
    const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len > 0.0f) {
        nx /= len;
        ny /= len;
        nz /= len;
    }
    mesh.vertices.push_back({px, py, pz, nx, ny, nz});
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

// Adds a triangle, ordering it so that its face normal agrees with its vertex normals: the
// shapes below then never depend on hand-checked winding.
void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    // These references stay valid because only the index list grows below; adding a vertex here
    // could move the storage under them.
    const MeshVertex& va = mesh.vertices[a];
    const MeshVertex& vb = mesh.vertices[b];
    const MeshVertex& vc = mesh.vertices[c];
    const float e1x = vb.px - va.px, e1y = vb.py - va.py, e1z = vb.pz - va.pz;
    const float e2x = vc.px - va.px, e2y = vc.py - va.py, e2z = vc.pz - va.pz;
    // The cross product e1 x e2 is the face normal for the order a, b, c. Its length doesn't
    // matter, since only the sign of the dot product below is used, and for the same reason the
    // vertex normals are summed and not averaged.
    const float fx = e1y * e2z - e1z * e2y;
    const float fy = e1z * e2x - e1x * e2z;
    const float fz = e1x * e2y - e1y * e2x;
    const float sx = va.nx + vb.nx + vc.nx;
    const float sy = va.ny + vb.ny + vc.ny;
    const float sz = va.nz + vb.nz + vc.nz;
    mesh.indices.push_back(a);
    // For BuildQuad's first triangle e1 = (1, 0, 0) and e2 = (1, 0, 1), so fy = -1 against a
    // normal sum of +3: the product is -3 and the order becomes a, c, b. A triangle with no area
    // gives 0 and keeps its order.
    if (fx * sx + fy * sy + fz * sz >= 0.0f) {
        mesh.indices.push_back(b);
        mesh.indices.push_back(c);
    } else {
        mesh.indices.push_back(c);
        mesh.indices.push_back(b);
    }
}

// The corners must follow the outline, in either direction, because the quad is cut along a-c; a
// crossed order would make the halves overlap.
void AddQuad(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

// Corners are not shared between faces, as each face needs its own flat normal: 6 faces give 24
// vertices and 36 indices.
MeshData BuildBox() {
    MeshData mesh;
    // Each face: its normal axis n and two tangent axes u, v.
    const float faces[6][9] = {
        {1, 0, 0, 0, 1, 0, 0, 0, 1},  {-1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 0, 1, 0, 0, 0, 0, 1},
        {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, 1, 0, 0, 0, 1, 0},
    };
    for (const auto& f : faces) {
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        uint32_t idx[4];
        for (int i = 0; i < 4; ++i) {
            const float u = corners[i][0] * 0.5f, v = corners[i][1] * 0.5f;
            // The face centre lies half a unit along n, and the corner is half a unit from it
            // along u and v. The first face's first corner is (0.5, -0.5, -0.5).
            idx[i] = AddVertex(mesh, f[0] * 0.5f + f[3] * u + f[6] * v,
                               f[1] * 0.5f + f[4] * u + f[7] * v, f[2] * 0.5f + f[5] * u + f[8] * v,
                               f[0], f[1], f[2]);
        }
        AddQuad(mesh, idx[0], idx[1], idx[2], idx[3]);
    }
    return mesh;
}

// Rows run from the +y pole to the -y pole, and each row repeats its first point at the end so
// that the last segment needs no wrap-around. With 24 segments and 16 rings that is 17 * 25 = 425
// vertices. Both counts are divisors and must be positive.
MeshData BuildSphere(int segments, int rings) {
    MeshData mesh;
    for (int r = 0; r <= rings; ++r) {
        const float phi = PI * static_cast<float>(r) / static_cast<float>(rings);
        const float y = std::cos(phi), ring = std::sin(phi);
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
            const float x = ring * std::cos(theta), z = ring * std::sin(theta);
            AddVertex(mesh, x * 0.5f, y * 0.5f, z * 0.5f, x, y, z);
        }
    }
    const auto at = [&](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // All points of a pole row coincide, so the triangle with two corners there would have
            // no area. The first test drops it at the +y pole and the second at the -y pole.
            if (r != 0) AddTriangle(mesh, at(r, s), at(r, s + 1), at(r + 1, s));
            if (r != rings - 1) AddTriangle(mesh, at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        }
    }
    return mesh;
}

// A flat disc of radius 0.5 at height y facing ny (+1 or -1).
void AddCap(MeshData& mesh, int segments, float y, float ny) {
    // The cap gets vertices of its own even where a side already has a rim, because its normals
    // point along y and not outward.
    const uint32_t centre = AddVertex(mesh, 0, y, 0, 0, ny, 0);
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float theta = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
        AddVertex(mesh, 0.5f * std::cos(theta), y, 0.5f * std::sin(theta), 0, ny, 0);
    }
    for (int s = 0; s < segments; ++s) {
        AddTriangle(mesh, centre, first + s, first + s + 1);
    }
}

MeshData BuildCylinder(int segments) {
    MeshData mesh;
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float theta = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
        const float c = std::cos(theta), n = std::sin(theta);
        AddVertex(mesh, 0.5f * c, -0.5f, 0.5f * n, c, 0, n);
        AddVertex(mesh, 0.5f * c, 0.5f, 0.5f * n, c, 0, n);
    }
    for (int s = 0; s < segments; ++s) {
        // Vertices alternate bottom, top, so side s starts at 2 * s: side 3 uses 6 and 7 with 8
        // and 9.
        const uint32_t b0 = first + 2 * s, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        AddQuad(mesh, b0, b1, t1, t0);
    }
    AddCap(mesh, segments, 0.5f, 1.0f);
    AddCap(mesh, segments, -0.5f, -1.0f);
    return mesh;
}

MeshData BuildCone(int segments) {
    MeshData mesh;
    // Slope normal of a cone with radius 0.5 and height 1: (cos, 0.5, sin) before normalizing.
    for (int s = 0; s < segments; ++s) {
        const float t0 = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
        const float t1 = 2.0f * PI * static_cast<float>(s + 1) / static_cast<float>(segments);
        // The apex normal points along the middle of the side, 7.5 degrees for the first of 24.
        const float tm = 0.5f * (t0 + t1);
        const uint32_t a = AddVertex(mesh, 0.5f * std::cos(t0), -0.5f, 0.5f * std::sin(t0),
                                     std::cos(t0), 0.5f, std::sin(t0));
        const uint32_t b = AddVertex(mesh, 0.5f * std::cos(t1), -0.5f, 0.5f * std::sin(t1),
                                     std::cos(t1), 0.5f, std::sin(t1));
        // One apex vertex per side keeps the shading smooth instead of pinched at the tip.
        const uint32_t apex = AddVertex(mesh, 0, 0.5f, 0, std::cos(tm), 0.5f, std::sin(tm));
        AddTriangle(mesh, a, b, apex);
    }
    AddCap(mesh, segments, -0.5f, -1.0f);
    return mesh;
}

MeshData BuildQuad() {
    MeshData mesh;
    const uint32_t a = AddVertex(mesh, -0.5f, 0, -0.5f, 0, 1, 0);
    const uint32_t b = AddVertex(mesh, 0.5f, 0, -0.5f, 0, 1, 0);
    const uint32_t c = AddVertex(mesh, 0.5f, 0, 0.5f, 0, 1, 0);
    const uint32_t d = AddVertex(mesh, -0.5f, 0, 0.5f, 0, 1, 0);
    AddQuad(mesh, a, b, c, d);
    return mesh;
}

MeshData BuildDisc(int segments) {
    MeshData mesh;
    AddCap(mesh, segments, 0.0f, 1.0f);
    return mesh;
}

MeshData BuildTorus(int segments, int sides) {
    MeshData mesh;
    // The two radii add up to 0.5, which keeps the outer edge within the unit cube; changing one
    // means changing the other.
    const float major = 0.425f, minor = 0.075f;
    for (int s = 0; s <= segments; ++s) {
        const float theta = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
        const float ct = std::cos(theta), st = std::sin(theta);
        for (int k = 0; k <= sides; ++k) {
            const float phi = 2.0f * PI * static_cast<float>(k) / static_cast<float>(sides);
            const float cp = std::cos(phi), sp = std::sin(phi);
            AddVertex(mesh, (major + minor * cp) * ct, minor * sp, (major + minor * cp) * st,
                      cp * ct, sp, cp * st);
        }
    }
    const auto at = [&](int s, int k) { return static_cast<uint32_t>(s * (sides + 1) + k); };
    for (int s = 0; s < segments; ++s) {
        for (int k = 0; k < sides; ++k) {
            AddQuad(mesh, at(s, k), at(s + 1, k), at(s + 1, k + 1), at(s, k + 1));
        }
    }
    return mesh;
}

float SeaGridCoordinate(float t, float halfExtent) {
    const float a = std::fabs(t);
    const float mapped = halfExtent * (SEA_LINEAR_SHARE * a + (1.0f - SEA_LINEAR_SHARE) * a * a);
    return t < 0.0f ? -mapped : mapped;
}

}  // namespace

MeshData BuildMesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return BuildBox();
        case MeshKind::Sphere:
            return BuildSphere(24, 16);
        case MeshKind::Cylinder:
            return BuildCylinder(24);
        case MeshKind::Cone:
            return BuildCone(24);
        case MeshKind::Quad:
            return BuildQuad();
        case MeshKind::Disc:
            return BuildDisc(32);
        case MeshKind::Torus:
            return BuildTorus(32, 10);
        case MeshKind::Count:
            break;
    }
    // Count is no shape and gives an empty mesh.
    return {};
}

MeshData BuildSeaGrid(int cells, float halfExtent) {
    MeshData mesh;
    if (cells < 1) cells = 1;
    // The cast comes before the multiplication, so the product is computed in size_t and not in
    // int.
    mesh.vertices.reserve(static_cast<size_t>(cells + 1) * (cells + 1));
    for (int j = 0; j <= cells; ++j) {
        const float z = SeaGridCoordinate(2.0f * j / cells - 1.0f, halfExtent);
        for (int i = 0; i <= cells; ++i) {
            const float x = SeaGridCoordinate(2.0f * i / cells - 1.0f, halfExtent);
            mesh.vertices.push_back({x, 0, z, 0, 1, 0});
        }
    }
    mesh.indices.reserve(static_cast<size_t>(cells) * cells * 6);
    const auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            AddQuad(mesh, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    return mesh;
}

// For an even cell count this is the distance from the centre line to the next one. With 8 cells
// and a half extent of 100, t = 0.25 gives 10.9375. The clamp and the mapping must stay the same
// as in BuildSeaGrid, or the step would no longer match the grid.
float SeaGridInnerCellSize(int cells, float halfExtent) {
    if (cells < 1) cells = 1;
    return SeaGridCoordinate(2.0f / cells, halfExtent);
}

}  // namespace dg
