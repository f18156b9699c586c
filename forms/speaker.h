#pragma once

#include <string_view>

namespace delmo::forms {

// Speech output. The real one speaks through the system voice, synchronously, and stays silent
// when there is no voice (COM must be initialised on the calling thread).
struct Speaker {
  virtual ~Speaker() = default;
  virtual void Speak(std::wstring_view text) = 0;
};

Speaker& speaker();
// Installs s (not owned); nullptr restores the real voice.
void SetSpeaker(Speaker* s);

}  // namespace delmo::forms
