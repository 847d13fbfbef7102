// Test names from a table's rows: each row has a `name` of letters, digits and underscores.
#pragma once

#include <gtest/gtest.h>

#include <string>

template <typename Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return info.param.name;
}
