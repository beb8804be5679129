/*
 * Feeds the settings loader small texts and compares what it leaves in the global records and
 * tables, or the fatal message it ends with. Small builders put the texts together, load_text
 * writes one to a scratch folder and loads it from there, and failure_of hands back the message of
 * a load that must fail. A def name chooses the table slot a block fills. Loading accepts a file
 * that leaves slots empty, and the separate settings_check functions report them. Several tests
 * load again and again without freeing, so they count on each load replacing the records of the
 * one before.
 */
#include "core/settings.h"

#include "test_support.h"
#include "util/vec.h"

#include <cmath>

namespace {

const char GENERAL[] = "general-settings { sound on water-color 0 64 128 255 }\n";

// The block carries no def, so a caller can put "def shield " in front to name it. The color is
// there because powerup and missile sprites are refused without one.
std::string sprite(const char *source) {
    return std::string("sprite { source \"") + source +
           "\" width 1 height 1 color 255 255 255 255 }";
}

// The name appears twice: after def, where it picks the slot, and as the text's string. The sprite
// stays unnamed.
std::string powerup(const char *name) {
    return std::string("def ") + name + " powerup { ttl 300 " + sprite("p.png") +
           " text { string \"" + name + "\" scale 1 color 255 255 0 255 ttl 40 } }\n";
}

// Speed 0.5 marks a block that came from here, which lets a test tell it from a later block of the
// same name with another speed.
std::string missile(const char *name) {
    return std::string("def ") + name + " missile { speed 0.5 " + sprite("m.png") + " }\n";
}

// The twelve numbers are three rows of four: 1 0 0 0, then 0 1 0 0, then 0 0 1 0, which is the
// identity.
std::string mesh(const char *name) {
    return std::string("def ") + name +
           " mesh { source \"f.obj\" transform 1 0 0 0 0 1 0 0 0 0 1 0 }\n";
}

// The shield sprite has no color, and a file with this block still has to load and pass the ship
// check. Only sprites of powerups and missiles need one.
const char SHIP[] = "ship-settings { speed 0.2 mesh { source \"ship.obj\" transform 1 0 0 0 0 1 "
                    "0 0 0 0 1 0 } def shield sprite { source \"shield.png\" width 2 height 2 } "
                    "}\n";

// A file that passes every check; parts can be left out by name.
std::string complete(const std::string &skip = "") {
    // GENERAL and SHIP are always in the text. The name in skip is held against the powerup,
    // missile and foe names alike.
    std::string text = GENERAL;
    text += SHIP;
    // The names come from the tables and not from literals, so a kind added to a table gets its
    // block here as well.
    for (const char *name : powerup_kind_names)
        if (skip != name)
            text += powerup(name);
    for (const char *name : missile_kind_names)
        if (skip != name)
            text += missile(name);
    for (const char *name : foe_kind_names)
        if (skip != name)
            text += mesh(name);
    return text;
}

// The scratch folder lasts only for this call, while the tests read the records afterwards, so
// nothing in them may depend on the file still being there. Loading by the bare name from inside
// the folder makes messages start with "settings.txt:" and not with a scratch path.
void load_text(const std::string &text) {
    scratch_dir dir;
    write_file(dir.file("settings.txt"), text);
    in_directory(dir.path, [] { settings_load("settings.txt"); });
}

// Gives the message of a load that is expected to fail. Callers compare the whole string, so
// wording and line number are both fixed by the tests.
std::string failure_of(const std::string &text) {
    return fatal_message_of([&] { load_text(text); });
}

// Tests that read or fill the settings records use this fixture, because those records are global
// and outlive a test body.
class Settings : public testing::Test {
  protected:
    // Runs even when an ASSERT has cut the test short. Without it a later test would start with
    // old records, and MissingFile, for one, expects a null general_settings_record. It also runs
    // after loads that failed, so settings_free has to cope with records that were never filled.
    void TearDown() override { settings_free(); }
};

// Used where the four checks are all expected to pass. It is a plain function so that it can be
// handed over like a single check.
void run_all_checks() {
    settings_check_foes();
    settings_check_ship();
    settings_check_powerups();
    settings_check_missiles();
}

} // namespace

