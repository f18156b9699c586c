#include "forms/speaker.h"

#include <windows.h>
// mingw-w64's libuuid lacks the voice's class and interface ids: define them here, once.
#include <initguid.h>
#include <sapi.h>

#include <string>

namespace delmo::forms {

namespace {
// A voice per call: nothing is kept between calls, and every failure is silent.
struct SystemSpeaker final : Speaker {
  void Speak(std::wstring_view text) override {
    ISpVoice* voice = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                reinterpret_cast<void**>(&voice))) ||
        !voice)
      return;
    std::wstring line(text);
    voice->Speak(line.c_str(), SPF_DEFAULT, nullptr);  // synchronous
    voice->Release();
  }
};

SystemSpeaker g_system_speaker;
Speaker* g_speaker = &g_system_speaker;
}  // namespace

Speaker& speaker() { return *g_speaker; }
void SetSpeaker(Speaker* s) { g_speaker = s ? s : &g_system_speaker; }

}  // namespace delmo::forms
