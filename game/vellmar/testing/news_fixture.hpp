// Test helpers for the news log: the shipped translations in Chinese, and a sound battle entry.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/translation.hpp"
#include "engine/core/value.hpp"
#include "game/vellmar/testing/config_fixture.hpp"

namespace vellmar::testing {

// A sound battle outcome for a gate of 100, as the defence logs it.
inline engine::Value battle_entry() {
  return engine::Value::parse(R"({"day":4,"injured":["阿福"],"battle":{
    "won":true,"wave":1,"gate":80,"gate_max":100,"coins":30,
    "people":{"11":"light","12":"safe"},"sites":[],"rewards":{"helm":1}}})");
}

// Cases that read news texts: the shipped tables, in Chinese, for each case.
class NewsTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    load_shipped_translations();
    engine::set_locale("zh_CN");
  }
  void TearDown() override { engine::set_locale("zh_CN"); }
};

}  // namespace vellmar::testing
