// textcontrast ROOT [WIDTH HEIGHT] [--scale PERCENT] [--shots DIR]: how well the game's texts
// read over what is behind them. Drives the game from ROOT (the folder holding
// data/) through the screens with text over the backdrop or over play: the
// main menu with the high-score table at six moments of the backdrop's turn
// (and once more with a new entry pulsing), the options menus at three
// moments (Controls also capturing a key), the pause menu over play with its
// options, the statistics table at the end of a game and the name entry. For
// each row of text (the texts on one pen line in one colour) it takes the
// pixels its glyphs cover fully and the pixels within 1.5 units of the
// 800 x 600 screen around its glyphs that no text covers, and computes the
// contrast ratio of relative luminances (the WCAG formula) between the glyphs'
// median and the ring's pixels; the row's figure is the one 95 % of its ring
// reach. Where the glyphs are comes from the fonts' own quads and atlases as
// each text is drawn. Texts of the game under a menu (the head-up display)
// are not measured. Prints every row, the worst first, and exits with status
// 1 when a row is under 4.5:1. The window is 800 x 600 unless WIDTH and
// HEIGHT name another mode, the 3-D scene at its full size unless --scale
// gives a render scale of 75 or 50 %; with --shots each measured frame is
// saved as a PNG in DIR. Needs an X display (xvfb-run works).
#include "app/driver.h"
#include "app/state_switches.h"
#include "common/shots.h"
#include "core/display.h"
#include "core/game_state.h"
#include "core/keys.h"
#include "core/options.h"
#include "rendering/gfx/frame_parts.h"
#include "rendering/gfx/image.h"
#include "rendering/text/font_render.h"
#include "simulation/game/in_game.h"
#include "textcontrast/measure.h"
#include "ui/front_end.h"
#include "ui/menu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double WANTED_RATIO = 4.5;
constexpr double RING_UNITS = 1.5;      // the ring's width in units of the 800 x 600 screen
constexpr int MENU_SETTLED_TICKS = 120; // the intro over, the table and the rows in place
constexpr int MENU_MOMENTS = 6;
constexpr int MENU_MOMENT_TICKS = 150; // six moments span the tube's whole turn (900 ticks)
constexpr int OPTIONS_MOMENTS = 3;
constexpr int OPTIONS_MOMENT_TICKS = 200;
constexpr int STATS_TICKS = 100; // into the end of the game: the rank has faded in

// Which of a frame's texts a screen measures.
enum choice { ALL_TEXTS, AFTER_GAME, GAME_TABLE };

std::vector<seen_text> seen;
size_t game_texts = 0; // texts drawn when the game's own frame (its HUD included) was done
std::string shots_dir;
int menu_ticks = 0; // ticks since the main menu was entered

struct measured_row {
    std::string screen;
    row_contrast row;
};
std::vector<measured_row> results;

void keep_text(const font_drawn_text &drawn) {
    seen.push_back({drawn.font,
                    drawn.text,
                    {drawn.color[0], drawn.color[1], drawn.color[2], drawn.color[3]},
                    drawn.pen_x,
                    drawn.pen_y,
                    std::vector<font_corner>(drawn.corners, drawn.corners + 4 * drawn.quads)});
}

void mark_part(frame_part finished) {
    if (finished == FRAME_PART_HUD)
        game_texts = seen.size();
}

void ticks(int count) {
    driver_run_ticks(count);
    menu_ticks += count;
}

void press(int key) {
    driver_key_down(key);
    driver_key_up(key);
    ticks(1);
}

// Down until the shown menu of root selects text, then Return.
void choose(menu *root, const char *text) {
    shot_choose(root, text, press);
}

std::string file_name_of(const std::string &screen) {
    std::string name;
    for (char c : screen)
        name += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                    ? static_cast<char>(c | 0x20)
                    : '-';
    return name + ".png";
}

// Draws the next tick's frame and measures the chosen texts of it.
void measure(const std::string &screen, choice which, const char *table_title = nullptr) {
    seen.clear();
    game_texts = 0;
    driver_set_drawing(1);
    driver_pass(1);
    driver_set_drawing(0);
    menu_ticks++;
    size_t first = 0, end = seen.size();
    if (which == AFTER_GAME) {
        first = game_texts;
    } else if (which == GAME_TABLE) {
        end = game_texts;
        for (first = 0; first < end && seen[first].text != table_title; first++) {
        }
    }
    const image *frame = driver_frame();
    const double units = std::min(frame->width / 800.0, frame->height / 600.0);
    for (const row_contrast &r : measure_rows(frame, seen, first, end, RING_UNITS * units))
        results.push_back({screen, r});
    if (!shots_dir.empty()) {
        const std::string path = shots_dir + "/" + file_name_of(screen);
        if (!driver_save_frame(path.c_str()))
            std::fprintf(stderr, "textcontrast: could not write %s\n", path.c_str());
    }
}

