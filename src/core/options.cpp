// The options record and its file: one key table serves reading and writing.
#include "core/options.h"

#include "util/parser.h"
#include "util/safe_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns a text file of "name number" lines into a usable options record and writes such a file
// back. Loading lays the file's numbers over the defaults, puts unusable ones back, and then binds
// the controls afresh so that no key or pad direction serves two of them. The order matters: the
// rebinding ranks the file's choices above defaults, so it must know which of them passed the
// range check. Reading alone skips these steps and leaves the numbers as the file has them.
options_record options;

namespace {

// Must equal the number of rows in KEY_TABLE: with fewer rows the rest would have null names,
// which the strcmp in read_keys would follow.
constexpr int NUM_KEYS = 31;
constexpr int LINE_BUFFER = 256;
constexpr int NUM_KEY_SYMBOLS = 323;
constexpr int NUM_PAD_BITS = 14;
// No screen is this wide or tall: a larger mode size is a broken file.
constexpr int32_t MAX_MODE_SIDE = 16384;

// Exactly one of field and array is set in each row, and index counts only with array. Member
// pointers tie a row to no particular record, so one constant table serves them all.
struct option_key {
    const char *name;
    int32_t options_record::*field;      // a plain field, or
    int32_t (options_record::*array)[8]; // an entry of one of the two arrays
    int index;
};

// Writing follows the row order; reading matches by name and accepts the lines in any order.
constexpr option_key KEY_TABLE[NUM_KEYS] = {
    {"control-type", &options_record::control_type, nullptr, 0},
    {"pad-keysyms-0", nullptr, &options_record::pad_keysyms, 0},
    {"pad-keysyms-1", nullptr, &options_record::pad_keysyms, 1},
    {"pad-keysyms-2", nullptr, &options_record::pad_keysyms, 2},
    {"pad-keysyms-3", nullptr, &options_record::pad_keysyms, 3},
    {"pad-keysyms-4", nullptr, &options_record::pad_keysyms, 4},
    {"pad-keysyms-5", nullptr, &options_record::pad_keysyms, 5},
    {"pad-keysyms-6", nullptr, &options_record::pad_keysyms, 6},
    {"pad-keysyms-7", nullptr, &options_record::pad_keysyms, 7},
    {"pad-sticks-0", nullptr, &options_record::pad_sticks, 0},
    {"pad-sticks-1", nullptr, &options_record::pad_sticks, 1},
    {"pad-sticks-2", nullptr, &options_record::pad_sticks, 2},
    {"pad-sticks-3", nullptr, &options_record::pad_sticks, 3},
    {"pad-sticks-4", nullptr, &options_record::pad_sticks, 4},
    {"pad-sticks-5", nullptr, &options_record::pad_sticks, 5},
    {"pad-sticks-6", nullptr, &options_record::pad_sticks, 6},
    {"pad-sticks-7", nullptr, &options_record::pad_sticks, 7},
    {"fullscreen-enabled", &options_record::fullscreen_enabled, nullptr, 0},
    {"resolution", &options_record::resolution, nullptr, 0},
    {"water-detail", &options_record::water_detail, nullptr, 0},
    {"mode-width", &options_record::mode_width, nullptr, 0},
    {"mode-height", &options_record::mode_height, nullptr, 0},
    {"music-volume", &options_record::music_volume, nullptr, 0},
    {"effects-volume", &options_record::effects_volume, nullptr, 0},
    {"smooth-motion", &options_record::smooth_motion, nullptr, 0},
    {"render-scale", &options_record::render_scale, nullptr, 0},
    {"window-width", &options_record::window_width, nullptr, 0},
    {"window-height", &options_record::window_height, nullptr, 0},
    {"pause-when-unfocused", &options_record::pause_when_unfocused, nullptr, 0},
    {"save-replays", &options_record::save_replays, nullptr, 0},
    {"pad-rumble", &options_record::pad_rumble, nullptr, 0},
};

// Returns a reference, so the same lookup serves reading and assigning. For "pad-sticks-3" field
// is null, and the result is record->pad_sticks[3].
int32_t &field_of(options_record *record, const option_key &key) {
    if (key.field)
        return record->*key.field;
    return (record->*key.array)[key.index];
}

// In control order, four moves and then four fire directions: W, S, A, D, then the up, down, left
// and right arrows. Left comes before right, hence 276 before 275.
constexpr int32_t DEFAULT_KEYSYMS[NUM_CONTROLS] = {119, 115, 97, 100, 273, 274, 276, 275};
// A pad bit is twice the axis number, plus 1 for the negative side: move up is 3, axis 1 negative,
// and fire right is 6, axis 3 positive.
constexpr int32_t DEFAULT_STICKS[NUM_CONTROLS] = {3, 2, 1, 0, 9, 8, 7, 6};

// The upper bound is exclusive, so callers with an inclusive maximum pass it plus 1.
bool in_range(int32_t value, int32_t count) { return value >= 0 && value < count; }

// Splits at spaces into the first two words; false if there is no second word.
bool split_words(char *line, char **key, char **value) {
    // The words are cut in place: key and value point into line and last only until the buffer is
    // read into again. Several spaces count as one, and further words are ignored.
    char *save = nullptr;
    *key = strtok_r(line, " ", &save);
    *value = *key ? strtok_r(nullptr, " ", &save) : nullptr;
    return *value != nullptr;
}

// Reads the file's lines into the record and marks the keys it gave; false
// (record untouched) if it cannot be opened.
bool read_keys(options_record *record, const char *path, bool given[NUM_KEYS]) {
    FILE *file = std::fopen(path, "r");
    if (!file)
        return false;
    char line[LINE_BUFFER];
    while (std::fgets(line, sizeof line, file)) {
        line[std::strcspn(line, "\n")] = '\0';
        char *key, *value;
        // A line without two words, or whose second word gives no number, is skipped rather than
        // fatal: the field keeps its value and its key is not marked as given.
        if (!split_words(line, &key, &value))
            continue;
        int32_t number;
        if (!scan_leading_int(value, &number))
            continue;
        // An unknown name matches no row and is ignored; a name that appears twice keeps its last
        // number.
        for (int k = 0; k < NUM_KEYS; k++) {
            if (std::strcmp(KEY_TABLE[k].name, key) == 0) {
                field_of(record, KEY_TABLE[k]) = number;
                given[k] = true;
            }
        }
    }
    std::fclose(file);
    return true;
}

// Binds every control again as the options menu would, one after another:
// first those left at their defaults, then those the file gave, each in
// control order. A key or pad direction wanted by two controls stays with
// the later binding, so the file's own choices win over defaults.
void bind_each_once(options_record *record, const bool given[NUM_KEYS]) {
    // The flags in given follow the table's rows; these two follow the controls, keys and pad
    // directions apart.
    bool key_given[NUM_CONTROLS] = {}, pad_given[NUM_CONTROLS] = {};
    for (int k = 0; k < NUM_KEYS; k++) {
        if (KEY_TABLE[k].array == &options_record::pad_keysyms)
            key_given[KEY_TABLE[k].index] = given[k];
        else if (KEY_TABLE[k].array == &options_record::pad_sticks)
            pad_given[KEY_TABLE[k].index] = given[k];
    }
    // The wishes are saved first, because the record is emptied next and each binding may clear
    // another control's entry.
    const options_record wanted = *record;
    for (int i = 0; i < NUM_CONTROLS; i++) {
        record->pad_keysyms[i] = NO_KEYSYM;
        record->pad_sticks[i] = NO_PAD_BIT;
    }
    // If the file gives only "pad-keysyms-4 119", the first round binds 119 to move up by default;
    // the second gives it to fire up and leaves move up with NO_KEYSYM.
    for (bool from_file : {false, true}) {
        for (int i = 0; i < NUM_CONTROLS; i++) {
            if (key_given[i] == from_file)
                options_bind_key(record, i, wanted.pad_keysyms[i]);
            if (pad_given[i] == from_file)
                options_bind_pad(record, i, wanted.pad_sticks[i]);
        }
    }
}

} // namespace

