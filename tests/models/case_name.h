#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each row of a TEST_P table after its `name` field.
template <typename Case> std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}
