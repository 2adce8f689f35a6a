/*
 * Checks how a Singleton type settles on its one instance: a component already in the scene is
 * used, otherwise a manager object is created, and once the instance has been destroyed the answer
 * is null. That state belongs to the type and not to the engine, so it would carry over from test
 * to test; the fixture resets the four probe types first. Log lines above Info are collected in
 * `lines`, letting tests demand an exact message or silence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/Engine.h"
#include "platform/Log.h"

// Probe types live at global scope so their default names read as written.
class ProbeManager : public Singleton<ProbeManager> {};
class OtherProbeManager : public Singleton<OtherProbeManager> {};
// Supplies its own TypeName, which takes the place of the class name in the warning text.
class NamedProbe : public Singleton<NamedProbe> {
 public:
  static std::string TypeName() { return "DrawerProbe"; }
};
// Asks for its own instance while being created, as managers that wire themselves up in Awake do.
class SelfReferringProbe : public Singleton<SelfReferringProbe> {
 public:
  void Awake() override { seenInAwake = Instance(); }
  SelfReferringProbe* seenInAwake = nullptr;
};

namespace {

using eng::GameObject;

class SingletonTest : public ::testing::Test {
 protected:
  // A type whose instance was destroyed keeps answering null, so without these resets the result
  // of a test would depend on which ones ran before it.
  SingletonTest() {
    ProbeManager::ResetForTests();
    OtherProbeManager::ResetForTests();
    NamedProbe::ResetForTests();
    SelfReferringProbe::ResetForTests();
    // The callback captures `this` and writes to `lines`, so the destructor has to remove it
    // before the members go. The text arrives as a view and is copied into a string.
    listener = eng::Log::AddListener([this](eng::LogLevel level, std::string_view line) {
      if (level != eng::LogLevel::Info) lines.emplace_back(line);
    });
  }
  ~SingletonTest() override { eng::Log::RemoveListener(listener); }

  template <class T>
  T* AddOn(const std::string& name) {
    return GameObject::CreateIn(scene, name)->AddComponent<T>();
  }

  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
  std::vector<std::string> lines;
  int listener = 0;
};

TEST_F(SingletonTest, TwoInstancesInTheSceneLogTheErrorOnceAndUseTheFirst) {
  ProbeManager* first = AddOn<ProbeManager>("first");
  AddOn<ProbeManager>("second");

  // Asked twice on purpose: the exact comparison of `lines` below fails if the second call logs
  // the error again.
  EXPECT_EQ(ProbeManager::Instance(), first);
  EXPECT_EQ(ProbeManager::Instance(), first);

  std::vector<std::string> expected{
      "[Singleton] Instance 'ProbeManager' staat meerdere keren in de scene, probeer de scene te heropenen of "
      "verwijder een instance."};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(GameObject::Find("Manager ProbeManager"), nullptr);
}

TEST_F(SingletonTest, AnInactiveComponentIsPassedOverForTheActiveOne) {
  // Created first, so a search that went by creation order alone would return this one.
  ProbeManager* hidden = AddOn<ProbeManager>("hidden");
  hidden->gameObject()->SetActive(false);
  ProbeManager* shown = AddOn<ProbeManager>("shown");

  EXPECT_EQ(ProbeManager::Instance(), shown);
  EXPECT_TRUE(lines.empty());
}

TEST_F(SingletonTest, AManagerUnderAHiddenScreenIsStillTheOne) {
  GameObject* screen = GameObject::CreateIn(scene, "screen");
  auto* manager = GameObject::Create("manager", screen->transform())->AddComponent<ProbeManager>();
  // Only the parent is switched off, yet that makes the manager inactive in the hierarchy. A
  // lookup that gave up on it would create a second manager, which the last check rules out.
  screen->SetActive(false);

  EXPECT_EQ(ProbeManager::Instance(), manager);
  EXPECT_EQ(GameObject::FindIncludingInactive("Manager ProbeManager"), nullptr);
}

// The created object is placed in the DontDestroyOnLoad scene and not in "Test", so it does not
// belong to the scene that was current when it was asked for.
TEST_F(SingletonTest, WithoutAComponentOneManagerObjectIsCreatedAndReused) {
  ProbeManager* created = ProbeManager::Instance();
  ASSERT_NE(created, nullptr);
  engine.Frame(1.0 / 60);

  EXPECT_EQ(ProbeManager::Instance(), created);
  EXPECT_EQ(created->gameObject()->name(), "Manager ProbeManager");
  EXPECT_EQ(created->gameObject()->scene()->name(), "DontDestroyOnLoad");
  EXPECT_EQ(engine.FindComponents<ProbeManager>(true).size(), 1u);
  EXPECT_TRUE(lines.empty());
}

TEST_F(SingletonTest, AfterTheInstanceIsDestroyedItAnswersNullWithAWarningAndCreatesNothing) {
  GameObject::Destroy(NamedProbe::Instance()->gameObject());
  // Runs a frame so that the destruction has been carried out before the instance is asked for
  // again.
  engine.Frame(1.0 / 60);

  EXPECT_EQ(NamedProbe::Instance(), nullptr);

  std::vector<std::string> expected{
      "[Singleton] Instance 'DrawerProbe' is al verwijderd. Zal geen nieuwe aanmaken - return null."};
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(engine.FindComponents<NamedProbe>(true).empty());
  EXPECT_EQ(GameObject::FindIncludingInactive("Manager DrawerProbe"), nullptr);
}

// Each type argument makes a separate Singleton class with its own static state, so destroying one
// manager must not make another type answer null.
TEST_F(SingletonTest, EachTypeKeepsItsOwnState) {
  GameObject::Destroy(ProbeManager::Instance()->gameObject());
  engine.Frame(1.0 / 60);

  EXPECT_EQ(ProbeManager::Instance(), nullptr);
  EXPECT_NE(OtherProbeManager::Instance(), nullptr);
}

// The nested call in Awake comes before the outer Instance() has returned. It must find the
// component under construction; creating another one would show up in the final count.
TEST_F(SingletonTest, AnInstanceAskingForItselfWhileBeingCreatedGetsItself) {
  SelfReferringProbe* created = SelfReferringProbe::Instance();

  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->seenInAwake, created);
  EXPECT_EQ(engine.FindComponents<SelfReferringProbe>(true).size(), 1u);
}

}  // namespace
