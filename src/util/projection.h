// Perspective projection and its inverse in double precision, with 4 x 4
// matrices stored column by column as OpenGL keeps them: what the game needs
// to find the point of the arena under the pointer without asking a driver.
#pragma once

struct mat4d {
    double m[16]; // column-major: m[4 * column + row]
};

// The perspective projection with a vertical field of view in degrees, as
// the window's 3-D view uses it.
mat4d projection_perspective(double fovy_degrees, double aspect, double near, double far);
mat4d projection_translation(double x, double y, double z);
// a * b.
mat4d projection_multiply(const mat4d &a, const mat4d &b);
// The inverse; false when the matrix is singular.
bool projection_invert(const mat4d &a, mat4d *inverse);
// Window position (x, y, depth) of an object-space point; false when it lies
// in the eye's plane.
bool projection_project(const double point[3], const mat4d &modelview, const mat4d &projection,
                        const int viewport[4], double out[3]);
// The point that the modelview and projection matrices and the viewport (x,
// y, width, height) map to window position (wx, wy) at depth wz (0 near, 1
// far); false when the matrices cannot be inverted.
bool projection_unproject(double wx, double wy, double wz, const mat4d &modelview,
                          const mat4d &projection, const int viewport[4], double out[3]);
