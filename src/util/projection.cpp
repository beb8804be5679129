// Perspective, translation, inversion and unprojection of 4 x 4 matrices.
#include "util/projection.h"

#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;

mat4d identity() {
    mat4d r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0;
    return r;
}

} // namespace

mat4d projection_perspective(double fovy_degrees, double aspect, double near, double far) {
    // Half the field of view in radians is degrees * PI / 360. At 90 degrees the tangent is 1, so
    // f is 1.
    const double f = 1.0 / std::tan(fovy_degrees * PI / 360.0);
    mat4d r{};
    r.m[0] = f / aspect;
    r.m[5] = f;
    // Together with m[14] this maps z = -near to -1 and z = -far to 1 after the divide by w. With
    // near 1 and far 3, m[10] is -2 and m[14] is -3, so z = -3 gives (6 - 3) / 3 = 1. near and far
    // must differ.
    r.m[10] = (far + near) / (near - far);
    // Makes clip w equal to -z, so the later divide shrinks points farther down the negative z
    // axis.
    r.m[11] = -1.0;
    r.m[14] = 2.0 * far * near / (near - far);
    return r;
}

mat4d projection_translation(double x, double y, double z) {
    mat4d r = identity();
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

// With column vectors b acts first, which is why the callers below pass projection as a and
// modelview as b.
mat4d projection_multiply(const mat4d &a, const mat4d &b) {
    mat4d r{};
    for (int column = 0; column < 4; column++)
        for (int row = 0; row < 4; row++) {
            double sum = 0.0;
            for (int k = 0; k < 4; k++)
                sum += a.m[4 * k + row] * b.m[4 * column + k];
            r.m[4 * column + row] = sum;
        }
    return r;
}

// Gauss-Jordan elimination with partial pivoting.
bool projection_invert(const mat4d &a, mat4d *inverse) {
    // The left half holds a and the right half the identity. The row operations that turn the left
    // half into the identity turn the right half into the inverse.
    double work[4][8];
    for (int row = 0; row < 4; row++)
        for (int column = 0; column < 4; column++) {
            work[row][column] = a.m[4 * column + row];
            work[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    for (int column = 0; column < 4; column++) {
        // Picks the largest entry on or below the diagonal as divisor, which limits rounding error
        // and avoids a zero on the diagonal when a lower row has something better.
        int pivot = column;
        for (int row = column + 1; row < 4; row++)
            if (std::fabs(work[row][column]) > std::fabs(work[pivot][column]))
                pivot = row;
        // No remaining row can supply a pivot, so the matrix is singular; *inverse has not been
        // written yet.
        if (work[pivot][column] == 0.0)
            return false;
        if (pivot != column)
            for (int k = 0; k < 8; k++) {
                const double t = work[column][k];
                work[column][k] = work[pivot][k];
                work[pivot][k] = t;
            }
        const double scale = 1.0 / work[column][column];
        for (int k = 0; k < 8; k++)
            work[column][k] *= scale;
        for (int row = 0; row < 4; row++) {
            if (row == column || work[row][column] == 0.0)
                continue;
            // Saved before the loop, which zeroes work[row][column] when k reaches column; reading
            // it there afresh would leave the later columns unreduced.
            const double factor = work[row][column];
            for (int k = 0; k < 8; k++)
                work[row][k] -= factor * work[column][k];
        }
    }
    for (int row = 0; row < 4; row++)
        for (int column = 0; column < 4; column++)
            inverse->m[4 * column + row] = work[row][column + 4];
    return true;
}

bool projection_project(const double point[3], const mat4d &modelview, const mat4d &projection,
                        const int viewport[4], double out[3]) {
    const mat4d m = projection_multiply(projection, modelview);
    double clip[4];
    // The point's own w is taken as 1, so the fourth column is added unscaled.
    for (int row = 0; row < 4; row++)
        clip[row] = m.m[row] * point[0] + m.m[4 + row] * point[1] + m.m[8 + row] * point[2] +
                    m.m[12 + row];
    if (clip[3] == 0.0)
        return false;
    // After the divide, -1 to 1 is spread over the viewport: with left edge 0 and width 800, 0
    // lands at 400. Depth is mapped to 0 to 1 in the same way.
    out[0] = viewport[0] + viewport[2] * (clip[0] / clip[3] + 1.0) / 2.0;
    out[1] = viewport[1] + viewport[3] * (clip[1] / clip[3] + 1.0) / 2.0;
    out[2] = (clip[2] / clip[3] + 1.0) / 2.0;
    return true;
}

bool projection_unproject(double wx, double wy, double wz, const mat4d &modelview,
                          const mat4d &projection, const int viewport[4], double out[3]) {
    mat4d inverse;
    // Inverting the product undoes both matrices in one step.
    if (!projection_invert(projection_multiply(projection, modelview), &inverse))
        return false;
    // Reverses the viewport mapping of projection_project: x 400 with left edge 0 and width 800
    // gives 0. Width and height must not be 0.
    const double in[4] = {2.0 * (wx - viewport[0]) / viewport[2] - 1.0,
                          2.0 * (wy - viewport[1]) / viewport[3] - 1.0, 2.0 * wz - 1.0, 1.0};
    double p[4];
    for (int row = 0; row < 4; row++) {
        p[row] = 0.0;
        for (int k = 0; k < 4; k++)
            p[row] += inverse.m[4 * k + row] * in[k];
    }
    // A w of 0 is a point at infinity, which has no finite position to return.
    if (p[3] == 0.0)
        return false;
    for (int i = 0; i < 3; i++)
        out[i] = p[i] / p[3];
    return true;
}
