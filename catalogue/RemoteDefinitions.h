// The remote settings the system reads, each with its built-in default; one field per key, named
// as the key. Fields() lists them in declaration order with their types, so a delivered document
// can be applied field by field.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

struct RemoteDefinitions {
  int64_t start_delay = 2;
  int64_t start_freq = 2;
  int64_t min_seconds_before_first_promoscreen = 240;
  int64_t min_seconds_between_promoscreens = 180;
  int64_t min_memory_for_review = 1000;
  int64_t min_screenheight_for_review = 1000;
  int64_t seconds_before_first_video_ad = 90;
  int64_t seconds_between_interstitials = 30;
  int64_t hours_for_first_finish_notification = 24;
  int64_t hours_for_second_finish_notification = 72;
  std::string colorbar_version = "ComplexPencils";
  std::string our_apps;
  std::string competitors;
  std::string interstitial_mode = "before";
  std::string analytics_services = "local";
  std::string analytics_mode = "events";
  std::string popup_at_start = "none";
  std::string popup_at_back_to_index = "Review";
  std::string popup_at_app_close = "SpecificApp";
  std::string popup_at_interstitial_close;
  std::string popup_at_back_from_opened_ad;
  std::string specific_app_packagename = "com.jigmora.animals";
  std::string puzzle_package_name = "com.jigmora.jigsaw";
  bool show_tutorial = true;
  bool save_as_raw = true;
  bool use_push_notifications_for_finish = true;
  bool use_push_notifications_for_new_pages = true;
  bool use_scheduled_release_of_pages = true;
  bool use_design_button_on_index = true;  // the theme's use_design_button_on_index
  bool puzzle_button_active = true;

  // The overrides of a beta build: promotions and adverts come at once.
  void SetBetaTestValues();

  using Member = std::variant<int64_t RemoteDefinitions::*, std::string RemoteDefinitions::*,
                              bool RemoteDefinitions::*, double RemoteDefinitions::*>;
  struct Field {
    const char* key;
    Member member;
    // Package ids name store links and the share recipient, so only well-formed ids are taken.
    bool packageIds = false;
  };
  static std::span<const Field> Fields();

  // The delivered text converted to the field's type and stored; false (nothing stored) when it
  // does not convert, with `reason` saying why.
  bool Store(const Field& field, std::string_view text, std::string& reason);
  // The field's value as text (logs, script state).
  std::string Text(const Field& field) const;
};

// A comma-separated list of package ids, each like "com.example.app"; empty lists none.
bool IsPackageIdList(std::string_view text);
