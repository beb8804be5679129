// The render scale's off-screen picture and its one pass onto the window.
//
// The software renderer fills a window that has no depth or stencil buffer
// several times faster than one that has (it then takes a fast path for
// simple passes such as a picture's copy), so where framebuffer objects
// work the window has neither, and every frame's scene is drawn into the
// off-screen picture, which holds them: at 100 % a picture of the window's
// size copied texel for texel, below it a smaller one scaled up with the
// linear filter. The copy is a small shader program, which the fast path
// knows, and the picture is kept in the window's own pixel layout.
//
// A window's rows run from the top down in memory, and the renderer draws
// into it upside down compared with a framebuffer object: which pixel an
// edge between two triangles falls to differs. The scene is drawn into the
// picture with the same top-down origin (clip control), so at 100 % its
// pixels are those the window would have had, and the copy turns it back.
#include "rendering/gfx/render_scale.h"

#include "core/display.h"
#include "core/settings.h"
#include "rendering/gfx/display_draw.h"
#include "rendering/gfx/shader.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>

namespace {

// What the scene of the current frame draws into.
enum class target_kind { WINDOW, FRAMEBUFFER, BACK_BUFFER_CORNER };

target_kind drawing_into = target_kind::WINDOW;
bool scene_pending = false; // a scene is being drawn off-screen and is not yet on the window
float frame_scale = 1.f;
int scene_width = 0, scene_height = 0;

// The picture: a texture at least the scene's size, with, where framebuffer
// objects work, a framebuffer holding it and a depth and stencil buffer.
GLuint texture = 0, framebuffer = 0, depth_stencil = 0;
int texture_width = 0, texture_height = 0; // allocated size
int made_width = 0, made_height = 0;       // the scene size it was made for
bool framebuffer_refused = false;          // the driver could not complete one
GLuint copy_program = 0;

constexpr const char *COPY_VERTEX_SHADER =
    "varying vec2 at;\n"
    "void main() { at = gl_MultiTexCoord0.xy; gl_Position = gl_Vertex; }\n";
constexpr const char *COPY_FRAGMENT_SHADER =
    "uniform sampler2D picture;\n"
    "varying vec2 at;\n"
    "void main() { gl_FragColor = texture2D(picture, at); }\n";

// Whether the picture is drawn with the window's top-down origin, and
// whether it currently is.
bool flips_like_window = false;
bool origin_at_top = false;

void set_origin(bool top) {
    if (top == origin_at_top || !flips_like_window)
        return;
    glClipControl(top ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    origin_at_top = top;
}

int next_power_of_two(int n) {
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// The driver's own answer, not the options' has_fbo: that one chooses the
// water's way of filling its texture, which tests and benchmarks switch.
bool framebuffers_offered() {
    return GLEW_EXT_framebuffer_object && GLEW_EXT_packed_depth_stencil;
}

bool framebuffers_usable() {
    return framebuffers_offered() && !framebuffer_refused;
}

// Whether render_scale_init has run in the current window (a loop without
// one, as in tests of the loop alone, draws nothing here), and whether the
// window can hold a scene itself: without a depth and stencil buffer of its
// own, every scene is drawn off-screen.
bool ready = false;
bool window_holds_scenes = true;

void free_picture() {
    if (framebuffer)
        glDeleteFramebuffersEXT(1, &framebuffer);
    if (depth_stencil)
        glDeleteRenderbuffersEXT(1, &depth_stencil);
    if (texture)
        glDeleteTextures(1, &texture);
    texture = framebuffer = depth_stencil = 0;
    texture_width = texture_height = made_width = made_height = 0;
}

// The texture in the window's own layout (blue, green, red, alpha in
// memory), which the fast path copies without converting.
void make_texture(int width, int height) {
    const bool any_size = GLEW_ARB_texture_non_power_of_two;
    texture_width = any_size ? width : next_power_of_two(width);
    texture_height = any_size ? height : next_power_of_two(height);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture_width, texture_height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// A framebuffer around the texture; false (and none) where the driver refuses it.
bool make_framebuffer() {
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture,
                              0);
    // The water's mask needs a stencil buffer, which drivers give only packed with depth.
    glGenRenderbuffersEXT(1, &depth_stencil);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth_stencil);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH24_STENCIL8_EXT, texture_width,
                             texture_height);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 depth_stencil);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 depth_stencil);
    const bool complete =
        glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    display_bind_screen_framebuffer();
    if (!complete) {
        glDeleteFramebuffersEXT(1, &framebuffer);
        glDeleteRenderbuffersEXT(1, &depth_stencil);
        framebuffer = depth_stencil = 0;
    }
    return complete;
}

