/*
 * Makes the game's types known to the engine's registry in three groups: settings assets,
 * components and class-wide events. Assets and components are registered by type alone, while an
 * event is registered as a text name tied to the static event object that the game code raises.
 * The includes supply the full class definitions this needs, since a forward declaration would not
 * give access to a static event member.
 */
#include "game/GameTypes.h"

#include "game/Animations/AnimationSettingsObject.h"
#include "game/Animations/TweenAppendSequence.h"
#include "game/CameraSystem/CameraManager.h"
#include "game/Core/Levels/LevelsData.h"
#include "game/Core/Levels/LevelsSetting.h"
#include "game/GameFlow/GameManager.h"
#include "game/GameFlow/LevelController.h"
#include "game/GameWindows/FireWarning.h"
#include "game/GameWindows/FoamProgress.h"
#include "game/GameWindows/LoadoutHud.h"
#include "game/GameWindows/SteerHint.h"
#include "game/GameWindows/Window_Gameplay.h"
#include "game/GameWindows/Window_Menu.h"
#include "game/GameWindows/Window_Result.h"
#include "game/Gameplay/BuoyancyFIeld.h"
#include "game/Gameplay/CustomDestructionAnimator.h"
#include "game/Gameplay/EndOfLevelController.h"
#include "game/Gameplay/EquipUpgrade.h"
#include "game/Gameplay/FinalBlock.h"
#include "game/Gameplay/FollowingFire.h"
#include "game/Gameplay/ForceField.h"
#include "game/Gameplay/IPickUpAbleItem.h"
#include "game/Gameplay/InputController.h"
#include "game/Gameplay/Obstacle.h"
#include "game/Gameplay/ObstacleSign.h"
#include "game/Gameplay/ObstaclesManager.h"
#include "game/Gameplay/ObstaclesSettings.h"
#include "game/Gameplay/PickAbleIngredient.h"
#include "game/Gameplay/PickUpAbleManager.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerSettingsOBJ.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "game/Gameplay/ToolSettings.h"
#include "game/Gameplay/ToolsUpgrade.h"
#include "game/InputSystem/BackgroundController.h"
#include "game/InputSystem/InputManager.h"
#include "game/InputSystem/PointerEventTrigger.h"
#include "game/PlayerStats/PlayerStatistics.h"
#include "game/Pool/Pool.h"
#include "game/Sound/SoundManager.h"
#include "game/Vibrator/HapticFeedback.h"
#include "game/Vibrator/VibrationSwitch.h"
#include "game/Vibrator/Vibrator.h"
#include "game/Vibrator/VibratorController.h"
#include "game/Visual/BlowFeedback.h"
#include "game/Visual/Cameras/CameraShake.h"
#include "game/Visual/Cameras/CameraUnit.h"
#include "game/Visual/Cameras/CamerasManager.h"
#include "game/Visual/Cameras/FireFraming.h"
#include "game/Visual/FireCrackle.h"
#include "game/Visual/PlacingConfetti.h"
#include "game/Visual/SprayAim.h"
#include "game/Visual/VFX.h"
#include "game/Visual/VFXController.h"
#include "game/WindowsManager/WindowManager.h"

