/*
 * Finds the image that carries a pencil's colour; a null pencil gives null.
 */
#include "colour/PencilImages.h"

#include "platform/GameObject.h"
#include "platform/ui/Image.h"

eng::Image* PencilImages::ImageOf(const eng::GameObject* pencil) {
  return pencil ? pencil->GetComponentInChildren<eng::Image>(true) : nullptr;
}
