// Capturing the canvas through the saving camera: the rectangles of the open drawing, the paint
// layer and the finished drawing of a save, the created design, the share and puzzle pictures, and
// the records of the stamps and texts on it.
// The camera is switched on only while it renders, since the compositor redraws every active camera
// with a target each frame.
#include <cmath>
#include <random>

#include "canvas/CanvasBackground.h"
#include "canvas/FillDrawer.h"
#include "canvas/ZoomContainer.h"
#include "catalogue/InitColoringpageIndex.h"
#include "catalogue/RemoteSettings.h"
#include "chrome/PopupManager.h"
#include "core/AppOptions.h"
#include "decorations/DecorationEditing.h"
#include "persistence/RawContainer.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadCommit.h"
#include "persistence/SaveRecordsXml.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/ImageCodec.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/RenderTexture.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "session/Coloring.h"

namespace {

constexpr const char* kCreatedDesignLayer = "CreatedColoringPage";
constexpr int kJpegQuality = 100;
constexpr int kPngCompressionLevel = 1;  // encoded on the main thread, so fast over small

// nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfToEven(double value) { return static_cast<int>(std::nearbyint(value)); }

std::string Text(eng::Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

bool IsShown(const eng::Component* component) { return component && component->gameObject()->activeSelf(); }

// The layers a capture hides and shows again as they were.
struct LayerVisibility {
  // The overlays are judged by the first one alone and are later shown or hidden together by a
  // single call. A missing layer counts as hidden.
  bool lineArt, overlays, stampsAndTexts;
  static LayerVisibility Of(const CanvasBackground& layers) {
    return {IsShown(layers.CleanColoringPageRenderer()), IsShown(layers.cleanColoringPageOffsetOverlay1),
            layers.textAndStampContainer && layers.textAndStampContainer->activeSelf()};
  }
};

}  // namespace

// Without a zoom container the factor is 1, and without a loaded picture the records are asked for
// with a null transform, so that callee has to accept one.
StampAndTextRecords StampAndTextRecordsForSaving() {
  StampAndTextRecords records;
  CanvasBackground* layers = CanvasBackground::Instance();
  eng::SpriteRenderer* picture = layers ? layers->LoadedColoringPage() : nullptr;
  ZoomContainer* zoom = ZoomContainer::Instance();
  eng::Vec3 factor = zoom ? zoom->CurrentZoomFactor() : eng::Vec3::One();
  DecorationEditing::RecordsForSaving(picture ? picture->transform() : nullptr, {factor.x, factor.y}, records.stamps,
                                      records.texts);
  return records;
}

// For 1000 x 800 the share part is (20, 0, 960, 776) and the puzzle square (100, 0, 800, 800); for
// 800 x 1000 the square is (0, 100, 800, 800). An odd difference is cut down by the integer
// division, so a width of 1001 still starts the square at 100.
CaptureRectangles CaptureRectangles::ForCanvas(int width, int height) {
  CaptureRectangles r;
  r.canvas = {0, 0, width, height};
  r.share = {RoundHalfToEven(0.02 * width), 0, RoundHalfToEven(0.96 * width), RoundHalfToEven(0.97 * height)};
  int side = width > height ? height : width;
  r.puzzle = width > height ? eng::RectInt{(width - side) / 2, 0, side, side} : eng::RectInt{0, (height - side) / 2, side, side};
  return r;
}

// With no open drawing the size is 0 x 0 and the rectangles come out empty. Only the rectangles
// change here; the render target keeps its old size until PrepareCapture finds that it no longer
// fits.
void SaveLoad::setCanvasSizeAndRectangles() {
  Coloring* coloring = Coloring::Instance();
  const CurrentDrawingModel* drawing = coloring ? coloring->CurrentDrawing() : nullptr;
  eng::Vec2Int size = drawing ? drawing->DrawingSizeInt : eng::Vec2Int{};
  rectangles = CaptureRectangles::ForCanvas(size.x, size.y);
  eng::Log::Info("Saveload: canvas sizes set. X = " + std::to_string(size.x) + "  Y = " + std::to_string(size.y));
}

// The share and puzzle pictures are made when first asked for.
void SaveLoad::setSavingTexturesAndRectangles() {
  eng::Log::Info("TT2: setSavingTexturesAndRectangles");
  setCanvasSizeAndRectangles();
  // These were made for the previous rectangles, and CaptureAtZoomOne reuses a picture that
  // exists, so a stale one would have the wrong size.
  sharingTexture.reset();
  puzzleTexture.reset();
  const eng::RectInt& canvas = rectangles.canvas;
  if (canvas.Empty()) return;
  if (!RenderTextureFitsCanvas()) renderTexture = eng::RenderTexture::Create(canvas.width, canvas.height);
  if (savingCamera) savingCamera->SetTargetTexture(renderTexture);
}

bool SaveLoad::RenderTextureFitsCanvas() const {
  return renderTexture && renderTexture->width() == rectangles.canvas.width &&
         renderTexture->height() == rectangles.canvas.height;
}

// The camera is centred on the drawing at the zoom the caller chose; at zoom 1 it sees exactly it.
bool SaveLoad::PrepareCapture() {
  if (!RenderTextureFitsCanvas()) setSavingTexturesAndRectangles();
  ZoomContainer* zoom = ZoomContainer::Instance();
  if (!savingCamera || !renderTexture || !zoom) {
    eng::Log::Warning("SaveLoad: nothing to capture the drawing with");
    return false;
  }
  savingCamera->SetTargetTexture(renderTexture);
  // The middle is the average of two opposite corners: (1, 2) and (5, 8) give (3, 5). The camera
  // keeps its own z, so its distance to the drawing does not change.
  auto corners = zoom->transform()->GetWorldCorners();
  eng::Transform* camera = savingCamera->transform();
  camera->SetPosition({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, camera->position().z});
  // After a true result the camera is on and the caller must call EndCapture on each way out. A
  // false result leaves it as it was.
  savingCamera->gameObject()->SetActive(true);
  return true;
}

// Needs a successful PrepareCapture, which points the camera at renderTexture. The order is fixed:
// the render fills the target, ReadPixels copies `source` out of it to the corner (0, 0) of
// `into`, and Apply then takes up the copied pixels. `into` therefore has to be as large as
// `source`.
void SaveLoad::Capture(const eng::RectInt& source, eng::Texture2D& into) {
  savingCamera->Render();
  renderTexture->ReadPixels(into, source, 0, 0);
  into.Apply();
}

void SaveLoad::EndCapture() {
  if (savingCamera) savingCamera->gameObject()->SetActive(false);
}

// Renders the same canvas twice, first with only the paint showing and then with the layers the
// user sees. It expects the view at zoom 1, which StageSave sets beforehand and undoes afterwards.
// A false result makes StageSave mark the whole save as failed, so files already staged are not
// committed.
bool SaveLoad::ProcessSaveDrawing(SaveInProgress& save) {
  if (!PrepareCapture()) return false;
  const eng::RectInt& canvas = rectangles.canvas;
  auto paint = eng::Texture2D::Create(canvas.width, canvas.height, eng::TextureFormat::RGB24);
  auto finished = eng::Texture2D::Create(canvas.width, canvas.height, eng::TextureFormat::RGB24);
  if (!paint || !finished) {
    EndCapture();
    return false;
  }
  paint->filterMode = eng::FilterMode::Point;

  // A fill fading in would be saved half-faded, and the save marks the drawing as saved.
  if (FillDrawer* fill = FillDrawer::Instance()) fill->FinishFades();
  CanvasBackground* layers = CanvasBackground::Instance();
  // Read before anything is hidden, so that a layer that was already hidden stays out of the
  // finished picture and is not switched on by the save.
  LayerVisibility shown = LayerVisibility::Of(*layers);
  layers->SetVisibilityStampTextContainer(false);
  layers->SetVisibilityCleanColoringPage(false);
  layers->SetVisibiltyCleanColoringPageOffsetOverlay(false);
  Capture(rectangles.canvas, *paint);

  // This has to come before the second capture: it gives the canvas back its look and also puts
  // line art, stamps and texts into the finished picture.
  layers->SetVisibilityStampTextContainer(shown.stampsAndTexts);
  layers->SetVisibilityCleanColoringPage(shown.lineArt);
  layers->SetVisibiltyCleanColoringPageOffsetOverlay(shown.overlays);
  Capture(rectangles.canvas, *finished);
  EndCapture();
  ZoomContainer::Instance()->ZoomOut();
  eng::Log::Info("saveload: mat2 savingcamera position: " + Text(savingCamera->transform()->position()));
  if (mainCamera) eng::Log::Info("saveload: mat2 maincamera position: " + Text(mainCamera->transform()->position()));
  // Kept beyond the staging because SaveSucceeded makes the page's thumbnail sprite from it.
  save.finished = finished;

  if (UseRawPictureForm(RemoteSettings::Settings().save_as_raw)) {
    // FinishSave passes this list to Commit, so it has to belong to the form being staged: the raw
    // list here, the picture list below.
    save.otherFormFiles = FilesRemovedBeforeRawForm();
    return save.commit->StageRawPicture("_clean.raw", CopyRawTexture(*paint, true)) &&
           save.commit->StageRawPicture("_share.raw", CopyRawTexture(*finished, true));
  }
  save.otherFormFiles = FilesRemovedBeforePictureForm();
  // The paint layer is loaded again when the drawing is reopened, so it needs a lossless format.
  // The finished picture can be a JPEG, which loses a little even at quality 100.
  std::vector<uint8_t> png = eng::ImageCodec::EncodePng(*paint, kPngCompressionLevel);
  if (png.empty() || !save.commit->StageBytes("_clean.png", png)) {
    eng::Log::Warning("Error while saving _clean.png: " + std::string(png.empty() ? "the picture cannot be encoded"
                                                                                  : "the file cannot be written"));
    return false;
  }
  std::vector<uint8_t> jpeg = eng::ImageCodec::EncodeJpeg(*finished, kJpegQuality);
  if (jpeg.empty()) eng::Log::Warning("SaveLoad: the finished picture cannot be encoded as JPEG");
  return !jpeg.empty() && save.commit->StageBytes("_share.jpg", jpeg);
}

std::string SaveLoad::SaveCreatedMandala() {
  eng::Log::Info("Save Create Mandala without knowing name");
  PopupManager* popups = PopupManager::Instance();
  popups->ShowWait(true);
  // Seeded once per run. With a fixed seed the names come in the same order in each run, and the
  // loop below then steps past those already used. A fraction of 0.25 gives "mandala_250000000".
  static std::mt19937_64 random{AppOptions::Get().seed.value_or(std::random_device{}())};
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  std::string name = GetNameForCreatedMandala(fraction(random));
  // A name already on disk, or a deleted design's name, would hide or replace a design.
  auto used = [](const std::string& candidate) {
    return QuorvelIO::Exists(SUB_DIRECTORY_CREATED_MANDALA_CLEAN + "/" + candidate + ".png") ||
           InitColoringpageIndex::IsColoringPageDeleted(candidate);
  };
  while (used(name)) name = GetNameForCreatedMandala(fraction(random));
  // The overload takes the folder as part of the name, while the caller gets the bare name. Only
  // the failing path closes the wait popup here; after a success it is still showing.
  if (SaveCreatedMandala(SUB_DIRECTORY_CREATED_MANDALA_CLEAN + "/" + name)) return name;
  popups->ShowWait(false);
  popups->ShowNotificationBasedOnTerm("Popup_message_save_failed");
  return {};
}

bool SaveLoad::SaveCreatedMandala(const std::string& naam) {
  eng::Log::Info("SAVE CREATED Mandala");
  setCanvasSizeAndRectangles();
  ZoomContainer::Instance()->ResetZoom();
  auto design = eng::Texture2D::Create(rectangles.canvas.width, rectangles.canvas.height, eng::TextureFormat::ARGB32);
  // The texture is tested first, so a failed allocation returns before PrepareCapture has switched
  // the camera on. The uses of savingCamera below rely on PrepareCapture having refused a null
  // one.
  if (!design || !PrepareCapture()) return false;
  design->filterMode = eng::FilterMode::Point;
  uint32_t mask = savingCamera->cullingMask();
  eng::Color background = savingCamera->backgroundColor();
  // Only the design's layer is drawn, over a clear background, so uncovered pixels stay
  // transparent. That is why this texture has an alpha channel while the pictures of a save do
  // not.
  savingCamera->SetCullingMask(eng::Layers::Mask({kCreatedDesignLayer}));
  savingCamera->SetBackgroundColor(eng::Color::Clear());
  Capture(rectangles.canvas, *design);
  EndCapture();
  // Saves and shares use the same camera, so its settings go back before the encoding, where an
  // early return would otherwise skip them.
  savingCamera->SetCullingMask(mask);
  savingCamera->SetBackgroundColor(background);
  std::vector<uint8_t> png = eng::ImageCodec::EncodePng(*design, kPngCompressionLevel);
  if (png.empty()) {
    eng::Log::Warning("SaveLoad: the design cannot be encoded: " + naam);
    return false;
  }
  return QuorvelIO::SecureWriteBytes(naam + ".png", png);
}

// The camera sees exactly the drawing at zoom 1, so the view is set there for the capture and back.
void SaveLoad::CaptureAtZoomOne(const eng::RectInt& source, std::shared_ptr<eng::Texture2D>& into) {
  // `source` refers to a member of `rectangles`, so this call refreshes it too before the texture
  // is sized from it.
  setCanvasSizeAndRectangles();
  if (!into) into = eng::Texture2D::Create(source.width, source.height, eng::TextureFormat::RGB24);
  ZoomContainer* zoom = ZoomContainer::Instance();
  if (!into || !zoom) return;
  float zoomFactor = zoom->CurrentZoomFactor().x;
  zoom->SetZoom(1);
  // When the capture cannot be prepared the picture is not drawn, but the zoom is still put back
  // below.
  if (PrepareCapture()) {
    Capture(source, *into);
    EndCapture();
  }
  zoom->SetZoom(zoomFactor);
}

void SaveLoad::fetchTextureFullShare() {
  setCanvasSizeAndRectangles();
  CaptureAtZoomOne(rectangles.share, sharingTexture);
}

void SaveLoad::fetchTextureFullPuzzle() {
  setCanvasSizeAndRectangles();
  CaptureAtZoomOne(rectangles.puzzle, puzzleTexture);
}

// The render target stays, since saves need it too; CaptureAtZoomOne makes these two again at the
// next request.
void SaveLoad::RemoveUnUsedResources() {
  puzzleTexture.reset();
  sharingTexture.reset();
}