// Loads one file with a block of each record kind and values that differ from field to field, so a
// value stored in the wrong place shows up.
TEST_F(Settings, ReadsEveryRecord) {
    // The def in front of general-settings is accepted and has no effect on the result. In the
    // missile block the outer name, standard, picks the slot, while the inner one, glow, only
    // names the sprite. Line breaks and the order of settings inside a block are free.
    load_text("# all of it\n"
              "def anything general-settings {\n"
              "  god-mode on background off random-foes on sound off\n"
              "  start-level 1 start-wave 3 all-powerups on serialization on\n"
              "  water-color 255 0 0 128\n"
              "}\n"
              "def standard missile {\n"
              "  speed 0.35 refire-interval 4\n"
              "  def glow sprite { source \"shot.png\" width 0.5 height 1.25 color 0 255 0 255 }\n"
              "}\n"
              "def laser powerup {\n"
              "  ttl 450\n"
              "  sprite { source \"laser.png\" width 1 height 1 color 255 255 255 255 }\n"
              "  text { string \"LASER BEAM\" scale 1.5 color 255 0 0 255 ttl 60 }\n"
              "}\n"
              "def brute mesh { source \"brute.obj\" transform 1 2 3 4 5 6 7 8 9 10 11 12.5 }\n"
              "ship-settings {\n"
              "  speed 0.25\n"
              "  mesh { source \"ship.obj\" transform 1 0 0 0 0 1 0 0 0 0 1 0 }\n"
              "  def shield sprite { source \"shield.png\" width 2 height 3 color 1 2 3 4 }\n"
              "}\n");
    const general_settings *g = general_settings_record;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->god_mode, 1);
    EXPECT_EQ(g->background, 0);
    EXPECT_EQ(g->random_foes, 1);
    EXPECT_EQ(g->sound, 0);
    EXPECT_EQ(g->start_level, 1);
    EXPECT_EQ(g->start_wave, 3);
    EXPECT_EQ(g->all_powerups, 1);
    EXPECT_EQ(g->serialization, 1);
    // Nothing in the text sets these fields, so they are expected to stay zero.
    EXPECT_EQ(g->dump_stick + g->playback_stick + g->dump_yuv + g->has_vbo + g->has_fbo +
                  g->has_pbuffer + g->has_render_texture + g->unused,
              0);
    ASSERT_NE(g->water_color, nullptr);
    // 255 and 0 must come out as exactly 1 and 0, so these two are compared without tolerance. 128
    // / 255 is about 0.502 and has no exact float, hence the looser comparison for the last
    // component.
    EXPECT_EQ(g->water_color[0], 1.f);
    EXPECT_EQ(g->water_color[1], 0.f);
    EXPECT_FLOAT_EQ(g->water_color[3], 128.f / 255.f);

    // Slot 0 belongs to the name standard.
    const missile_settings *m = missile_settings_table[0];
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->speed, 0.35f);
    EXPECT_EQ(m->refire_interval, 4);
    ASSERT_NE(m->sprite, nullptr);
    EXPECT_STREQ(m->sprite->name, "glow");
    EXPECT_STREQ(m->sprite->source, "shot.png");
    EXPECT_EQ(m->sprite->width, 0.5f);
    EXPECT_EQ(m->sprite->height, 1.25f);
    EXPECT_EQ(m->sprite->color[1], 1.f);
    // No block in the text names this missile. The slot stays null and the load still succeeds;
    // only settings_check_missiles would object.
    EXPECT_EQ(missile_settings_table[1], nullptr);

    // Slot 7 belongs to the name laser.
    const powerup_settings *p = powerup_settings_table[7];
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ttl, 450);
    // A sprite without a def of its own has a null name; it does not take over the name of the
    // powerup around it.
    EXPECT_EQ(p->sprite->name, nullptr);
    EXPECT_STREQ(p->text->string, "LASER BEAM");
    EXPECT_EQ(p->text->scale, 1.5f);
    EXPECT_EQ(p->text->color[0], 1.f);
    EXPECT_EQ(p->text->ttl, 60);

    // Slot 2 belongs to the name brute.
    const mesh_settings *brute = foe_mesh_table[2];
    ASSERT_NE(brute, nullptr);
    EXPECT_STREQ(brute->source, "brute.obj");
    // The first eleven numbers are 1 to 11, so m[i] must be i + 1. The twelfth is 12.5, which
    // shows that a fraction survives.
    for (int i = 0; i < 11; i++)
        EXPECT_EQ(brute->transform->m[i], static_cast<float>(i + 1)); // row-major, file order
    EXPECT_EQ(brute->transform->m[11], 12.5f);

    const ship_settings *ship = ship_settings_record;
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->speed, 0.25f);
    EXPECT_STREQ(ship->mesh->source, "ship.obj");
    // The sprite lands here because its def name is shield; a sprite under another name would
    // leave this null.
    ASSERT_NE(ship->shield_sprite, nullptr);
    EXPECT_STREQ(ship->shield_sprite->source, "shield.png");
    EXPECT_EQ(ship->shield_sprite->height, 3.f);
}

