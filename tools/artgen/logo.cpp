// The title "KELVARIS" as a glowing logo: chrome letters from white to cyan
// in a cyan and magenta glow, a light streak and a ring that echoes the
// backdrop's sphere. The game shows it on a square quad.
#include "logo.h"

#include "fonts.h"

namespace {

constexpr int SIZE = 512;
constexpr int TEXT_WIDTH = 440;

} // namespace

void logo_make(asset_images &set) {
    canvas text = fonts_text_mask("KELVARIS", 112, 0);
    const int th = text.h * TEXT_WIDTH / text.w;
    text = canvas_resize(text, TEXT_WIDTH, th);
    canvas mask = canvas_new(SIZE, SIZE);
    const int tx = (SIZE - TEXT_WIDTH) / 2, ty = (SIZE - th) / 2;
    canvas_blit(mask, text, tx, ty);

    canvas logo = canvas_new(SIZE, SIZE);
    // The ring, faint, behind everything.
    canvas_paint_ss(logo, 2, 2, [](float x, float y) {
        const float u = x / (SIZE / 2) - 1, v = y / (SIZE / 2) - 1;
        const float r = std::sqrt(u * u + v * v);
        const float band = glow_gauss(r - 0.8f, 0.008f) + 0.35f * glow_gauss(r - 0.8f, 0.05f);
        const float fade = 0.35f + 0.65f * glow_gauss(v, 0.5f);
        return scale(colour(0.3f, 0.8f, 1), 0.6f * band * fade);
    });
    // Glows from the blurred letters.
    canvas wide = mask, near = mask;
    canvas_blur(wide, 22, false);
    canvas_blur(near, 5, false);
    for (size_t i = 0; i < logo.px.size(); i++) {
        logo.px[i] = add(logo.px[i], scale(colour(0.8f, 0.2f, 1), 1.2f * wide.px[i].a));
        logo.px[i] = add(logo.px[i], scale(colour(0.2f, 0.85f, 1), 1.4f * near.px[i].a));
    }
    // A horizontal streak of light through the letters' middle.
    const float mid = ty + th * 0.55f;
    canvas_paint(logo, 2, [&](float x, float y) {
        const float dx = std::fabs(x - SIZE / 2) / (SIZE / 2);
        return scale(colour(0.5f, 0.9f, 1), 0.9f * glow_gauss(y - mid, 1.6f) * glow_exp(dx, 0.35f));
    });
    canvas_tonemap(logo, 1.2f);
    // The letters themselves: white at the top running into cyan, with a
    // bright chrome line where they cross the streak.
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            const float a = mask.at(x, y).a;
            if (a <= 0)
                continue;
            const float t = clamp01((y - ty) / static_cast<float>(th));
            rgba fill = mix(colour(1, 1, 1), colour(0.25f, 0.8f, 1), smoothstep(0.3f, 0.95f, t));
            fill = mix(fill, colour(1, 1, 1), glow_gauss(y - mid, 2.5f));
            logo.at(x, y) = over(scale(fill, clamp01(a)), logo.at(x, y));
        }
    assets_add(set, "intro-logo.png", std::move(logo), blend_kind::alpha);
}
