// Every scene of the app, by name. A scene change names a scene; this registry knows them all,
// so no subsystem includes another's scenes. Each subsystem defines its own makers below.
#pragma once

#include <memory>

namespace kv {
class Scene;
class SceneManager;
}  // namespace kv

namespace kelvora {

// Registers every scene with the scene manager.
void registerScenes(kv::SceneManager& sm);

namespace scenes {
using Maker = std::unique_ptr<kv::Scene> (*)();

// The app shell.
std::unique_ptr<kv::Scene> splash();
std::unique_ptr<kv::Scene> menuawal();
std::unique_ptr<kv::Scene> game18();
std::unique_ptr<kv::Scene> black();

// The competence tests.
std::unique_ptr<kv::Scene> teknis();
std::unique_ptr<kv::Scene> manajerial();
std::unique_ptr<kv::Scene> sosio();

// Civil-service packages.
std::unique_ptr<kv::Scene> paket1();
std::unique_ptr<kv::Scene> paket2();
std::unique_ptr<kv::Scene> skd1();
std::unique_ptr<kv::Scene> skd2();
std::unique_ptr<kv::Scene> tpa1();
std::unique_ptr<kv::Scene> tpa2();
std::unique_ptr<kv::Scene> tbi1();
std::unique_ptr<kv::Scene> tbi2();
std::unique_ptr<kv::Scene> skd1Copy();  // "skd1 - Copy"
std::unique_ptr<kv::Scene> SKDex();

// University entrance: the tests.
std::unique_ptr<kv::Scene> saintek1();
std::unique_ptr<kv::Scene> saintek2();
std::unique_ptr<kv::Scene> saintek3();
std::unique_ptr<kv::Scene> saintek4();
std::unique_ptr<kv::Scene> tkpa1();
std::unique_ptr<kv::Scene> tkpa2();
std::unique_ptr<kv::Scene> tkpa3();
std::unique_ptr<kv::Scene> tkpa4();
std::unique_ptr<kv::Scene> sbmptn1();
std::unique_ptr<kv::Scene> sbmptn2();
std::unique_ptr<kv::Scene> sbmptn3();
std::unique_ptr<kv::Scene> sbmptn4();

// University entrance: the menus and the target selection.
std::unique_ptr<kv::Scene> menupil();
std::unique_ptr<kv::Scene> saintek();
std::unique_ptr<kv::Scene> about();
std::unique_ptr<kv::Scene> tkpa();
std::unique_ptr<kv::Scene> pig();
std::unique_ptr<kv::Scene> pun();
std::unique_ptr<kv::Scene> pbiologi();
std::unique_ptr<kv::Scene> pfisika();
std::unique_ptr<kv::Scene> pkimia();
std::unique_ptr<kv::Scene> un1();
std::unique_ptr<kv::Scene> un2();
std::unique_ptr<kv::Scene> promo();

}  // namespace scenes
}  // namespace kelvora
