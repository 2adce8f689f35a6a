/*
 * Passes the wanted visibility to the picker's animator, or logs a warning when none is set.
 */
#include "catalogue/ShowColorPagePicker.h"

#include "platform/Log.h"
#include "platform/ui/Animator.h"

void ShowColorPagePicker::ShowPickerPage(bool Shown) {
  if (!colorPagePicker) {
    eng::Log::Warning("ShowColorPagePicker: no page picker to show");
    return;
  }
  colorPagePicker->SetBool(SHOWN_PARAMETER, Shown);
}
