#include "rendering/text/font_halo.h"

#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/image.h"
#include "test_support.h"

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr int ATLAS_SIZE = 16;

// A font over a 16 x 16 atlas whose texels are white with the given alpha
// (0 where none is given), with one glyph per code. Fonts live as long as
// the program, like the game's (a font's halos are kept by its address),
// here in a static table.
const font_render_info *test_font(std::initializer_list<glyph_info> glyphs,
                                  const std::vector<std::pair<int, int>> &covered,
                                  uint32_t alpha = 255) {
    constexpr int MAX_FONTS = 8;
    static font_render_info fonts[MAX_FONTS];
    static glyph_info glyph_table[MAX_FONTS][2];
    static int made = 0;
    if (made == MAX_FONTS || glyphs.size() > 2)
        throw std::logic_error("test_font: too many fonts or glyphs");
    font_render_info *fri = &fonts[made];
    image *atlas = image_new(ATLAS_SIZE, ATLAS_SIZE);
    for (int i = 0; i < ATLAS_SIZE * ATLAS_SIZE; i++)
        atlas->bits[i] = 0x00ffffffu;
    for (const auto &texel : covered)
        atlas->bits[texel.second * ATLAS_SIZE + texel.first] = (alpha << 24) | 0x00ffffffu;
    fri->image = atlas;
    int n = 0;
    for (const glyph_info &g : glyphs) {
        glyph_table[made][n] = g;
        fri->glyph_by_code[g.code] = &glyph_table[made][n++];
    }
    made++;
    return fri;
}

// The halo atlas's alpha at texel (x, y) of a glyph's cell.
struct cell_reader {
    image *picture;
    int left, top;
    cell_reader(const font_halo_atlas *halos, int code)
        : picture(texture_picture(halos->texture)),
          left(static_cast<int>(std::lround(halos->cells[code].s_left * picture->width))),
          top(static_cast<int>(std::lround(halos->cells[code].t_top * picture->height))) {}
    ~cell_reader() { image_free(picture); }
    int alpha(int x, int y) const {
        return static_cast<int>(
            picture->bits[static_cast<size_t>(top + y) * picture->width + left + x] >> 24);
    }
};

} // namespace

TEST(FontHalo, FullAroundTheGlyphThenFadingRoundly) {
    gl_test_window();
    // Glyph 'A': 4 x 6 at texel (2, 3), fully covered.
    std::vector<std::pair<int, int>> covered;
    for (int y = 3; y < 9; y++)
        for (int x = 2; x < 6; x++)
            covered.push_back({x, y});
    const font_render_info *font = test_font({{'A', 4, 6, 0, 6, 5, 0, 2, 3, 0}}, covered);
    const font_halo_atlas *halos = font_halo_atlas_of(font);
    EXPECT_EQ(font_halo_atlas_of(font), halos); // made once
    const font_halo_cell &cell = halos->cells['A'];
    cell_reader read(halos, 'A');
    // The cell is the glyph grown by 4 texels on every side.
    EXPECT_NEAR((cell.s_right - cell.s_left) * read.picture->width, 4 + 8, 1e-3);
    EXPECT_NEAR((cell.t_bottom - cell.t_top) * read.picture->height, 6 + 8, 1e-3);
    // The glyph occupies cell texels 4..7 across and 4..9 down. Right of its
    // middle row, k texels out: full up to 2.5 texels, then fading to none at 4.
    const int expected_right[] = {255, 255, 170, 0};
    for (int k = 1; k <= 4; k++)
        EXPECT_NEAR(read.alpha(7 + k, 6), expected_right[k - 1], 1) << k;
    EXPECT_EQ(read.alpha(5, 6), 255); // under the glyph itself
    // Out from the corner diagonally: round, not square (2 texels out on
    // both axes is 2.83 away: (4 - 2.83) / 1.5 of full).
    EXPECT_EQ(read.alpha(8, 10), 255);
    EXPECT_NEAR(read.alpha(9, 11), 199, 2);
    EXPECT_EQ(read.alpha(0, 0), 0);
}

TEST(FontHalo, TransposedGlyphsGetUprightHalos) {
    gl_test_window();
    // 'R' is 1 wide and 3 tall, stored transposed: three texels in a row.
    const font_render_info *font =
        test_font({{'R', 1, 3, 0, 3, 2, 0, 8, 1, 1}}, {{8, 1}, {9, 1}, {10, 1}});
    const font_halo_atlas *halos = font_halo_atlas_of(font);
    cell_reader read(halos, 'R');
    EXPECT_NEAR((halos->cells['R'].s_right - halos->cells['R'].s_left) * read.picture->width, 9,
                1e-3);
    // The glyph is cell column 4, rows 4 to 6: full two texels under its
    // bottom, and three to the right of it only fading.
    EXPECT_EQ(read.alpha(4, 8), 255);
    EXPECT_NEAR(read.alpha(7, 6), 170, 1);
    EXPECT_EQ(read.alpha(8, 5), 0);
}

TEST(FontHalo, PartlyCoveredTexelsCountThreefold) {
    gl_test_window();
    struct {
        uint32_t alpha;
        int halo; // one texel beside the glyph
    } cases[] = {{85, 255}, {40, 120}, {0, 0}};
    for (const auto &c : cases) {
        const font_render_info *font =
            test_font({{'B', 1, 1, 0, 1, 2, 0, 5, 5, 0}}, {{5, 5}}, c.alpha);
        cell_reader read(font_halo_atlas_of(font), 'B');
        EXPECT_NEAR(read.alpha(5, 4), c.halo, 1) << c.alpha;
    }
}

TEST(FontHalo, BlackBehindLightTextWhiteBehindDark) {
    struct {
        float text[4];
        float halo[4];
    } cases[] = {
        {{1.f, 1.f, 1.f, 1.f}, {0.f, 0.f, 0.f, 1.f}},   // white
        {{0.2f, 0.2f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}}, // the menus' headings (luminance 0.103)
        {{1.f, 0.2f, 0.2f, 1.f}, {0.f, 0.f, 0.f, 1.f}}, // the top rank (0.239)
        {{0.818f, 0.2f, 0.382f, 1.f}, {1.f, 1.f, 1.f, 1.f}}, // a rank just below the split (0.168)
        {{1.f, 0.85f, 0.f, 1.f}, {0.f, 0.f, 0.f, 1.f}},
        // Fading texts have their colour scaled by their alpha: the tone is
        // the full colour's, and the halo fades the same way.
        {{0.5f, 0.3f, 0.1f, 0.5f}, {0.f, 0.f, 0.f, 0.5f}},
        {{0.1f, 0.1f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}},
        {{0.f, 0.f, 0.f, 0.f}, {0.f, 0.f, 0.f, 0.f}},
    };
    for (const auto &c : cases) {
        float halo[4];
        font_halo_color(c.text, halo);
        for (int i = 0; i < 4; i++)
            EXPECT_FLOAT_EQ(halo[i], c.halo[i]) << c.text[0] << " " << c.text[1] << " " << c.text[2]
                                                << " " << c.text[3] << " [" << i << "]";
    }
}
