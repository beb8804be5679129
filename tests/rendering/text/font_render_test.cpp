/*
 * Draws text into a real 800 x 600 GL window and checks the result by reading pixels back. The
 * suite set-up writes small atlas images beside the fixture .fontdef files and loads the fonts
 * once; SetUp then resets viewport, matrices, colour and background before each test. The fonts
 * are shared by the whole suite, so a test that reloads a font or releases its lists has to put
 * things back before it ends. The later tests cover the draw observer and halo batches, where
 * texts are collected between font_halo_begin and font_halo_end and appear on the screen at the
 * end call.
 */
#include "rendering/text/font_render.h"

#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/image.h"
#include "png_writer.h"
#include "test_support.h"
#include "util/hash_table.h"

#include <GL/glew.h>
#include <filesystem>
#include <vector>

namespace {

// Must match the viewport height set in SetUp, since the readers below use it to turn rows counted
// from the top into GL's rows counted from the bottom.
constexpr int SCREEN_HEIGHT = 600;

// The fixture fonts with their generated atlases, loaded once for the suite.
class FontRender : public ::testing::Test {
  protected:
    // The window comes first because making fonts creates textures and display lists, which need a
    // GL context. The images are written before the load, which runs inside the scratch directory
    // so that the plain file names in the fontdefs resolve there.
    static void SetUpTestSuite() {
        gl_test_window();
        scratch_dir dir;
        for (const char *name : {"rirozid-small.fontdef", "rirozid-medium.fontdef",
                                 "rirozid-big.fontdef", "gradient.fontdef"})
            std::filesystem::copy_file(fixture_path(std::string("font/") + name), dir.file(name));

        // An opaque white atlas turns each glyph into a solid box in the text's colour, so the
        // tests can work out to the pixel where it starts and ends.
        image *block = image_new(16, 16);
        for (int i = 0; i < 16 * 16; i++)
            block->bits[i] = 0xffffffffu;
        write_image_png(dir.file("block.png"), block);
        image_free(block);

        // Each texel holds its own position: x in the low byte, read back as red, and y in the
        // next, read back as green. Both fit a byte, as x stops at 99 and y at 199, so a drawn
        // pixel tells which texel it came from.
        image *gradient = image_new(100, 200);
        for (uint32_t y = 0; y < 200; y++)
            for (uint32_t x = 0; x < 100; x++)
                gradient->bits[y * 100 + x] = 0xff000000u | (y << 8) | x;
        write_image_png(dir.file("gradient.png"), gradient);
        image_free(gradient);

        in_directory(dir.path, [] {
            // This sets font_small, font_medium and font_big. The gradient font is not one of
            // them, so it is parsed and created by hand below.
            fonts_load();
            hash_table *fonts = string_table_new();
            fontdef_parse_file(fonts, "gradient.fontdef");
            gradient_font = font_render_create(
                static_cast<font_info *>(string_table_lookup(fonts, "gradient")));
            // The table goes, but gradient_font stays in use for the rest of the suite, so what
            // the font refers to must outlive the table.
            string_table_destroy(fonts, nullptr);
        });
    }

