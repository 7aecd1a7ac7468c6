// A rectangle of the library's screens in logical units: left, top, width, height
// (the members keep the names of the phone kit the library imitates).
#pragma once

struct CGRect {
    float x1; // left
    float x2; // top
    float y1; // width
    float y2; // height

    CGRect() : x1(0), x2(0), y1(0), y2(0) {}
    CGRect(float left, float top, float width, float height) : x1(left), x2(top), y1(width), y2(height) {}
};
