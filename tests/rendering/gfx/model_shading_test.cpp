// The game's models read in the game's own light: drawn through the mesh
// shader with the in-game light over a black floor, no part of a silhouette
// sinks into the dark, whichever way the model turns, and every foe carries
// accents that glow with the key light taken away.
#include "rendering/gfx/mesh.h"
#include "rendering/gfx/shader.h"
#include "test_support.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

const char *const SHIP = "ship";
const char *const FOES[] = {"sitting-duck", "jarhead",   "brute",        "evolved-duck",
                            "ninja",        "fast-duck", "fast-jarhead", "bomber"};

constexpr int WIDTH = 800, HEIGHT = 600;

using mesh_ptr = std::unique_ptr<mesh, void (*)(mesh *)>;

struct shading_setup {
    shading_setup() {
        gl_test_window();
        shader_context_create();
        in_directory(source_path("data"), [] { shader_programs_load(); });
        glClearColor(0, 0, 0, 1);
    }
    ~shading_setup() { shader_programs_destroy(); }
};

mesh_ptr load_model(const std::string &name) {
    mesh *m = nullptr;
    in_directory(source_path("data"), [&] {
        m = mesh_load_obj((name + ".obj").c_str());
        mesh_prepare(m);
    });
    return mesh_ptr(m, mesh_free);
}

struct turn {
    float degrees, x, y, z;
};

// How the game sees a model, and tumbling foes turned to show their other
// sides, the one away from the light among them.
const turn TURNS[] = {{0, 0, 0, 1}, {70, 1, 0, 0}, {150, 1, 1, 0}, {210, 0, 1, 0}, {110, -1, 1, 1}};

// The brightness (largest channel, 0 to 1) of every pixel the model covers,
// drawn under a perspective camera looking down on it with the game's light
// set as the in-game view sets it, or with light 0's diffuse and specular
// parts taken away when key_light is false.
std::vector<double> draw_and_read(mesh *m, const turn &t, bool key_light = true) {
    glViewport(0, 0, WIDTH, HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(WIDTH) / HEIGHT, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.f, 0.f, -3.f);
    lights_setup();
    if (!key_light) {
        const GLfloat black[4] = {0, 0, 0, 1};
        glLightfv(GL_LIGHT0, GL_DIFFUSE, black);
        glLightfv(GL_LIGHT0, GL_SPECULAR, black);
    }
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glRotatef(t.degrees, t.x, t.y, t.z);
    mesh_draw_plain(m);
    glPopAttrib();
    glDisable(GL_TEXTURE_2D);

    std::vector<unsigned char> rgb(static_cast<size_t>(WIDTH) * HEIGHT * 3);
    std::vector<float> depth(static_cast<size_t>(WIDTH) * HEIGHT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    std::vector<double> covered;
    for (size_t i = 0; i < depth.size(); i++)
        if (depth[i] < 1.f)
            covered.push_back(std::max({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}) / 255.0);
    std::sort(covered.begin(), covered.end());
    return covered;
}

// Mean brightness of the darkest quarter of the silhouette.
double darkest_quarter(const std::vector<double> &sorted) {
    const size_t n = std::max<size_t>(1, sorted.size() / 4);
    double sum = 0;
    for (size_t i = 0; i < n && i < sorted.size(); i++)
        sum += sorted[i];
    return sum / static_cast<double>(n);
}

} // namespace

TEST(ModelShading, NoSideOfAModelSinksIntoTheDark) {
    shading_setup setup;
    std::vector<std::string> names = {SHIP};
    names.insert(names.end(), std::begin(FOES), std::end(FOES));
    for (const std::string &name : names) {
        mesh_ptr m = load_model(name);
        for (const turn &t : TURNS) {
            SCOPED_TRACE(name + " turned " + std::to_string(static_cast<int>(t.degrees)));
            const std::vector<double> lit = draw_and_read(m.get(), t);
            ASSERT_GT(lit.size(), 2000u) << "the model covers a fair part of the window";
            // Unlit material under the old ambient light left about 3 %.
            EXPECT_GT(darkest_quarter(lit), 0.12);
        }
    }
}

TEST(ModelShading, EveryFoeGlowsWithTheKeyLightOff) {
    shading_setup setup;
    for (const char *name : FOES) {
        SCOPED_TRACE(name);
        mesh_ptr m = load_model(name);
        size_t glowing = 0, covered = 0;
        for (const turn &t : TURNS) {
            const std::vector<double> unlit = draw_and_read(m.get(), t, false);
            covered += unlit.size();
            glowing += static_cast<size_t>(unlit.end() -
                                           std::lower_bound(unlit.begin(), unlit.end(), 0.7));
        }
        ASSERT_GT(covered, 10000u);
        // Cores, visors, lamps, edges and hot points: a few per cent of the
        // silhouette shines on its own, from every side.
        EXPECT_GT(static_cast<double>(glowing) / static_cast<double>(covered), 0.03);
    }
}
