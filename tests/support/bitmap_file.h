// Pictures that rendering tests leave for a person to look at: 24-bit BMP files in the
// build folder's artifacts/.
#pragma once

#include <string>

#include "tests/support/pixels.h"

namespace delmo::testing {

// Writes artifacts/<name> (created when missing); false when it could not be written.
bool WriteArtifactBmp(const Pixels& picture, const std::wstring& name);

}  // namespace delmo::testing
