// Scanner and recursive-descent parser of "settings.txt", the records it
// builds, their binding to the kind tables, and the checks on them.
//
// Grammar: file = item*; item = ["def" NAME] body; body = group | powerup |
// sprite | missile | text | general-settings | ship-settings | mesh;
// group = "group" "{" item+ "}"; sprite = ["def" NAME] "sprite" "{" ... "}";
// every other block is its keyword, "{", one or more properties and "}". A
// "def" in front of a sprite that starts an item names the item (a second one
// names the sprite); inside powerup, missile and ship-settings it names the
// sprite.
//
// Groups nest without limit in the grammar, so they are read with an explicit
// stack of open groups rather than by recursion; every other block nests at
// most three deep. The stack of a generated LALR(1) parser holds its start
// state and one entry per symbol not yet reduced, lists being left-recursive:
// each open group costs "group" and "{", plus its "def" and the list of the
// items before it when there are any. Its 10000 entries are mirrored by
// counting them here, so deep nesting stops with the same "memory exhausted".
#include "core/settings.h"

#include "util/fatal.h"
#include "util/parser.h"
#include "util/vec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

general_settings *general_settings_record;
ship_settings *ship_settings_record;
missile_settings *missile_settings_table[NUM_MISSILE_KINDS];
powerup_settings *powerup_settings_table[NUM_POWERUP_KINDS];
mesh_settings *foe_mesh_table[NUM_FOE_KINDS];

namespace {

constexpr size_t MAX_PARSER_STACK = 10000; // entries
constexpr float COLOR_SCALE = 1.f / 255.f;
constexpr int COLOR_COMPONENTS = 4;

enum token_kind {
    T_END,
    T_INTEGER,
    T_REAL,
    T_STRING,
    T_NAME,
    T_LBRACE,
    T_RBRACE,
    T_COMMA, // a token of its own that no rule accepts
    K_DEF,   // keywords follow in the order of KEYWORDS
    K_GROUP,
    K_POWERUP,
    K_MISSILE,
    K_TTL,
    K_SPRITE,
    K_TEXT,
    K_STRING,
    K_SCALE,
    K_SOURCE,
    K_WIDTH,
    K_HEIGHT,
    K_COLOR,
    K_SPEED,
    K_REFIRE_INTERVAL,
    K_GENERAL_SETTINGS,
    K_GOD_MODE,
    K_BACKGROUND,
    K_SHIP_SETTINGS,
    K_RANDOM_FOES,
    K_SOUND,
    K_START_LEVEL,
    K_START_WAVE,
    K_ALL_POWERUPS,
    K_WATER_COLOR,
    K_MESH,
    K_TRANSFORM,
    K_ON,
    K_OFF,
    K_SERIALIZATION,
};

constexpr int NUM_KEYWORDS = 30;
constexpr const char *KEYWORDS[NUM_KEYWORDS] = {
    "def",
    "group",
    "powerup",
    "missile",
    "ttl",
    "sprite",
    "text",
    "string",
    "scale",
    "source",
    "width",
    "height",
    "color",
    "speed",
    "refire-interval",
    "general-settings",
    "god-mode",
    "background",
    "ship-settings",
    "random-foes",
    "sound",
    "start-level",
    "start-wave",
    "all-powerups",
    "water-color",
    "mesh",
    "transform",
    "on",
    "off",
    "serialization",
};

// A real here: the shared mantissa and an optional exponent that needs at
// least one digit, so "e5" is a real and a lone "e" is a name.
size_t real_length(const scan_cursor *cursor) {
    const size_t mantissa = scan_mantissa_length(cursor);
    const char *p = cursor->at + mantissa;
    if (p < cursor->end && (*p == 'e' || *p == 'E')) {
        const char *q = p + 1;
        if (q < cursor->end && (*q == '+' || *q == '-'))
            q++;
        if (q < cursor->end && scan_is_digit(*q)) {
            while (q < cursor->end && scan_is_digit(*q))
                q++;
            p = q;
        }
    }
    return static_cast<size_t>(p - cursor->at);
}

parser_token scan_token(scan_cursor *cursor) {
    scan_skip_blanks(cursor, true);
    if (cursor->at == cursor->end)
        return {T_END, "", 0, 0.0};
    const char c = *cursor->at;
    if (c == '{' || c == '}' || c == ',') {
        cursor->at++;
        return {c == '{' ? T_LBRACE : c == '}' ? T_RBRACE : T_COMMA, "", 0, 0.0};
    }
    if (c == '"')
        return {T_STRING, scan_string(cursor), 0, 0.0};

    // The longest match wins; at equal length an integer, then a real, then
    // a keyword, then a name.
    const scan_word w = scan_longest_word(cursor, real_length);
    if (w.integer == w.length)
        return {T_INTEGER, "", scan_integer_value(w.text, w.integer), 0.0};
    if (w.real == w.length)
        return {T_REAL, "", 0, scan_real_value(w.text, w.real)};
    const int keyword = scan_keyword_index(w.text, w.name, KEYWORDS, NUM_KEYWORDS);
    if (keyword >= 0)
        return {K_DEF + keyword, "", 0, 0.0};
    return {T_NAME, std::string(w.text, w.name), 0, 0.0};
}

// Everything one load allocates, so that a failed load and settings_free
// release it all, including records that no slot ended up holding.
struct settings_store {
    std::vector<std::unique_ptr<sprite_settings>> sprites;
    std::vector<std::unique_ptr<text_settings>> texts;
    std::vector<std::unique_ptr<powerup_settings>> powerups;
    std::vector<std::unique_ptr<missile_settings>> missiles;
    std::vector<std::unique_ptr<mesh_settings>> meshes;
    std::vector<std::unique_ptr<ship_settings>> ships;
    std::vector<std::unique_ptr<general_settings>> generals;
    std::vector<std::unique_ptr<char[]>> strings;
    std::vector<std::unique_ptr<float[]>> colors;
    std::vector<std::unique_ptr<mat4>> transforms;
};

std::unique_ptr<settings_store> loaded_store;

// A zero-filled record owned by the store.
template <typename T> T *make_record(std::vector<std::unique_ptr<T>> *owner) {
    owner->push_back(std::make_unique<T>());
    return owner->back().get();
}

enum item_kind { ITEM_POWERUP, ITEM_MISSILE, ITEM_GENERAL, ITEM_SHIP, ITEM_MESH };

// A top-level block (or one in a group, groups being read in place).
struct item {
    item_kind kind;
    const char *name; // the item's "def" name, or null
    void *record;
};

class settings_reader {
  public:
    settings_reader(const std::string &text, settings_store *store)
        : tokens(text, scan_token), store(store) {}

