// The window's size, its display modes and the virtual screen's place in it.
#include "core/display.h"

#include "core/options.h"
#include "core/platform.h"

#include <algorithm>
#include <cmath>

int screen_width = 0, screen_height = 0;

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr display_size SMALLEST_MODE = {640, 480};
// Without a screen (headless) the options' screen mode falls back to this.
constexpr display_size NO_SCREEN_SIZE = {800, 600};
// The window of a new player who leaves the full screen: the largest classic mode.
constexpr display_size NEW_WINDOW_SIZE = {1024, 768};

std::vector<display_size> modes_offered;
display_size desktop_size = {0, 0};

void list_modes(const std::vector<display_size> &screen_modes) {
    modes_offered.clear();
    for (const resolution_size &r : resolutions)
        modes_offered.push_back({r.width, r.height});
    for (display_size m : screen_modes)
        if (m.width >= SMALLEST_MODE.width && m.height >= SMALLEST_MODE.height)
            modes_offered.push_back(m);
    std::sort(modes_offered.begin(), modes_offered.end(), display_mode_before);
    modes_offered.erase(std::unique(modes_offered.begin(), modes_offered.end()),
                        modes_offered.end());
}

bool offered(display_size size) {
    const std::vector<display_size> &modes = display_modes();
    return std::find(modes.begin(), modes.end(), size) != modes.end();
}

// The window's width over its height, or the virtual screen's without a window.
double aspect() {
    if (screen_width <= 0 || screen_height <= 0)
        return static_cast<double>(VIRTUAL_WIDTH) / VIRTUAL_HEIGHT;
    return static_cast<double>(screen_width) / screen_height;
}

constexpr double VIRTUAL_ASPECT = static_cast<double>(VIRTUAL_WIDTH) / VIRTUAL_HEIGHT;

} // namespace

bool display_mode_before(display_size a, display_size b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
}

void display_set_screen(const std::vector<display_size> &modes, display_size desktop) {
    desktop_size = desktop;
    list_modes(modes);
}

display_size display_desktop_size() {
    return desktop_size;
}

const std::vector<display_size> &display_modes() {
    if (modes_offered.empty())
        list_modes({});
    return modes_offered;
}

display_size display_size_of(const options_record *record) {
    if (record->resolution >= 0 && record->resolution < NUM_RESOLUTIONS)
        return {resolutions[record->resolution].width, resolutions[record->resolution].height};
    const display_size wanted = {record->mode_width, record->mode_height};
    if (offered(wanted))
        return wanted;
    if (desktop_size.width > 0 && desktop_size.height > 0)
        return desktop_size;
    return NO_SCREEN_SIZE;
}

void display_choose(options_record *record, display_size size) {
    record->resolution = RESOLUTION_SCREEN_MODE;
    for (int r = 0; r < NUM_RESOLUTIONS; r++)
        if (resolutions[r].width == size.width && resolutions[r].height == size.height)
            record->resolution = r;
    record->mode_width = size.width;
    record->mode_height = size.height;
}

display_size display_window_size(const options_record *record) {
    if (record->window_width > 0 && record->window_height > 0)
        return {record->window_width, record->window_height};
    // A new player's full screen follows the desktop; a window of the
    // desktop's size would hide it all the same.
    if (record->resolution == RESOLUTION_SCREEN_MODE && record->mode_width == 0 &&
        record->mode_height == 0)
        return NEW_WINDOW_SIZE;
    return display_size_of(record);
}

display_rect display_letterbox(display_size content, display_size area) {
    if (content.width <= 0 || content.height <= 0)
        return {0, 0, area.width, area.height};
    // Full width when the content is at least as wide as the area for its
    // height, otherwise full height; compared in integers so that equal
    // shapes give exactly the whole area.
    const long long across = static_cast<long long>(content.width) * area.height;
    const long long down = static_cast<long long>(content.height) * area.width;
    display_rect r{0, 0, area.width, area.height};
    if (across > down) {
        r.height = static_cast<int>(down / content.width);
        r.y = (area.height - r.height) / 2;
    } else if (across < down) {
        r.width = static_cast<int>(across / content.height);
        r.x = (area.width - r.width) / 2;
    }
    return r;
}

display_size display_fit_window(display_size wanted, display_size work_area,
                                display_borders borders, display_size minimum) {
    if (work_area.width <= 0 || work_area.height <= 0)
        return wanted; // no desktop to fit in (headless)
    const int room_width = work_area.width - borders.left - borders.right;
    const int room_height = work_area.height - borders.top - borders.bottom;
    return {std::max(minimum.width, std::min(wanted.width, room_width)),
            std::max(minimum.height, std::min(wanted.height, room_height))};
}

void set_video_mode() {
    platform_set_video_mode();
}

double display_field_of_view() {
    if (aspect() >= VIRTUAL_ASPECT)
        return VIEW_FIELD_OF_VIEW;
    const double half =
        std::atan(std::tan(VIEW_FIELD_OF_VIEW * PI / 360.0) * VIRTUAL_ASPECT / aspect());
    return half * 360.0 / PI;
}

float display_units_width() {
    return static_cast<float>(
        std::max(static_cast<double>(VIRTUAL_WIDTH), VIRTUAL_HEIGHT * aspect()));
}

float display_units_height() {
    return static_cast<float>(
        std::max(static_cast<double>(VIRTUAL_HEIGHT), VIRTUAL_WIDTH / aspect()));
}

float display_virtual_x(int window_x) {
    const float units = display_units_width();
    return units * static_cast<float>(window_x) / static_cast<float>(screen_width) -
           (units - VIRTUAL_WIDTH) * 0.5f;
}

float display_virtual_y(int window_y) {
    const float units = display_units_height();
    return units * static_cast<float>(window_y) / static_cast<float>(screen_height) -
           (units - VIRTUAL_HEIGHT) * 0.5f;
}
