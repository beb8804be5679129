// The window's video mode and projection, set at start-up and again after a
// change of display mode.
#include "app/display.h"

#include "util/fatal.h"
#include "core/options.h"
#include "app/yuv.h"
#include "core/settings.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

// Sets the window's size and the matrices that drawing uses. set_video_mode must run first,
// because the projection and the pointer conversions divide by the size it stores, which starts at
// zero. The virtual screen functions save and restore both matrices around 2-D drawing.
int screen_width = 0, screen_height = 0;

void set_video_mode() {
    const resolution_size &size = resolutions[options.resolution];
    screen_width = size.width;
    screen_height = size.height;
    Uint32 flags = SDL_OPENGL;
    if (options.fullscreen_enabled)
        flags |= SDL_FULLSCREEN;
    if (!SDL_SetVideoMode(screen_width, screen_height, 0, flags))
        fatal_error("SDL_SetVideoMode: %s", SDL_GetError());
}

void setup_projection() {
    glViewport(0, 0, screen_width, screen_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The cast keeps the fraction: 800 / 600 in integers would give an aspect ratio of 1.
    gluPerspective(45.0, static_cast<double>(screen_width) / screen_height, 0.1, 5000.0);
    glMatrixMode(GL_MODELVIEW);
    if (options.general && options.general->dump_yuv)
        yuv_buffers_allocate(screen_width, screen_height);
}

void display_push_virtual_screen() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Passing the height as bottom and 0 as top makes y point down.
    glOrtho(0.0, VIRTUAL_WIDTH, VIRTUAL_HEIGHT, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void display_pop_virtual_screen() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

float display_virtual_x(int window_x) {
    // In a window 1600 wide, x = 400 gives 800 * 400 / 1600 = 200.
    return static_cast<float>(VIRTUAL_WIDTH) * static_cast<float>(window_x) / static_cast<float>(screen_width);
}

float display_virtual_y(int window_y) {
    return static_cast<float>(VIRTUAL_HEIGHT) * static_cast<float>(window_y) /
           static_cast<float>(screen_height);
}