// Components are divided by 255 and not limited to the range 0 to 1: 300 gives 1.176471, 510 gives
// 2 and -255 gives -1.
TEST_F(Settings, ColoursAreUnclampedMultiplesOfOne255th) {
    struct {
        const char *components;
        float expected[4];
    } cases[] = {
        {"255 0 0 128", {1.f, 0.f, 0.f, 0.501961f}},
        {"300 510 -255 1", {1.176471f, 2.f, -1.f, 0.003922f}},
    };
    for (const auto &c : cases) {
        // The block holds nothing but a water-color, which is enough for a load.
        load_text(std::string("general-settings { water-color ") + c.components + " }");
        // The expected values are written with six decimals, so the tolerance matches their
        // rounding.
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(general_settings_record->water_color[i], c.expected[i], 1e-6f)
                << c.components << " component " << i;
    }
}

TEST_F(Settings, NumbersAndIntegers) {
    // speed takes any number; the value read back as the missile's speed
    struct {
        // A lone sign, a lone point and an exponent without digits in front are still taken as
        // numbers, and they read as 0. That makes "e5" a number, whereas a bare "e" is a name, as
        // the "1.5e" case in SyntaxErrors shows.
        const char *number;
        float expected;
    } cases[] = {
        {"1", 1.f},   {"1.0", 1.f},   {"1.5", 1.5f},
        {".5", 0.5f}, {"5.", 5.f},    {"-2.25e-3", -2.25e-3f},
        {"-", 0.f},   {".", 0.f},     {"e5", 0.f},
        {"E+5", 0.f}, {"3e2", 300.f}, {"12", 12.f},
        {"-7", -7.f},
    };
    for (const auto &c : cases) {
        // The sprite is needed only because a missile without one is refused at load.
        load_text(std::string(GENERAL) + "def standard missile { speed " + c.number + " " +
                  sprite("s.png") + " }");
        EXPECT_FLOAT_EQ(missile_settings_table[0]->speed, c.expected) << c.number;
    }
    // 2147483647 is the largest 32-bit signed value. A detour through float would round it to
    // 2147483648, so this also shows that integers keep their full precision.
    load_text("general-settings { start-level -1 start-wave 2147483647 water-color 0 0 0 0 }");
    EXPECT_EQ(general_settings_record->start_level, -1);
    EXPECT_EQ(general_settings_record->start_wave, 2147483647);
}

