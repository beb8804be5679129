/*
 * Checks the texture table, the direct upload and the material setter against a live GL context,
 * reading the results back with glGet calls. Each test opens with gl_test_window, because GL calls
 * need a current context. The table tests then empty the table, so that handles and capacity start
 * from a known state. They follow a handle through registering, growth, release and restore: the
 * handle stays valid while the GL name behind it comes and goes.
 */
#include "rendering/gfx/gl_util.h"

#include "png_writer.h"
#include "rendering/gfx/image.h"
#include "test_support.h"

#include <GL/gl.h>
#include <filesystem>
#include <vector>

namespace {

// Makes a 4 x 2 picture of one colour. The tests free the one they pass to texture_upload
// themselves, but not those they hand to texture_register.
image *solid_image(uint32_t pixel) {
    image *img = image_new(4, 2);
    for (int i = 0; i < 8; i++)
        img->bits[i] = pixel;
    return img;
}

// Reads the texture back from GL rather than from the table. The buffer holds eight pixels, so the
// texture must be 4 x 2; a larger one would be written past its end. The texture stays bound
// afterwards.
std::vector<uint32_t> texture_pixels(unsigned name) {
    std::vector<uint32_t> pixels(8);
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

} // namespace

TEST(TextureTable, HandlesSurviveGrowthReleaseAndRestore) {
    gl_test_window();
    texture_table_free();
    std::vector<int> handles;
    std::vector<unsigned> names;
    // Ten textures fill the table's first capacity exactly, so the eleventh below forces it to
    // grow to 20. Growing must change neither the handles nor the GL names already given out.
    for (uint32_t i = 0; i < 10; i++) {
        handles.push_back(texture_register(solid_image(0xff000000u | i)));
        names.push_back(texture_gl_id(handles.back()));
    }
    EXPECT_EQ(handles.front(), 1);
    EXPECT_EQ(handles.back(), 10);
    EXPECT_EQ(texture_table_capacity(), 10);
    handles.push_back(texture_register(solid_image(0xff0000ffu)));
    EXPECT_EQ(handles.back(), 11);
    EXPECT_EQ(texture_table_capacity(), 20);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(texture_gl_id(handles[i]), names[i]);

    // Release deletes the GL textures but keeps the entries: a handle then reports name 0 until
    // the restore.
    texture_release_all();
    for (size_t i = 0; i < names.size(); i++) {
        EXPECT_EQ(texture_gl_id(handles[i]), 0u);
        EXPECT_EQ(glIsTexture(names[i]), GL_FALSE);
    }
    texture_restore_all();
    for (size_t i = 0; i < handles.size(); i++) {
        const unsigned name = texture_gl_id(handles[i]);
        EXPECT_NE(name, 0u);
        EXPECT_EQ(glIsTexture(name), GL_TRUE);
        // Each picture has its own colour, 0xff000003 for i = 3 and 0xff0000ff for the eleventh,
        // so a handle that got another's picture back would show.
        const uint32_t expected = i < 10 ? 0xff000000u | static_cast<uint32_t>(i) : 0xff0000ffu;
        EXPECT_EQ(texture_pixels(name), std::vector<uint32_t>(8, expected));
    }

    // Restoring while textures are still live is fatal, so a release has to come first.
    EXPECT_EQ(fatal_message_of([] { texture_restore_all(); }), "p->gl_texture_id == 0");
    texture_table_free();
    EXPECT_EQ(texture_table_count(), 0);
    EXPECT_EQ(texture_table_capacity(), 0);
}

// A PNG texture keeps its file's bytes, not the decoded picture: it is
// rebuilt from them after a display change, even with the file gone, and
// gives its picture back decoded.
TEST(TextureTable, PngTexturesAreRebuiltFromTheFilesBytes) {
    gl_test_window();
    texture_table_free();
    scratch_dir dir;
    image *written = solid_image(0xff204080u);
    // One pixel differs in colour and alpha, so a flipped picture or a lost alpha would not pass.
    written->bits[5] = 0x80ffffffu;
    write_image_png(dir.file("t.png"), written);
    const std::vector<uint32_t> expected(written->bits, written->bits + 8);
    image_free(written);

    const int handle = texture_load_png(dir.file("t.png").c_str());
    EXPECT_EQ(texture_width(handle), 4);
    EXPECT_EQ(texture_height(handle), 2);
    EXPECT_EQ(texture_pixels(texture_gl_id(handle)), expected);
    std::filesystem::remove(dir.file("t.png"));

    texture_release_all();
    texture_restore_all();
    EXPECT_EQ(texture_pixels(texture_gl_id(handle)), expected);
    // The caller owns the decoded picture and frees it.
    image *picture = texture_picture(handle);
    ASSERT_EQ(picture->width, 4);
    ASSERT_EQ(picture->height, 2);
    EXPECT_EQ(std::vector<uint32_t>(picture->bits, picture->bits + 8), expected);
    image_free(picture);
    texture_table_free();
}

TEST(TextureTable, UploadUsesRepeatAndLinearFiltering) {
    gl_test_window();
    image *img = solid_image(0xffffffffu);
    const unsigned name = texture_upload(img);
    glBindTexture(GL_TEXTURE_2D, name);
    GLint value;
    struct {
        GLenum parameter;
        GLint expected;
    } cases[] = {
        {GL_TEXTURE_WRAP_S, GL_REPEAT},
        {GL_TEXTURE_WRAP_T, GL_REPEAT},
        {GL_TEXTURE_MIN_FILTER, GL_LINEAR},
        {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
    };
    for (const auto &c : cases) {
        // A failed query writes nothing, and neighbouring cases expect equal values, so an old
        // result could pass without this reset.
        value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, c.parameter, &value);
        EXPECT_EQ(value, c.expected) << "parameter 0x" << std::hex << c.parameter;
    }
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
    EXPECT_EQ(value, 4); // no resizing to powers of two needed here, none made
    // The attribute state is restored: 2-D texturing stays as it was.
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
    glDeleteTextures(1, &name);
    image_free(img);
}

TEST(Material, SetsDiffuseSpecularShininessAndLeavesAmbient) {
    gl_test_window();
    // This differs from the material's own ambient of .1, so it would be seen if gl_set_material
    // overwrote it.
    const GLfloat ambient[4] = {0.3f, 0.2f, 0.1f, 1.f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    const material m = {{.1f, .1f, .1f}, {.8f, .8f, .8f}, {1, 1, 1}, 95};
    gl_set_material(&m, 1.f);
    GLfloat value[4];
    // GL keeps separate material values for front and back faces, so both are read.
    for (GLenum face : {GL_FRONT, GL_BACK}) {
        glGetMaterialfv(face, GL_DIFFUSE, value);
        EXPECT_FLOAT_EQ(value[0], .8f);
        EXPECT_FLOAT_EQ(value[3], 1.f);
        glGetMaterialfv(face, GL_SPECULAR, value);
        EXPECT_FLOAT_EQ(value[1], 1.f);
        EXPECT_FLOAT_EQ(value[3], 1.f);
        glGetMaterialfv(face, GL_SHININESS, value);
        EXPECT_FLOAT_EQ(value[0], 95.f);
        glGetMaterialfv(face, GL_AMBIENT, value);
        EXPECT_FLOAT_EQ(value[0], .3f);
    }
}
