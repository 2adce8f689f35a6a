// The consent panel of the first start: the privacy policy and the terms of use, with links to
// both (https only, through the popup manager) and a button that accepts them. It is no popup
// type: it stands apart from the popups and comes back at every gain of focus until accepted.
#pragma once

#include "platform/Component.h"

class PopupPrivacyPolicy : public eng::Component {
 public:
  bool WantsUpdate() const override { return false; }

  void Btn_Accept();
  void Btn_PrivacyPolicy();
  void Btn_TermsOfService();
  void ClosePopup();
};