// Turns on one switch at a time and reads back the whole list, so a keyword wired to a neighbour's
// field fails twice: its own field stays 0 and the other one becomes 1.
TEST_F(Settings, EverySwitchLandsInItsField) {
    struct {
        const char *keyword;
        // A pointer to member lets one loop body read whichever field belongs to the keyword.
        int32_t general_settings::*field;
    } cases[] = {
        {"god-mode", &general_settings::god_mode},
        {"background", &general_settings::background},
        {"random-foes", &general_settings::random_foes},
        {"sound", &general_settings::sound},
        {"all-powerups", &general_settings::all_powerups},
        {"serialization", &general_settings::serialization},
    };
    for (const auto &c : cases) {
        load_text(std::string("general-settings { water-color 0 0 0 0 ") + c.keyword + " on }");
        for (const auto &other : cases)
            EXPECT_EQ(general_settings_record->*other.field, other.field == c.field ? 1 : 0)
                << c.keyword << " set, reading " << other.keyword;
        // When a switch is repeated in a block the last one counts, so on followed by off leaves
        // 0.
        load_text(std::string("general-settings { water-color 0 0 0 0 ") + c.keyword + " on " +
                  c.keyword + " off }");
        EXPECT_EQ(general_settings_record->*c.field, 0) << c.keyword;
    }
}

// A block fills its slot however deep its groups are nested, the name must match in case, and of
// two blocks for the same slot the later one wins.
TEST_F(Settings, BindingByExactNameAtAnyDepth) {
    // Slot 7 is left out of the complete text, so only the doubly nested block with ttl 7 can fill
    // it. Laser with ttl 8 comes after that block and would replace the 7 if case were ignored.
    // The unknown mesh has no transform, which is accepted because it fills no slot.
    load_text(complete("laser") + "def outer group { group { def laser powerup { ttl 7 " +
              sprite("a.png") +
              " text { string \"x\" color 0 0 0 0 } } } }\n"
              "def homing missile { speed 9 " +
              sprite("h.png") +
              " }\n"
              "def Laser powerup { ttl 8 " +
              sprite("a.png") +
              " text { string \"x\" color 0 0 0 0 } }\n"
              "def unknown mesh { source \"u.obj\" }\n"
              "def ignored sprite { width 4 }\n"
              "general-settings { water-color 1 1 1 1 start-level 1 }\n");
    ASSERT_NE(powerup_settings_table[7], nullptr);
    EXPECT_EQ(powerup_settings_table[7]->ttl, 7);
    EXPECT_EQ(missile_settings_table[2]->speed, 9.f); // the second homing block
    // The second homing block touches its own slot only; the standard missile keeps the speed
    // given by missile().
    EXPECT_EQ(missile_settings_table[0]->speed, 0.5f);
    EXPECT_EQ(general_settings_record->start_level, 1); // the later general-settings
    EXPECT_TRUE(no_fatal_error(run_all_checks));
}

// Each text here loads without an error, and the gap is reported only when the matching check
// runs. The message carries the index of an empty slot, 0 when the whole table is empty. The ship
// needs both a mesh and a sprite named exactly shield: one case lacks the mesh, one names its
// sprite shields and one gives it no name.
TEST_F(Settings, ResourceChecks) {
    struct {
        std::string text;
        void (*check)();
        const char *message;
    } cases[] = {
        {GENERAL, settings_check_foes, "foe 0 not properly initialized!"},
        {complete("bomber"), settings_check_foes, "foe 7 not properly initialized!"},
        {GENERAL, settings_check_ship, "ship settings not properly initialized"},
        {std::string(GENERAL) + "ship-settings { speed 1 " + sprite("s.png") + " }",
         settings_check_ship, "ship settings not properly initialized"},
        {std::string(GENERAL) +
             "ship-settings { mesh { source \"s.obj\" transform 1 0 0 0 0 1 0 "
             "0 0 0 1 0 } def shields " +
             sprite("s.png") + " }",
         settings_check_ship, "ship settings not properly initialized"},
        {std::string(GENERAL) +
             "ship-settings { mesh { source \"s.obj\" transform 1 0 0 0 0 1 0 "
             "0 0 0 1 0 } " +
             sprite("s.png") + " }",
         settings_check_ship, "ship settings not properly initialized"},
        {GENERAL, settings_check_powerups, "powerup 0 not properly initialized!"},
        {complete("side-cannon"), settings_check_powerups, "powerup 2 not properly initialized!"},
        // Names are exact: Laser fills no slot.
        {complete("laser") + "def Laser powerup { ttl 8 " + sprite("a.png") +
             " text { string \"x\" color 0 0 0 0 } }\n",
         settings_check_powerups, "powerup 7 not properly initialized!"},
        {GENERAL, settings_check_missiles, "missile 0 not properly initialized!"},
        {complete("homing"), settings_check_missiles, "missile 2 not properly initialized!"},
    };
    for (const auto &c : cases) {
        // A load has to clear what the previous case filled. The text before the first ship case
        // contains a valid ship block, and the check must still fail on GENERAL alone.
        load_text(c.text);
        EXPECT_EQ(fatal_message_of(c.check), c.message) << c.text;
    }
    // The counterpart to the failures above: with nothing left out, no check objects.
    load_text(complete());
    EXPECT_TRUE(no_fatal_error(run_all_checks));
    EXPECT_STREQ(ship_settings_record->shield_sprite->name, "shield");
}

