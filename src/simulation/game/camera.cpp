// The in-game camera's glide and the aim point under the pointer.
#include "simulation/game/camera.h"

#include "core/display.h"
#include "core/input.h"
#include "simulation/entities/foe.h"
#include "simulation/entities/ship.h"
#include "simulation/game/in_game.h"
#include "util/projection.h"
#include "util/vec.h"

#include <cmath>

namespace {

// Camera motion.
constexpr float CAMERA_PULL = 0.05f;
constexpr float CAMERA_DAMPING = 0.7f;
constexpr float CAMERA_PLAY_SPEED = 0.5f;
constexpr float CAMERA_OTHER_SPEED = 1.5f;
constexpr float CAMERA_LEAN = 0.3f;    // of the way towards the ship
constexpr float ZOOM_DISTANCE = 4.f;   // a foe closer than this to the ship brings the camera down
constexpr float ZOOM_BASE_Z = 8.659f;  // 70 % of the play height

// World units per tick, kept between calls: camera_update moves by the value the previous call
// left, then works out the next one.
float camera_velocity[3] = {0.f, 0.f, 0.f};

// The window's view of the world through the camera: what the renderer sets up.
struct view {
    int viewport[4];
    mat4d model_view, projection;
};

// Built afresh on each call from the camera position and window size, so after camera_update its
// callers see the new position.
view current_view() {
    return {{0, 0, screen_width, screen_height},
            projection_translation(gc.cam_x, gc.cam_y, gc.cam_z),
            projection_perspective(display_field_of_view(),
                                   static_cast<double>(screen_width) / screen_height, VIEW_NEAR,
                                   VIEW_FAR)};
}

} // namespace

void camera_reset() {
    gc.cam_x = 0.f;
    gc.cam_y = 0.f;
    gc.cam_z = CAMERA_START_Z;
    camera_velocity[0] = camera_velocity[1] = camera_velocity[2] = 0.f;
}

// A damped spring: each tick adds a twentieth of the remaining distance to the velocity, caps its
// length and then damps it.
void camera_update() {
    float *position[3] = {&gc.cam_x, &gc.cam_y, &gc.cam_z};
    for (int i = 0; i < 3; i++)
        *position[i] += camera_velocity[i];

    float target[3] = {0.f, 0.f, CAMERA_PLAY_Z};
    float limit = inner_state.state == IS_IN_GAME ? CAMERA_PLAY_SPEED : CAMERA_OTHER_SPEED;
    if (inner_state.state == IS_WAVE_TRANSITION) {
        target[2] = CAMERA_TRANSITION_Z;
        limit = CAMERA_OTHER_SPEED;
    } else if (ship.alive) {
        float tz = CAMERA_PLAY_Z;
        if (const foe *nearest = foe_nearest(&ship.pos)) {
            const vec2 d = vec2_sub(nearest->common.pos, ship.pos);
            // The height is linear in the distance and meets the play height at ZOOM_DISTANCE, so
            // the target does not jump there: distance 4 gives 3.711 + 8.659 = 12.37, distance 2
            // gives 10.5145, distance 0 gives 8.659.
            const float distance = vec2_length(&d);
            if (distance < ZOOM_DISTANCE)
                tz = -(distance * 0.25f * 0.3f * -CAMERA_PLAY_Z + ZOOM_BASE_Z);
        }
        // Negative, because the world is moved and not the eye: a ship at x = 2 shifts the world
        // to -0.6 at play height. The lean grows as the camera comes down, to about -0.43 at
        // -8.659.
        const float lean = (-CAMERA_PLAY_Z / tz) * CAMERA_LEAN;
        target[0] = lean * ship.pos.x;
        target[1] = lean * ship.pos.y;
        target[2] = tz;
    }

    float length_squared = 0.f;
    for (int i = 0; i < 3; i++) {
        camera_velocity[i] += (target[i] - *position[i]) * CAMERA_PULL;
        length_squared += camera_velocity[i] * camera_velocity[i];
    }
    // Scaling all three axes by one factor keeps the direction of travel.
    if (length_squared > limit * limit) {
        const float shrink = limit / std::sqrt(length_squared);
        for (float &v : camera_velocity)
            v *= shrink;
    }
    // Damping follows the cap, so the next move is at most 0.5 * 0.7 = 0.35 units in play and 1.05
    // otherwise.
    for (float &v : camera_velocity)
        v *= CAMERA_DAMPING;
}

bool camera_window_position(vec2 point, double *window_x, double *window_y) {
    const view v = current_view();
    const double p[3] = {point.x, point.y, 0.0};
    double w[3];
    if (!projection_project(p, v.model_view, v.projection, v.viewport, w))
        return false;
    *window_x = w[0];
    *window_y = w[1];
    return true;
}

// When either unprojection fails, the aim point keeps its previous value.
void update_aim_point() {
    const view v = current_view();
    const int *viewport = v.viewport;
    const mat4d &model_view = v.model_view;
    const mat4d &projection = v.projection;
    const double x = mouse_x;
    // The mouse counts rows from the top, the viewport from the bottom: in a window 600 high, row
    // 0 becomes 599.
    const double y = screen_height - mouse_y - 1;
    double n[3], f[3];
    if (!projection_unproject(x, y, 0.0, model_view, projection, viewport, n) ||
        !projection_unproject(x, y, 1.0, model_view, projection, viewport, f))
        return;
    // Solves n.z + t * (f.z - n.z) = 0 between the near point (depth 0) and the far point (depth
    // 1): z of 10 and -30 gives t = 0.25.
    const double t = -n[2] / (f[2] - n[2]);
    aim_x = static_cast<float>(n[0] + t * (f[0] - n[0]));
    aim_y = static_cast<float>(n[1] + t * (f[1] - n[1]));
}
