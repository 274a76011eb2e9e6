// The result screen: the win or lose variant with its effects, a score label and a
// button that goes on to the next level. It switches the result camera on while
// shown (and the gameplay camera off, with hideGameplay). The button handler is
// removed from the button it was added to, even if the result changed meanwhile.
#pragma once

#include <string>
#include <vector>

#include "game/WindowsManager/WindowBase.h"

namespace engine {
class Button;
class TextLabel;
class ParticleEffect;
}  // namespace engine

class Window_Result : public TELO::WindowsManager::WindowBase {
    ENGINE_COMPONENT(Window_Result)

    void Reflect(engine::FieldVisitor& v) override;

    void Show() override;
    void Hide() override;
    void GoToGamePlay();

protected:
    void OnStart() override;

private:
    bool hideGameplay = false;
    engine::Handle<engine::SceneObject> _winHolder;
    engine::Handle<engine::Button> _winButton;
    engine::Handle<engine::SceneObject> _loseHolder;
    engine::Handle<engine::Button> _loseButton;
    engine::Handle<engine::TextLabel> _scoreTextHolder;
    std::string _scoreText = "score";
    std::vector<engine::Handle<engine::ParticleEffect>> winParticles;
    std::vector<engine::Handle<engine::ParticleEffect>> loseParticles;
    engine::Handle<engine::Button> _buttonWithHandler;
};
