// Recording the player's games and playing them back through the game's own
// tick.
#include "simulation/game/replay.h"

#include "core/game_state.h"
#include "core/highscores.h"
#include "core/input.h"
#include "core/options.h"
#include "core/replay_store.h"
#include "core/settings.h"
#include "core/version.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"
#include "simulation/game/replay_world.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// What the ship reads of the control bits: with the mouse the movement keys
// and the button, otherwise the eight keys.
constexpr uint32_t MOVE_BITS = MOVE_UP | MOVE_DOWN | MOVE_LEFT | MOVE_RIGHT;
constexpr uint32_t KEY_BITS = 0xFF;

// State of the game being recorded. finish copies the result to last_recording, so a new game can
// reset this without losing the last one.
struct recorder_state {
    bool on = false;
    bool in_tick = false;
    int ending = -1; // how the game ended inside its tick, -1 while it goes on
    replay_recording recording;
    // The input of the previous tick after as_read, compared with the next one to detect a change.
    tick_input last{};
};

// State of the current playback. The recording is borrowed, not copied, so it must outlive the
// playback until replay_play_end.
struct player_state {
    const replay_recording *recording = nullptr;
    uint32_t done = 0;
    // Position in the event list, kept between ticks and passed to replay_input_at along with the
    // tick number.
    size_t event_at = 0;
    replay_step step = REPLAY_FINISHED;
    uint32_t differs_at = 0;
    int control_type = 0;
    // The settings the playback replaced, given back at its end.
    int32_t start_level = 0, start_wave = 0, god_mode = 0, all_powerups = 0;
};

int saving = 0;
recorder_state recorder;
replay_recording last_recording;
bool have_last = false;
std::string last_path;
player_state player;

// Only what the tick reads: the pointer and the window matter to the aim
// point, which only the mouse's control type fires at.
tick_input as_read(tick_input in, const tick_input &last, bool first) {
    if (in.control_type == CONTROL_KEYBOARD_MOUSE) {
        in.control_bits &= MOVE_BITS | MOUSE_FIRE;
    } else {
        in.control_bits &= KEY_BITS;
        // Carrying the old pointer and window over keeps a mere mouse movement from counting as a
        // new input. The first tick has no predecessor and keeps its real values.
        if (!first) {
            in.pointer_x = last.pointer_x;
            in.pointer_y = last.pointer_y;
            in.view_width = last.view_width;
            in.view_height = last.view_height;
        }
    }
    return in;
}

// Closes the recording with the state the game has now, then keeps it as the last one and saves it
// if both switches allow. A failed save leaves the recording in memory but without a path.
void finish(int how) {
    replay_recording &r = recorder.recording;
    r.header.end = how;
    r.header.final_level = gc.cur_level;
    r.header.final_wave = gc.cur_wave;
    r.header.final_score = gc.score;
    recorder.on = false;
    recorder.ending = -1;
    // A game left before its first tick showed nothing to keep.
    if (r.header.ticks == 0)
        return;
    last_recording = r;
    have_last = true;
    // Must go before the early return below, or replay_record_name would write this game over the
    // file of the previous one.
    last_path.clear();
    if (!saving || !options.save_replays)
        return;
    const std::string failure = replay_store_add(last_recording, &last_path);
    if (!failure.empty()) {
        std::fprintf(stderr, "kelvaris: %s", failure.c_str());
        last_path.clear();
    }
}

general_settings &general() {
    return *options.general;
}

} // namespace

void replay_set_saving(int on) {
    saving = on;
}

void replay_record_begin() {
    // Discards a recording that was still running.
    recorder = recorder_state{};
    recorder.on = true;
    replay_header &h = recorder.recording.header;
    h.game_version = game_version();
    h.data_digest = replay_data_digest();
    h.control_type = options.control_type;
    h.start_level = general().start_level;
    h.start_wave = general().start_wave;
    h.god_mode = general().god_mode;
    h.all_powerups = general().all_powerups;
    h.date = static_cast<int64_t>(std::time(nullptr));
    // Taken before the first tick, since replay_play_begin restores it before its own first tick.
    replay_world_capture(&h);
}

void replay_record_game_tick() {
    if (!recorder.on) {
        game_tick();
        return;
    }
    replay_recording &r = recorder.recording;
    const bool first = r.events.empty();
    const tick_input in = as_read(input_for_tick(), recorder.last, first);
    // Stores an input only when it differs from the last: the same input for ticks 0 to 99 and
    // another from 100 on make two events, at 0 and 100.
    if (first || in != recorder.last)
        r.events.push_back({r.header.ticks, in});
    recorder.last = in;
    // The game may end during its own tick. The flag makes replay_record_end only note this, so
    // that the tick is still counted and checked before finish copies the header.
    recorder.in_tick = true;
    game_tick();
    recorder.in_tick = false;
    r.header.ticks++;
    // The count has already grown, so the first checksum describes the world after
    // REPLAY_CHECK_TICKS whole ticks.
    if (r.header.ticks % REPLAY_CHECK_TICKS == 0)
        r.checksums.push_back(replay_world_checksum());
    if (recorder.ending >= 0)
        finish(recorder.ending);
}

int replay_recording_on() {
    return recorder.on ? 1 : 0;
}

