// The list of replays and the playback of one of them.
#include "ui/replays.h"

#include "audio/audio.h"
#include "core/display.h"
#include "core/game_state.h"
#include "core/keys.h"
#include "core/options.h"
#include "core/replay_store.h"
#include "rendering/game/in_game_draw.h"
#include "rendering/game/motion.h"
#include "rendering/gfx/display_draw.h"
#include "rendering/gfx/render_scale.h"
#include "rendering/text/font_render.h"
#include "simulation/fx/background.h"
#include "simulation/game/in_game.h"
#include "simulation/game/replay.h"
#include "simulation/game/replay_world.h"
#include "ui/front_end.h"
#include "ui/highscores_table.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdio>

namespace {

// Keeps the list of stored replays and runs the playback of one, as two states whose handlers
// share the variables below. Return, a click or a pad fire direction loads the chosen file into
// the watched recording and switches to the playback state, whose ticks step the simulation until
// the recording ends or differs. Leaving playback goes back through the list's entry function,
// which stops the playback and reads the folder again, or ends the program. The recording must be
// loaded before playback is entered, and playback must stop before another replaces it.
constexpr int SELECT_SOUND = 2; // "shot-1.wav", as the menus
constexpr int TAKE_SOUND = 3;   // "shot-2.wav"
constexpr int MAX_SPEED = 4;
constexpr uint64_t TICK_LENGTH_MS = 33; // of a game tick, for a replay's length

// Layout on the virtual screen: the title, the column headings, the rows
// (pen lines, text above them) and the two lines under them.
constexpr float TITLE_Y = 70.f, TITLE_SCALE = 1.4f;
constexpr int HEADER_Y = 120;
constexpr int FIRST_ROW_Y = 150;
constexpr int ROW_STEP = 26;
// ROW_TOP plus ROW_BOTTOM equals ROW_STEP (20 + 6 = 26), so the bands of neighbouring rows meet
// without gap or overlap. Change the three together, as both the highlight and the pointer test
// use them.
constexpr int ROW_TOP = 20; // of a row's band above its pen line
constexpr int ROW_BOTTOM = 6;
constexpr int VISIBLE_ROWS = 13;
constexpr int NOTICE_Y = 520, HINT_Y = 560;
constexpr int DATE_X = 40, NAME_X = 290, SCORE_RIGHT = 430, LEVEL_X = 490, LENGTH_X = 575,
              PLACE_X = 680, PROBLEM_X = 230;
constexpr float BAND_LEFT = 30.f, BAND_RIGHT = 770.f;
// A dark glass over the backdrop, so the rows read over its brightest parts.
constexpr float PANEL_COLOR[4] = {0.05f, 0.08f, 0.12f, 0.7f};
constexpr float PANEL_LEFT = 20.f, PANEL_RIGHT = 780.f, PANEL_TOP = 20.f, PANEL_BOTTOM = 580.f;

constexpr float TITLE_COLOR[3] = {1.0f, 0.6f, 0.2f};
constexpr float HEADER_COLOR[3] = {0.8f, 0.8f, 1.0f};
constexpr float ROW_COLOR[3] = {0.6f, 0.6f, 1.0f};
constexpr float CHOSEN_COLOR[3] = {1.0f, 1.0f, 0.1f};
constexpr float UNPLAYABLE_COLOR[3] = {0.5f, 0.5f, 0.55f};
constexpr float WARNING_COLOR[3] = {1.0f, 0.3f, 0.3f};
constexpr float BAND_COLOR[4] = {1.0f, 1.0f, 0.1f, 0.15f};
constexpr float REPLAY_COLOR[3] = {1.0f, 0.3f, 0.3f};
constexpr float REPLAY_LABEL_Y = 585.f, REPLAY_LABEL_SCALE = 0.8f;

constexpr const char *EMPTY_TEXT = "No replays yet: every game you play is kept here.";
constexpr const char *HINT_TEXT = "Return: watch    Delete: remove    Escape: back";
constexpr const char *CONFIRM_TEXT = "Remove this replay?   Return: yes    Escape: no";

std::vector<replay_entry> entries;
int selected = 0;
// Index in entries of the top visible row. keep_selection_shown restores the rule that selected
// lies within the VISIBLE_ROWS rows from here, so call it after changing either selected or
// entries.
int first_shown = 0;
bool confirming = false;
// Outlives the switch from playback to the list, which is how the list can show why a playback
// broke off. The next successful load or removal, or a new Delete question, clears it.
std::string message;

// Playback is given the address of this object, so its contents must not be replaced while
// watching is true.
replay_recording watched;
std::string watched_name;
bool watching = false;
bool exit_at_end = false;
int speed = 1;
bool paused = false;

// Why a listed replay cannot be played, as far as its header tells; "" when it can.
std::string header_problem(const replay_entry &e) {
    // A problem found while listing takes precedence, as the header of such an entry may not be
    // worth comparing.
    if (!e.problem.empty())
        return e.problem;
    if (e.header.data_digest != replay_data_digest())
        return "made with other game data";
    return "";
}

// The text goes through "%s" because names, paths and messages may hold percent signs, which would
// otherwise be read as format directives.
void draw_text(int x, int y, const char *text) {
    font_draw_text(font_small, x, y, 1.f, "%s", text);
}

void draw_centered(int x, int y, const char *text) {
    draw_text(x - font_text_width(font_small, "%s", text) / 2, y, text);
}

void draw_right(int x, int y, const char *text) {
    draw_text(x - font_text_width(font_small, "%s", text), y, text);
}

std::string length_text(uint32_t ticks) {
    // Widened to 64 bits before multiplying, since 32 bits would overflow above about 130 million
    // ticks. For 5000 ticks, 165000 ms gives 165 seconds, shown as "2:45".
    const uint64_t seconds = static_cast<uint64_t>(ticks) * TICK_LENGTH_MS / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
    return text;
}

int row_y(int shown) {
    return FIRST_ROW_Y + shown * ROW_STEP;
}

// Clamps the selection to the list, then scrolls by the least amount that brings it into view.
// With 20 entries, first_shown 0 and selected 15, the view moves to 15 - 13 + 1 = 3. The last
// clamp closes the empty space left at the bottom when the list has shrunk, and gives 0 for a list
// shorter than the view.
void keep_selection_shown() {
    const int count = static_cast<int>(entries.size());
    selected = count == 0 ? 0 : std::clamp(selected, 0, count - 1);
    if (selected < first_shown)
        first_shown = selected;
    if (selected >= first_shown + VISIBLE_ROWS)
        first_shown = selected - VISIBLE_ROWS + 1;
    first_shown = std::clamp(first_shown, 0, std::max(0, count - VISIBLE_ROWS));
}

void select_row(int row) {
    // Pointer motion calls this repeatedly over the same row, so an unchanged row must return
    // before the sound.
    if (entries.empty() || row == selected)
        return;
    selected = row;
    keep_selection_shown();
    sound_play(SELECT_SOUND);
}

void select_step(int step) {
    const int count = static_cast<int>(entries.size());
    if (count == 0)
        return;
    // Wraps at both ends. The remainder of a negative number is negative in C++, hence the added
    // count: from row 0 of 20, a step of -1 gives -1, then 19.
    selected = ((selected + step) % count + count) % count;
    keep_selection_shown();
    sound_play(SELECT_SOUND);
}

// The listed row under a pointer position in window pixels, or -1.
int row_at(int x, int y) {
    const float px = display_virtual_x(x), py = display_virtual_y(y);
    if (px < BAND_LEFT || px > BAND_RIGHT)
        return -1;
    for (int shown = 0;
         shown < VISIBLE_ROWS && first_shown + shown < static_cast<int>(entries.size()); shown++) {
        const int y0 = row_y(shown);
        // The lower edge is excluded, so a point on the border of two bands belongs to one row
        // only: 156 is in the second row, not the first.
        if (py >= y0 - ROW_TOP && py < y0 + ROW_BOTTOM)
            return first_shown + shown;
    }
    return -1;
}

void play_selected() {
    if (entries.empty())
        return;
    const replay_entry &e = entries[selected];
    // The header check comes first and spares reading the whole file when it already rules the
    // replay out. replay_watch_load then checks the full recording.
    std::string problem = header_problem(e);
    if (problem.empty())
        problem = replay_watch_load(e.path.c_str());
    sound_play(TAKE_SOUND);
    if (!problem.empty()) {
        message = e.file_name + ": " + problem;
        return;
    }
    message.clear();
    watch_replay();
}

void remove_selected() {
    // Cleared before anything can return, so a failed removal also ends the question.
    confirming = false;
    if (entries.empty())
        return;
    const replay_entry e = entries[selected];
    const std::string failure = replay_store_remove(e.path);
    sound_play(TAKE_SOUND);
    if (!failure.empty()) {
        // The notice has room for a single line, so the text is cut at the first line break;
        // without one, find returns npos and the whole text is kept.
        message = failure.substr(0, failure.find('\n'));
        return;
    }
    message.clear();
    entries = replay_store_list();
    // The index stays, so the entry after the removed one becomes selected. Removing the last of
    // five leaves index 4 with four entries, which is clamped to 3.
    keep_selection_shown();
}

void take_row() {
    if (confirming)
        remove_selected();
    else
        play_selected();
}

void stop_watching() {
    // Makes repeated calls harmless: the list's entry function and the loader call this whether or
    // not a playback is on.
    if (!watching)
        return;
    watching = false;
    replay_play_end();
    motion_set_tick_span(1);
    music_stop();
}

// The playback is over: back to the list, or out of the program with --replay.
void leave_playback() {
    if (exit_at_end) {
        stop_watching();
        running = 0;
        return;
    }
    // replay_list_enter, the preparation of this switch, ends the playback, so it is not stopped
    // here.
    enter_replays();
}

// List state

void list_tick(const game_state_table *) {
    background_update();
}

void draw_row(int index, int shown) {
    const replay_entry &e = entries[index];
    const int y = row_y(shown);
    const bool chosen = index == selected;
    // Drawn before the text, because with the depth test off later drawing covers earlier.
    // Texturing is off so that the quad takes its plain colour.
    if (chosen) {
        glDisable(GL_TEXTURE_2D);
        glColor4fv(BAND_COLOR);
        glBegin(GL_QUADS);
        glVertex2f(BAND_LEFT, static_cast<float>(y - ROW_TOP));
        glVertex2f(BAND_RIGHT, static_cast<float>(y - ROW_TOP));
        glVertex2f(BAND_RIGHT, static_cast<float>(y + ROW_BOTTOM));
        glVertex2f(BAND_LEFT, static_cast<float>(y + ROW_BOTTOM));
        glEnd();
    }
    const std::string problem = header_problem(e);
    if (chosen && confirming)
        glColor3fv(WARNING_COLOR);
    else if (!problem.empty())
        glColor3fv(UNPLAYABLE_COLOR);
    else
        glColor3fv(chosen ? CHOSEN_COLOR : ROW_COLOR);
    draw_text(DATE_X, y, replay_store_shown_date(e.date).c_str());
    if (!problem.empty()) {
        draw_text(PROBLEM_X, y, ("unplayable: " + problem).c_str());
        return;
    }
    const replay_header &h = e.header;
    draw_centered(NAME_X, y, h.name[0] ? h.name : "---");
    draw_right(SCORE_RIGHT, y, std::to_string(h.final_score).c_str());
    // Level and wave are stored from zero and shown from one: level 0, wave 2 reads "1/3".
    draw_centered(
        LEVEL_X, y,
        (std::to_string(h.final_level + 1) + "/" + std::to_string(h.final_wave + 1)).c_str());
    draw_centered(LENGTH_X, y, length_text(h.ticks).c_str());
    draw_centered(PLACE_X, y, highscores_place_name(e.table_row));
}

void list_draw(const game_state_table *) {
    main_menu_draw_backdrop();
    // The list stays sharp at any render scale.
    render_scale_scene_done();
    // Saves the GL state changed below, for glPopAttrib to restore at the end. Matrices are not
    // part of it, so the title has its own push and pop.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    display_push_virtual_screen();

    glDisable(GL_TEXTURE_2D);
    glColor4fv(PANEL_COLOR);
    glBegin(GL_QUADS);
    glVertex2f(PANEL_LEFT, PANEL_TOP);
    glVertex2f(PANEL_RIGHT, PANEL_TOP);
    glVertex2f(PANEL_RIGHT, PANEL_BOTTOM);
    glVertex2f(PANEL_LEFT, PANEL_BOTTOM);
    glEnd();

    glColor3fv(TITLE_COLOR);
    glPushMatrix();
    // The origin moves to the screen's centre, then the scale applies, then the text shifts left
    // by half its unscaled width. The shift must follow the scale so that it is enlarged with the
    // letters; otherwise the title would sit off centre.
    glTranslatef(VIRTUAL_WIDTH / 2.f, TITLE_Y, 0.f);
    glScalef(TITLE_SCALE, TITLE_SCALE, TITLE_SCALE);
    glTranslatef(-font_text_width(font_medium, "REPLAYS") / 2.f, 0.f, 0.f);
    font_draw_text(font_medium, 0, 0, 1.f, "REPLAYS");
    glPopMatrix();

    if (entries.empty()) {
        glColor3fv(ROW_COLOR);
        draw_centered(VIRTUAL_WIDTH / 2, FIRST_ROW_Y + ROW_STEP, EMPTY_TEXT);
    } else {
        glColor3fv(HEADER_COLOR);
        draw_text(DATE_X, HEADER_Y, "DATE");
        draw_centered(NAME_X, HEADER_Y, "NAME");
        draw_right(SCORE_RIGHT, HEADER_Y, "SCORE");
        draw_centered(LEVEL_X, HEADER_Y, "LEVEL");
        draw_centered(LENGTH_X, HEADER_Y, "LENGTH");
        draw_centered(PLACE_X, HEADER_Y, "TABLE");
        const int count = static_cast<int>(entries.size());
        for (int shown = 0; shown < VISIBLE_ROWS && first_shown + shown < count; shown++)
            draw_row(first_shown + shown, shown);
        if (first_shown > 0)
            draw_centered(VIRTUAL_WIDTH / 2, FIRST_ROW_Y - ROW_STEP / 2 - 4, "...");
        // Takes the place of the row after the last visible one, at 150 + 13 * 26 = 488, above the
        // notice line at 520.
        if (first_shown + VISIBLE_ROWS < count)
            draw_centered(VIRTUAL_WIDTH / 2, row_y(VISIBLE_ROWS), "...");
    }

    glColor3fv(WARNING_COLOR);
    if (confirming)
        draw_centered(VIRTUAL_WIDTH / 2, NOTICE_Y, CONFIRM_TEXT);
    else if (!message.empty())
        draw_centered(VIRTUAL_WIDTH / 2, NOTICE_Y, message.c_str());
    glColor3fv(HEADER_COLOR);
    draw_centered(VIRTUAL_WIDTH / 2, HINT_Y, HINT_TEXT);

    display_pop_virtual_screen();
    glPopAttrib();
}

void list_mouse_motion(const game_state_table *, int x, int y) {
    const int row = row_at(x, y);
    // The selection is frozen while the question is open, so the replay removed is the one the
    // player was asked about.
    if (!confirming && row >= 0)
        select_row(row);
}

void list_mouse_down(const game_state_table *, int x, int y) {
    const int row = row_at(x, y);
    if (confirming || row < 0)
        return;
    select_row(row);
    play_selected();
}

void list_key(const game_state_table *, int key) {
    switch (key) {
    case KEY_UP:
        if (!confirming)
            select_step(-1);
        break;
    case KEY_DOWN:
        if (!confirming)
            select_step(1);
        break;
    case KEY_RETURN:
    // With the question open this answers yes and removes the replay; otherwise it plays the
    // chosen one.
    case KEY_KP_ENTER:
        take_row();
        break;
    case KEY_DELETE:
        if (!entries.empty() && !confirming) {
            confirming = true;
            message.clear();
            sound_play(SELECT_SOUND);
        }
        break;
    case KEY_ESCAPE:
        if (confirming)
            confirming = false;
        else
            enter_main_menu();
        break;
    default:
        break;
    }
}

// The pad as in the menus: the movement stick's up and down choose, any
// fire direction takes the row.
void list_pad(const game_state_table *, int bit) {
    const int32_t *sticks = options.pad_sticks;
    // The pad can neither move the selection nor answer the question; that is left to Return and
    // Escape.
    if (confirming)
        return;
    if (bit == sticks[0])
        select_step(-1);
    else if (bit == sticks[1])
        select_step(1);
    else if (std::find(sticks + 4, sticks + NUM_CONTROLS, bit) != sticks + NUM_CONTROLS)
        take_row();
}

// Playback state

void watch_tick(const game_state_table *) {
    if (paused || !watching)
        return;
    // Set on every tick, since the keys may have changed the speed since the last one.
    motion_set_tick_span(speed);
    replay_step step = REPLAY_PLAYING;
    // Stops at the first step that is not REPLAY_PLAYING, so at x4 the simulation does not run on
    // past the end or the point of difference.
    for (int i = 0; i < speed && step == REPLAY_PLAYING; i++)
        step = replay_play_tick();
    if (step == REPLAY_DIFFERS) {
        // Built before leave_playback, which ends the playback that the tick number is asked of.
        // When the program exits at the end, the list never shows this, so the line on standard
        // error is what remains.
        message = watched_name + ": the playback left the recorded game at tick " +
                  std::to_string(replay_play_differs_at());
        std::fprintf(stderr, "kelvaris: %s\n", message.c_str());
    }
    if (step != REPLAY_PLAYING)
        leave_playback();
}

void watch_draw(const game_state_table *) {
    // The crosshair shows as the recorded player's controls had it.
    const int32_t own_type = options.control_type;
    // The option is borrowed for this one drawing call and must be put back, or the player's own
    // setting would change.
    options.control_type = replay_play_control_type();
    game_draw();
    options.control_type = own_type;

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    display_push_virtual_screen();
    char label[32];
    if (paused)
        std::snprintf(label, sizeof label, "REPLAY   PAUSED");
    else if (speed > 1)
        std::snprintf(label, sizeof label, "REPLAY   x%d", speed);
    else
        std::snprintf(label, sizeof label, "REPLAY");
    glColor3fv(REPLAY_COLOR);
    glPushMatrix();
    glTranslatef(VIRTUAL_WIDTH / 2.f, REPLAY_LABEL_Y, 0.f);
    glScalef(REPLAY_LABEL_SCALE, REPLAY_LABEL_SCALE, REPLAY_LABEL_SCALE);
    glTranslatef(-font_text_width(font_medium, "%s", label) / 2.f, 0.f, 0.f);
    font_draw_text(font_medium, 0, 0, 1.f, "%s", label);
    glPopMatrix();
    display_pop_virtual_screen();
    glPopAttrib();
}

void watch_key(const game_state_table *, int key) {
    switch (key) {
    case KEY_SPACE:
        paused = !paused;
        break;
    case KEY_RIGHT:
        // Doubles up to the limit: 1, 2, 4, then stays at 4.
        speed = std::min(speed * 2, MAX_SPEED);
        break;
    case KEY_LEFT:
        speed = 1;
        break;
    case KEY_ESCAPE:
        leave_playback();
        break;
    default:
        break;
    }
}

} // namespace

