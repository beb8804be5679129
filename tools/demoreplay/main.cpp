// demoreplay ROOT [EVERY [OUT_DIR]]: plays the demo recording of ROOT/data the
// way a player meets it, through the deterministic driver: the main menu is
// left alone until the attract mode starts, then the demo plays to its end.
// Prints the number of tick records, a hash of the world after every demo
// tick, a hash of the frame drawn after every EVERY-th tick (default 100)
// and the tick on which the main menu came back; with OUT_DIR it also saves
// those frames as demo-NNNN.png. Two runs print the same lines when the
// playback depends on nothing but the recording and the program.
#include "app/demo.h"
#include "app/driver.h"
#include "simulation/game/dump.h"
#include "core/game_state.h"
#include "rendering/gfx/image.h"
#include "ui/front_end.h"
#include "util/fnv.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int MENU_TICKS_LIMIT = 1000; // the demo starts after about 340

// The world as a tick record would hold it.
uint64_t world_hash() {
    char *buffer = nullptr;
    size_t size = 0;
    FILE *memory = open_memstream(&buffer, &size);
    dump_record(memory);
    std::fclose(memory);
    const uint64_t hash = fnv1a(buffer, size);
    std::free(buffer);
    return hash;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: demoreplay ROOT [EVERY [OUT_DIR]]\n");
        return 2;
    }
    const int every = argc > 2 ? std::atoi(argv[2]) : 100;
    const std::string out_dir = argc > 3 ? argv[3] : "";
    if (every < 1) {
        std::fprintf(stderr, "demoreplay: EVERY must be at least 1\n");
        return 2;
    }
    driver_start(argv[1], nullptr, DRIVER_WINDOW);
    int menu_ticks = 0;
    while (current_state != &demo_state && menu_ticks < MENU_TICKS_LIMIT) {
        driver_pass(1);
        menu_ticks++;
    }
    if (current_state != &demo_state) {
        std::fprintf(stderr, "demoreplay: no demo after %d ticks in the main menu\n", menu_ticks);
        driver_stop();
        return 1;
    }
    std::printf("demo after %d ticks in the main menu, %zu bytes\n", menu_ticks, demo_length());
    driver_set_capture(1);
    int tick = 0;
    long records = 0;
    while (current_state == &demo_state) {
        tick++;
        const bool draw = tick % every == 0;
        driver_set_drawing(draw);
        const long before = demo_position();
        driver_pass(1);
        if (current_state != &demo_state)
            break;
        records += demo_position() > before;
        std::printf("tick %d world %016llx\n", tick, static_cast<unsigned long long>(world_hash()));
        if (!draw)
            continue;
        const image *frame = driver_frame();
        std::printf("tick %d frame %016llx\n", tick,
                    static_cast<unsigned long long>(
                        fnv1a(frame->bits, sizeof(uint32_t) * frame->width * frame->height)));
        if (!out_dir.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "/demo-%04d.png", tick);
            if (!driver_save_frame((out_dir + name).c_str()))
                std::fprintf(stderr, "demoreplay: cannot write %s%s\n", out_dir.c_str(), name);
        }
    }
    const bool menu = current_state == &main_menu_state;
    std::printf("%ld records played; the %s came back on demo tick %d\n", records,
                menu ? "main menu" : "wrong state", tick);
    driver_stop();
    return menu ? 0 : 1;
}
