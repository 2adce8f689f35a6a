/*
 * Runs the app frame by frame: Frame advances the clocks, loads scenes, starts and updates
 * components, resumes routines, draws, and lastly frees what was marked for destruction. Scene
 * loads, destroy requests and stopped routines are noted when asked for and carried out later,
 * since the caller may itself be a component or routine involved. SecondsUntilNextFrame reads the
 * same lists and flags to tell how long the next frame can wait. A close request passes through
 * holds before it becomes a quit.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "platform/ChangeClock.h"
#include "platform/Compositor.h"
#include "platform/Log.h"
#include "platform/tween/TweenRunner.h"

namespace eng {

namespace {
// Slack for rounding in summed times: ten steps of 0.1 add up to slightly under 1.0, yet a wait
// until 1.0 should end on the tenth.
constexpr double kTimeEpsilon = 1e-9;
}

const RoutineClock& CurrentRoutineClock() { return Engine::Current()->routineClock(); }

// Engines nest: the newest is current and its destructor puts the previous one back, so they must
// be destroyed in reverse order of creation.
Engine::Engine(ScreenFacts screen) : screen_(screen) {
  previous_ = current_;
  current_ = this;
  input_.SetScreenSize(screen_.width, screen_.height);
  compositor_ = std::make_unique<Compositor>(*this);
}

Engine::~Engine() {
  // Objects go first, so their OnDisable and OnDestroy still find the compositor and this engine
  // as the current one.
  for (auto& scene : scenes_)
    for (GameObject* root : scene->GetRootObjects()) RequestDestroy(root);
  FlushDestroyed();
  // Routines owned by the destroyed components are already freed; those left, such as ones without
  // an owner, would leak their coroutine frames.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  compositor_.reset();
  scenes_.clear();
  current_ = previous_;
}

void Engine::Frame(double realDelta, double idleSeconds) {
  // Cleared at the start, so a RequestFrame made during this frame still brings on another.
  frameRequested_ = false;
  // The clamp needs realDelta to be zero or more.
  idleTime_ = static_cast<float>(std::clamp(idleSeconds, 0.0, realDelta));
  unscaledDeltaTime_ = static_cast<float>(realDelta);
  deltaTime_ = static_cast<float>(realDelta * timeScale);
  ++clock_.frameCount;
  clock_.scaledTime += deltaTime_;
  clock_.realTime += realDelta;

  inFrame_ = true;
  input_.BeginFrame(deltaTime_);
  LoadPendingScenes();
  StartPendingComponents();
  beforeUpdate.Raise();
  UpdateComponents(false);
  // Routines run between Update and LateUpdate, so LateUpdate sees what they changed.
  ResumeRoutines();
  UpdateComponents(true);
  lateFrame.Raise();
  compositor_->Render();
  FlushDestroyed();
  // A tick of the change clock after this point makes SecondsUntilNextFrame return 0.
  drawnChange_ = ChangeClock::Now();
  inFrame_ = false;
  if (quitAtFrameEnd_) {
    quitAtFrameEnd_ = false;
    Quit();
  }
}

Scene& Engine::CreateScene(const std::string& name) {
  scenes_.push_back(std::make_unique<Scene>(name));
  Scene& scene = *scenes_.back();
  scene.loaded_ = true;
  if (!activeScene_) activeScene_ = &scene;
  return scene;
}

Scene* Engine::FindScene(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

Scene& Engine::dontDestroyScene() {
  if (Scene* s = FindScene("DontDestroyOnLoad")) return *s;
  Scene* keepActive = activeScene_;
  Scene& s = CreateScene("DontDestroyOnLoad");
  activeScene_ = keepActive ? keepActive : &s;
  return s;
}

std::shared_ptr<AsyncOperation> Engine::QueueSceneLoad(const std::string& name,
                                                       std::function<void(Scene&)> builder) {
  auto op = std::make_shared<AsyncOperation>();
  pendingLoads_.push_back({name, std::move(builder), op, false});
  return op;
}

std::shared_ptr<AsyncOperation> Engine::QueueSceneUnload(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  pendingLoads_.push_back({name, nullptr, op, true});
  return op;
}

void Engine::LoadPendingScenes() {
  // Emptied before any work, so a load queued by a builder or a completion listener waits for the
  // next frame.
  auto pending = std::move(pendingLoads_);
  pendingLoads_.clear();
  for (auto& p : pending) {
    if (p.unload) {
      Scene* scene = FindScene(p.name);
      if (scene) {
        for (GameObject* root : scene->GetRootObjects()) RequestDestroy(root);
        // The objects must be gone before their scene is erased. This also flushes every other
        // destroy request that is waiting.
        FlushDestroyed();
        if (activeScene_ == scene) activeScene_ = nullptr;
        std::erase_if(scenes_, [&](auto& s) { return s.get() == scene; });
        // The loop does not stop at a match, so the last suitable scene wins: with A,
        // DontDestroyOnLoad and C left, C becomes active.
        if (!activeScene_)
          for (auto& s : scenes_)
            if (s->name() != "DontDestroyOnLoad") activeScene_ = s.get();
      }
    } else {
      // The new scene is active only while its builder runs, then the earlier one returns; with no
      // earlier one, the new scene stays active.
      Scene* previousActive = activeScene_;
      Scene& scene = CreateScene(p.name);
      activeScene_ = &scene;
      p.builder(scene);
      activeScene_ = previousActive && previousActive != &scene ? previousActive : &scene;
    }
    p.op->done_ = true;
    p.op->completed.Raise();
  }
}

void Engine::RegisterComponent(Component* component) {
  components_.push_back(component);
  toStart_.push_back(component);
}

void Engine::StartPendingComponents() {
  // Swapped, so the lists keep their buffers: inactive components wait on the list every frame.
  starting_.swap(toStart_);
  // A component registered by a Start call goes on toStart_ and waits for the next frame. Null
  // entries are components that FlushDestroyed removed during this loop.
  for (size_t i = 0; i < starting_.size(); ++i) {
    Component* c = starting_[i];
    if (!c || c->IsDestroyRequested() || c->started_) continue;
    if (!c->isActiveAndEnabled()) {
      toStart_.push_back(c);
      continue;
    }
    c->started_ = true;
    c->Start();
  }
  starting_.clear();
}

void Engine::UpdateComponents(bool late) {
  // The count is fixed first, so components registered during the pass are not visited, and
  // indexing survives the list being reallocated.
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c || !c->started_ || !c->WantsUpdate() || !c->isActiveAndEnabled()) continue;
    if (late) c->LateUpdate();
    else c->Update();
  }
}

// The engine holds the only lasting strong reference to the token, and the caller gets a weak one.
// Resetting the engine's reference is what stops a routine; its coroutine frame stays until
// FreeEndedRoutines, because a routine may stop itself while running.
std::weak_ptr<int> Engine::StartRoutine(Component* owner, Routine routine) {
  if (routine.Done()) return {};
  auto token = std::make_shared<int>(0);
  Routine::Handle h = routine.Release();
  routines_.push_back({h, owner, token});
  std::weak_ptr<int> weak = token;
  h.resume();  // runs until its first wait, as a routine does when started
  return weak;
}

void Engine::StopRoutine(const std::weak_ptr<int>& token) {
  auto t = token.lock();
  if (!t) return;
  for (auto& r : routines_)
    if (r.token == t) r.token.reset();
}

void Engine::StopRoutinesOf(const Component* owner) {
  for (auto& r : routines_)
    if (r.owner == owner) r.token.reset();
}

int Engine::runningRoutineCount() const {
  int n = 0;
  for (auto& r : routines_) n += r.token != nullptr && !r.handle.done();
  return n;
}

// Frame and time waits also need a later frame: with afterFrame 7, even a wait of zero seconds
// ends in frame 8 at the earliest. A condition has no such limit and may hold in the same frame.
bool Engine::RoutineReady(const Routine::promise_type& p, const RoutineClock& clock) {
  switch (p.wait) {
    case Routine::WaitKind::None: return true;
    case Routine::WaitKind::NextFrame: return clock.frameCount > p.afterFrame;
    case Routine::WaitKind::ScaledTime:
      return clock.frameCount > p.afterFrame && clock.scaledTime + kTimeEpsilon >= p.until;
    case Routine::WaitKind::RealTime:
      return clock.frameCount > p.afterFrame && clock.realTime + kTimeEpsilon >= p.until;
    case Routine::WaitKind::Predicate: return p.predicate && p.predicate();
    case Routine::WaitKind::Child: return false;
  }
  return false;
}

// Gives real seconds, negative when overdue. Scaled time until 12 with the clock at 10 and
// timeScale 0.5 is 4 seconds away; at timeScale 0 it never comes due.
double Engine::SecondsUntilRoutineDue(const Routine::promise_type& p) const {
  switch (p.wait) {
    case Routine::WaitKind::ScaledTime:
      if (timeScale <= 0) return std::numeric_limits<double>::infinity();
      return (p.until - clock_.scaledTime) / timeScale;
    case Routine::WaitKind::RealTime: return p.until - clock_.realTime;
    case Routine::WaitKind::Child: return std::numeric_limits<double>::infinity();
    default: return 0;  // the next frame, a condition, or nothing
  }
}

// A list with entries is not reason enough for a frame, since inactive components stay on it
// indefinitely.
bool Engine::ComponentWaitsToStart() const {
  return std::any_of(toStart_.begin(), toStart_.end(), [](const Component* c) {
    return c && !c->started_ && !c->IsDestroyRequested() && c->isActiveAndEnabled();
  });
}

// Returns 0 as soon as anything needs a frame, otherwise the shortest routine wait, capped by
// `limit`. Routines waiting on a condition count as due now, so they are polled every frame.
double Engine::SecondsUntilNextFrame(double limit) const {
  if (frameRequested_ || !pendingLoads_.empty() || ComponentWaitsToStart()) return 0;
  if (!destroyObjects_.empty() || !destroyComponents_.empty()) return 0;
  if (input_.AnyFingerDown() || !input_.touches().empty() || input_.textInputActive()) return 0;
  if (ChangeClock::Now() != drawnChange_ || compositor_->screenChanged() || compositor_->busy()) return 0;
  if (TweenRunner* tweens = TweenRunner::Current(); tweens && tweens->playingCount() > 0) return 0;
  double due = limit;
  for (const RunningRoutine& r : routines_) {
    if (!r.token || r.handle.done()) continue;
    Routine::Handle leaf = r.handle;
    while (leaf.promise().child) leaf = leaf.promise().child;
    due = std::min(due, SecondsUntilRoutineDue(leaf.promise()));
    if (due <= 0) return 0;
  }
  return due;
}

void Engine::RequestFrame() {
  frameRequested_ = true;
  // The waker runs under the lock, so it must not call RequestFrame or SetWaker itself; in return,
  // once SetWaker returns the old waker is no longer running.
  std::lock_guard<std::mutex> lock(wakerLock_);
  if (waker_) waker_();
}

void Engine::SetWaker(std::function<void()> waker) {
  std::lock_guard<std::mutex> lock(wakerLock_);
  waker_ = std::move(waker);
}

void Engine::ResumeRoutines() {
  // Routines started during this pass have already run to their first wait in StartRoutine, so
  // they are left for the next frame.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!routines_[i].token || routines_[i].handle.done()) continue;
    const Component* owner = routines_[i].owner;
    // Only a destroy request holds a routine back; one whose owner is merely inactive or disabled
    // keeps running.
    if (owner && (owner->IsDestroyRequested() || owner->gameObject()->IsDestroyRequested())) continue;
    // The list holds the outermost routine, but the innermost child is the one actually waiting.
    Routine::Handle leaf = routines_[i].handle;
    while (leaf.promise().child) leaf = leaf.promise().child;
    if (!RoutineReady(leaf.promise(), clock_)) continue;
    // Cleared before resuming, because the routine sets its next wait while it runs and clearing
    // afterwards would wipe it.
    leaf.promise().wait = Routine::WaitKind::None;
    leaf.promise().predicate = nullptr;
    leaf.resume();
  }
  FreeEndedRoutines();
}

// Finished and stopped routines are freed here, never from inside a running one.
void Engine::FreeEndedRoutines() {
  std::erase_if(routines_, [](RunningRoutine& r) {
    if (r.token && !r.handle.done()) return false;
    if (r.handle) r.handle.destroy();
    return true;
  });
}

void Engine::RequestDestroy(GameObject* object) {
  if (!object || object->IsDestroyRequested()) return;
  // Marks the whole subtree at once, so descendants report the request immediately, but queues
  // only the top object; FlushDestroyed walks the tree again. The list grows while it is walked,
  // hence the index.
  std::vector<GameObject*> tree{object};
  for (size_t i = 0; i < tree.size(); ++i) {
    tree[i]->RequestDestroy();
    for (Transform* c : tree[i]->transform()->children())
      if (!c->gameObject()->IsDestroyRequested()) tree.push_back(c->gameObject());
  }
  destroyObjects_.push_back(object);
  ChangeClock::Tick();
}

void Engine::RequestDestroy(Component* component) {
  if (!component || component->IsDestroyRequested()) return;
  component->destroyRequested_ = true;
  destroyComponents_.push_back(component);
  ChangeClock::Tick();
}

// Flushes everything queued so far, not just this object.
void Engine::DestroyNow(GameObject* object) {
  RequestDestroy(object);
  FlushDestroyed();
}

void Engine::FlushDestroyed() {
  // OnDisable and OnDestroy may request more destroys. Those land in the emptied lists and are
  // handled by another round.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto objects = std::move(destroyObjects_);
    auto loose = std::move(destroyComponents_);
    destroyObjects_.clear();
    destroyComponents_.clear();

    std::vector<GameObject*> dying;
    // Keeps each object to one entry when both a child and its ancestor were queued.
    std::unordered_set<GameObject*> dyingSet;
    for (GameObject* o : objects) {
      if (dyingSet.count(o)) continue;
      std::vector<GameObject*> tree{o};
      for (size_t i = 0; i < tree.size(); ++i) {
        if (!dyingSet.insert(tree[i]).second) continue;
        dying.push_back(tree[i]);
        for (Transform* c : tree[i]->transform()->children()) tree.push_back(c->gameObject());
      }
    }

    std::unordered_set<Component*> deadComponents;
    // Pairs the callbacks: OnDisable only after an enable, OnDestroy only after an awake. The flag
    // is cleared first, so OnDisable cannot run twice.
    auto finish = [&](Component* c) {
      StopRoutinesOf(c);
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
      deadComponents.insert(c);
    };
    for (GameObject* g : dying)
      for (size_t i = 0; i < g->components_.size(); ++i) finish(g->components_[i].get());
    for (Component* c : loose) {
      // Already finished along with its object.
      if (dyingSet.count(c->gameObject())) continue;
      finish(c);
      auto& list = c->gameObject()->components_;
      std::erase_if(list, [&](auto& p) { return p.get() == c; });
    }

    // Loose components have been freed by now, so entries are matched by address and never
    // dereferenced.
    for (Component*& c : components_)
      if (c && deadComponents.count(c)) c = nullptr;
    for (Component*& c : toStart_)
      if (c && deadComponents.count(c)) c = nullptr;
    // Only nulled, not erased, because StartPendingComponents may be partway through this list by
    // index.
    for (Component*& c : starting_)
      if (c && deadComponents.count(c)) c = nullptr;
    std::erase(components_, nullptr);
    std::erase(toStart_, nullptr);

    // A surviving parent must drop its link before the child is freed; links inside a dying tree
    // go with it.
    for (GameObject* g : dying)
      if (g->transform()->parent() && !dyingSet.count(g->transform()->parent()->gameObject()))
        g->transform()->DetachFromParent();
    for (auto& scene : scenes_)
      std::erase_if(scene->objects_, [&](auto& p) { return dyingSet.count(p.get()) > 0; });
  }
  FreeEndedRoutines();
}

void Engine::DeliverToComponents(const std::function<void(Component&)>& fn) {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->isActiveAndEnabled()) fn(*c);
  }
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  DeliverToComponents([&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SetFocused(bool focused) {
  DeliverToComponents([&](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  DeliverToComponents([](Component& c) { c.OnApplicationQuit(); });
}

// Asks listeners whether the app may close. Each may take a hold and answer later. With holds 1
// and 2, releasing 1 with proceed false cancels the close, but it is settled only when 2 is
// released too. A request after a cancelled close quits without asking, and repeats while one is
// pending are ignored.
void Engine::RequestClose() {
  if (quitRequested_ || quitAtFrameEnd_ || closePending_) return;
  if (closeCancelled_) {
    Log::Info("Engine: closing without asking again, since the last close was cancelled.");
    QuitWhenFrameEnds();
    return;
  }
  closePending_ = true;
  raisingClose_ = true;
  closeRequested.Raise();
  raisingClose_ = false;
  SettleClose();
}

// A hold taken before any close request also delays the next one that asks.
int Engine::HoldClose() {
  closeHolds_.push_back(++nextCloseToken_);
  return nextCloseToken_;
}

void Engine::ReleaseClose(int token, bool proceed) {
  auto it = std::find(closeHolds_.begin(), closeHolds_.end(), token);
  if (it == closeHolds_.end()) {
    Log::Warning("Engine: close hold " + std::to_string(token) + " is not held; nothing released.");
    return;
  }
  closeHolds_.erase(it);
  // Refusing matters only while a close is pending; otherwise the hold is simply dropped.
  if (!proceed && closePending_) {
    closeCancelled_ = true;
    Log::Info("Engine: the close was cancelled; the app stays open.");
  }
  if (!raisingClose_) SettleClose();
}

// A pending close is decided once nothing holds it; a listener that holds and releases while it
// hears the request must not let the close through before a later listener takes its own hold.
void Engine::SettleClose() {
  if (!closePending_ || !closeHolds_.empty()) return;
  closePending_ = false;
  if (!closeCancelled_) QuitWhenFrameEnds();
}

// Inside a frame the rest of it still runs, so no component hears of the quit halfway through.
void Engine::QuitWhenFrameEnds() {
  if (inFrame_) quitAtFrameEnd_ = true;
  else Quit();
}

void Engine::SetScreen(const ScreenFacts& screen) {
  screen_ = screen;
  // Input gets the new size before listeners hear of it, and the tick makes a new frame due.
  input_.SetScreenSize(screen_.width, screen_.height);
  ChangeClock::Tick();
  screenChanged.Raise();
}

}  // namespace eng
