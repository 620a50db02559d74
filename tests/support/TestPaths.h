#pragma once

// Where a test finds its fixtures and writes its files. Every test translation unit includes
// this header first (tess_add_test); the folders themselves are in one small source that the
// build writes per test, so the other sources compile the same in every checkout and the
// compiler cache serves them to all.

extern const char* const tessTestSourceDir;
extern const char* const tessTestBinaryDir;
extern const char* const tessBinDir;

#define TESS_TEST_SOURCE_DIR tessTestSourceDir
#define TESS_TEST_BINARY_DIR tessTestBinaryDir
#define TESS_BIN_DIR tessBinDir
