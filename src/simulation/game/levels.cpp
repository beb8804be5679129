// Scanner and recursive-descent parser of the level files, the level records
// they build, and the start-up step that loads both levels.
//
// Grammar: level = wave*; wave = "wave" "{" wave-property+ "}";
// wave-property = "label" (STRING | IDENTIFIER) | "max-foes" INTEGER | arena
//   | "events" "[" event ("," event)* [","] "]";
// arena = "arena" "{" ("verts" "[" point ("," point)* [","] "]" | "center" point)+ "}";
// point = number number; event = ("circle" | "cluster" | "wall") "{" event-property+ "}";
// event-property = ("foe-count" | "foe-type" | "time" | "wall" | "powerup-type")
//   INTEGER | "radius" number | "center" point.
// Lists are left-recursive in a generated parser, so its stack never grows
// with the input: level files cannot exhaust it.
#include "simulation/game/levels.h"

#include "util/fatal.h"
#include "util/list.h"
#include "util/parser.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Turns level files into heap-allocated levels in three stages: scan_token cuts the text into
// tokens, level_reader builds waves from them by recursive descent, and finish_wave checks each
// wave once its closing brace is read. The reader owns all waves until parse hands them to a
// level, which then belongs to the caller. levels_load runs this for each level, stores the
// results here and adjusts the arenas; levels_free undoes it. It overwrites the pointers without
// freeing them, so a reload needs levels_free first.
level *levels[NUM_LEVELS];

namespace {

constexpr const char *LEVEL_FILE_FORMAT = "level-%d.txt";
constexpr float BACKDROP_FAR_SIDE = 180.f; // degrees of turn added to the odd level
constexpr int MIN_ARENA_VERTS = 3;

// The keyword kinds must stay contiguous and last, because scan_token computes them as K_WAVE plus
// an index.
enum token_kind {
    T_END,
    T_INTEGER,
    T_REAL,
    T_STRING,
    T_IDENTIFIER,
    T_LBRACE,
    T_RBRACE,
    T_LBRACKET,
    T_RBRACKET,
    T_COMMA,
    K_WAVE, // keywords follow in the order of KEYWORDS
    K_LABEL,
    K_ARENA,
    K_FOE_COUNT,
    K_VERTS,
    K_EVENTS,
    K_CIRCLE,
    K_CLUSTER,
    K_WALL,
    K_FOE_TYPE,
    K_TIME,
    K_RADIUS,
    K_CENTER,
    K_POWERUP_TYPE,
    K_MAX_FOES,
};

constexpr int NUM_KEYWORDS = 15;
// The position is the meaning: "foe-type" has index 9, and K_WAVE + 9 is K_FOE_TYPE. A new keyword
// goes to the same place in both lists, and NUM_KEYWORDS grows with it.
constexpr const char *KEYWORDS[NUM_KEYWORDS] = {
    "wave", "label",    "arena", "foe-count", "verts",  "events",       "circle",   "cluster",
    "wall", "foe-type", "time",  "radius",    "center", "powerup-type", "max-foes",
};

// A real here: the shared mantissa and an exponent whose sign and digits may
// all be missing, so "e", "1e" and "2.5E+" are reals.
size_t real_length(const scan_cursor *cursor) {
    const char *p = cursor->at + scan_mantissa_length(cursor);
    // Without an exponent letter the mantissa's length alone is the result.
    if (p < cursor->end && (*p == 'e' || *p == 'E')) {
        p++;
        if (p < cursor->end && (*p == '+' || *p == '-'))
            p++;
        while (p < cursor->end && scan_is_digit(*p))
            p++;
    }
    return static_cast<size_t>(p - cursor->at);
}

parser_token scan_token(scan_cursor *cursor) {
    scan_skip_blanks(cursor, true);
    // The cursor stays at the end, so further calls keep giving T_END.
    if (cursor->at == cursor->end)
        return {T_END, "", 0, 0.0};
    const char c = *cursor->at;
    constexpr struct {
        char c;
        token_kind kind;
    } PUNCTUATION[] = {
        {'{', T_LBRACE}, {'}', T_RBRACE}, {'[', T_LBRACKET}, {']', T_RBRACKET}, {',', T_COMMA}};
    for (const auto &p : PUNCTUATION)
        if (c == p.c) {
            cursor->at++;
            return {p.kind, "", 0, 0.0};
        }
    if (c == '"')
        return {T_STRING, scan_string(cursor), 0, 0.0};

    // The longest match wins; at equal length a keyword, then an integer,
    // then a real, then an identifier.
    const scan_word w = scan_longest_word(cursor, real_length);
    // A name that is as long as the longest match but is no keyword falls through to the number
    // tests.
    if (w.name == w.length) {
        const int keyword = scan_keyword_index(w.text, w.name, KEYWORDS, NUM_KEYWORDS);
        if (keyword >= 0)
            return {K_WAVE + keyword, "", 0, 0.0};
    }
    if (w.integer == w.length)
        return {T_INTEGER, "", scan_integer_value(w.text, w.integer), 0.0};
    // Tested before the identifier, so a bare "e" is a real and cannot serve as an unquoted label.
    if (w.real == w.length)
        return {T_REAL, "", 0, scan_real_value(w.text, w.real)};
    return {T_IDENTIFIER, std::string(w.text, w.name), 0, 0.0};
}

// The copy includes the terminator and belongs to the caller, who releases it with delete[], as
// wave_free does for labels.
char *copy_string(const std::string &s) {
    char *copy = new char[s.size() + 1];
    std::memcpy(copy, s.c_str(), s.size() + 1);
    return copy;
}

// Takes void * because list_free calls it for the data of each node. The centre is a separate
// allocation and may be null, which delete accepts.
void event_free(void *data) {
    event *e = static_cast<event *>(data);
    delete e->center;
    delete e;
}

// Also handles a wave whose reading stopped halfway: label and arena may be null, and a missing
// events list is skipped.
void wave_free(wave *w) {
    delete[] w->label;
    delete w->arena;
    if (w->events)
        list_free(w->events, event_free);
    delete w;
}

// Which optional event fields the file gave: the circle and cluster patterns
// need a radius. (An event starts all zero, so a wall event without a wall
// uses wall 0.)
struct event_fields {
    // Needed because a radius field of 0 does not tell an absent radius from one given as 0.
    bool radius;
};

class level_reader {
  public:
    level_reader(const std::string &text, const char *path)
        : tokens(text, scan_token), path(path) {}
    // The reader owns the waves through raw pointers, so a copy would free them a second time.
    level_reader(const level_reader &) = delete;
    level_reader &operator=(const level_reader &) = delete;

