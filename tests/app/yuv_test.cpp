// The YUV frame dump: frame sizes, the colour conversion with its
// truncations, the halving and the chroma sampling, read from real frames.
#include "app/yuv.h"

#include "test_support.h"

#include <GL/glew.h>
#include <cstdio>
#include <vector>

namespace {

// The whole window in one colour.
void clear_to(float r, float g, float b) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(r, g, b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// A rectangle of window pixels (origin bottom left) in one colour.
void paint(int x, int y, int width, int height, float r, float g, float b) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glClearColor(r, g, b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// Captures the window's frame and returns the bytes yuv_write_frame writes.
std::vector<unsigned char> dumped_frame() {
    yuv_capture_frame();
    const std::vector<unsigned char> bytes = written_bytes(yuv_write_frame);
    glClearColor(0.f, 0.f, 0.f, 0.f);
    return bytes;
}

} // namespace

TEST(YuvDump, AWhite640By480FrameIsAQuarterSizeLumaPlaneOf254AndChromaOf127) {
    gl_test_window();
    yuv_buffers_allocate(640, 480);
    clear_to(1.f, 1.f, 1.f);
    const std::vector<unsigned char> frame = dumped_frame();
    ASSERT_EQ(frame.size(), 320u * 240u + 2u * 160u * 120u);
    for (size_t i = 0; i < frame.size(); i++) {
        const int expected = i < 320u * 240u ? 254 : 127;
        if (frame[i] != expected) {
            ADD_FAILURE() << "byte " << i << " is " << int(frame[i]) << ", not " << expected;
            break;
        }
    }
}

TEST(YuvDump, AnotherSizeChangesThePlanes) {
    gl_test_window();
    yuv_buffers_allocate(800, 600);
    clear_to(0.f, 0.f, 0.f);
    const std::vector<unsigned char> frame = dumped_frame();
    ASSERT_EQ(frame.size(), 400u * 300u + 2u * 200u * 150u);
    EXPECT_EQ(frame[0], 0);
    EXPECT_EQ(frame[400 * 300], 128); // black has neutral chroma
    EXPECT_EQ(frame.back(), 128);
}

// On a blue window: the top-left 2 x 2 pixels red, the next 2 x 2 block but
// one mixed (one white pixel, three black), the bottom-left 2 x 2 green.
TEST(YuvDump, TheFrameIsHalvedFromTheTopAndChromaComesFromTopLeftPixels) {
    gl_test_window();
    yuv_buffers_allocate(800, 600);
    clear_to(0.f, 0.f, 1.f);
    paint(0, 598, 2, 2, 1.f, 0.f, 0.f); // the picture's top rows are the window's last
    paint(4, 598, 2, 2, 0.f, 0.f, 0.f);
    paint(4, 599, 1, 1, 1.f, 1.f, 1.f);
    paint(0, 0, 2, 2, 0.f, 1.f, 0.f);
    const std::vector<unsigned char> frame = dumped_frame();
    ASSERT_EQ(frame.size(), 180000u);
    const unsigned char *y = frame.data(), *u = y + 400 * 300, *v = u + 200 * 150;

    struct expectation {
        const char *what;
        int actual, expected;
    };
    const expectation table[] = {
        {"luma of the red block", y[0], 76},
        {"luma of the blue block beside it", y[1], 29},
        {"luma of the mixed block, (255 + 0 + 0 + 0) / 4 = 63", y[2], 62},
        {"luma of the blue block under the red one", y[400], 29},
        {"luma of the green block at the bottom", y[299 * 400], 149},
        {"U of the red block", u[0], 84},
        {"V of the red block, clamped", v[0], 255},
        {"U of the mixed block, the next sample of the row", u[1], 127},
        {"V of the mixed block", v[1], 127},
        {"U of blue, two halved rows down", u[200], 255},
        {"V of blue, two halved rows down", v[200], 107},
        {"U of the green block's row, from the blue block above it", u[149 * 200], 255},
    };
    for (const expectation &e : table) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(e.actual, e.expected);
    }
}