// The picture for a scene of this size, made again only when the size changes.
void prepare_picture(int width, int height) {
    if (texture && made_width == width && made_height == height &&
        (framebuffer != 0) == framebuffers_usable())
        return;
    free_picture();
    made_width = width;
    made_height = height;
    make_texture(width, height);
    if (framebuffers_usable() && !make_framebuffer())
        framebuffer_refused = true;
}

// The picture drawn over the whole window: texel for texel at the window's
// size, stretched with the linear filter below it.
void draw_picture() {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, screen_width, screen_height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLint filter = scene_width == screen_width && scene_height == screen_height
                             ? GL_NEAREST
                             : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (copy_program) {
        glUseProgram(copy_program);
    } else {
        glUseProgram(0);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const float s = static_cast<float>(scene_width) / static_cast<float>(texture_width);
    const float t = static_cast<float>(scene_height) / static_cast<float>(texture_height);
    // A picture drawn top down has the window's top row in its row 0.
    const bool top_down = drawing_into == target_kind::FRAMEBUFFER && flips_like_window;
    const float bottom = top_down ? t : 0.f, top = top_down ? 0.f : t;
    glBegin(GL_QUADS);
    glTexCoord2f(0.f, bottom);
    glVertex2f(-1.f, -1.f);
    glTexCoord2f(s, bottom);
    glVertex2f(1.f, -1.f);
    glTexCoord2f(s, top);
    glVertex2f(1.f, 1.f);
    glTexCoord2f(0.f, top);
    glVertex2f(-1.f, 1.f);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    glUseProgram(static_cast<GLuint>(program));
}

void use_window() {
    drawing_into = target_kind::WINDOW;
    scene_width = screen_width;
    scene_height = screen_height;
}

} // namespace

void render_scale_init() {
    ready = true;
    flips_like_window = GLEW_ARB_clip_control;
    origin_at_top = false;
    GLint depth_bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
    window_holds_scenes = depth_bits > 0;
    if (copy_program)
        return;
    copy_program = shader_program_from_source(COPY_VERTEX_SHADER, COPY_FRAGMENT_SHADER);
    if (copy_program) {
        glUseProgram(copy_program);
        glUniform1i(glGetUniformLocation(copy_program, "picture"), 0);
        glUseProgram(0);
    }
}

bool render_scale_covers_window() {
    return ready && !window_holds_scenes && framebuffers_usable();
}

bool render_scale_wants_window_depth() {
    return !framebuffers_offered();
}

void render_scale_frame_begin(float scale) {
    scene_pending = false;
    frame_scale = std::clamp(scale, RENDER_SCALE_SMALLEST, 1.f);
    int width = std::max(1, static_cast<int>(std::lround(screen_width * frame_scale)));
    int height = std::max(1, static_cast<int>(std::lround(screen_height * frame_scale)));
    if (!ready || frame_scale >= 1.f || (width >= screen_width && height >= screen_height)) {
        frame_scale = 1.f;
        width = screen_width;
        height = screen_height;
        if (!ready || window_holds_scenes) {
            use_window();
            return;
        }
    }
    prepare_picture(width, height);
    scene_width = width;
    scene_height = height;
    drawing_into = framebuffer ? target_kind::FRAMEBUFFER : target_kind::BACK_BUFFER_CORNER;
    scene_pending = true;
    render_scale_bind_scene();
    if (drawing_into == target_kind::FRAMEBUFFER)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void render_scale_scene_done() {
    if (!scene_pending)
        return;
    scene_pending = false;
    if (drawing_into == target_kind::FRAMEBUFFER) {
        set_origin(false);
        display_bind_screen_framebuffer();
    } else {
        glBindTexture(GL_TEXTURE_2D, texture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, scene_width, scene_height);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    draw_picture();
    glViewport(0, 0, screen_width, screen_height);
    use_window();
}

void render_scale_frame_end() {
    render_scale_scene_done();
}

// The window is the screen's framebuffer: the window's own, or the one a
// full screen at another size than the display's is drawn into.
void render_scale_bind_scene() {
    if (drawing_into == target_kind::FRAMEBUFFER)
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    else if (GLEW_EXT_framebuffer_object)
        display_bind_screen_framebuffer();
    set_origin(drawing_into == target_kind::FRAMEBUFFER && flips_like_window);
    glViewport(0, 0, render_scale_scene_width(), render_scale_scene_height());
}

void render_scale_leave_scene() {
    set_origin(false);
}

int render_scale_scene_width() {
    return drawing_into == target_kind::WINDOW ? screen_width : scene_width;
}

int render_scale_scene_height() {
    return drawing_into == target_kind::WINDOW ? screen_height : scene_height;
}

float render_scale_current() {
    return frame_scale;
}

void render_scale_release() {
    set_origin(false);
    free_picture();
    if (copy_program)
        glDeleteProgram(copy_program);
    copy_program = 0;
    framebuffer_refused = false;
    ready = false;
    use_window();
    scene_pending = false;
}
