// The shading layer over OpenGL 2.0 shader objects.
//
// Each source file holds one stage whose entry point has the program's own
// name; the layer appends a main() that calls it. The two stages of a pair
// are linked into one GL program, so a parameter is a uniform location in the
// program of the pair its stage belongs to (vertex and fragment stages of a
// pair share a uniform of the same name, such as mix_color).
#include "rendering/gfx/shader.h"

#include "util/fatal.h"

#include <GL/glew.h>
#include <fstream>
#include <sstream>
#include <string>

// Compiles two shader pairs, plain and textured, from source files and keeps their handles and
// parameter locations in these four globals. Loading runs in a fixed order: compile the stages,
// link each pair, then look up locations in the linked programs. To draw, a caller binds one pair
// and then sets parameters, which go to whichever program is bound. Failures on this path are
// fatal, while shader_program_from_source stands apart and reports failure by returning 0.
vertex_program plain_vertex_program, textured_vertex_program;
fragment_program plain_fragment_program, textured_fragment_program;

namespace {

// Ties two stages to the program linked from them. The stages are held by pointer, so the tables
// below can be filled in statically and link_pair still sees the ids that loading stores later. A
// program of 0 means the pair is not loaded.
struct linked_pair {
    const vertex_program *vertex;
    const fragment_program *fragment;
    GLuint program;
};

linked_pair plain_pair = {&plain_vertex_program, &plain_fragment_program, 0};
linked_pair textured_pair = {&textured_vertex_program, &textured_fragment_program, 0};

// Does not return, so callers need no fallback value after it. The text goes in as a %s argument,
// so a percent sign in a driver's log is not taken for a format.
[[noreturn]] void shader_failure(const std::string &text) { fatal_error("cg error: %s", text.c_str()); }

std::string read_source(const char *path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        shader_failure(std::string("cannot open file `") + path + "'");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string info_log(GLuint object, bool is_program) {
    GLint length = 0;
    if (is_program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero. With no log the buffer still has one
    // character, so &log[0] stays a valid place to write, and the resize below cuts the string at
    // its first zero.
    std::string log(length > 0 ? static_cast<size_t>(length) : 1, '\0');
    if (is_program)
        glGetProgramInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, &log[0]);
    else
        glGetShaderInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, &log[0]);
    log.resize(std::char_traits<char>::length(log.c_str()));
    return log;
}

GLuint compile_stage(const char *path, const char *entry, GLenum kind) {
    const std::string source = read_source(path);
    // The leading newline keeps main() out of a // comment that ends the file without a line
    // break. For frag_shader_main the appended line is "void main() { frag_shader_main(); }",
    // placed after the source so that the entry point is already declared.
    const std::string wrapper = std::string("\nvoid main() { ") + entry + "(); }\n";
    const char *parts[2] = {source.c_str(), wrapper.c_str()};
    GLuint stage = glCreateShader(kind);
    // The null length array makes GL read each part up to its terminating zero.
    glShaderSource(stage, 2, parts, nullptr);
    glCompileShader(stage);
    GLint ok = GL_FALSE;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
        shader_failure(std::string(path) + ": compile failed: " + info_log(stage, false));
    return stage;
}

// Both stages must be compiled first, as their ids are read here through the pair's pointers.
void link_pair(linked_pair *pair, const char *name) {
    pair->program = glCreateProgram();
    glAttachShader(pair->program, pair->vertex->program);
    glAttachShader(pair->program, pair->fragment->program);
    glLinkProgram(pair->program);
    GLint ok = GL_FALSE;
    glGetProgramiv(pair->program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
        shader_failure(std::string(name) + " programs: link failed: " + info_log(pair->program, true));
}

shader_param lookup(const linked_pair &pair, const char *source, const char *name) {
    const GLint location = glGetUniformLocation(pair.program, name);
    // A location of -1 also comes back for a uniform that is declared but has no effect on the
    // linked program, so dropping the last use of a parameter from a shader makes loading fail
    // here.
    if (location < 0)
        shader_failure(std::string("parameter `") + name + "' not found in " + source);
    return location;
}

// The source name serves only the error message; the search covers the whole pair. The mix_color
// and mix_factor locations found here therefore equal those lookup_fragment finds for the same
// pair, and setting either one sets it for both stages.
void lookup_vertex(vertex_program *vp, const linked_pair &pair, const char *source) {
    vp->model_view_proj = lookup(pair, source, "model_view_proj");
    vp->model_view_it = lookup(pair, source, "model_view_it");
    vp->ambient_color = lookup(pair, source, "ambient_color");
    vp->diffuse_color = lookup(pair, source, "diffuse_color");
    vp->specular_color = lookup(pair, source, "specular_color");
    vp->shininess = lookup(pair, source, "shininess");
    vp->mix_color = lookup(pair, source, "mix_color");
    vp->mix_factor = lookup(pair, source, "mix_factor");
}

void lookup_fragment(fragment_program *fp, const linked_pair &pair, const char *source) {
    fp->mix_color = lookup(pair, source, "mix_color");
    fp->mix_factor = lookup(pair, source, "mix_factor");
}

// Zeroing the id makes a second call harmless.
void destroy_stage(unsigned *stage) {
    if (*stage)
        glDeleteShader(*stage);
    *stage = 0;
}

void destroy_pair(linked_pair *pair) {
    if (pair->program)
        glDeleteProgram(pair->program);
    pair->program = 0;
}

// Column-major inverse transpose of an affine modelview matrix, as a 4x4.
void inverse_transpose(const GLfloat m[16], GLfloat out[16]) {
    // 3x3 block, row r column c = m[c * 4 + r]
    auto a = [&](int r, int c) { return m[c * 4 + r]; };
    const GLfloat det = a(0, 0) * (a(1, 1) * a(2, 2) - a(2, 1) * a(1, 2)) -
                        a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) +
                        a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
    // A singular matrix gives a factor of 0 and so an all-zero 3x3 block, instead of a division by
    // zero.
    const GLfloat inv = det != 0.f ? 1.f / det : 0.f;
    GLfloat r[3][3]; // inverse, row-major
    r[0][0] = (a(1, 1) * a(2, 2) - a(2, 1) * a(1, 2)) * inv;
    r[0][1] = (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * inv;
    r[0][2] = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * inv;
    r[1][0] = (a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2)) * inv;
    r[1][1] = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * inv;
    r[1][2] = (a(1, 0) * a(0, 2) - a(0, 0) * a(1, 2)) * inv;
    r[2][0] = (a(1, 0) * a(2, 1) - a(2, 0) * a(1, 1)) * inv;
    r[2][1] = (a(2, 0) * a(0, 1) - a(0, 0) * a(2, 1)) * inv;
    r[2][2] = (a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1)) * inv;
    // The transpose of the inverse, stored column-major, is the inverse stored row-major.
    for (int i = 0; i < 16; i++)
        out[i] = 0.f;
    // For a modelview that only doubles x, the determinant is 2 and r[0][0] is 1 * 0.5, so x is
    // halved while y and z keep their factor of 1. This keeps normals perpendicular to a surface
    // stretched unevenly. Translation does not enter the result.
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 3; col++)
            out[col * 4 + row] = r[col][row];
    out[15] = 1.f;
}

} // namespace

