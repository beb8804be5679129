// State dumps and the demo through the real game: Tab in play, tick records
// restored and dumped again, recordings played by the demo state, and
// recordings refused when they are not whole, well-formed tick records.
#include "states_support.h"

#include "core/keys.h"
#include "app/demo.h"
#include "app/driver.h"
#include "simulation/game/dump.h"
#include "core/game_state.h"
#include "core/options.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/missile.h"
#include "simulation/entities/powerup.h"
#include "core/settings.h"
#include "simulation/entities/ship.h"
#include "simulation/fx/explosion.h"
#include "simulation/game/in_game.h"
#include "simulation/game/in_game_text.h"
#include "simulation/fx/particle.h"
#include "test_support.h"
#include "ui/front_end.h"
#include "util/dump_section.h"
#include "app/state_switches.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/mman.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using bytes = std::vector<uint8_t>;

// The world as one tick record.
bytes current_record() {
    char *buffer = nullptr;
    size_t size = 0;
    FILE *memory = open_memstream(&buffer, &size);
    dump_record(memory);
    std::fclose(memory);
    bytes record(buffer, buffer + size);
    std::free(buffer);
    return record;
}

bytes read_bytes(const std::string &path) {
    const std::string text = read_file(path);
    return bytes(text.begin(), text.end());
}

void write_bytes(const std::string &path, const bytes &b) {
    write_file(path, std::string(b.begin(), b.end()));
}

// The dump files in the data folder (the game's working folder), by name.
std::vector<std::string> dump_files() {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator("."))
        if (entry.path().filename().string().rfind("dump-", 0) == 0)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int number_of(const std::string &dump_name) {
    return std::atoi(dump_name.c_str() + 5);
}

// A game of the shipped first level in play, with a ship that nothing can
// destroy (so every tick is a play tick) and Tab allowed to dump.
class StateDump : public ::testing::Test {
  protected:
    general_settings saved{};

    void SetUp() override {
        for (const std::string &name : dump_files())
            fs::remove(name);
        saved = *options.general;
        options.general->serialization = 1;
        options.general->god_mode = 1;
        options.general->all_powerups = 0;
        options.general->start_level = 0;
        options.general->start_wave = 0;
        start_game();
        for (int i = 0; i < 100 && inner_state.state != IS_IN_GAME; i++)
            driver_run_ticks(1);
        ASSERT_EQ(inner_state.state, IS_IN_GAME);
    }
    void TearDown() override {
        for (int key : {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT})
            driver_key_up(key);
        driver_run_ticks(1);
        if (dump_is_on())
            dump_toggle();
        *options.general = saved;
        enter_main_menu();
        for (const std::string &name : dump_files())
            fs::remove(name);
    }
};

// Where each part of a tick record lies, found through the sections' own checks.
struct span {
    std::string name;
    size_t at, length;
};

std::vector<span> sections_of(const bytes &record) {
    using check = const char *(*)(const uint8_t *, size_t, size_t *);
    const check fixed = nullptr;
    const struct {
        const char *name;
        check counted;
        size_t size;
    } layout[] = {
        {"game record", fixed, 56},
        {"ship", fixed, 64},
        {"explosion", explosions_dump_check, 0},
        {"particle", particles_dump_check, 0},
        {"shot", missiles_dump_check, 0},
        {"foe", foes_dump_check, 0},
        {"backdrop", fixed, 8},
        {"water", fixed, 4104},
        {"text", texts_dump_check, 0},
    };
    std::vector<span> spans;
    size_t at = 0;
    for (const auto &part : layout) {
        size_t length = part.size;
        if (part.counted) {
            const char *problem = part.counted(record.data() + at, record.size() - at, &length);
            EXPECT_EQ(problem, nullptr) << part.name << ": " << problem;
            if (problem)
                return spans;
        }
        spans.push_back({part.name, at, length});
        at += length;
    }
    EXPECT_EQ(at, record.size());
    return spans;
}

int32_t count_at(const bytes &record, const span &s) {
    int32_t count;
    std::memcpy(&count, &record[s.at], 4); // the test machine is little-endian too
    return count;
}

} // namespace

