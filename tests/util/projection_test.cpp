// Our perspective and unprojection, and the aim point found through them
// against the one the driver's matrices and GLU found: the same point for
// every pointer and camera position.
#include "util/projection.h"

#include "core/display.h"
#include "core/input.h"
#include "simulation/game/camera.h"
#include "simulation/game/in_game.h"
#include "test_support.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

namespace {

// The aim point as the game found it through the driver: the window's
// projection and the camera's translation read back from OpenGL, and
// gluUnProject.
void driver_aim(int width, int height, const float cam[3], int px, int py, double *x, double *y) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / height, 0.1, 5000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(cam[0], cam[1], cam[2]);
    GLint viewport[4];
    GLdouble model_view[16], projection[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, model_view);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    const GLdouble wy = viewport[3] - py - 1;
    GLdouble n[3], f[3];
    gluUnProject(px, wy, 0.0, model_view, projection, viewport, &n[0], &n[1], &n[2]);
    gluUnProject(px, wy, 1.0, model_view, projection, viewport, &f[0], &f[1], &f[2]);
    const GLdouble t = -n[2] / (f[2] - n[2]);
    *x = n[0] + t * (f[0] - n[0]);
    *y = n[1] + t * (f[1] - n[1]);
}

} // namespace

TEST(Projection, AimPointIsWhereTheDriversUnprojectionPutsIt) {
    gl_test_window();
    struct screen {
        int width, height;
    } screens[] = {{640, 480}, {800, 600}, {1024, 768}, {1920, 1080}};
    // From the start of a game to a close look at a corner, and between waves.
    const float cameras[][3] = {
        {0.f, 0.f, -52.37f}, {0.f, 0.f, -12.37f}, {3.1f, -2.4f, -8.659f}, {-6.5f, 4.25f, -37.11f}};
    for (const screen &s : screens)
        for (const auto &cam : cameras) {
            screen_width = s.width;
            screen_height = s.height;
            gc.cam_x = cam[0];
            gc.cam_y = cam[1];
            gc.cam_z = cam[2];
            for (int px = 0; px <= s.width; px += s.width / 8)
                for (int py = 0; py <= s.height; py += s.height / 6) {
                    mouse_x = px;
                    mouse_y = py;
                    update_aim_point();
                    double x, y;
                    driver_aim(s.width, s.height, cam, px, py, &x, &y);
                    EXPECT_NEAR(aim_x, x, 1e-4) << s.width << "x" << s.height << " pointer " << px << "," << py;
                    EXPECT_NEAR(aim_y, y, 1e-4) << s.width << "x" << s.height << " pointer " << px << "," << py;
                }
        }
    glViewport(0, 0, 800, 600);
}

TEST(Projection, ProjectingAPointFindsItsPixelAgain) {
    const int viewport[4] = {0, 0, 800, 600};
    const mat4d model_view = projection_translation(2.0, -1.0, -12.37);
    const mat4d projection = projection_perspective(45.0, 800.0 / 600.0, 0.1, 5000.0);
    const double point[3] = {-3.25, 1.5, 0.0};
    double window[3], back[3];
    ASSERT_TRUE(projection_project(point, model_view, projection, viewport, window));
    ASSERT_TRUE(projection_unproject(window[0], window[1], window[2], model_view, projection, viewport, back));
    EXPECT_NEAR(back[0], -3.25, 1e-9);
    EXPECT_NEAR(back[1], 1.5, 1e-9);
    EXPECT_NEAR(back[2], 0.0, 1e-9);
}

TEST(Projection, ASingularMatrixCannotBeUnprojected) {
    const int viewport[4] = {0, 0, 800, 600};
    mat4d flat = projection_translation(0, 0, 0);
    flat.m[10] = 0.0; // squashes z
    double out[3];
    EXPECT_FALSE(projection_unproject(400, 300, 0.5, flat, projection_perspective(45.0, 1.0, 0.1, 10.0),
                                      viewport, out));
}
