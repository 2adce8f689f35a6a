// The saving component's life cycle and the save itself: when saves happen (leaving the canvas,
// pausing, closing the window), the saving routine, and what a save that succeeded or failed
// leaves behind. Capturing is in SaveLoadCapture.cpp, loading in SaveLoadLoading.cpp and
// thumbnails in SaveLoadThumbnails.cpp.
#include "persistence/SaveLoad.h"

#include <utility>

#include "canvas/DrawerMain.h"
#include "canvas/InputKeyManager.h"
#include "canvas/ZoomContainer.h"
#include "chrome/Analytics.h"
#include "chrome/PopupManager.h"
#include "chrome/SettingsTheme.h"
#include "colour/ComplexColorbar.h"
#include "persistence/SaveLoadCommit.h"
#include "persistence/SaveRecordsXml.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"

SaveLoad::SaveInProgress::SaveInProgress() : coloringScreen(ScreenName::NormalColoring) {}
SaveLoad::SaveInProgress::~SaveInProgress() = default;

namespace {

constexpr const char* kSaveFailedTerm = "Popup_message_save_failed";

bool IsCleanKind(ColoringPageTypes kind) { return SaveLoad::SavedKindOf(kind) != kind; }

bool CanvasIsActive() {
  WindowManager* windows = WindowManager::Instance();
  return windows && windows->ActiveScreen() == ScreenType::canvas;
}

bool CreatorIsActive() {
  WindowManager* windows = WindowManager::Instance();
  return windows && windows->ActiveScreen() == ScreenType::MandalCreator;
}

}  // namespace

SaveLoad::SaveLoad() = default;
SaveLoad::~SaveLoad() = default;

void SaveLoad::Awake() {
  CreateSavingFolders();
  SaveCommit::RemoveStaleTemporaries(SavingFolders());
  WindowManager::OnBeforeScreenChange.Add([this](ScreenType from, ScreenType to) { OnBeforeScreenChange(from, to); },
                                          this);
  eng::Engine::Current()->closeRequested.Add([this] { OnCloseRequested(); }, this);
  ColoringPageModel::SetThumbnailSource(this);
  ListenToTouchDown(true);
}

// The other managers may be gone already, so a save still writing is only committed.
void SaveLoad::OnDestroy() {
  if (saveInProgress && savingSuccess) saveInProgress->commit->Commit(saveInProgress->otherFormFiles);
  saveInProgress.reset();
  WindowManager::OnBeforeScreenChange.Remove(this);
  if (eng::Engine* engine = eng::Engine::Current()) engine->closeRequested.Remove(this);
  ColoringPageModel::SetThumbnailSource(nullptr);
  ListenToTouchDown(false);
  Singleton<SaveLoad>::OnDestroy();
}

// The app may be stopped at any moment in the background, so the save ends before the pause does.
void SaveLoad::OnApplicationPause(bool paused) {
  if (!paused || !CanvasIsActive()) return;
  DrawerMain* drawer = DrawerMain::Instance();
  if (!drawer || drawer->BoolCanvasClear()) return;
  eng::Log::Info("Save image due to pausing game..");
  SaveTotalDrawing(false);
  FinishSaveNow();
}

void SaveLoad::OnBeforeScreenChange(ScreenType from, ScreenType to) {
  if (from == ScreenType::canvas && to != ScreenType::canvas) {
    eng::Log::Info("Test1: SaveLoad: Start Saving from OnScreenChange");
    SaveTotalDrawing(true);
  }
  StopBatchedDownloads();
  if (to == ScreenType::canvas) {
    // A flag left set by a save routine that was stopped would block every later save.
    if (!saveRoutine.Running()) busySaving = false;
    ListenToTouchDown(false);
    return;
  }
  ListenToTouchDown(to != ScreenType::MandalCreator);
}

void SaveLoad::SaveTotalDrawing(bool savingDueToScreenChange) {
  if (busySaving) {
    eng::Log::Info("SaveLoad: wait ... busy");
    return;
  }
  eng::Log::Info("SaveLoad: SaveTotalDrawing... Go!");
  busySaving = true;
  savingSuccess = true;
  saveRoutine = StartRoutine(SaveRoutine(savingDueToScreenChange, ++saveCount));
}

