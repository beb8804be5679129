// Every shipped model and font goes through the game's own loaders.
#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/mesh.h"
#include "test_support.h"
#include "rendering/text/font_render.h"

#include <filesystem>

// Runs the shipped models and fonts through the loaders to show that they give drawable results.
// Both tests first ask for a GL window, because preparing meshes and building font display lists
// needs a current context. They then work inside data/, since the loaders are given bare file
// names or none at all. The model test frees each mesh as it goes, while the font test borrows the
// global font pointers and puts their earlier values back at the end.
TEST(GameData, EveryModelLoadsAndPrepares) {
    gl_test_window();
    int models = 0, textured = 0;
    in_directory(source_path("data"), [&] {
        for (const auto &entry : std::filesystem::directory_iterator(".")) {
            if (entry.path().extension() != ".obj")
                continue;
            mesh *m = mesh_load_obj(entry.path().filename().c_str());
            mesh_prepare(m);
            EXPECT_GT(m->num_chunks, 0) << entry.path();
            for (int i = 0; i < m->num_chunks; i++) {
                EXPECT_GT(m->chunks[i].gl_index_array_size, 0) << entry.path();
                // Adds one for each chunk with a texture. Only the total over all models is
                // checked, so a single model may have none.
                textured += m->chunks[i].texture_id != 0;
            }
            mesh_free(m);
            models++;
        }
    });
    EXPECT_EQ(models, 9);
    EXPECT_GT(textured, 0);
}

TEST(GameData, FontsLoadWithEveryPrintableCharacter) {
    gl_test_window();
    // Holds the addresses of the globals rather than their values, so that one loop can save them
    // and another can put them back.
    font_render_info **const game_fonts[] = {&font_small, &font_medium, &font_big};
    font_render_info *found[3];
    for (int i = 0; i < 3; i++)
        found[i] = *game_fonts[i];
    in_directory(source_path("data"), [] { fonts_load(); });
    for (const font_render_info *font : {font_small, font_medium, font_big}) {
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font->display_list_base, 0u);
        // 32 is the space and 126 the tilde, the two ends of printable ASCII.
        for (int c = 32; c <= 126; c++)
            EXPECT_NE(font->glyph_by_code[c], nullptr) << c;
    }
    EXPECT_EQ(font_small->size, 16);
    EXPECT_EQ(font_medium->size, 24);
    EXPECT_EQ(font_big->size, 48);
    EXPECT_LT(font_text_width(font_small, "Play"), font_text_width(font_big, "Play"));
    // The fonts another suite of this program loaded stay, and these go.
    for (int i = 0; i < 3; i++) {
        // The font just loaded must be freed before its pointer is overwritten, as the global is
        // the only handle to it here.
        free_loaded_font(*game_fonts[i]);
        *game_fonts[i] = found[i];
    }
}
