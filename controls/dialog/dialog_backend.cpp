#include "controls/dialog/dialog_backend.h"

namespace delmo::controls {

namespace {
DialogBackend g_system;
DialogBackend* g_current = &g_system;
}  // namespace

DialogBackend& DialogBackend::Current() { return *g_current; }
void DialogBackend::Set(DialogBackend* backend) { g_current = backend ? backend : &g_system; }

}  // namespace delmo::controls
