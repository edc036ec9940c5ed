#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Canvas;
}

namespace Game::Scene {
class ASceneManager;
}

namespace Game::UI {

class AUIPanel;
class AUIPopup;
class ProcessingPopup;

// The scene's UI manager: looks its panels and popups up by class, keeps one active popup and a
// history of panels, and turns the back key into the back action. It shows and hides the
// screens the scene built; it creates and destroys nothing.
class AUIManager : public engine::Component {
public:
    // A small stack kept in a list, bottom first. Pop and Peek give T{} when it is empty.
    template <typename T>
    class Stack {
    public:
        Stack() = default;
        Stack(const Stack& other) = default;
        void Push(T item) { m_items.push_back(item); }
        T Pop() {
            if (m_items.empty()) return T{};
            T top = m_items.back();
            m_items.pop_back();
            return top;
        }
        T Peek() const { return m_items.empty() ? T{} : m_items.back(); }
        void Remove(const T& item) {
            for (auto it = m_items.begin(); it != m_items.end(); ++it)
                if (*it == item) {
                    m_items.erase(it);
                    return;
                }
        }
        void Clear() { m_items.clear(); }
        int Count() const { return static_cast<int>(m_items.size()); }
        const T& operator[](int index) const { return m_items[static_cast<size_t>(index)]; }
        auto begin() const { return m_items.begin(); }
        auto end() const { return m_items.end(); }

    private:
        std::vector<T> m_items;
    };
    // A class as the history stores it; null is "no class".
    using Type = const std::type_info*;

    // Set in the scene.
    std::vector<AUIPanel*> m_panels;
    std::vector<AUIPopup*> m_popups;
    ProcessingPopup* m_processingPopup = nullptr;

    Scene::ASceneManager* sceneManager = nullptr;
    std::map<std::type_index, AUIPanel*> panels;
    Stack<Type> previousPanels;
    AUIPanel* currentPanel = nullptr;
    AUIPanel* rootPanel = nullptr;
    std::map<std::type_index, AUIPopup*> popups;
    AUIPopup* activePopup = nullptr;
    engine::Canvas* canvas = nullptr;

    void Awake() override;
    void Start() override {}
    void Update() override;
    void OnDestroy() override;
    virtual void OnBackPreviousPanel();

    AUIPanel* OpenPanel(const std::type_info& type, bool pushHistory, bool additive);
    AUIPanel* OpenPanel(AUIPanel* panel, bool pushHistory = true, bool additive = false);
    template <typename T>
    T* OpenPanel(bool pushHistory = true, bool additive = false) {
        return static_cast<T*>(OpenPanel(typeid(T), pushHistory, additive));
    }
    AUIPanel* OpenPanelAllTime(const std::type_info& type);
    template <typename T>
    T* OpenPanelAllTime() {
        return static_cast<T*>(OpenPanelAllTime(typeid(T)));
    }
    void ClosePanel(const std::type_info& type);
    template <typename T>
    void ClosePanel() {
        ClosePanel(typeid(T));
    }
    template <typename T>
    T* GetPanel() {
        return static_cast<T*>(FindPanel(typeid(T)));
    }
    void ReOpenPreviousPanel();
    void SetCurrentPanelAsRoot();
    void Back();
    void OnLeaveRootPanel();

    AUIPopup* OpenPopup(const std::type_info& type);
    AUIPopup* OpenPopup(AUIPopup* popup);
    template <typename T>
    T* OpenPopup() {
        return static_cast<T*>(OpenPopup(typeid(T)));
    }
    void ClosePopup(const std::type_info& type);
    template <typename T>
    void ClosePopup() {
        ClosePopup(typeid(T));
    }
    template <typename T>
    T* GetPopup() {
        return static_cast<T*>(FindPopup(typeid(T)));
    }
    void CloseActivePopup(bool forceClose = false);
    void OpenProcessingPopup(const std::string& message);
    void CloseProcessingPopup();

    // Whether the scene registered a panel or popup of this class.
    bool HasPanel(const std::type_info& type) const { return panels.count(std::type_index(type)) != 0; }
    bool HasPopup(const std::type_info& type) const { return popups.count(std::type_index(type)) != 0; }

    void SetSceneManager(Scene::ASceneManager* manager) { sceneManager = manager; }
    void SetActivePopup(AUIPopup* popup);
    void OnPopupClosed(AUIPopup* popup);

    // Raised with the class name of each panel and popup the manager shows (the home placeholder
    // and the always-shown panels excepted): the round report lists them.
    static inline engine::Event<const std::string&> onScreenOpened;
    // Opens the registered panel (with history) or popup whose class is named `name` and shows it
    // with sample content; false when the scene has none of that name.
    bool OpenSampleByName(const std::string& name);

    // The unqualified name of a class ("MainPanel" for Game::Scene::MainScene::UI::MainPanel).
    static std::string ClassName(const std::type_info& type);

private:
    // The registered instance, or a thrown error naming the manager and the missing class.
    AUIPanel* FindPanel(const std::type_info& type) const;
    AUIPopup* FindPopup(const std::type_info& type) const;
    void RegisterPanels();
    void RegisterPopups();
    void OnBackKey() { m_backPressed = true; }

    bool m_backPressed = false;
};

}  // namespace Game::UI
