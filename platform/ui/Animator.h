// Animation controllers: named states whose clips are tweens built on the animator's object,
// boolean parameters and triggers, and transitions between states on them. Entering a state plays
// its clip; an event tells when a clip ends by itself. Built on the tweens (platform/tween/).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"

namespace eng {

class GameObject;
class Tween;

class Animator : public Component {
 public:
  // Builds the tween or sequence a state plays on `object`; an empty clip plays nothing.
  using Clip = std::function<std::shared_ptr<Tween>(GameObject& object)>;
  // Names every state as a transition's origin (a transition never leads from a state to itself).
  static constexpr std::string_view kAnyState = "*";

  // The first state added is the default, entered when the animator first runs or is re-enabled.
  void AddState(const std::string& name, Clip clip = {});
  // From `from` to `to` while the bool `parameter` equals `value`.
  void AddTransition(const std::string& from, const std::string& to, const std::string& parameter, bool value);
  // From `from` to `to` when `trigger` is set; taking the transition consumes the trigger.
  void AddTriggerTransition(const std::string& from, const std::string& to, const std::string& trigger);

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // A trigger stays set until a transition takes it or it is reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // Enters `state` now, restarting its clip; false (with a warning) for an unknown state or while
  // the animator is inactive.
  bool Play(const std::string& state);

  // Empty until the animator has entered its default state.
  const std::string& currentState() const { return current_; }
  bool IsClipPlaying() const;

  // Raised with the state's name when its clip ends by itself (not when a transition cuts it short).
  Event<const std::string&> clipFinished;

  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  struct State {
    std::string name;
    Clip clip;
  };
  struct Transition {
    std::string from, to, parameter;
    bool trigger;
    bool value;
  };
  const State* FindState(const std::string& name) const;
  bool Holds(const Transition& transition) const;
  void Enter(const State& state);
  void EnterDefaultIfNone();
  // Takes the transitions that hold, one after another, until none does.
  void Evaluate();

  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::map<std::string, bool> bools_;
  std::set<std::string> triggers_;
  std::string current_;
  std::shared_ptr<Tween> clip_;
};

}  // namespace eng