std::string at_tick(const char *screen) {
    return std::string(screen) + ", tick " + std::to_string(menu_ticks);
}

void main_menu_moments() {
    enter_main_menu();
    menu_ticks = 0;
    ticks(MENU_SETTLED_TICKS);
    for (int m = 0; m < MENU_MOMENTS; m++) {
        if (m > 0) {
            // A release of the button keeps the attract mode away.
            driver_mouse_button(0, 0, 0);
            ticks(MENU_MOMENT_TICKS);
        }
        measure(at_tick("main menu"), ALL_TEXTS);
    }
}

void options_moments() {
    for (int m = 0; m < OPTIONS_MOMENTS; m++) {
        if (m > 0)
            ticks(OPTIONS_MOMENT_TICKS);
        choose(main_menu, "Options");
        ticks(5);
        measure(at_tick("Options"), ALL_TEXTS);
        for (const char *sub : {"Controls", "Display", "Sound"}) {
            choose(main_menu, sub);
            ticks(5);
            measure(at_tick(sub), ALL_TEXTS);
            if (m == 0 && std::strcmp(sub, "Controls") == 0) {
                choose(main_menu, "Move Up:");
                ticks(5);
                measure(at_tick("Controls capturing"), ALL_TEXTS);
                press(KEY_W);
            }
            choose(main_menu, "Go Back");
        }
        choose(main_menu, "Go Back");
    }
}

void pause_and_end_of_game() {
    start_game();
    driver_run_ticks(90);
    press(KEY_ESCAPE);
    ticks(5);
    measure("pause menu", AFTER_GAME);
    choose(pause_menu, "Options");
    ticks(5);
    measure("pause Options", AFTER_GAME);
    choose(pause_menu, "Go Back");
    choose(pause_menu, "CONTINUE");

    // A game that ends with a score for the table.
    gc.score = 61230;
    gc.wave_timer = 0;
    for (int i = 0;
         i < 3000 && !(inner_state.state == IS_GAME_OVER && inner_state.tics >= STATS_TICKS); i++)
        driver_run_ticks(1);
    measure("statistics table", GAME_TABLE, "GAME OVER");
    for (int i = 0; i < 3000 && current_state == &game_state; i++)
        driver_run_ticks(1);
    press(KEY_RETURN); // "A"
    press(KEY_RIGHT);
    press(KEY_RETURN);
    ticks(3);
    measure("name entry", AFTER_GAME);
    for (int i = 0; i < 4; i++)
        press(KEY_DOWN);
    press(KEY_RIGHT);
    press(KEY_RETURN); // ACCEPT!
    menu_ticks = 0;
    ticks(MENU_SETTLED_TICKS);
    measure(at_tick("main menu with a new entry"), ALL_TEXTS);
}

} // namespace

int main(int argc, char **argv) {
    std::vector<const char *> args;
    int scale = 100;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc)
            shots_dir = argv[++i];
        else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
            scale = std::atoi(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    if ((args.size() != 1 && args.size() != 3) || (scale != 100 && scale != 75 && scale != 50)) {
        std::fprintf(stderr,
                     "usage: textcontrast ROOT [WIDTH HEIGHT] [--scale PERCENT] [--shots DIR]\n");
        return 2;
    }
    options_record forced{};
    options_set_defaults(&forced);
    forced.control_type = CONTROL_KEYBOARD;
    forced.fullscreen_enabled = 0;
    forced.smooth_motion = 0;
    forced.render_scale = scale; // fixed, whatever the machine's speed
    display_choose(&forced, args.size() == 3 ? display_size{std::atoi(args[1]), std::atoi(args[2])}
                                             : display_size{800, 600});
    driver_start(args[0], &forced, DRIVER_WINDOW);
    driver_set_capture(1);
    font_draw_observe(keep_text);
    frame_parts_observe(mark_part);

    main_menu_moments();
    options_moments();
    pause_and_end_of_game();

    font_draw_observe(nullptr);
    frame_parts_observe(nullptr);
    const int width = screen_width, height = screen_height;
    driver_stop();

    std::stable_sort(
        results.begin(), results.end(),
        [](const measured_row &a, const measured_row &b) { return a.row.ratio < b.row.ratio; });
    int under = 0;
    for (const measured_row &r : results)
        under += r.row.ratio < WANTED_RATIO;
    std::printf("window %d x %d: %zu rows, %d under %.1f:1\n", width, height, results.size(), under,
                WANTED_RATIO);
    std::printf("%7s %6s %6s %6s  %-36s %s\n", "ratio", "text L", "glyph", "ring", "screen", "row");
    for (const measured_row &r : results)
        std::printf("%7.2f %6.3f %6d %6d  %-36s %s\n", r.row.ratio, r.row.text_luminance,
                    r.row.glyph_pixels, r.row.ring_pixels, r.screen.c_str(), r.row.row.c_str());
    return under > 0 ? 1 : 0;
}
