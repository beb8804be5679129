// The water's frame: the backdrop rendered into a square texture through a
// projection whose section at z = 0 is exactly the water square, then the
// backdrop on screen and, masked to the arena, the sheet of strips that
// shows the texture bent by the ripples with the environment map on top.
// The texture is filled through a framebuffer object, or, where the driver
// has none, copied from the corner of the window's back buffer.
#include "rendering/fx/water_draw.h"

#include "core/display.h"
#include "core/options.h"
#include "core/settings.h"
#include "rendering/fx/water_sheet.h"
#include "rendering/fx/water_sheet_pixels.h"
#include "rendering/gfx/display_draw.h"
#include "rendering/gfx/frame_parts.h"
#include "rendering/gfx/render_scale.h"
#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/visible_area.h"
#include "rendering/gfx/shader.h"
#include "simulation/entities/arena.h"
#include "simulation/fx/background.h"
#include "simulation/fx/water.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"
#include "rendering/game/in_game_draw.h"
#include "rendering/fx/background_draw.h"
#include "rendering/entities/arena_draw.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>

namespace {

constexpr int F = WATER_FINE;
constexpr int TARGET_SIZES[3] = {128, 256, 512};  // pixels on a side, by water detail
constexpr float CELL = 2.f * WATER_HALF_SIZE / F; // world units between sheet vertices
constexpr int STRIPS = F - 1;
constexpr int STRIP_CELLS = F - 2;                     // quads along a strip
constexpr float NEAR_PLANE = 0.1f, FAR_PLANE = 5000.f; // world units, as the window's projection
constexpr float FILTER_MARGIN_TEXELS = 2.f;
constexpr int MAX_ARENA_POINTS = 20;

// The target is drawn again only once the backdrop has moved enough to
// tell: after three ticks of its slow turn (whatever number of frames they
// took), as soon as the camera has drifted by a quarter of a unit (as far
// as it goes in a fast tick), and at once for any change of the backdrop's
// orientation, the level or the part of the target the sheet samples. Seen
// through the ripples and the veil, a picture at most two ticks behind (a
// fifteenth of a second) looks the same, while the ripples themselves move
// at every frame.
constexpr float STALE_TURN_DEGREES = 2.5f * BACKDROP_TURN;
constexpr float STALE_CAMERA_DRIFT = 0.25f; // world units
// Drawn whole, the target made one frame in three half as slow again as
// the others, which is almost all filling. Once it is behind, it is drawn
// again in bands across its rows instead, one band a frame in turn, each
// with the backdrop of its own frame: the cost is the same, spread over
// three frames, and the later bands show a fresher picture. Neighbours a
// frame or two apart meet unseen under the ripples.
constexpr int TARGET_BANDS = 3;
constexpr int LONGEST_BAND_GAP_TICKS = 10; // a third of a second without the water drawn
// The target is drawn a little beyond the part sampled, so that ripples
// spreading a little further do not need it again at once: a 32nd of its side.
constexpr int GROWTH_MARGIN_SHARE = 32;

// What a band of the target shows.
struct band_view {
    float backdrop_angle;
    GLfloat view[16]; // the camera's translation and the backdrop's orientation
};

// What the target shows, while valid: the part drawn and each band's
// moment, and the band to draw next while a turn of bands is under way.
struct target_view {
    bool valid;
    int level;
    int x, y, width, height;
    band_view bands[TARGET_BANDS];
    int next_band; // -1 between turns
    int32_t tics;  // the game's tick at its last frame
};
target_view shown = {};
long target_draws = 0;

int envmap_texture = 0;
int target_size = 0;
bool target_uses_fbo = false;
GLuint target_texture = 0, framebuffer = 0, depth_buffer = 0;

// How far the sheet's coarse blocks may let a texture coordinate stray from
// the fine grid's: a quarter of a texel, a fraction of a pixel on screen in
// a picture the ripples bend by many texels from one tick to the next.
constexpr float SHEET_TOLERANCE_TEXELS = 0.25f;

// The sheet's vertices never move; only their texture coordinates change.
vec2 sheet_positions[F * F];
GLushort sheet_indices[WATER_SHEET_MAX_INDICES];
// The cells of each strip under the arena: those in its bounding box but off
// its corners would only be masked out, after costing their triangles all the same.
int16_t strip_first[STRIPS], strip_last[STRIPS];
bool sheet_built = false;

void build_sheet() {
    for (int k = 0; k < F; k++)
        for (int i = 0; i < F; i++)
            sheet_positions[k * F + i] = {-WATER_HALF_SIZE + CELL * k, -WATER_HALF_SIZE + CELL * i};
    sheet_built = true;
}

// Without framebuffer objects of its own the target is drawn in the corner
// of the picture the scene is drawn into, so it can be no larger than that.
int target_size_for_detail() {
    int size = TARGET_SIZES[options.water_detail];
    if (!target_uses_fbo)
        while (size > render_scale_scene_width() || size > render_scale_scene_height())
            size /= 2;
    return size;
}

// Off-axis perspective from the camera whose section at z = 0 is the water
// square: (x, y, 0) lands at ((x + 7.2) / 14.4, (y + 7.2) / 14.4) of the target.
void load_target_projection() {
    const float cx = gc.cam_x, cy = gc.cam_y, cz = gc.cam_z;
    const float g = cz / -WATER_HALF_SIZE;
    const float depth_scale = -(FAR_PLANE + NEAR_PLANE) / (FAR_PLANE - NEAR_PLANE);
    const float depth_offset = -2.f * FAR_PLANE * NEAR_PLANE / (FAR_PLANE - NEAR_PLANE);
    // Column by column.
    // clang-format off
    const GLfloat m[16] = {g, 0.f, 0.f, 0.f,
                           0.f, g, 0.f, 0.f,
                           cx / WATER_HALF_SIZE, cy / WATER_HALF_SIZE, depth_scale, -1.f,
                           0.f, 0.f, depth_offset, 0.f};
    // clang-format on
    glLoadMatrixf(m);
}

// The cells of the sheet under the arena, one more on every side: only
// their pixels can pass the mask, so the rest of the sheet need not be drawn.
struct cell_range {
    int first_strip, last_strip; // k, along world x
    int first_cell, last_cell;   // i, along world y
};

cell_range arena_cells() {
    float min_x = current_arena->verts[0].x, max_x = min_x;
    float min_y = current_arena->verts[0].y, max_y = min_y;
    for (int v = 1; v < current_arena->num_verts; v++) {
        min_x = std::min(min_x, current_arena->verts[v].x);
        max_x = std::max(max_x, current_arena->verts[v].x);
        min_y = std::min(min_y, current_arena->verts[v].y);
        max_y = std::max(max_y, current_arena->verts[v].y);
    }
    auto cell_of = [](float w, int offset, int last) {
        return std::clamp(static_cast<int>(std::floor((w + WATER_HALF_SIZE) / CELL)) + offset, 0,
                          last);
    };
    return {cell_of(min_x, -1, STRIPS - 1), cell_of(max_x, 1, STRIPS - 1),
            cell_of(min_y, -1, STRIP_CELLS - 1), cell_of(max_y, 1, STRIP_CELLS - 1)};
}

// The part of the target the sheet can sample this frame: every sample lies
// between the scene coordinates of its triangle's corners, widened by what a
// linear filter reaches. Near the texture's edges the repeat wrap could reach
// the far side, so there the whole side is kept. Rendering only this part
// changes no texel the sheet samples.
void sampled_region(const cell_range &cells, int *x, int *y, int *width, int *height) {
    const vec2 *coords = water_scene_coords();
    float s0 = 1.f, s1 = 0.f, t0 = 1.f, t1 = 0.f;
    for (int k = cells.first_strip; k <= cells.last_strip + 1; k++)
        for (int i = cells.first_cell; i <= cells.last_cell + 1; i++) {
            const vec2 c = coords[k * F + i];
            s0 = std::min(s0, c.x);
            s1 = std::max(s1, c.x);
            t0 = std::min(t0, c.y);
            t1 = std::max(t1, c.y);
        }
    auto span = [](float low, float high, int *start, int *length) {
        const float first = std::floor(low * target_size) - FILTER_MARGIN_TEXELS;
        const float last = std::ceil(high * target_size) + FILTER_MARGIN_TEXELS;
        if (first < 0.f || last > target_size || first > last) {
            *start = 0;
            *length = target_size;
        } else {
            *start = static_cast<int>(first);
            *length = static_cast<int>(last) - *start;
        }
    };
    span(s0, s1, x, width);
    span(t0, t1, y, height);
}

// Whether the target shows the level, its orientation and the part the
// sheet samples; its bands may still be behind in the backdrop's turn or
// the camera's place.
bool target_holds(int level, const GLfloat *view, int x, int y, int width, int height) {
    if (!shown.valid || shown.level != level)
        return false;
    if (x < shown.x || y < shown.y || x + width > shown.x + shown.width ||
        y + height > shown.y + shown.height)
        return false;
    for (const band_view &band : shown.bands)
        for (int i = 0; i < 12; i++)
            if (view[i] != band.view[i])
                return false;
    return true;
}

// Whether a band has fallen behind by the limits above.
bool band_behind(const band_view &band, const GLfloat *view) {
    if (std::fabs(background_backdrop_angle() - band.backdrop_angle) > STALE_TURN_DEGREES)
        return true;
    const float dx = view[12] - band.view[12], dy = view[13] - band.view[13],
                dz = view[14] - band.view[14];
    return dx * dx + dy * dy + dz * dz > STALE_CAMERA_DRIFT * STALE_CAMERA_DRIFT;
}

// Draws the rectangle of the target with the backdrop of this moment.
void draw_into_target(int level, int x, int y, int width, int height) {
    target_draws++;
    render_scale_leave_scene();
    if (target_uses_fbo)
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glViewport(0, 0, target_size, target_size);
    glPushAttrib(GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    load_target_projection();
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    visible_area_set({x, y, width, height}, nullptr, 0);
    background_draw(level, 0.f, 1);
    visible_area_clear();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();

    if (!target_uses_fbo) {
        glBindTexture(GL_TEXTURE_2D, target_texture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, x, y, width, height);
    }
    render_scale_bind_scene();
}

void draw_band(int level, int b, const band_view &now) {
    const int first = shown.y + shown.height * b / TARGET_BANDS;
    const int end = shown.y + shown.height * (b + 1) / TARGET_BANDS;
    draw_into_target(level, shown.x, first, shown.width, end - first);
    shown.bands[b] = now;
}

void render_target(int level, const cell_range &cells) {
    int x, y, width, height;
    sampled_region(cells, &x, &y, &width, &height);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(gc.cam_x, gc.cam_y, gc.cam_z);
    lights_setup();
    backdrop_orientation();
    band_view now = {background_backdrop_angle(), {}};
    glGetFloatv(GL_MODELVIEW_MATRIX, now.view);
    // Bands keep up with a backdrop that turns a little from one frame to
    // the next; a target left from another game, or not drawn for a while,
    // is drawn again whole, so no frame shows bands of another moment.
    if (gc.tics < shown.tics || gc.tics - shown.tics > LONGEST_BAND_GAP_TICKS)
        shown.valid = false;
    shown.tics = gc.tics;
    if (target_holds(level, now.view, x, y, width, height)) {
        // A turn of bands goes on; a new one begins once the first band,
        // the oldest, has fallen behind.
        if (shown.next_band < 0 && band_behind(shown.bands[0], now.view))
            shown.next_band = 0;
        if (shown.next_band >= 0) {
            draw_band(level, shown.next_band, now);
            if (++shown.next_band == TARGET_BANDS)
                shown.next_band = -1;
        }
        glPopMatrix();
        return;
    }
    const int margin = target_size / GROWTH_MARGIN_SHARE;
    const int right = std::min(target_size, x + width + margin);
    const int top = std::min(target_size, y + height + margin);
    x = std::max(0, x - margin);
    y = std::max(0, y - margin);
    shown.valid = true;
    shown.level = level;
    shown.x = x;
    shown.y = y;
    shown.width = right - x;
    shown.height = top - y;
    shown.next_band = -1;
    for (band_view &band : shown.bands)
        band = now;
    draw_into_target(level, shown.x, shown.y, shown.width, shown.height);
    glPopMatrix();
}

// Stencil 1 inside the arena. Depth plays no part: the mask only marks pixels.
void mask_to_arena() {
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    arena_draw_fill(current_arena);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// The backdrop on screen cannot show under the arena: the mask keeps it out
// there (and without a stencil buffer the opaque sheet covers it).
void hide_arena() {
    vec2 hole[MAX_ARENA_POINTS];
    const int points = std::min(current_arena->num_verts, MAX_ARENA_POINTS);
    bool seen = true; // a corner behind the eye leaves no hole
    for (int v = 0; v < points; v++) {
        const vec3 corner = {current_arena->verts[v].x, current_arena->verts[v].y, 0.f};
        seen = visible_area_window_point(corner, &hole[v]) && seen;
    }
    visible_area_set({0, 0, render_scale_scene_width(), render_scale_scene_height()}, hole,
                     seen ? points : 0);
}

void draw_sheet(const cell_range &cells) {
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, target_texture);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(envmap_texture));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glDisable(GL_CULL_FACE);
    glColor4fv(options.general->water_color);

    glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, water_scene_coords());
    glClientActiveTextureARB(GL_TEXTURE1_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, water_env_coords());
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, sheet_positions);
    water_sheet_polygon_cells(current_arena->verts, current_arena->num_verts,
                              {-WATER_HALF_SIZE, CELL, STRIPS, STRIP_CELLS}, strip_first,
                              strip_last);
    const water_sheet_cells sheet_cells = {cells.first_strip, cells.last_strip, cells.first_cell,
                                           cells.last_cell,     strip_first,      strip_last};
    const water_sheet_tolerance tolerance = {static_cast<float>(target_size),
                                             static_cast<float>(texture_width(envmap_texture)),
                                             SHEET_TOLERANCE_TEXELS};
    const int count = water_sheet_build(water_scene_coords(), water_env_coords(), F, sheet_cells,
                                        tolerance, sheet_indices);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, sheet_indices);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// The sheet of a scaled scene, per pixel over the cells' rectangle.
