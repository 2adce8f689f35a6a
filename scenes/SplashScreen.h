// The splash panel over the index at start: the app's name on its background with a soft mark,
// covering the index and taking every tap until its SplashLoader hides it.
#pragma once

namespace eng {
class Transform;
}
class SplashLoader;

namespace SplashScreen {

// Builds the panel as the last child of `uiRoot`, so that it lies over everything built before it.
SplashLoader* Build(eng::Transform* uiRoot);

}  // namespace SplashScreen
