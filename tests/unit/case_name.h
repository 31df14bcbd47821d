#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace test_names {

// A table case's test name: its own name with every character that cannot stand in a
// test name made an underscore, so "hover in and out" reads "hover_in_and_out".
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

}  // namespace test_names
