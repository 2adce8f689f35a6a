// The engine: loaded scenes, the frame loop's steps, time, screen facts, input, routines, deferred
// destruction and the compositor. One engine is current per process (tests make their own).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace eng {

class Component;
class Compositor;
class GameObject;
class Scene;
class AsyncOperation;

struct ScreenFacts {
  int width = 1080;
  int height = 1920;
  float dpi = 160;
  Rect safeArea{0, 0, 1080, 1920};
};

class Engine {
 public:
  explicit Engine(ScreenFacts screen = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current() { return current_; }

  // One frame: input, scene loads, Start, Update, routines, LateUpdate, render, deferred destruction.
  // `realDelta` is the real time since the previous frame; scaled time follows timeScale. `idleSeconds`
  // is the part of it the loop spent resting because no frame was due.
  void Frame(double realDelta, double idleSeconds = 0);

  // When the next frame has work, in seconds from now: 0 while a finger is down, text is being
  // entered, tweens play, routines wait for a frame or a condition, scenes or components wait to
  // start, a frame was requested, or the screen changed or something changed since it was drawn;
  // else until the first routine waiting for a time; `limit` when none waits.
  double SecondsUntilNextFrame(double limit) const;
  // Asks for a frame soon; safe from any thread (a worker's result waits to be picked up).
  void RequestFrame();
  // How the backend is woken from its wait for events; called from any thread, so it must be safe there.
  void SetWaker(std::function<void()> waker);

  // Scenes
  Scene& CreateScene(const std::string& name);  // an empty, loaded scene (tests and the builders)
  Scene* FindScene(const std::string& name) const;
  Scene* activeScene() const { return activeScene_; }
  void SetActiveScene(Scene* scene) { activeScene_ = scene; }
  Scene& dontDestroyScene();
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  std::shared_ptr<AsyncOperation> QueueSceneLoad(const std::string& name, std::function<void(Scene&)> builder);
  std::shared_ptr<AsyncOperation> QueueSceneUnload(const std::string& name);

  // Every live component of type T on objects in loaded scenes, in creation order.
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const;

  // Application life cycle
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  void Quit();  // delivers OnApplicationQuit once and ends the loop
  bool quitRequested() const { return quitRequested_; }
  bool paused() const { return paused_; }

  // Closing, as the user asks for it (the window's close, a script's `quit`). RequestClose raises
  // closeRequested synchronously; a listener that must finish work first (a save) holds the close
  // and releases it when done. Nothing held: the engine quits at the end of the current frame (at
  // once between frames). Held: frames go on; the last release quits, unless any release said not
  // to proceed: then the close is cancelled, the app stays, and the next request quits at once
  // without asking again. A request while a close is held adds nothing.
  Event<> closeRequested;
  void RequestClose();
  int HoldClose();  // a token for ReleaseClose
  void ReleaseClose(int token, bool proceed);
  bool closeHeld() const { return !closeHolds_.empty(); }

  // Time
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return clock_.scaledTime; }
  double realtimeSinceStartup() const { return clock_.realTime; }
  uint64_t frameCount() const { return clock_.frameCount; }
  float timeScale = 1.0f;
  int targetFrameRate = 60;
  // Seconds of inactivity before the screen may sleep: kNeverSleep, or kSystemSleepSetting to
  // leave it to the system (the backend switches the screen saver to match).
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSleepSetting = -2;
  int sleepTimeout = kNeverSleep;
  // The part of this frame's unscaled time the loop rested (no frame was due); frame-rate
  // measurements leave it out.
  float idleTime() const { return idleTime_; }
  const RoutineClock& routineClock() const { return clock_; }

  // Screen
  const ScreenFacts& screen() const { return screen_; }
  void SetScreen(const ScreenFacts& screen);
  Event<> screenChanged;

  Input& input() { return input_; }
  Compositor& compositor() { return *compositor_; }

