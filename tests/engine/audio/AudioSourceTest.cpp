// Audio sources on the silent backend: what they play, in what order and at what volume, and
// that they fall silent when disabled or destroyed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTweens.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace {

using vex::Audio;
using vex::AudioClip;
using vex::AudioEvent;
using vex::AudioEventKind;
using vex::AudioSource;
using vex::GameObject;

// The sample level is constant because these tests look at length, not sound: 5 seconds give
// 220500 mono samples, and the length decides when a clip runs out.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
    return AudioClip::Create(name, 1, std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.1f));
}

class AudioSourceTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Audio::Init(true);
        recorder = Audio::recorder();
        ASSERT_NE(recorder, nullptr);
    }
    // The order matters. Tweens go first so that none writes to a dying source, then the scene, so
    // that sources can still stop on a live backend, and the backend last. Master mute outlives a
    // backend, so it is cleared by hand or it would carry over into the next test.
    void TearDown() override {
        vex::Tweens::KillAll();
        EngineTest::TearDown();  // destroys the scene, and with it the sources
        Audio::SetMasterMute(false);
        Audio::Shutdown();
    }
    AudioSource* MakeSource(const char* name, bool playOnAwake = false) {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        s->SetPlayOnAwake(playOnAwake);
        return s;
    }
    // Reduces the log to its kinds, so that a test can compare the whole sequence at once and
    // catch extra events as well as missing ones.
    std::vector<AudioEventKind> Kinds() const {
        std::vector<AudioEventKind> out;
        for (const AudioEvent& e : recorder->events()) out.push_back(e.kind);
        return out;
    }

    // Borrowed from Audio, not owned. A test that swaps the backend has to fetch it again, since
    // the old recorder goes with the old backend.
    vex::NullAudioBackend* recorder = nullptr;
    std::shared_ptr<AudioClip> music = Clip("music", 5.0f);
    std::shared_ptr<AudioClip> coin = Clip("coin", 0.3f);
    std::shared_ptr<AudioClip> sting = Clip("sting", 1.0f);
};

TEST_F(AudioSourceTest, RecordsPlaysOneShotsLoopsAndStopsInOrder) {
    AudioSource* s = MakeSource("Music");
    s->SetClip(music);
    s->SetLoop(true);
    s->Play();
    StepSeconds(0.5f);
    // The coin lasts 0.3 s and starts at 0.5 s, so it is over at 0.8 s, before the Stop at 1.0 s.
    // Otherwise Stop would have to be judged with two sounds running.
    s->PlayOneShot(coin, 0.5f);
    StepSeconds(0.5f);
    s->Stop();  // the coin has rung out by now: only the music stops
    s->SetLoop(false);
    s->SetClip(sting);
    s->Play();

    const auto& ev = recorder->events();
    // An assertion rather than an expectation, because the loop below indexes four events. It also
    // shows that changing the loop flag and the clip on a stopped source records nothing.
    ASSERT_EQ(ev.size(), 4u);
    const AudioEventKind kinds[] = {AudioEventKind::Play, AudioEventKind::PlayOneShot, AudioEventKind::Stop,
                                    AudioEventKind::Play};
    const char* clips[] = {"music", "coin", "music", "sting"};
    const bool loops[] = {true, false, true, false};
    // Times are in seconds since the start of the test: two steps of 0.5 s lead to the Stop, and
    // the sting starts in the same frame, so both carry 1.0.
    const double times[] = {0.0, 0.5, 1.0, 1.0};
    const float volumes[] = {1.0f, 0.5f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ev[i].kind, kinds[i]);
        EXPECT_EQ(ev[i].clip, clips[i]);
        EXPECT_EQ(ev[i].loop, loops[i]);
        EXPECT_NEAR(ev[i].time, times[i], 1e-3);
        EXPECT_FLOAT_EQ(ev[i].volume, volumes[i]);
        EXPECT_EQ(ev[i].sourceLabel, "Music");
    }
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, AClipRunsOutByTheClockWhileALoopKeepsPlaying) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        AudioSource* s = MakeSource("Player");
        s->SetClip(sting);
        s->SetLoop(loop);
        s->Play();
        // The sting is 1 s long: 0.9 s falls just inside it and the next 0.2 s leads to 1.1 s,
        // just past it. Only the looping source may still be playing then.
        StepSeconds(0.9f);
        EXPECT_TRUE(s->isPlaying());
        StepSeconds(0.2f);
        EXPECT_EQ(s->isPlaying(), loop);
        s->Stop();
    }
}

