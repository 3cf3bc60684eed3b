// The sample program, for the cases that read it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#ifdef SPECIMO_EXE
#define TROVEX_SPECIMO_OR_SKIP() std::string(SPECIMO_EXE)
#else
#define TROVEX_SPECIMO_OR_SKIP() (GTEST_SKIP() << "this build has no sample program", std::string())
#endif