// Fields the file does not name keep what the caller had in them. The result is 1 once the file
// opens, even if no line was usable.
int options_read(options_record *record, const char *path) {
    bool given[NUM_KEYS] = {};
    return read_keys(record, path, given) ? 1 : 0;
}

void options_load(options_record *record, const char *path) {
    options_set_defaults(record);
    bool given[NUM_KEYS] = {};
    if (!read_keys(record, path, given))
        return;
    // A value the game cannot use goes back to its default: the file did not
    // give that one after all.
    options_record as_read = *record;
    options_sanitize(record);
    // A changed value loses its mark. With "pad-sticks-0 99" the check restores 3, which is then
    // bound in the defaults' round, so another control for which the file asks for 3 gets it.
    for (int k = 0; k < NUM_KEYS; k++)
        given[k] = given[k] && field_of(record, KEY_TABLE[k]) == field_of(&as_read, KEY_TABLE[k]);
    bind_each_once(record, given);
}

std::string options_write(const options_record *record, const char *path) {
    // field_of needs a record it may modify, so the const one is copied.
    options_record copy = *record;
    return safe_file_replace(path, [&copy](FILE *file) {
        // Rows still at their defaults are written too, so read_keys later marks them as given
        // like the rest.
        for (const option_key &entry : KEY_TABLE)
            std::fprintf(file, "%s %d\n", entry.name, field_of(&copy, entry));
    });
}

