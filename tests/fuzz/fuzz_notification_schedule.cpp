// Feeds arbitrary bytes to the reminder schedule's reader. A refused file leaves no reminders and
// names a reason; an accepted one is written back to a file that reads as the same schedule.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Notifications.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace schedule = eng::notification_schedule;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<eng::Reminder> reminders;
  std::string reason;
  if (!schedule::Decode(bytes, reminders, reason)) {
    if (reason.empty() || !reminders.empty()) std::abort();
    return 0;
  }
  if (reminders.size() > schedule::kMaxReminders) std::abort();
  std::vector<eng::Reminder> again;
  if (!schedule::Decode(schedule::Encode(reminders), again, reason) || again != reminders) std::abort();
  return 0;
}
