// The particles' texture and their one additive draw from a vertex buffer.
#include "rendering/fx/particle_draw.h"

#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/image.h"
#include "simulation/fx/particle.h"

#include <GL/gl.h>
#include <cmath>

namespace {

// One small grey texture serves all the particles, tinted by vertex colours. Each frame the
// simulation refills a shared static vertex array, which is then drawn as quads in a single call.
// particles_init comes first, as it registers the texture and builds the colour ramps.
constexpr int TEXTURE_SIZE = 8; // pixels
constexpr int VERTICES_PER_PARTICLE = 4;

int particle_texture = 0;
particle_vertex vertices[MAX_PARTICLES * VERTICES_PER_PARTICLE];

// A soft disc whose brightest pixel is (4, 4), one pixel off the centre.
image *make_texture() {
    image *img = image_new(TEXTURE_SIZE, TEXTURE_SIZE);
    uint8_t *bytes = reinterpret_cast<uint8_t *>(img->bits);
    for (int r = 0; r < TEXTURE_SIZE; r++) {
        for (int c = 0; c < TEXTURE_SIZE; c++) {
            const double d = std::sqrt(static_cast<double>((r - 4) * (r - 4) + (c - 4) * (c - 4)));
            // Grey falls by 64 per pixel of distance: 255, 191, 127, 63, then -1 at distance 4.
            // Without the clamp below, that -1 would wrap to 255 in the byte and give a bright
            // rim.
            int grey = static_cast<int>(255.0 - 64.0 * d);
            if (grey < 0)
                grey = 0;
            uint8_t *pixel = bytes + 4 * (r * TEXTURE_SIZE + c);
            pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(grey);
            pixel[3] = 255;
        }
    }
    return img;
}

} // namespace

void particles_init() {
    particle_texture = texture_register(make_texture());
    particle_ramps_build();
}

void particles_draw() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    // This stops depth writes too, so overlapping quads all add their light whatever their order.
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(particle_texture));

    const int count = particles_build_vertices(vertices);
    if (count > 0) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // The three arrays are interleaved: each pointer starts at a field of the first vertex and
        // steps by the whole struct.
        glVertexPointer(2, GL_FLOAT, sizeof(particle_vertex), &vertices[0].x);
        glColorPointer(3, GL_UNSIGNED_BYTE, sizeof(particle_vertex), &vertices[0].red);
        // Short texture coordinates are taken as they are, not scaled to 0..1 as the colour bytes
        // are.
        glTexCoordPointer(2, GL_SHORT, sizeof(particle_vertex), &vertices[0].s);
        // The count is in vertices, four to a quad.
        glDrawArrays(GL_QUADS, 0, count);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glPopAttrib();
}