    // Reads the whole file into items, in file order.
    void parse(std::vector<item> *items) {
        // For each open group, the depth where the enclosing item list began.
        std::vector<size_t> groups;
        size_t list_base = depth;
        bool list_empty = true;
        for (;;) {
            const int kind = tokens.peek().kind;
            if (groups.empty() && kind == T_END)
                return;
            if (!groups.empty() && kind == T_RBRACE && !list_empty) {
                shift();
                list_base = groups.back();
                groups.pop_back();
                list_empty = false; // the group is now an item of the enclosing list
                depth = list_base + 1;
                continue;
            }
            const char *name = nullptr;
            if (kind == K_DEF)
                name = parse_def();
            if (tokens.peek().kind == K_GROUP) {
                shift();
                expect(T_LBRACE);
                groups.push_back(list_base);
                list_base = depth;
                list_empty = true;
                continue;
            }
            parse_item_body(name, items);
            list_empty = false; // the list before the item and the item reduce to one list
            depth = list_base + 1;
        }
    }

  private:
    parser_lookahead tokens;
    settings_store *store;
    size_t depth = 1; // entries of the mirrored parser stack: the start state

    void push() {
        if (++depth >= MAX_PARSER_STACK)
            parser_error("memory exhausted");
    }

    void shift() {
        tokens.take();
        push();
    }

    parser_token expect(int kind) {
        parser_token t = tokens.expect(kind);
        push();
        return t;
    }

    char *copy_string(const std::string &s) {
        store->strings.push_back(std::make_unique<char[]>(s.size() + 1));
        std::memcpy(store->strings.back().get(), s.c_str(), s.size() + 1);
        return store->strings.back().get();
    }

    // "def" NAME, which reduces to one stack entry.
    char *parse_def() {
        const size_t mark = depth;
        shift();
        char *name = copy_string(expect(T_NAME).text);
        depth = mark + 1;
        return name;
    }