TEST_F(StateDump, TabTwiceGivesAFileOfOneWholeRecordPerPlayTickInBetween) {
    driver_key_down(KEY_RIGHT); // fire, so that shots, sparks and kills come and go
    driver_tap_key(KEY_TAB);    // on before this pass's tick, which is the first record
    ASSERT_TRUE(dump_is_on());
    driver_run_ticks(59);
    driver_tap_key(KEY_TAB); // off before the tick
    EXPECT_FALSE(dump_is_on());
    EXPECT_EQ(inner_state.state, IS_IN_GAME);

    const std::vector<std::string> files = dump_files();
    ASSERT_EQ(files.size(), 1u);
    const bytes file = read_bytes(files[0]);
    size_t at = 0;
    int records = 0, first_tics = 0;
    while (at < file.size()) {
        size_t length = 0;
        const tick_record_fault fault =
            dump_record_check(file.data() + at, file.size() - at, &length);
        ASSERT_EQ(fault.problem, nullptr)
            << "record " << records << ", " << fault.section << ": " << fault.problem;
        ASSERT_EQ(restore_tick(file.data() + at), static_cast<int>(length));
        if (records == 0)
            first_tics = gc.tics;
        EXPECT_EQ(gc.tics, first_tics + records) << "record " << records;
        at += length;
        records++;
    }
    EXPECT_EQ(at, file.size());
    EXPECT_EQ(records, 60);
}

TEST_F(StateDump, EachDumpOpensTheNextNumberedFile) {
    for (int i = 0; i < 2; i++) {
        driver_tap_key(KEY_TAB); // on, and this tick's record
        driver_run_ticks(1);      // Tab comes up; a second record
        driver_tap_key(KEY_TAB); // off
        driver_run_ticks(1);
    }
    const std::vector<std::string> files = dump_files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(number_of(files[1]), number_of(files[0]) + 1);
    EXPECT_EQ(files[0], "dump-" + std::to_string(number_of(files[0])) + ".bin");
    for (const std::string &name : files) {
        SCOPED_TRACE(name);
        const bytes file = read_bytes(name);
        size_t first = 0, second = 0;
        ASSERT_EQ(dump_record_check(file.data(), file.size(), &first).problem, nullptr);
        ASSERT_EQ(dump_record_check(file.data() + first, file.size() - first, &second).problem,
                  nullptr);
        EXPECT_EQ(first + second, file.size());
    }
}

TEST_F(StateDump, TabDoesNothingWithSerializationOff) {
    options.general->serialization = 0;
    driver_tap_key(KEY_TAB);
    EXPECT_FALSE(dump_is_on());
    driver_run_ticks(10);
    EXPECT_TRUE(dump_files().empty());
    EXPECT_EQ(current_state, &game_state);
}

TEST_F(StateDump, ARestoredRecordIsDumpedAgainAsItWas) {
    // Fire round the compass until every pool holds something at once.
    const int fire_keys[] = {KEY_RIGHT, KEY_UP, KEY_LEFT, KEY_DOWN};
    auto everything_shows = [] {
        int texts = 0;
        for (const in_game_text &t : in_game_texts)
            texts += t.used != 0;
        int shots = 0;
        for (int i = 0; i < MAX_MISSILES; i++)
            shots += missile_slot(i)->active && missile_slot(i)->kind != MISSILE_HOMING;
        return ship.alive && explosions_active() > 0 && particles_in_use() > 0 && shots > 0 &&
               foes_active() > 0 && texts > 0;
    };
    int t = 0;
    for (; t < 1200 && !everything_shows(); t++) {
        if (t % 30 == 0) {
            driver_key_up(fire_keys[(t / 30 + 3) % 4]);
            driver_key_down(fire_keys[(t / 30) % 4]);
        }
        driver_run_ticks(1);
    }
    ASSERT_TRUE(everything_shows()) << "after " << t << " ticks";

    const bytes recorded = current_record();
    const std::vector<span> sections = sections_of(recorded);
    ASSERT_EQ(sections.size(), 9u);
    for (int s : {2, 3, 4, 5, 8})
        EXPECT_GT(count_at(recorded, sections[s]), 0) << sections[s].name;

    // A different world in between, so that nothing survives by accident.
    for (int i = 0; i < 20; i++)
        driver_run_ticks(1);
    ASSERT_NE(current_record(), recorded);

    EXPECT_EQ(restore_tick(recorded.data()), static_cast<int>(recorded.size()));
    EXPECT_EQ(inner_state.state, IS_IN_GAME);
    const bytes again = current_record();
    ASSERT_EQ(again.size(), recorded.size());
    for (const span &s : sections) {
        // The water keeps its ripples as bytes between a low and a high, and
        // restoring runs them one step on: it is not meant to come back exact.
        if (s.name == "water")
            continue;
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(std::equal(recorded.begin() + s.at, recorded.begin() + s.at + s.length,
                               again.begin() + s.at));
    }
}

