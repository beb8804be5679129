// The foe tests' own levels and helpers.
#include "foe_support.h"

#include "core/options.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"
#include "game_flow_support.h"
#include "play_support.h"
#include "test_support.h"

#include <sstream>

// The arena text comes first inside its braces and the centre is appended here, so callers pass
// only the arena's shape. Both strings go in unescaped and must already be in level-file syntax.
std::string one_wave(int max_foes, const std::string &events, const std::string &arena) {
    std::ostringstream text;
    text << "wave {\n  label test\n  max-foes " << max_foes << "\n  arena { " << arena
         << " center 0 0 }\n  events [ " << events << " ]\n}\n";
    return text.str();
}

void FoePlay::play(const std::string &level_text, int start_wave) {
    put_back_level(); // a test may play more than one game
    scratch_dir dir;
    write_file(dir.file("level.txt"), level_text);
    own = level_load(dir.file("level.txt").c_str());
    ASSERT_NE(own, nullptr);
    for (int k = 0; k < own->num_waves; k++)
        own->waves[k]->arena->border_style = 0;
    // Saved only once the load has succeeded, so a non-null own means that levels[0] has been
    // replaced. The swap must come before new_game, which starts on level 0.
    saved = levels[0];
    levels[0] = own;
    release_all_keys();
    options.general->all_powerups = 0;
    options.general->god_mode = 1;
    new_game(0, start_wave);
    ASSERT_TRUE(run_until_state(IS_IN_GAME, 100));
}

void FoePlay::TearDown() {
    release_all_keys();
    options.general->god_mode = 0;
    options.general->all_powerups = 0;
    put_back_level();
    ticks(1);
}

void FoePlay::put_back_level() {
    // A null own means level 0 was never replaced or is already back, so a second call, or a
    // TearDown without play, does nothing here.
    if (!own)
        return;
    // Nothing may keep pointing into the level that goes.
    foes_reset();
    levels[0] = saved;
    gc.cur_level = 0;
    gc.cur_wave = 0;
    // The running game still refers to an arena inside own, so this pointer has to move before
    // level_free.
    current_arena = levels[0]->waves[0]->arena;
    level_free(own);
    own = nullptr;
}

foe *FoePlay::place(int type, vec2 pos) {
    foe *f = foe_spawn(type, &pos);
    EXPECT_NE(f, nullptr) << "the foe pool is full";
    gc.foes_left++;
    return f;
}

int count_foes(int type) {
    int count = 0;
    // Each comparison adds 0 or 1; an inactive slot does not count, whatever type it holds.
    for (int i = 0; i < MAX_FOES; i++)
        count += foe_slot(i)->common.active && foe_slot(i)->common.type == type;
    return count;
}

// Compares addresses, not contents, so a copy of a foe gives -1.
int slot_of(const foe *f) {
    for (int i = 0; i < MAX_FOES; i++)
        if (foe_slot(i) == f)
            return i;
    return -1;
}

int shoot_at(vec2 point) {
    return foes_hit_test(&point);
}