    void parse_item_body(const char *name, std::vector<item> *items) {
        const int kind = tokens.peek().kind;
        switch (kind) {
        case K_POWERUP:
        case K_MISSILE:
        case K_MESH:
            // Binding looks these up by name; a block without one could fill no slot.
            if (!name)
                parser_error(kind == K_POWERUP   ? "a powerup block needs a def name"
                             : kind == K_MISSILE ? "a missile block needs a def name"
                                                 : "a mesh block needs a def name");
            if (kind == K_POWERUP)
                items->push_back({ITEM_POWERUP, name, parse_powerup()});
            else if (kind == K_MISSILE)
                items->push_back({ITEM_MISSILE, name, parse_missile()});
            else
                items->push_back({ITEM_MESH, name, parse_mesh()});
            break;
        case K_SPRITE:
            parse_sprite_block(nullptr); // the def named the item; a sprite item fills nothing
            break;
        case K_DEF:
            // "def a def b sprite": a name for the item, then one for its sprite.
            parse_sprite();
            break;
        case K_GENERAL_SETTINGS:
            items->push_back({ITEM_GENERAL, name, parse_general()});
            break;
        case K_SHIP_SETTINGS:
            items->push_back({ITEM_SHIP, name, parse_ship()});
            break;
        case K_TEXT:
            parser_error("a text block belongs in a powerup block");
        default:
            parser_error("syntax error");
        }
    }

    // The block's keyword and "{" are next; parse_property reads one property
    // whose first token is peeked. Properties reduce to one list entry each.
    template <typename Fn> void parse_block(Fn parse_property) {
        shift();
        expect(T_LBRACE);
        const size_t list_base = depth;
        do {
            parse_property(tokens.peek().kind);
            depth = list_base + 1;
        } while (tokens.peek().kind != T_RBRACE);
        shift();
    }

    powerup_settings *parse_powerup() {
        powerup_settings *p = make_record(&store->powerups);
        parse_block([&](int kind) {
            switch (kind) {
            case K_TTL:
                p->ttl = parse_ttl();
                break;
            case K_DEF:
            case K_SPRITE:
                p->sprite = parse_sprite();
                break;
            case K_TEXT:
                p->text = parse_text();
                break;
            default:
                parser_error("syntax error");
            }
        });
        return p;
    }

    missile_settings *parse_missile() {
        missile_settings *m = make_record(&store->missiles);
        parse_block([&](int kind) {
            switch (kind) {
            case K_SPEED:
                shift();
                m->speed = parse_number();
                break;
            case K_REFIRE_INTERVAL:
                shift();
                m->refire_interval = expect(T_INTEGER).integer;
                break;
            case K_DEF:
            case K_SPRITE:
                m->sprite = parse_sprite();
                break;
            default:
                parser_error("syntax error");
            }
        });
        return m;
    }

    // A sprite property, with its own optional "def" name.
    sprite_settings *parse_sprite() {
        char *name = nullptr;
        if (tokens.peek().kind == K_DEF)
            name = parse_def();
        if (tokens.peek().kind != K_SPRITE)
            parser_error("syntax error");
        return parse_sprite_block(name);
    }

    sprite_settings *parse_sprite_block(char *name) {
        sprite_settings *s = make_record(&store->sprites);
        s->name = name;
        parse_block([&](int kind) {
            switch (kind) {
            case K_SOURCE:
                shift();
                s->source = copy_string(expect(T_STRING).text);
                break;
            case K_WIDTH:
                shift();
                s->width = parse_number();
                break;
            case K_HEIGHT:
                shift();
                s->height = parse_number();
                break;
            case K_COLOR:
                shift();
                s->color = parse_color();
                break;
            default:
                parser_error("syntax error");
            }
        });
        return s;
    }

    text_settings *parse_text() {
        text_settings *t = make_record(&store->texts);
        parse_block([&](int kind) {
            switch (kind) {
            case K_STRING:
                shift();
                t->string = copy_string(expect(T_STRING).text);
                break;
            case K_SCALE:
                shift();
                t->scale = parse_number();
                break;
            case K_COLOR:
                shift();
                t->color = parse_color();
                break;
            case K_TTL:
                t->ttl = parse_ttl();
                break;
            default:
                parser_error("syntax error");
            }
        });
        return t;
    }

