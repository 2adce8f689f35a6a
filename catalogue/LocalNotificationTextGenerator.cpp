/*
 * Builds a reminder's title and text from term keys. Each public getter hands its key lists and
 * prefixes to Pick, which steps both counters, joins prefix and key with a dot and has the two
 * terms translated. The counters persist between calls, so the result depends on the picks made
 * before, whatever their kind.
 */
#include "catalogue/LocalNotificationTextGenerator.h"

#include <random>

#include "chrome/LanguageManager.h"
#include "chrome/PindleTools.h"
#include "core/AppOptions.h"

namespace {

std::function<int()> drawForTests;

std::string Translated(const std::string& term) {
  return PindleTools::ConvertUTFCodesInString(LanguageManager::GetTranslatedText(term));
}

}  // namespace

int LocalNotificationTextGenerator::titleCounter = 0;
int LocalNotificationTextGenerator::textCounter = 0;
std::string LocalNotificationTextGenerator::titleTranslationKey;
std::string LocalNotificationTextGenerator::textTranslationKey;

NotificationTitleText LocalNotificationTextGenerator::GetGeneralNotification() {
  return Pick(generalTitlePrefix, GeneralTitleKeys, generalTextPrefix, GeneralTextKeys);
}

NotificationTitleText LocalNotificationTextGenerator::GetDailyNotification() {
  return Pick(dailyTitlePrefix, DailyTitleKeys, dailyTextPrefix, DailyTextKeys);
}

NotificationTitleText LocalNotificationTextGenerator::GetNewNotification() {
  return Pick(newTitlePrefix, NewTitleKeys, newTextPrefix, NewTextKeys);
}

NotificationTitleText LocalNotificationTextGenerator::GetGeneralOrDailyNotification() {
  // Of the hundred equally likely draws, 0 to 39 give a general text and 40 to 99 a daily one, so
  // six in ten are daily.
  return Draw() >= DAILY_FROM_DRAW ? GetDailyNotification() : GetGeneralNotification();
}

void LocalNotificationTextGenerator::SetDrawForTests(std::function<int()> draw) { drawForTests = std::move(draw); }

void LocalNotificationTextGenerator::Reset() {
  titleCounter = 0;
  textCounter = 0;
  titleTranslationKey.clear();
  textTranslationKey.clear();
}

// The counters step before they are read, so the first pick of a run takes position 1.
NotificationTitleText LocalNotificationTextGenerator::Pick(std::string_view titlePrefix,
                                                           std::span<const std::string_view> titles,
                                                           std::string_view textPrefix,
                                                           std::span<const std::string_view> texts) {
  // A counter left beyond a shorter list by another kind starts that list again.
  if (++titleCounter >= static_cast<int>(titles.size())) titleCounter = 0;
  // Lists of unequal length make the pairs drift: after Reset, general picks take title and text
  // positions 1 and 1, 2 and 2, 3 and 0, 0 and 1, repeating after 12 picks.
  if (++textCounter >= static_cast<int>(texts.size())) textCounter = 0;
  titleTranslationKey = std::string(titlePrefix) + "." + std::string(titles[titleCounter]);
  textTranslationKey = std::string(textPrefix) + "." + std::string(texts[textCounter]);
  return {Translated(titleTranslationKey), Translated(textTranslationKey)};
}

// With --seed the picks repeat from run to run; otherwise each draw uses a fresh generator.
int LocalNotificationTextGenerator::Draw() {
  // The test's number is used unchecked, so the test must keep to the range itself.
  if (drawForTests) return drawForTests();
  std::uniform_int_distribution<int> hundred(0, 99);
  if (std::optional<uint64_t> seed = AppOptions::Get().seed) {
    // Being static, the generator is seeded once, from the seed's low 32 bits; later calls
    // continue its sequence, and Reset does not rewind it.
    static std::mt19937 seeded(static_cast<uint32_t>(*seed));
    return hundred(seeded);
  }
  std::mt19937 fresh(std::random_device{}());
  return hundred(fresh);
}
