// HUD items, drawn in order over the 3-D scene.
#include "rendering/game/hud.h"

#include "core/display.h"
#include "core/settings.h"
#include "rendering/gfx/display_draw.h"
#include "rendering/gfx/gl_util.h"
#include "rendering/text/font_render.h"
#include "simulation/entities/arena.h"
#include "simulation/entities/ship.h"
#include "simulation/game/dump.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"
#include "simulation/game/scoring.h"
#include "rendering/game/motion.h"
#include "rendering/game/scoring_draw.h"
#include "rendering/entities/ship_draw.h"
#include "rendering/entities/arena_draw.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace {

// Ten seconds, at the 30 ticks a second that hud_wave_seconds divides by.
constexpr int HURRY_TICKS = 300; // the wave timer warns below this
constexpr float ICON_SIZE = 19.2f;
constexpr int MAX_ICONS = 3;     // more reserve ships show as one icon and a count
constexpr float MAP_SCALE = 0.47f;
constexpr float BANNER_TICKS = 80.f;

// Stays 0 until hud_init loads it; the HUD itself does not draw it but hands it out through
// hud_crosshair_texture.
int crosshair_texture = 0;

// The HUD draws on the whole window in virtual units (display_push_window_screen):
// its items keep to the window's corners and edges, and what belongs in the
// middle keeps its place in the 800 x 600 screen centred in the window.
// How far the window's right and bottom edges lie beyond the 800 x 600 screen's.
float beyond_right() {
    return display_units_width() - VIRTUAL_WIDTH;
}
float beyond_bottom() {
    return display_units_height() - VIRTUAL_HEIGHT;
}

// Moves the drawing onto the 800 x 600 screen centred in the window.
void to_centred_screen() {
    // Half of the excess goes on each side: in a window 1000 units wide, x = 400 lands on 500, the
    // middle.
    glTranslatef(beyond_right() * 0.5f, beyond_bottom() * 0.5f, 0.f);
}

// The width at scale 1, so callers multiply it by the scale they draw with. Passing the text
// through "%s" keeps a percent sign in it from being read as a format.
float text_width(font_render_info *font, const char *text) {
    return static_cast<float>(font_text_width(font, "%s", text));
}

void draw_score() {
    glPushMatrix();
    glTranslatef(4.f, 23.f, 0.f);
    // Drawn in the white that hud_draw sets, as no colour is chosen here.
    draw_number(gc.score, 1, 6);
    if (gc.multiplier > 1) {
        glColor3f(1.f, 0.8f, 0.f);
        glTranslatef(370.f, 0.f, 0.f);
        font_draw_text(font_medium, 0, 0, 1.f, "x");
        glTranslatef(32.f, 2.f, 0.f);
        font_draw_text(font_medium, 0, 0, 1.5f, "%d", gc.multiplier);
    }
    glPopMatrix();
}

bool hurrying() { return ship.alive && gc.wave_timer < HURRY_TICKS; }

void draw_wave_time() {
    const int w0 = digit_widths[0];
    glPushMatrix();
    glLoadIdentity();
    // Leaves room for three digits of the width of a zero before x = 792, moved out to the
    // window's right edge. The width comes from hud_init, which must have run.
    glTranslatef(792.f - 3 * w0 + beyond_right(), 23.f, 0.f);
    if (hurrying()) {
        // Green and blue swing together, so the time pulses between white and red, once in about
        // 31 ticks (2 pi / 0.2).
        const float v = 0.4f + 0.6f * (0.5f + std::sin(0.2f * gc.tics));
        glColor3f(1.f, v, v);
    } else {
        glColor3f(1.f, 1.f, 1.f);
    }
    draw_number(hud_wave_seconds(gc.wave_timer), 1, 3);
    glTranslatef(1.8f * w0, 0.7f * font_medium->size, 0.f);
    glScalef(0.6f, 0.6f, 1.f);
    draw_number(hud_wave_hundredths(gc.wave_timer), 1, 2);
    glPopMatrix();
}

void draw_hurry_up() {
    // The whole-number division makes the warning blink in fives: hidden for ticks 0 to 4, shown
    // for 5 to 9, hidden again for 10 to 14.
    if (inner_state.state != IS_IN_GAME || !hurrying() || (gc.tics / 5) % 2 == 0)
        return;
    glPushMatrix();
    glLoadIdentity();
    to_centred_screen();
    // 0.6 is half of the 1.2 the text is drawn at, which centres it: a width of 200 is drawn 240
    // wide and starts at 280.
    glTranslatef(400.f - 0.6f * text_width(font_medium, "HURRY UP!"), 150.f, 0.f);
    glColor4f(1.f, 0.f, 0.f, 0.5f);
    font_draw_text(font_medium, 0, 0, 1.2f, "HURRY UP!");
    glPopMatrix();
}

