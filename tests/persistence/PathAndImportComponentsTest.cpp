/*
 * Tests two components added to scene objects: one publishes the folder that drawings are saved
 * in, the other unpacks an archive from the resources into the data folder. The fixture holds an
 * engine and a scene for the objects to live in. The resource root is set through a static call,
 * so each import test sets it for itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PersistenceTest.h"
#include "persistence/PindlesPath.h"
#include "persistence/UnzipSavedFilesForTesting.h"
#include "platform/Engine.h"
#include "platform/Resources.h"

namespace {

class Components : public PersistenceTest {
 protected:
  eng::Engine engine;
  // Must stay declared after engine: members are initialised in order of declaration, and the
  // scene is made by the engine.
  eng::Scene& scene = engine.CreateScene("Test");
};

TEST_F(Components, OnTheDesktopTheSavingPathIsTheDataFolderAndIsStored) {
  // Adding the component is enough; the static paths and the stored setting are read without a
  // further call.
  eng::GameObject::Create("paths")->AddComponent<PindlesPath>();
  EXPECT_EQ(PindlesPath::SavingDataPath(), eng::Application::persistentDataPath());
  EXPECT_EQ(PindlesPath::InternalPath(), eng::Application::persistentDataPath());
  EXPECT_EQ(eng::Settings::GetString("savingdatapath"), eng::Application::persistentDataPath());
}

TEST_F(Components, TheTestDataImportUnpacksSavedFilesIntoTheDataFolderOnly) {
  // Lies beside the data folder, so the archive can only be found below root if the import copied
  // it there. TearDown does not remove this folder; the test does so itself.
  std::string resources = root + "-resources";
  std::filesystem::create_directories(resources);
  std::filesystem::copy_file(std::string(MANDALA_TEST_FIXTURES) + "/persistence/savedfiles.zip",
                             resources + "/savedfiles.zip");
  eng::Resources::SetRoot(resources);
  QuorvelIO::CreateDirectory("");
  auto* importer = eng::GameObject::Create("import")->AddComponent<UnzipSavedFilesForTesting>();
  EXPECT_TRUE(importer->UnzipSavedFiles());
  EXPECT_TRUE(Has("savedfiles.zip"));
  EXPECT_TRUE(Has("clear/coloring_19_05_12_10_11_12.xml"));
  EXPECT_TRUE(Has("clear/coloring_19_05_12_10_11_12_share.jpg"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root).parent_path() / "outside.txt"));
  EXPECT_TRUE(log.Contains("outside.txt"));
  EXPECT_TRUE(log.Contains("Unzip data to: " + root + "/"));
  eng::Resources::SetRoot("");
  std::filesystem::remove_all(resources);
}

TEST_F(Components, TheImportWithoutTheResourceFailsWithALogLine) {
  eng::Resources::SetRoot("");
  auto* importer = eng::GameObject::Create("import")->AddComponent<UnzipSavedFilesForTesting>();
  EXPECT_FALSE(importer->UnzipSavedFiles());
  EXPECT_TRUE(log.Contains("savedfiles"));
}

}  // namespace