void replay_record_end(int how) {
    if (!recorder.on)
        return;
    if (recorder.in_tick)
        recorder.ending = how;
    else
        finish(how);
}

// Names the last finished game. Its file, if it was saved, was written by finish before this call,
// so it is written again as a whole.
void replay_record_name(const char *name) {
    if (!have_last)
        return;
    // Clears the whole field first, so that nothing of a longer earlier name remains.
    std::memset(last_recording.header.name, 0, sizeof last_recording.header.name);
    std::strncpy(last_recording.header.name, name, REPLAY_NAME_LENGTH);
    if (last_path.empty())
        return;
    const std::string failure = replay_write_file(last_path.c_str(), last_recording);
    if (!failure.empty())
        std::fprintf(stderr, "kelvaris: %s", failure.c_str());
}

const replay_recording *replay_last_recording() {
    return have_last ? &last_recording : nullptr;
}

const std::string &replay_last_path() {
    return last_path;
}

std::string replay_check(const replay_recording &recording) {
    const replay_header &h = recording.header;
    if (h.data_digest != replay_data_digest())
        return "made with other game data";
    // The level is tested first because it indexes levels, which must be loaded by now.
    const bool starts =
        h.start_level < NUM_LEVELS && h.start_wave < levels[h.start_level]->num_waves;
    // replay_play_begin reads the first event without looking, so an empty list must be refused
    // here.
    if (!starts || !replay_world_fits(h) || recording.events.empty())
        return "damaged (start)";
    return "";
}

// Expects a recording that passed replay_check. An earlier playback must be ended first, or its
// replaced settings would be saved here as the player's own.
void replay_play_begin(const replay_recording *recording) {
    const replay_header &h = recording->header;
    player = player_state{};
    player.recording = recording;
    player.step = REPLAY_PLAYING;
    player.control_type = recording->events.front().input.control_type;
    player.start_level = general().start_level;
    player.start_wave = general().start_wave;
    player.god_mode = general().god_mode;
    player.all_powerups = general().all_powerups;
    general().start_level = h.start_level;
    general().start_wave = h.start_wave;
    general().god_mode = h.god_mode;
    general().all_powerups = h.all_powerups;
    replay_world_restore(h);
    // The table's newest entry keeps blinking in the menu after the playback.
    const int newest = newest_entry;
    game_new();
    newest_entry = newest;
    // With no ticks there is nothing to play, and replay_play_tick would otherwise run one.
    if (h.ticks == 0)
        player.step = REPLAY_FINISHED;
}

replay_step replay_play_tick() {
    if (player.step != REPLAY_PLAYING)
        return player.step;
    const replay_recording &r = *player.recording;
    // The real input is put back after the tick, so the recorded one is in force only while
    // game_tick runs.
    const tick_input own = input_for_tick();
    const tick_input &recorded = replay_input_at(r, player.done, &player.event_at);
    player.control_type = recorded.control_type;
    input_set_for_tick(&recorded);
    state_switches_hold(1);
    game_tick();
    state_switches_hold(0);
    input_set_for_tick(&own);
    player.done++;
    const uint32_t done = player.done;
    // The first check, after REPLAY_CHECK_TICKS ticks, reads checksums[0] and the one after twice
    // as many reads checksums[1], matching the order of recording.
    const bool check_fails = done % REPLAY_CHECK_TICKS == 0 &&
                             replay_world_checksum() != r.checksums[done / REPLAY_CHECK_TICKS - 1];
    const bool score_fails = done == r.header.ticks && gc.score != r.header.final_score;
    // Tested before the normal end, so a mismatch on the last tick counts as a difference.
    if (check_fails || score_fails) {
        player.step = REPLAY_DIFFERS;
        // Zero-based number of the tick just played. The check failed here, but the worlds may
        // have parted at an earlier tick since the last checksum.
        player.differs_at = done - 1;
    } else if (done == r.header.ticks) {
        player.step = REPLAY_FINISHED;
    }
    return player.step;
}

uint32_t replay_play_ticks() {
    return player.done;
}

uint32_t replay_play_differs_at() {
    return player.differs_at;
}

int replay_play_control_type() {
    return player.control_type;
}

// Gives the settings back; the cleared pointer makes a second call do nothing.
void replay_play_end() {
    if (!player.recording)
        return;
    general().start_level = player.start_level;
    general().start_wave = player.start_wave;
    general().god_mode = player.god_mode;
    general().all_powerups = player.all_powerups;
    player.recording = nullptr;
    player.step = REPLAY_FINISHED;
}

replay_verdict replay_verify_file(const char *path) {
    replay_verdict v{};
    replay_recording recording;
    v.problem = replay_read_file(path, &recording);
    if (v.problem.empty())
        v.problem = replay_check(recording);
    if (!v.problem.empty())
        return v;
    replay_play_begin(&recording);
    // Read from the player, not assumed, because a recording without ticks is finished at once and
    // the loop is skipped.
    replay_step step = player.step;
    while (step == REPLAY_PLAYING)
        step = replay_play_tick();
    v.differs = step == REPLAY_DIFFERS;
    v.tick = replay_play_differs_at();
    v.ticks = replay_play_ticks();
    v.score = gc.score;
    // Must come before the return, as the player still points to the local recording.
    replay_play_end();
    return v;
}
