/*
 * Drives an engine one frame at a time and checks when component callbacks, object destruction,
 * scene loading, pause and quit take effect. Recorder components append "tag:callback" to a log
 * shared through the fixture, and most tests compare that log with an exact sequence. Awake and
 * OnEnable run as soon as a component is added to an active object; Frame then runs pending
 * Starts, the Updates, the LateUpdates and last the deferred destruction. Tests that care about
 * later calls clear the log after setting up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"

namespace {

using eng::Engine;
using eng::GameObject;

constexpr double kFrame = 1.0 / 60.0;

struct Recorder : eng::Component {
  // Borrowed, not owned: the vector has to outlive the component, which still writes to it from
  // OnDestroy. While it is null, Note does nothing.
  std::vector<std::string>* log = nullptr;
  std::string tag;
  void Note(const std::string& what) {
    if (log) log->push_back(tag + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }
};

Recorder* AddRecorder(GameObject* g, std::vector<std::string>& log, const std::string& tag) {
  // Awake runs inside AddComponent, so the log must be attached before: set it through a subclass.
  struct Early : Recorder {
    Early(std::vector<std::string>* l, std::string t) {
      log = l;
      tag = std::move(t);
    }
  };
  // The arguments go to the constructor of Early, which fills in log and tag before Awake. The
  // component is an Early, yet GetComponent<Recorder> still has to find it through its base type.
  return g->AddComponent<Early>(&log, tag);
}

class LifecycleTest : public ::testing::Test {
 protected:
  std::vector<std::string> log;  // outlives the engine, whose shutdown still reports
  Engine engine;
  // Members are built in the order they are declared, so the engine must stand above the scene it
  // creates.
  eng::Scene& scene = engine.CreateScene("Test");
};

TEST_F(LifecycleTest, CallsTheLifeCycleInOrder) {
  GameObject* g = GameObject::CreateIn(scene, "g");
  AddRecorder(g, log, "r");
  engine.Frame(kFrame);
  // Destroy just marks the object. It gets one more Update and LateUpdate in the next frame, and
  // OnDisable and OnDestroy follow at that frame's end.
  GameObject::Destroy(g);
  EXPECT_TRUE(log.back() == "r:LateUpdate");
  engine.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate",
                                           "r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(LifecycleTest, AnInactiveObjectAwakensWhenFirstActivated) {
  GameObject* g = GameObject::CreateIn(scene, "g");
  // The object must be inactive before the recorder is added; otherwise Awake and OnEnable would
  // already run inside AddComponent.
  g->SetActive(false);
  AddRecorder(g, log, "r");
  engine.Frame(kFrame);
  EXPECT_TRUE(log.empty());
  g->SetActive(true);
  engine.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsChildrenButNotInactiveOnes) {
  GameObject* parent = GameObject::CreateIn(scene, "parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  GameObject* sleeping = GameObject::Create("sleeping", parent->transform());
  AddRecorder(child, log, "child");
  sleeping->SetActive(false);
  // This object is inactive, so its recorder has not been enabled and has no OnDisable to report
  // when the parent goes.
  AddRecorder(sleeping, log, "sleeping");
  log.clear();
  parent->SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"child:OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  // A child keeps its own flag when a parent is switched off; activeInHierarchy is what combines
  // it with the parents' flags.
  EXPECT_TRUE(child->activeSelf());
}

TEST_F(LifecycleTest, DestructionIsDeferredAndWeakHandlesThenReadEmpty) {
  GameObject* g = GameObject::CreateIn(scene, "doomed");
  GameObject* child = GameObject::Create("child", g->transform());
  eng::Ref<GameObject> handle = g, childHandle = child;
  GameObject::Destroy(g);
  EXPECT_TRUE(handle);  // still there until the frame ends
  // Lookup by name skips a doomed object at once, although handles to it stay valid until the end
  // of the frame.
  EXPECT_EQ(GameObject::Find("doomed"), nullptr);
  engine.Frame(kFrame);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(handle.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
  GameObject* g = GameObject::CreateIn(scene, "g");
  Recorder* r = AddRecorder(g, log, "r");
  eng::Ref<Recorder> ref = r;
  GameObject::Destroy(r);
  // The same holds for a component: GetComponent no longer returns it once it is marked, before
  // its OnDestroy has run.
  EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
  engine.Frame(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_EQ(log.back(), "r:OnDestroy");
  EXPECT_EQ(GameObject::Find("g"), g);
}

TEST_F(LifecycleTest, FindLooksAcrossLoadedScenesForActiveObjectsOnly) {
  eng::Scene& other = engine.CreateScene("Other");
  GameObject::CreateIn(other, "target");
  GameObject* hidden = GameObject::CreateIn(scene, "hidden");
  hidden->SetActive(false);
  EXPECT_NE(GameObject::Find("target"), nullptr);
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);
  EXPECT_EQ(GameObject::FindIncludingInactive("hidden"), hidden);
}

TEST_F(LifecycleTest, ScenesLoadOnALaterFrameAndUnloadWithTheirObjects) {
  // The function that fills the scene is stored and runs later, inside Frame, so what it captures
  // by reference must still exist then.
  eng::SceneManager::Register("Extra", [&](eng::Scene& s) { AddRecorder(GameObject::CreateIn(s, "extra"), log, "x"); });
  auto op = eng::SceneManager::LoadSceneAsync("Extra");
  ASSERT_TRUE(op);
  // The call just queues the load; the scene is built during the next Frame, and until then the
  // operation is not done.
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("extra"), nullptr);
  engine.Frame(kFrame);
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(GameObject::Find("extra"), nullptr);
  // Loading adds the scene beside the present one and does not make it the active scene.
  EXPECT_EQ(engine.activeScene(), &scene);

  bool unloaded = false;
  auto unload = eng::SceneManager::UnloadSceneAsync("Extra");
  // The handler is added before the frame that finishes the unload, as that is when completed
  // fires.
  unload->completed.Add([&] { unloaded = true; });
  engine.Frame(kFrame);
  EXPECT_TRUE(unloaded);
  EXPECT_EQ(GameObject::Find("extra"), nullptr);
  EXPECT_EQ(log.back(), "x:OnDestroy");
  EXPECT_EQ(eng::SceneManager::GetSceneByName("Extra"), nullptr);
}

// An unregistered name yields a null operation, so a caller has to check the result before using
// it.
TEST_F(LifecycleTest, AnUnknownSceneIsNotLoaded) { EXPECT_EQ(eng::SceneManager::LoadSceneAsync("Nowhere"), nullptr); }

TEST_F(LifecycleTest, ObjectsKeptAcrossLoadsSurviveTheirSceneUnloading) {
  eng::SceneManager::Register("Temp", [](eng::Scene& s) {
    GameObject* keep = GameObject::CreateIn(s, "keeper");
    GameObject::Create("kept child", keep->transform());
    // Keeping an object covers its children as well: the child is found after the unload without
    // being marked itself.
    GameObject::DontDestroyOnLoad(keep);
  });
  eng::SceneManager::LoadSceneAsync("Temp");
  engine.Frame(kFrame);
  eng::SceneManager::UnloadSceneAsync("Temp");
  engine.Frame(kFrame);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_NE(GameObject::Find("kept child"), nullptr);
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveComponents) {
  AddRecorder(GameObject::CreateIn(scene, "g"), log, "r");
  log.clear();
  engine.SetPaused(true);
  // Repeating the present pause state reports nothing, and a second Quit is silent too, so five
  // calls leave three entries.
  engine.SetPaused(true);
  engine.SetPaused(false);
  engine.Quit();
  engine.Quit();
  EXPECT_EQ(log, (std::vector<std::string>{"r:Pause", "r:Resume", "r:Quit"}));
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartOnTheNextFrame) {
  struct Spawner : eng::Component {
    std::vector<std::string>* log = nullptr;
    bool spawned = false;
    void Update() override {
      // Without the flag each Update would add another late object and the expected logs would not
      // hold.
      if (spawned) return;
      spawned = true;
      AddRecorder(GameObject::Create("late"), *log, "late");
    }
  };
  auto* s = GameObject::CreateIn(scene, "spawner")->AddComponent<Spawner>();
  // Setting the log after AddComponent is early enough here, because Spawner first reads it in
  // Update, during Frame.
  s->log = &log;
  engine.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
  engine.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"late:Awake", "late:OnEnable", "late:Start", "late:Update",
                                           "late:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringStartStartOnTheNextFrameWhileInactiveOnesKeepWaiting) {
  struct Starter : eng::Component {
    std::vector<std::string>* log = nullptr;
    void Start() override { AddRecorder(GameObject::Create("late"), *log, "late"); }
    // Start has to run even for a component that declines updates; the log below depends on it.
    bool WantsUpdate() const override { return false; }
  };
  GameObject* waiting = GameObject::CreateIn(scene, "waiting");
  AddRecorder(waiting, log, "waiting");
  // Awake and OnEnable have run, but no frame has, so Start is still owed. The frames that follow
  // must neither run it nor forget it.
  waiting->SetActive(false);
  log.clear();
  GameObject::CreateIn(scene, "starter")->AddComponent<Starter>()->log = &log;
  engine.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
  log.clear();
  engine.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}));
  log.clear();
  waiting->SetActive(true);
  engine.Frame(kFrame);
  // Awake is not repeated on reactivation. Both Updates come before either LateUpdate, so a
  // LateUpdate can rely on every Update of the frame being done.
  EXPECT_EQ(log, (std::vector<std::string>{"waiting:OnEnable", "waiting:Start", "waiting:Update", "late:Update",
                                           "waiting:LateUpdate", "late:LateUpdate"}));
}

}  // namespace
