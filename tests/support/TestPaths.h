#pragma once

// Where a test finds its fixtures and writes its files. Every test translation unit includes
// this header first (tess_add_test); the folders themselves are in one small source that the
// build writes per test, so the other sources compile the same in every checkout and the
// compiler cache serves them to all.

extern const char* const tessTestSourceDir;
extern const char* const tessTestBuildDir;
extern const char* const tessBinDir;

// The test process's own scratch folder (TestScratch.cpp): made when the process starts, its
// working directory, HOME, TMPDIR and XDG data, config and cache homes, removed when it ends. Both
// lanes of a suite, and every other test process, run side by side: a test writes nowhere else.
const char* tessTestScratchDir();

#define TESS_TEST_SOURCE_DIR tessTestSourceDir
#define TESS_TEST_SCRATCH_DIR tessTestScratchDir()
// What the build made beside the test program (fixture modules): read, never written.
#define TESS_TEST_BUILD_DIR tessTestBuildDir
#define TESS_BIN_DIR tessBinDir
