// Panel navigation, popup activity and the back action of the scene's UI manager.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "UIFixture.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"

namespace uitest {
namespace {

using Game::UI::AUIManager;

class UIManagerTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        BuildScene();
        // Each test starts with Home as root and current panel and with nothing in the history.
        ui->OpenPanel<HomePanel>();
    }
};

TEST_F(UIManagerTest, RegistrationHidesEveryScreenAndTheFirstPanelBecomesRoot) {
    EXPECT_EQ(ui->canvas, canvas);
    EXPECT_EQ(ui->rootPanel, home);
    EXPECT_EQ(ui->currentPanel, home);
    EXPECT_TRUE(Shown(home));
    for (const engine::Component* c : std::initializer_list<const engine::Component*>{shop, locked, plain, gift, quit})
        EXPECT_FALSE(Shown(c));
    // Registration gives panels and popups alike a pointer back to their manager.
    EXPECT_EQ(home->UIManager, ui);
    EXPECT_EQ(gift->UIManager, ui);
}

TEST_F(UIManagerTest, HistoryGoesBackAndForward) {
    ui->OpenPanel<ShopPanel>();
    EXPECT_FALSE(Shown(home));
    EXPECT_TRUE(Shown(shop));
    ASSERT_EQ(ui->previousPanels.Count(), 1);
    // The history holds types, not panel objects. They are compared by value, since the language
    // does not promise a single type_info object per type.
    EXPECT_EQ(*ui->previousPanels.Peek(), typeid(HomePanel));

    ui->Back();
    EXPECT_TRUE(Shown(home));
    EXPECT_FALSE(Shown(shop));
    EXPECT_EQ(ui->currentPanel, home);
    // Going back takes Home off the history and does not put Shop on it, so there is no way
    // forward except opening Shop again.
    EXPECT_EQ(ui->previousPanels.Count(), 0);

    // Forward again, then back through the on-screen path.
    EXPECT_EQ(ui->OpenPanel<ShopPanel>(), shop);
    EXPECT_EQ(ui->currentPanel, shop);
    ui->ReOpenPreviousPanel();
    EXPECT_EQ(ui->currentPanel, home);
    EXPECT_EQ(scene->quits, 0);
}

TEST_F(UIManagerTest, AdditiveAndUnrememberedOpenings) {
    // The first argument opens the panel on top of the current one, the second remembers. Shop
    // appears but Home stays shown and current. The one history entry is Home's: it is still there
    // after Shop is closed, which would have removed an entry of Shop's class.
    ui->OpenPanel<ShopPanel>(true, true);
    EXPECT_TRUE(Shown(home));
    EXPECT_TRUE(Shown(shop));
    EXPECT_EQ(ui->currentPanel, home);
    EXPECT_EQ(ui->previousPanels.Count(), 1);

    ui->ClosePanel<ShopPanel>();
    ui->OpenPanel<LockedPanel>(false, false);
    EXPECT_TRUE(Shown(home));  // neither hidden nor remembered
    EXPECT_EQ(ui->currentPanel, locked);
    EXPECT_EQ(ui->previousPanels.Count(), 1);
}

TEST_F(UIManagerTest, ClosingRemovesTheClassFromAnywhereInTheHistory) {
    ui->OpenPanel<ShopPanel>();
    ui->OpenPanel<LockedPanel>();
    ui->OpenPanel<ShopPanel>();
    // The panels left so far are Home, Shop and Locked, from the bottom up, with Shop current.
    // Closing Shop takes out the middle entry and keeps the order of the others, giving Home,
    // Locked.
    ASSERT_EQ(ui->previousPanels.Count(), 3);
    ui->ClosePanel<ShopPanel>();
    ASSERT_EQ(ui->previousPanels.Count(), 2);
    EXPECT_EQ(*ui->previousPanels[0], typeid(HomePanel));
    EXPECT_EQ(*ui->previousPanels[1], typeid(LockedPanel));
    EXPECT_EQ(ui->currentPanel, shop);  // not changed by ClosePanel
}

TEST_F(UIManagerTest, ClosingTheRootPanelIsRefusedWithTheWarning) {
    // The process id keeps test processes that run side by side from writing to the same file.
    const std::string log = (std::filesystem::temp_directory_path() / ("planetee_ui_warning_" + std::to_string(::getpid()) + ".log")).string();
    ASSERT_TRUE(engine::Log::SetFile(log));
    ui->ClosePanel<HomePanel>();
    engine::Log::SetFile("");
    EXPECT_TRUE(Shown(home));
    EXPECT_EQ(ui->currentPanel, home);
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    EXPECT_NE(text.str().find("TestUIManager - You attempting to close manually the root panel"), std::string::npos)
        << text.str();
    std::filesystem::remove(log);
}