void icon_quad() {
    glBegin(GL_QUADS);
    glTexCoord2f(0.f, 0.f);
    glVertex2f(0.f, 0.f);
    glTexCoord2f(1.f, 0.f);
    glVertex2f(ICON_SIZE, 0.f);
    glTexCoord2f(1.f, 1.f);
    glVertex2f(ICON_SIZE, ICON_SIZE);
    glTexCoord2f(0.f, 1.f);
    glVertex2f(0.f, ICON_SIZE);
    glEnd();
}

void draw_reserve_ships() {
    glPushMatrix();
    glColor3f(1.f, 1.f, 1.f);
    glTranslatef(8.f, 34.f, 0.f);
    // Popped before the count is written, so the icon's texture and blending do not carry over
    // into the text. Each branch must pop exactly once.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(ship_icon_texture()));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With no lives the loop draws nothing; with five, the other branch draws one icon and "x5".
    if (gc.lives <= MAX_ICONS) {
        for (int i = 0; i < gc.lives; i++) {
            icon_quad();
            glTranslatef(ICON_SIZE, 0.f, 0.f);
        }
        glPopAttrib();
    } else {
        icon_quad();
        glPopAttrib();
        glTranslatef(23.2f, 12.f, 0.f);
        font_draw_text(font_medium, 0, 0, 0.36f, "x");
        glTranslatef(13.6f, 1.2f, 0.f);
        font_draw_text(font_medium, 0, 0, 0.64f, "%d", gc.lives);
    }
    glPopMatrix();
}

void draw_wave_map() {
    // The line width, smoothing and additive blending set below would otherwise reach the items
    // drawn after the map.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glLineWidth(1.5f);
    glPushMatrix();
    glTranslatef(20.f, 540.f + beyond_bottom(), 0.f);
    glScalef(3.5f, 3.5f, 1.f);
    const level *lvl = levels[gc.cur_level];
    for (int i = 0; i < lvl->num_waves; i++) {
        const arena *a = lvl->waves[i]->arena;
        const float turn = hud_map_turn(a->center.y);
        const bool current = i == gc.cur_wave;
        glPushMatrix();
        // The arena's turn runs across the map and its center.x down it. A turn of 270 folds to
        // 90, which is 42.3 map units, or about 148 screen units after the scale of 3.5.
        glTranslatef(turn * MAP_SCALE, a->center.x * MAP_SCALE, 0.f);
        // Turns y upwards for the border; the negative y scale further down cancels it, so that
        // the wave's number stands upright.
        glScalef(1.f, -1.f, 1.f);
        arena_draw_border(a, current ? 1.f : 0.3f, current ? 3 : 2);
        if (current)
            glColor4f(1.f, 1.f, 0.f, 0.8f);
        else
            glColor4f(1.f, 1.f, 1.f, 0.24f);
        glScalef(0.15f, -0.15f, 0.15f);
        const int width = font_text_width(font_medium, "%d", i + 1);
        font_draw_text(font_medium, -width / 2, 0, 1.f, "%d", i + 1);
        glPopMatrix();
    }
    glPopMatrix();
    glPopAttrib();
}

// The slide of a get-ready banner: in from the left over a ticks, out to the right over the last b.
float banner_slide(float a, float b) {
    // The result is a share of the banner's travel: -1 at the start, 0 at rest, 1 at BANNER_TICKS.
    // With a = 16.8 and b = 4.8, tick 8.4 gives -0.5, ticks 16.8 to 75.2 give 0, and tick 77.6
    // gives 0.5.
    const float t = static_cast<float>(inner_state.tics);
    if (t < a)
        return -(1.f - t / a);
    if (t > BANNER_TICKS - b)
        return (t - (BANNER_TICKS - b)) / b;
    return 0.f;
}

void draw_get_ready() {
    glPushMatrix();
    to_centred_screen();
    // The banners slide in from beyond the window's left edge and out beyond its right.
    const float reach = display_units_width() / VIRTUAL_WIDTH;
    char text[64];
    // Only a level's first wave announces the level. The three banners travel 600, 800 and 1200
    // units times reach, so they move at different speeds.
    if (gc.cur_wave == 0) {
        std::snprintf(text, sizeof text, "LEVEL %d", gc.cur_level + 1);
        const int w = static_cast<int>(1.6f * text_width(font_big, text));
        glColor3f(1.f, 1.f, 1.f);
        font_draw_text(font_big,
                       static_cast<int>(400 - w / 2 + 600 * reach * banner_slide(16.8f, 4.8f)), 300,
                       1.6f, "%s", text);
    }
    // The numbers are the level and the wave within it, both counted from 1, not a wave out of a
    // total.
    std::snprintf(text, sizeof text, "Wave %d / %d", gc.cur_level + 1, gc.cur_wave + 1);
    glColor3f(1.f, 1.f, 1.f);
    font_draw_text(font_big,
                   static_cast<int>(400 - text_width(font_big, text) / 2 +
                                    800 * reach * banner_slide(19.2f, 7.2f)),
                   402, 1.f, "%s", text);
    glColor4f(1.f, 0.6f, 0.2f, 1.f);
    font_draw_text(font_medium,
                   static_cast<int>(400 - text_width(font_medium, "get ready!") / 2 +
                                    1200 * reach * banner_slide(19.2f, 9.6f)),
                   450, 1.f, "get ready!");
    glPopMatrix();
}

