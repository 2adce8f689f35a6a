// General helpers: tolerance comparison, freeing a scene object's sprite, turning escaped character
// codes ("\U0001F600") into UTF-8, and switching a list of scene objects on or off.
#pragma once

#include <string>
#include <vector>

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

class PindleTools {
 public:
  // True when baseInt - difference <= toBeChecked <= baseInt + difference.
  static bool IsAlmostEqual(int baseInt, int toBeChecked, int difference);
  // Takes the sprite off the renderer and frees its texture's drawing surface; the pixels go with the last owner.
  static void DeleteSpriteFromSceneObject(eng::SpriteRenderer* sprite);
  // Each backslash, "u" or "U" and exactly eight upper-case hexadecimal digits becomes that character in
  // UTF-8; codes that are no character (surrogates, above 10FFFF) stay as written.
  static std::string ConvertUTFCodesInString(const std::string& text);
  // Null entries are skipped; each change is logged with the object's name.
  static void SetActivationStateOfSceneObjects(const std::vector<eng::GameObject*>& objects, bool activationState);
};