    general_settings *parse_general() {
        general_settings *g = make_record(&store->generals);
        parse_block([&](int kind) {
            switch (kind) {
            case K_GOD_MODE:
                g->god_mode = parse_switch();
                break;
            case K_BACKGROUND:
                g->background = parse_switch();
                break;
            case K_RANDOM_FOES:
                g->random_foes = parse_switch();
                break;
            case K_SOUND:
                g->sound = parse_switch();
                break;
            case K_START_LEVEL:
                shift();
                g->start_level = expect(T_INTEGER).integer;
                break;
            case K_START_WAVE:
                shift();
                g->start_wave = expect(T_INTEGER).integer;
                break;
            case K_ALL_POWERUPS:
                g->all_powerups = parse_switch();
                break;
            case K_WATER_COLOR:
                shift();
                g->water_color = parse_color();
                break;
            case K_SERIALIZATION:
                g->serialization = parse_switch();
                break;
            default:
                parser_error("syntax error");
            }
        });
        return g;
    }

    ship_settings *parse_ship() {
        ship_settings *s = make_record(&store->ships);
        parse_block([&](int kind) {
            switch (kind) {
            case K_SPEED:
                shift();
                s->speed = parse_number();
                break;
            case K_DEF:
            case K_SPRITE: {
                sprite_settings *sprite = parse_sprite();
                if (sprite->name && std::strcmp(sprite->name, "shield") == 0)
                    s->shield_sprite = sprite;
                break;
            }
            case K_MESH:
                s->mesh = parse_mesh();
                break;
            case K_SOURCE:
            case K_TRANSFORM:
                parser_error("ship-settings takes source and transform in its mesh block");
            default:
                parser_error("syntax error");
            }
        });
        return s;
    }

    mesh_settings *parse_mesh() {
        mesh_settings *m = make_record(&store->meshes);
        parse_block([&](int kind) {
            switch (kind) {
            case K_SOURCE:
                shift();
                m->source = copy_string(expect(T_STRING).text);
                break;
            case K_TRANSFORM: {
                shift();
                mat4 transform;
                for (float &entry : transform.m)
                    entry = parse_number();
                store->transforms.push_back(std::make_unique<mat4>(transform));
                m->transform = store->transforms.back().get();
                break;
            }
            case K_MESH:
                parser_error("a mesh block cannot hold a mesh");
            default:
                parser_error("syntax error");
            }
        });
        return m;
    }

    int32_t parse_ttl() {
        shift();
        return expect(T_INTEGER).integer;
    }

    int32_t parse_switch() {
        shift();
        const int kind = tokens.peek().kind;
        if (kind != K_ON && kind != K_OFF)
            parser_error("syntax error");
        shift();
        return kind == K_ON ? 1 : 0;
    }

    float parse_number() {
        const parser_token &t = tokens.peek();
        float value;
        if (t.kind == T_INTEGER)
            value = static_cast<float>(static_cast<double>(t.integer));
        else if (t.kind == T_REAL)
            value = static_cast<float>(t.real);
        else
            parser_error("syntax error");
        shift();
        return value;
    }

