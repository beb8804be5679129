// The window as the layers below app know it: its size in pixels, the
// display modes it can open at, the size of the window and of the full
// screen the options ask for, the virtual 800 x 600 screen every 2-D screen
// and menu draws on, and the request for a new video mode, which the
// platform carries out.
#pragma once

#include <vector>

struct options_record;

extern int screen_width, screen_height;

// The virtual screen every 2-D screen and menu draws on, whatever the window
// size: origin at the top left, y pointing down. It is scaled to fit the
// window (to its height on a screen wider than 4:3) and centred in it.
constexpr int VIRTUAL_WIDTH = 800;
constexpr int VIRTUAL_HEIGHT = 600;

// The window's 3-D view: a perspective with this vertical field of view
// (degrees) and near and far planes (world units).
constexpr double VIEW_FIELD_OF_VIEW = 45.0;
constexpr double VIEW_NEAR = 0.1;
constexpr double VIEW_FAR = 5000.0;

struct display_size {
    int width, height;
};
inline bool operator==(display_size a, display_size b) {
    return a.width == b.width && a.height == b.height;
}
inline bool operator!=(display_size a, display_size b) {
    return !(a == b);
}

// The order of the modes on offer: by width, then by height.
bool display_mode_before(display_size a, display_size b);

// Set by the platform once its video is up: the screen's own full-screen
// modes (in any order, repeats allowed) and the desktop's size.
void display_set_screen(const std::vector<display_size> &modes, display_size desktop);
// The desktop's size as the platform found it; 0 x 0 before (and headless).
display_size display_desktop_size();
// The modes the Display menu offers: the three classic ones and the screen's
// own of at least 640 x 480, smallest first (by width, then height), each once.
const std::vector<display_size> &display_modes();
// The size the full screen draws at: a classic resolution's; a screen
// mode's when the screen offers it; otherwise the desktop's size (800 x 600
// without a screen, as when headless).
display_size display_size_of(const options_record *record);
// Points the record's full screen at a size: its classic resolution when it
// is one, otherwise a screen mode of that size.
void display_choose(options_record *record, display_size size);
// The size the window opens at: the one the record keeps, or, in a file
// that has none yet, the size of its resolution (1024 x 768 for a full
// screen at the desktop's own size, a new player's).
display_size display_window_size(const options_record *record);

// A rectangle in pixels, from the left and from the bottom or the top as its
// user counts.
struct display_rect {
    int x, y, width, height;
};
// The largest rectangle of content's shape that fits in area, centred: the
// picture drawn at content's size scaled onto area, with bars beside it or
// above and below it where the shapes differ.
display_rect display_letterbox(display_size content, display_size area);
// The frame a window manager puts around a window: the sizes of its sides.
struct display_borders {
    int top, left, bottom, right;
};
// The largest window of at most wanted whose frame fits in the work area
// (the desktop less its panels), and never smaller than minimum.
display_size display_fit_window(display_size wanted, display_size work_area,
                                display_borders borders, display_size minimum);

// Opens the window at the size the options ask for (and full screen if
// chosen) and sets screen_width and screen_height.
void set_video_mode();

// The vertical field of view of the 3-D view: 45 degrees, or more on a
// screen narrower than 4:3, so that it shows as much across as a 4:3 one and
// the camera's framing of the arena holds at any shape of screen.
double display_field_of_view();
// The whole window in virtual units: at least 800 x 600, wider on a wide
// screen, taller on a narrow one. The virtual screen sits in its middle.
float display_units_width();
float display_units_height();
// A pointer position in window pixels, on the virtual screen (outside 0..800
// and 0..600 beside the centred screen).
float display_virtual_x(int window_x);
float display_virtual_y(int window_y);