// With the simple theme a design on the creator's screen, or one that did not change, is not written.
bool SaveLoad::SkipsWriting() const {
  if (!SettingsTheme::IsSimpleTheme()) return false;
  DrawerMain* drawer = DrawerMain::Instance();
  return CreatorIsActive() || !drawer || !drawer->BoolSaveNecessary();
}

eng::Routine SaveLoad::SaveRoutine(bool savingDueToScreenChange, uint64_t id) {
  auto drawingToSave = [this]() -> CurrentDrawingModel* {
    Coloring* coloring = Coloring::Instance();
    DrawerMain* drawer = DrawerMain::Instance();
    CurrentDrawingModel* drawing = coloring ? coloring->CurrentDrawing() : nullptr;
    if (!drawing || !drawing->ColoringPage || !drawer) return nullptr;
    bool changed = drawer->BoolSaveNecessary() ||
                   drawing->ColoringPage->ColoringPageType == ColoringPageTypes::CleanCreatedMandala;
    return changed && !SkipsWriting() ? drawing : nullptr;
  };
  if (!drawingToSave()) {
    busySaving = false;
    co_return;
  }
  auto save = std::make_unique<SaveInProgress>();
  save->id = id;
  save->savingDueToScreenChange = savingDueToScreenChange;
  if (WindowManager* windows = WindowManager::Instance()) save->coloringScreen = windows->CurrentScreenName();
  if (savingDueToScreenChange) {
    PopupManager::Instance()->ShowWait(true);
    co_await eng::NextFrame{};
  }
  CurrentDrawingModel* drawing = drawingToSave();
  if (!drawing) {
    busySaving = false;
    if (savingDueToScreenChange) PopupManager::Instance()->ShowWait(false);
    co_return;
  }
  StageSave(*save, *drawing);
  saveInProgress = std::move(save);
  while (saveInProgress && saveInProgress->id == id && !saveInProgress->commit->WritesDone()) co_await eng::NextFrame{};
  if (saveInProgress && saveInProgress->id == id) FinishSave();
}

// A fresh page becomes a saved drawing under its base name, then every file is staged at zoom 1.
void SaveLoad::StageSave(SaveInProgress& save, CurrentDrawingModel& drawing) {
  ZoomContainer* zoom = ZoomContainer::Instance();
  zoom->ResetZoom();
  ColoringPageModel& page = *drawing.ColoringPage;
  std::string baseName = GetColoringFileName(page.ColoringPageType, page.Name);
  if (IsCleanKind(page.ColoringPageType)) {
    page.ColoringPageType = SavedKindOf(page.ColoringPageType);
    page.Name = baseName;
  }
  save.page = drawing.ColoringPage;
  save.commit = std::make_unique<SaveCommit>(GetOriginalFolderBasedOnColoringType(page.ColoringPageType) + baseName);
  if (!IsSafeName(baseName)) {
    savingSuccess = false;
    return;
  }
  float zoomFactor = zoom->CurrentZoomFactor().x;
  zoom->SetZoom(1);
  // Once the records cannot be written the save has failed; capturing would only delay saying so.
  if (!SaveStampsAndTexts(save) || !ProcessSaveDrawing(save)) savingSuccess = false;
  zoom->SetZoom(zoomFactor);
}

void SaveLoad::FinishSaveNow() {
  if (!saveInProgress) return;
  saveInProgress->commit->WaitForWrites();
  FinishSave();
}

void SaveLoad::FinishSave() {
  std::unique_ptr<SaveInProgress> save = std::move(saveInProgress);
  if (savingSuccess && save->commit->Commit(save->otherFormFiles))
    SaveSucceeded(*save);
  else
    SaveFailed(*save);
}

bool SaveLoad::SaveStampsAndTexts(SaveInProgress& save) {
  StampAndTextRecords records = StampAndTextRecordsForSaving();
  return save.commit->StageText(".xml", WriteStampRecords(records.stamps)) &&
         save.commit->StageText("_text.xml", WriteTextRecords(records.texts));
}

