// Key symbols as the game counts them (0..322, the numbers options.txt keeps
// for its key bindings, into which the platform translates its keyboard's
// codes): the ones the game itself names.
#pragma once

constexpr int KEY_TAB = 9;
constexpr int KEY_RETURN = 13;
constexpr int KEY_PAUSE = 19;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;
constexpr int KEY_DELETE = 127;
constexpr int KEY_A = 'a';
constexpr int KEY_D = 'd';
constexpr int KEY_L = 'l';
constexpr int KEY_Q = 'q';
constexpr int KEY_S = 's';
constexpr int KEY_W = 'w';
constexpr int KEY_KP_ENTER = 271;
constexpr int KEY_UP = 273;
constexpr int KEY_DOWN = 274;
constexpr int KEY_RIGHT = 275;
constexpr int KEY_LEFT = 276;
