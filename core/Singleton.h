// Scene singletons: a component type T that exists once in the loaded scenes and is reached through
// T::Instance(). The first access finds the instance in the scenes (an active one first) or creates
// "Manager <T>" for it; once an instance of T has been destroyed, Instance() answers null for the
// rest of the run.
#pragma once

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Object.h"

template <class T>
class Singleton : public eng::Component {
 public:
  static T* Instance() {
    if (applicationIsQuitting) {
      eng::Log::Warning("[Singleton] Instance '" + T::TypeName() +
                        "' is al verwijderd. Zal geen nieuwe aanmaken - return null.");
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (!_instance) FindOrCreate();
    return _instance.get();
  }

  // The name used in log lines and for a created object; a subclass may declare its own.
  static std::string TypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(typeid(T).name());
  }

  // Subclasses that override OnDestroy call this one too.
  void OnDestroy() override { applicationIsQuitting = true; }

  // Tests only: forgets the instance and the quitting mark, since every test builds a new engine.
  static void ResetForTests() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    _instance.reset();
    applicationIsQuitting = false;
  }

 private:
  static void FindOrCreate() {
    auto found = eng::Engine::Current()->FindComponents<T>();
    // Failing an active one, an inactive one: a manager under a hidden screen (the canvas while
    // the index shows) is still the one, where a new, empty one would take its place.
    if (found.empty()) found = eng::Engine::Current()->FindComponents<T>(true);
    if (found.size() > 1)
      eng::Log::Error("[Singleton] Instance '" + T::TypeName() +
                      "' staat meerdere keren in de scene, probeer de scene te heropenen of verwijder een instance.");
    if (!found.empty()) {
      _instance = found.front();
      return;
    }
    eng::GameObject* object = eng::GameObject::Create("Manager " + T::TypeName());
    _instance = object->AddComponent<T>();
    eng::GameObject::DontDestroyOnLoad(object);
  }

  // A weak handle, so a subclass that forgets the base OnDestroy leaves no dangling pointer.
  static inline eng::Ref<T> _instance;
  // Reentrant: T's Awake runs inside AddComponent and may itself ask for Instance().
  static inline std::recursive_mutex _lock;
  static inline std::atomic<bool> applicationIsQuitting = false;
};
