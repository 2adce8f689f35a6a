// The loading scene "_Loading": started first, it loads the main scene in the background, shows
// waiting messages meanwhile, and removes itself once that is done.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace eng {
class AsyncOperation;
class Scene;
class Text;
}  // namespace eng

class LoadingScene {
 public:
  // Makes the scene known to the scene manager by its name.
  static void Register();
  static void Build(eng::Scene& scene);
};

class LoadingApp : public eng::Component {
 public:
  // The loading screen stays at least this long, so that it is seen.
  static constexpr uint64_t MIN_FRAMES = 20;

  // Terms of the waiting messages.
  std::vector<std::string> _waitingProgressTextMsgs;
  float _waitForSecondsNextText = 5;
  eng::Text* _loadingText = nullptr;
  std::vector<std::string> _usedTextMsgs;
  // The scene loaded behind the loading screen; none when empty.
  std::string sceneToLoad;

  void Start() override;
  bool WantsUpdate() const override { return false; }

  // A message not shown yet in this run, at random; empty once every try hits a shown one.
  std::optional<std::string> GetNextRandomWaitingText(const std::vector<std::string>& textMsgs);
  void SeedForTests(uint32_t seed) { random_.seed(seed); }

 private:
  eng::Routine LoadScene();
  eng::Routine ShowWaitingMessages();

  std::mt19937 random_{std::random_device{}()};
};
