// The text that names a collected power-up is drawn in its badge's colour,
// so the two read as one thing: the hue of each text in the shipped
// settings against the hue of the badge picture it names.
#include "core/settings.h"
#include "rendering/gfx/image.h"

#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

struct hue {
    double degrees;  // 0 red, 120 green, 240 blue
    double strength; // 0 grey to 1 pure colour
};

double hue_degrees(double r, double g, double b) {
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    if (high == low)
        return 0.0;
    double h;
    if (high == r)
        h = (g - b) / (high - low);
    else if (high == g)
        h = 2.0 + (b - r) / (high - low);
    else
        h = 4.0 + (r - g) / (high - low);
    return std::fmod(60.0 * h + 360.0, 360.0);
}

double saturation(double r, double g, double b) {
    const double high = std::max({r, g, b});
    return high > 0 ? (high - std::min({r, g, b})) / high : 0.0;
}

// The picture's colour: the circular mean of its pixels' hues, weighted by
// how opaque, saturated and bright each is; white and grey parts (the
// symbol, the dark face) barely count.
hue badge_hue(const std::string &path) {
    image *img = image_make_from_png(path.c_str());
    double x = 0, y = 0, weight = 0;
    for (int i = 0; i < img->width * img->height; i++) {
        const uint8_t *p = reinterpret_cast<const uint8_t *>(&img->bits[i]);
        const double r = p[0] / 255.0, g = p[1] / 255.0, b = p[2] / 255.0, a = p[3] / 255.0;
        const double value = std::max({r, g, b});
        const double w = a * saturation(r, g, b) * value;
        const double h = hue_degrees(r, g, b) * M_PI / 180.0;
        x += w * std::cos(h);
        y += w * std::sin(h);
        weight += a * value;
    }
    image_free(img);
    return {std::fmod(std::atan2(y, x) * 180.0 / M_PI + 360.0, 360.0), std::hypot(x, y) / weight};
}

double hue_gap(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360.0 - d);
}

class PowerupTextColours : public ::testing::Test {
  protected:
    void TearDown() override { settings_free(); }
};

} // namespace

TEST_F(PowerupTextColours, EachTextHasItsBadgesHue) {
    in_directory(source_path("data"), [] { settings_load("settings.txt"); });
    for (int kind = 0; kind < NUM_POWERUP_KINDS; kind++) {
        const powerup_settings *p = powerup_settings_table[kind];
        ASSERT_NE(p, nullptr);
        SCOPED_TRACE(p->text->string);
        const hue badge = badge_hue(source_path(std::string("data/") + p->sprite->source));
        const float *c = p->text->color;
        if (badge.strength < 0.2) {
            // A pale badge (the extra ship's) gets a pale text.
            EXPECT_LT(saturation(c[0], c[1], c[2]), 0.2);
            continue;
        }
        // Hues 8 degrees apart look alike; the two cannons' badges, orange
        // and yellow, lie about 20 apart.
        EXPECT_LT(hue_gap(hue_degrees(c[0], c[1], c[2]), badge.degrees), 8.0)
            << "text hue " << hue_degrees(c[0], c[1], c[2]) << ", badge hue " << badge.degrees;
        EXPECT_GT(saturation(c[0], c[1], c[2]), 0.3) << "a grey text for a coloured badge";
    }
}
