#pragma once

#include <string_view>

#include "tests/support/pixels.h"

namespace delmo::testing {

// Writes pixels as a 24-bit BMP named name (".bmp" added) into the build's artifacts folder
// (DELMO_ARTIFACTS, else "artifacts" in the current folder), for people to look at. Returns
// false when the file could not be written.
bool SaveArtifact(const Pixels& pixels, std::string_view name);

}  // namespace delmo::testing