void draw_powerup_timers() {
    glPushMatrix();
    glTranslatef(beyond_right(), beyond_bottom(), 0.f);
    glColor3f(1.f, 1.f, 1.f);
    float y = 580.f;
    for (int k = 0; k < NUM_POWERUP_KINDS; k++) {
        const int t = ship.powerup_ticks[k];
        const int duration = powerup_durations[k];
        // Also keeps a duration of zero out of the division below. Skipped kinds do not move y, so
        // the bars stack upwards without gaps.
        if (t <= 0 || duration <= 0)
            continue;
        const char *name = powerup_settings_table[k]->text->string;
        glColor3f(1.f, 0.f, 0.f);
        font_draw_text(font_small, static_cast<int>(576 - text_width(font_small, name)),
                       static_cast<int>(y + 6), 1.f, "%s", name);
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
        // The frame and bar are plain colours, so texturing goes off for them; the pop restores it
        // for the next name.
        glDisable(GL_TEXTURE_2D);
        glBegin(GL_LINE_LOOP);
        glVertex2f(582.f, y);
        glVertex2f(782.f, y);
        glVertex2f(782.f, y + 10.f);
        glVertex2f(582.f, y + 10.f);
        glEnd();
        // The bar fills the 196 units inside the frame in proportion to the ticks left: 150 of 600
        // ends at 584 + 49 = 633.
        const float right = 584.f + 196.f * t / duration;
        glBegin(GL_QUADS);
        glColor3f(1.f, 0.f, 0.f);
        glVertex2f(584.f, y + 1.f);
        glVertex2f(right, y + 1.f);
        glColor3f(0.5f, 0.f, 0.f);
        glVertex2f(right, y + 8.f);
        glVertex2f(584.f, y + 8.f);
        glEnd();
        glPopAttrib();
        y -= 15.f;
    }
    glPopMatrix();
}

void draw_in_game_messages() {
    // Blinks in fives like the hurry warning, last showing for ticks 75 to 79.
    if (gc.multiplier != 1 && gc.multiplier_tics <= 80 && (gc.multiplier_tics / 5) % 2 == 1) {
        char text[32];
        std::snprintf(text, sizeof text, "x%d MULTIPLIER", gc.multiplier);
        glColor4f(1.f, 1.f, 1.f, 0.5f);
        glPushMatrix();
        to_centred_screen();
        font_draw_text(font_medium, static_cast<int>(400 - text_width(font_medium, text) * 1.2f / 2), 450,
                       1.2f, "%s", text);
        glPopMatrix();
    }
    if (gc.combo_display_tics > 0) {
        if ((gc.combo_display_tics / 5) % 2 == 1) {
            glColor4f(1.f, 1.f, 0.f, 0.7f);
            glPushMatrix();
            glTranslatef(4.f, 74.f, 0.f);
            font_draw_text(font_medium, 0, 0, 0.9f, "%d", gc.combo_display_count);
            // The number is drawn at 0.9, so its width is scaled alike to start the word right
            // where it ends.
            glTranslatef(0.9f * font_text_width(font_medium, "%d", gc.combo_display_count), 0.f, 0.f);
            font_draw_text(font_medium, 0, 0, 0.6f, " COMBO!");
            glPopMatrix();
        }
        // Counted in drawn frames: the message lasts 60 frames whatever the tick
        // rate. Between ticks only the first frame after a tick counts, so
        // frames drawn more often do not cut it short.
        if (motion_frame_shows_new_tick())
            gc.combo_display_tics--;
    }
}