TEST_F(UIManagerTest, BackAtTheRootReachesOnQuitUnlessThePanelBlocksIt) {
    ui->Back();
    EXPECT_EQ(scene->quits, 1);

    ui->OpenPanel<LockedPanel>();
    // Locked refuses the back action, so neither the history, which holds Home, nor the scene gets
    // it, and the quit count stays at one.
    ui->Back();
    EXPECT_EQ(ui->currentPanel, locked);
    EXPECT_EQ(scene->quits, 1);
}

TEST_F(UIManagerTest, TheBackKeyActsOnceInTheNextFrame) {
    ui->OpenPanel<ShopPanel>();
    // The key is only noted here; the manager acts on it during the next frame, so Shop is still
    // current on the following line.
    engine::App::InjectBack();
    EXPECT_EQ(ui->currentPanel, shop);
    Frames(1);
    EXPECT_EQ(ui->currentPanel, home);
    // A second frame shows that the key was used up. Were it handled again, Home is the root by
    // now and the scene would count a quit.
    Frames(1);
    EXPECT_EQ(scene->quits, 0);
}

// The back action serves one layer per call: the processing popup first, then the active popup,
// and panels or the scene only when neither is open. Here the first call leaves Gift alone, the
// second closes it, and the quit count stays at zero.
TEST_F(UIManagerTest, BackWithTheProcessingPopupOnlyHidesIt) {
    ui->OpenPopup<GiftPopup>();
    ui->OpenProcessingPopup("Loading video...");
    EXPECT_TRUE(Shown(processing));
    EXPECT_EQ(ui->activePopup, gift);  // never the active popup
    // BuildScene gives the processing popup no message label, so opening it with a text has to
    // work with this pointer null.
    EXPECT_EQ(processing->m_message, nullptr);

    ui->Back();
    EXPECT_FALSE(Shown(processing));
    EXPECT_TRUE(Shown(gift));
    EXPECT_EQ(ui->activePopup, gift);

    ui->Back();
    EXPECT_FALSE(Shown(gift));
    EXPECT_EQ(ui->activePopup, nullptr);
    EXPECT_EQ(scene->quits, 0);
}

TEST_F(UIManagerTest, APopupThatIsNotClosableIgnoresBackButNotForce) {
    ui->OpenPopup<PlainPopup>();
    // PlainPopup does not derive from AClosablePopup, so back leaves it open. The action still
    // ends there and does not fall through to the panels or to the scene.
    ui->Back();
    EXPECT_TRUE(Shown(plain));
    EXPECT_EQ(ui->activePopup, plain);
    EXPECT_EQ(scene->quits, 0);
    ui->CloseActivePopup(true);
    EXPECT_FALSE(Shown(plain));
    EXPECT_EQ(plain->closes, 1);
    EXPECT_EQ(ui->activePopup, nullptr);
}

TEST_F(UIManagerTest, PopupBReplacesPopupAWithAsOnClosed) {
    int closed = 0;
    EXPECT_EQ(ui->OpenPopup<GiftPopup>(), gift);
    gift->onClosed.Add([&] { ++closed; });
    // Opening a second popup closes the first as a normal close would, so the handlers of Gift run
    // before this call returns.
    ui->OpenPopup<PlainPopup>();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Shown(gift));
    EXPECT_EQ(ui->activePopup, plain);
    EXPECT_FALSE(gift->onClosed.HasHandlers());  // one-shot
    EXPECT_FALSE(gift->onPopupClosed.HasHandlers());

    // Opening the one already shown only returns it.
    EXPECT_EQ(ui->OpenPopup<PlainPopup>(), plain);
    // Still zero, so the popup was not closed and opened again behind the caller's back.
    EXPECT_EQ(plain->closes, 0);
}

TEST_F(UIManagerTest, ClosingAPopupShowsTheCurrentPanelAgain) {
    ui->OpenPopup<GiftPopup>();
    // Home is hidden without the manager knowing, so the check below passes only if closing the
    // popup shows the current panel actively.
    home->gameObject()->SetActive(false);
    gift->Close();
    EXPECT_TRUE(Shown(home));
    EXPECT_EQ(ui->activePopup, nullptr);
}

