// Credits: fireworks over the sky, a heading, and the credit rows sliding in
// from the left one after another. Any button, key or pad input leaves.
#include "ui/credits.h"

#include "core/display.h"
#include "core/game_state.h"
#include "rendering/game/motion.h"
#include "rendering/gfx/display_draw.h"
#include "rendering/gfx/render_scale.h"
#include "rendering/text/font_render.h"
#include "simulation/fx/background.h"
#include "simulation/fx/particle.h"
#include "simulation/game/in_game.h"
#include "util/rand.h"
#include "util/vec.h"
#include "rendering/fx/background_draw.h"
#include "rendering/fx/particle_draw.h"

#include <GL/gl.h>

namespace {

struct credits_row {
    const char *name;
    const char *roles;
};

// Who made the game: the team as a team, and our generators where they made
// the pictures and the sounds.
constexpr credits_row credits_rows[] = {
    {"The Kelvaris team", "Project Management, Design"},
    {"The Kelvaris engineers", "Programming, Design, Graphics, Sounds"},
    {"artgen, our picture generator", "Design, Graphics"},
    {"soundgen, our sound generator", "Music"},
    {nullptr, nullptr},
};
constexpr const char *HEADING = "THE KELVARIS TEAM";

constexpr int BURST_CHANCE = 18;    // one burst per this many ticks, on average
constexpr float BURST_AREA = 10.f;  // bursts centre in a square this wide around the origin
constexpr float BURST_REACH = 1.3f; // particles start up to this far out from the centre
constexpr int NUM_PALETTES = 7;
constexpr float CREDITS_DEPTH = -12.f;

// Rows slide 20 units per tick; row k sets off 600 k units further back, and
// its roles 300 units behind its name.
constexpr int SLIDE_SPEED = 20;
constexpr int ROW_START = 800;
constexpr int ROW_SPACING = 600;
constexpr int ROLES_LAG = 300;
constexpr int NAME_X = 20, ROLES_X = 60;
constexpr float NAME_SCALE = 1.2f, ROLES_SCALE = 0.8f, HEADING_SCALE = 1.6f;
constexpr float ROLES_COLOR[3] = {0.8f, 0.8f, 1.0f};

int credits_ticks = 0;
int credits_ticks_before = 0; // at the tick before, for frames drawn between ticks

void burst() {
    const float a = rand_float();
    const float b = rand_float();
    const int count = static_cast<int>(rand_int(150)) + 150;
    const int palette = static_cast<int>(rand_int(NUM_PALETTES));
    for (int i = 0; i < count; i++) {
        particle *p = particle_alloc();
        if (!p)
            break;
        p->lifetime = static_cast<int>(rand_int(20)) + 20;
        p->age = 0;
        p->palette = palette;
        p->width = (rand_float() * 0.1f + 0.6f) * 0.3f;
        p->length = (rand_float() * 0.4f + 2.8f) * 0.3f;
        p->pos = {(a - 0.5f) * BURST_AREA, (b - 0.5f) * BURST_AREA};
        p->dir.x = rand_float() - 0.5f;
        p->dir.y = rand_float() - 0.5f;
        if (vec2_length(&p->dir) != 0.f)
            vec2_normalize(&p->dir);
        p->pos = vec2_add(p->pos, vec2_scale(p->dir, rand_float() * BURST_REACH));
        p->decay = 0.96f;
        p->speed = rand_float() * 0.05f + 0.2f;
    }
}

int slide_offset(int start, int n) {
    return start >= n ? start - n : 0;
}

void draw_text_at(float x, int y, float scale, const char *text) {
    glPushMatrix();
    glTranslatef(x, static_cast<float>(y), 0.f);
    glScalef(scale, scale, scale);
    font_draw_text(font_medium, 0, 0, 1.f, "%s", text);
    glPopMatrix();
}

// State operations

void credits_tick(const game_state_table *) {
    particles_update();
    background_update();
    if (rand_int(BURST_CHANCE) == 0)
        burst();
    credits_ticks_before = credits_ticks;
    credits_ticks++;
}

// Where a row is at the moment of the frame, between its places at the last two ticks.
float row_x(int (*x_at)(int row, int ticks), int row) {
    return motion_between(static_cast<float>(x_at(row, credits_ticks_before)),
                          static_cast<float>(x_at(row, credits_ticks)));
}

void credits_draw(const game_state_table *) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(0.f, 0.f, CREDITS_DEPTH);
    skybox_draw();
    particles_draw();
    glPopMatrix();
    // The text stays sharp at any render scale.
    render_scale_scene_done();

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    display_push_virtual_screen();
    glColor3f(1.f, 1.f, 1.f);

    glPushMatrix();
    glTranslatef(VIRTUAL_WIDTH / 2.f, 40.f, 0.f);
    glScalef(HEADING_SCALE, HEADING_SCALE, HEADING_SCALE);
    glTranslatef(-font_text_width(font_medium, "%s", HEADING) / 2.f, 0.f, 0.f);
    font_draw_text(font_medium, 0, 0, 1.f, "%s", HEADING);
    glPopMatrix();

    for (int k = 0; credits_rows[k].name; k++) {
        glColor3f(1.f, 1.f, 1.f);
        draw_text_at(row_x(credits_name_x, k), 120 + 100 * k, NAME_SCALE,
                     credits_rows[k].name);
        glColor3fv(ROLES_COLOR);
        draw_text_at(row_x(credits_roles_x, k), 160 + 100 * k, ROLES_SCALE,
                     credits_rows[k].roles);
    }

    display_pop_virtual_screen();
    glPopAttrib();
}

void credits_leave_position(const game_state_table *, int, int) {
    enter_main_menu();
}
void credits_leave_code(const game_state_table *, int) {
    enter_main_menu();
}

} // namespace

const game_state_table credits_state = {
    credits_tick,          credits_draw,       state_ignore_position, credits_leave_position,
    state_ignore_position, credits_leave_code, credits_leave_code,
};

void credits_enter() {
    credits_ticks = credits_ticks_before = 0;
    current_arena = nullptr; // the sparks fly freely, without walls
    particles_clear();
}

int credits_elapsed_ticks() {
    return credits_ticks;
}

int credits_row_count() {
    int count = 0;
    while (credits_rows[count].name)
        count++;
    return count;
}

const char *credits_row_name(int k) {
    return credits_rows[k].name;
}
const char *credits_row_roles(int k) {
    return credits_rows[k].roles;
}

int credits_name_x(int k, int ticks) {
    return NAME_X - slide_offset(ROW_START + ROW_SPACING * k, ticks * SLIDE_SPEED);
}

int credits_roles_x(int k, int ticks) {
    return ROLES_X - slide_offset(ROW_START + ROW_SPACING * k + ROLES_LAG, ticks * SLIDE_SPEED);
}
