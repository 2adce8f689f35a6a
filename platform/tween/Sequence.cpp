/*
 * Plays child tweens and callbacks from one list sorted by start time. The building methods check
 * that the sequence may still be edited, then add items or gaps and stretch duration_. During
 * play, Render turns a time within a loop into a timeline position, EnterLoop prepares a change of
 * loop, and StepTo walks from the last position to the new one, with ApplyAt seeking children and
 * firing callbacks at each stop. timeline_ carries the position over between calls, and comparing
 * it with the target gives the direction.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/Log.h"

namespace eng {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
}

Sequence::Sequence() { ease_ = Ease::Linear; }

std::shared_ptr<Sequence> Sequence::Create() {
  std::shared_ptr<Sequence> sequence(new Sequence());
  Register(sequence);
  return sequence;
}

bool Sequence::Accepts(const std::shared_ptr<Tween>& tween) {
  if (!Editable("adding to a sequence")) return false;
  const char* problem = nullptr;
  if (!tween) problem = "there is none";
  else if (tween.get() == this) problem = "a sequence cannot hold itself";
  else if (tween->nested_) problem = "it is in a sequence already";
  else if (tween->elapsed_ >= 0 || !tween->IsActive()) problem = "it has played already";
  else if (tween->loops_ < 0) problem = "it loops forever";
  if (!problem) return true;
  Log::Warning(std::string("Sequence: tween not added, ") + problem);
  return false;
}

void Sequence::Place(double start, std::shared_ptr<Tween> tween) {
  // From here on the child's timing setters refuse changes, so the span counted into duration_
  // below stays right.
  tween->nested_ = true;
  tween->parent_ = weak_from_this();
  duration_ = std::max(duration_, start + tween->Span());
  lastStart_ = start;
  // upper_bound puts an item after those with the same start, which keeps the order of adding.
  auto at = std::upper_bound(items_.begin(), items_.end(), start,
                             [](double s, const Item& item) { return s < item.start; });
  items_.insert(at, Item{start, std::move(tween), nullptr, false});
}

void Sequence::Shift(double seconds) {
  for (Item& item : items_) item.start += seconds;
  duration_ += seconds;
  lastStart_ += seconds;
}

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) {
  if (Accepts(tween)) Place(duration_, std::move(tween));
  return *this;
}

Sequence& Sequence::Join(std::shared_ptr<Tween> tween) {
  // After appending A of 2 s and B of 1 s, lastStart_ is 2, so the new tween starts with B.
  // Appended intervals and callbacks leave lastStart_ alone.
  if (Accepts(tween)) Place(lastStart_, std::move(tween));
  return *this;
}

Sequence& Sequence::Insert(float time, std::shared_ptr<Tween> tween) {
  if (Accepts(tween)) Place(std::max(0.0f, time), std::move(tween));
  return *this;
}

Sequence& Sequence::Prepend(std::shared_ptr<Tween> tween) {
  if (!Accepts(tween)) return *this;
  Shift(tween->Span());
  Place(0, std::move(tween));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (Editable("AppendInterval")) duration_ += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (Editable("PrependInterval")) Shift(std::max(0.0f, seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
  return InsertCallback(static_cast<float>(duration_), std::move(callback));
}

Sequence& Sequence::InsertCallback(float time, Callback callback) {
  if (!Editable("InsertCallback") || !callback) return *this;
  double start = std::max(0.0f, time);
  duration_ = std::max(duration_, start);
  auto at = std::upper_bound(items_.begin(), items_.end(), start,
                             [](double s, const Item& item) { return s < item.start; });
  items_.insert(at, Item{start, nullptr, std::move(callback), false});
  return *this;
}

void Sequence::Render(double time, int loop, bool fireCallbacks) {
  if (loop != renderedLoop_) EnterLoop(loop);
  double d = duration_;
  double t = std::clamp(time, 0.0, d);
  // The eased time is clamped because Back and Elastic curves leave the range 0 to 1.
  if (ease_ != Ease::Linear && d > 0)
    t = std::clamp(static_cast<double>(Evaluate(ease_, static_cast<float>(t / d), easeParameter_)) * d, 0.0, d);
  if (Backward(loop)) t = d - t;
  StepTo(t, fireCallbacks);
}

void Sequence::EnterLoop(int loop) {
  if (renderedLoop_ < 0) {
    // Starting below every item lets those at time 0 count as reached.
    timeline_ = -kInfinity;
  } else if (loop > renderedLoop_) {
    // A restarting loop first rewinds what the previous one played.
    if (!Backward(loop) && !Backward(renderedLoop_)) StepTo(0, false);
    timeline_ = Backward(loop) ? kInfinity : -kInfinity;
  } else {
    // Entered from its end while a parent plays backward: show the loop's end state first.
    StepTo(Backward(loop) ? 0 : duration_, false);
  }
  // Cleared after the silent steps above, since those can mark callbacks as fired without calling
  // them.
  for (Item& item : items_) item.fired = false;
  renderedLoop_ = loop;
}

void Sequence::StepTo(double to, bool fire) {
  if (to == timeline_) return;
  bool ascending = to > timeline_;
  double at = timeline_;
  // Stops at each item's boundaries so that a long frame still plays in order: with A from 0 to 2
  // and B from 2 to 3, a step from 1 to 5 stops at 2, 3 and 5.
  for (;;) {
    double next = to;
    auto consider = [&](double v) {
      if (ascending ? (v > at && v < next) : (v < at && v > next)) next = v;
    };
    for (const Item& item : items_) {
      consider(item.start);
      if (item.tween) consider(item.start + item.tween->Span());
    }
    timeline_ = next;
    ApplyAt(next, ascending, fire);
    if (!Alive() || next == to) return;
    at = next;
  }
}

void Sequence::ApplyAt(double time, bool ascending, bool fire) {
  auto apply = [&](Item& item) {
    if (!item.tween) {
      bool reached = ascending ? time >= item.start : time <= item.start;
      if (reached && !item.fired) {
        // Set even when fire is false, so a silent pass uses up the callback until the next change
        // of loop.
        item.fired = true;
        if (fire) item.callback();
      }
      return;
    }
    Tween& child = *item.tween;
    if (time < item.start && child.elapsed_ < 0) return;  // not reached yet: leave its value alone
    // A child starting at 2 with span 1 gets 0.5 at time 2.5 and stays at 1 from time 3 on.
    double e = std::clamp(time - item.start, 0.0, child.Span());
    if (e != child.elapsed_) child.Seek(e, fire);
  };
  if (ascending) {
    for (size_t i = 0; i < items_.size() && Alive(); ++i) apply(items_[i]);
  } else {
    for (size_t i = items_.size(); i-- > 0 && Alive();) apply(items_[i]);
  }
}

void Sequence::Release() {
  Tween::Release();
  for (Item& item : items_)
    if (item.tween) item.tween->Release();
  items_.clear();
}

}  // namespace eng
