/*
 * Checks only that an empty MemTable can be created and destroyed.
 */
#include "data/MemTable.h"
#include <gtest/gtest.h>
TEST(DataSet, Smoke) { data::MemTable t; }
