// The render scale: a frame's 3-D scene (backdrop, water, arena, entities,
// effects) drawn off-screen at a fraction of the window's size and scaled
// onto the window with a linear filter in one pass, and everything that must
// stay sharp (text, the HUD, menus, the cursor) drawn afterwards at the
// window's full size. At a scale of 1 the scene is drawn straight into the
// window as it always was. The off-screen picture is a framebuffer object's
// texture, or, without framebuffer objects, the corner of the window's back
// buffer, copied into a texture before it is scaled up.
#pragma once

// The scales the render scale can take: at most 1, at least this.
constexpr float RENDER_SCALE_SMALLEST = 1.f / 3.f;

// Once the window is open: the copy's program.
void render_scale_init();
// Whether the window needs a depth and stencil buffer of its own: only where
// the driver offers no framebuffer objects to draw the scene off-screen.
bool render_scale_wants_window_depth();

// Whether every frame's scene is drawn off-screen and copied over the whole
// window, so the window need not be cleared before a frame.
bool render_scale_covers_window();

// A frame begins (the window's buffers are cleared): its scene is drawn at
// this scale of the window's size, or straight into the window at 1.
void render_scale_frame_begin(float scale);
// The frame's 3-D scene is drawn: it is scaled onto the window, and what is
// drawn from now on lands on the window at its full size. Once a frame;
// nothing happens at a scale of 1.
void render_scale_scene_done();
// The frame is drawn, before the swap: a scene nobody marked as done is
// scaled onto the window now.
void render_scale_frame_end();
// Makes the scene's picture the drawing target again, with its viewport
// (for a pass that drew into a target of its own in between).
void render_scale_bind_scene();
// Before a pass draws into a target of its own: drawing there goes the
// usual way up.
void render_scale_leave_scene();
// The size in pixels of the picture the scene is drawn into: the window's at
// a scale of 1, and outside a frame.
int render_scale_scene_width();
int render_scale_scene_height();
// The scale the current (or last) frame's scene was drawn at.
float render_scale_current();
// Frees the off-screen picture and the copy's program (before a new video
// mode, at shutdown); render_scale_init and the next frame make them again.
void render_scale_release();