// The demo state plays a recording tick record by tick record.
class DemoPlayback : public StateDump {
  protected:
    void TearDown() override {
        StateDump::TearDown();
        demo_load(); // the shipped recording again
    }

    // n records of the game in play, one per tick.
    std::vector<bytes> record_ticks(int n) {
        std::vector<bytes> records;
        driver_key_down(KEY_UP);
        for (int i = 0; i < n; i++) {
            driver_run_ticks(1);
            records.push_back(current_record());
        }
        driver_key_up(KEY_UP);
        return records;
    }

    // Loads the records as the demo recording, from a folder of its own.
    void load(const std::vector<bytes> &records) {
        size_t size = 0;
        for (const bytes &r : records)
            size += r.size();
        load_file(records, size);
        ASSERT_EQ(demo_length(), size);
    }
    void load_file(const std::vector<bytes> &records, size_t size) {
        bytes file;
        for (const bytes &r : records)
            file.insert(file.end(), r.begin(), r.end());
        ASSERT_EQ(file.size(), size);
        scratch_dir folder;
        write_bytes(folder.file("dump.bin"), file);
        in_directory(folder.path, demo_load);
    }
};

TEST_F(DemoPlayback, ARecordingOfNTicksPlaysNTicksThenReturnsToTheMainMenu) {
    const std::vector<bytes> records = record_ticks(12);
    load(records);
    enter_main_menu();
    enter_demo();
    ASSERT_EQ(current_state, &demo_state);
    long position = 0;
    for (size_t i = 0; i < records.size(); i++) {
        SCOPED_TRACE(::testing::Message() << "demo tick " << i + 1);
        driver_run_ticks(1);
        ASSERT_EQ(current_state, &demo_state);
        position += static_cast<long>(records[i].size());
        EXPECT_EQ(demo_position(), position);
        // The world shown is the recorded one (the water apart: see above).
        const bytes shown = current_record();
        const std::vector<span> sections = sections_of(records[i]);
        for (const span &s : sections) {
            if (s.name == "water")
                continue;
            EXPECT_TRUE(std::equal(records[i].begin() + s.at, records[i].begin() + s.at + s.length,
                                   shown.begin() + s.at))
                << s.name;
        }
    }
    driver_run_ticks(1);
    EXPECT_EQ(current_state, &main_menu_state);
    EXPECT_EQ(main_menu_intro_ticks(), 0);
}

TEST_F(DemoPlayback, EnteringItClearsWhatTheRecordsDoNotHold) {
    const vec2 at = {1.f, 1.f};
    powerup_spawn(&at, 0);
    ASSERT_GT(powerup_slot(0)->active + powerup_slot(1)->active, 0);
    enter_main_menu();
    enter_demo();
    for (int i = 0; i < MAX_POWERUPS; i++)
        EXPECT_EQ(powerup_slot(i)->active, 0) << "slot " << i;
    driver_run_ticks(1);
    EXPECT_GT(demo_position(), 0);
}

// Synthetic tick records of known layout: level 0, wave 0, every count 0
// unless a case adds something. Offsets: game record 0, ship 56, explosions
// 120, particles 124, shots 128, foes 132, backdrop 136, water 144, texts
// 4248; 4252 bytes in all.
struct record_builder {
    bytes b;
    void i32(int32_t v) {
        for (int k = 0; k < 4; k++)
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    }
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        i32(static_cast<int32_t>(bits));
    }
    void zeros(size_t n) { b.insert(b.end(), n, 0); }
};

