/*
 * Draws quads through the plain and textured shader pairs in a GL window and compares the pixel at
 * (400, 300) with a value worked out by hand. The path is to load the programs, set light 0 and
 * the material, let draw_quad set the matrices and mix parameters and draw, then destroy the
 * programs. Programs, material parameters, lights and matrices are state shared between these
 * steps, so their order matters. Other tests load broken shader sets from scratch directories and
 * check the fatal message, or read the light state back from GL without drawing.
 */
#include "rendering/gfx/shader.h"

#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/image.h"
#include "test_support.h"

#include <GL/glew.h>
#include <filesystem>

namespace {

const char *const SHADER_FILES[] = {"vert_shader.cg", "tex_vert_shader.cg", "frag_shader.cg",
                                    "tex_frag_shader.cg"};

// The shader files are opened by bare name, so the load has to run with dir as the working
// directory.
void load_from(const std::string &dir) {
    in_directory(dir, [] { shader_programs_load(); });
}

// Copies the game's four shader sources into dir, leaving out one if asked.
void copy_shaders(const scratch_dir &dir, const std::string &left_out = "") {
    // copy_file refuses to overwrite an existing file, so a test that supplies its own version of
    // a shader has to leave that name out here and write it afterwards.
    for (const char *name : SHADER_FILES)
        if (left_out != name)
            std::filesystem::copy_file(source_path(std::string("data/") + name), dir.file(name));
}

// Draws a full-window quad facing the viewer through the given pair.
void draw_quad(const vertex_program *vp, const fragment_program *fp, const float mix_color[3],
               float mix_factor, bool textured) {
    // With both matrices at identity, corners at -1 and 1 land on the edges of clip space and the
    // normal stays +z. This has to come before shader_set_state_matrix, which takes the matrices
    // from the GL state.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    shader_bind(vp, fp);
    shader_set_state_matrix(vp->model_view_proj, SHADER_MODELVIEW_PROJECTION);
    shader_set_state_matrix(vp->model_view_it, SHADER_MODELVIEW_INVERSE_TRANSPOSE);
    shader_set_3fv(vp->mix_color, mix_color);
    shader_set_1f(vp->mix_factor, mix_factor);
    // The mix parameters exist in both programs of the pair, so they are set on each.
    shader_set_3fv(fp->mix_color, mix_color);
    shader_set_1f(fp->mix_factor, mix_factor);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto &c : corners) {
        if (textured)
            glTexCoord2f((c[0] + 1) / 2, (c[1] + 1) / 2);
        // glVertex3f emits the vertex with the current normal and texture coordinate, so those are
        // set first. Corner (-1, 1) gets coordinate (0, 1).
        glVertex3f(c[0], c[1], 0);
    }
    glEnd();
    shader_unbind();
}

// Light 0 giving exactly the material's ambient colour.
void ambient_only_light() {
    const GLfloat one[4] = {1, 1, 1, 1}, zero[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, one);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, zero);
    glLightfv(GL_LIGHT0, GL_SPECULAR, zero);
}

// Leaves ambient as the only material term, so under ambient_only_light the lit colour equals the
// given one. The fragment program is chosen by comparing addresses: anything but the plain vertex
// program gets the textured partner. Call it before draw_quad, which sets no material and relies
// on these values outlasting the unbind.
void set_material(const vertex_program *vp, const float ambient[3]) {
    const float zero[3] = {0, 0, 0};
    shader_bind(vp, vp == &plain_vertex_program ? &plain_fragment_program
                                                : &textured_fragment_program);
    shader_set_3fv(vp->ambient_color, ambient);
    shader_set_3fv(vp->diffuse_color, zero);
    shader_set_3fv(vp->specular_color, zero);
    shader_set_1f(vp->shininess, 10.f);
    shader_unbind();
}

} // namespace

TEST(Shader, PlainPairBlendsTheLitColourTowardsTheMixColour) {
    gl_test_window();
    shader_context_create();
    load_from(source_path("data"));
    ambient_only_light();
    const float ambient[3] = {0, 1, 0};
    set_material(&plain_vertex_program, ambient);
    const float red[3] = {1, 0, 0};
    struct {
        float factor;
        unsigned pixel;
    } cases[] = {{1.f, 0x00ff00}, {0.f, 0xff0000}, {0.5f, 0x808000}};
    // The result is lit * factor + mix * (1 - factor). With green lit and red mixed in, 0.5 gives
    // 127.5 in both channels, which may round to 127 or 128, hence the tolerance of 1.
    for (const auto &c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        draw_quad(&plain_vertex_program, &plain_fragment_program, red, c.factor, false);
        const unsigned pixel = gl_read_pixel(400, 300);
        EXPECT_NEAR(static_cast<int>(pixel >> 16), static_cast<int>(c.pixel >> 16), 1) << c.factor;
        EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xff), static_cast<int>((c.pixel >> 8) & 0xff), 1)
            << c.factor;
    }
    shader_programs_destroy();
}

