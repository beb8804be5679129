#include "app/main.h"
#include "core/game_state.h"

#include "core/input.h"
#include "core/options.h"
#include "core/settings.h"

#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A scripted platform: queued events, a clock the test sets, recorded sleeps.
std::deque<input_event> pending;
uint32_t clock_now;
std::vector<uint32_t> sleeps;
std::vector<std::string> log_lines;
int16_t script_axes[NUM_PAD_AXES];
int script_axis_count;

int script_poll(input_event *event) {
    if (pending.empty())
        return 0;
    *event = pending.front();
    pending.pop_front();
    return 1;
}
uint32_t script_ticks() { return clock_now; }
void script_delay(uint32_t ms) {
    sleeps.push_back(ms);
    clock_now += ms;
}
int script_axes_read(int16_t *axes) {
    std::memcpy(axes, script_axes, sizeof script_axes);
    return script_axis_count;
}
void script_clear() { log_lines.push_back("clear"); }
void script_swap() { log_lines.push_back("swap"); }

const main_loop_io script_io = {script_poll,      script_ticks, script_delay,
                                script_axes_read, script_clear, script_swap, 1, 0,
                                nullptr};

extern const game_state_table state_a, state_b;

std::string name_of(const game_state_table *t) { return t == &state_a ? "a" : "b"; }

int switch_on_tick = -1;
int ticks_seen;

void rec_tick(const game_state_table *t) {
    log_lines.push_back(name_of(t) + ":tick");
    if (ticks_seen++ == switch_on_tick)
        current_state = &state_b;
}
void rec_draw(const game_state_table *t) { log_lines.push_back(name_of(t) + ":draw"); }
void rec_motion(const game_state_table *t, int x, int y) {
    log_lines.push_back(name_of(t) + ":motion " + std::to_string(x) + "," + std::to_string(y));
}
void rec_down(const game_state_table *t, int x, int y) {
    log_lines.push_back(name_of(t) + ":down " + std::to_string(x) + "," + std::to_string(y));
}
void rec_up(const game_state_table *t, int x, int y) {
    log_lines.push_back(name_of(t) + ":up " + std::to_string(x) + "," + std::to_string(y));
}
void rec_key(const game_state_table *t, int key) {
    log_lines.push_back(name_of(t) + ":key " + std::to_string(key));
    if (key == 'x')
        current_state = &state_b;
}
void rec_pad(const game_state_table *t, int bit) {
    log_lines.push_back(name_of(t) + ":pad " + std::to_string(bit));
}

const game_state_table state_a = {rec_tick, rec_draw, rec_motion, rec_down,
                                  rec_up,   rec_key,  rec_pad};
const game_state_table state_b = {rec_tick, rec_draw, rec_motion, rec_down,
                                  rec_up,   rec_key,  rec_pad};

input_event key(int type, int sym) {
    return {type, sym, 0, 0};
}

input_event mouse(int type, int x, int y) {
    return {type, 0, x, y};
}

class MainLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        pending.clear();
        sleeps.clear();
        log_lines.clear();
        std::memset(script_axes, 0, sizeof script_axes);
        script_axis_count = 0;
        input_init();
        options_set_defaults(&options);
        options.smooth_motion = 0; // one frame per tick, unless a test turns it on
        switch_on_tick = -1;
        ticks_seen = 0;
        current_state = &state_a;
        running = 1;
        clock_now = 1000;
        main_loop_start(clock_now);
    }

    // Runs one pass that finds elapsed_ms since the last tick time.
    void pass_after(uint32_t elapsed_ms) {
        clock_now = main_last_tick_time() + elapsed_ms;
        log_lines.clear();
        main_pass(&script_io);
    }

    // Runs one pass ms after the previous one (the clock's own time, what a
    // frame takes), wherever the last tick time stands.
    void pass_later(uint32_t ms) {
        clock_now += ms;
        log_lines.clear();
        main_pass(&script_io);
    }

    int count(const std::string &line) const {
        int n = 0;
        for (const auto &l : log_lines)
            n += l == line;
        return n;
    }
};

} // namespace

