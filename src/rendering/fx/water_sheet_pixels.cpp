// The water sheet's per-pixel program and its texture of coordinates.
#include "rendering/fx/water_sheet_pixels.h"

#include "rendering/gfx/shader.h"

#include <GL/glew.h>
#include <vector>

namespace {

// The grid point's place on the coordinates' texture: row k, column i, at
// texel centres, so the linear filter interpolates between neighbouring points.
constexpr const char *VERTEX_SHADER =
    "uniform vec3 grid; // origin, cell, side\n"
    "varying vec2 at;\n"
    "void main() {\n"
    "    at = ((gl_Vertex.yx - grid.x) / grid.y + 0.5) / grid.z;\n"
    "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
    "}\n";
// The fixed pipeline's sum: the scene modulated by the colour, then the
// environment map as a decal over it (its alpha the share it covers).
constexpr const char *FRAGMENT_SHADER =
    "uniform sampler2D coordinates, scene, environment;\n"
    "uniform vec4 colour;\n"
    "varying vec2 at;\n"
    "void main() {\n"
    "    vec4 c = texture2D(coordinates, at);\n"
    "    vec4 s = texture2D(scene, c.xy) * colour;\n"
    "    vec4 e = texture2D(environment, c.zw);\n"
    "    gl_FragColor = vec4(mix(s.rgb, e.rgb, e.a), s.a);\n"
    "}\n";

// Zero means "not built": water_sheet_pixels_ready tests only program, and the release deletes
// only names that are not zero.
GLuint program = 0, coordinates = 0;
GLint grid_location = -1, colour_location = -1;
int grid_side = 0;
// Sized by the init for side x side points, as the texture is, so the draw must be given a grid of
// that same side.
std::vector<float> packed; // scene s, t, environment s, t for every point

} // namespace

bool water_sheet_pixels_init(int side) {
    // Releasing first frees what an earlier init built and leaves program at 0, so a failed init
    // reports not ready.
    water_sheet_pixels_release();
    if (!GLEW_ARB_texture_float)
        return false;
    program = shader_program_from_source(VERTEX_SHADER, FRAGMENT_SHADER);
    if (!program)
        return false;
    // glUniform1i writes to the program in use, so it must be bound here. The units set are the
    // ones the draw binds: 0 scene, 1 environment, 2 coordinates.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "scene"), 0);
    glUniform1i(glGetUniformLocation(program, "environment"), 1);
    glUniform1i(glGetUniformLocation(program, "coordinates"), 2);
    grid_location = glGetUniformLocation(program, "grid");
    colour_location = glGetUniformLocation(program, "colour");
    glUseProgram(0);
    grid_side = side;
    packed.assign(static_cast<size_t>(side) * side * 4, 0.f);
    glGenTextures(1, &coordinates);
    glBindTexture(GL_TEXTURE_2D, coordinates);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Floats keep coordinates outside 0 to 1, which a normalised format would clamp. The null
    // pointer only reserves storage; each draw fills it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F_ARB, side, side, 0, GL_RGBA, GL_FLOAT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void water_sheet_pixels_release() {
    if (program)
        glDeleteProgram(program);
    if (coordinates)
        glDeleteTextures(1, &coordinates);
    program = coordinates = 0;
    grid_side = 0;
}

bool water_sheet_pixels_ready() {
    return program != 0;
}

void water_sheet_pixels_draw(const water_pixels_grid &grid, const vec2 *scene, const vec2 *env,
                             vec2 lower, vec2 upper, unsigned scene_texture,
                             unsigned env_texture, const float *colour) {
    const int points = grid.side * grid.side;
    // Both arrays must hold side * side entries in the same row order, since p becomes the texel's
    // place.
    for (int p = 0; p < points; p++) {
        float *out = &packed[4 * static_cast<size_t>(p)];
        out[0] = scene[p].x;
        out[1] = scene[p].y;
        out[2] = env[p].x;
        out[3] = env[p].y;
    }
    glActiveTextureARB(GL_TEXTURE2_ARB);
    glBindTexture(GL_TEXTURE_2D, coordinates);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, grid.side, grid.side, GL_RGBA, GL_FLOAT,
                    packed.data());
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glBindTexture(GL_TEXTURE_2D, env_texture);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glBindTexture(GL_TEXTURE_2D, scene_texture);

    glUseProgram(program);
    // The shader turns a corner's world position into a place on the texture, world y giving the
    // column and x the row. With origin -10, cell 0.5 and side 41, the point (-8, -9.5) is row 4,
    // column 1, looked up at (1.5 / 41, 4.5 / 41).
    glUniform3f(grid_location, grid.origin, grid.cell, static_cast<float>(grid.side));
    glUniform4fv(colour_location, 1, colour);
    glBegin(GL_QUADS);
    glVertex2f(lower.x, lower.y);
    glVertex2f(upper.x, lower.y);
    glVertex2f(upper.x, upper.y);
    glVertex2f(lower.x, upper.y);
    glEnd();
    // Program 0 brings back the fixed pipeline for later drawing.
    glUseProgram(0);

    glActiveTextureARB(GL_TEXTURE2_ARB);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Later glBindTexture calls act on the active unit, so unit 0 is selected again; the scene and
    // environment textures stay bound.
    glActiveTextureARB(GL_TEXTURE0_ARB);
}
