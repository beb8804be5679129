// The frame dump for making videos: with "-dump-yuv" every drawn frame goes
// to standard output as a half-size planar YUV 4:2:0 picture, the luma plane
// and then the two chroma planes, frame after frame with no header, ready for
// a video encoder.
#pragma once

#include <cstdio>

// Frees and reallocates the two frame buffers for a window of width x height:
// the frame as read, and the frame at half size.
void yuv_buffers_allocate(int width, int height);
// Reads the frame just drawn, before the swap, into the frame buffer.
void yuv_capture_frame();
// Writes the captured frame to standard output (after the swap).
void yuv_dump_frame();
// Writes the captured frame to out: halved by averaging each 2 x 2 block, the
// luma of every pixel, then U and V of the top-left pixel of each 2 x 2 block
// of the halved frame.
void yuv_write_frame(FILE *out);