TEST(TickSchedule, Table) {
    struct {
        uint32_t elapsed;
        int ticks;
        uint32_t sleep;
        uint32_t advance; // of the last tick time
    } cases[] = {
        {0, 1, 33, 33},      {10, 1, 23, 33},   {32, 1, 1, 33},   {33, 1, 0, 33},
        {40, 1, 0, 33},      {66, 2, 0, 66},    {165, 5, 0, 165}, {197, 5, 0, 165},
        // Six to ten ticks due: five now, the rest left for the next passes.
        {198, 5, 0, 165},    {200, 5, 0, 165},  {362, 5, 0, 165},
        // Eleven or more: a stall, whose time beyond the five is dropped.
        {363, 5, 0, 363},    {5000, 5, 0, 5000},
    };
    for (const auto &c : cases) {
        uint32_t last = 4000000000u; // close to the wrap of the millisecond counter
        const uint32_t now = last + c.elapsed;
        const tick_plan plan = main_schedule_ticks(now, &last);
        EXPECT_EQ(plan.ticks, c.ticks) << c.elapsed;
        EXPECT_EQ(plan.sleep_ms, c.sleep) << c.elapsed;
        EXPECT_EQ(last - 4000000000u, c.advance) << c.elapsed;
    }
}

TEST(TickSchedule, SmoothMotionDrawsBeforeATickIsDueAndTicksAsBefore) {
    struct {
        uint32_t elapsed;
        int ticks;
        uint32_t advance; // of the last tick time
        float fraction;   // of the next tick, once the ticks have run
    } cases[] = {
        {0, 0, 0, 0.f},       {10, 0, 0, 10.f / 33}, {32, 0, 0, 32.f / 33},
        {33, 1, 33, 0.f},     {40, 1, 33, 7.f / 33}, {66, 2, 66, 0.f},
        {165, 5, 165, 0.f},   {197, 5, 165, 32.f / 33},
        {198, 5, 165, 1.f},   {363, 5, 363, 0.f},    {5000, 5, 5000, 0.f},
    };
    for (const auto &c : cases) {
        uint32_t last = 4000000000u; // close to the wrap of the millisecond counter
        const uint32_t now = last + c.elapsed;
        const tick_plan plan = main_schedule_frame(now, &last);
        EXPECT_EQ(plan.ticks, c.ticks) << c.elapsed;
        EXPECT_EQ(plan.sleep_ms, 0u) << c.elapsed;
        EXPECT_EQ(last - 4000000000u, c.advance) << c.elapsed;
        EXPECT_FLOAT_EQ(main_tick_fraction(now, last), c.fraction) << c.elapsed;
    }
}