// Going back from a confirm popup counts as the answer no: decline and closed are each raised once
// and confirm is not. Hiding then drops the handlers of both answers, including the confirm
// handler that never ran, so they cannot fire at a later opening.
TEST_F(UIManagerTest, AConfirmPopupClosedByBackDeclinesOnce) {
    ui->OpenPopup<QuitPopup>();
    int declines = 0, confirms = 0, closed = 0;
    quit->onDecline.Add([&] { ++declines; });
    quit->onConfirm.Add([&] { ++confirms; });
    quit->onClosed.Add([&] { ++closed; });
    ui->Back();
    EXPECT_EQ(declines, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(confirms, 0);
    EXPECT_FALSE(quit->onConfirm.HasHandlers());
    EXPECT_FALSE(quit->onDecline.HasHandlers());

    // Accepting keeps it open and keeps the handlers until it is hidden.
    ui->OpenPopup<QuitPopup>();
    quit->onConfirm.Add([&] { ++confirms; });
    quit->OnAcceptButtonPressed();
    quit->OnAcceptButtonPressed();
    // Confirm was not raised in the first round, so the two come from the two presses; the popup
    // does not limit itself to one answer.
    EXPECT_EQ(confirms, 2);
    EXPECT_TRUE(Shown(quit));
    ui->ClosePopup<QuitPopup>();
    EXPECT_FALSE(quit->onConfirm.HasHandlers());
    // No decline handler was added for the second opening, so this is still the count from the
    // first.
    EXPECT_EQ(declines, 1);
}

TEST_F(UIManagerTest, UnregisteredClassesFailWithTheMessageAndChangeNothing) {
    ui->OpenPanel<ShopPanel>();
    ui->OpenPopup<GiftPopup>();
    // Runs one call and compares the exception's text exactly; a call that returns normally is
    // reported as a failure.
    auto expectFailure = [](auto call, const char* message) {
        try {
            call();
            ADD_FAILURE() << "no error for " << message;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), message);
        }
    };
    const char* panel = "TestUIManager - Do not have panel [UnregisteredPanel].";
    const char* popup = "TestUIManager - Do not have popup [UnregisteredPopup].";
    expectFailure([&] { ui->OpenPanel<UnregisteredPanel>(); }, panel);
    // The panel lookup must fail in the same way whatever the additive and remember arguments are.
    expectFailure([&] { ui->OpenPanel<UnregisteredPanel>(false, true); }, panel);
    expectFailure([&] { ui->OpenPanelAllTime<UnregisteredPanel>(); }, panel);
    expectFailure([&] { ui->ClosePanel<UnregisteredPanel>(); }, panel);
    expectFailure([&] { ui->GetPanel<UnregisteredPanel>(); }, panel);
    expectFailure([&] { ui->OpenPopup<UnregisteredPopup>(); }, popup);
    expectFailure([&] { ui->ClosePopup<UnregisteredPopup>(); }, popup);
    expectFailure([&] { ui->GetPopup<UnregisteredPopup>(); }, popup);

    // The starting state was chosen so that a half-done call would show: Shop is current, Home is
    // hidden and in the history, and Gift is open. A failed lookup must come before anything is
    // hidden, pushed or closed.
    EXPECT_EQ(ui->currentPanel, shop);
    EXPECT_EQ(ui->previousPanels.Count(), 1);
    EXPECT_EQ(ui->activePopup, gift);
    EXPECT_TRUE(Shown(shop));
    EXPECT_FALSE(Shown(home));
    EXPECT_TRUE(Shown(gift));
    EXPECT_EQ(ui->GetPanel<ShopPanel>(), shop);
    EXPECT_EQ(ui->GetPopup<QuitPopup>(), quit);
}

TEST(UIManagerStack, PopAndPeekOnEmptyGiveTheEmptyValue) {
    AUIManager::Stack<AUIManager::Type> stack;
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_EQ(stack.Peek(), nullptr);
    stack.Push(&typeid(int));
    stack.Push(&typeid(float));
    stack.Push(&typeid(int));
    // From the bottom the stack is int, float, int. Removing int takes the lowest one and leaves
    // float, int, so index 0 is float and the top is still int.
    stack.Remove(&typeid(int));  // the first from the bottom
    AUIManager::Stack<AUIManager::Type> copy(stack);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy[0], &typeid(float));
    EXPECT_EQ(copy.Pop(), &typeid(int));
    // Popping from the copy leaves the original with both entries, so the two do not share
    // storage.
    EXPECT_EQ(stack.Count(), 2);
}

// The manager's messages need this short form, such as [UnregisteredPanel] without its namespace.
TEST(UIManagerClassName, DropsTheNamespaces) {
    EXPECT_EQ(AUIManager::ClassName(typeid(Game::UI::InformationPopup)), "InformationPopup");
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// Checks closing from within a close. The decline handler closes the popup, which raises onClosed,
// whose handler calls Close again, all before OnDeclineButtonPressed returns. Each handler must
// still run once; if the events were raised anew on the way, the counts would pass one or the
// calls would not end.
TEST_F(UIManagerTest, AnswerHandlersThatCloseThePopupRunOnce) {
    ui->OpenPopup<QuitPopup>();
    int declines = 0, closed = 0;
    quit->onDecline.Add([&] {
        ++declines;
        ui->ClosePopup<QuitPopup>();
    });
    quit->onClosed.Add([&] {
        ++closed;
        quit->Close();
    });
    quit->OnDeclineButtonPressed();
    EXPECT_EQ(declines, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Shown(quit));
}

}  // namespace
}  // namespace uitest