// Every field must be assigned here: options_sanitize passes an uninitialised record and copies
// from it.
void options_set_defaults(options_record *record) {
    record->control_type = CONTROL_KEYBOARD_MOUSE;
    for (int i = 0; i < NUM_CONTROLS; i++) {
        record->pad_keysyms[i] = DEFAULT_KEYSYMS[i];
        record->pad_sticks[i] = DEFAULT_STICKS[i];
    }
    // A new player starts full screen at the desktop's own size.
    record->fullscreen_enabled = 1;
    record->resolution = RESOLUTION_SCREEN_MODE;
    record->water_detail = 2;
    record->mode_width = 0;
    record->mode_height = 0;
    record->music_volume = MAX_VOLUME;
    record->effects_volume = MAX_VOLUME;
    record->smooth_motion = 1;
    record->render_scale = RENDER_SCALE_AUTO;
    record->window_width = 0;
    record->window_height = 0;
    record->pause_when_unfocused = 1;
    record->save_replays = 1;
    record->pad_rumble = 1;
}

// Taking the key from the other controls keeps it on one at most. The index i is not checked and
// must lie below NUM_CONTROLS.
void options_bind_key(options_record *record, int i, int32_t key) {
    record->pad_keysyms[i] = key;
    for (int j = 0; j < NUM_CONTROLS; j++)
        if (j != i && record->pad_keysyms[j] == key)
            record->pad_keysyms[j] = NO_KEYSYM;
}

void options_bind_pad(options_record *record, int i, int32_t bit) {
    record->pad_sticks[i] = bit;
    for (int j = 0; j < NUM_CONTROLS; j++)
        if (j != i && record->pad_sticks[j] == bit)
            record->pad_sticks[j] = NO_PAD_BIT;
}

// Judges values by range alone and leaves duplicate bindings as they are.
void options_sanitize(options_record *record) {
    options_record defaults;
    options_set_defaults(&defaults);
    if (!in_range(record->control_type, 3))
        record->control_type = defaults.control_type;
    if (record->resolution != RESOLUTION_SCREEN_MODE &&
        !in_range(record->resolution, NUM_RESOLUTIONS))
        record->resolution = defaults.resolution;
    if (!in_range(record->water_detail, 3))
        record->water_detail = defaults.water_detail;
    // Width and height stand or fall together: 1920 by 20000 resets both, so no size mixes a file
    // value with a default. A side of 16384 still passes.
    if (!in_range(record->mode_width, MAX_MODE_SIDE + 1) ||
        !in_range(record->mode_height, MAX_MODE_SIDE + 1)) {
        record->mode_width = defaults.mode_width;
        record->mode_height = defaults.mode_height;
    }
    if (!in_range(record->music_volume, MAX_VOLUME + 1))
        record->music_volume = defaults.music_volume;
    if (!in_range(record->effects_volume, MAX_VOLUME + 1))
        record->effects_volume = defaults.effects_volume;
    if (!in_range(record->smooth_motion, 2))
        record->smooth_motion = defaults.smooth_motion;
    // std::find returns the end pointer for a percentage not in the list; such a value goes to the
    // default, not to the nearest entry.
    if (record->render_scale != RENDER_SCALE_AUTO &&
        std::find(RENDER_SCALE_PERCENTS, RENDER_SCALE_PERCENTS + NUM_RENDER_SCALE_PERCENTS,
                  record->render_scale) == RENDER_SCALE_PERCENTS + NUM_RENDER_SCALE_PERCENTS)
        record->render_scale = defaults.render_scale;
    if (!in_range(record->window_width, MAX_MODE_SIDE + 1) ||
        !in_range(record->window_height, MAX_MODE_SIDE + 1)) {
        record->window_width = defaults.window_width;
        record->window_height = defaults.window_height;
    }
    if (!in_range(record->pause_when_unfocused, 2))
        record->pause_when_unfocused = defaults.pause_when_unfocused;
    if (!in_range(record->save_replays, 2))
        record->save_replays = defaults.save_replays;
    if (!in_range(record->pad_rumble, 2))
        record->pad_rumble = defaults.pad_rumble;
    for (int i = 0; i < NUM_CONTROLS; i++) {
        // A default put back here may already belong to another control; options_load settles that
        // afterwards through bind_each_once.
        if (!in_range(record->pad_keysyms[i], NUM_KEY_SYMBOLS))
            record->pad_keysyms[i] = defaults.pad_keysyms[i];
        // -1 is a control the player left without a pad direction ("None").
        if (record->pad_sticks[i] != NO_PAD_BIT && !in_range(record->pad_sticks[i], NUM_PAD_BITS))
            record->pad_sticks[i] = defaults.pad_sticks[i];
    }
}