// Needs a current context with GLEW already initialized, since the version flag is unset before
// that.
void shader_context_create() {
    if (!GLEW_VERSION_2_0)
        shader_failure("OpenGL 2.0 shader objects are not available");
}

void shader_context_destroy() {}

// Overwrites the stored ids without freeing them, so shader_programs_destroy has to run before a
// reload.
void shader_programs_load() {
    plain_vertex_program.program =
        compile_stage("vert_shader.cg", "vert_shader_main", GL_VERTEX_SHADER);
    textured_vertex_program.program =
        compile_stage("tex_vert_shader.cg", "tex_vert_shader_main", GL_VERTEX_SHADER);
    plain_fragment_program.program =
        compile_stage("frag_shader.cg", "frag_shader_main", GL_FRAGMENT_SHADER);
    textured_fragment_program.program =
        compile_stage("tex_frag_shader.cg", "tex_frag_shader_main", GL_FRAGMENT_SHADER);

    // Uniform locations exist only after linking, hence the lookups come last.
    link_pair(&plain_pair, "plain");
    link_pair(&textured_pair, "textured");

    lookup_vertex(&plain_vertex_program, plain_pair, "vert_shader.cg");
    lookup_vertex(&textured_vertex_program, textured_pair, "tex_vert_shader.cg");
    lookup_fragment(&plain_fragment_program, plain_pair, "frag_shader.cg");
    lookup_fragment(&textured_fragment_program, textured_pair, "tex_frag_shader.cg");

    // The textured fragment program samples texture unit 0.
    glUseProgram(textured_pair.program);
    const GLint sampler = glGetUniformLocation(textured_pair.program, "texture_map");
    // Unlike the parameters above, a missing texture_map is tolerated. glUniform1i writes to the
    // program in use, which is why the textured one is bound around it.
    if (sampler >= 0)
        glUniform1i(sampler, 0);
    glUseProgram(0);
}

