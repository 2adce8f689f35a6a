/*
 * Runs a state machine that reacts at once to changed parameters instead of polling each frame.
 * Setting a bool or trigger, or adding a transition, ends in Evaluate(), which calls Enter() for
 * each transition it takes; Enter() kills the old clip and builds the next. An empty current_
 * means no state has been entered, and that is what lets the default state in.
 */
#include "platform/ui/Animator.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/tween/Sequence.h"

namespace eng {

// Adding a known name again swaps its clip but keeps its place, so the default stays the same. A
// clip already playing goes on; the new one is used at the next entry.
void Animator::AddState(const std::string& name, Clip clip) {
  for (State& s : states_) {
    if (s.name == name) {
      s.clip = std::move(clip);
      return;
    }
  }
  states_.push_back({name, std::move(clip)});
}

void Animator::AddTransition(const std::string& from, const std::string& to, const std::string& parameter,
                             bool value) {
  transitions_.push_back({from, to, parameter, false, value});
  Evaluate();
}

void Animator::AddTriggerTransition(const std::string& from, const std::string& to, const std::string& trigger) {
  transitions_.push_back({from, to, trigger, true, false});
  Evaluate();
}

void Animator::SetBool(const std::string& name, bool value) {
  bools_[name] = value;
  Evaluate();
}

// A bool never set reads as false, so a transition waiting for false can hold from the beginning.
bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetTrigger(const std::string& name) {
  triggers_.insert(name);
  Evaluate();
}

void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }

bool Animator::Play(const std::string& state) {
  const State* s = FindState(state);
  if (!s || !isActiveAndEnabled()) {
    Log::Warning("Animator: cannot play state \"" + state + "\" on " + name() +
                 (s ? ", the animator is inactive" : ", no such state"));
    return false;
  }
  Enter(*s);
  // A transition that already holds may leave the requested state straight away; the result is
  // still true.
  Evaluate();
  return true;
}

bool Animator::IsClipPlaying() const { return clip_ && clip_->IsActive(); }

void Animator::OnEnable() {
  EnterDefaultIfNone();
  Evaluate();
}

// Repeats the work of OnEnable() for states added since then, and changes nothing if a state is
// current and no transition holds.
void Animator::Start() {
  EnterDefaultIfNone();
  Evaluate();
}

// Clearing current_ makes re-enabling start from the default state. Triggers are dropped, but
// bools keep their values.
void Animator::OnDisable() {
  if (clip_) clip_->Kill();
  clip_.reset();
  current_.clear();
  triggers_.clear();
}

const Animator::State* Animator::FindState(const std::string& name) const {
  for (const State& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

bool Animator::Holds(const Transition& t) const {
  // Without the check on `to`, a bool transition from any state would keep re-entering its own
  // target.
  bool fromHere = t.from == current_ || (t.from == kAnyState && t.to != current_);
  if (!fromHere) return false;
  return t.trigger ? triggers_.count(t.parameter) > 0 : GetBool(t.parameter) == t.value;
}

void Animator::Enter(const State& state) {
  if (clip_) clip_->Kill();
  clip_.reset();
  current_ = state.name;
  std::shared_ptr<Tween> tween = state.clip ? state.clip(*gameObject()) : nullptr;
  if (!tween) return;
  if (!tween->target()) tween->SetTarget(gameObject());
  if (tween->loops() < 0) {  // never ends by itself, so there is nothing to report
    clip_ = std::move(tween);
    return;
  }
  // A one-tween sequence carries the finish report, leaving the clip's own callbacks to the clip.
  auto wrapper = Sequence::Create();
  wrapper->Append(std::move(tween));
  wrapper->SetTarget(gameObject());
  // Kill() without completing does not fire OnComplete, so a clip cut short is not reported. The
  // name is copied because the state list may change before the clip ends.
  wrapper->OnComplete([this, name = state.name] { clipFinished.Raise(name); });
  clip_ = std::move(wrapper);
}

void Animator::EnterDefaultIfNone() {
  if (current_.empty() && !states_.empty() && isActiveAndEnabled()) Enter(states_.front());
}

void Animator::Evaluate() {
  if (!isActiveAndEnabled()) return;
  EnterDefaultIfNone();
  // Each state may be passed once per evaluation; more means the conditions form a loop.
  for (size_t hops = 0; hops <= states_.size(); ++hops) {
    const Transition* taken = nullptr;
    // The first match wins, so the order of adding is the priority.
    for (const Transition& t : transitions_) {
      if (Holds(t)) {
        taken = &t;
        break;
      }
    }
    if (!taken) return;
    // Consumed before the lookup, so a trigger leading to an unknown state is spent too and does
    // not warn again.
    if (taken->trigger) triggers_.erase(taken->parameter);
    const State* next = FindState(taken->to);
    if (!next) {
      Log::Warning("Animator: transition to unknown state \"" + taken->to + "\" on " + name());
      return;
    }
    Enter(*next);
  }
  // Reached after one transition more than there are states: three taken with two states.
  Log::Warning("Animator: transitions keep firing in a loop on " + name() + ", stopped in \"" + current_ + "\"");
}

}  // namespace eng
