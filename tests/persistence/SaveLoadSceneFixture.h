// The canvas with saving, for the tests of saving and reopening: a ring page opened and coloured,
// the data folder's files as a user's disk would hold them, and reading back what a save wrote.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/ColoringPageModel.h"
#include "persistence/QuorvelIO.h"
#include "persistence/SaveLoad.h"
#include "platform/FileSystem.h"
#include "platform/Texture.h"
#include "platform/ui/Text.h"
#include "tests/canvas/CanvasSceneFixture.h"

namespace saving_test {

using eng::Color32;

// The ring page (200 x 200) sits centred on a 220 x 288 canvas: 10 pixels in, 44 up.
constexpr int kPage = 200;
constexpr int kCanvasWidth = 220, kCanvasHeight = 288;
constexpr int kPageLeft = 10, kPageBottom = 44;

class SavingScene : public canvas_test::CanvasScene {
 protected:
  SavingScene() {
    drawer = StartDispatcher();
    PopupManager* popups = PopupManager::Instance();
    eng::GameObject* notification = eng::GameObject::Create("NotificationPopup", ui->transform());
    notification->transform()->MakeRect();
    popups->NotificationText = notification->AddComponent<eng::Text>();
    popups->RegisterPopupScreen(PopupType::Notification, notification);
    popups->waitPanel = eng::GameObject::Create("WaitPanel", ui->transform());
    popups->waitPanel->SetActive(false);
  }
  ~SavingScene() override { eng::fs::ClearFaults(); }

  std::filesystem::path Data() const { return resources / "data"; }
  // The files of a folder of the data folder (the root without the settings and the log), sorted.
  std::vector<std::string> Files(const std::string& folder = "") const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Data() / folder, ignored)) {
      std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && name != "settings.txt" && !name.starts_with("mandala.log")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<uint8_t> Bytes(const std::string& relative) const {
    std::ifstream in(Data() / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Put(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    std::filesystem::create_directories((Data() / relative).parent_path());
    std::ofstream(Data() / relative, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
  }
  // A saved picture as a texture, RAW or PNG/JPEG by its name.
  std::shared_ptr<eng::Texture2D> Picture(const std::string& relative) const {
    return QuorvelIO::ImportImageToTexture(relative, QuorvelIO::ImageEncoding::Any, eng::TextureFormat::RGBA32,
                                           eng::FilterMode::Point);
  }

  void OpenRing() {
    WriteRingPage("ring");
    Open("ring");
  }
  void FillPagePixel(int x, int y, eng::Color color) {
    drawer->ChangeCurColor(color);
    Tap(OverPage(static_cast<float>(x), static_cast<float>(y), kPage));
  }
  std::shared_ptr<ColoringPageModel> OpenPage() const { return Coloring::Instance()->CurrentDrawing()->ColoringPage; }

  // Frames until the save has ended; the background writes are waited for in real time, since
  // the test's frames run far faster than a picture is compressed.
  void WaitWhileSaving() {
    for (int i = 0; i < 600 && saving->BusySaving(); ++i) {
      Frames(1);
      QuorvelIO::WaitForPendingWrites();
    }
  }
  // Leaving the canvas, as the home button or the back key does, and the save it starts.
  void Leave() {
    WindowManager::Instance()->CanvasToIndex();
    WaitWhileSaving();
  }
  // Opens a saved drawing as a gallery tile does.
  void Reopen(const std::string& name, ColoringPageTypes kind) {
    Coloring::Instance()->StartNormalColoring(std::make_shared<ColoringPageModel>(name, kind), true, true);
    Frames(6);
  }
  bool Logged(const std::string& text) const {
    return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

  DrawerMain* drawer = nullptr;
};

}  // namespace saving_test
