/*
 * Holds the one process-wide activity value, which starts out as Idle.
 */
#include "app/activity.h"

namespace delmo::app {

namespace {
Activity g_activity = Activity::Idle;
}

Activity CurrentActivity() { return g_activity; }
void SetActivity(Activity a) { g_activity = a; }

}  // namespace delmo::app
