#pragma once

#include <string>

#include "tests/support/pixels.h"

namespace delmo::testing {

// Writes pixels as a 24-bit BMP named name (".bmp" added) into the build's artifacts/ folder,
// so a person can look at what a rendering test saw. False when it cannot be written.
bool SaveArtifact(const Pixels& pixels, const std::wstring& name);

}  // namespace delmo::testing
