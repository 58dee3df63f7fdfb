#pragma once
#include <cstdint>

// Bit fields of board parameter words: a field is `width` bits starting at
// bit `shift` (bit 0 the least significant). A field that does not fit the
// word (shift + width beyond its size, or width 0) is refused.

uint8_t getBits8(uint8_t word, unsigned shift, unsigned width);
uint16_t getBits16(uint16_t word, unsigned shift, unsigned width);
uint32_t getBits32(uint32_t word, unsigned shift, unsigned width);

bool readBits8(uint8_t word, unsigned shift, unsigned width, uint8_t *out);
bool readBits16(uint16_t word, unsigned shift, unsigned width, uint16_t *out);
bool readBits32(uint32_t word, unsigned shift, unsigned width, uint32_t *out);

bool setBits8(uint8_t *word, unsigned shift, unsigned width, uint8_t value);
bool setBits16(uint16_t *word, unsigned shift, unsigned width, uint16_t value);
bool setBits32(uint32_t *word, unsigned shift, unsigned width, uint32_t value);

// -2 when the field does not fit; 0 equal; 1 when a's field is greater; -1 smaller.
int compareBits8(uint8_t a, uint8_t b, unsigned shift, unsigned width);
int compareBits16(uint16_t a, uint16_t b, unsigned shift, unsigned width);
int compareBits32(uint32_t a, uint32_t b, unsigned shift, unsigned width);

// Fixed point: integer part in the high byte (half), the fraction times scale
// in the low byte (half).
uint16_t packFixed16(double x, unsigned scale);
uint32_t packFixed32(double x, unsigned scale);
double unpackFixed16(uint16_t value, unsigned scale);
double unpackFixed32(uint32_t value, unsigned scale);