struct record_contents {
    int32_t cur_level = 0, cur_wave = 0;
    int32_t explosion_count = 0, explosion_type = 0;
    int32_t particle_count = 0, particle_palette = 3;
    int32_t shot_count = 0;
    int32_t foe_count = 0, foe_type = 0;
    int32_t text_count = 0, text_lines = 1;
    bool text_terminated = true;
};

bytes make_record(const record_contents &c) {
    record_builder r;
    for (int32_t v : {0, 1, 5, c.cur_wave, c.cur_level, 100, 1, 1000})
        r.i32(v);
    for (float v : {0.f, 0.f, -12.37f})
        r.f32(v);
    for (int32_t v : {0, -1, 0})
        r.i32(v);
    r.zeros(56); // ship: at the centre, still, no power-up...
    r.i32(1);    // ...alive
    r.i32(0);
    r.i32(c.explosion_count);
    if (c.explosion_count == 1) {
        r.i32(1);
        r.f32(0.5f);
        r.f32(30.f);
        r.f32(1.f);
        r.f32(2.f);
        r.i32(16);
        r.i32(3);
        r.i32(c.explosion_type);
    }
    r.i32(c.particle_count);
    if (c.particle_count == 1) {
        for (int v : {c.particle_palette, 2, 20})
            r.b.push_back(static_cast<uint8_t>(v));
        for (float v : {1.f, 0.f, -2.f, 3.f, 0.3f, 0.3f})
            r.f32(v);
    }
    r.i32(c.shot_count);
    if (c.shot_count == 1)
        for (float v : {1.f, 1.f, 45.f})
            r.f32(v);
    r.i32(c.foe_count);
    if (c.foe_count == 1) {
        r.i32(1);
        r.i32(50);
        r.i32(c.foe_type);
        for (float v : {2.f, -1.f, 0.05f, 0.f, 0.f, 0.f, 1.f, 0.f, 3.f})
            r.f32(v);
        r.i32(-1);
        r.zeros(50 * 4);
    }
    r.f32(10.f); // backdrop angles
    r.f32(20.f);
    r.zeros(4104); // still water
    r.i32(c.text_count);
    if (c.text_count == 1) {
        r.i32(1);
        r.f32(1.f);
        r.f32(2.f);
        r.i32(c.text_lines);
        char lines[90] = "25";
        if (!c.text_terminated)
            std::memset(lines, 'x', 30);
        r.b.insert(r.b.end(), lines, lines + 90);
        r.zeros(2);
        r.i32(20);
        for (float v : {1.f, 1.f, 1.f, 1.f, 1.f})
            r.f32(v);
        r.i32(30);
        r.i32(4);
    }
    return r.b;
}

TEST(DemoRecording, SyntheticRecordsHaveTheDocumentedLayout) {
    const bytes empty = make_record({});
    EXPECT_EQ(empty.size(), 4252u);
    record_contents full;
    full.explosion_count = full.particle_count = full.shot_count = full.foe_count =
        full.text_count = 1;
    const bytes one_of_each = make_record(full);
    EXPECT_EQ(one_of_each.size(), 4252u + 32u + 27u + 12u + 252u + 140u);
    for (const bytes &record : {empty, one_of_each}) {
        size_t length = 0;
        EXPECT_EQ(dump_record_check(record.data(), record.size(), &length).problem, nullptr);
        EXPECT_EQ(length, record.size());
    }
}

TEST_F(DemoPlayback, AWellFormedRecordingLoadsAndPlays) {
    record_contents full;
    full.explosion_count = full.particle_count = full.shot_count = full.foe_count =
        full.text_count = 1;
    load({make_record({}), make_record(full)});
    enter_main_menu();
    enter_demo();
    driver_run_ticks(2);
    ASSERT_EQ(current_state, &demo_state);
    EXPECT_EQ(gc.tics, 100);
    EXPECT_EQ(explosions_active(), 1);
    EXPECT_EQ(foes_active(), 1);
    EXPECT_EQ(particles_in_use(), 1);
    EXPECT_STREQ(in_game_texts[0].lines[0], "25");
    driver_run_ticks(1);
    EXPECT_EQ(current_state, &main_menu_state);
}

