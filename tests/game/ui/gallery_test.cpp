// The gallery scene builds, navigates through its buttons and renders headless. With
// PLANETEE_GALLERY_SHOTS set to a folder it also writes screenshots there for a look by eye.
#include <cstdlib>
#include <string>

#include "Scenes/UIGalleryScene.h"
#include "UI/Popups/InformationPopup.h"
#include "UI/PushButton.h"
#include "UIFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Assets.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"

namespace uitest {
namespace {

class GalleryTest : public UIFixture {
protected:
    void SetUp() override {
        // The base set-up goes first because it resets the runtime to which the render hook is
        // added below.
        UIFixture::SetUp();
        engine::Display::Options options;
        options.headless = true;
        ASSERT_TRUE(engine::Display::Open(options));
        ASSERT_TRUE(engine::Assets::LoadManifest(std::string(PLANETEE_BINARY_DIR) + "/assets/art/manifest.json"));
        engine::AudioClip::SetFolder(std::string(PLANETEE_BINARY_DIR) + "/assets/audio");
        engine::Runtime::Instance().AddHook(engine::Phase::Render, [] { engine::RenderSystem::Instance().Render(); });
        engine::SceneManager::Instance().Register("UIGallery", Game::Scenes::BuildUIGalleryScene);
        engine::SceneManager::Instance().LoadScene("UIGallery");
        ui = engine::Runtime::Instance().FindObjectOfType<Game::UI::AUIManager>();
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        // The runtime is reset while the display is still open, and the display closes last.
        UIFixture::TearDown();
        engine::Display::Close();
    }
    // Looks for a button by object name among those active in the hierarchy, so a button on a
    // hidden screen does not count; with several matches the last one found is pressed. It calls
    // the button directly, without going through a pointer event. A failed assertion leaves only
    // this helper, and the test goes on.
    void Press(const std::string& name) {
        Game::UI::PushButton* found = nullptr;
        for (auto* b : engine::Runtime::Instance().FindObjectsOfType<Game::UI::PushButton>())
            if (b->gameObject()->name() == name && b->gameObject()->activeInHierarchy()) found = b;
        ASSERT_NE(found, nullptr) << "no shown button " << name;
        found->Press();
    }
    void Shot(const char* name) {
        // Without the variable nothing is written, so an ordinary run leaves no files.
        const char* folder = std::getenv("PLANETEE_GALLERY_SHOTS");
        if (!folder) return;
        EXPECT_TRUE(engine::Display::SaveScreenshot(std::string(folder) + "/" + name + ".png"));
    }
    // Hides the base fixture's ui, which stays null here because BuildScene is not called; this
    // one points to the manager the gallery scene made.
    Game::UI::AUIManager* ui = nullptr;
};

TEST_F(GalleryTest, OpensStacksAndClosesItsScreens) {
    Frames(60);
    ASSERT_NE(ui->currentPanel, nullptr);
    EXPECT_EQ(ui->currentPanel, ui->rootPanel);
    Shot("gallery_home");

    Press("Info");
    Frames(10);
    EXPECT_NE(dynamic_cast<Game::UI::InformationPopup*>(ui->activePopup), nullptr);
    Shot("gallery_info");
    Press("Confirm");  // replaces the information popup
    Frames(10);
    Shot("gallery_confirm");
    ui->Back();
    EXPECT_EQ(ui->activePopup, nullptr);
    Press("Gift");
    Frames(10);
    Shot("gallery_gift");
    ui->Back();
    Press("Busy");
    Frames(10);
    Shot("gallery_busy");
    // With the ten frames before, about 2.7 s have passed since the press, by when the processing
    // popup has gone away without a back action.
    Frames(150);
    EXPECT_FALSE(ui->m_processingPopup->gameObject()->activeSelf());

    Press("Panels");
    Press("Forward");
    Frames(10);
    // Panels and Forward each leave one panel behind, so two steps back are needed: the Back
    // button takes one and the manager call the other.
    EXPECT_EQ(ui->previousPanels.Count(), 2);
    Shot("gallery_deep");
    Press("Back");
    ui->Back();
    EXPECT_EQ(ui->currentPanel, ui->rootPanel);
    ui->Back();  // at the root: the scene explains it
    EXPECT_NE(ui->activePopup, nullptr);
    // Closes the popup that the back action at the root opened, so the next press starts from the
    // bare panel.
    ui->Back();

    Press("Video ad");
    Frames(10);
    Shot("gallery_ad");
    Press("Close");  // greyed out while the video plays
    Frames(2);
    EXPECT_NE(engine::GameObject::Find("EditorRewardedVideo"), nullptr);
    // Six seconds at 60 frames each, enough for the video to finish and for Close to work.
    Frames(6 * 60);
    Shot("gallery_ad_end");
    Press("Close");
    Frames(2);
    EXPECT_EQ(engine::GameObject::Find("EditorRewardedVideo"), nullptr);
}

}  // namespace
}  // namespace uitest
