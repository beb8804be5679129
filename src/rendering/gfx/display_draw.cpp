// The window's perspective projection and the orthographic ones of the
// virtual screen and of the whole window.
#include "rendering/gfx/display_draw.h"

#include "core/display.h"

#include <GL/glew.h>
#include <GL/glu.h>

namespace {

// Sets the perspective for the scene and swaps in flat projections for 2D drawing, and binds the
// framebuffer that stands for the screen. Each push saves both matrices and must be matched by
// display_pop_virtual_screen, which serves both kinds of push.
GLuint screen_framebuffer = 0;

void push_ortho(double left, double right, double bottom, double top) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(left, right, bottom, top, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

} // namespace

void setup_projection() {
    glViewport(0, 0, screen_width, screen_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(display_field_of_view(), static_cast<double>(screen_width) / screen_height,
                   VIEW_NEAR, VIEW_FAR);
    glMatrixMode(GL_MODELVIEW);
}

void display_push_virtual_screen() {
    const double margin_x = (display_units_width() - VIRTUAL_WIDTH) * 0.5;
    // The margins keep the virtual screen centred: with 200 units to spare in width, x runs from
    // -100 to VIRTUAL_WIDTH + 100. Bottom is passed larger than top, so y grows downwards.
    const double margin_y = (display_units_height() - VIRTUAL_HEIGHT) * 0.5;
    push_ortho(-margin_x, VIRTUAL_WIDTH + margin_x, VIRTUAL_HEIGHT + margin_y, -margin_y);
}

void display_push_window_screen() {
    push_ortho(0.0, display_units_width(), display_units_height(), 0.0);
}

void display_pop_virtual_screen() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // Leaves the modelview matrix current, as the push does.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void display_set_screen_framebuffer(unsigned framebuffer) {
    screen_framebuffer = framebuffer;
}

void display_bind_screen_framebuffer() {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, screen_framebuffer);
}