TEST_F(AudioSourceTest, DisablingTheSourceOrItsObjectStopsEverythingItPlays) {
    enum class Way { DisableComponent, DeactivateObject, DeactivateParent };
    for (Way way : {Way::DisableComponent, Way::DeactivateObject, Way::DeactivateParent}) {
        SCOPED_TRACE(static_cast<int>(way));
        // The three passes share one recorder and one log capture, so both are emptied here. The
        // fixed indices and the count of refusals below depend on it.
        recorder->ClearEvents();
        vex::Log::ClearCapture();
        GameObject* parent = GameObject::Create("Sounds");
        GameObject* child = GameObject::Create("Other", parent->transform());
        auto* s = child->AddComponent<AudioSource>();
        s->SetClip(music);
        s->SetLoop(true);
        s->Play();
        s->PlayOneShot(sting, 1.0f);
        ASSERT_EQ(recorder->events().size(), 2u);

        if (way == Way::DisableComponent) s->SetEnabled(false);
        if (way == Way::DeactivateObject) child->SetActive(false);
        if (way == Way::DeactivateParent) parent->SetActive(false);

        // Each of the three ways has to add exactly two stops, the main clip first and the
        // one-shot after it.
        ASSERT_EQ(recorder->events().size(), 4u);
        EXPECT_EQ(recorder->events()[2].kind, AudioEventKind::Stop);
        EXPECT_EQ(recorder->events()[2].clip, "music");
        EXPECT_EQ(recorder->events()[3].kind, AudioEventKind::Stop);
        EXPECT_EQ(recorder->events()[3].clip, "sting");
        EXPECT_FALSE(s->isPlaying());

        // While disabled, both kinds of play are refused: each logs one line, giving 2, and
        // neither adds an event, so the total stays at 4.
        s->Play();
        s->PlayOneShot(coin);
        EXPECT_EQ(recorder->events().size(), 4u);
        EXPECT_EQ(vex::Log::Count("cannot play while disabled"), 2);
    }
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsAndReleasesTheSource) {
    AudioSource* s = MakeSource("Thunder");
    s->SetClip(music);
    s->SetLoop(true);
    s->Play();
    ASSERT_EQ(recorder->sourceCount(), 1);
    vex::Destroy(s->gameObject());
    // One frame is stepped after the request before the result is examined. The source must then
    // have stopped its music under its own label and given up its registration.
    Step();
    ASSERT_EQ(recorder->events().size(), 2u);
    EXPECT_EQ(recorder->events()[1].kind, AudioEventKind::Stop);
    EXPECT_EQ(recorder->events()[1].sourceLabel, "Thunder");
    EXPECT_EQ(recorder->sourceCount(), 0);
}

TEST_F(AudioSourceTest, PausedTimeDoesNotRunTheClipOut) {
    AudioSource* s = MakeSource("Voice");
    s->SetClip(sting);  // 1 s
    s->Play();
    StepSeconds(0.5f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // The pause is twice as long as the clip, so if paused time counted, the clip would be over at
    // UnPause. Played time is 0.5 s before the pause, 0.9 s at the next check and 1.1 s at the
    // last.
    StepSeconds(2.0f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.4f);
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.2f);
    EXPECT_FALSE(s->isPlaying());
    // The clip running out by itself records no Stop: that kind is left to clips that are cut
    // short.
    EXPECT_EQ(Kinds(), (std::vector<AudioEventKind>{AudioEventKind::Play, AudioEventKind::Pause, AudioEventKind::Resume}));
}

TEST_F(AudioSourceTest, VolumeAndMuteApplyToTheSourceAndScaleItsOneShots) {
    AudioSource* s = MakeSource("Effects");
    s->SetVolume(0.5f);
    // A one-shot is recorded at source volume times its own scale: 0.5 * 0.6 = 0.3. Under mute the
    // same call is still recorded, at 0.
    s->PlayOneShot(coin, 0.6f);
    s->SetMute(true);
    s->PlayOneShot(coin, 0.6f);
    s->SetMute(false);
    // Out of range on purpose: the source holds its volume to at most 1, and the recorded change
    // shows the clamped value.
    s->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);

    struct Expect {
        AudioEventKind kind;
        float volume;
    };
    // Unmuting brings back the stored 0.5, so mute must not overwrite the volume that was set. The
    // 1.0 after it comes from the request for 3.0.
    const Expect expect[] = {{AudioEventKind::PlayOneShot, 0.3f}, {AudioEventKind::Volume, 0.0f},
                             {AudioEventKind::PlayOneShot, 0.0f}, {AudioEventKind::Volume, 0.5f},
                             {AudioEventKind::Volume, 1.0f}};
    // The source registered at its first one-shot, at volume 0.5 (not recorded as a change).
    ASSERT_EQ(recorder->events().size(), std::size(expect));
    for (std::size_t i = 0; i < std::size(expect); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recorder->events()[i].kind, expect[i].kind);
        EXPECT_FLOAT_EQ(recorder->events()[i].volume, expect[i].volume);
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWheneverTheSourceIsEnabled) {
    for (bool playOnAwake : {true, false}) {
        SCOPED_TRACE(playOnAwake);
        recorder->ClearEvents();
        AudioSource* s = nullptr;
        {
            vex::ConstructionScope scope;  // as a scene build: fields are wired before the source wakes
            s = GameObject::Create("Menu")->AddComponent<AudioSource>();
            s->SetClip(music);
            s->SetLoop(true);
            s->SetPlayOnAwake(playOnAwake);
            // Nothing may sound while the scope is open. The source wakes when the scope closes,
            // by which time its clip, loop and flag are all set.
            EXPECT_TRUE(recorder->events().empty());
        }
        EXPECT_EQ(s->isPlaying(), playOnAwake);
        s->SetEnabled(false);
        s->SetEnabled(true);
        // With the flag on there are two plays, one from waking and one from enabling again. The
        // Stop caused by disabling is a different kind and is not counted.
        EXPECT_EQ(recorder->CountEvents(AudioEventKind::Play, "music"), playOnAwake ? 2 : 0);
    }
}

