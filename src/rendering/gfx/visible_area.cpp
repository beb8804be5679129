// Which pieces of a mesh the visible part of the window can show: a
// sphere's box projected to the window, tested against the rectangle and
// the hole.
#include "rendering/gfx/visible_area.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace {

constexpr int MAX_HOLE_POINTS = 32;
// Pixels kept between a piece left out and the visible part: rasterizing
// snaps edges to fractions of a pixel.
constexpr float MARGIN = 2.f;
constexpr float NEAREST_W = 1e-3f; // clip w below which a point is taken as behind the eye

bool allowed_to_limit = true;
bool limited = false;
visible_rectangle rect;
vec2 hole[MAX_HOLE_POINTS];
int hole_count = 0;

void multiply(const GLfloat *a, const GLfloat *b, GLfloat *out) {
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) {
            float sum = 0.f;
            for (int k = 0; k < 4; k++)
                sum += a[4 * k + r] * b[4 * c + k];
            out[4 * c + r] = sum;
        }
}

// Whether a window point lies inside the convex hole, on the inner side of every edge.
bool inside_hole(float x, float y) {
    float sign = 0.f;
    for (int i = 0; i < hole_count; i++) {
        const vec2 a = hole[i], b = hole[(i + 1) % hole_count];
        const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        if (cross == 0.f)
            return false;
        if (sign == 0.f)
            sign = cross;
        else if ((cross > 0.f) != (sign > 0.f))
            return false;
    }
    return hole_count >= 3;
}

// Projection times modelview, and the viewport.
void current_transform(GLfloat *m, GLint *viewport) {
    GLfloat modelview[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    multiply(projection, modelview, m);
}

bool to_window(const GLfloat *m, const GLint *viewport, const float *p, vec2 *window) {
    float clip[4];
    for (int r = 0; r < 4; r++)
        clip[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
    if (clip[3] < NEAREST_W)
        return false;
    window->x = viewport[0] + (clip[0] / clip[3] + 1.f) * 0.5f * viewport[2];
    window->y = viewport[1] + (clip[1] / clip[3] + 1.f) * 0.5f * viewport[3];
    return true;
}

} // namespace

bool visible_area_window_point(const vec3 &point, vec2 *window) {
    GLfloat m[16];
    GLint viewport[4];
    current_transform(m, viewport);
    const float p[3] = {point.x, point.y, point.z};
    return to_window(m, viewport, p, window);
}

void visible_area_set(const visible_rectangle &rectangle, const vec2 *points, int points_count) {
    limited = allowed_to_limit;
    rect = rectangle;
    hole_count = points_count <= MAX_HOLE_POINTS ? points_count : 0;
    std::copy(points, points + hole_count, hole);
}

void visible_area_clear() {
    limited = false;
}

void visible_area_allow(bool allowed) {
    allowed_to_limit = allowed;
    limited = limited && allowed;
}

bool visible_area_misses(const vec3 &centre, float radius) {
    if (!limited)
        return false;
    GLfloat m[16];
    GLint viewport[4];
    current_transform(m, viewport);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int corner = 0; corner < 8; corner++) {
        const float p[3] = {centre.x + (corner & 1 ? radius : -radius),
                            centre.y + (corner & 2 ? radius : -radius),
                            centre.z + (corner & 4 ? radius : -radius)};
        vec2 w;
        if (!to_window(m, viewport, p, &w))
            return false;
        x0 = std::min(x0, w.x);
        x1 = std::max(x1, w.x);
        y0 = std::min(y0, w.y);
        y1 = std::max(y1, w.y);
    }
    x0 -= MARGIN;
    y0 -= MARGIN;
    x1 += MARGIN;
    y1 += MARGIN;
    if (x1 < rect.x || y1 < rect.y || x0 > rect.x + rect.width || y0 > rect.y + rect.height)
        return true;
    return inside_hole(x0, y0) && inside_hole(x1, y0) && inside_hole(x0, y1) && inside_hole(x1, y1);
}