TEST_F(DemoPlayback, ABrokenRecordingIsRefusedAtLoadNamingWhereItBreaks) {
    const bytes good = make_record({});
    auto with = [](auto change) {
        record_contents c;
        change(c);
        return make_record(c);
    };
    bytes two = good;
    two.insert(two.end(), good.begin(), good.end() - 1);
    bytes stray = good;
    stray.insert(stray.end(), {1, 2, 3});
    const struct {
        const char *what;
        bytes file;
        const char *message;
    } cases[] = {
        {"the second record cut short", two,
         "dump.bin: tick record 1 at byte 4252: text section at byte 8500: runs past the end of "
         "the "
         "recording"},
        {"stray bytes after a record", stray,
         "dump.bin: tick record 1 at byte 4252: game record section at byte 4252: runs past the "
         "end "
         "of the recording"},
        {"a level that does not exist", with([](record_contents &c) { c.cur_level = 2; }),
         "dump.bin: tick record 0 at byte 0: game record section at byte 0: gc.cur_level >= 0 && "
         "gc.cur_level < NUM_LEVELS"},
        {"a negative wave", with([](record_contents &c) { c.cur_wave = -1; }),
         "dump.bin: tick record 0 at byte 0: game record section at byte 0: gc.cur_wave >= 0"},
        {"more foes than the pool", with([](record_contents &c) { c.foe_count = 51; }),
         "dump.bin: tick record 0 at byte 0: foe section at byte 132: count >= 0 && count <= "
         "MAX_FOES"},
        {"a negative particle count", with([](record_contents &c) { c.particle_count = -1; }),
         "dump.bin: tick record 0 at byte 0: particle section at byte 124: count >= 0 && count <= "
         "MAX_PARTICLES"},
        {"a full particle pool with no room for it",
         with([](record_contents &c) { c.particle_count = 4096; }),
         "dump.bin: tick record 0 at byte 0: particle section at byte 124: runs past the end of "
         "the "
         "recording"},
        {"a count that would overflow", with([](record_contents &c) { c.shot_count = 0x7fffffff; }),
         "dump.bin: tick record 0 at byte 0: shot section at byte 128: count >= 0 && count <= "
         "MAX_MISSILES"},
        {"64 texts", with([](record_contents &c) { c.text_count = 64; }),
         "dump.bin: tick record 0 at byte 0: text section at byte 4248: count < MAX_IN_GAME_TEXTS"},
        {"an explosion of no kind",
         with([](record_contents &c) { c.explosion_count = 1, c.explosion_type = 5; }),
         "dump.bin: tick record 0 at byte 0: explosion section at byte 120: e.type >= 0 && e.type "
         "< "
         "NUM_EXPLOSION_KINDS"},
        {"a particle of no palette",
         with([](record_contents &c) { c.particle_count = 1, c.particle_palette = 7; }),
         "dump.bin: tick record 0 at byte 0: particle section at byte 124: p->palette < "
         "NUM_PARTICLE_PALETTES"},
        {"a foe of no kind", with([](record_contents &c) { c.foe_count = 1, c.foe_type = 8; }),
         "dump.bin: tick record 0 at byte 0: foe section at byte 132: f.common.type >= 0 && "
         "f.common.type < NUM_FOE_KINDS"},
        {"a text of four lines",
         with([](record_contents &c) { c.text_count = 1, c.text_lines = 4; }),
         "dump.bin: tick record 0 at byte 0: text section at byte 4248: t->num_lines >= 0 && "
         "t->num_lines <= MAX_TEXT_LINES"},
        {"a text line without its end",
         with([](record_contents &c) { c.text_count = 1, c.text_terminated = false; }),
         "dump.bin: tick record 0 at byte 0: text section at byte 4248: memchr(t->lines[i], 0, "
         "TEXT_LINE_BYTES) != NULL"},
    };
    const size_t shipped = demo_length();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        scratch_dir folder;
        write_bytes(folder.file("dump.bin"), c.file);
        EXPECT_EQ(fatal_message_of([&] { in_directory(folder.path, demo_load); }), c.message);
        EXPECT_EQ(demo_length(), shipped) << "the recording in use changed";
    }
}