    // Tests leave translations, colours and matrix modes behind, so all of these are set afresh
    // here. Lighting and face culling are not, so a test that turns them on must turn them off
    // again.
    void SetUp() override {
        // The 800 x 600 screen of the menus: origin top left, y down.
        glViewport(0, 0, 800, 600);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Passing 600 as bottom and 0 as top makes y grow downwards, and one unit is one pixel, so
        // pen positions in the tests are also pixel positions.
        glOrtho(0, 800, 600, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The background has to be black: any_lit and the comparisons with 0 take a non-zero pixel
        // to mean that something was drawn.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
    }

    static font_render_info *gradient_font;
};

font_render_info *FontRender::gradient_font = nullptr;

// The pixel at (x, y) of the top-left screen.
unsigned screen_pixel(int x, int y) {
    // GL counts rows from the bottom, so row 30 from the top is row 600 - 1 - 30 = 569.
    return gl_read_pixel(x, SCREEN_HEIGHT - 1 - y);
}

// Every pixel of the screen rectangle from (x, y), w x h.
std::vector<uint8_t> screen_region(int x, int y, int w, int h) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3);
    // With GL's default alignment of 4, rows whose byte length is not a multiple of 4 are padded
    // and would run past the vector: 50 pixels are 150 bytes but would take 152.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL wants the lower left corner, so for y = 80 and h = 30 reading starts at row 600 - 80 - 30
    // = 490. The rows arrive bottom up, which does not matter for comparing two regions or looking
    // for lit pixels.
    glReadPixels(x, SCREEN_HEIGHT - y - h, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool any_lit(const std::vector<uint8_t> &pixels) {
    for (uint8_t p : pixels)
        if (p)
            return true;
    return false;
}

} // namespace

TEST_F(FontRender, LoadsTheThreeFontsByName) {
    struct {
        const font_render_info *font;
        int size, width_of_a;
    } cases[] = {{font_small, 16, 4}, {font_medium, 24, 6}, {font_big, 32, 8}};
    for (const auto &c : cases) {
        ASSERT_NE(c.font, nullptr);
        EXPECT_EQ(c.font->size, c.size);
        // This is the width of the drawn box, not the advance: the small A is 4 wide but moves the
        // pen by 6.
        EXPECT_EQ(font_glyph_width(c.font, 'A'), c.width_of_a);
        EXPECT_NE(c.font->display_list_base, 0u);
        EXPECT_EQ(c.font->image->width, 16);
    }
    EXPECT_NE(font_small->texture, font_medium->texture);
}

TEST_F(FontRender, MissingFontNameIsFatal) {
    scratch_dir dir;
    std::filesystem::copy_file(fixture_path("font/rirozid-small.fontdef"),
                               dir.file("rirozid-small.fontdef"));
    write_image_png(dir.file("block.png"), font_small->image);
    // The file parses, but the font in it is called rirozid-medum, so the lookup of rirozid-medium
    // fails. No big fontdef is needed, because loading stops here.
    write_file(dir.file("rirozid-medium.fontdef"),
               "rirozid-medum { source \"block.png\" size 24 }\n");
    // fonts_load overwrites the global font_small before it gets to the medium font, so the
    // suite's pointer has to be kept aside.
    font_render_info *const small_before = font_small;
    EXPECT_EQ(fatal_message_of([&] { in_directory(dir.path, [] { fonts_load(); }); }),
              "font rirozid-medium found in fontdef file rirozid-medium.fontdef?");
    // The small font was made again before the failure: free that one and keep the suite's.
    free_loaded_font(font_small);
    font_small = small_before;
}

// The width of a text is the sum of its advances, 6 for A and 5 for B, over at most 79 characters.
// A character without a glyph counts as the font's size, 16 here.
TEST_F(FontRender, MeasuresAdvancesAndSizeForMissingGlyphs) {
    struct {
        std::string text;
        int width;
    } cases[] = {
        {"", 0},
        {"A", 6},
        {"AB", 11},
        {"A?B", 6 + 16 + 5}, // no glyph for '?': the font's size
        {"A\xc3", 6 + 16},   // nor for codes above 127
        {std::string(100, 'B'), 79 * 5},
    };
    for (const auto &c : cases)
        EXPECT_EQ(font_text_width(font_small, "%s", c.text.c_str()), c.width) << c.text;
    // The text is formatted before it is measured: "7B" is a 7 without a glyph, 16, plus B's
    // advance of 5.
    EXPECT_EQ(font_text_width(font_small, "%dB", 7), 16 + 5);
    // Asking for a single glyph's width gives the box, 3 for B, and has no fallback: a code
    // without a glyph is fatal here, while font_text_width accepts it.
    EXPECT_EQ(font_glyph_width(font_small, 'B'), 3);
    EXPECT_EQ(fatal_message_of([] { font_glyph_width(font_small, '?'); }),
              "code >= 0 && code <= MAX_GLYPH_CODE && fri->glyph_by_code[code] != NULL");
}

TEST_F(FontRender, PlacesTheGlyphTopLeftAtThePenPlusScaledOffsets) {
    glColor3f(1, 0, 0); // text takes the current colour
    font_draw_text(font_small, 100, 50, 2.f, "A");
    // A: x_offset 1, y_offset 10, 4 x 12, scaled by 2 from the pen at (100, 50).
    EXPECT_EQ(screen_pixel(102, 30), 0xff0000u);
    // The box runs from 100 + 1 * 2 = 102 to 110 across and from 50 - 10 * 2 = 30 to 54 down, far
    // edges excluded. Pixels on both sides of the top left and bottom right corners are checked,
    // so a shift by one pixel fails.
    EXPECT_EQ(screen_pixel(101, 30), 0u);
    EXPECT_EQ(screen_pixel(102, 29), 0u);
    EXPECT_EQ(screen_pixel(109, 53), 0xff0000u);
    EXPECT_EQ(screen_pixel(110, 53), 0u);
    EXPECT_EQ(screen_pixel(109, 54), 0u);
}

// Drawing differs from measuring here: font_text_width adds 16 for the '?', while the pen does not
// move for it. A text with missing glyphs therefore measures wider than it is drawn.
TEST_F(FontRender, MissingGlyphDrawsNothingAndKeepsThePen) {
    font_draw_text(font_small, 10, 100, 1.f, "A?B");
    const std::vector<uint8_t> with_missing = screen_region(0, 80, 60, 30);
    glClear(GL_COLOR_BUFFER_BIT);
    font_draw_text(font_small, 10, 100, 1.f, "AB");
    const std::vector<uint8_t> without = screen_region(0, 80, 60, 30);
    // Without this, two blank regions would compare equal and the test would pass with nothing
    // drawn.
    EXPECT_TRUE(any_lit(without));
    EXPECT_EQ(with_missing, without);
}

TEST_F(FontRender, TextsAreCutTo79Characters) {
    font_draw_text(font_small, 0, 100, 1.f, "%s", std::string(100, 'B').c_str());
    // B: 3 pixels wide, advance 5, from 8 above the pen line down to it.
    EXPECT_EQ(screen_pixel(78 * 5 + 1, 96), 0xffffffu);
    // The 79th B has its pen at 78 * 5 = 390 and covers pixels 390 to 392. An 80th would start at
    // 395, so pixel 396 shows whether it was drawn.
    EXPECT_EQ(screen_pixel(79 * 5 + 1, 96), 0u);
}

TEST_F(FontRender, GlyphTextureCoordinatesFollowTheCornerTable) {
    // Rectangle at (10, 20) of the 100 x 200 atlas, glyph 5 x 8: s from 0.1,
    // t from 0.1; upright s to 0.15 and t to 0.14, transposed s to 0.18 and t to 0.125.
    struct corner_st {
        float s, t;
    };
    // U is stored upright and R transposed. For R the 8 texels of height lie along s, 8 / 100 =
    // 0.08, and the 5 of width along t, 5 / 200 = 0.025, so moving right on the screen changes t
    // and moving down changes s.
    struct {
        char code;
        corner_st corner[4]; // top left, top right, bottom right, bottom left
    } cases[] = {
        {'U', {{.1f, .1f}, {.15f, .1f}, {.15f, .14f}, {.1f, .14f}}},
        {'R', {{.1f, .1f}, {.1f, .125f}, {.18f, .125f}, {.18f, .1f}}},
    };
    // At scale 40 the 5 x 8 glyph covers 200 x 320 pixels, so one texel spans 40 pixels and a
    // sample can be placed well within it.
    constexpr int X = 100, Y = 100, SCALE = 40, W = 5 * SCALE, H = 8 * SCALE;
    for (const auto &c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        font_draw_text(gradient_font, X, Y, static_cast<float>(SCALE), "%c", c.code);
        for (float fy : {.1f, .5f, .9f})
            for (float fx : {.1f, .5f, .9f}) {
                const int px = X + static_cast<int>(fx * W), py = Y + static_cast<int>(fy * H);
                // Where the pixel centre lies in the quad, and the texture
                // coordinate interpolated there from the corners.
                const float u = (px + .5f - X) / W, v = (py + .5f - Y) / H;
                auto lerp = [&](float a, float b, float f) { return a + (b - a) * f; };
                const corner_st *k = c.corner;
                // Blends along the top edge (corners 0 to 1) and the bottom edge (3 to 2, as the
                // corners go round the quad), then between the two. For U at fx = 0.1, px is 120
                // and u is 20.5 / 200 = 0.1025, so s is about 0.1051 and the red expected is about
                // 10.
                const float s = lerp(lerp(k[0].s, k[1].s, u), lerp(k[3].s, k[2].s, u), v);
                const float t = lerp(lerp(k[0].t, k[1].t, u), lerp(k[3].t, k[2].t, u), v);
                // Linear filtering of the gradient gives texel value = coordinate x size - 0.5,
                // rounded to a byte: a shift of one texel (or half of one) is outside.
                const unsigned pixel = screen_pixel(px, py);
                EXPECT_NEAR(static_cast<int>(pixel >> 16), s * 100 - .5f, .6f)
                    << c.code << " at " << fx << ", " << fy;
                EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xff), t * 200 - .5f, .6f)
                    << c.code << " at " << fx << ", " << fy;
            }
    }
}

