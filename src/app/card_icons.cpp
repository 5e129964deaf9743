/*
 * Turns a string id into a small picture built from ImGui draw-list primitives. DrawCardIcon
 * matches the id to one glyph function, paints the background plate, then passes that function a
 * Frame for the largest centred square in the box. The glyph functions work in unit coordinates
 * and let Frame convert positions and lengths, so the same numbers serve any icon size. A draw
 * list paints in call order, so within a glyph the later shapes cover the earlier ones.
 */
#include "app/card_icons.h"

#include <algorithm>
#include <cmath>

namespace dg {

namespace {

constexpr ImU32 GLYPH = IM_COL32(245, 248, 252, 255);
// The dark tone for details laid over GLYPH shapes, such as hubs and wheels; it has to be drawn
// after them to show.
constexpr ImU32 SHADE = IM_COL32(30, 40, 60, 255);
constexpr ImU32 WARM = IM_COL32(255, 150, 40, 255);
constexpr ImU32 HOT = IM_COL32(255, 220, 90, 255);
constexpr ImU32 RED = IM_COL32(230, 60, 60, 255);

// Maps unit coordinates of the icon square (0..1, y down) into the box.
struct Frame {
    ImVec2 origin;
    float size;
    // A position: with origin (10, 20) and size 50, f(0.5, 0.1) gives (35, 25).
    ImVec2 operator()(float u, float v) const { return {origin.x + u * size, origin.y + v * size}; }
    // A length is scaled but not shifted by the origin, so radii, stroke widths and corner
    // roundings go through [] and points through (). With size 50, f[0.22] is 11.
    float operator[](float length) const { return length * size; }
};

// The rounding is a fraction of the icon too, so corners keep their look at any size.
void Rect(ImDrawList* l, const Frame& f, float u0, float v0, float u1, float v1, ImU32 c,
          float round = 0.0f) {
    l->AddRectFilled(f(u0, v0), f(u1, v1), c, f[round]);
}

void Turret(ImDrawList* l, const Frame& f) {
    // The barrels end at v 0.55, inside the dome that starts at 0.40, so the shapes join without a
    // gap.
    Rect(l, f, 0.36f, 0.14f, 0.46f, 0.55f, GLYPH, 0.02f);
    Rect(l, f, 0.54f, 0.14f, 0.64f, 0.55f, GLYPH, 0.02f);
    l->AddCircleFilled(f(0.5f, 0.62f), f[0.22f], GLYPH, 32);
    l->AddCircleFilled(f(0.5f, 0.62f), f[0.09f], SHADE, 24);
}

void Rocket(ImDrawList* l, const Frame& f) {
    Rect(l, f, 0.41f, 0.3f, 0.59f, 0.72f, GLYPH, 0.03f);
    l->AddTriangleFilled(f(0.41f, 0.3f), f(0.5f, 0.1f), f(0.59f, 0.3f), GLYPH);
    l->AddTriangleFilled(f(0.41f, 0.55f), f(0.41f, 0.76f), f(0.28f, 0.8f), GLYPH);
    l->AddTriangleFilled(f(0.59f, 0.55f), f(0.72f, 0.8f), f(0.59f, 0.76f), GLYPH);
    l->AddTriangleFilled(f(0.44f, 0.74f), f(0.56f, 0.74f), f(0.5f, 0.92f), WARM);
}

void Riflemen(ImDrawList* l, const Frame& f) {
    for (float u : {0.25f, 0.5f, 0.75f}) {
        l->AddCircleFilled(f(u, 0.36f), f[0.07f], GLYPH, 20);
        Rect(l, f, u - 0.07f, 0.46f, u + 0.07f, 0.74f, GLYPH, 0.03f);
        // The rifle straddles the right edge of the body at u + 0.07, so it must follow the body.
        Rect(l, f, u + 0.05f, 0.3f, u + 0.085f, 0.56f, SHADE);
    }
}

void Tank(ImDrawList* l, const Frame& f) {
    Rect(l, f, 0.16f, 0.5f, 0.84f, 0.78f, GLYPH, 0.06f);
    l->AddCircleFilled(f(0.5f, 0.48f), f[0.16f], GLYPH, 28);
    Rect(l, f, 0.46f, 0.1f, 0.54f, 0.46f, GLYPH, 0.02f);
    for (float u : {0.26f, 0.42f, 0.58f, 0.74f})
        l->AddCircleFilled(f(u, 0.7f), f[0.05f], SHADE, 16);
}

void Flame(ImDrawList* l, const Frame& f) {
    // The triangle's base (0.29 to 0.71) nearly matches the circle's width (0.28 to 0.72), which
    // merges the two into a teardrop. The HOT pair repeats the shape smaller on top.
    l->AddCircleFilled(f(0.5f, 0.64f), f[0.22f], WARM, 32);
    l->AddTriangleFilled(f(0.29f, 0.6f), f(0.5f, 0.1f), f(0.71f, 0.6f), WARM);
    l->AddCircleFilled(f(0.5f, 0.7f), f[0.11f], HOT, 24);
    l->AddTriangleFilled(f(0.4f, 0.68f), f(0.5f, 0.38f), f(0.6f, 0.68f), HOT);
}

void Damage(ImDrawList* l, const Frame& f) {
    l->AddTriangleFilled(f(0.4f, 0.62f), f(0.5f, 0.1f), f(0.6f, 0.62f), GLYPH);
    Rect(l, f, 0.3f, 0.62f, 0.7f, 0.69f, GLYPH, 0.02f);
    Rect(l, f, 0.46f, 0.69f, 0.54f, 0.88f, GLYPH, 0.02f);
}

void Health(ImDrawList* l, const Frame& f) {
    Rect(l, f, 0.39f, 0.16f, 0.61f, 0.84f, GLYPH, 0.04f);
    Rect(l, f, 0.16f, 0.39f, 0.84f, 0.61f, GLYPH, 0.04f);
}

void Experience(ImDrawList* l, const Frame& f) {
    const ImVec2 top = f(0.5f, 0.12f), left = f(0.2f, 0.42f), right = f(0.8f, 0.42f),
                 bottom = f(0.5f, 0.88f);
    // Both triangles share the left-right edge; the second tint makes them read as two facets of a
    // gem.
    l->AddTriangleFilled(left, top, right, GLYPH);
    l->AddTriangleFilled(left, right, bottom, IM_COL32(190, 230, 255, 255));
}

void Magnet(ImDrawList* l, const Frame& f) {
    // A thick U opening upward, its tips red.
    l->PathArcTo(f(0.5f, 0.5f), f[0.24f], 0.0f, 3.14159265f, 24);
    // With y down, the angles 0 to pi trace the lower half circle. The stroke covers radii 0.17 to
    // 0.31, so its ends span u 0.19 to 0.33 and 0.67 to 0.81, exactly the arms below. Change the
    // radius or the width and the arms must move too.
    l->PathStroke(GLYPH, 0, f[0.14f]);
    Rect(l, f, 0.19f, 0.22f, 0.33f, 0.5f, GLYPH);
    Rect(l, f, 0.67f, 0.22f, 0.81f, 0.5f, GLYPH);
    Rect(l, f, 0.19f, 0.14f, 0.33f, 0.26f, RED);
    Rect(l, f, 0.67f, 0.14f, 0.81f, 0.26f, RED);
}

void Engine(ImDrawList* l, const Frame& f) {
    for (int i = 0; i < 3; ++i) {
        // Starts at -90 degrees, which is up with y down, and steps by 120 degrees.
        const float a = -1.5708f + 2.0944f * static_cast<float>(i);
        // (pc, ps) is the unit vector a quarter turn on from (c, s): it gives the blade its width.
        const float c = std::cos(a), s = std::sin(a), pc = std::cos(a + 1.5708f),
                    ps = std::sin(a + 1.5708f);
        // The root is shifted to one side while the outer edge is centred, so each blade leans the
        // same way round.
        l->AddTriangleFilled(f(0.5f + 0.06f * pc, 0.5f + 0.06f * ps),
                             f(0.5f + 0.38f * c + 0.09f * pc, 0.5f + 0.38f * s + 0.09f * ps),
                             f(0.5f + 0.38f * c - 0.09f * pc, 0.5f + 0.38f * s - 0.09f * ps),
                             GLYPH);
    }
    // Drawn last to cover the three roots, which lie 0.06 from the centre.
    l->AddCircleFilled(f(0.5f, 0.5f), f[0.1f], SHADE, 20);
}

// Three shields on a dashed orbit round a small hull.
void Guards(ImDrawList* l, const Frame& f) {
    l->AddCircle(f(0.5f, 0.5f), f[0.3f], GLYPH, 40, f[0.025f]);
    Rect(l, f, 0.42f, 0.42f, 0.58f, 0.58f, GLYPH, 0.02f);
    for (int i = 0; i < 3; ++i) {
        const float a = -1.5708f + 2.0944f * static_cast<float>(i);
        // The same 0.3 as the ring's radius, so the shields sit on the ring.
        const ImVec2 at = f(0.5f + 0.3f * std::cos(a), 0.5f + 0.3f * std::sin(a));
        l->AddCircleFilled(at, f[0.1f], GLYPH, 24);
        l->AddCircleFilled(at, f[0.05f], SHADE, 16);
    }
}

// A plane seen from above, nose up.
void Aircraft(ImDrawList* l, const Frame& f) {
    Rect(l, f, 0.45f, 0.14f, 0.55f, 0.84f, GLYPH, 0.05f);
    l->AddTriangleFilled(f(0.12f, 0.56f), f(0.5f, 0.34f), f(0.88f, 0.56f), GLYPH);
    l->AddTriangleFilled(f(0.32f, 0.86f), f(0.5f, 0.72f), f(0.68f, 0.86f), GLYPH);
    l->AddCircleFilled(f(0.5f, 0.26f), f[0.035f], SHADE, 12);
}

// Rings of a field round a square emitter.
void Field(ImDrawList* l, const Frame& f) {
    l->AddCircle(f(0.5f, 0.5f), f[0.36f], GLYPH, 40, f[0.03f]);
    l->AddCircle(f(0.5f, 0.5f), f[0.25f], IM_COL32(190, 230, 255, 255), 40, f[0.03f]);
    // The square's corners reach about 0.14 from the centre, well inside the inner ring at 0.25.
    Rect(l, f, 0.4f, 0.4f, 0.6f, 0.6f, GLYPH, 0.03f);
}

}  // namespace

bool DrawCardIcon(ImDrawList* list, std::string_view id, ImVec2 min, ImVec2 max, ImU32 background,
                  float rounding) {
    void (*draw)(ImDrawList*, const Frame&) = nullptr;
    if (id == "turret")
        draw = Turret;
    else if (id == "rocket")
        draw = Rocket;
    else if (id == "riflemen")
        draw = Riflemen;
    else if (id == "tank")
        draw = Tank;
    else if (id == "flame")
        draw = Flame;
    else if (id == "damage")
        draw = Damage;
    else if (id == "health")
        draw = Health;
    else if (id == "experience")
        draw = Experience;
    else if (id == "magnet")
        draw = Magnet;
    else if (id == "engine")
        draw = Engine;
    else if (id == "guard")
        draw = Guards;
    else if (id == "aircraft")
        draw = Aircraft;
    else if (id == "field")
        draw = Field;
    // Leaves before the plate is drawn, so an unknown id adds nothing to the list.
    if (!draw) return false;
    list->AddRectFilled(min, max, background, rounding);
    const float size = std::min(max.x - min.x, max.y - min.y);
    // Centres the square along the longer side: a box from (0, 0) to (100, 60) gives size 60 and
    // origin (20, 0).
    const Frame frame{{(min.x + max.x - size) * 0.5f, (min.y + max.y - size) * 0.5f}, size};
    draw(list, frame);
    return true;
}

}  // namespace dg