    float *parse_color() {
        store->colors.push_back(std::make_unique<float[]>(COLOR_COMPONENTS));
        float *color = store->colors.back().get();
        for (int i = 0; i < COLOR_COMPONENTS; i++)
            color[i] = static_cast<float>(expect(T_INTEGER).integer) * COLOR_SCALE;
        return color;
    }
};

// The slot index of an exact name among count names, or -1.
int kind_index(const char *name, const char *const *names, int count) {
    for (int i = 0; i < count; i++)
        if (std::strcmp(name, names[i]) == 0)
            return i;
    return -1;
}

void bind(const std::vector<item> &items) {
    for (const item &it : items) {
        switch (it.kind) {
        case ITEM_POWERUP: {
            const int slot = kind_index(it.name, powerup_kind_names, NUM_POWERUP_KINDS);
            if (slot >= 0)
                powerup_settings_table[slot] = static_cast<powerup_settings *>(it.record);
            break;
        }
        case ITEM_MISSILE: {
            const int slot = kind_index(it.name, missile_kind_names, NUM_MISSILE_KINDS);
            if (slot >= 0)
                missile_settings_table[slot] = static_cast<missile_settings *>(it.record);
            break;
        }
        case ITEM_MESH: {
            const int slot = kind_index(it.name, foe_kind_names, NUM_FOE_KINDS);
            if (slot >= 0)
                foe_mesh_table[slot] = static_cast<mesh_settings *>(it.record);
            break;
        }
        case ITEM_GENERAL:
            general_settings_record = static_cast<general_settings *>(it.record);
            break;
        case ITEM_SHIP:
            ship_settings_record = static_cast<ship_settings *>(it.record);
            break;
        }
    }
}

// What the consumers read without a check of their own must be present.
void check_mesh(const char *path, const char *what, const char *name, const mesh_settings *m) {
    if (!m->source)
        fatal_error("%s: %s%s has no source", path, what, name);
    if (!m->transform)
        fatal_error("%s: %s%s has no transform", path, what, name);
}

void check_sprite(const char *path, const char *what, const char *name, const sprite_settings *s,
                  bool needs_color) {
    if (!s)
        fatal_error("%s: %s%s has no sprite", path, what, name);
    if (!s->source)
        fatal_error("%s: %s%s: the sprite has no source", path, what, name);
    if (needs_color && !s->color)
        fatal_error("%s: %s%s: the sprite has no color", path, what, name);
}

void check_records(const char *path) {
    if (!general_settings_record)
        fatal_error("%s: no general-settings block", path);
    if (!general_settings_record->water_color)
        fatal_error("%s: general-settings has no water-color", path);
    for (int i = 0; i < NUM_FOE_KINDS; i++)
        if (foe_mesh_table[i])
            check_mesh(path, "mesh ", foe_kind_names[i], foe_mesh_table[i]);
    if (ship_settings_record) {
        if (ship_settings_record->mesh)
            check_mesh(path, "ship-settings mesh", "", ship_settings_record->mesh);
        if (ship_settings_record->shield_sprite)
            check_sprite(path, "ship-settings", "", ship_settings_record->shield_sprite, false);
    }
    for (int i = 0; i < NUM_POWERUP_KINDS; i++) {
        const powerup_settings *p = powerup_settings_table[i];
        if (!p)
            continue;
        check_sprite(path, "powerup ", powerup_kind_names[i], p->sprite, true);
        if (!p->text)
            fatal_error("%s: powerup %s has no text", path, powerup_kind_names[i]);
        if (!p->text->string)
            fatal_error("%s: powerup %s: the text has no string", path, powerup_kind_names[i]);
        if (!p->text->color)
            fatal_error("%s: powerup %s: the text has no color", path, powerup_kind_names[i]);
    }
    for (int i = 0; i < NUM_MISSILE_KINDS; i++)
        if (missile_settings_table[i])
            check_sprite(path, "missile ", missile_kind_names[i], missile_settings_table[i]->sprite,
                         true);
}

} // namespace

void settings_load(const char *path) {
    settings_free();
    parser_line = 1;
    std::string text;
    if (!parser_read_file(path, &text))
        fatal_error("could not open `%s': %s", path, std::strerror(errno));
    auto store = std::make_unique<settings_store>();
    std::vector<item> items;
    settings_reader reader(text, store.get());
    reader.parse(&items);
    bind(items);
    loaded_store = std::move(store);
    check_records(path);
}

void settings_free() {
    general_settings_record = nullptr;
    ship_settings_record = nullptr;
    for (auto &slot : missile_settings_table)
        slot = nullptr;
    for (auto &slot : powerup_settings_table)
        slot = nullptr;
    for (auto &slot : foe_mesh_table)
        slot = nullptr;
    loaded_store.reset();
}

void settings_check_foes() {
    for (int i = 0; i < NUM_FOE_KINDS; i++)
        if (!foe_mesh_table[i])
            fatal_error("foe %d not properly initialized!", i);
}

void settings_check_ship() {
    if (!ship_settings_record || !ship_settings_record->mesh ||
        !ship_settings_record->shield_sprite)
        fatal_error("ship settings not properly initialized");
}

void settings_check_powerups() {
    for (int i = 0; i < NUM_POWERUP_KINDS; i++)
        if (!powerup_settings_table[i])
            fatal_error("powerup %d not properly initialized!", i);
}

void settings_check_missiles() {
    for (int i = 0; i < NUM_MISSILE_KINDS; i++)
        if (!missile_settings_table[i])
            fatal_error("missile %d not properly initialized!", i);
}