// A texture of its own is bound and the projection matrix is current, so a draw call that sets up
// its state before noticing that the text is empty, and does not undo it, shows up in the
// comparison.
TEST_F(FontRender, EmptyTextLeavesTheGLStateAsItWas) {
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glBlendFunc(GL_ONE, GL_ZERO);
    glMatrixMode(GL_PROJECTION);

    // Flags, integers and the matrix all go into one list of doubles, so a single comparison
    // covers them. The stack depths catch a push without its pop.
    auto snapshot = [] {
        std::vector<double> state;
        for (GLenum cap : {GL_TEXTURE_2D, GL_LIGHTING, GL_CULL_FACE, GL_BLEND})
            state.push_back(glIsEnabled(cap));
        for (GLenum name : {GL_SHADE_MODEL, GL_BLEND_SRC, GL_BLEND_DST, GL_TEXTURE_BINDING_2D,
                            GL_MATRIX_MODE, GL_MODELVIEW_STACK_DEPTH, GL_ATTRIB_STACK_DEPTH}) {
            GLint value = 0;
            glGetIntegerv(name, &value);
            state.push_back(value);
        }
        GLfloat matrix[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
        state.insert(state.end(), matrix, matrix + 16);
        return state;
    };
    const std::vector<double> before = snapshot();
    font_draw_text(font_small, 10, 100, 1.f, "%s", "");
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(any_lit(screen_region(0, 0, 800, 600)));

    // SetUp does not undo lighting and culling, so they are turned off here for the tests that
    // follow. Deleting the bound texture also returns the binding to 0.
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDeleteTextures(1, &other);
}

TEST_F(FontRender, ReleaseThenRebuildDrawsTheSamePixels) {
    // The scene takes in the fonts' differing sizes, a missing glyph, upright and transposed
    // glyphs and a halo batch, so it depends on the glyph lists, the atlases and the halo texture
    // together.
    auto draw_all = [] {
        glClear(GL_COLOR_BUFFER_BIT);
        font_draw_text(font_small, 20, 60, 1.5f, "AB?BA");
        font_draw_text(font_medium, 20, 120, 1.f, "AA");
        font_draw_text(font_big, 20, 200, 1.f, "A");
        font_draw_text(gradient_font, 100, 100, 10.f, "RU");
        font_halo_begin();
        font_draw_text(font_small, 150, 250, 2.f, "AB");
        font_halo_end();
        return screen_region(0, 0, 300, 300);
    };
    const std::vector<uint8_t> before = draw_all();
    EXPECT_TRUE(any_lit(before));

    // fonts_release_lists and fonts_rebuild_lists deal with the loaded fonts; the gradient font
    // needs its own calls. Lists go before textures and come back after them, and nothing may be
    // drawn in between.
    fonts_release_lists();
    font_release_lists(gradient_font);
    for (const font_render_info *font : {font_small, font_medium, font_big})
        EXPECT_EQ(font->display_list_base, 0u);
    texture_release_all();
    texture_restore_all();
    fonts_rebuild_lists();
    font_build_lists(gradient_font);

    EXPECT_EQ(draw_all(), before);
}

// A display_list_base of 0 means that no lists exist. Building requires it to be 0 and releasing
// requires it not to be, so a second call of either kind is fatal, with the failed condition as
// its message.
TEST_F(FontRender, ListsAreBuiltOnceAndReleasedOnce) {
    EXPECT_EQ(fatal_message_of([] { font_build_lists(font_small); }),
              "fri->display_list_base == 0");
    font_release_lists(font_small);
    EXPECT_EQ(fatal_message_of([] { font_release_lists(font_small); }),
              "fri->display_list_base != 0");
    // Builds the lists again, as the other tests share this font.
    font_build_lists(font_small);
    EXPECT_EQ(font_text_width(font_small, "AB"), 11);
}

TEST_F(FontRender, GlyphCodesOutsideTheTableAreRefused) {
    // The values just outside the valid range of 0 to 127, on either side.
    for (int32_t code : {-1, 128}) {
        // The valid A comes first, so the bad code has to be found among the glyphs and not just
        // at the start.
        glyph_info glyphs[2] = {{'A', 4, 12, 1, 10, 6, 0, 0, 0, 0},
                                {code, 1, 1, 0, 0, 1, 0, 0, 0, 0}};
        font_info fi{const_cast<char *>("block.png"), 16, 2, glyphs};
        font_render_info fri{};
        fri.font = &fi;
        fri.image = font_small->image;
        fri.texture = font_small->texture;
        EXPECT_EQ(fatal_message_of([&] { font_build_lists(&fri); }),
                  "g->code >= 0 && g->code <= MAX_GLYPH_CODE")
            << code;
        // A refused font keeps a base of 0, so it does not pass for one whose lists were built.
        EXPECT_EQ(fri.display_list_base, 0u) << code;
    }
}

namespace {

// These three run in parallel: the same index in each belongs to the same drawn text.
std::vector<font_drawn_text> observed;
std::vector<std::string> observed_texts;
std::vector<std::vector<font_corner>> observed_corners;

// Copies the text and the corners, four for each quad, into containers of their own, so the test
// need not rely on the pointers in the reported struct once the draw call has returned.
void observe(const font_drawn_text &drawn) {
    observed.push_back(drawn);
    observed_texts.push_back(drawn.text);
    observed_corners.emplace_back(drawn.corners, drawn.corners + 4 * drawn.quads);
}

} // namespace

TEST_F(FontRender, ReportsEachDrawnTextInWindowPixels) {
    observed.clear();
    observed_texts.clear();
    observed_corners.clear();
    font_draw_observe(observe);
    glColor4f(0.25f, 0.5f, 0.75f, 1.f);
    // The report is in window pixels, so this shift is part of it: the pen at (100, 50) is
    // reported as (110, 70).
    glTranslatef(10.f, 20.f, 0.f);
    font_draw_text(font_small, 100, 50, 2.f, "A?%s", "B");
    font_draw_text(font_small, 0, 0, 1.f, "%s", ""); // nothing drawn, nothing reported
    // Removing the observer means that the A drawn next is not reported. The count of 1 below thus
    // covers both that draw and the empty text.
    font_draw_observe(nullptr);
    font_draw_text(font_small, 0, 0, 1.f, "A");

    ASSERT_EQ(observed.size(), 1u);
    const font_drawn_text &d = observed[0];
    EXPECT_EQ(d.font, font_small);
    EXPECT_EQ(observed_texts[0], "A?B");
    EXPECT_EQ(d.quads, 2); // no quad for the missing glyph
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.f};
    for (int i = 0; i < 4; i++)
        EXPECT_FLOAT_EQ(d.color[i], color[i]);
    EXPECT_FLOAT_EQ(d.pen_x, 110.f);
    EXPECT_FLOAT_EQ(d.pen_y, 70.f);
    // A: 4 x 12 from (1, -10) of the pen, doubled; B: 3 x 8 from (0, -8) of
    // the pen after A's advance of 6 (the missing glyph moves nothing), doubled.
    const float quads[2][4] = {{112.f, 50.f, 120.f, 74.f}, {122.f, 54.f, 128.f, 70.f}};
    for (int q = 0; q < 2; q++) {
        // The corners run top left, top right, bottom right, bottom left. Corners 0 and 2 fix the
        // box; one coordinate each of 1 and 3 shows that the order is right.
        const font_corner *k = &observed_corners[0][4 * q];
        EXPECT_FLOAT_EQ(k[0].x, quads[q][0]) << q;
        EXPECT_FLOAT_EQ(k[0].y, quads[q][1]) << q;
        EXPECT_FLOAT_EQ(k[2].x, quads[q][2]) << q;
        EXPECT_FLOAT_EQ(k[2].y, quads[q][3]) << q;
        EXPECT_FLOAT_EQ(k[1].x, quads[q][2]) << q;
        EXPECT_FLOAT_EQ(k[3].y, quads[q][3]) << q;
    }
    // B's atlas rectangle starts at texel 8 of the 16 x 16 block.
    EXPECT_FLOAT_EQ(observed_corners[0][4].s, 0.5f);
    // The reported place is where the pixels are.
    EXPECT_NE(screen_pixel(112, 50), 0u);
    EXPECT_EQ(screen_pixel(111, 50), 0u);
    EXPECT_NE(screen_pixel(127, 69), 0u);
    EXPECT_EQ(screen_pixel(128, 69), 0u);
}