TEST_F(DemoPlayback, ARecordingPlaysUpToTheFirstWaveTheLevelsLack) {
    record_contents beyond;
    beyond.cur_wave = 99; // levels edited since the recording was made
    load_file({make_record({}), make_record(beyond), make_record({})}, 3 * 4252);
    EXPECT_EQ(demo_length(), 4252u);
    enter_main_menu();
    enter_demo();
    driver_run_ticks(1);
    EXPECT_EQ(current_state, &demo_state);
    driver_run_ticks(1);
    EXPECT_EQ(current_state, &main_menu_state);
}

// An empty recording would leave the attract mode without a demo for good:
// it is refused like a broken one, naming the file.
TEST_F(DemoPlayback, AMissingOrEmptyRecordingIsRefusedNamingTheFile) {
    const size_t shipped = demo_length();
    scratch_dir folder;
    EXPECT_EQ(fatal_message_of([&] { in_directory(folder.path, demo_load); }),
              "stat failed: No such file or directory");
    write_bytes(folder.file("dump.bin"), {});
    EXPECT_EQ(fatal_message_of([&] { in_directory(folder.path, demo_load); }),
              "dump.bin: tick record 0 at byte 0: game record section at byte 0: runs past the "
              "end of the recording");
    EXPECT_EQ(demo_length(), shipped);
}

// The recording is read from the file opened at start-up, one record at a
// time as the demo reaches it, and each record is checked again then: the
// file may be cut short, rewritten in place or replaced while the game runs.
class DemoFileChanged : public DemoPlayback {
  protected:
    scratch_dir folder;
    std::string path = folder.file("dump.bin");

    static bytes joined(const std::vector<bytes> &records) {
        bytes file;
        for (const bytes &r : records)
            file.insert(file.end(), r.begin(), r.end());
        return file;
    }
    // Loads the records from the folder, which stays for the test, and starts the demo.
    void start(const std::vector<bytes> &records) {
        write_bytes(path, joined(records));
        in_directory(folder.path, demo_load);
        enter_main_menu();
        enter_demo();
        ASSERT_EQ(current_state, &demo_state);
    }
    // Writes bytes over the file in place, from offset at (the file keeps its inode).
    void overwrite(size_t at, const bytes &b) {
        FILE *file = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fseek(file, static_cast<long>(at), SEEK_SET), 0);
        ASSERT_EQ(std::fwrite(b.data(), 1, b.size(), file), b.size());
        std::fclose(file);
    }
    // One demo tick; what it wrote on standard error.
    std::string tick_and_capture() {
        ::testing::internal::CaptureStderr();
        driver_run_ticks(1);
        return ::testing::internal::GetCapturedStderr();
    }
};

record_contents one_of_each() {
    record_contents full;
    full.explosion_count = full.particle_count = full.shot_count = full.foe_count =
        full.text_count = 1;
    return full;
}

TEST_F(DemoFileChanged, ARecordingCutShortEndsTheDemoWithALineAndPlaysUpToTheCutLater) {
    const bytes empty = make_record({});
    start({empty, empty, empty});
    EXPECT_EQ(tick_and_capture(), "");
    EXPECT_EQ(demo_position(), 4252);
    ASSERT_EQ(truncate(path.c_str(), 4252 + 100), 0);

    EXPECT_EQ(tick_and_capture(),
              "dump.bin: tick record 1 at byte 4252: ship section at byte 4308: runs past the "
              "end of the recording; the demo stops\n");
    EXPECT_EQ(current_state, &main_menu_state);
    EXPECT_EQ(demo_length(), 4252u);

    // The next demo plays the one record left and ends quietly.
    enter_demo();
    EXPECT_EQ(tick_and_capture(), "");
    EXPECT_EQ(current_state, &demo_state);
    EXPECT_EQ(tick_and_capture(), "");
    EXPECT_EQ(current_state, &main_menu_state);

    // Cut to nothing: even the first record is gone.
    ASSERT_EQ(truncate(path.c_str(), 0), 0);
    enter_demo();
    EXPECT_EQ(tick_and_capture(),
              "dump.bin: tick record 0 at byte 0: game record section at byte 0: runs past the end "
              "of the recording; the demo stops\n");
    EXPECT_EQ(current_state, &main_menu_state);
    EXPECT_EQ(demo_length(), 0u);
}