TEST_F(Settings, SyntaxErrors) {
    struct {
        std::string text;
        const char *message;
    } cases[] = {
        {"general-settings { }", "error on line 1: syntax error"},
        {"general-settings {\n sound on,\n background on }", "error on line 2: syntax error"},
        {"general-settings { sound on, background on }", "error on line 1: syntax error"},
        {"general-settings { sound yes }", "error on line 1: syntax error"},
        {"general-settings { sound on2 }", "error on line 1: syntax error"},
        {"general-settings { sounds on }", "error on line 1: syntax error"},
        {"general-settings { start-level 1.0 }", "error on line 1: syntax error"},
        {"general-settings { water-color 1 2 3 }", "error on line 1: syntax error"},
        {"general-settings { water-color 1 2 3 4.0 }", "error on line 1: syntax error"},
        {"def x powerup {\n ttl 2.5 }", "error on line 2: syntax error"},
        {"def x powerup { ttl 1e3 }", "error on line 1: syntax error"},
        {"def x missile { speed 1.5e }", "error on line 1: syntax error"}, // "e" is a name
        {"def x missile { refire-interval -.5 }", "error on line 1: syntax error"},
        {"def def powerup { ttl 1 }", "error on line 1: syntax error"},
        {"def 12 powerup { ttl 1 }", "error on line 1: syntax error"},
        {"def x powerup { def y ttl 1 }", "error on line 1: syntax error"},
        {"def x powerup { ttl 1 }}", "error on line 1: syntax error"},
        {"def x powerup { ttl 1", "error on line 1: syntax error"},
        {"group { }", "error on line 1: syntax error"},
        {"group {\n group {\n def x powerup { ttl 1 }\n }\n", "error on line 5: syntax error"},
        {"sprite { source bare }", "error on line 1: syntax error"},
        {"sprite { color 1 2 3 4 speed 1 }", "error on line 1: syntax error"},
        {"def x mesh { transform 1 2 3 4 5 6 7 8 9 10 11 }", "error on line 1: syntax error"},
        {"ship-settings { ttl 3 }", "error on line 1: syntax error"},
        {"def x missile { text { string \"a\" } }", "error on line 1: syntax error"},
        {"on", "error on line 1: syntax error"},
        {"sprite { source \"a\nb\nc\" width x }", "error on line 1: syntax error"},
        {"sprite { source \"a\nb\"\n width x }", "error on line 2: syntax error"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failure_of(c.text), c.message) << c.text;
}

TEST_F(Settings, InvalidCharacterIsPrintedFirst) {
    std::string text = GENERAL;
    for (int line = 2; line < 12; line++)
        text += "# line " + std::to_string(line) + "\n";
    text += "def x powerup { ttl $ }";
    // Capturing has to begin before the load, because the character goes to standard output while
    // the fatal message comes back through failure_of.
    testing::internal::CaptureStdout();
    const std::string message = failure_of(text);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "invalid char '$'\n");
    EXPECT_EQ(message, "error on line 12: invalid character");
}