// A new asset type, component or content event needs its include above and its own line here to
// reach the registry through this function. Plain helpers such as LevelPlayWatch, which a
// component holds as a member, and interfaces such as IClearable have no line.
void RegisterGameTypes(engine::TypeRegistry& registry) {
    // The assets refer to one another: GameManager requires a LevelsData, whose entries point to
    // LevelsSetting assets, and each of those names the template object to copy.
    registry.RegisterSettingsAsset<TELO::Core::Levels::LevelsSetting>();
    registry.RegisterSettingsAsset<TELO::Core::Levels::LevelsData>();
    registry.RegisterSettingsAsset<PlayerSettingsOBJ>();
    registry.RegisterSettingsAsset<ToolSettings>();
    registry.RegisterSettingsAsset<ObstaclesSettings>();
    // The preset type that TweenAppendSequence can take its group list or its default click group
    // from.
    registry.RegisterSettingsAsset<TELO::Animations::AnimationSettingsObject>();

    // These two work as a pair: GameManager picks the level asset and LevelController, found
    // through its Instance, builds it. Both derive from SceneSingleton, so a second one in the
    // same scene has its component destroyed on creation.
    registry.RegisterComponent<GameManager>();
    registry.RegisterComponent<LevelController>();
    registry.RegisterComponent<PlayerController>();
    registry.RegisterComponent<PlayerStatsInstance>();
    registry.RegisterComponent<InputController>();
    registry.RegisterComponent<FollowingFire>();
    registry.RegisterComponent<FinalBlock>();
    registry.RegisterComponent<EndOfLevelController>();
    // Pickable has no include under its own name; its definition arrives through one of the
    // headers above.
    registry.RegisterComponent<Pickable>();
    registry.RegisterComponent<EquipUpgrade>();
    registry.RegisterComponent<ToolsUpgrade>();
    registry.RegisterComponent<Obstacle>();
    registry.RegisterComponent<ObstaclesManager>();
    registry.RegisterComponent<ObstacleSign>();
    registry.RegisterComponent<CustomDestructionAnimator>();
    registry.RegisterComponent<BuoyancyFIeld>();
    registry.RegisterComponent<ForceField>();
    registry.RegisterComponent<TELO::WindowsManager::WindowBase>();
    // GameManager reaches the menu, gameplay and result windows through this manager and the
    // Windows values, not through the window types registered below.
    registry.RegisterComponent<TELO::WindowsManager::WindowManager>();
    registry.RegisterComponent<Window_Menu>();
    registry.RegisterComponent<Window_Gameplay>();
    registry.RegisterComponent<Window_Result>();
    registry.RegisterComponent<LoadoutHud>();
    registry.RegisterComponent<FireWarning>();
    registry.RegisterComponent<SteerHint>();
    registry.RegisterComponent<TELO::CameraSystem::CameraManager>();
    registry.RegisterComponent<Pool>();
    registry.RegisterComponent<SoundManager>();
    registry.RegisterComponent<TELO::Visual::VFX>();
    registry.RegisterComponent<TELO::Visual::VFXController>();
    registry.RegisterComponent<TELO::Visual::PlacingConfetti>();
    registry.RegisterComponent<TELO::Visual::Cameras::CameraUnit>();
    registry.RegisterComponent<TELO::Visual::Cameras::CamerasManager>();
    registry.RegisterComponent<TELO::Visual::Cameras::CameraShake>();
    registry.RegisterComponent<TELO::Visual::Cameras::FireFraming>();
    registry.RegisterComponent<TELO::Visual::BlowFeedback>();
    registry.RegisterComponent<TELO::Visual::FireCrackle>();
    registry.RegisterComponent<TELO::Visual::SprayAim>();
    registry.RegisterComponent<FoamProgress>();
    registry.RegisterComponent<TELO::Vibrator::Vibrator>();
    registry.RegisterComponent<TELO::Vibrator::VibratorController>();
    registry.RegisterComponent<TELO::Vibrator::HapticFeedback>();
    registry.RegisterComponent<TELO::Vibrator::VibrationSwitch>();
    registry.RegisterComponent<TELO::InputSystem::PointerEventTrigger>();
    registry.RegisterComponent<TELO::InputSystem::InputManager>();
    registry.RegisterComponent<TELO::InputSystem::BackgroundController>();
    // Its fields go through Reflect, while the calls that content can wire up, such as a button's
    // click, are declared apart from them in Operations.
    registry.RegisterComponent<TELO::Animations::TweenAppendSequence>();
    // Despite the prefix it shares with IClearable and IResetable, this type is registered as a
    // component in its own right.
    registry.RegisterComponent<IPickUpAbleItem>();
    registry.RegisterComponent<PickAbleIngredient>();
    registry.RegisterComponent<PickUpAbleManager>();

    // The class-wide events that content can listen to (EventListener).
    using TELO::PlayerStats::PlayerStatistics;
    // The events are static members, so they can be registered before any GameManager exists, and
    // a listener hears whichever instance raises them. This one carries the level number and is
    // raised at the start of play, after the level has been built.
    registry.RegisterEvent("GameManager.LevelStarted", GameManager::LevelStarted);
    // Carries win, place and level number, in that order. The number is the level just finished,
    // even when the saved one is raised right afterwards.
    registry.RegisterEvent("GameManager.LevelFinished", GameManager::LevelFinished);
    // Raised straight after LevelFinished with the win flag alone, for listeners that need no
    // place or level number.
    registry.RegisterEvent("GameManager.WinEvent", GameManager::WinEvent);
    // The text is separate from the C++ name and the compiler does not compare the two. Renaming
    // the member leaves the registered name as it was, while changing the text changes the name
    // that content has to use.
    registry.RegisterEvent("PlayerStatistics.KeyUpdated", PlayerStatistics::KeyUpdated);
    registry.RegisterEvent("PlayerStatistics.MoneyUpdated", PlayerStatistics::MoneyUpdated);
    registry.RegisterEvent("PickUpAbleManager.OnIngredientClick",
                           PickUpAbleManager::OnIngredientClick);
    registry.RegisterEvent("FollowingFire.CaughtPlayer", FollowingFire::CaughtPlayer);
    registry.RegisterEvent("PlayerStatsInstance.NoSetToTake", PlayerStatsInstance::NoSetToTake);
    registry.RegisterEvent("Pickable.PickedUp", Pickable::PickedUp);
    registry.RegisterEvent("Obstacle.WallHit", Obstacle::WallHit);
    registry.RegisterEvent("Obstacle.WallBroken", Obstacle::WallBroken);
    registry.RegisterEvent("PlayerStatsInstance.SetCompleted", PlayerStatsInstance::SetCompleted);
    registry.RegisterEvent("PlayerStatsInstance.SetTaken", PlayerStatsInstance::SetTaken);
    // LevelController::LevelBuilt is not registered in this list; it hands its listeners a
    // reference to the new level copy.
    registry.RegisterEvent("FollowingFire.ScaledDown", FollowingFire::ScaledDown);
}