// A record rewritten with bytes that fail the checks is not restored at all:
// the world stays the one of the record before, and it still draws.
TEST_F(DemoFileChanged, ARecordRewrittenBrokenIsNotRestoredAndTheWorldStillDraws) {
    const bytes full = make_record(one_of_each());
    start({full, full});
    EXPECT_EQ(tick_and_capture(), "");
    ASSERT_EQ(explosions_active(), 1);
    record_contents broken; // nothing before its foe, and a foe of no kind
    broken.foe_count = 1;
    broken.foe_type = 8;
    overwrite(full.size(), make_record(broken));

    EXPECT_EQ(tick_and_capture(), "dump.bin: tick record 1 at byte 4715: foe section at byte "
                                  "4847: f.common.type >= 0 && f.common.type < NUM_FOE_KINDS; the "
                                  "demo stops\n");
    EXPECT_EQ(current_state, &main_menu_state);
    EXPECT_EQ(explosions_active(), 1) << "the sections before the broken one were restored";
    EXPECT_EQ(particles_in_use(), 1);
    EXPECT_EQ(foes_active(), 1);
    game_state.draw(&game_state);
    EXPECT_EQ(demo_length(), full.size());
}

// Well-formed records written in place are played as they now are, even one
// larger than any the file held at start-up.
TEST_F(DemoFileChanged, RecordsRewrittenWellFormedArePlayedAsTheyNowAre) {
    const bytes empty = make_record({});
    start({empty, empty, empty});
    EXPECT_EQ(tick_and_capture(), "");
    ASSERT_EQ(foes_active(), 0);
    const bytes full = make_record(one_of_each());
    overwrite(empty.size(), joined({full, full}));

    EXPECT_EQ(tick_and_capture(), "");
    EXPECT_EQ(current_state, &demo_state);
    EXPECT_EQ(foes_active(), 1);
    EXPECT_EQ(demo_position(), static_cast<long>(empty.size() + full.size()));
}

// A new recording renamed over the old one (as installers and the recorder
// do) leaves the running demo with the file it opened.
TEST_F(DemoFileChanged, ARecordingRenamedOverTheOldOneLeavesTheDemoWithTheOld) {
    const bytes empty = make_record({});
    start({empty, empty, empty});
    EXPECT_EQ(tick_and_capture(), "");
    const bytes full = make_record(one_of_each());
    write_bytes(path + ".new", joined({full, full, full}));
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);

    EXPECT_EQ(tick_and_capture(), "");
    EXPECT_EQ(foes_active(), 0);
    EXPECT_EQ(tick_and_capture(), "");
    EXPECT_EQ(demo_position(), static_cast<long>(3 * empty.size()));
    EXPECT_EQ(tick_and_capture(), "");
    EXPECT_EQ(current_state, &main_menu_state);
}

// Every prefix of a record is found short without a byte beyond it being
// read: the prefix ends where an unreadable page begins.
TEST(DemoRecording, ACheckNeverReadsPastTheBytesItIsGiven) {
    record_contents full;
    full.explosion_count = full.particle_count = full.shot_count = full.foe_count =
        full.text_count = 1;
    const bytes record = make_record(full);
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t room = (record.size() + page - 1) / page * page;
    auto *area = static_cast<uint8_t *>(
        mmap(nullptr, room + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(area, MAP_FAILED);
    ASSERT_EQ(mprotect(area + room, page, PROT_NONE), 0);
    uint8_t *end = area + room;
    for (size_t length = 0; length <= record.size(); length++) {
        std::memcpy(end - length, record.data(), length);
        size_t used = 0;
        const tick_record_fault fault = dump_record_check(end - length, length, &used);
        if (length < record.size()) {
            ASSERT_STREQ(fault.problem, DUMP_SECTION_TRUNCATED) << length << " bytes";
        } else {
            EXPECT_EQ(fault.problem, nullptr);
            EXPECT_EQ(used, record.size());
        }
    }
    munmap(area, room + page);
}