    // Whatever was built before an error is released here.
    ~level_reader() {
        for (wave *w : waves)
            wave_free(w);
    }

    level *parse() {
        while (tokens.peek().kind == K_WAVE)
            parse_wave();
        // Whatever follows the last wave must be the end of the file; stray tokens are an error
        // even when no wave was read.
        tokens.expect(T_END);
        if (waves.empty())
            return nullptr;
        level *l = new level;
        l->num_waves = static_cast<int32_t>(waves.size());
        l->waves = new wave *[waves.size()];
        std::copy(waves.begin(), waves.end(), l->waves);
        // Ownership has moved to the level; without this the destructor would free the waves that
        // the level now points to.
        waves.clear();
        return l;
    }

  private:
    parser_lookahead tokens;
    const char *path;
    std::vector<wave *> waves;        // finished ones and the one being read
    std::vector<event_fields> fields; // of the current events list

    void parse_wave() {
        tokens.expect(K_WAVE);
        tokens.expect(T_LBRACE);
        wave *w = new wave{};
        // Added before its properties are read, so that the destructor also reaches a half-read
        // wave.
        waves.push_back(w);
        // The body runs before the brace is looked for, so an empty "wave { }" is a syntax error.
        do {
            parse_wave_property(w);
        } while (tokens.peek().kind != T_RBRACE);
        tokens.take();
        // The new wave is already counted, so the size is its number in messages, starting at 1.
        finish_wave(w, static_cast<int>(waves.size()));
    }

    void parse_wave_property(wave *w) {
        switch (tokens.take().kind) {
        case K_LABEL: {
            const parser_token label = tokens.take();
            // Keywords have kinds of their own, so a label such as wave must be written in quotes.
            if (label.kind != T_STRING && label.kind != T_IDENTIFIER)
                parser_error("syntax error");
            // Properties may repeat and the last one wins; the earlier copy, or null the first
            // time, is released here.
            delete[] w->label;
            w->label = copy_string(label.text);
            break;
        }
        case K_MAX_FOES:
            w->max_foes = tokens.expect(T_INTEGER).integer;
            break;
        case K_ARENA:
            // A second arena block starts from zero and keeps nothing of the first, neither
            // vertices nor centre.
            delete w->arena;
            w->arena = new arena{};
            parse_arena(w->arena);
            break;
        case K_EVENTS:
            if (w->events)
                list_free(w->events, event_free);
            w->events = list_new();
            // Starts over with each list, whether in a new wave or repeated in the same one, so
            // that fields[i] describes the i-th event of the current list.
            fields.clear();
            parse_events(w->events);
            break;
        default:
            parser_error("syntax error");
        }
    }

