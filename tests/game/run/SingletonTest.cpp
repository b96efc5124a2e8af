// The single-instance base: a persistent copy survives reloads and the copy a reload builds
// destroys itself; a non-persistent copy hands `instance` to the newest one.
#include "game/run/Singleton.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

namespace vexgame {
namespace {

using vex::GameObject;
using vex::Ref;
using vex::SceneManager;

// A derived component extending the set-up, as the audio facade does.
class Jukebox : public Singleton<Jukebox> {
public:
    static inline int setUps = 0;      // set-ups that went past the base (live copies)
    static inline int starts = 0;

protected:
    void Awake() override {
        // The base runs first because it settles which copy `instance` points to, and the check on
        // the next line relies on that.
        Singleton<Jukebox>::Awake();
        // A duplicate built by a reload is still alive here, so it must leave before the count:
        // with two copies awake, `setUps` stays at 1.
        if (instance != this) return;
        ++setUps;
    }
    void Start() override {
        // The duplicate lives until the end of its first frame, so this check keeps it out of
        // `starts` should its Start be reached.
        if (instance != this) return;
        ++starts;
    }
};

// Walks the persistent scene too, which is how a survivor and its duplicate add up to 2. The
// callback returns true to keep the walk going past a match.
int CountNamed(const char* name) {
    int n = 0;
    SceneManager::ForEachObject([&](GameObject* go) {
        n += go->name() == name;
        return true;
    });
    return n;
}

class SingletonTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Statics outlive a test, so the instance and both counters are put back by hand.
        Jukebox::instance = nullptr;
        Jukebox::setUps = 0;
        Jukebox::starts = 0;
    }
    void TearDown() override {
        // The base tears down first, since the check below is about what its unloading leaves
        // behind.
        EngineTest::TearDown();
        EXPECT_EQ(Jukebox::instance, nullptr) << "unloading everything clears the instance";
    }
    // Registration order gives the scene index: "Loading" is 0 and "GameScene" is 1, the number
    // the tests pass to LoadSceneNow.
    static void Register(bool persistent) {
        SceneManager::RegisterScene("Loading", [] { GameObject::Create("Tips"); });
        SceneManager::RegisterScene("GameScene", [persistent] {
            GameObject::Create("Battlefield");
            GameObject::Create("SoundAndMusic")->AddComponent<Jukebox>()->isPersistant = persistent;
        });
    }
};

TEST_F(SingletonTest, APersistentCopyBuiltByAReloadDestroysItself) {
    Register(true);
    SceneManager::LoadSceneNow(1);
    Jukebox* first = Jukebox::instance;
    ASSERT_NE(first, nullptr);
    // The Ref turns false once its object is destroyed, which the raw pointer cannot show; it is
    // checked before `first` is dereferenced again.
    Ref<Jukebox> firstRef(first);
    Step();

    SceneManager::LoadScene("GameScene");
    Step();  // the reload lands at the end of this frame and builds a second copy
    EXPECT_EQ(CountNamed("SoundAndMusic"), 2) << "the duplicate lives until the end of its first frame";
    Step();
    EXPECT_TRUE(firstRef);
    EXPECT_EQ(Jukebox::instance, first);
    EXPECT_EQ(CountNamed("SoundAndMusic"), 1);
    EXPECT_EQ(first->gameObject()->scene(), &SceneManager::Persistent());
    EXPECT_EQ(Jukebox::setUps, 1);
    EXPECT_EQ(Jukebox::starts, 1);

    // Through another scene and back: still the one copy.
    SceneManager::LoadScene("Loading");
    Step(2);
    SceneManager::LoadScene("GameScene");
    // Two frames are needed: the load lands at the end of the first, and the duplicate it builds
    // is gone at the end of the second.
    Step(2);
    EXPECT_EQ(Jukebox::instance, first);
    EXPECT_EQ(CountNamed("SoundAndMusic"), 1);
}

TEST_F(SingletonTest, AfterThePersistentCopyIsGoneTheNextOneTakesOver) {
    Register(true);
    SceneManager::LoadSceneNow(1);
    vex::DestroyImmediate(Jukebox::instance->gameObject());
    EXPECT_EQ(Jukebox::instance, nullptr);
    SceneManager::LoadSceneNow(1);
    ASSERT_NE(Jukebox::instance, nullptr);
    // One set-up from the destroyed copy and one from its successor, so the new copy passed the
    // check in Awake as a live one.
    EXPECT_EQ(Jukebox::setUps, 2);
}

TEST_F(SingletonTest, WithoutPersistenceTheNewestCopyIsTheInstance) {
    Register(false);
    SceneManager::LoadSceneNow(1);
    Jukebox* first = Jukebox::instance;
    auto* second = GameObject::Create("SecondJukebox")->AddComponent<Jukebox>();
    Ref<Jukebox> secondRef(second);
    EXPECT_EQ(Jukebox::instance, second);
    // `first` is no longer the instance, so its destruction may clear `instance` only if it still
    // points to the copy going away.
    vex::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Jukebox::instance, second) << "an older copy going away leaves the newer one";

    SceneManager::LoadScene("GameScene");
    Step();
    // The second copy lived in the scene being replaced, so one frame is enough; there is no
    // duplicate to wait for.
    EXPECT_FALSE(secondRef);
    ASSERT_NE(Jukebox::instance, nullptr);
    EXPECT_EQ(Jukebox::instance->gameObject()->name(), "SoundAndMusic");
    EXPECT_EQ(CountNamed("SoundAndMusic"), 1) << "nothing survives the reload";
    EXPECT_EQ(SceneManager::PersistentIfAny(), nullptr);
}

}  // namespace
}  // namespace vexgame