void draw_sheet_pixels(const cell_range &cells) {
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    const water_pixels_grid grid = {F, -WATER_HALF_SIZE, CELL};
    const vec2 lower = {-WATER_HALF_SIZE + CELL * cells.first_strip,
                        -WATER_HALF_SIZE + CELL * cells.first_cell};
    const vec2 upper = {-WATER_HALF_SIZE + CELL * (cells.last_strip + 1),
                        -WATER_HALF_SIZE + CELL * (cells.last_cell + 1)};
    water_sheet_pixels_draw(grid, water_scene_coords(), water_env_coords(), lower, upper,
                            target_texture, texture_gl_id(envmap_texture),
                            options.general->water_color);
}

void make_target() {
    target_size = target_size_for_detail();

    if (target_uses_fbo) {
        glGenFramebuffersEXT(1, &framebuffer);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        glGenRenderbuffersEXT(1, &depth_buffer);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth_buffer);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, target_size,
                                 target_size);
    }

    glGenTextures(1, &target_texture);
    glBindTexture(GL_TEXTURE_2D, target_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target_size, target_size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);

    if (target_uses_fbo) {
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                  target_texture, 0);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT,
                                     GL_RENDERBUFFER_EXT, depth_buffer);
        display_bind_screen_framebuffer();
    }
}