TEST_F(AudioSourceTest, GivingANewClipStopsTheOldOne) {
    AudioSource* s = MakeSource("Music");
    s->SetClip(music);
    s->Play();
    // The Stop has to be recorded under the old clip's name, and the new clip waits for its own
    // Play.
    s->SetClip(sting);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Kinds(), (std::vector<AudioEventKind>{AudioEventKind::Play, AudioEventKind::Stop}));
    EXPECT_EQ(recorder->events()[1].clip, "music");
}

TEST_F(AudioSourceTest, SourcesRegisterAgainWithANewBackend) {
    AudioSource* s = MakeSource("Music");
    s->SetVolume(0.4f);
    s->SetClip(music);
    s->Play();
    // The source outlives the backend it was registered with. Its clip and volume are its own
    // state, so the next Play can register it afresh and start at 0.4 without either being set
    // again.
    Audio::Shutdown();
    Audio::Init(true);
    vex::NullAudioBackend* fresh = Audio::recorder();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    ASSERT_EQ(fresh->events().size(), 1u);
    EXPECT_EQ(fresh->events()[0].clip, "music");
    EXPECT_FLOAT_EQ(fresh->events()[0].volume, 0.4f);
    recorder = fresh;
}

TEST_F(AudioSourceTest, MasterMuteIsRecordedAndOutlivesABackendSwap) {
    Audio::SetMasterMute(true);
    EXPECT_TRUE(recorder->masterMute());
    EXPECT_EQ(recorder->CountEvents(AudioEventKind::MasterMute), 1);
    // Init is called here without a Shutdown before it and still replaces the backend, so the
    // recorder pointer is fetched again.
    Audio::Init(true);
    recorder = Audio::recorder();
    EXPECT_TRUE(recorder->masterMute());
}

// The engine fixture already steps tweens through the frame loop.
class AudioFadeTest : public AudioSourceTest {};

TEST_F(AudioFadeTest, FadeVolumeMovesTheVolumeSmoothlyOnGameTime) {
    AudioSource* s = MakeSource("Music");
    s->SetClip(music);
    s->Play();
    vex::AudioTweens::FadeVolume(s, 0.25f, 1.0f);
    EXPECT_TRUE(vex::Tweens::IsTweening(s));
    StepSeconds(0.5f);
    // The bounds are wide so that the test does not depend on the easing curve. A straight line
    // from 1 to 0.25 would be at 0.625 here.
    EXPECT_GT(s->volume(), 0.3f);
    EXPECT_LT(s->volume(), 0.95f);
    // This makes 1.1 s in all, past the 1 s fade, so the volume must rest exactly on the end value
    // and the tween must be gone.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(s->volume(), 0.25f);
    EXPECT_FALSE(vex::Tweens::IsTweening(s));

    // Every recorded change moved down, and the last one is the end value.
    float last = 1.0f;
    int changes = 0;
    for (const AudioEvent& e : recorder->events()) {
        if (e.kind != AudioEventKind::Volume) continue;
        // Strictly less, so a frame that repeats a value or overshoots and comes back fails too.
        // The start value of 1 is the source's volume before the fade.
        EXPECT_LT(e.volume, last);
        last = e.volume;
        ++changes;
    }
    // More than ten steps rule out a fade that jumps to its end.
    EXPECT_GT(changes, 10);
    EXPECT_FLOAT_EQ(last, 0.25f);

    vex::Time::SetTimeScale(0);  // a paused game holds its fades
    vex::AudioTweens::FadeVolume(s, 1.0f, 0.5f);
    // One second is twice the length of this fade, so a fade that ignored the time scale would
    // have reached 1.0 by now.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(s->volume(), 0.25f);
}

TEST_F(AudioFadeTest, KillingTheSourcesTweensStopsAFadeWhereItStands) {
    AudioSource* s = MakeSource("Voice");
    vex::AudioTweens::FadeVolume(s, 0.0f, 1.0f);
    StepSeconds(0.3f);
    // Passing the source limits the kill to its own tweens, and the result is how many were
    // killed, here the one fade.
    EXPECT_EQ(vex::Tweens::KillAll(s), 1);
    const float held = s->volume();
    EXPECT_GT(held, 0.1f);
    EXPECT_LT(held, 0.95f);
    // Long enough for the fade to have finished at 0 had it survived. The volume must neither move
    // on nor snap to the end value.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(s->volume(), held);
}

TEST_F(AudioFadeTest, AFadeDiesWithItsSource) {
    AudioSource* s = MakeSource("Voice");
    vex::AudioTweens::FadeVolume(s, 0.0f, 1.0f);
    vex::Destroy(s->gameObject());
    Step();
    StepSeconds(1.2f);  // the fade would write to a destroyed source here
    EXPECT_FALSE(vex::Tweens::IsTweening(s));
}

}  // namespace