TEST(Shader, DiffuseLightFollowsLightZero) {
    gl_test_window();
    load_from(source_path("data"));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // GL transforms a light position by the modelview matrix current at this call, so identity is
    // loaded first. The light then keeps that eye-space direction whatever draw_quad does to the
    // matrix.
    lights_setup();
    shader_bind(&plain_vertex_program, &plain_fragment_program);
    const float zero[3] = {0, 0, 0}, white[3] = {1, 1, 1};
    shader_set_3fv(plain_vertex_program.ambient_color, zero);
    shader_set_3fv(plain_vertex_program.diffuse_color, white);
    shader_set_3fv(plain_vertex_program.specular_color, zero);
    shader_set_1f(plain_vertex_program.shininess, 10.f);
    glClear(GL_COLOR_BUFFER_BIT);
    draw_quad(&plain_vertex_program, &plain_fragment_program, zero, 1.f, false);
    // n = +z, l = normalize(-2000, 1500, 1000): 0.8 x 1000 / 2692.6 of full white.
    const int expected = static_cast<int>(0.8 * 1000 / 2692.58 * 255 + 0.5);
    // The expected value comes to 76. The low byte is blue, and one channel is enough for a white
    // material.
    EXPECT_NEAR(static_cast<int>(gl_read_pixel(400, 300) & 0xff), expected, 2);
    shader_programs_destroy();
}

TEST(Shader, TexturedPairModulatesByUnitZero) {
    gl_test_window();
    load_from(source_path("data"));
    ambient_only_light();
    const float grey[3] = {0.5f, 0.5f, 0.5f};
    set_material(&textured_vertex_program, grey);
    image *img = image_new(1, 1);
    // Texels keep red in the low byte, while gl_read_pixel returns red in bits 16 to 23.
    img->bits[0] = 0xff00ffffu; // yellow: R and G full, B zero
    const unsigned name = texture_upload(img);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    const float black[3] = {0, 0, 0};
    glClear(GL_COLOR_BUFFER_BIT);
    draw_quad(&textured_vertex_program, &textured_fragment_program, black, 1.f, true);
    glDisable(GL_TEXTURE_2D);
    const unsigned pixel = gl_read_pixel(400, 300);
    // Grey 0.5 times yellow gives about 128 in red and green; blue is multiplied by zero, so it
    // can be compared exactly.
    EXPECT_NEAR(static_cast<int>(pixel >> 16), 128, 2);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xff), 128, 2);
    EXPECT_EQ(pixel & 0xff, 0u);
    glDeleteTextures(1, &name);
    image_free(img);
    shader_programs_destroy();
}

TEST(Shader, ProgramsReloadAfterDestroy) {
    gl_test_window();
    load_from(source_path("data"));
    shader_programs_destroy();
    EXPECT_EQ(plain_vertex_program.program, 0u);
    // The first load let the driver release its compiler; compiling again must still work.
    load_from(source_path("data"));
    EXPECT_NE(plain_vertex_program.program, 0u);
    EXPECT_NE(textured_fragment_program.program, 0u);
    const float blue[3] = {0, 0, 1};
    glClear(GL_COLOR_BUFFER_BIT);
    // A mix factor of 0 yields the mix colour alone, so the freshly loaded programs need no
    // material or light for an exact match.
    draw_quad(&plain_vertex_program, &plain_fragment_program, blue, 0.f, false);
    EXPECT_EQ(gl_read_pixel(400, 300) & 0xffffffu, 0x0000ffu);
    shader_programs_destroy();
}

TEST(Shader, FailuresAreCgErrors) {
    gl_test_window();
    {
        scratch_dir dir;
        copy_shaders(dir, "tex_frag_shader.cg");
        EXPECT_EQ(fatal_message_of([&] { load_from(dir.path); }),
                  "cg error: cannot open file `tex_frag_shader.cg'");
    }
    {
        scratch_dir dir;
        copy_shaders(dir, "frag_shader.cg");
        write_file(dir.file("frag_shader.cg"), "void frag_shader_main() { this is not glsl }\n");
        const std::string message = fatal_message_of([&] { load_from(dir.path); });
        // Only the start of the message is compared, since the compiler's own log differs between
        // drivers.
        EXPECT_EQ(message.rfind("cg error: frag_shader.cg: compile failed", 0), 0u) << message;
    }
    {
        scratch_dir dir;
        copy_shaders(dir, "frag_shader.cg");
        // A fragment program that never uses its mix parameters lacks them.
        write_file(dir.file("frag_shader.cg"),
                   "varying vec3 lit_color;\n"
                   "void frag_shader_main() { gl_FragColor = vec4(lit_color, 1.0); }\n");
        EXPECT_EQ(fatal_message_of([&] { load_from(dir.path); }),
                  "cg error: parameter `mix_color' not found in vert_shader.cg");
    }
    shader_programs_destroy();
}

// Checks that lights_setup passes its direction through the current matrix. A turn of 90 degrees
// about z maps (x, y) to (-y, x), so (-2000, 1500, 1000) becomes (-1500, -2000, 1000). The fourth
// component stays 0, which marks the light as directional and cancels the translation.
TEST(Lights, PositionFollowsTheModelviewMatrix) {
    gl_test_window();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(5, 6, 7); // no effect on a directional light
    glRotatef(90.f, 0, 0, 1);
    lights_setup();
    GLfloat value[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, value);
    EXPECT_NEAR(value[0], -1500.f, 0.1f);
    EXPECT_NEAR(value[1], -2000.f, 0.1f);
    EXPECT_NEAR(value[2], 1000.f, 0.1f);
    EXPECT_EQ(value[3], 0.f);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, value);
    EXPECT_FLOAT_EQ(value[0], 0.8f);
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, value);
    EXPECT_FLOAT_EQ(value[2], 0.1f);
    // The modelview matrix outlives the test, so the rotation is cleared again.
    glLoadIdentity();
}
