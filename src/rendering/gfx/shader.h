// Our small shading layer: the four mesh programs compiled from source files
// in data/ with OpenGL 2.0 shader objects, their parameters looked up by name,
// and the standard setting of light 0. Every failure (a missing file, a
// compile or link log, an unknown parameter) ends the program with
// "cg error: ..." as the message.
#pragma once

// A parameter of a program: its location in the linked pair it belongs to.
using shader_param = int;

struct vertex_program {
    unsigned program; // the compiled shader object
    shader_param ambient_color, diffuse_color, specular_color, shininess;
    shader_param mix_color, mix_factor, model_view_proj, model_view_it;
};

struct fragment_program {
    unsigned program;
    shader_param mix_color, mix_factor;
};

extern vertex_program plain_vertex_program, textured_vertex_program;
extern fragment_program plain_fragment_program, textured_fragment_program;

// Which OpenGL matrix a state-matrix parameter receives.
enum shader_state_matrix {
    SHADER_MODELVIEW_PROJECTION,         // untransformed
    SHADER_MODELVIEW_INVERSE_TRANSPOSE,  // for normals
};

// Start-up, once the window exists: checks that shader objects are available.
void shader_context_create();
void shader_context_destroy();
// Compiles the plain vertex, textured vertex, plain fragment and textured
// fragment programs in that order, links the plain and textured pairs and
// looks up every parameter.
void shader_programs_load();
// Destroys the textured vertex, plain vertex, textured fragment and plain
// fragment programs in that order.
void shader_programs_destroy();

// Links a program of the game's own from the sources of its two stages, or
// returns 0 where the driver refuses it: its caller then draws another way.
unsigned shader_program_from_source(const char *vertex_source, const char *fragment_source);
// Lets the driver release its shader compiler, once every program is built.
void shader_release_compiler();

// Makes the pair current for drawing; the pair must be one that was linked.
void shader_bind(const vertex_program *vp, const fragment_program *fp);
// Back to fixed-function drawing.
void shader_unbind();
void shader_set_1f(shader_param param, float value);
void shader_set_3fv(shader_param param, const float *value);
void shader_set_state_matrix(shader_param param, shader_state_matrix which);

// Light 0: directional from (-2000, 1500, 1000), transformed by the current modelview matrix.
void lights_setup();