    void parse_arena(arena *a) {
        tokens.expect(T_LBRACE);
        // Verts and center may come in either order. A missing center stays 0, 0, while missing
        // verts leave num_verts at 0, which finish_wave rejects.
        do {
            switch (tokens.take().kind) {
            case K_VERTS:
                parse_verts(a);
                break;
            case K_CENTER:
                a->center = parse_point();
                break;
            default:
                parser_error("syntax error");
            }
        } while (tokens.peek().kind != T_RBRACE);
        tokens.take();
    }

    void parse_verts(arena *a) {
        tokens.expect(T_LBRACKET);
        int count = 0;
        for (;;) {
            const vec2 point = parse_point();
            // Tested before the store, so 20 points fit and a 21st stops the parse without
            // touching the array.
            if (count == MAX_ARENA_VERTS)
                parser_error("more than 20 vertices in verts");
            a->verts[count++] = point;
            if (end_of_list())
                break;
        }
        a->num_verts = count;
    }

    // After a list element: true at the closing bracket (a trailing comma
    // allowed), false when a comma announces another element.
    bool end_of_list() {
        switch (tokens.take().kind) {
        case T_RBRACKET:
            return true;
        case T_COMMA:
            // Only peeks, so that the first token of the next element is left for the caller. In
            // "[1 2, 3 4,]" the second comma is followed by the bracket, which is then taken here.
            if (tokens.peek().kind != T_RBRACKET)
                return false;
            tokens.take();
            return true;
        default:
            parser_error("syntax error");
        }
    }

    void parse_events(list *events) {
        tokens.expect(T_LBRACKET);
        // Parses an event before looking for the end, so an empty list "[ ]" is an error.
        do {
            parse_event(events);
        } while (!end_of_list());
    }

    void parse_event(list *events) {
        int32_t kind;
        switch (tokens.take().kind) {
        case K_CIRCLE:
            kind = EVENT_CIRCLE;
            break;
        case K_CLUSTER:
            kind = EVENT_CLUSTER;
            break;
        case K_WALL:
            kind = EVENT_WALL;
            break;
        default:
            parser_error("syntax error");
        }
        event *e = new event{};
        e->kind = kind;
        // 0 is a valid powerup type, so the zeroed field could not mean none.
        e->powerup_type = -1;
        // From here the list owns the event, and wave_free releases it even if its properties fail
        // to parse.
        list_append(events, e);
        fields.push_back({false});
        // The reference stays valid because nothing is added to fields until this event is
        // finished.
        event_fields &given = fields.back();
        tokens.expect(T_LBRACE);
        do {
            parse_event_property(e, &given);
        } while (tokens.peek().kind != T_RBRACE);
        tokens.take();
    }

    // Accepts each property in any kind of event; only check_event, run later, looks at which ones
    // a kind needs.
    void parse_event_property(event *e, event_fields *given) {
        switch (tokens.take().kind) {
        case K_FOE_COUNT:
            e->foe_count = tokens.expect(T_INTEGER).integer;
            break;
        case K_FOE_TYPE:
            e->foe_type = tokens.expect(T_INTEGER).integer;
            break;
        case K_TIME:
            e->time = tokens.expect(T_INTEGER).integer;
            break;
        case K_RADIUS:
            e->radius = parse_number();
            given->radius = true;
            break;
        case K_CENTER: {
            const vec2 center = parse_point();
            // The new point is fully read first, so a failed parse leaves the old centre in place
            // and still owned by the event.
            delete e->center;
            e->center = new vec2(center);
            break;
        }
        case K_WALL:
            e->wall = tokens.expect(T_INTEGER).integer;
            break;
        case K_POWERUP_TYPE:
            e->powerup_type = tokens.expect(T_INTEGER).integer;
            break;
        default:
            parser_error("syntax error");
        }
    }

    vec2 parse_point() {
        const float x = parse_number();
        const float y = parse_number();
        return {x, y};
    }

    // Integers count as numbers here, so a radius may be 5 or 5.0, while fields read with
    // expect(T_INTEGER) refuse 5.0.
    float parse_number() {
        const parser_token t = tokens.take();
        if (t.kind == T_INTEGER)
            return static_cast<float>(static_cast<double>(t.integer));
        if (t.kind == T_REAL)
            return static_cast<float>(t.real);
        parser_error("syntax error");
    }