void draw_wave_cleared() {
    const bool cleared = inner_state.state == IS_WAVE_CLEARED;
    const float t = static_cast<float>(inner_state.tics);
    // Fades in while the wave is cleared, then out during the transition, where max holds it at 0
    // once the time is up.
    const float a = cleared ? t / WAVE_CLEARED_TICKS : std::max(0.f, 1.f - t / LAST_WAVE_TRANSITION_TICKS);
    // Carries the count on from the state before, so the text keeps growing without a jump when
    // the transition starts its ticks at 0. The scale is 0.5 at first, 1 after 15 ticks and 1.5
    // after 30.
    const float l = cleared ? t : t + WAVE_CLEARED_TICKS;
    const float s = l * 4.f / 120.f + 0.5f;
    char text[48];
    glPushMatrix();
    to_centred_screen();
    std::snprintf(text, sizeof text, "wave %d cleared", gc.cur_wave + 1);
    glColor4f(a, 0.6f * a, 0.2f * a, a);
    font_draw_text(font_medium, static_cast<int>(400 - static_cast<int>(s * text_width(font_medium, text)) / 2),
                   300, s, "%s", text);
    // Works the bonus out for display only; nothing is added to the score here.
    if (gc.wave_timer > TIME_BONUS_THRESHOLD) {
        std::snprintf(text, sizeof text, "TIME BONUS: %d", gc.wave_timer * TIME_BONUS_PER_TICK);
        glColor4f(1.f, 1.f, 1.f, a);
        font_draw_text(font_medium, static_cast<int>((800 - text_width(font_medium, text)) * 0.5f), 450, 1.f,
                       "%s", text);
    }
    glPopMatrix();
}

// On the virtual screen: the statistics tables keep their 800 x 600 layout, centred.
void draw_tables() {
    const float t = static_cast<float>(inner_state.tics);
    switch (inner_state.state) {
    case IS_GAME_OVER_TALLY:
        draw_stats_table(stats_table_rows, GAME_OVER_ROWS, "GAME OVER",
                         t < TALLY_FADE_TICKS ? t / TALLY_FADE_TICKS : 1.f);
        break;
    case IS_GAME_OVER:
        draw_stats_table(stats_table_rows, GAME_OVER_ROWS, "GAME OVER", 1.f);
        break;
    case IS_LEVEL_CLEARED_TALLY:
    case IS_LEVEL_TRANSITION: {
        char title[32];
        std::snprintf(title, sizeof title, "LEVEL %d CLEARED", gc.cur_level + 1);
        // The transition shows the same table as the tally before it, fading out where that one
        // faded in.
        const float alpha = inner_state.state == IS_LEVEL_CLEARED_TALLY
                                ? std::min(t / TALLY_FADE_TICKS, 1.f)
                                : std::max(0.f, 1.f - t / TALLY_FADE_TICKS);
        draw_stats_table(stats_table_rows, LEVEL_CLEARED_ROWS, title, alpha);
        break;
    }
    default:
        break;
    }
}

void draw_state_items() {
    switch (inner_state.state) {
    case IS_GET_READY:
        draw_get_ready();
        draw_powerup_timers();
        break;
    case IS_IN_GAME:
        draw_in_game_messages();
        draw_powerup_timers();
        break;
    case IS_WAVE_CLEARED:
    case IS_WAVE_TRANSITION:
        draw_wave_cleared();
        break;
    default:
        break; // the statistics tables, drawn on the virtual screen
    }
}

void draw_serializing() {
    if (!dump_is_on())
        return;
    glColor4f(1.f, 0.f, 0.f, 1.f);
    // Centred without to_centred_screen, because hud_draw calls this on the virtual screen,
    // already 800 wide.
    font_draw_text(font_big, static_cast<int>((800 - text_width(font_big, "SERIALIZING")) * 0.5f), 300, 1.f,
                   "SERIALIZING");
}

} // namespace

void hud_init() {
    // Needs font_medium loaded, and must run before the first hud_draw, since draw_wave_time
    // places its digits by these widths.
    for (int c = 0; c < 10; c++)
        digit_widths[c] = font_text_width(font_medium, "%c", '0' + c);
    crosshair_texture = texture_load_png("crosshair-arrow.png");
}

int hud_crosshair_texture() { return crosshair_texture; }

int hud_wave_seconds(int wave_timer) { return wave_timer / 30; }

// Takes the whole seconds off the total in hundredths: 100 ticks give 333 - 3 * 100 = 33, shown
// beside hud_wave_seconds' 3 as 3.33 seconds.
int hud_wave_hundredths(int wave_timer) { return wave_timer * 100 / 30 - (wave_timer * 100 / 3000) * 100; }

// Subtracts half a turn at most once, so a turn from 0 up to 360 comes out below 180: 180 gives 0
// and 270 gives 90.
float hud_map_turn(float turn) { return turn >= 180.f ? turn - 180.f : turn; }

void hud_draw() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // The items up to the state's own use window units, so they can reach its edges. This screen
    // must be popped before the tables' virtual screen is pushed, and the attributes are popped
    // last.
    display_push_window_screen();
    glColor3f(1.f, 1.f, 1.f);

    draw_score();
    draw_wave_time();
    draw_hurry_up();
    draw_reserve_ships();
    draw_wave_map();
    draw_state_items();
    display_pop_virtual_screen();

    display_push_virtual_screen();
    draw_tables();
    draw_serializing();
    display_pop_virtual_screen();
    glPopAttrib();
}
