// The window's perspective projection and the virtual screen's orthographic one.
#include "rendering/gfx/display_draw.h"

#include "core/display.h"

#include <GL/gl.h>
#include <GL/glu.h>

void setup_projection() {
    glViewport(0, 0, screen_width, screen_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(VIEW_FIELD_OF_VIEW, static_cast<double>(screen_width) / screen_height, VIEW_NEAR,
                   VIEW_FAR);
    glMatrixMode(GL_MODELVIEW);
}

void display_push_virtual_screen() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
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
