// The game's UTF-16 formatting: %d (int), %s (8-bit string), %S (UTF-16 string)
// and %% only; no widths or precisions. Every form takes the destination size in
// 16-bit units and never writes past it; the output always ends with 0.
#pragma once
#include "common/Types.h"

// Both return the number of units written, the terminator not counted. A null
// string argument adds nothing; a % followed by any other character drops both
// and takes no argument; a % that ends the format ends the output.
int __wsprintf(u16* destination, int destinationSize, const char* input, ...);
int __wsprintf(u16* destination, int destinationSize, const u16* input, ...);

// n in decimal, with a minus sign for negatives; s must hold 12 characters.
void __itoa(int n, char* s);
// Reverses a zero-terminated string in place.
void reverse(char* s);
