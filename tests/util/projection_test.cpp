// Our perspective and unprojection, and the aim point found through them
// against the one the window's own projection (as the renderer sets it up)
// and GLU found: the same point for every pointer and camera position, on
// screens of every shape.
#include "util/projection.h"

#include "core/display.h"
#include "core/input.h"
#include "rendering/gfx/display_draw.h"
#include "simulation/game/camera.h"
#include "simulation/game/in_game.h"
#include "test_support.h"
#include "util/vec.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The aim point under the pointer in what is drawn: the window's projection
// as the renderer sets it up and the camera's translation read back from
// OpenGL, and gluUnProject.
void driver_aim(const float cam[3], int px, int py, double *x, double *y) {
    setup_projection();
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
    } screens[] = {{640, 480}, {800, 600}, {1024, 768}, {1920, 1080}, {1280, 1024}, {1280, 720}};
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
                    driver_aim(cam, px, py, &x, &y);
                    EXPECT_NEAR(aim_x, x, 1e-4) << s.width << "x" << s.height << " pointer " << px << "," << py;
                    EXPECT_NEAR(aim_y, y, 1e-4) << s.width << "x" << s.height << " pointer " << px << "," << py;
                }
        }
    glViewport(0, 0, 800, 600);
}

// The camera frames the arena for a 4:3 window: what such a window shows of
// the arena plane stays in view on a screen of any other shape (wider ones
// show more at the sides, narrower ones more above and below).
TEST(Projection, WhatA4By3WindowShowsStaysInViewAtEveryShape) {
    const float cameras[][3] = {
        {0.f, 0.f, -12.37f}, {2.1f, -1.6f, -12.37f}, {3.1f, -2.4f, -8.659f}};
    struct screen {
        int width, height;
    } shapes[] = {{1920, 1080}, {1280, 720}, {1280, 1024}, {600, 800}, {640, 480}};
    for (const auto &cam : cameras) {
        gc.cam_x = cam[0];
        gc.cam_y = cam[1];
        gc.cam_z = cam[2];
        screen_width = 800;
        screen_height = 600;
        std::vector<vec2> corners;
        for (int px : {0, 799})
            for (int py : {0, 599}) {
                mouse_x = px;
                mouse_y = py;
                update_aim_point();
                corners.push_back({aim_x, aim_y});
            }
        for (const screen &s : shapes) {
            screen_width = s.width;
            screen_height = s.height;
            for (const vec2 &c : corners) {
                double wx, wy;
                ASSERT_TRUE(camera_window_position(c, &wx, &wy));
                EXPECT_GE(wx, -0.01) << s.width << "x" << s.height;
                EXPECT_LE(wx, s.width + 0.01) << s.width << "x" << s.height;
                EXPECT_GE(wy, -0.01) << s.width << "x" << s.height;
                EXPECT_LE(wy, s.height + 0.01) << s.width << "x" << s.height;
            }
        }
    }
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
