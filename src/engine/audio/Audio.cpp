/*
 * Keeps one process-wide backend and swaps it on request. Init, or a call to backend() when there
 * is none, goes through Install, which raises the generation so that sources can notice the
 * change. The master mute is stored beside the backend and outlasts it.
 */
#include "engine/audio/Audio.h"

#include <memory>
#include <string>

#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/sdl_mixer/SdlMixerAudioBackend.h"
#include "engine/core/Log.h"

namespace vex {
namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend;
    NullAudioBackend* recorder = nullptr;
    bool initialised = false;
    bool masterMute = false;
    int generation = 0;
};

// Never destroyed, so audio sources torn down late in the program's exit still find it.
AudioState& State() {
    static AudioState* state = new AudioState;
    return *state;
}

// Takes ownership of the backend and destroys any earlier one. `recorder` owns nothing: it must
// point at that same backend or be null.
void Install(std::unique_ptr<AudioBackend> backend, NullAudioBackend* recorder) {
    AudioState& s = State();
    s.backend = std::move(backend);
    s.recorder = recorder;
    ++s.generation;
    if (s.masterMute) s.backend->SetMasterMute(true);
}

std::unique_ptr<NullAudioBackend> MakeRecorder() { return std::make_unique<NullAudioBackend>(); }

}  // namespace

void Audio::Init(bool headless) {
    // Closes the old device before a new one is opened. With a live backend, Init thus raises the
    // generation twice, so compare it for difference, not for a single step.
    Shutdown();
    AudioState& s = State();
    if (!headless) {
        auto mixer = std::make_unique<SdlMixerAudioBackend>();
        std::string error;
        if (mixer->Open(error)) {
            Install(std::move(mixer), nullptr);
            s.initialised = true;
            return;
        }
        Log::Warning("Audio: no sound device (" + error + "); playing silently");
    }
    auto recorder = MakeRecorder();
    NullAudioBackend* raw = recorder.get();
    Install(std::move(recorder), raw);
    s.initialised = true;
}

void Audio::Shutdown() {
    AudioState& s = State();
    if (!s.backend) return;
    s.backend.reset();  // a mixer backend closes its device here
    s.recorder = nullptr;
    s.initialised = false;
    ++s.generation;
}

bool Audio::initialised() { return State().initialised; }

AudioBackend& Audio::backend() {
    AudioState& s = State();
    if (!s.backend) {
        // A backend made here works, but initialised() stays false.
        auto recorder = MakeRecorder();
        NullAudioBackend* raw = recorder.get();
        Install(std::move(recorder), raw);
    }
    return *s.backend;
}

NullAudioBackend* Audio::recorder() {
    // Called for its side effect: before first use the recorder would otherwise still be null.
    backend();
    return State().recorder;
}

int Audio::generation() { return State().generation; }

void Audio::SetMasterMute(bool mute) {
    AudioState& s = State();
    s.masterMute = mute;
    if (s.backend) s.backend->SetMasterMute(mute);
}

bool Audio::masterMute() { return State().masterMute; }

}  // namespace vex