void free_target() {
    shown.valid = false;
    glDeleteTextures(1, &target_texture);
    target_texture = 0;
    if (target_uses_fbo) {
        glDeleteFramebuffersEXT(1, &framebuffer);
        glDeleteRenderbuffersEXT(1, &depth_buffer);
        framebuffer = depth_buffer = 0;
    }
    target_size = 0;
}

} // namespace

void water_init() {
    if (!envmap_texture)
        envmap_texture = texture_load_png("envmap.png");
    if (!sheet_built)
        build_sheet();
    target_uses_fbo = options.general->has_fbo != 0;
    make_target();
    if (!water_sheet_pixels_ready())
        water_sheet_pixels_init(F);
}

void water_release() {
    free_target();
}

void water_draw() {
    const int level = gc.cur_level;
    const cell_range cells = arena_cells();
    // Drawn in the corner of the scene's picture, the target must fit in it
    // at the scale of this frame.
    if (target_size != target_size_for_detail()) {
        free_target();
        make_target();
    }
    render_target(level, cells);
    frame_part_done(FRAME_PART_WATER_TARGET);

    glViewport(0, 0, render_scale_scene_width(), render_scale_scene_height());
    // The copy path drew the target in the corner of the scene's picture;
    // otherwise the picture is as the frame's start cleared it.
    if (!target_uses_fbo)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    mask_to_arena();
    // The sheet is opaque and covers the whole arena, so the backdrop is
    // only drawn where the sheet will not be: the same picture for a good
    // deal less filling. (Without a stencil buffer the test always passes.)
    glStencilFunc(GL_NOTEQUAL, 1, 1);
    hide_arena();
    glPushMatrix();
    backdrop_orientation();
    background_draw(level, backdrop_fade(), 1);
    glPopMatrix();
    visible_area_clear();
    frame_part_done(FRAME_PART_BACKDROP);
    glStencilFunc(GL_EQUAL, 1, 1);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    if (render_scale_current() < 1.f && water_sheet_pixels_ready())
        draw_sheet_pixels(cells);
    else
        draw_sheet(cells);
    glPopAttrib();
    glPopAttrib();
    frame_part_done(FRAME_PART_WATER_SHEET);
}

void water_target_forget() {
    shown.valid = false;
}

int water_target_size() {
    return target_size;
}
unsigned water_target_texture() {
    return target_texture;
}
long water_target_draws() {
    return target_draws;
}