// These texts get a message of their own instead of a plain syntax error. Powerup, missile and
// mesh items need a def name, and a name on the surrounding group does not serve for the item
// inside it. The mesh in ship-settings is the exception and needs none.
TEST_F(Settings, PlacementsTheLoaderRefuses) {
    struct {
        std::string text;
        const char *message;
    } cases[] = {
        {"text { string \"a\" }", "error on line 1: a text block belongs in a powerup block"},
        {"def t text { string \"a\" }", "error on line 1: a text block belongs in a powerup block"},
        {"group {\n text { string \"a\" } }",
         "error on line 2: a text block belongs in a powerup block"},
        {"ship-settings { speed 1\n source \"s.obj\" }",
         "error on line 2: ship-settings takes source and transform in its mesh block"},
        {"ship-settings { transform 1 0 0 0 0 1 0 0 0 0 1 0 }",
         "error on line 1: ship-settings takes source and transform in its mesh block"},
        {"def brute mesh { source \"a.obj\"\n mesh { source \"b.obj\" } }",
         "error on line 2: a mesh block cannot hold a mesh"},
        {"ship-settings { mesh { mesh { source \"b.obj\" } } }",
         "error on line 1: a mesh block cannot hold a mesh"},
        {"powerup { ttl 1 }", "error on line 1: a powerup block needs a def name"},
        {"group { missile { speed 1 } }", "error on line 1: a missile block needs a def name"},
        {"def g group { mesh { source \"a.obj\" } }",
         "error on line 1: a mesh block needs a def name"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failure_of(c.text), c.message) << c.text;
}

// The shield sprite comes first, so if the loader simply kept the last sprite it saw, the source
// would be c.png or b.png. The missing mesh does not matter, since only settings_check_ship asks
// for it.
TEST_F(Settings, UnnamedAndOtherSpritesInShipSettingsAreDropped) {
    load_text(std::string(GENERAL) + "ship-settings { def shield " + sprite("a.png") + " " +
              sprite("b.png") + " def other " + sprite("c.png") + " }");
    EXPECT_STREQ(ship_settings_record->shield_sprite->source, "a.png");
}

TEST_F(Settings, DefInFrontOfATopLevelSpriteNamesTheItem) {
    // Accepted and ignored: the name belongs to the item, and sprite items fill nothing.
    load_text(std::string(GENERAL) + "def shield sprite { source \"s.png\" }\n"
                                     "group { def standard sprite { width 1 } }\n");
    // Both names would bind in the right kind of block, shield inside ship-settings and standard
    // on a missile. Null here shows that the kind of block counts as well as the name.
    EXPECT_EQ(ship_settings_record, nullptr);
    EXPECT_EQ(missile_settings_table[0], nullptr);
}

TEST_F(Settings, TopLevelSpriteMayCarryADefOfItsOwn) {
    // The first def names the item, the second the sprite; a sprite item fills no slot.
    load_text(std::string(GENERAL) + "def standard def shield sprite { source \"s.png\" }\n"
                                     "group { def laser def glow sprite { width 1 } }\n");
    EXPECT_EQ(ship_settings_record, nullptr);
    EXPECT_EQ(missile_settings_table[0], nullptr);
    EXPECT_EQ(powerup_settings_table[7], nullptr);
    ASSERT_NE(general_settings_record, nullptr);
    // The second component in GENERAL is 64, so this confirms that the general block was kept
    // although the items after it fill nothing.
    EXPECT_FLOAT_EQ(general_settings_record->water_color[1], 64.f / 255.f);
    // Only a sprite takes a second def.
    for (const char *text : {"def a def b powerup { ttl 1 }", "def a def b group { sprite { width 1 } }",
                             "def a def b def c sprite { width 1 }", "def a def b"})
        EXPECT_EQ(failure_of(std::string(GENERAL) + text), "error on line 2: syntax error") << text;
}

// The syntax is fine in these texts, but a record that fills a slot lacks a part. The message
// gives the file name and the record instead of a line number.
TEST_F(Settings, RefusesRecordsTheGameCannotUse) {
    // A complete text block, so that in the cases using it the sprite is the part at fault.
    const std::string text_ok = " text { string \"x\" color 0 0 0 0 } ";
    struct {
        std::string text;
        const char *message;
    } cases[] = {
        {"", "settings.txt: no general-settings block"},
        {"# only a comment\n\n", "settings.txt: no general-settings block"},
        {"general-settings { sound on }", "settings.txt: general-settings has no water-color"},
        {std::string(GENERAL) + "def laser powerup { ttl 1" + text_ok + "}",
         "settings.txt: powerup laser has no sprite"},
        {std::string(GENERAL) + "def laser powerup { ttl 1 sprite { width 1 color 0 0 0 0 }" +
             text_ok + "}",
         "settings.txt: powerup laser: the sprite has no source"},
        {std::string(GENERAL) + "def shield powerup { sprite { source \"a\" }" + text_ok + "}",
         "settings.txt: powerup shield: the sprite has no color"},
        {std::string(GENERAL) + "def laser powerup { " + sprite("a") + " }",
         "settings.txt: powerup laser has no text"},
        {std::string(GENERAL) + "def laser powerup { " + sprite("a") + " text { color 0 0 0 0 } }",
         "settings.txt: powerup laser: the text has no string"},
        {std::string(GENERAL) + "def laser powerup { " + sprite("a") + " text { string \"a\" } }",
         "settings.txt: powerup laser: the text has no color"},
        {std::string(GENERAL) + "def power missile { speed 1 }",
         "settings.txt: missile power has no sprite"},
        {std::string(GENERAL) + "def power missile { sprite { source \"a\" } }",
         "settings.txt: missile power: the sprite has no color"},
        {std::string(GENERAL) + "def ninja mesh { transform 1 0 0 0 0 1 0 0 0 0 1 0 }",
         "settings.txt: mesh ninja has no source"},
        {std::string(GENERAL) + "def ninja mesh { source \"n.obj\" }",
         "settings.txt: mesh ninja has no transform"},
        {std::string(GENERAL) + "ship-settings { mesh { source \"s.obj\" } }",
         "settings.txt: ship-settings mesh has no transform"},
        {std::string(GENERAL) + "ship-settings { def shield sprite { width 1 } }",
         "settings.txt: ship-settings: the sprite has no source"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failure_of(c.text), c.message) << c.text;
    // Records that fill no slot are not checked.
    EXPECT_TRUE(no_fatal_error([] {
        // Under a known name both blocks would be refused: the powerup has neither sprite nor
        // text, and the mesh has no transform.
        load_text(std::string(GENERAL) + "def Laser powerup { ttl 1 } def other mesh { source \"x\" }");
    }));
}

TEST_F(Settings, NestingUpToTheParserStack) {
    // Each open group holds "group" and "{" on the stack; the stack holds
    // 10000 entries with the start state.
    auto nested = [](int depth, const std::string &inner) {
        std::string text;
        // One group is opened per line, so line n opens group n and the inner text starts on line
        // depth + 1.
        for (int i = 0; i < depth; i++)
            text += "group {\n";
        text += inner;
        for (int i = 0; i < depth; i++)
            text += "}";
        return text;
    };
    const std::string inner = "def named general-settings { water-color 1\n2\n3\n4\n}\n";
    // The start state and 4995 groups take 1 + 2 * 4995 = 9991 entries. The def with its name
    // counts as one, then come general-settings, the brace, water-color and four numbers, which
    // makes 9999.
    load_text(nested(4995, inner)); // the last number brings the stack to 9999
    EXPECT_FLOAT_EQ(general_settings_record->water_color[3], 4.f / 255.f);
    EXPECT_EQ(failure_of(nested(4996, inner)), "error on line 4999: memory exhausted");
    // Here the groups alone fill the stack: the word that opens group 5000 would be entry 10000.
    EXPECT_EQ(failure_of(nested(6000, inner)), "error on line 5000: memory exhausted");
    // A def and an earlier item each cost one more entry per level.
    std::string named;
    for (int i = 0; i < 3333; i++)
        named += "def g group { def x sprite { width\n1 }\n";
    EXPECT_EQ(failure_of(named), "error on line 4997: memory exhausted");
}

TEST_F(Settings, CrLfReadsLikeLf) {
    load_text("general-settings {\r\n sound on\r\n water-color 1 2 3 4\r\n}\r\n");
    EXPECT_EQ(general_settings_record->sound, 1);
    EXPECT_FLOAT_EQ(general_settings_record->water_color[3], 4.f / 255.f);
    EXPECT_EQ(failure_of("general-settings {\r\n sound on\r\n sound\r\n}\r\n"),
              "error on line 4: syntax error");
}

TEST_F(Settings, MissingFile) {
    // The path is absolute, so the current folder plays no part. The end of the message is the
    // system's own text for a missing file.
    EXPECT_EQ(fatal_message_of([] { settings_load("/nonexistent/settings.txt"); }),
              "could not open `/nonexistent/settings.txt': No such file or directory");
    EXPECT_EQ(general_settings_record, nullptr);
}

// Loads the settings file in the data folder and fixes what it has to contain, so an edit that
// leaves god mode on or starts at a later level fails here.
TEST_F(Settings, GameSettingsLoadAndPassEveryCheck) {
    in_directory(source_path("data"), [] { settings_load("settings.txt"); });
    EXPECT_TRUE(no_fatal_error(run_all_checks));
    const general_settings *g = general_settings_record;
    EXPECT_EQ(g->sound, 1);
    EXPECT_EQ(g->background, 1);
    EXPECT_EQ(g->serialization, 1);
    EXPECT_EQ(g->god_mode, 0);
    EXPECT_EQ(g->all_powerups, 0);
    EXPECT_EQ(g->start_level, 0);
    EXPECT_EQ(g->start_wave, 0);
    EXPECT_STREQ(ship_settings_record->mesh->source, "ship.obj");
    EXPECT_STREQ(ship_settings_record->shield_sprite->source, "shield.png");
    EXPECT_GT(ship_settings_record->speed, 0.f);
    // In slot order, so this also ties each slot to its picture.
    const char *shots[3] = {"shot-standard.png", "shot-power.png",
                                            "shot-homing.png"};
    for (int i = 0; i < 3; i++) {
        EXPECT_STREQ(missile_settings_table[i]->sprite->source, shots[i]);
        // Only the relation is fixed: every missile is faster than the ship. The exact speeds can
        // be tuned without touching this test.
        EXPECT_GT(missile_settings_table[i]->speed, ship_settings_record->speed);
    }
    for (int i = 0; i < 8; i++) {
        const powerup_settings *p = powerup_settings_table[i];
        // The picture's name follows from the kind's name: slot 7, laser, must use
        // powerup-laser.png.
        EXPECT_EQ(std::string(p->sprite->source),
                  std::string("powerup-") + powerup_kind_names[i] + ".png");
        EXPECT_GT(p->ttl, 100) << powerup_kind_names[i];
        EXPECT_GT(p->text->ttl, 0);
        EXPECT_LT(std::string(p->text->string).size(), 300u);
    }
    for (int i = 0; i < 8; i++) {
        // Foe meshes follow the same pattern, so slot 2, brute, must use brute.obj.
        EXPECT_EQ(std::string(foe_mesh_table[i]->source), std::string(foe_kind_names[i]) + ".obj");
        mat4 identity;
        mat4_identity(&identity);
        // A transform in the settings has twelve numbers, so only the first twelve entries are
        // compared.
        for (int k = 0; k < 12; k++)
            EXPECT_EQ(foe_mesh_table[i]->transform->m[k], identity.m[k]);
    }
}