  // Routines (components use StartRoutine)
  std::weak_ptr<int> StartRoutine(Component* owner, Routine routine);
  void StopRoutine(const std::weak_ptr<int>& token);
  void StopRoutinesOf(const Component* owner);
  int runningRoutineCount() const;

  // Bookkeeping called by scene objects and components.
  void RegisterComponent(Component* component);
  void RequestDestroy(GameObject* object);
  void RequestDestroy(Component* component);
  void DestroyNow(GameObject* object);  // without waiting for the frame's end (engine shutdown)

  // Raised after each frame's LateUpdate, before rendering (tweens and UI layout hook in here).
  Event<> lateFrame;
  // Raised after each frame's Start calls, before Update (the UI event system dispatches input here).
  Event<> beforeUpdate;

 private:
  struct RunningRoutine {
    Routine::Handle handle;
    const Component* owner;
    std::shared_ptr<int> token;
  };
  void LoadPendingScenes();
  void StartPendingComponents();
  void UpdateComponents(bool late);
  void ResumeRoutines();
  void FreeEndedRoutines();
  void FlushDestroyed();
  void DestroyObjectTree(GameObject* object);
  void DestroyComponent(Component* component);
  void DeliverToComponents(const std::function<void(Component&)>& fn);
  void QuitWhenFrameEnds();
  void SettleClose();
  static bool RoutineReady(const Routine::promise_type& p, const RoutineClock& clock);
  double SecondsUntilRoutineDue(const Routine::promise_type& p) const;
  bool ComponentWaitsToStart() const;

  static inline Engine* current_ = nullptr;
  Engine* previous_ = nullptr;

  ScreenFacts screen_;
  Input input_;
  RoutineClock clock_;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float idleTime_ = 0;
  uint64_t drawnChange_ = 0;  // the change stamp the last frame drew
  std::atomic<bool> frameRequested_{false};
  std::mutex wakerLock_;
  std::function<void()> waker_;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  bool quitAtFrameEnd_ = false;
  bool closePending_ = false;    // asked for, and neither quit nor settled yet
  bool raisingClose_ = false;    // the listeners are hearing the request: releases wait for them all
  bool closeCancelled_ = false;  // a release said not to proceed: the next request quits at once
  std::vector<int> closeHolds_;
  int nextCloseToken_ = 0;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  struct PendingLoad {
    std::string name;
    std::function<void(Scene&)> builder;
    std::shared_ptr<AsyncOperation> op;
    bool unload;
  };
  std::vector<PendingLoad> pendingLoads_;

  std::vector<Component*> components_;  // creation order; null slots are compacted at frame end
  std::vector<Component*> toStart_;
  std::vector<Component*> starting_;  // the list StartPendingComponents is walking
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  std::vector<RunningRoutine> routines_;
  std::unique_ptr<Compositor> compositor_;
};

// Static views of the current engine, in the engine vocabulary the system is written in.
struct Time {
  static float deltaTime() { return Engine::Current()->deltaTime(); }
  static float unscaledDeltaTime() { return Engine::Current()->unscaledDeltaTime(); }
  static double time() { return Engine::Current()->time(); }
  static double realtimeSinceStartup() { return Engine::Current()->realtimeSinceStartup(); }
  static uint64_t frameCount() { return Engine::Current()->frameCount(); }
};

struct Screen {
  static int width() { return Engine::Current()->screen().width; }
  static int height() { return Engine::Current()->screen().height; }
  static float dpi() { return Engine::Current()->screen().dpi; }
  static Rect safeArea() { return Engine::Current()->screen().safeArea; }
};

}  // namespace eng

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace eng {
template <class T>
std::vector<T*> Engine::FindComponents(bool includeInactive) const {
  std::vector<T*> out;
  for (Component* c : components_) {
    if (!c || c->IsDestroyRequested()) continue;
    if (auto* t = dynamic_cast<T*>(c)) {
      if (!c->gameObject()->scene()->isLoaded()) continue;
      if (includeInactive || c->isActiveAndEnabled()) out.push_back(t);
    }
  }
  return out;
}
}  // namespace eng
