// The YUV frame dump: reading the window, halving and converting the frame.
#include "app/yuv.h"

#include <GL/glew.h>
#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> frame_rgb;  // as read: rows bottom first, 3 bytes a pixel
std::vector<uint8_t> frame_half; // halved: rows top first
std::vector<uint8_t> planes;     // one frame as written
int frame_width = 0, frame_height = 0;

// Truncated towards zero, then limited to a byte.
uint8_t to_byte(long double value) {
    const long whole = static_cast<long>(value);
    return static_cast<uint8_t>(whole < 0 ? 0 : whole > 255 ? 255 : whole);
}

// The weights are doubles, but the sums run in extended precision, as on
// the machines the video tools were first written for: the three luma
// weights add up to a hair under 1, so pure white gives 254, and grey chroma
// 127.
uint8_t luma(const uint8_t *rgb) {
    return to_byte(static_cast<long double>(0.299) * rgb[0] +
                   static_cast<long double>(0.587) * rgb[1] +
                   static_cast<long double>(0.114) * rgb[2]);
}
uint8_t chroma_u(const uint8_t *rgb) {
    return to_byte(-static_cast<long double>(0.169) * rgb[0] -
                   static_cast<long double>(0.332) * rgb[1] +
                   static_cast<long double>(0.5) * rgb[2] + 128);
}
uint8_t chroma_v(const uint8_t *rgb) {
    return to_byte(static_cast<long double>(0.5) * rgb[0] -
                   static_cast<long double>(0.419) * rgb[1] -
                   static_cast<long double>(0.0813) * rgb[2] + 128);
}

// Each pixel of the halved frame is the truncated mean of a 2 x 2 block,
// from the top of the picture (the last rows read) down.
void halve() {
    const int width = frame_width, half_width = frame_width / 2, half_height = frame_height / 2;
    for (int row = 0; row < half_height; row++) {
        const uint8_t *upper =
            &frame_rgb[static_cast<size_t>(frame_height - 1 - 2 * row) * width * 3];
        const uint8_t *lower =
            &frame_rgb[static_cast<size_t>(frame_height - 2 - 2 * row) * width * 3];
        uint8_t *out = &frame_half[static_cast<size_t>(row) * half_width * 3];
        for (int column = 0; column < half_width; column++)
            for (int k = 0; k < 3; k++) {
                const int at = 6 * column + k;
                out[3 * column + k] = static_cast<uint8_t>(
                    (upper[at] + upper[at + 3] + lower[at] + lower[at + 3]) >> 2);
            }
    }
}

} // namespace

void yuv_buffers_allocate(int width, int height) {
    frame_width = width;
    frame_height = height;
    frame_rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    frame_half.assign(static_cast<size_t>(width / 2) * (height / 2) * 3, 0);
    planes.clear();
}

void yuv_capture_frame() {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The read buffer stays as it is: the back buffer, or the framebuffer a
    // full screen at another size than the display's is drawn into.
    glReadPixels(0, 0, frame_width, frame_height, GL_RGB, GL_UNSIGNED_BYTE, frame_rgb.data());
    glPopClientAttrib();
}

void yuv_dump_frame() {
    yuv_write_frame(stdout);
    // A video tool reading the pipe gets each frame whole and at once.
    std::fflush(stdout);
}

void yuv_write_frame(FILE *out) {
    halve();
    const int half_width = frame_width / 2, half_height = frame_height / 2;
    planes.clear();
    planes.reserve(static_cast<size_t>(half_width) * half_height * 3 / 2 + 2);
    for (int i = 0; i < half_width * half_height; i++)
        planes.push_back(luma(&frame_half[3 * static_cast<size_t>(i)]));
    for (uint8_t (*component)(const uint8_t *) : {chroma_u, chroma_v})
        for (int row = 0; row < half_height; row += 2)
            for (int column = 0; column < half_width; column += 2)
                planes.push_back(
                    component(&frame_half[(static_cast<size_t>(row) * half_width + column) * 3]));
    std::fwrite(planes.data(), 1, planes.size(), out);
}
