#pragma once
// The audio system's one switchboard (a documented singleton): picks the backend when the
// program starts and owns it until it ends. Headless runs always get the silent, recording
// backend; windowed runs get the SDL mixer, or the silent one (and one log line) when no sound
// device opens. Audio sources reach the active backend through here.
namespace vex {

class AudioBackend;
class NullAudioBackend;

class Audio {
public:
    // Chooses and opens the backend; calling it again replaces the one before.
    static void Init(bool headless);
    // Stops everything and closes the device; a later use gets a fresh silent backend.
    static void Shutdown();
    static bool initialised();

    // The active backend; a silent one is made on first use if Init was never called.
    static AudioBackend& backend();
    // The active backend when it is the silent, recording one; nullptr while sound is real.
    static NullAudioBackend* recorder();
    // Changes each time the backend is replaced, so sources know to register again.
    static int generation();

    // Silences everything (on top of each source's own mute), kept across Init calls.
    static void SetMasterMute(bool mute);
    static bool masterMute();
};

}  // namespace vex