// Takes complete sources with their own main(), unlike compile_stage. Returns 0 when a stage does
// not compile or the link fails, leaving no objects behind, so the caller can fall back to drawing
// without the program.
unsigned shader_program_from_source(const char *vertex_source, const char *fragment_source) {
    GLuint stages[2] = {0, 0};
    const char *sources[2] = {vertex_source, fragment_source};
    const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    bool compiled = true;
    for (int k = 0; k < 2; k++) {
        stages[k] = glCreateShader(kinds[k]);
        glShaderSource(stages[k], 1, &sources[k], nullptr);
        glCompileShader(stages[k]);
        GLint ok = GL_FALSE;
        glGetShaderiv(stages[k], GL_COMPILE_STATUS, &ok);
        // The loop goes on after a failed stage, and the flag stays false once any stage has
        // failed.
        compiled = compiled && ok == GL_TRUE;
    }
    GLuint program = 0;
    if (compiled) {
        program = glCreateProgram();
        glAttachShader(program, stages[0]);
        glAttachShader(program, stages[1]);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Attached stages live on with the program.
    glDeleteShader(stages[0]);
    glDeleteShader(stages[1]);
    return program;
}

void shader_release_compiler() {
    // The driver keeps its compiler's built-in function library (megabytes)
    // for as long as it may compile again; it brings it back on demand if the
    // programs are ever rebuilt.
    if (GLEW_ARB_ES2_compatibility)
        glReleaseShaderCompiler();
}

// Unbinds first because GL puts off deleting a program that is in use. Afterwards both pairs hold
// 0, so shader_bind fails until the programs are loaded again.
void shader_programs_destroy() {
    glUseProgram(0);
    destroy_pair(&textured_pair);
    destroy_pair(&plain_pair);
    destroy_stage(&textured_vertex_program.program);
    destroy_stage(&plain_vertex_program.program);
    destroy_stage(&textured_fragment_program.program);
    destroy_stage(&plain_fragment_program.program);
}

void shader_bind(const vertex_program *vp, const fragment_program *fp) {
    for (const linked_pair *pair : {&plain_pair, &textured_pair}) {
        // Pairs are matched by address, so only the global stage objects work, and mixing a plain
        // vertex stage with the textured fragment stage is fatal, as is binding before loading.
        if (pair->vertex == vp && pair->fragment == fp && pair->program) {
            glUseProgram(pair->program);
            return;
        }
    }
    shader_failure("program pair was not loaded");
}

void shader_unbind() { glUseProgram(0); }

// Acts on the bound program, so shader_bind must come first, with the pair that param was looked
// up in.
void shader_set_1f(shader_param param, float value) { glUniform1f(param, value); }

void shader_set_3fv(shader_param param, const float *value) { glUniform3fv(param, 1, value); }

// Takes a snapshot of GL's matrices as they stand now, so it must be called again after the
// modelview or projection changes.
void shader_set_state_matrix(shader_param param, shader_state_matrix which) {
    GLfloat model_view[16], result[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, model_view);
    if (which == SHADER_MODELVIEW_PROJECTION) {
        GLfloat projection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        for (int c = 0; c < 4; c++)
            for (int r = 0; r < 4; r++) {
                GLfloat sum = 0.f;
                // Projection times modelview, both column-major: element (r, k) of the projection
                // is at k * 4 + r. For c = 3, r = 0 the sum starts with projection[0] *
                // model_view[12].
                for (int k = 0; k < 4; k++)
                    sum += projection[k * 4 + r] * model_view[c * 4 + k];
                result[c * 4 + r] = sum;
            }
    } else {
        // Every value other than SHADER_MODELVIEW_PROJECTION ends up here.
        inverse_transpose(model_view, result);
    }
    glUniformMatrix4fv(param, 1, GL_FALSE, result);
}

void lights_setup() {
    // The fourth component of 0 makes this a direction towards a light infinitely far away. GL
    // transforms it by the modelview matrix current at the glLightfv call, so that matrix decides
    // which space the direction is fixed in.
    static const GLfloat position[4] = {-2000.f, 1500.f, 1000.f, 0.f};
    static const GLfloat diffuse[4] = {.8f, .8f, .8f, 1.f};
    static const GLfloat specular[4] = {.8f, .8f, .8f, 1.f};
    static const GLfloat ambient[4] = {.1f, .1f, .1f, 1.f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
}