namespace {

// The screen cleared to mid grey, for halos darker and lighter than it.
unsigned clear_to_grey() {
    glClearColor(0.5f, 0.5f, 0.5f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Black is set again as the clear colour so that a later glClear in the same test does not
    // give grey. The grey is read back rather than written as a constant, since 0.5 * 255 = 127.5
    // may be stored as 127 or 128.
    glClearColor(0.f, 0.f, 0.f, 1.f);
    return screen_pixel(0, 0);
}

} // namespace

TEST_F(FontRender, HaloedTextsLieOverBlackOrWhiteHalos) {
    struct {
        float color[3];
        unsigned glyph, halo;
    } cases[] = {{{1.f, 1.f, 1.f}, 0xffffffu, 0x000000u},
                 {{0.2f, 0.2f, 1.f}, 0x3333ffu, 0xffffffu}};
    for (const auto &c : cases) {
        const unsigned grey = clear_to_grey();
        glColor3fv(c.color);
        font_halo_begin();
        // A: 4 x 12 from (1, -10) of the pen, doubled: (102, 30) to (110, 54).
        font_draw_text(font_small, 100, 50, 2.f, "A");
        font_halo_end();
        EXPECT_EQ(screen_pixel(105, 40), c.glyph);
        // One and two texels out (two and four pixels): all halo.
        EXPECT_EQ(screen_pixel(111, 40), c.halo);
        EXPECT_EQ(screen_pixel(102, 28), c.halo);
        // The halo reaches 4 texels, 8 pixels at this scale: to 118 on the right and 62 below.
        // Pixels 125 and 70 lie past it.
        EXPECT_EQ(screen_pixel(125, 40), grey); // beyond the halo
        EXPECT_EQ(screen_pixel(105, 70), grey);
    }
}

// The second A's halo starts at 114 - 8 = 106 and so overlaps the first A's last columns. Those
// stay white only if both halos are drawn before either glyph; drawing each text with its halo in
// turn would darken them.
TEST_F(FontRender, NoHaloCoversATextCollectedBeforeIt) {
    clear_to_grey();
    glColor3f(1.f, 1.f, 1.f);
    font_halo_begin();
    font_draw_text(font_small, 100, 50, 2.f, "A"); // (102, 30) to (110, 54)
    font_draw_text(font_small, 112, 50, 2.f, "A"); // (114, 30) to (122, 54), its halo from 106
    font_halo_end();
    for (int x : {106, 108, 109})
        EXPECT_EQ(screen_pixel(x, 40), 0xffffffu) << x;
    EXPECT_EQ(screen_pixel(111, 40), 0u);
    EXPECT_EQ(screen_pixel(117, 40), 0xffffffu);
}

TEST_F(FontRender, HaloedTextsKeepTheirOwnMatrixAndColourAndLeaveTheCallersState) {
    glColor3f(0.f, 1.f, 0.f);
    glMatrixMode(GL_MODELVIEW);
    // The matrix and colour in force at each font_draw_text must be kept with that text, because
    // the drawing happens at font_halo_end, when both have changed.
    font_halo_begin();
    glPushMatrix();
    glTranslatef(200.f, 0.f, 0.f);
    glColor3f(1.f, 0.f, 0.f);
    font_draw_text(font_small, 0, 50, 1.f, "A");
    glPopMatrix();
    glColor3f(0.f, 0.f, 1.f);
    font_draw_text(font_small, 300, 50, 1.f, "A");
    glTranslatef(5.f, 0.f, 0.f); // after the text: moves nothing already collected

    auto snapshot = [] {
        std::vector<double> state;
        for (GLenum cap : {GL_TEXTURE_2D, GL_BLEND, GL_LIGHTING})
            state.push_back(glIsEnabled(cap));
        for (GLenum name : {GL_MATRIX_MODE, GL_MODELVIEW_STACK_DEPTH, GL_ATTRIB_STACK_DEPTH,
                            GL_CLIENT_ATTRIB_STACK_DEPTH, GL_COLOR_ARRAY, GL_SHADE_MODEL}) {
            GLint value = 0;
            glGetIntegerv(name, &value);
            state.push_back(value);
        }
        GLfloat values[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, values);
        state.insert(state.end(), values, values + 16);
        glGetFloatv(GL_CURRENT_COLOR, values);
        state.insert(state.end(), values, values + 4);
        return state;
    };
    // Taken right before font_halo_end, so the comparison shows only what that call changes, the
    // current colour and the client array state included.
    const std::vector<double> before = snapshot();
    font_halo_end();
    EXPECT_EQ(snapshot(), before);
    glLoadIdentity();
    // A at pen (200, 50): 4 x 12 from (201, 40).
    EXPECT_EQ(screen_pixel(202, 45), 0xff0000u);
    // The blue A covers 301 to 305. Had the later shift by 5 applied to it, it would cover 306 to
    // 310.
    EXPECT_EQ(screen_pixel(302, 45), 0x0000ffu);
    // The blue glyph's white halo, where the later translation would have put the glyph.
    EXPECT_EQ(screen_pixel(306, 45), 0xffffffu);
}

TEST_F(FontRender, ABatchOfManyTextsDrawsThemAll) {
    // 12 texts of 79 glyphs: more quads than one batch holds.
    glColor3f(1.f, 1.f, 1.f);
    font_halo_begin();
    for (int i = 0; i < 12; i++)
        font_draw_text(font_small, 0, 30 + 45 * i, 1.f, "%s", std::string(79, 'A').c_str());
    font_halo_end();
    // Looks at the first and last glyph of the first and last text. The 79th A has its pen at 78 *
    // 6 = 468, so its box starts at 469 and holds pixel 470.
    for (int y : {25, 25 + 45 * 11})
        for (int x : {2, 78 * 6 + 2})
            EXPECT_EQ(screen_pixel(x, y), 0xffffffu) << x << ", " << y;
}

// A refused begin leaves the open batch as it was, so the end that follows still matches. The test
// finishes with no batch open, which the other halo tests need.
TEST_F(FontRender, HaloBatchesDoNotNest) {
    font_halo_begin();
    EXPECT_EQ(fatal_message_of([] { font_halo_begin(); }), "!collecting");
    font_halo_end();
    EXPECT_EQ(fatal_message_of([] { font_halo_end(); }), "collecting");
}

TEST_F(FontRender, HaloedGlyphsHaveFullerStrokesSoThinOnesKeepTheirColour) {
    // A font whose atlas is white at half coverage everywhere.
    scratch_dir dir;
    image *half = image_new(8, 8);
    for (int i = 0; i < 64; i++)
        half->bits[i] = 0x80ffffffu;
    write_image_png(dir.file("half.png"), half);
    image_free(half);
    write_file(dir.file("half.fontdef"),
               "half { source \"half.png\" size 8 glyph \"H\" 4 4 0 4 5 0 0 0 0 }\n");
    // Being static also lets the lambda below, which captures nothing, assign it.
    static font_render_info *font = nullptr; // fonts live as long as the program
    in_directory(dir.path, [] {
        hash_table *fonts = string_table_new();
        fontdef_parse_file(fonts, "half.fontdef");
        font = font_render_create(static_cast<font_info *>(string_table_lookup(fonts, "half")));
        string_table_destroy(fonts, nullptr);
    });
    glColor3f(1.f, 1.f, 1.f);
    font_draw_text(font, 100, 100, 2.f, "H"); // (100, 92) to (108, 100)
    // Plain text is blended once: white at alpha 0x80 over black gives 0x80.
    EXPECT_EQ(screen_pixel(104, 96), 0x808080u);
    font_halo_begin();
    // With alpha at 128 / 255, about 0.502, the fuller stroke comes to 1 - 0.498 * 0.498, about
    // 0.752, which is 192 or 0xc0 of 255.
    font_draw_text(font, 200, 100, 2.f, "H");
    font_halo_end();
    // Half covered becomes 1 - (1 - 1/2)^2: three quarters, over the halo's black.
    EXPECT_EQ(screen_pixel(204, 96), 0xc0c0c0u);
}