void SaveLoad::AssignSortingOrders(std::vector<StampSaveObject>& stamps, std::vector<TextSaveObject>& texts) {
  int32_t order = 0;
  for (size_t i = 0; i < stamps.size() || i < texts.size(); ++i) {
    if (i < stamps.size()) stamps[i].sortingOrder = order++;
    if (i < texts.size()) texts[i].sortingOrder = order++;
  }
}

void SaveLoad::SaveSucceeded(const SaveInProgress& save) {
  savedInThisSession = true;
  Analytics::LogEvent("saved");
  Coloring* coloring = Coloring::Instance();
  CurrentDrawingModel* open = coloring ? coloring->CurrentDrawing() : nullptr;
  // The drawing may have been replaced while its files were written; its flags are not ours then.
  if (open && open->ColoringPage == save.page) {
    if (!CreatorIsActive())
      if (ComplexColorbar* bar = ComplexColorbar::Instance())
        bar->SaveColorHistory(QuorvelIO::RemovePathFromFilePath(save.commit->savePath()));
    if (DrawerMain* drawer = DrawerMain::Instance()) drawer->SetBoolSaveNecessary(false);
  }
  if (save.savingDueToScreenChange) {
    PopupManager::Instance()->ShowWait(false);
    eng::Log::Info("AfterSave: close waitpanel");
  }
  std::shared_ptr<eng::Sprite> sprite;
  if (save.finished) {
    eng::Rect whole{0, 0, static_cast<float>(save.finished->width()), static_cast<float>(save.finished->height())};
    sprite = eng::Sprite::Create(save.finished, whole, {0.5f, 0.5f}, 1.0f);
  }
  OnColoringSaved.Raise(save.commit->savePath(), save.page->ColoringPageType, sprite);
  if (save.page->IsSavedDrawing()) {
    save.page->SetThumbnail(sprite);
    save.page->SetReleaseTime(ColoringPageModel::Now());
    save.page->MoveToTopOfPage();
  }
  eng::Log::Info("Saving ended...");
  busySaving = false;
}

void SaveLoad::SaveFailed(const SaveInProgress& save) {
  eng::Log::Info("SaveLoad: Cleanup Saving Mandala");
  savingSuccess = false;
  busySaving = false;
  PopupManager* popups = PopupManager::Instance();
  popups->ShowWait(false);
  popups->ShowNotificationBasedOnTerm(kSaveFailedTerm);
  // The drawing stays unsaved; after leaving, it comes back rather than being cleared.
  if (save.savingDueToScreenChange && !CanvasIsActive())
    if (WindowManager* windows = WindowManager::Instance()) windows->ReturnToCanvas(save.coloringScreen);
}

// Closing runs the pause save and waits for it; a failed save keeps the window with its notification.
void SaveLoad::OnCloseRequested() {
  int token = eng::Engine::Current()->HoldClose();
  StartRoutine(CloseAfterSave(token));
}

// The window is going, so the save's writes are waited for at once; only a save on leaving that has
// not captured yet needs its frame.
eng::Routine SaveLoad::CloseAfterSave(int token) {
  DrawerMain* drawer = DrawerMain::Instance();
  bool saving = busySaving || (CanvasIsActive() && drawer && !drawer->BoolCanvasClear());
  if (!busySaving && saving) SaveTotalDrawing(false);
  FinishSaveNow();
  while (busySaving) {
    co_await eng::NextFrame{};
    FinishSaveNow();
  }
  bool saved = !saving || savingSuccess;
  if (!eng::Settings::Save()) eng::Log::Warning("SaveLoad: the settings could not be written before closing");
  eng::Engine::Current()->ReleaseClose(token, saved);
}

void SaveLoad::ListenToTouchDown(bool listen) {
  if (InputKeyManager* previous = touchSource.get()) previous->OnTouchDown.Remove(this);
  touchSource.reset();
  if (!listen) return;
  InputKeyManager* input = InputKeyManager::Instance();
  if (!input) return;
  touchSource = input;
  input->OnTouchDown.Add([this] { OnTouchDown(); }, this);
}