TEST_F(MainLoop, SmoothMotionDrawsBetweenTicksAndTicksOnTheSameClock) {
    options.smooth_motion = 1;
    pass_after(10);
    EXPECT_EQ(log_lines, (std::vector<std::string>{"clear", "a:draw", "swap"}));
    EXPECT_TRUE(sleeps.empty());
    pass_after(25);
    EXPECT_EQ(count("a:tick"), 0);
    pass_after(33);
    EXPECT_EQ(log_lines, (std::vector<std::string>{"a:tick", "clear", "a:draw", "swap"}));
    pass_after(40);
    EXPECT_EQ(count("a:tick"), 1);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(MainLoop, TheYuvDumpDrawsOneFramePerTickWhateverTheOption) {
    general_settings general{};
    general.dump_yuv = 1;
    options.general = &general;
    options.smooth_motion = 1;
    EXPECT_FALSE(main_smooth_motion());
    options.general = nullptr;
    EXPECT_TRUE(main_smooth_motion());
}

TEST_F(MainLoop, FortyMillisecondsRunOneTickAndKeepTheRemainder) {
    const uint32_t before = main_last_tick_time();
    pass_after(40);
    EXPECT_EQ(count("a:tick"), 1);
    EXPECT_EQ(main_last_tick_time(), before + 33);
    EXPECT_TRUE(sleeps.empty());
    // The kept 7 ms plus 26 more make the next tick due without sleeping.
    pass_after(33);
    EXPECT_EQ(count("a:tick"), 1);
    EXPECT_TRUE(sleeps.empty());
}

// A slow frame costs no game time: what one pass cannot run the next runs.
TEST_F(MainLoop, TwoHundredMillisecondsRunFiveTicksAndTheNextPassTheSixth) {
    const uint32_t before = main_last_tick_time();
    pass_after(200);
    EXPECT_EQ(count("a:tick"), 5);
    EXPECT_EQ(main_last_tick_time(), before + 165);
    pass_later(10); // 45 ms after the fifth tick's time
    EXPECT_EQ(count("a:tick"), 1);
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(main_last_tick_time(), before + 198);
}

// Frames slower than five ticks now and then keep the game on the real
// clock: over three seconds of passes of 200 and 100 ms in turn, the ticks
// run are the ticks the time holds.
TEST_F(MainLoop, UnevenSlowFramesKeepThirtyTicksASecond) {
    const uint32_t start = clock_now;
    int ticks = 0;
    for (int i = 0; i < 20; i++) {
        pass_later(i % 2 ? 100 : 200);
        ticks += count("a:tick");
    }
    EXPECT_EQ(clock_now - start, 3000u);
    EXPECT_EQ(ticks, 3000 / 33);
}

// A stall of over ten ticks (the machine swapping) is not made up for:
// five ticks run and the rest of the time is dropped.
TEST_F(MainLoop, AStallRunsFiveTicksAndDropsTheRest) {
    pass_after(400);
    EXPECT_EQ(count("a:tick"), 5);
    EXPECT_EQ(main_last_tick_time(), clock_now);
    pass_after(10);
    EXPECT_EQ(count("a:tick"), 1);
    EXPECT_EQ(sleeps, (std::vector<uint32_t>{23}));
}

TEST_F(MainLoop, PassOrder) {
    pending.push_back(key(INPUT_KEY_DOWN, 'k'));
    pass_after(66);
    EXPECT_EQ(log_lines, (std::vector<std::string>{"a:key 107", "a:tick", "a:tick", "clear",
                                                   "a:draw", "swap"}));
}

TEST_F(MainLoop, KeyIsReportedOnlyInThePassItWentDown) {
    const input_event down = key(INPUT_KEY_DOWN, 'k'), up = key(INPUT_KEY_UP, 'k');
    struct {
        const char *name;
        std::vector<std::vector<input_event>> passes; // the events of each pass
        std::vector<int> pressed;                   // key_pressed calls of each pass
    } cases[] = {
        {"held for four passes", {{down}, {}, {}, {}}, {1, 0, 0, 0}},
        {"released, then pressed again", {{down}, {up}, {down}, {}}, {1, 0, 1, 0}},
        {"pressed and released within one pass", {{down, up}, {}}, {1, 0}},
        {"held, then released and pressed again within one pass", {{down}, {up, down}, {}},
         {1, 0, 0}},
        {"released and pressed again within one pass while up", {{up, down}, {}}, {1, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (size_t i = 0; i < c.passes.size(); i++) {
            pending.assign(c.passes[i].begin(), c.passes[i].end());
            pass_after(33);
            EXPECT_EQ(count("a:key 107"), c.pressed[i]) << "pass " << i;
        }
    }
}

TEST_F(MainLoop, KeyTappedWithinAPassLeavesTheKeyUp) {
    pending.push_back(key(INPUT_KEY_DOWN, 'k'));
    pending.push_back(key(INPUT_KEY_UP, 'k'));
    pass_after(33);
    // The tap reaches the state, but neither the next pass nor the controls see the key held.
    EXPECT_EQ(input_key_down('k'), 0);
}

TEST_F(MainLoop, TapOfAMappedKeyDoesNotTurnItsControlOn) {
    options.control_type = CONTROL_KEYBOARD;
    pending.push_back(key(INPUT_KEY_DOWN, 'd'));
    pending.push_back(key(INPUT_KEY_UP, 'd'));
    pass_after(33);
    EXPECT_EQ(control_bits & 0xFFu, 0u);
}

TEST_F(MainLoop, KeysAreReportedInAscendingOrder) {
    pending.push_back(key(INPUT_KEY_DOWN, 'z'));
    pending.push_back(key(INPUT_KEY_DOWN, 'b'));
    pass_after(33);
    EXPECT_EQ(log_lines[0], "a:key 98");
    EXPECT_EQ(log_lines[1], "a:key 122");
}

TEST_F(MainLoop, MotionAndButtonInOnePassShareTheLastPosition) {
    pending.push_back(mouse(INPUT_MOUSE_MOTION, 10, 20));
    pending.push_back(mouse(INPUT_MOUSE_BUTTON_DOWN, 30, 40));
    pass_after(33);
    EXPECT_EQ(log_lines[0], "a:motion 30,40");
    EXPECT_EQ(log_lines[1], "a:down 30,40");
    EXPECT_EQ(mouse_x, 30);
    EXPECT_EQ(mouse_y, 40);
    // A button event alone does not move the remembered pointer.
    pending.push_back(mouse(INPUT_MOUSE_BUTTON_UP, 50, 60));
    pass_after(33);
    EXPECT_EQ(log_lines[0], "a:up 50,60");
    EXPECT_EQ(mouse_x, 30);
}

TEST_F(MainLoop, ButtonDownAndUpWithinOnePassReachTheStateDownFirst) {
    struct {
        const char *name;
        std::vector<input_event> events;
        bool mouse_fire; // after the pass
    } cases[] = {
        {"down, then up", {mouse(INPUT_MOUSE_BUTTON_DOWN, 30, 40), mouse(INPUT_MOUSE_BUTTON_UP, 50, 60)},
         false},
        {"up, then down", {mouse(INPUT_MOUSE_BUTTON_UP, 30, 40), mouse(INPUT_MOUSE_BUTTON_DOWN, 50, 60)},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        mouse_x = 7;
        mouse_y = 9;
        pending.assign(c.events.begin(), c.events.end());
        pass_after(33);
        // Both operations, in the fixed order, with the position of the pass's last event.
        ASSERT_GE(log_lines.size(), 2u);
        EXPECT_EQ(log_lines[0], "a:down 50,60");
        EXPECT_EQ(log_lines[1], "a:up 50,60");
        EXPECT_EQ((control_bits & MOUSE_FIRE) != 0, c.mouse_fire);
        // No motion: the remembered pointer stays where it was.
        EXPECT_EQ(mouse_x, 7);
        EXPECT_EQ(mouse_y, 9);
    }
}

TEST_F(MainLoop, SwitchInTheFirstTickSendsTheRestToTheNewState) {
    switch_on_tick = 0;
    pass_after(100);
    EXPECT_EQ(log_lines, (std::vector<std::string>{"a:tick", "b:tick", "b:tick", "clear",
                                                   "b:draw", "swap"}));
}

TEST_F(MainLoop, SwitchInAnEventHandlerTakesEffectForTheNextCall) {
    pending.push_back(key(INPUT_KEY_DOWN, 'x'));
    pending.push_back(key(INPUT_KEY_DOWN, 'y'));
    pass_after(33);
    EXPECT_EQ(log_lines[0], "a:key 120");
    EXPECT_EQ(log_lines[1], "b:key 121");
    EXPECT_EQ(log_lines[2], "b:tick");
}

TEST_F(MainLoop, PadBitsAreReportedOnceWhenTheyBecomeSet) {
    script_axis_count = NUM_PAD_AXES;
    script_axes[3] = 20000;
    script_axes[0] = -20000;
    pass_after(33);
    EXPECT_EQ(log_lines[0], "a:pad 1");
    EXPECT_EQ(log_lines[1], "a:pad 6");
    pass_after(33);
    EXPECT_EQ(count("a:pad 1") + count("a:pad 6"), 0);
}

TEST_F(MainLoop, QuitEndsTheLoopAfterThePassCompletes) {
    const input_event quit = {INPUT_QUIT, 0, 0, 0};
    pending.push_back(quit);
    pass_after(33);
    EXPECT_EQ(running, 0);
    EXPECT_EQ(count("a:tick"), 1);
    EXPECT_EQ(count("a:draw"), 1);
}

TEST_F(MainLoop, ControlBitsAreSampledBeforeTheTicks) {
    options.control_type = CONTROL_KEYBOARD;
    pending.push_back(key(INPUT_KEY_DOWN, 'd'));
    pass_after(33);
    EXPECT_EQ(control_bits & 0xFFu, static_cast<unsigned>(MOVE_RIGHT));
}