    // The checks the rest of the game relies on: the foe, arena and backdrop
    // code index tables with these values and divide by these lengths.
    void finish_wave(wave *w, int number) {
        if (!w->events)
            fatal_error("wave missing events?");
        if (!w->arena)
            fatal_error("%s: wave %d has no arena", path, number);
        const arena *a = w->arena;
        if (a->num_verts < MIN_ARENA_VERTS)
            fatal_error("%s: wave %d: the arena needs at least %d vertices", path, number,
                        MIN_ARENA_VERTS);
        if (w->max_foes <= 0)
            fatal_error("%s: wave %d needs a positive max-foes", path, number);
        // Summed in 64 bits and tested after each event: two events of 2000000000 foes give
        // 4000000000, which is refused before the cast to 32 bits. check_event has already refused
        // negative counts, so the sum never falls.
        int64_t foe_count = 0;
        int index = 0;
        for (list_node *node = w->events->head; node; node = node->next, index++) {
            const event *e = static_cast<const event *>(node->data);
            // The list and fields grew together in parse_event, so one index serves both; messages
            // count events from 1.
            check_event(e, fields[index], a, number, index + 1);
            foe_count += e->foe_count;
            if (foe_count > INT32_MAX)
                fatal_error("%s: wave %d has too many foes", path, number);
        }
        w->foe_count = static_cast<int32_t>(foe_count);
    }

    void check_event(const event *e, const event_fields &given, const arena *a, int wave_number,
                     int number) {
        if (e->foe_type < 0 || e->foe_type >= NUM_FOE_TYPES)
            fatal_error("%s: wave %d, event %d: foe-type must be 0 to %d", path, wave_number,
                        number, NUM_FOE_TYPES - 1);
        if (e->powerup_type < -1 || e->powerup_type >= NUM_POWERUP_TYPES)
            fatal_error("%s: wave %d, event %d: powerup-type must be -1 to %d", path, wave_number,
                        number, NUM_POWERUP_TYPES - 1);
        if (e->foe_count < 0)
            fatal_error("%s: wave %d, event %d: foe-count must not be negative", path, wave_number,
                        number);
        if (e->kind == EVENT_WALL) {
            // Wall numbers index the sides of this wave's own arena: with 5 vertices, 0 to 4 are
            // valid.
            if (e->wall < 0 || e->wall >= a->num_verts)
                fatal_error("%s: wave %d, event %d: wall must be 0 to %d", path, wave_number,
                            number, a->num_verts - 1);
        } else if (!given.radius) {
            fatal_error("%s: wave %d, event %d: a %s event needs a radius", path, wave_number,
                        number, e->kind == EVENT_CIRCLE ? "circle" : "cluster");
        }
    }
};

} // namespace

level *level_load(const char *path) {
    // The line counter is shared between files, so it is reset for each one.
    parser_line = 1;
    std::string text;
    if (!parser_read_file(path, &text))
        fatal_error("could not open `%s': %s", path, std::strerror(errno));
    level_reader reader(text, path);
    return reader.parse();
}

std::string level_file_name(int index) {
    // The longest int takes 11 characters, so the name needs at most 6 + 11 + 4 and a terminator,
    // 22 bytes.
    char path[32];
    std::snprintf(path, sizeof path, LEVEL_FILE_FORMAT, index);
    return path;
}

void levels_load() {
    for (int i = 0; i < NUM_LEVELS; i++) {
        const std::string name = level_file_name(i);
        const char *path = name.c_str();
        levels[i] = level_load(path);
        // An empty file is no error for level_load, but here it is, so the loop below can rely on
        // a level being there.
        if (!levels[i])
            fatal_error("%s holds no wave", path);
        for (int k = 0; k < levels[i]->num_waves; k++) {
            arena *a = levels[i]->waves[k]->arena;
            if (i % 2 == 1)
                a->center.y += BACKDROP_FAR_SIDE;
            a->border_style = i % 2;
        }
    }
}

void level_free(level *l) {
    if (!l)
        return;
    for (int i = 0; i < l->num_waves; i++)
        wave_free(l->waves[i]);
    delete[] l->waves;
    delete l;
}

void levels_free() {
    // A reference to the pointer, so that the reset reaches the array and a second call finds only
    // nulls.
    for (level *&l : levels) {
        level_free(l);
        l = nullptr;
    }
}
