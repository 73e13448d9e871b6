// How the runner compares and shows field values: numbers within a tolerance,
// lists element by element, text as text, floats at their own precision.
#include <gtest/gtest.h>

#include "app/lib/field_text.h"

namespace gemar {
namespace {

YAML::Node Written(float v) { return YAML::Node(v); }

TEST(FieldEquals, Table) {
  struct Case {
    const char* expected;
    YAML::Node found;
    double within;
    bool equal;
  };
  YAML::Node vec(YAML::NodeType::Sequence);
  vec.push_back(0.1f);
  vec.push_back(2.0f);
  vec.push_back(-3.5f);
  const Case cases[] = {
      {"0.1", Written(0.1f), 1e-4, true},            // a float written with all its digits
      {"0.1001", Written(0.1f), 1e-4, true},
      {"0.1002", Written(0.1f), 1e-4, false},
      {"5", Written(5.4f), 0.5, true},
      {"5", Written(5.6f), 0.5, false},
      {"[0.1, 2, -3.5]", vec, 1e-4, true},
      {"[0.1, 2, -3.4]", vec, 1e-4, false},
      {"[0.1, 2]", vec, 1e-4, false},              // lengths differ
      {"0.1", vec, 1e-4, false},                   // a list is not a number
      {"Fly", YAML::Node("Fly"), 1e-4, true},
      {"fly", YAML::Node("Fly"), 1e-4, false},
      {"\"10\"", YAML::Node(10), 1e-4, true},      // a label showing a number
      {"true", YAML::Node(true), 1e-4, true},
      {"false", YAML::Node(true), 1e-4, false},
      {"null", YAML::Node(YAML::NodeType::Null), 1e-4, true},
      {"Canvas/Score", YAML::Node(YAML::NodeType::Null), 1e-4, false},
      {"null", YAML::Node("Canvas/Score"), 1e-4, false},
      {"{color: [1, 1, 1, 1]}", YAML::Load("{color: [1, 1, 1, 1.00001], texture: ''}"), 1e-4, false},
      {"{color: [1, 1, 1, 1], texture: ''}", YAML::Load("{texture: '', color: [1, 1, 1, 1.00001]}"), 1e-4, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FieldEquals(YAML::Load(c.expected), c.found, c.within), c.equal)
        << c.expected << " vs " << FieldText(c.found) << " within " << c.within;
}

TEST(FieldText, ShortestFloatsListsAndMaps) {
  EXPECT_EQ(FieldText(Written(0.1f)), "0.1");
  EXPECT_EQ(FieldText(Written(-0.0f)), "0");
  EXPECT_EQ(FieldText(YAML::Node(16777217)), "16777217") << "whole numbers are shown as they are";
  YAML::Node written(YAML::NodeType::Sequence);
  written.push_back(0.78f);
  written.push_back(1);
  EXPECT_EQ(FieldText(written), "[0.78, 1]");
  EXPECT_EQ(FieldText(YAML::Load("[{target: Hub, call: GoHome}]")), "[{target: Hub, call: GoHome}]");
  EXPECT_EQ(FieldText(YAML::Node(YAML::NodeType::Null)), "null");
  EXPECT_EQ(FieldText(YAML::Node("")), "");
  EXPECT_EQ(VecText({-0.0f, 1.5f, 180}), "[0, 1.5, 180]");
}

}  // namespace
}  // namespace gemar
