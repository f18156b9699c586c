#pragma once

#include <string>

#include "forms/form.h"

namespace delmo::forms::testing {

// A plain form for tests: created hidden on LoadForm, counts its Load runs.
class TestForm : public Form {
 public:
  explicit TestForm(std::wstring caption = L"forms test") : Form(std::move(caption), 400, 300) {
    Load = [this] { ++loads; };
  }
  int loads = 0;
};

}  // namespace delmo::forms::testing