// The handlers are matched by position, so their order must follow game_state_table. The extern
// declaration in the header gives this const object the external linkage it would otherwise lack.
const game_state_table replay_list_state = {
    list_tick, list_draw, list_mouse_motion, list_mouse_down, state_ignore_position,
    list_key,  list_pad,
};

const game_state_table replay_watch_state = {
    watch_tick,
    watch_draw,
    state_ignore_position,
    state_ignore_position,
    state_ignore_position,
    watch_key,
    state_ignore_pad,
};

void replay_list_enter() {
    stop_watching();
    // The path is copied before the list is replaced, because indices shift when replays are added
    // or removed. If the path is gone, the first row is chosen.
    const std::string chosen =
        selected < static_cast<int>(entries.size()) ? entries[selected].path : std::string();
    entries = replay_store_list();
    selected = 0;
    for (int i = 0; i < static_cast<int>(entries.size()); i++)
        if (entries[i].path == chosen)
            selected = i;
    confirming = false;
    keep_selection_shown();
}

void replay_watch_enter() {
    replay_play_begin(&watched);
    watching = true;
    speed = 1;
    paused = false;
    motion_set_tick_span(1);
}

std::string replay_watch_load(const char *path) {
    // Read into a local first, so a file that fails leaves the current recording and any playback
    // untouched.
    replay_recording loaded;
    std::string problem = replay_read_file(path, &loaded);
    if (problem.empty())
        problem = replay_check(loaded);
    if (!problem.empty())
        return problem;
    // Must precede the move, as a running playback still refers to watched.
    stop_watching();
    watched = std::move(loaded);
    const std::string p = path;
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
    watched_name = p.substr(p.rfind('/') + 1);
    return "";
}

void replay_watch_set_exit_at_end(int on) {
    exit_at_end = on != 0;
}

int replay_list_count() {
    return static_cast<int>(entries.size());
}

int replay_list_selected() {
    return selected;
}

// The pointer goes into entries and is valid only until the list is read again.
const replay_entry *replay_list_entry(int index) {
    return index >= 0 && index < static_cast<int>(entries.size()) ? &entries[index] : nullptr;
}

int replay_list_confirming() {
    return confirming ? 1 : 0;
}

const std::string &replay_list_message() {
    return message;
}

int replay_watch_speed() {
    return speed;
}

int replay_watch_paused() {
    return paused ? 1 : 0;
}
